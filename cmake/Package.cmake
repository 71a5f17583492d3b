# `make package`: a Debian package of the installed game (executable, assets, menu entry, icons,
# metadata, manual page, copyright file) under /usr, stripped. Its library dependencies come from dpkg-shlibdeps, so it asks
# for the runtime libraries the executable links, never their -dev packages; the fonts the game
# finds at run time are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvix)
set(CPACK_PACKAGE_VENDOR "The Quorvix developers")
set(CPACK_PACKAGE_CONTACT "The Quorvix developers <quorvix@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual puzzle game of merging number tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "A 5 x 5 board of number tiles, 2 to 2048: tap a tile and every connected tile of the \
same number slides into it, the tile doubles and new tiles drop in. Plays with the mouse or \
the keyboard; the progress is kept in the player's data folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quorvix/quorvix)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
# libcurl is loaded at the first HTTP request (the developer screen's network time), not linked.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcurl4)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
