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
    # One label each: gtest_discover_tests does not pass a list of labels through intact.
    set(label unit)
    if(ARG_THREADS)
        set(label threads)
        set_property(GLOBAL APPEND PROPERTY TAVELORN_THREAD_TESTS ${name})
    endif()
    # Mesa's software renderer starts two threads per core in each picture test, and ctest runs
    # a test per core; LeakSanitizer's exit check, which stops every thread of the process,
    # failed now and then among them ("Tracer caught signal 11"). Drawn on the test's own
    # thread, a picture leaves it no renderer threads to stop.
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} ENVIRONMENT LP_NUM_THREADS=0
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

function(tavelorn_finish_thread_tests)
    get_property(tests GLOBAL PROPERTY TAVELORN_THREAD_TESTS)
    add_custom_target(tavelorn_thread_tests)
    if(tests)
        add_dependencies(tavelorn_thread_tests ${tests})
    endif()
endfunction()

# The usual shape of a tests/ folder: every *Test.cpp in it forms one program <prefix>_tests, and
# every *ThreadTest.cpp one program <prefix>_thread_tests that ThreadSanitizer runs too.
# RECURSE takes the subfolders in as well, for a library whose sources are split by concern.
# tavelorn_add_folder_tests(prefix [RECURSE] LIBS ...)
function(tavelorn_add_folder_tests prefix)
    cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
    set(glob GLOB)
    if(ARG_RECURSE)
        set(glob GLOB_RECURSE)
    endif()
    file(${glob} all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
    file(${glob} threaded CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*ThreadTest.cpp")
    set(plain ${all})
    if(threaded)
        list(REMOVE_ITEM plain ${threaded})
    endif()
    if(plain)
        tavelorn_add_test(${prefix}_tests SOURCES ${plain} LIBS ${ARG_LIBS})
    endif()
    if(threaded)
        tavelorn_add_test(${prefix}_thread_tests THREADS SOURCES ${threaded} LIBS ${ARG_LIBS})
    endif()
endfunction()
