/*
 * These tests check mesh data numerically, without a GPU: first the built-in primitives' extents
 * and winding, then the text mesh parser on good and broken input. The parser and the file loader
 * report failure the same way, with an empty mesh and a message in error.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_data.h"

namespace zr {
namespace {

// Every primitive is closed-ish, unit sized around the origin, and its faces point outward
// (the renderer culls back faces, so an inward face would vanish on screen).
TEST(Primitives, UnitSizedAndFacingOutward) {
  struct Case {
    const char* name;
    Vec3 max_extent;
    // The facing check needs a point behind all the faces. The origin serves the other solids; the
    // wedge gives its own, lower and further back.
    Vec3 inside{0};  // a point inside the solid
  };
  // The capsule is 2 units tall rather than 1, and the plane is a flat 10 by 10 sheet.
  const Case cases[] = {{"box", {0.5f, 0.5f, 0.5f}},     {"sphere", {0.5f, 0.5f, 0.5f}}, {"cylinder", {0.5f, 0.5f, 0.5f}},
                        {"cone", {0.5f, 0.5f, 0.5f}},    {"wedge", {0.5f, 0.5f, 0.5f}, {0, -0.2f, -0.2f}},  {"capsule", {0.5f, 1.0f, 0.5f}},
                        {"plane", {5.0f, 0.0f, 5.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_primitive(c.name);
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m->bounds_max[k], c.max_extent[k], 1e-4f);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      ASSERT_LT(m->indices[i + 2], m->vertices.size());
      const Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                 cc = m->vertices[m->indices[i + 2]].position;
      const Vec3 n = glm::cross(b - a, cc - a);
      // A collapsed triangle has a cross product near zero and so no direction to test.
      if (glm::length(n) < 1e-7f) continue;  // sphere poles
      const Vec3 centroid = (a + b + cc) / 3.0f;
      // The plane has no inside: its centroids lie at y = 0 along with the origin, so the dot
      // product would be zero. Its normal must point up instead.
      if (std::string(c.name) == "plane")
        EXPECT_GT(n.y, 0);
      else
        EXPECT_GT(glm::dot(n, centroid - c.inside), 0) << "triangle " << i / 3 << " faces inward";
    }
  }
  EXPECT_FALSE(make_primitive("teapot"));
}

TEST(MeshFile, ParsesFlatShadedFacesWithColours) {
  // The c line colours the vertices after it, except the fourth, which carries its own blue.
  auto r = parse_mesh_text(
      "# a coloured quad and a triangle\n"
      "c 1 0 0\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0 0 0 1\n"
      "f 1 2 3 4\n"
      "f 1 2 3  # trailing comment\n");
  ASSERT_TRUE(r.mesh) << r.error;
  EXPECT_EQ(r.mesh->indices.size(), 9u);  // quad = 2 triangles, + 1
  EXPECT_EQ(r.mesh->vertices[0].color, Vec3(1, 0, 0));
  // Corners are not shared between triangles: the quad's first takes vertices 0 to 2 and its
  // second 3 to 5, so number 5 is the last corner.
  EXPECT_EQ(r.mesh->vertices[5].color, Vec3(0, 0, 1));  // 4th corner kept its own colour
  EXPECT_NEAR(r.mesh->vertices[0].normal.z, 1.0f, 1e-6f);
  EXPECT_EQ(r.mesh->bounds_max, Vec3(1, 1, 0));
}

TEST(MeshFile, BadFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // Face indices count from 1, so with two vertices index 3 is already out of range. The line
  // number is part of the expected text where one line is at fault; a file without faces has no
  // such line.
  const Case cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: face index 3 out of range"},
      {"v 0 0\n", "line 1: a vertex"},
      {"v 0 0 0 1\n", "line 1: a vertex"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "line 4: a face has 3 or 4"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", "line 4: face indices"},
      {"vt 0 0\n", "line 1: unknown statement 'vt'"},
      {"v 0 0 0\n", "no faces"},
      {"v 0 0 nan\n", "line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parse_mesh_text(c.text);
    EXPECT_FALSE(r.mesh);
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
  }
  auto missing = load_mesh_file("/nonexistent/x.mesh");
  EXPECT_FALSE(missing.mesh);
  EXPECT_NE(missing.error.find("/nonexistent/x.mesh"), std::string::npos);
}

}  // namespace
}  // namespace zr
