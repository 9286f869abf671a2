# Collects the display fonts from Debian's font packages into a resource bundle that is
# compiled into the program at build time. No font file is committed to the repository.
#
# Each entry: package;folder;glob. A package that is missing stops the configure step
# with a message that names it.
set(DESIGNER_FONT_SOURCES
    "fonts-dseg|/usr/share/fonts/truetype/dseg|DSEG*.ttf"
    "fonts-play|/usr/share/fonts/truetype/play|*.ttf"
    "fonts-roboto-slab|/usr/share/fonts/opentype/roboto/slab|*.otf"
    "fonts-roboto-unhinted|/usr/share/fonts/truetype/roboto/unhinted|RobotoCondensed-*.ttf"
    "fonts-open-sans|/usr/share/fonts/truetype/open-sans|OpenSans-Cond*.ttf"
    "fonts-comfortaa|/usr/share/fonts/truetype/comfortaa|*.ttf"
    "fonts-quicksand|/usr/share/fonts/truetype/quicksand|*.ttf"
    "fonts-dosis|/usr/share/fonts/opentype/dosis|*.otf"
    "fonts-bebas-neue|/usr/share/fonts/opentype/bebas-neue|*.otf"
    "fonts-league-spartan|/usr/share/fonts/opentype/league-spartan|*.otf"
    "fonts-cabin|/usr/share/fonts/opentype/cabin|*.otf"
    "fonts-dancingscript|/usr/share/fonts/opentype/dancingscript|*.otf"
    "fonts-lobster|/usr/share/fonts/opentype/lobster|*.otf"
)

set(_font_qrc "${PROJECT_BINARY_DIR}/fonts.qrc")
set(_font_lines "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n")
set(_font_files "")
foreach(_entry IN LISTS DESIGNER_FONT_SOURCES)
    string(REPLACE "|" ";" _parts "${_entry}")
    list(GET _parts 0 _package)
    list(GET _parts 1 _folder)
    list(GET _parts 2 _pattern)
    file(GLOB _found LIST_DIRECTORIES false "${_folder}/${_pattern}")
    if(NOT _found)
        message(FATAL_ERROR "Font package '${_package}' is missing (nothing matches ${_folder}/${_pattern}). "
                            "Install it with: apt-get install ${_package}   (or run: make setup)")
    endif()
    list(SORT _found)
    foreach(_file IN LISTS _found)
        get_filename_component(_name "${_file}" NAME)
        string(APPEND _font_lines "    <file alias=\"fonts/${_name}\">${_file}</file>\n")
        list(APPEND _font_files "${_file}")
    endforeach()
    set(_copyright "/usr/share/doc/${_package}/copyright")
    if(EXISTS "${_copyright}")
        string(APPEND _font_lines "    <file alias=\"licenses/${_package}.txt\">${_copyright}</file>\n")
    endif()
endforeach()
string(APPEND _font_lines "</qresource>\n</RCC>\n")
file(WRITE "${_font_qrc}.in" "${_font_lines}")
configure_file("${_font_qrc}.in" "${_font_qrc}" COPYONLY)
list(LENGTH _font_files DESIGNER_FONT_COUNT)
message(STATUS "Display fonts bundled: ${DESIGNER_FONT_COUNT}")

qt5_add_big_resources(DESIGNER_FONT_OBJECTS "${_font_qrc}" OPTIONS -no-compress)
