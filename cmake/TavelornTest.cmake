include(GoogleTest)

# tavelorn_add_test(name SOURCES ... LIBS ... [THREADS])
# THREADS marks a test program whose code runs threads: it also runs under ThreadSanitizer.
# The tsan build configures only those programs.
set_property(GLOBAL PROPERTY TAVELORN_THREAD_TESTS "")
function(tavelorn_add_test name)
    cmake_parse_arguments(ARG "THREADS" "" "SOURCES;LIBS" ${ARGN})
    if("thread" IN_LIST TAVELORN_SANITIZE AND NOT ARG_THREADS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tavelorn_flags ${ARG_LIBS} GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    set(labels unit)
    if(ARG_THREADS)
        list(APPEND labels threads)
        set_property(GLOBAL APPEND PROPERTY TAVELORN_THREAD_TESTS ${name})
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}"
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

function(tavelorn_finish_thread_tests)
    get_property(tests GLOBAL PROPERTY TAVELORN_THREAD_TESTS)
    add_custom_target(tavelorn_thread_tests)
    if(tests)
        add_dependencies(tavelorn_thread_tests ${tests})
    endif()
endfunction()
