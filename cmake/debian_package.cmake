# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs, below /usr. Its dependencies come from the
# libraries the programs are actually linked with (dpkg-shlibdeps, from
# dpkg-dev). shared-mime-info and desktop-file-utils are recommended: their
# triggers build the file-type database and the desktop's MIME cache from
# what the package installs.
set(CPACK_PACKAGE_NAME noxa)
set(CPACK_PACKAGE_VENDOR "Noxa")
set(CPACK_PACKAGE_CONTACT "Noxa developers <noxa@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and converter for TBF, TGP and TAF game pictures")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Noxa opens the TBF, TGP and TAF picture files of a family of old games, steps\n"
  "through their frames and saves them as TGA images. noxatool exports, packs and\n"
  "inspects them from the command line and draws their thumbnails for file managers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
