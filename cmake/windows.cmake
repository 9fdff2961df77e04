# The Windows build (cmake/toolchains/mingw-w64-x86_64.cmake), included by the top-level
# CMakeLists.txt in place of the Linux build. The pictures, sounds, pointers, icon and skins
# are drawn by the Linux build (its generators need cairo) and taken from its folder,
# TIBBO_NATIVE_BUILD. libjpeg-turbo and GoogleTest come from the prefix that
# scripts/windows/build-deps.sh fills.
find_package(JPEG REQUIRED)
# Windows' own calls in their UTF-16 forms wherever a name has two.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
find_package(Threads REQUIRED)

option(TIBBO_TESTS "Build the tests (needs GoogleTest)" ON)
set(TIBBO_NATIVE_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "The Linux build whose drawn art the Windows build takes")
if(NOT EXISTS "${TIBBO_NATIVE_BUILD}/generated/stage_background.jpg")
  message(FATAL_ERROR "No art in ${TIBBO_NATIVE_BUILD}: build the Linux program first "
                      "(cmake --preset pet && cmake --build --preset pet), or point "
                      "TIBBO_NATIVE_BUILD at a build that has it")
endif()

# What data/ carries, as the Linux build drew it.
set(TIBBO_STAGE_BACKGROUND_JPEG ${TIBBO_NATIVE_BUILD}/generated/stage_background.jpg)
set(TIBBO_ICON_RGB ${TIBBO_NATIVE_BUILD}/generated/icons/icon_32x32.rgb)
set(TIBBO_POINTER_CURSORS)
foreach(number RANGE 1 12)
  string(REGEX REPLACE "^([0-9])$" "0\\1" two_digits "${number}")
  list(APPEND TIBBO_POINTER_CURSORS ${TIBBO_NATIVE_BUILD}/generated/pointers/pointer_${two_digits}.cur)
endforeach()
set(TIBBO_SKIN_FILES)
foreach(number RANGE 1 33)
  string(REGEX REPLACE "^([0-9])$" "0\\1" two_digits "${number}")
  list(APPEND TIBBO_SKIN_FILES ${TIBBO_NATIVE_BUILD}/skins/skin${two_digits}.she)
endforeach()

# One version and one publisher for everything the Windows build makes: tibbo.exe's and the
# skin engine's version resources, tibbo.exe's manifest, and (through product.env) the
# installer, its Add/Remove Programs entry and the winget manifests.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project()'s VERSION should be major.minor.patch, not ${PROJECT_VERSION}")
endif()
set(TIBBO_PUBLISHER "The Tibbo authors")
set(TIBBO_HOMEPAGE "https://tibbo.example.org/")
set(TIBBO_COPYRIGHT "(C) 2026 the Tibbo authors")
set(TIBBO_PRODUCT_DIR ${CMAKE_BINARY_DIR}/generated/product)
configure_file(cmake/product.h.in ${TIBBO_PRODUCT_DIR}/product.h @ONLY)
configure_file(app/windows/tibbo.manifest ${TIBBO_PRODUCT_DIR}/tibbo.exe.manifest @ONLY)
configure_file(cmake/product.env.in ${CMAKE_BINARY_DIR}/product.env @ONLY)

# The skin engine for Windows (skin/windows/): the skin files' reader, with liblzma built by
# build-deps.sh, and a painter of its own in place of GTK's style sheets. Static throughout,
# so that the DLL the program writes beside itself needs nothing else beside it.
find_package(liblzma CONFIG REQUIRED)
add_library(tibbo_skin_file STATIC skin/skin_file.cpp)
target_include_directories(tibbo_skin_file PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tibbo_skin_file PUBLIC liblzma::liblzma)
add_library(tibbo_skin_style STATIC skin/skin_style.cpp)
target_include_directories(tibbo_skin_style PUBLIC ${PROJECT_SOURCE_DIR})
add_library(tibbo_skin_look STATIC skin/window_look.cpp)
target_include_directories(tibbo_skin_look PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tibbo_skin_look PUBLIC tibbo_skin_style)  # the nesting limit
# The painter apart, so that tests can drive it in their own process.
add_library(tibbo_skin_painter STATIC skin/windows/skin_pictures.cpp
                                      skin/windows/window_dressing.cpp)
target_include_directories(tibbo_skin_painter PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tibbo_skin_painter PUBLIC tibbo_skin_file tibbo_skin_style tibbo_skin_look
                      comctl32 windowscodecs ole32 gdi32 user32)
add_library(skin_engine SHARED skin/windows/skin_engine.cpp skin/windows/skin_engine.rc)
target_link_libraries(skin_engine PRIVATE tibbo_skin_painter)
# Its version resource, the program's (product.h).
target_include_directories(skin_engine PRIVATE ${TIBBO_PRODUCT_DIR})
set_property(SOURCE skin/windows/skin_engine.rc APPEND PROPERTY OBJECT_DEPENDS
             ${TIBBO_PRODUCT_DIR}/product.h)
set_target_properties(skin_engine PROPERTIES
  OUTPUT_NAME "SkinH_EL" PREFIX "" SUFFIX ".dll"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/skin)
# Its two calls alone, under their plain names; no debugging information in the carried copy.
target_link_options(skin_engine PRIVATE -s -Wl,--exclude-all-symbols)
set(TIBBO_SKIN_ENGINE ${CMAKE_BINARY_DIR}/skin/SkinH_EL.dll)

# With a code-signing certificate (TIBBO_SIGN_PKCS12 in the environment when configuring,
# its password in TIBBO_SIGN_PASSWORD when building), the engine is signed as it is linked,
# before the program takes it in: the copy the program writes beside itself is the signed
# file, byte for byte. The certificate's digest is a link dependency, so another
# certificate, or none, links the engine again. scripts/windows/build-zip.sh signs the rest.
set(TIBBO_SIGN_PKCS12 "$ENV{TIBBO_SIGN_PKCS12}")
set(signing "unsigned")
if(TIBBO_SIGN_PKCS12)
  if(NOT EXISTS "${TIBBO_SIGN_PKCS12}")
    message(FATAL_ERROR "TIBBO_SIGN_PKCS12: no file ${TIBBO_SIGN_PKCS12}")
  endif()
  file(SHA256 "${TIBBO_SIGN_PKCS12}" certificate_digest)
  set(signing "${TIBBO_SIGN_PKCS12} ${certificate_digest}")
  add_custom_command(TARGET skin_engine POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env "TIBBO_SIGN_PKCS12=${TIBBO_SIGN_PKCS12}"
            ${PROJECT_SOURCE_DIR}/scripts/windows/sign.sh $<TARGET_FILE:skin_engine>
    COMMENT "Signing the skin engine"
    VERBATIM)
endif()
file(CONFIGURE OUTPUT ${TIBBO_PRODUCT_DIR}/signing.txt CONTENT "${signing}\n")
set_property(TARGET skin_engine APPEND PROPERTY LINK_DEPENDS ${TIBBO_PRODUCT_DIR}/signing.txt)

add_subdirectory(data)
add_subdirectory(po)
add_subdirectory(settings)
add_subdirectory(platform)
add_subdirectory(behaviour)
add_subdirectory(app)

# The program's folder: the frames and sounds beside tibbo.exe, as the Linux build has them.
add_custom_target(windows_art ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TIBBO_NATIVE_BUILD}/animations
          ${CMAKE_BINARY_DIR}/animations
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TIBBO_NATIVE_BUILD}/sounds ${CMAKE_BINARY_DIR}/sounds
  COMMENT "Taking the Linux build's frames and sounds")

if(TIBBO_TESTS)
  find_package(GTest REQUIRED)
  enable_testing()
  add_subdirectory(tests/windows)
endif()

# A frame's cost on Windows (bench/windows/), run by hand under Wine.
add_executable(frame_cost bench/windows/frame_cost.cpp platform/windows/linear_enlarge.cpp)
target_include_directories(frame_cost PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(frame_cost PRIVATE tibbo_services tibbo_jpeg gdi32)
# What SkinH_AttachRes costs beside its floor (bench/windows/), run by hand under Wine.
add_executable(skin_attach bench/windows/skin_attach.cpp skin/windows/skin_pictures.cpp)
target_include_directories(skin_attach PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(skin_attach PRIVATE tibbo_data tibbo_skin_file tibbo_skin_style
                      windowscodecs ole32 gdi32)
add_dependencies(skin_attach skin_engine)
