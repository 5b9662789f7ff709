# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, for std::thread and std::mutex): used for Qt itself and for the
# program by scripts/windows/build.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESSAPLEX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSAPLEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSAPLEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSAPLEX_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree (and from the folders the
# caller adds, such as the Windows Qt); programs run during the build come
# from the build host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TESSAPLEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
