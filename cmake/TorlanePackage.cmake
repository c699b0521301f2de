# `cpack -G DEB` in the build directory: a Debian package of what `cmake --install` puts
# under /usr (with the copyright file and the changelog of cmake/debian/), its library
# dependencies worked out by dpkg-shlibdeps (dpkg-dev). lintian finds nothing to warn about.

set(CPACK_PACKAGE_NAME torlane)
set(CPACK_PACKAGE_VERSION ${TORLANE_VERSION_TEXT})
# The Maintainer field, as cmake/debian/changelog signs its entries.
set(CPACK_PACKAGE_CONTACT "Torlane developers <torlane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen directory browser and program launcher for the terminal")
# Lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pick a drive, a directory and a file from a scrolling list on an emulated PC\n\
text screen, then change into the directory, run the chosen program with\n\
parameters, or open the file in an editor. Shell integration for bash, zsh and\n\
fish.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
