# The Windows build (cmake/toolchains/mingw-w64-x86_64.cmake), included by the top-level
# CMakeLists.txt in place of the Linux build. It has the parts that need neither GTK, SDL,
# liblzma nor the art drawn at build time: the tables, the behaviour and their unit tests,
# run under Wine by ctest. libjpeg-turbo and GoogleTest come from the prefix that
# scripts/windows/build-deps.sh fills.
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)

option(TIBBO_TESTS "Build the tests (needs GoogleTest)" ON)

add_subdirectory(data)
add_subdirectory(behaviour)
add_subdirectory(platform)

if(TIBBO_TESTS)
  find_package(GTest REQUIRED)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
