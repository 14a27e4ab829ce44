# The Debian package (CPack's DEB generator): zelvaret_<version>_<arch>.deb
# with the program, its desktop entry, icons, AppStream metadata, manual page
# and documents under /usr. `make package` builds it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvaret)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelvaret developers")
set(CPACK_PACKAGE_CONTACT "The Zelvaret developers <zelvaret@localhost>" CACHE STRING
    "The package's maintainer field")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop event scheduler")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zelvaret keeps a list of scheduled records and, while it runs, carries out
each at its exact second: it starts programs or opens documents, types
keystrokes into them and ends them when their time is up, shows alarm windows
with sound, opens settings panels or ends the session, and runs lists of
records guarded by conditions. Everything it does goes to an activity log.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZELVARET_PROJECT_URL})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries it links give the dependencies (dpkg-shlibdeps); what it calls
# at run time is recommended: xdg-open for documents, the PulseAudio (or
# PipeWire) output of libcanberra for sounds, and D-Bus with logind and the
# session managers for logging off, shutting down and restarting.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, libcanberra-pulse, pulseaudio | pipewire-pulse, dbus, systemd")
# Only the program's own files; the tests and benchmarks install nothing.
set(CPACK_DEB_COMPONENT_INSTALL OFF)

include(CPack)
