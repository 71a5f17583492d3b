# The browser build with emscripten: static libraries from the prefix of scripts/web-prefix
# (QUORVIX_WEB_PREFIX), the header-only ones copied from the desktop's packages, and the few
# pieces of C++20 its libc++ lacks (web/compat).
set(QUORVIX_WEB_PREFIX "" CACHE PATH "The libraries built by scripts/web-prefix")
if(NOT EXISTS "${QUORVIX_WEB_PREFIX}/.done")
  message(FATAL_ERROR "QUORVIX_WEB_PREFIX does not name a finished scripts/web-prefix folder")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QUORVIX_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${QUORVIX_WEB_PREFIX}")

include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
# Without exception support every catch would be an abort; wasm's own exceptions are the small
# and fast kind. emcc defines the old macro `unix`, which is a variable name here.
add_compile_options(-fwasm-exceptions -Uunix -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# The prefix's, not emscripten's own SDL2 package (which asks for its download of SDL).
foreach(package SDL2 SDL2_ttf SDL2_image)
  set(${package}_DIR "${QUORVIX_WEB_PREFIX}/lib/cmake/${package}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
foreach(static SDL2 SDL2_ttf SDL2_image)
  if(NOT TARGET ${static}::${static} AND TARGET ${static}::${static}-static)
    add_library(${static}::${static} ALIAS ${static}::${static}-static)
  endif()
endforeach()

# The prefix's zlib (the libraries' packages may have asked for it already).
find_package(ZLIB REQUIRED)

# Header-only: the same versions as the desktop build, kept apart from the host's other headers.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(COPY /usr/include/nlohmann /usr/include/glm DESTINATION "${host_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                              "${host_headers}")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
