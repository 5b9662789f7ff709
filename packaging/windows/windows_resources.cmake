# SPDX-License-Identifier: GPL-3.0-or-later
# tessaplex_windows_resources(target description): gives a Windows program
# its icon (made from windows/resources/icon*.png), its version information
# and its manifest (packaging/windows/tessaplex.manifest), compiled by the
# resource compiler (windres with MinGW).
set(TESSAPLEX_WINDOWS_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

function(tessaplex_windows_resources target description)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(icon ${PROJECT_BINARY_DIR}/tessaplex.ico)
  if(NOT TARGET tessaplex_icon)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(pngs ${PROJECT_SOURCE_DIR}/windows/resources/icon32.png ${PROJECT_SOURCE_DIR}/windows/resources/icon64.png
             ${PROJECT_SOURCE_DIR}/windows/resources/icon128.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND Python3::Interpreter ${TESSAPLEX_WINDOWS_PACKAGING_DIR}/make_icon.py ${icon} ${pngs}
      DEPENDS ${TESSAPLEX_WINDOWS_PACKAGING_DIR}/make_icon.py ${pngs}
      COMMENT "Making the program icon tessaplex.ico"
      VERBATIM)
    add_custom_target(tessaplex_icon DEPENDS ${icon})
  endif()
  set(TESSAPLEX_RC_NAME ${target})
  set(TESSAPLEX_RC_FILE ${target}.exe)
  set(TESSAPLEX_RC_DESCRIPTION ${description})
  set(TESSAPLEX_RC_ICON ${icon})
  set(TESSAPLEX_RC_MANIFEST ${dir}/${target}.manifest)
  set(TESSAPLEX_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(TESSAPLEX_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  configure_file(${TESSAPLEX_WINDOWS_PACKAGING_DIR}/tessaplex.manifest ${TESSAPLEX_RC_MANIFEST} @ONLY)
  configure_file(${TESSAPLEX_WINDOWS_PACKAGING_DIR}/program.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS "${icon};${TESSAPLEX_RC_MANIFEST}")
  add_dependencies(${target} tessaplex_icon)
endfunction()
