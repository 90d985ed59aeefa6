# Installs the game like any desktop game: the program in bin/, its assets in share/tavelorn/
# (found at run time relative to the program), and the desktop entry, icon and AppStream data
# under the names the desktop looks for.
include(GNUInstallDirs)

set(TAVELORN_APP_ID "org.tavelorn.Tavelorn")
set(dist "${PROJECT_SOURCE_DIR}/dist")

install(TARGETS tavelorn RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${TAVELORN_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tavelorn/assets")
install(FILES "${dist}/${TAVELORN_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${dist}/${TAVELORN_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${dist}/${TAVELORN_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# An installed copy in a fresh prefix must start on its own and end its run.
add_test(NAME install_smoke
         COMMAND "${PROJECT_SOURCE_DIR}/scripts/install-smoke.sh" "${CMAKE_BINARY_DIR}"
                 "${CMAKE_BINARY_DIR}/install-smoke")
set_tests_properties(install_smoke PROPERTIES LABELS "install" TIMEOUT 300)
