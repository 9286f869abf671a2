# Configures the outer project in a fresh folder and builds the designer's library in it.
file(REMOVE_RECURSE "${BUILD_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
        -DDESIGNER_SOURCE_DIR=${DESIGNER_SOURCE_DIR}
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the outer project did not configure")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_PHYSICAL_CORES)
execute_process(
    COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target designer_core led-layout-render
        -j ${cores}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the designer's library did not build as a subproject")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}")
