# The Debian package: `cpack -G DEB` in the build tree (scripts/package wraps it) makes
# tinkerfell_<version>_amd64.deb from the install rules, under /usr.

set(CPACK_PACKAGE_NAME tinkerfell)
set(CPACK_PACKAGE_VENDOR "The Tinkerfell developers")
set(CPACK_PACKAGE_CONTACT "${TF_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The synopsis; CPack indents the description under it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena game where every mouse steers its own robot")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME tinkerfell_${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME tinkerfell)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TF_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tinkerfell is an arena game for one screen and one computer, and as many
players as there are mice. Every mouse plugged into the computer steers its
own robot: a rolling ball that turns into a turret and back. Push the other
robots off the platform, shoot them to drain their energy, and be the last
robot rolling.

The package installs a udev rule that lets the person at the seat read mouse
event devices (and no keyboard), so the game reads every mouse separately
under Wayland too, without membership of the input group.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Installing and removing the package applies the udev rule to the mice already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/data/debian/postinst ${CMAKE_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)

include(CPack)
