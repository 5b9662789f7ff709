# Installs the desktop component into a scratch prefix and checks that the
# menu entry and the icons land where desktops look for them.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> [-DVALIDATE=<desktop-file-validate>] -P check_install.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${PREFIX})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install of the desktop component failed: ${result}")
endif()

set(entry ${PREFIX}/share/applications/tessaplex.desktop)
foreach(file ${entry}
    ${PREFIX}/share/icons/hicolor/32x32/apps/tessaplex.png
    ${PREFIX}/share/icons/hicolor/128x128/apps/tessaplex.png)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(STRINGS ${entry} lines)
foreach(wanted "Exec=Tessaplex" "Icon=tessaplex" "Categories=Education;" "Type=Application")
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
