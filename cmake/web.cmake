# The web build's libraries (emscripten): the same targets deps.cmake makes natively, over
# the libraries scripts/web/deps.sh built from Debian's source packages. It passes their
# prefixes in (ZR_WEB_SDL2 and the rest, from the cache's libs.env).
foreach(v ZR_WEB_SDL2 ZR_WEB_SDL2_MIXER ZR_WEB_BULLET ZR_WEB_RECAST ZR_WEB_SQLITE ZR_WEB_HEADERS)
  if(NOT ${v})
    message(FATAL_ERROR "${v} is not set: build the web version with scripts/web.sh")
  endif()
endforeach()
set(ZR_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)

# Every target of ours: the C++ library's missing parts, coroutines on wasm tail calls, and
# exceptions caught. They are the JavaScript form: wasm's own runs destructors when the page's
# main loop unwinds the start-up call, and the game lives in that call's locals.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
include_directories(BEFORE SYSTEM ${ZR_WEB_DIR}/compat)

add_library(zr_glm INTERFACE)
target_include_directories(zr_glm SYSTEM INTERFACE ${ZR_WEB_HEADERS})
target_compile_definitions(zr_glm INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZR_WEB_HEADERS})

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${ZR_WEB_SQLITE}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${ZR_WEB_SQLITE}/lib/libsqlite3.a)

add_library(zr_bullet INTERFACE)
target_include_directories(zr_bullet SYSTEM INTERFACE ${ZR_WEB_BULLET}/include/bullet)
target_link_libraries(zr_bullet INTERFACE ${ZR_WEB_BULLET}/lib/libBulletSoftBody.a ${ZR_WEB_BULLET}/lib/libBulletDynamics.a
                                          ${ZR_WEB_BULLET}/lib/libBulletCollision.a ${ZR_WEB_BULLET}/lib/libLinearMath.a)

add_library(zr_recast INTERFACE)
target_include_directories(zr_recast SYSTEM INTERFACE ${ZR_WEB_RECAST}/include/recastnavigation)
target_link_libraries(zr_recast INTERFACE ${ZR_WEB_RECAST}/lib/libDetourCrowd.a ${ZR_WEB_RECAST}/lib/libDetour.a
                                          ${ZR_WEB_RECAST}/lib/libRecast.a)

# stb and tinygltf are header-only here: one file compiles their implementations.
add_library(zr_web_impl STATIC ${ZR_WEB_DIR}/third_party_impl.cpp)
target_include_directories(zr_web_impl SYSTEM PUBLIC ${ZR_WEB_HEADERS} ${ZR_WEB_HEADERS}/stb)
set(STB_INCLUDE_DIR ${ZR_WEB_HEADERS}/stb)
add_library(zr_stb INTERFACE)
target_include_directories(zr_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
set(ZR_STB_LIBRARY zr_web_impl CACHE STRING "stb's implementations (web)")
set(ZR_AUDIO_STB_LIBRARY zr_web_impl CACHE STRING "stb's implementations (web)")
add_library(zr_tinygltf INTERFACE)
target_link_libraries(zr_tinygltf INTERFACE zr_web_impl)

# SDL and SDL_mixer are linked in: a page cannot open libraries.
add_library(zr_sdl INTERFACE)
target_include_directories(zr_sdl SYSTEM INTERFACE ${ZR_WEB_SDL2}/include ${ZR_WEB_SDL2}/include/SDL2)
target_link_libraries(zr_sdl INTERFACE ${ZR_WEB_SDL2}/lib/libSDL2.a)
add_library(zr_sdl_linked INTERFACE)
target_link_libraries(zr_sdl_linked INTERFACE zr_sdl)
add_library(zr_mixer INTERFACE)
target_include_directories(zr_mixer SYSTEM INTERFACE ${ZR_WEB_SDL2_MIXER}/include ${ZR_WEB_SDL2_MIXER}/include/SDL2)
target_link_libraries(zr_mixer INTERFACE ${ZR_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a zr_sdl)

# GL is WebGL 2 through the browser; the engine's epoxy header maps onto it.
add_library(zr_gl INTERFACE)
target_include_directories(zr_gl SYSTEM INTERFACE ${ZR_WEB_DIR}/include)
target_link_options(zr_gl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0)
