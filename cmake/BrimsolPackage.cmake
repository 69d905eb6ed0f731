# The Debian package, made by CPack from the system layout:
#   cmake --preset package && cmake --build --preset package && cpack --preset package
# gives build/package/brimsol_<version>_<arch>.deb. The run-time libraries come from the binary
# (dpkg-shlibdeps); the window fonts and the desktop's opener (xdg-utils) are added by name,
# since the program finds them at run time, not by linking.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "brimsol")
set(CPACK_PACKAGE_VENDOR "The Brimsol developers")
set(CPACK_PACKAGE_CONTACT "The Brimsol developers <brimsol@example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the pool filling problem")
# Lines of at most 80 characters: CPack passes them on as they stand.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A pool holds an initial volume V0; water runs in at the rate Vin and out at"
  "the rate Vout; after the time T the pool is full at its capacity Vmax."
  "Brimsol 2024 solves Vmax = V0 + (Vin - Vout) * T for any one of the five"
  "quantities from the other four, in one window whose captions switch between"
  "Chinese and English. Its Help menu opens the help pages, the program's web"
  "page and a QR code of that page.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian version: upstream version, then the package revision; "2024-1" sorts before "2024-2"
# and before a later upstream version such as "2024.1-1" or "2025-1".
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "math")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRIMSOL_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-dejavu-core, fonts-arphic-uming, fonts-wqy-microhei")
# The toolkit's own texts in the user's language; English without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
