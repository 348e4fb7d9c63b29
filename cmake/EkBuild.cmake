# Build helpers shared by every folder.
#
# Each folder of src/ above the foundation is one layer: an OBJECT library named ek_layer_<folder>.
# The layers are gathered into the one static library ek_client, so that the upward calls the
# design makes (packet handlers into windows, the world model into window hooks) link without
# cycles between libraries. The foundation is a library of its own, the bottom of every link.

set(EK_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# ek_layer(<folder> [<sources...>]): without a list, every .cpp file of the folder.
function(ek_layer folder)
    set(sources ${ARGN})
    if(NOT sources)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(ek_layer_${folder} OBJECT ${sources})
    target_include_directories(ek_layer_${folder} PUBLIC ${EK_SOURCE_ROOT})
    target_link_libraries(ek_layer_${folder} PUBLIC ek_foundation Threads::Threads)
    set_property(GLOBAL APPEND PROPERTY EK_CLIENT_LAYERS ek_layer_${folder})
endfunction()

# ek_layer_link(<folder> <libraries...>): system libraries one layer needs (X11 for the platform).
function(ek_layer_link folder)
    target_link_libraries(ek_layer_${folder} PUBLIC ${ARGN})
    set_property(GLOBAL APPEND PROPERTY EK_CLIENT_LINK ${ARGN})
endfunction()

# ek_test(<name> [X11] SOURCES <files...> [LIBS <libraries...>])
# One GoogleTest binary. Each test process moves into a fresh directory of its own before anything
# else runs (the log service writes into the working directory); see tests/support/testmain.cpp.
# X11 marks tests that need a display; the test command runs them under Xvfb.
function(ek_test name)
    cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} ek_testsupport GTest::gtest GTest::gmock)
    set(workdir ${CMAKE_BINARY_DIR}/testrun/${name})
    file(MAKE_DIRECTORY ${workdir})
    if(T_X11)
        set(labels x11)
    else()
        set(labels unit)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${workdir}
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS "${labels}")
endfunction()

# ek_test_folder(<name> [X11] [LIBS <libraries...>]): one test binary of every *_test.cpp file of the
# current folder, so that tests are added by adding their file.
function(ek_test_folder name)
    cmake_parse_arguments(T "X11" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT sources)
        return()
    endif()
    if(T_X11)
        ek_test(${name} X11 SOURCES ${sources} LIBS ${T_LIBS})
    else()
        ek_test(${name} SOURCES ${sources} LIBS ${T_LIBS})
    endif()
endfunction()
