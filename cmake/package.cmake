# The Debian package (`cpack -G DEB` in a build folder; scripts/package-deb.sh does it all):
# the install tree under /usr (the game in /usr/games, as Debian places games), stripped,
# with its library dependencies computed. The folder is configured with
# TOBIMEKU_DESKTOP_EXEC_BY_NAME on (install.cmake), so the menu entry starts the game by name.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobimeku)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tobimeku developers <tobimeku@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Concentration card game with a Japanese interface")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tobimeku.github.io/)
# The summary is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Twenty-eight cards lie face down; turn two at a time. A black card pairs
with the red card of the same rank, and the two jokers pair. Clear the
table quickly and accurately to enter the top-five ranking.")
# Libraries from the binary's own needs; the font is read at run time, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the game: no test or benchmark binaries go into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
