// Shader programs: a good pair links, and each failing stage says which it was and
// carries the driver's log.
#include "platform/render/gl_program.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/render/gl_fixture.h"

namespace zr::test {
namespace {

constexpr const char* kGoodVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
out vec2 v_uv;
void main() { v_uv = a_pos.xy; gl_Position = vec4(a_pos, 1.0); }
)";
constexpr const char* kGoodFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = vec4(v_uv, 0.0, 1.0); }
)";
constexpr const char* kBrokenSource = "#version 300 es\nvoid main() { not glsl }\n";
// Compiles on its own, but reads a value the vertex stage never writes: the link fails.
constexpr const char* kUnmatchedFs = R"(#version 300 es
precision mediump float;
in vec3 v_missing;
out vec4 o_color;
void main() { o_color = vec4(v_missing, 1.0); }
)";

using GlProgramTest = GlTest;

TEST_F(GlProgramTest, GoodSourcesLink) {
  GlProgram p;
  std::string error;
  ASSERT_TRUE(p.build(kGoodVs, kGoodFs, &error)) << error;
  EXPECT_NE(p.id(), 0u);
  EXPECT_TRUE(error.empty()) << error;
}

TEST_F(GlProgramTest, FailuresNameTheStageAndKeepTheLastGoodProgram) {
  struct Case {
    const char* name;
    const char* vs;
    const char* fs;
    const char* prefix;
  };
  for (const Case& c : {Case{"vertex", kBrokenSource, kGoodFs, "vertex shader: "},
                        Case{"fragment", kGoodVs, kBrokenSource, "fragment shader: "},
                        Case{"link", kGoodVs, kUnmatchedFs, "link: "}}) {
    GlProgram p;
    std::string error;
    ASSERT_TRUE(p.build(kGoodVs, kGoodFs, &error)) << error;
    const GLuint good = p.id();
    EXPECT_FALSE(p.build(c.vs, c.fs, &error)) << c.name;
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.name << ": " << error;
    EXPECT_GT(error.size(), std::string(c.prefix).size()) << c.name << ": the driver's log follows";
    EXPECT_EQ(p.id(), good) << c.name;
    // Without a place for the message the failure is still reported.
    EXPECT_FALSE(p.build(c.vs, c.fs, nullptr)) << c.name;
  }
}

// With a folder set, the second build of the same sources comes from the kept binary; a
// damaged or foreign file is compiled over, and without a folder nothing is kept.
TEST_F(GlProgramTest, LinkedProgramsAreKeptAsBinariesAndReadBack) {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) GTEST_SKIP() << "this driver offers no program binaries";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("programs_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  struct Reset {
    ~Reset() { set_program_cache_dir(""); }
  } reset;
  set_program_cache_dir(dir.string());
  std::string error;
  GlProgram first;
  ASSERT_TRUE(first.build(kGoodVs, kGoodFs, &error)) << error;
  EXPECT_FALSE(first.from_binary());
  std::vector<std::filesystem::path> kept;
  for (const auto& e : std::filesystem::directory_iterator(dir)) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].extension(), ".bin");

  GlProgram again;
  ASSERT_TRUE(again.build(kGoodVs, kGoodFs, &error)) << error;
  EXPECT_TRUE(again.from_binary());
  EXPECT_TRUE(glIsProgram(again.id()));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  for (const std::string& damage : {std::string("ZRPB\1\0\0\0garbage"), std::string("not a binary")}) {
    std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << damage;
    GlProgram over;
    ASSERT_TRUE(over.build(kGoodVs, kGoodFs, &error)) << error;
    EXPECT_FALSE(over.from_binary());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  GlProgram fixed;
  ASSERT_TRUE(fixed.build(kGoodVs, kGoodFs, &error)) << error;
  EXPECT_TRUE(fixed.from_binary()) << "the damaged file was written over";

  set_program_cache_dir("");
  std::filesystem::remove_all(dir);
  GlProgram none;
  ASSERT_TRUE(none.build(kGoodVs, kGoodFs, &error)) << error;
  EXPECT_FALSE(none.from_binary());
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace zr::test
