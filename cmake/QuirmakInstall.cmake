# What a workstation installs (cmake --install, or the Debian package that
# cpack -G DEB makes), in the standard folders:
#   bin/                         quirmak-host, quirmak-slip
#   lib/quirmak/                 the plug-in libraries Quirmak_2 and Quirmak (loaded by the host)
#   share/quirmak/               the grid controls' translations (traducaodevexpress.ini); the
#                                server administrator's script (admin_00_superuser.sql)
#   share/applications/          the desktop entry; share/icons/hicolor/…: its icon
#   share/doc/quirmak/examples/  a titles file for quirmak-slip
# The programs find the libraries and data relative to their own folder
# (platform/core/install_layout.h). Nothing of ours is linked as a shared
# library (the modules are static, the plug-ins are loaded by path), so the
# installed files carry no RPATH.

install(TARGETS quirmak-host quirmak-slip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Quirmak_2 Quirmak LIBRARY DESTINATION ${QUIRMAK_INSTALL_PLUGINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/frame/traducaodevexpress.ini DESTINATION ${QUIRMAK_INSTALL_DATADIR})
# What the administrator of a server runs once, as a superuser, before init-db.
install(FILES ${PROJECT_SOURCE_DIR}/embedded_db/sql/postgres/admin_00_superuser.sql DESTINATION ${QUIRMAK_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/host/quirmak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/host/quirmak.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/bank_slip/layouts/exemplo_titulos.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quirmak/examples)

# The Debian package: cd build && cpack -G DEB.
set(QUIRMAK_PACKAGE_MAINTAINER "Equipe Quirmak <suporte@quirmak.local>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quirmak)
set(CPACK_PACKAGE_VENDOR Quirmak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ERP plug-in libraries for meat-packing and food firms, with their demo host")
# The summary above is the first line; this, the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"The supplies library Quirmak_2 (supplies catalogue with webhook publishing,
incoming-invoice printouts, bank-slip and PIX engine, SOAP clients of outside
services) and the purchase-request library Quirmak (direct purchase
requests), loaded by the host quirmak-host, which lends them its database
connection: an embedded SQLite file or a PostgreSQL server. quirmak-slip
makes bank slips, remittance files and the collection report from a file of
titles.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUIRMAK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (Qt, SQLite, libpq, libqrencode, …)
# come from dpkg-shlibdeps; what they only open at run time is named here:
# the report fonts, Qt's own dialog translations, and lp for the raw print queue.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
