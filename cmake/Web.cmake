# The browser build (Emscripten, WebGL 2): the same engine and game sources as the
# native build, without SDL, OpenSSL and FreeType. The platform layer's web backend
# (engine/*/web/) takes the place of the SDL files; the portable digests and glyph
# rasteriser take the place of OpenSSL and FreeType; liblzf builds from its C sources.
# The output is a folder of static files: ulasgrove.js, ulasgrove.wasm, ulasgrove.data
# (the package, preloaded) and the page from web/.
#
#   cmake --preset web -DUG_WEB_PACKAGE=<native build>/package && cmake --build --preset web

set(UG_WEB_PACKAGE "" CACHE PATH "The package folder a native build made (it holds assets/)")
if(NOT EXISTS "${UG_WEB_PACKAGE}/assets")
  message(FATAL_ERROR "UG_WEB_PACKAGE must name a native build's package folder (with assets/); scripts/web sets it")
endif()

# Files that only the native platform layer has.
set(UG_NATIVE_ONLY
  engine/app/SdlWindow.cpp
  engine/app/ScreenSession.cpp
  engine/audio/SdlAudioBackend.cpp
  engine/render/OffscreenSurface.cpp
  engine/render/GlDriverLeakCheck.cpp
  engine/ui/FreeTypeRaster.cpp)

set(UG_WEB_SOURCES "")
foreach(dir engine game)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND UG_WEB_SOURCES ${found})
endforeach()
foreach(f IN LISTS UG_NATIVE_ONLY)
  list(REMOVE_ITEM UG_WEB_SOURCES ${PROJECT_SOURCE_DIR}/${f})
endforeach()
list(APPEND UG_WEB_SOURCES /usr/src/liblzf/lzf_c.c /usr/src/liblzf/lzf_d.c ${PROJECT_SOURCE_DIR}/web/stb.c)

add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_library(ug_web STATIC ${UG_WEB_SOURCES})
target_include_directories(ug_web PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/web/include
                                         /usr/include/liblzf)
# Header-only libraries from the machine (they do not depend on the target), linked
# into a folder of their own: /usr/include itself holds the host's C library headers.
set(UG_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${UG_WEB_HEADERS})
foreach(lib nlohmann glm fmt fast_float stb)
  if(NOT EXISTS ${UG_WEB_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${UG_WEB_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
target_include_directories(ug_web SYSTEM PUBLIC ${UG_WEB_HEADERS} ${UG_WEB_HEADERS}/stb)
target_compile_definitions(ug_web PUBLIC FMT_HEADER_ONLY)

# The package's fonts cut down to the characters the content and the code hold (19.5 MB of CJK
# font would otherwise be half of the page); Debian's fontTools does the cutting.
set(UG_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE UG_WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
add_custom_command(
  OUTPUT ${UG_WEB_FONTS}/stamp
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/subset_fonts.py ${PROJECT_SOURCE_DIR}/content
          ${UG_WEB_PACKAGE}/assets/Fonts ${UG_WEB_FONTS} ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/engine
  COMMAND ${CMAKE_COMMAND} -E touch ${UG_WEB_FONTS}/stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/web/subset_fonts.py ${UG_WEB_CONTENT} ${UG_WEB_SOURCES} ${UG_WEB_PACKAGE}/assets.stamp
  COMMENT "Cutting the fonts down to the content's characters"
  VERBATIM)
add_custom_target(ug_web_fonts DEPENDS ${UG_WEB_FONTS}/stamp)

add_executable(ulasgrove ${PROJECT_SOURCE_DIR}/app/ulasgrove/main.cpp)
target_link_libraries(ulasgrove PRIVATE ug_web)
# The site: ulasgrove.js, .wasm and .data, the page and its script.
set(UG_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(ulasgrove PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${UG_WEB_SITE})
target_link_options(ulasgrove PRIVATE
  -mtail-call
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS
  -lidbfs.js
  "SHELL:--exclude-file ${UG_WEB_PACKAGE}/assets/Fonts/*"
  "SHELL:--preload-file ${UG_WEB_PACKAGE}/assets@/package/assets"
  "SHELL:--preload-file ${UG_WEB_FONTS}/DejaVuSans.ttf@/package/assets/Fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${UG_WEB_FONTS}/NotoSansCJK-Regular.ttc@/package/assets/Fonts/NotoSansCJK-Regular.ttc")
add_dependencies(ulasgrove ug_web_fonts)
# The data file is made at link time: link again when the package or the fonts change.
set_target_properties(ulasgrove PROPERTIES LINK_DEPENDS "${UG_WEB_PACKAGE}/assets.stamp;${UG_WEB_FONTS}/stamp")

# The page and its script beside the program.
foreach(f index.html page.js)
  configure_file(${PROJECT_SOURCE_DIR}/web/${f} ${UG_WEB_SITE}/${f} COPYONLY)
endforeach()
include(${PROJECT_SOURCE_DIR}/cmake/Version.cmake)
