# Installing and packaging: the two programs, the desktop entry, the layout file type, the
# program's icon at the icon theme's sizes (drawn by tools/make_artwork), the renderer's
# manual page and the copyright notice. `make install` and `make package` use these rules.
include(GNUInstallDirs)

install(TARGETS led-layout-designer led-layout-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${PROJECT_SOURCE_DIR}/assets/desktop/led-layout-designer.desktop"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/assets/desktop/led-layout-designer.xml"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(DESIGNER_ICON_FOLDER "${PROJECT_BINARY_DIR}/icons")
set(designer_icons)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND designer_icons
        "${DESIGNER_ICON_FOLDER}/hicolor/${size}x${size}/apps/led-layout-designer.png")
endforeach()
# In the sanitised build the generator is sanitised too; what Qt's platform keeps at exit is
# no finding in a build step.
add_custom_command(OUTPUT ${designer_icons}
    COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
        "$<TARGET_FILE:make_artwork>" --icons "${DESIGNER_ICON_FOLDER}"
    DEPENDS make_artwork
    COMMENT "Drawing the program's icon")
add_custom_target(designer_icons ALL DEPENDS ${designer_icons})
install(DIRECTORY "${DESIGNER_ICON_FOLDER}/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages are installed compressed, as Debian keeps them.
set(designer_manual "${PROJECT_BINARY_DIR}/led-layout-render.1.gz")
add_custom_command(OUTPUT "${designer_manual}"
    COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/docs/led-layout-render.1" > "${designer_manual}"
    DEPENDS "${PROJECT_SOURCE_DIR}/docs/led-layout-render.1"
    COMMENT "Compressing the renderer's manual page")
add_custom_target(designer_manual ALL DEPENDS "${designer_manual}")
install(FILES "${designer_manual}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file("${PROJECT_SOURCE_DIR}/cmake/copyright.in" "${PROJECT_BINARY_DIR}/copyright" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/copyright"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/led-layout-designer)

set(DESIGNER_PACKAGE_MAINTAINER
    "LED Layout Designer maintainers <maintainers@led-layout-designer.example>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME led-layout-designer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DESIGNER_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer for the pictures of LED scoreboards and displays")
set(CPACK_PACKAGE_DESCRIPTION "LED Layout Designer composes the picture of one LED scoreboard or display:
a canvas of the screen's pixel size with texts in display fonts tagged with
scoreboard fields, shapes, pictures and animations, saved as .lay files and
exported as pictures. led-layout-render draws a layout with live values.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries, as the Debian packages that hold them: read from the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# "Arial", the texts' default family, shows with Liberation Sans's metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
