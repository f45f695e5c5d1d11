# Installing the game: bin/zorvo and its content in share/zorvo/assets, which the game finds
# from its own folder as ../share/zorvo/assets (so a moved install still works).
include(GNUInstallDirs)
install(TARGETS zorvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvo/assets)
file(RELATIVE_PATH zr_installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorvo/assets)
if(NOT zr_installed_assets STREQUAL "../share/zorvo/assets")
  message(WARNING "the installed game looks for its assets at ../share/zorvo/assets from ${CMAKE_INSTALL_BINDIR}, "
                  "but they go to ${zr_installed_assets}: give it --assets or $ZORVO_ASSETS")
endif()

# The build tree is laid out the same way from the game's side: build/app/assets links to
# the source's assets/, so build/app/zorvo finds them beside itself.
get_target_property(zr_zorvo_dir zorvo BINARY_DIR)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${zr_zorvo_dir}/assets SYMBOLIC)
