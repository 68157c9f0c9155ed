# Cross build for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix). The posix thread variant is the one whose
# libstdc++ has std::thread and std::mutex. Programs link their runtime
# statically (-static, which the top-level CMakeLists.txt sets for every
# MinGW-w64 build), so an .exe imports only system DLLs. When Wine is present,
# ctest runs the test programs under it.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMBRIVOTE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMBRIVOTE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRIVOTE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRIVOTE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OMBRIVOTE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(OMBRIVOTE_WINE NAMES wine)
if(OMBRIVOTE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRIVOTE_WINE})
endif()
