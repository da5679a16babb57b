# px9_add_windows_resources(<target> <description>): gives a Windows program
# its manifest, icon, banner pictures and version information, from the
# project's version. The banner is the one of the target's layout.
function(px9_add_windows_resources target description banner_size)
  set(PX9_PROGRAM ${target})
  set(PX9_DESCRIPTION "${description}")
  set(PX9_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(PX9_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(PX9_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/kestrova-px9-tester.ico)
  set(PX9_BANNER_SIZE ${banner_size})
  string(TOLOWER ${banner_size} banner_name)
  set(PX9_BANNER ${PROJECT_SOURCE_DIR}/src/window/images/banner-${banner_name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(PX9_MANIFEST ${out}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/win32/px9tester.manifest.in ${PX9_MANIFEST} @ONLY)
  # The banner as ready bitmaps, so that no image decoder starts on the way
  # to the window's first paint.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(PX9_BANNER_BITMAP ${out}-banner)
  foreach(density IN ITEMS "" "@2x")
    add_custom_command(OUTPUT ${PX9_BANNER_BITMAP}${density}.bmp
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/png_to_bmp.py ${PX9_BANNER}${density}.png
              ${PX9_BANNER_BITMAP}${density}.bmp
      DEPENDS ${PX9_BANNER}${density}.png ${PROJECT_SOURCE_DIR}/cmake/png_to_bmp.py
      VERBATIM)
  endforeach()
  add_custom_target(${target}_banner DEPENDS ${PX9_BANNER_BITMAP}.bmp ${PX9_BANNER_BITMAP}@2x.bmp)
  add_dependencies(${target} ${target}_banner)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/win32/px9tester.rc.in ${out}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}.rc)
  set_source_files_properties(${out}.rc PROPERTIES OBJECT_DEPENDS
    "${PX9_MANIFEST};${PX9_ICON};${PX9_BANNER_BITMAP}.bmp;${PX9_BANNER_BITMAP}@2x.bmp")
endfunction()
