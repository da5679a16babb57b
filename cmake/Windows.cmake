# The Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake):
# Win32 programs without Qt, for Windows 7 and later, with every text call
# in its UTF-16 ("W") form. Included by the top-level CMakeLists.txt.
enable_language(RC)

add_compile_definitions(UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX)
# The same sources in another folder give the same bytes.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
# Programs ship without symbols: Release builds are stripped.
add_link_options($<$<CONFIG:Release,MinSizeRel>:-s>)

# GoogleTest for the Windows tests, built here from Debian's sources
# (package googletest), statically like everything else.
function(px9_add_googletest)
  set(source /usr/src/googletest)
  if(NOT EXISTS ${source}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are missing: install the Debian package googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${source} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()
