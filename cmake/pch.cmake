# Shared precompiled headers: the standard library, glm and GoogleTest, which nearly every
# file reads, are parsed once per build instead of once per file. One header serves every
# library and one every test (a header per target costs more than it saves). Only
# third-party headers go in, so a file that forgets an include of ours still fails to build.
# The web build (one target, its own headers) goes without.
if(EMSCRIPTEN)
  set(zr_pch_default OFF)
else()
  set(zr_pch_default ON)
endif()
option(ZR_PCH "Shared precompiled headers for the libraries and the tests" ${zr_pch_default})
set(zr_pch_std <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <functional> <map>
               <memory> <optional> <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>
               <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtx/quaternion.hpp> <nlohmann/json_fwd.hpp>)
if(ZR_PCH)
  # A precompiled header is only taken by a file compiled with the same macros: every target
  # sees glm configured as zr_glm configures it.
  target_compile_definitions(zr_options INTERFACE $<TARGET_PROPERTY:zr_glm,INTERFACE_COMPILE_DEFINITIONS>)
  # A header that cannot be used (a build cut off while writing it) is a warning: GCC then
  # reads the headers themselves, and the next build writes it again.
  target_compile_options(zr_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-error=invalid-pch>)
  file(WRITE ${CMAKE_BINARY_DIR}/zr_pch.cpp "// the precompiled headers' own unit\n")
  add_library(zr_pch_lib OBJECT ${CMAKE_BINARY_DIR}/zr_pch.cpp)
  target_link_libraries(zr_pch_lib PRIVATE zr_options zr_glm nlohmann_json::nlohmann_json)
  target_precompile_headers(zr_pch_lib PRIVATE ${zr_pch_std})
  if(ZR_BUILD_TESTS)
    add_library(zr_pch_test OBJECT ${CMAKE_BINARY_DIR}/zr_pch.cpp)
    target_link_libraries(zr_pch_test PRIVATE zr_test_options zr_glm nlohmann_json::nlohmann_json GTest::gtest GTest::gmock)
    target_precompile_headers(zr_pch_test PRIVATE ${zr_pch_std} <filesystem> <fstream> <sstream> <gtest/gtest.h>)
  endif()
endif()

# zr_use_pch(target lib|test): the target reads the shared header of its kind.
function(zr_use_pch target kind)
  if(ZR_PCH)
    target_precompile_headers(${target} REUSE_FROM zr_pch_${kind})
  endif()
endfunction()
