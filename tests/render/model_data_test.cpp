// The glTF loader on small files made here: transforms, colours, textures, several
// primitives, the node-name contract, and broken files that must fail with the file's name.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/render/model_data.h"
#include "tests/render/glb_builder.h"

namespace zr {
namespace {

using test::GlbBuilder;

// Builds and parses in one step; the file name is only a label for messages, as nothing is read
// from disk.
ModelLoadResult parse(GlbBuilder& b, const std::string& file = "test.glb") {
  const auto bytes = b.build();
  return parse_glb(bytes, file);
}

void expect_near(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(GltfModel, NodeTransformsComposeAndMirrorIntoOurAxes) {
  GlbBuilder b;
  const int mesh = b.mesh({b.triangle()});
  // Parent: moved 1 along glTF's +X (our left) and up 2; child: turned 90 degrees about Y,
  // then moved 1 forward.
  const int child = b.node({{"name", "Wheel"}, {"mesh", mesh}, {"translation", {0, 0, 1}},
                            {"rotation", {0, 0.70710678, 0, 0.70710678}}}, false);
  b.node({{"name", "Root"}, {"translation", {1, 2, 0}}, {"children", {child}}});
  const auto r = parse(b);
  ASSERT_TRUE(r.model) << r.error;
  const ModelData& m = *r.model;
  ASSERT_EQ(m.nodes.size(), 2u);
  // The child was added to the document first, yet Root is expected at index 0: the loader lists a
  // parent before its child, whatever the file's order.
  EXPECT_EQ(m.nodes[0].name, "Root");
  EXPECT_EQ(m.nodes[1].parent, 0);
  const auto w = m.rest_world();
  // In glTF axes the child's origin is (0, 0, 1) + (1, 2, 0) = (1, 2, 1); negating x gives (-1, 2,
  // 1). The child's own turn does not move its origin.
  expect_near(Vec3(w[1] * Vec4(0, 0, 0, 1)), {-1, 2, 1});
  // The turn takes glTF's +X to its -Z, so its -X (our +X) to +Z.
  expect_near(Vec3(w[1] * Vec4(1, 0, 0, 0)), {0, 0, 1});
  // The triangle's vertices are mirrored and its winding reversed, so it still faces the
  // way it did (+Z in glTF stays +Z).
  const MeshData& tri = m.parts[0].mesh;
  ASSERT_EQ(tri.indices.size(), 3u);
  expect_near(tri.vertices[1].position, {-1, 0, 0});
  const Vec3 a = tri.vertices[tri.indices[0]].position, bb = tri.vertices[tri.indices[1]].position,
             c = tri.vertices[tri.indices[2]].position;
  // Mirroring alone would turn the face round: (-1, 0, 0) x (0, 1, 0) points to -Z. Swapping two
  // indices brings it back to +Z.
  EXPECT_GT(glm::cross(bb - a, c - a).z, 0);
  expect_near(tri.vertices[0].normal, {0, 0, 1});  // flat normal made for a mesh without normals
}

TEST(GltfModel, VertexColoursTimesBaseColourAndTwoPrimitives) {
  GlbBuilder b;
  b.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0.25, 1}}}}}};
  // The first primitive has vertex colours and material 0; the second has neither, so it must come
  // out white.
  const int mesh = b.mesh({b.triangle(0, {1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 1, 0}, 0), b.triangle(2)});
  b.node({{"name", "Body"}, {"mesh", mesh}});
  const auto r = parse(b);
  ASSERT_TRUE(r.model) << r.error;
  ASSERT_EQ(r.model->parts.size(), 2u);
  // Both primitives become separate parts of the one node that uses the mesh.
  EXPECT_EQ(r.model->nodes[0].parts.size(), 2u);
  const auto& v = r.model->parts[0].mesh.vertices;
  expect_near(v[0].color, {1, 0.5f, 0.25f});
  // Grey 0.5 times the factor (1, 0.5, 0.25) gives (0.5, 0.25, 0.125); the green vertex below
  // keeps only 0.5 in its middle channel.
  expect_near(v[1].color, {0.5f, 0.25f, 0.125f});
  expect_near(v[2].color, {0, 0.5f, 0});
  expect_near(r.model->parts[1].mesh.vertices[0].color, {1, 1, 1});
  EXPECT_EQ(r.model->triangle_count(), 2u);
}

TEST(GltfModel, TextureIsDecodedOnceAndSharedByParts) {
  GlbBuilder b;
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<uint8_t> png;
  ASSERT_TRUE(stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &png, 2, 2, 4, pixels, 8));
  const int bv = b.view(png.data(), png.size());
  b.doc["images"] = {{{"bufferView", bv}, {"mimeType", "image/png"}}};
  b.doc["textures"] = {{{"source", 0}}};
  b.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
  const int mesh = b.mesh({b.triangle(0, {}, 0), b.triangle(1, {}, 0)});
  b.node({{"name", "Sign"}, {"mesh", mesh}});
  const auto r = parse(b);
  ASSERT_TRUE(r.model) << r.error;
  ASSERT_EQ(r.model->textures.size(), 1u);
  const RgbaImage t = r.model->textures[0].decode();
  ASSERT_EQ(t.width, 2);
  ASSERT_EQ(t.height, 2);
  EXPECT_EQ(t.at(1, 0)[1], 255);  // the green pixel
  EXPECT_EQ(t.at(0, 1)[2], 255);  // the blue one
  EXPECT_EQ(r.model->parts[0].texture, 0);
  EXPECT_EQ(r.model->parts[1].texture, 0);
  expect_near(Vec3(r.model->parts[0].mesh.vertices[1].uv, 0), {1, 0, 0});
}

// A picture stored as given bytes, on a one-node model with one textured triangle.
ModelLoadResult textured(const std::vector<uint8_t>& picture, const std::string& node) {
  GlbBuilder b;
  const int bv = b.view(picture.data(), picture.size());
  b.doc["images"] = {{{"bufferView", bv}, {"mimeType", "image/png"}}};
  b.doc["textures"] = {{{"source", 0}}};
  b.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
  b.node({{"name", node}, {"mesh", b.mesh({b.triangle(0, {}, 0)})}});
  return parse(b);
}

std::vector<uint8_t> png_of(int w, int h, uint8_t shade) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, shade), png;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &png, w, h, 4, pixels.data(), w * 4);
  return png;
}

TEST(GltfModel, OnePictureInTwoFilesIsOneContentAndUnreadableOnesAreSkipped) {
  const auto grey = png_of(4, 4, 128), white = png_of(4, 4, 255);
  const auto a = textured(grey, "Sign"), b = textured(grey, "Other"), c = textured(white, "Sign");
  ASSERT_TRUE(a.model && b.model && c.model) << a.error << b.error << c.error;
  EXPECT_EQ(a.model->textures[0].content, b.model->textures[0].content);
  EXPECT_NE(a.model->textures[0].content, c.model->textures[0].content);
  EXPECT_EQ(a.model->textures[0].width, 4);
  const RgbaImage im = c.model->textures[0].decode();
  ASSERT_EQ(im.width, 4);
  EXPECT_EQ(im.at(3, 3)[0], 255);
  // Bytes that are no picture, and a picture cut short after its header: the model still
  // loads, the first without a texture (and a warning), the second failing only when decoded.
  const auto junk = textured({1, 2, 3, 4, 5, 6, 7, 8}, "Sign");
  ASSERT_TRUE(junk.model) << junk.error;
  EXPECT_TRUE(junk.model->textures.empty());
  EXPECT_EQ(junk.model->parts[0].texture, -1);
  ASSERT_EQ(junk.warnings.size(), 1u);
  EXPECT_NE(junk.warnings[0].find("texture cannot be read"), std::string::npos);
  const auto cut = textured(std::vector<uint8_t>(grey.begin(), grey.begin() + 40), "Sign");
  ASSERT_TRUE(cut.model) << cut.error;
  ASSERT_EQ(cut.model->textures.size(), 1u);
  std::string why;
  EXPECT_TRUE(cut.model->textures[0].decode(&why).empty());
  EXPECT_FALSE(why.empty());
}

TEST(GltfModel, ContractListsTheMissingWheel) {
  GlbBuilder b;
  const int mesh = b.mesh({b.triangle()});
  // One mesh is shared by all six nodes, since the contract looks at node names and not at
  // geometry.
  for (const char* n : {"Body", "WheelRearLeft", "WheelRearRight", "Handlebar", "Seat", "Headlight"})
    b.node({{"name", n}, {"mesh", mesh}});
  const auto r = parse(b);
  ASSERT_TRUE(r.model) << r.error;
  EXPECT_EQ(missing_nodes(*r.model, ModelKind::Rickshaw), std::vector<std::string>{"WheelFront"});
  EXPECT_TRUE(missing_nodes(*r.model, ModelKind::Prop).empty());
  // Just one of the six names above is also required of a character, so all but one of its names
  // are reported.
  EXPECT_EQ(missing_nodes(*r.model, ModelKind::Character).size(), required_nodes(ModelKind::Character).size() - 1);
}

// Broken files: each fails with a message naming the file and the fault, never a crash.
TEST(GltfModel, BrokenFilesFailWithTheFileName) {
  struct Case {
    const char* what;
    void (*spoil)(GlbBuilder&, std::vector<uint8_t>&);
    const char* expect;  // part of the error
  };
  auto good = [](GlbBuilder& b) {
    const int mesh = b.mesh({b.triangle()});
    b.node({{"name", "Body"}, {"mesh", mesh}});
  };
  const Case cases[] = {
      {"empty", [](GlbBuilder&, std::vector<uint8_t>& f) { f.clear(); }, "too short"},
      {"not glb", [](GlbBuilder&, std::vector<uint8_t>& f) { f[0] = 'x'; }, "magic"},
      {"truncated", [](GlbBuilder&, std::vector<uint8_t>& f) { f.resize(f.size() - 20); }, "truncated"},
      {"trailing bytes", [](GlbBuilder&, std::vector<uint8_t>& f) { f.resize(f.size() + 3000, 0); },
       "3000 bytes past the end the header gives"},
      {"bad json", [](GlbBuilder&, std::vector<uint8_t>& f) { f[21] = '#'; }, "test.glb"},
      {"last chunk past the end",
       [](GlbBuilder&, std::vector<uint8_t>& f) {
         // The BIN chunk's length says 8 bytes more than the file holds; the header's total is right.
         uint32_t json = 0, bin = 0;
         std::memcpy(&json, f.data() + 12, 4);
         std::memcpy(&bin, f.data() + 20 + json, 4);
         bin += 8;
         std::memcpy(f.data() + 20 + json, &bin, 4);
       },
       "runs past the end"},
      {"missing buffer",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["buffers"].push_back({{"uri", "wheels.bin"}, {"byteLength", 64}});
         f = b.build();
       },
       "wheels.bin"},
      {"bad index",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["meshes"][0]["primitives"][0]["indices"] = b.indices({0, 1, 7});
         f = b.build();
       },
       "index 7"},
      {"no such accessor",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99;
         f = b.build();
       },
       "test.glb"},
      {"accessor past its buffer",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["accessors"][0]["count"] = 3000;
         f = b.build();
       },
       "test.glb"},
      {"count that would wrap",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["accessors"][0]["count"] = 6148914691236517206ull;  // times 12 bytes wraps past 2^64
         f = b.build();
       },
       "test.glb"},
      {"node cycle",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["nodes"][0]["children"] = {0};
         f = b.build();
       },
       "twice"},
      {"no triangles",
       [](GlbBuilder& b, std::vector<uint8_t>& f) {
         b.doc["nodes"][0].erase("mesh");
         f = b.build();
       },
       "no triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlbBuilder b;
    good(b);
    auto bytes = b.build();
    c.spoil(b, bytes);
    const auto r = parse_glb(bytes, "test.glb");
    EXPECT_FALSE(r.model);
    EXPECT_NE(r.error.find("test.glb"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
  }
}

TEST(GltfModel, MissingFileNamesThePath) {
  const auto r = load_model_file("/nonexistent/models/rickshaw.glb");
  EXPECT_FALSE(r.model);
  EXPECT_NE(r.error.find("/nonexistent/models/rickshaw.glb"), std::string::npos);
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

// Every model the game ships loads, keeps to its kind's node names and triangle budget.
TEST(ShippedModels, LoadAndKeepTheNodeContract) {
  // The assets' root folder comes from the environment; without it the test fails rather than
  // being skipped.
  const char* root = std::getenv("ZORVO_ASSETS");
  ASSERT_TRUE(root);
  std::ifstream f(std::string(root) + "/models/models.json");
  ASSERT_TRUE(f) << "no models/models.json under " << root;
  const auto list = nlohmann::json::parse(f);
  ASSERT_FALSE(list["models"].empty());
  int rickshaws = 0, people = 0;
  std::map<std::string, int> categories;
  for (const auto& m : list["models"]) {
    ++categories[m.value("category", "")];
    const std::string file = m["file"];
    SCOPED_TRACE(file);
    const auto kind = model_kind(m["kind"].get<std::string>());
    ASSERT_TRUE(kind);
    const auto r = load_model_file(std::string(root) + "/" + file);
    ASSERT_TRUE(r.model) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(missing_nodes(*r.model, *kind), std::vector<std::string>{});
    const size_t tris = r.model->triangle_count();
    // The list states each model's exact triangle count, so changing a model means updating
    // models.json too.
    EXPECT_EQ(tris, m["triangles"].get<size_t>());
    if (*kind == ModelKind::Rickshaw) {
      EXPECT_LE(tris, 3000u);
      ++rickshaws;
    }
    if (*kind == ModelKind::Character) {
      EXPECT_LE(tris, 1500u);
      ++people;
    }
    Vec3 lo, hi;
    r.model->rest_bounds(lo, hi);
    // Characters are held to a height of 1.55 to 1.95 instead of a base at zero. Other kinds must
    // have their lowest point within 0.05 of y = 0.
    if (*kind == ModelKind::Character)  // the figures' rig: feet below the origin, as in the scenes
      EXPECT_NEAR(hi.y - lo.y, 1.75f, 0.2f) << "a person's height";
    else
      EXPECT_NEAR(lo.y, 0.0f, 0.05f) << "stands on its origin";
    // The height rule needs both the category and the file name to match, so other models in the
    // category may be lower.
    if (m.value("category", "") == "landmark" && file.find("landmark_") != std::string::npos) {
      EXPECT_GE(hi.y - lo.y, 15.0f) << "a landmark is seen over the roofs";
    }
  }
  // Minimums, not exact counts: models can be added freely, but a list that lost entries would
  // fail here even if the rest load.
  EXPECT_GE(rickshaws, 5);
  EXPECT_GE(people, 8);
  EXPECT_GE(categories["building"], 12);
  EXPECT_GE(categories["station"], 3);
  EXPECT_GE(categories["prop"], 15);
}

// Walks a scene file's objects, calling f(object, its ModelRenderer's model) for each model.
template <class F>
void for_each_model(const nlohmann::json& o, F&& f) {
  // Missing components or children count as empty lists, so plain grouping objects are walked
  // through without a call.
  for (const auto& c : o.value("components", nlohmann::json::array()))
    if (c["type"] == "ModelRenderer") f(o, c["fields"]["model"].get<std::string>());
  for (const auto& child : o.value("children", nlohmann::json::array())) for_each_model(child, f);
}

// The dressed city draws shipped models only, and a model's spinning or moving parts have
// the objects below it that its nodes follow (a fan's blades, a turning sign's board).
TEST(ShippedModels, TheCityDrawsListedModelsWithTheirRig) {
  const char* root = std::getenv("ZORVO_ASSETS");
  ASSERT_TRUE(root);
  std::ifstream lf(std::string(root) + "/models/models.json");
  std::ifstream cf(std::string(root) + "/city/city.json");
  ASSERT_TRUE(lf && cf);
  const auto list = nlohmann::json::parse(lf), city = nlohmann::json::parse(cf);
  std::map<std::string, std::set<std::string>> nodes;  // file -> node names
  for (const auto& m : list["models"]) {
    const auto r = load_model_file(std::string(root) + "/" + m["file"].get<std::string>());
    ASSERT_TRUE(r.model) << r.error;
    // Names are collected for all listed models first, so each file is loaded once however often
    // the city uses it.
    for (const auto& n : r.model->nodes) nodes[m["file"]].insert(n.name);
  }
  int drawn = 0;
  for (const auto& o : city["objects"])
    for_each_model(o, [&](const nlohmann::json& obj, const std::string& file) {
      SCOPED_TRACE(obj["name"].get<std::string>() + " " + file);
      ++drawn;
      // Inside the lambda a failed assertion leaves only this call: the model's children are
      // skipped and the walk goes on, so one run reports each unlisted model it meets.
      ASSERT_TRUE(nodes.count(file)) << "not in models.json";
      // Only direct children are compared, each by exact name with the model's nodes; a child
      // under any other name fails.
      for (const auto& child : obj.value("children", nlohmann::json::array()))
        EXPECT_TRUE(nodes[file].count(child["name"].get<std::string>())) << "no node follows " << child["name"];
    });
  // A city without models would pass the checks above without running one.
  EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace zr
