# The Debian package: `cpack -G DEB` in a Release build, or the `package` target, makes
# trazel_<version>_<architecture>.deb from the install rules, to be installed with
# `apt-get install ./trazel_*.deb`.
#
# Its dependencies: dpkg-shlibdeps finds the packages of the shared libraries the program
# links (the C++ run-time and Qt's core, gui and widgets; the gui package also carries the
# platform plugins). The fonts are not linked but asked of fontconfig by name, so they are
# named here: without them the labels would come out in another face.

set(TRAZEL_PACKAGE_MAINTAINER "Trazel developers <trazel-devel@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trazel)
set(CPACK_PACKAGE_VERSION ${Trazel_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small interactive x-y data plotter")
set(CPACK_PACKAGE_CONTACT ${TRAZEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TRAZEL_PACKAGE_MAINTAINER})
# CPack puts the summary on the Description line and indents this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Trazel reads a text file of number pairs and shows them as a curve in a graph
window: framed axes with ticks and labels it chooses itself, typed ranges,
zoom buttons, rubber-band zoom, a crosshair with a live coordinate readout
that can snap to the curve, log axes and a Data button to load another file.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, libqt6svg6")
# Users get the program without its symbol table.
set(CPACK_STRIP_FILES ON)

include(CPack)
