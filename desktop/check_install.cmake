# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the desktop component into a scratch prefix and checks that the
# menu entry, the icons and the software-centre entry land where desktops
# look for them, all under the one application id.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> [-DVALIDATE=<desktop-file-validate>] -P check_install.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${PREFIX})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install of the desktop component failed: ${result}")
endif()

set(id io.github.tessaplex.Tessaplex)
set(entry ${PREFIX}/share/applications/${id}.desktop)
foreach(file ${entry}
    ${PREFIX}/share/icons/hicolor/32x32/apps/${id}.png
    ${PREFIX}/share/icons/hicolor/128x128/apps/${id}.png
    ${PREFIX}/share/metainfo/${id}.metainfo.xml)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(STRINGS ${entry} lines)
foreach(wanted "Exec=Tessaplex" "Icon=${id}" "Categories=Education;" "Type=Application")
  if(NOT wanted IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks the line ${wanted}")
  endif()
endforeach()

if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate rejects ${entry}")
  endif()
endif()
