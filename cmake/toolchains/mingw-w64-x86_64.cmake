# Cross build for 64-bit Windows with Debian's MinGW-w64 (GCC 12), run under Wine.
#
# The -posix compilers: their thread model has std::thread and std::mutex, which the default
# win32 model of GCC 12 lacks. Everything links with -static, so a program imports only
# Windows' own DLLs. Libraries are looked for in the MinGW sysroot and in the prefix that
# scripts/windows/build-deps.sh fills (libjpeg-turbo, GoogleTest), never on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TIBBO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TIBBO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIBBO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TIBBO_MINGW_TRIPLET}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# The dependencies' prefix: build-windows-deps/prefix in the source tree unless
# TIBBO_WINDOWS_DEPS (a cache entry or the environment) names another.
if(NOT TIBBO_WINDOWS_DEPS)
  if(DEFINED ENV{TIBBO_WINDOWS_DEPS})
    set(TIBBO_WINDOWS_DEPS "$ENV{TIBBO_WINDOWS_DEPS}")
  else()
    get_filename_component(TIBBO_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build-windows-deps/prefix"
                           ABSOLUTE)
  endif()
endif()
set(TIBBO_WINDOWS_DEPS "${TIBBO_WINDOWS_DEPS}" CACHE PATH
    "Where scripts/windows/build-deps.sh installed the Windows libraries")

set(CMAKE_FIND_ROOT_PATH /usr/${TIBBO_MINGW_TRIPLET} "${TIBBO_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the MinGW sysroot alone, so the host's GTK and SDL are never "found".
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${TIBBO_MINGW_TRIPLET}/lib/pkgconfig:${TIBBO_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# ctest, gtest_discover_tests and custom commands run the programs under Wine, through the
# wrapper that keeps a prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine-run.sh")
get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}" ABSOLUTE)
