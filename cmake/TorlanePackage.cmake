# `cpack -G DEB` in the build directory: a Debian package of what `cmake --install` puts
# under /usr, its library dependencies worked out by dpkg-shlibdeps (dpkg-dev).

set(CPACK_PACKAGE_NAME torlane)
set(CPACK_PACKAGE_VERSION ${TORLANE_VERSION_TEXT})
set(CPACK_PACKAGE_CONTACT "Torlane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen directory browser and program launcher for the terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pick a drive, a directory and a file from a scrolling list on an emulated PC text screen,\n\
then change into the directory, run the chosen program with parameters, or open the file in\n\
an editor. Shell integration for bash, zsh and fish.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
