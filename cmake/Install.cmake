# Installing the game like a desktop application, and its Debian package (scripts/package):
#   <prefix>/bin/ulasgrove, gdtool
#   <prefix>/share/ulasgrove/assets/...                    the package (found from bin/)
#   <prefix>/share/applications/<id>.desktop               the menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml              the software-centre entry
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/<id>.png     the icon, drawn by the build
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)

set(UG_APP_ID org.ulasgrove.UlasGrove)
set(UG_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/ulasgrove)  # bin/../share/ulasgrove
# Where the build finds the fonts it copies into the package (as game/localisation does).
set(UG_FONT_SEARCH_FOLDERS /usr/share/fonts/opentype/noto /usr/share/fonts/truetype/dejavu
    /usr/share/fonts/truetype/noto /usr/share/fonts/opentype /usr/share/fonts/truetype)
option(UG_INSTALL_FONT_LINKS
  "Install the package's fonts as links to the system's font files (the Debian package depends on them)" ON)

# ---- the icon, painted by the game's art code on the CPU (no display needed) ----
add_executable(ulasgrove-icon ${PROJECT_SOURCE_DIR}/app/icon/main.cpp)
target_link_libraries(ulasgrove-icon PRIVATE game_fx)
set(UG_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(UG_ICON_SIZES 16 32 48 64 128 256 512)
set(UG_ICON_FILES "")
foreach(size IN LISTS UG_ICON_SIZES)
  list(APPEND UG_ICON_FILES ${UG_ICON_DIR}/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${UG_ICON_FILES}
  COMMAND ulasgrove-icon ${UG_ICON_DIR} ${UG_ICON_SIZES}
  DEPENDS ulasgrove-icon
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(app_icons ALL DEPENDS ${UG_ICON_FILES})

# ---- desktop entry and metainfo ----
configure_file(${PROJECT_SOURCE_DIR}/packaging/ulasgrove.desktop.in ${CMAKE_BINARY_DIR}/packaging/${UG_APP_ID}.desktop
  @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/ulasgrove.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${UG_APP_ID}.metainfo.xml @ONLY)

# ---- install rules ----
install(TARGETS ulasgrove gdtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UG_INSTALL_FONT_LINKS)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/package/assets DESTINATION ${UG_INSTALL_PACKAGE_DIR}
          PATTERN Fonts EXCLUDE)
  # The build copied each font from the system's font folders; the installed package
  # points at those files instead of carrying its own copies.
  install(CODE "
    set(fonts \"${CMAKE_BINARY_DIR}/package/assets/Fonts\")
    set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${UG_INSTALL_PACKAGE_DIR}/assets/Fonts\")
    file(MAKE_DIRECTORY \"\${dest}\")
    file(GLOB names RELATIVE \"\${fonts}\" \"\${fonts}/*\")
    foreach(name IN LISTS names)
      set(target \"\")
      foreach(folder IN ITEMS ${UG_FONT_SEARCH_FOLDERS})
        if(NOT target AND EXISTS \"\${folder}/\${name}\")
          set(target \"\${folder}/\${name}\")
        endif()
      endforeach()
      if(NOT target)
        message(FATAL_ERROR \"font \${name} is not among the system's fonts; configure with -DUG_INSTALL_FONT_LINKS=OFF\")
      endif()
      message(STATUS \"Linking: \${dest}/\${name} -> \${target}\")
      file(CREATE_LINK \"\${target}\" \"\${dest}/\${name}\" SYMBOLIC)
    endforeach()
  ")
else()
  install(DIRECTORY ${CMAKE_BINARY_DIR}/package/assets DESTINATION ${UG_INSTALL_PACKAGE_DIR})
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/${UG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${UG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS UG_ICON_SIZES)
  install(FILES ${UG_ICON_DIR}/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${UG_APP_ID}.png)
endforeach()

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ulasgrove)
set(CPACK_PACKAGE_VENDOR "The Ula's Grove developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower-defence game on the trunk of a giant tree")
set(CPACK_PACKAGE_DESCRIPTION
  "Creatures march up the trunk of a giant tree along scripted paths; build, upgrade, boost and sell five kinds of tower on spots around the trunk, and send the heroine Ula, whose lanterns strengthen the towers near her. With a story, quests, challenges and five languages.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ulasgrove)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # ulasgrove_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Ula's Grove developers <maintainers@ulasgrove.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries the executables link are found by dpkg-shlibdeps; the GL drivers are
# opened at run time and the fonts are linked, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, libgl1-mesa-dri, fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
