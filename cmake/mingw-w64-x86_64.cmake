# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-threads flavour,
# which std::thread and std::mutex need).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTOBIMEKU_WINDOWS_DEPS=<prefix from scripts/build-windows-deps.sh> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tobimeku_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tobimeku_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tobimeku_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${tobimeku_triple}-windres)
set(CMAKE_AR ${tobimeku_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${tobimeku_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries come from the MinGW sysroot and the prefix the Windows libraries were built
# into, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${tobimeku_triple})
if(TOBIMEKU_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TOBIMEKU_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: the programs must not need any DLL but the system's own.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# Debian's MinGW zlib ships its import library beside the archive (libz.dll.a also ends in
# ".a"): name the archive.
set(ZLIB_LIBRARY /usr/${tobimeku_triple}/lib/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR /usr/${tobimeku_triple}/include CACHE PATH "")

# Everything linked in: the C++ runtime, libgcc and winpthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
