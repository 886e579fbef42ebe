# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers. The posix thread
# model is the one with std::thread and std::mutex; the win32 one lacks them.
#
# The Windows libraries the game links (SFML and what it needs, SDL2, tinyxml2,
# googletest) come from scripts/build-windows, which installs them into one folder and
# passes it as TF_WINDOWS_DEPS; everything is looked up there and in mingw's own folder,
# never among the build machine's Linux libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TF_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TF_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TF_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TF_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TF_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TF_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Try-compiles see the same folders as the build itself.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TF_WINDOWS_DEPS)
if(NOT TF_WINDOWS_DEPS AND DEFINED ENV{TF_WINDOWS_DEPS})
    set(TF_WINDOWS_DEPS $ENV{TF_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TF_MINGW_TRIPLET} ${TF_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Libraries that the package configurations name without a path are found there too.
if(TF_WINDOWS_DEPS)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${TF_WINDOWS_DEPS}/lib")
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "-L${TF_WINDOWS_DEPS}/lib")
endif()

# pkg-config reads the .pc files of the Windows libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${TF_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs built here run under Wine, where there is one.
find_program(TF_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TF_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TF_WINE})
endif()
