# Third-party libraries, all from Debian packages (scripts/deps.sh installs them).
if(EMSCRIPTEN)  # the web build's come from scripts/web.sh
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_package(TinyGLTF REQUIRED)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)

add_library(zr_glm INTERFACE)
target_link_libraries(zr_glm INTERFACE glm::glm)
target_compile_definitions(zr_glm INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

add_library(zr_bullet INTERFACE)
target_include_directories(zr_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(zr_bullet INTERFACE PkgConfig::BULLET)

add_library(zr_recast INTERFACE)
target_include_directories(zr_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(zr_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

add_library(zr_stb INTERFACE)
target_include_directories(zr_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# SDL's headers only: the engine opens the library when a device first needs it
# (platform/sdl/sdl_library.h). zr_sdl_linked is for tests that call SDL themselves.
add_library(zr_sdl INTERFACE)
target_include_directories(zr_sdl SYSTEM INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(zr_sdl INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_COMPILE_DEFINITIONS>)
add_library(zr_sdl_linked INTERFACE)
target_link_libraries(zr_sdl_linked INTERFACE SDL2::SDL2)
# SDL_mixer's headers only: the audio back end opens the library with the device
# (platform/audio/mixer_backend.cpp), so runs without sound never load it and its decoders.
add_library(zr_mixer INTERFACE)
if(TARGET SDL2_mixer::SDL2_mixer)
  target_include_directories(zr_mixer SYSTEM INTERFACE
                             $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
endif()
target_link_libraries(zr_mixer INTERFACE zr_sdl)
add_library(zr_gl INTERFACE)
target_link_libraries(zr_gl INTERFACE PkgConfig::EPOXY)

# glTF 2.0 models: Debian ships tinygltf as a shared library built on nlohmann-json and stb.
add_library(zr_tinygltf INTERFACE)
target_link_libraries(zr_tinygltf INTERFACE TinyGLTF::TinyGLTF)
