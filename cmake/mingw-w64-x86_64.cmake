# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# threads flavour of GCC 12, whose long double is the x87 80-bit type and
# whose start-up code leaves the x87 unit at full 64-bit precision).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HYDROCALC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HYDROCALC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HYDROCALC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HYDROCALC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HYDROCALC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run under Wine here; CTest uses it to run the test program.
find_program(HYDROCALC_WINE wine)
if(HYDROCALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HYDROCALC_WINE})
endif()

# HYDROCALC_QT_WINDOWS, the prefix of the Qt kit for MinGW-w64 that
# scripts/qt-windows-kit prints, switches on the window build: Qt is found in
# the kit, its host tools (moc, rcc, uic) are Debian's Qt of the same version.
# The kit's DLLs import the MinGW run-time DLLs (libstdc++, libgcc_s,
# winpthread), so the programs of that build import them too, rather than
# carry a second, static copy of the C++ run-time beside the one Qt uses.
# Without the kit: one executable that imports only system DLLs, the C++ and
# threads run-time libraries linked in.
if(HYDROCALC_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HYDROCALC_QT_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${HYDROCALC_QT_WINDOWS})
  set(QT_HOST_PATH /usr CACHE PATH "Debian's Qt, whose host tools build for the kit")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The CMake files of Debian's Qt")
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()
