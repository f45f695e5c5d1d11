# The game as a page (emscripten): zorvo.js, zorvo.wasm and zorvo.data (the assets, mounted
# at /assets). web/package.py names each by its content and writes the page beside them.
target_sources(zr_app PRIVATE ${CMAKE_SOURCE_DIR}/app/web_console.cpp)
# In the executable itself, so that their exports and start-up hooks are always linked.
target_sources(zorvo PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/browser_storage.cpp
                             ${CMAKE_SOURCE_DIR}/platform/web/page_events.cpp ${CMAKE_SOURCE_DIR}/app/web_tilt_switch.cpp)
target_link_options(zorvo PRIVATE
  -O2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB -sTOTAL_STACK=8MB
  -sENVIRONMENT=web,node -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/node_host.js"
  -sEXPORTED_FUNCTIONS=_main,_zr_console_run,_zr_web_background,_zr_web_context_restored,_zr_web_tap_turns_tilt_on,_zr_web_safe_insets,_zr_storage_copied
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,callMain
  # What SDL's browser code calls (emscripten adds them when it builds SDL itself); in a
  # file, as the names start with a $.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_sdl_functions.json"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  # The system's DejaVu (fonts-dejavu-core), where the renderer looks for fonts of the game's own.
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET zorvo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_app.cmake ${CMAKE_SOURCE_DIR}/web/node_host.js)
