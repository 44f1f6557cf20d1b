# The install and the Debian package. `cmake --install` lays out a complete game: bin/muffora,
# share/muffora/assets (scene, art, sounds, the privacy page), the desktop entry and the icon
# where desktops look for them. The game finds its assets relative to its own executable, so
# an install works wherever it is put or moved. `cpack -G DEB` packs the same files under /usr.
include(GNUInstallDirs)

set(MUFFORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/muffora/assets)
# From the executable's folder to the assets, the same in every prefix.
file(RELATIVE_PATH MUFFORA_ASSETS_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/muffora/assets)

install(TARGETS muffora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MUFFORA_DATA_DIR} PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/muffora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/muffora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME muffora)
set(CPACK_PACKAGE_VENDOR "The Muffora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cupcake-making game for children")
set(CPACK_PACKAGE_DESCRIPTION "Muffora is a cupcake-making game for children, made for touch screens: \
mix the batter, pour it, bake it and decorate the cupcake, one step at a time. The mouse \
stands in for the finger on a desktop.")
set(CPACK_PACKAGE_CONTACT "The Muffora developers <muffora@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' font is the system's DejaVu Sans; the privacy page opens in the browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
