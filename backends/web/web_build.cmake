# The web build, included by the top CMakeLists.txt under emcmake: platform,
# toolkit, the three programs and the web backend, compiled to WebAssembly,
# and the static site that runs them (build-web/site). The font table is made
# by the fontgen of a native build (GRANI_HOST_TOOLS, its bin folder).
set(GRANI_HOST_TOOLS "" CACHE PATH "The bin folder of a native build of grani (its fontgen makes the font table)")
if(NOT EXISTS "${GRANI_HOST_TOOLS}/fontgen")
  message(FATAL_ERROR
    "The web build needs the fontgen of a native build: build one (cmake -S . -B build && "
    "cmake --build build --target fontgen) and set GRANI_HOST_TOOLS to its bin folder.")
endif()
add_executable(fontgen IMPORTED)
set_target_properties(fontgen PROPERTIES IMPORTED_LOCATION "${GRANI_HOST_TOOLS}/fontgen")

# emscripten's JavaScript passes at link time run under node, and a node from
# outside Debian does not look in Debian's module folder, where acorn is.
set(GRANI_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where node finds the modules of emscripten's tools (acorn)")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${GRANI_NODE_PATH}")

# A run ends by an exception (ProgramExit) thrown from deep inside a modal loop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The console font is a file of the build machine, not of the browser's.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
add_subdirectory(platform)
add_subdirectory(backends/common)
# The row mix's SSE2 way, as WebAssembly's 128-bit SIMD.
target_compile_options(backend_common PRIVATE -msimd128 -msse2)
add_subdirectory(toolkit)
add_subdirectory(modeler)
add_subdirectory(viewer)
add_subdirectory(helpview)
add_subdirectory(backends/web)
