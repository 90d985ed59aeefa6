# Compiler flags shared by every target of the project.
add_library(tavelorn_flags INTERFACE)
target_compile_options(tavelorn_flags INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                                 -Woverloaded-virtual)
if(TAVELORN_WERROR)
    target_compile_options(tavelorn_flags INTERFACE -Werror)
endif()

if(TAVELORN_SANITIZE)
    list(JOIN TAVELORN_SANITIZE "," _sanitizers)
    add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${_sanitizers})
    if("undefined" IN_LIST TAVELORN_SANITIZE)
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# Adds a library target for one source folder: tavelorn_add_library(name SOURCES ... DEPS ...)
function(tavelorn_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        # A folder whose first source has not landed yet: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE tavelorn_flags ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC tavelorn_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# libFuzzer needs coverage from the libraries too, not only from each fuzz target's own file.
if(TAVELORN_LIBFUZZER)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
