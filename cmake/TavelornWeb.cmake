# The web build (Emscripten, the web preset): the libraries come from the prefix that
# scripts/web-deps.sh builds from Debian's sources, the assets from a native build's asset step.
set(TAVELORN_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Prefix of the libraries built for the web (scripts/web-deps.sh)")
set(TAVELORN_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/debug/assets" CACHE PATH
    "Asset root of a native build, preloaded into the page")
if(NOT EXISTS "${TAVELORN_WEB_DEPS}/.complete")
    message(FATAL_ERROR "No web libraries in ${TAVELORN_WEB_DEPS}: run scripts/web-deps.sh")
endif()
get_filename_component(TAVELORN_WEB_DEPS "${TAVELORN_WEB_DEPS}" REALPATH)

# Ahead of Emscripten's own sysroot, whose SDL2 package is the port it cannot download here.
list(PREPEND CMAKE_PREFIX_PATH "${TAVELORN_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TAVELORN_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${TAVELORN_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Every object shares the page's memory with the worker threads: all of it is built -pthread.
add_compile_options(-pthread)
add_link_options(-pthread)

# A static tinygltf links the JSON library it was built with, which its package does not find.
find_package(nlohmann_json 3 REQUIRED)
# A static SDL2_mixer exports only its -static target; the engine links the plain name.
find_package(SDL2_mixer REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
    set_target_properties(SDL2_mixer::SDL2_mixer-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()

# Links the page from src/CMakeLists.txt's game target: page/tavelorn.js beside tavelorn.wasm,
# tavelorn.worker.js, the preloaded assets in tavelorn.data, and our own index.html.
function(tavelorn_link_web_game target)
    set(page_sources "${PROJECT_SOURCE_DIR}/src/engine/platform/web/page")
    # vorbisfile's package names neither of the libraries a static vorbisfile needs.
    target_link_libraries(${target} PRIVATE "${TAVELORN_WEB_DEPS}/lib/libvorbis.a"
                                            "${TAVELORN_WEB_DEPS}/lib/libogg.a")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
    # The threads the game starts at once (loading, shop, producer, texture loading) each need
    # a worker ready before the main thread waits on them.
    target_link_options(${target} PRIVATE
        -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
        -sPTHREAD_POOL_SIZE=8 -sFORCE_FILESYSTEM=1 -lidbfs.js -fexceptions
        # SDL's audio asks for these JavaScript helpers (kept in a file: '$' does not survive
        # the build tool's quoting).
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page_sources}/library-functions.json"
        "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"UTF8ToString\"]"
        -sENVIRONMENT=web,worker
        "--preload-file=${TAVELORN_WEB_ASSETS}@/assets")
    # The JSON library throws when nesting runs too deep; its two readers catch that.
    set_source_files_properties(
        "${PROJECT_SOURCE_DIR}/src/engine/skeleton/SkeletonJsonReader.cpp"
        DIRECTORY "${PROJECT_SOURCE_DIR}/src/engine/skeleton"
        PROPERTIES COMPILE_OPTIONS -fexceptions)
    set_source_files_properties(
        "${PROJECT_SOURCE_DIR}/src/engine/physics/PhysicsSceneLoader.cpp"
        DIRECTORY "${PROJECT_SOURCE_DIR}/src/engine/physics"
        PROPERTIES COMPILE_OPTIONS -fexceptions)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy "${page_sources}/index.html"
                "${CMAKE_BINARY_DIR}/page/index.html"
        VERBATIM)
endfunction()
