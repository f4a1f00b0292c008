# `cpack -G DEB` from a build configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both).
# The runtime dependencies come from dpkg-shlibdeps; the desktop, MIME and icon caches are refreshed by the
# file triggers of desktop-file-utils, shared-mime-info and the icon theme, so the package needs no scripts.

set(KANALEYA_PACKAGE_MAINTAINER "" CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kanaleya)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for M3U IPTV playlists with a Russian interface")
# Debian shows the lines as they are written here, so they stay shorter than 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kanaleya opens one M3U playlist of IPTV channels or merges several into one\n"
    "table, where each channel's group, name, address and player attributes are\n"
    "edited in place. It sorts by several columns, removes channels whose address\n"
    "repeats, rewrites names, groups, logos and EPG ids from a list of known\n"
    "channels, and saves in six encodings with the attribute names that different\n"
    "players expect. Every change can be undone.\n"
    "\n"
    "The command-line program kanaleya-cli reads and converts playlists in scripts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KANALEYA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG icon engine as a plugin, which dpkg-shlibdeps cannot see: without it every icon is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# Qt's own dialogs speak Russian with these translations; without them they speak English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")

# The changelog and copyright files Debian asks of every package; the changelog's date is the last commit's
# when SOURCE_DATE_EPOCH says so, as package.sh does, so that a package can be built again byte for byte.
if(KANALEYA_PACKAGE_MAINTAINER)
    string(TIMESTAMP package_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    configure_file(cmake/debian/changelog.in debian/changelog.Debian @ONLY)
    add_custom_command(OUTPUT debian/changelog.Debian.gz
        COMMAND "${GZIP_PROGRAM}" -9 -n -c debian/changelog.Debian > debian/changelog.Debian.gz
        DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog.Debian"
        VERBATIM)
    add_custom_target(debian_changelog ALL DEPENDS debian/changelog.Debian.gz)
    install(FILES "${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz" cmake/debian/copyright
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

include(CPack)
