# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs, below /usr. Its dependencies come from the
# libraries the programs are actually linked with (dpkg-shlibdeps, from
# dpkg-dev). shared-mime-info and desktop-file-utils are recommended: their
# triggers build the file-type database and the desktop's MIME cache from
# what the package installs. qt6-wayland is recommended too: Qt's Wayland
# platform plugin, which a Wayland session without XWayland needs (Noxa says
# so and ends when it is missing there); on X it is not needed.
set(CPACK_PACKAGE_NAME noxa)
set(CPACK_PACKAGE_VENDOR "Noxa")
set(CPACK_PACKAGE_CONTACT "Noxa developers <noxa@noxa.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and converter for TBF, TGP and TAF game pictures")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Noxa opens the TBF, TGP and TAF picture files of a family of old games, steps\n"
  "through their frames and saves them as TGA images. noxatool exports, packs and\n"
  "inspects them from the command line and draws their thumbnails for file\n"
  "managers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the upstream version: the package is not a
# native one, so its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

# The licence and the Debian changelog go into the package only: they are a
# component that `cmake --install` leaves out and cpack installs beside the
# rest. The changelog is compressed as Debian's are (-n: the same bytes at
# every build), and must name the package's version.
set(NOXA_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
set(NOXA_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS ${NOXA_DEBIAN_DIR}/changelog NOXA_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT NOXA_CHANGELOG_TOP MATCHES "^noxa \\(${NOXA_DEBIAN_VERSION}\\) ")
  message(WARNING "cmake/debian/changelog starts with '${NOXA_CHANGELOG_TOP}', "
    "not an entry for the package's version ${NOXA_DEBIAN_VERSION}")
endif()
set(NOXA_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${NOXA_DEBIAN_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND gzip -9 -n -c ${NOXA_DEBIAN_DIR}/changelog > ${NOXA_DEBIAN_CHANGELOG}
  DEPENDS ${NOXA_DEBIAN_DIR}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(noxa_debian_changelog ALL DEPENDS ${NOXA_DEBIAN_CHANGELOG})
install(FILES ${NOXA_DEBIAN_DIR}/copyright ${NOXA_DEBIAN_CHANGELOG}
  DESTINATION share/doc/${CPACK_PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
