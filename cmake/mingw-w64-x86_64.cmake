# Cross-compiling for Windows x64 on Debian with MinGW-w64 (the POSIX-threads flavour, which
# C++ threads in the toolkit need). Test programs run through Wine, so ctest works unchanged.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FMC_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FMC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FMC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FMC_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW root and the prefixes given by the caller;
# programs (moc, uic, ...) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${FMC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
