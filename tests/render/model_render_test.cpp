// Models drawn through the render system: parts follow the scene's rig objects, a missing
// file shows a placeholder box and says so, a model is read once however many objects and
// scenes use it, and a texture reaches the screen.
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/model_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "tests/render/glb_builder.h"
#include "tests/render/gl_fixture.h"

namespace zr::test {
namespace {

// A unit quad facing +Z (towards a camera in front) as a primitive.
nlohmann::json quad(GlbBuilder& b, int material = -1) {
  nlohmann::json p = {{"attributes",
                       {{"POSITION", b.floats({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0}, 3)},
                        {"TEXCOORD_0", b.floats({0, 1, 1, 1, 1, 0, 0, 0}, 2)}}},
                      {"indices", b.indices({0, 1, 2, 0, 2, 3})}};
  if (material >= 0) p["material"] = material;
  return p;
}

void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ModelRenderTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer.reset();
    root = std::filesystem::temp_directory_path() / ("zr_models_" + std::to_string(::getpid()));
    // A body quad with a wheel node below it, one metre to the side.
    GlbBuilder b;
    const int body = b.mesh({quad(b)}, "body");
    const int wheel_mesh = b.mesh({quad(b)}, "wheel");
    const int wheel = b.node({{"name", "WheelFront"}, {"mesh", wheel_mesh}, {"translation", {-1, 0, 0}}}, false);
    b.node({{"name", "Model"}, {"mesh", body}, {"children", {wheel}}});
    write(root / "models" / "cart.glb", b.build());
    // A quad with a solid green texture.
    GlbBuilder t;
    const uint8_t green[] = {20, 200, 40, 255, 20, 200, 40, 255, 20, 200, 40, 255, 20, 200, 40, 255};
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
          auto* out = static_cast<std::vector<uint8_t>*>(ctx);
          out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, 2, 2, 4, green, 8);
    t.doc["images"] = {{{"bufferView", t.view(png.data(), png.size())}, {"mimeType", "image/png"}}};
    t.doc["textures"] = {{{"source", 0}}};
    t.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    t.node({{"name", "Sign"}, {"mesh", t.mesh({quad(t, 0)})}});
    write(root / "models" / "sign.glb", t.build());

    engine = std::make_unique<Engine>();
    std::string err;
    auto rs = RenderSystem::create(*engine, *window, &err);
    ASSERT_TRUE(rs) << err;
    rs->set_present(false);
    rs->renderer().set_asset_root(root.string());
    system = engine->add_system(std::move(rs));
    set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    build_scene();
  }
  void TearDown() override {
    set_log_sink(nullptr);
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    GlTest::TearDown();
  }
  void build_scene() {
    Object* cam = engine->create_object("Camera");
    cam->set_position({0, 0, 4});  // in front: the quads face +Z
    cam->look_at({0, 0, 0});
    cam->add<Camera>();
    engine->create_object("Sun")->add<Light>();
    engine->create_object("Sky")->add<RenderSettings>()->fog = false;
  }
  ModelRenderer* spawn(const char* model, Vec3 at) {
    Object* o = engine->create_object("Cart");
    o->set_position(at);
    auto* mr = o->add<ModelRenderer>();
    mr->model = model;
    return mr;
  }
  RgbaImage frame() {
    engine->frame_seconds(1.0 / 60);
    return system->render_to_image();
  }
  std::vector<Vec3> drawn_positions() const {
    std::vector<Vec3> out;
    for (const auto& in : system->last_draw_list().instances) out.emplace_back(in.model[3]);
    return out;
  }

  std::filesystem::path root;
  std::unique_ptr<Engine> engine;
  RenderSystem* system = nullptr;
  std::vector<std::string> log;
};

TEST_F(ModelRenderTest, PartsFollowTheirRigObjectAndHideWithIt) {
  ModelRenderer* cart = spawn("models/cart.glb", {0, 1, 0});
  frame();
  // Without a rig object the wheel sits where the file puts it: glTF's -X is our +X.
  auto pos = drawn_positions();
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_NEAR(pos[1].x, 1.0f, 1e-4f);

  // A child named like the node takes it over: its pose, not its scale.
  Object* rig = engine->create_object("WheelFront", &cart->object());
  rig->set_local_position({-2, -0.5f, 0.5f});
  rig->set_local_scale({5, 5, 5});
  cart->cached_name.clear();  // bindings are made when the model is first resolved
  frame();
  pos = drawn_positions();
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_NEAR(pos[1].x, -2.0f, 1e-4f);
  EXPECT_NEAR(pos[1].y, 0.5f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(system->last_draw_list().instances[1].model[0])), 1.0f, 1e-4f);
  rig->set_local_position({-3, 0, 0});
  frame();
  EXPECT_NEAR(drawn_positions()[1].x, -3.0f, 1e-4f);

  rig->set_active(false);
  frame();
  EXPECT_EQ(drawn_positions().size(), 1u);
}

TEST_F(ModelRenderTest, MissingModelIsAPlaceholderBoxNamedInTheLogOnce) {
  ModelRenderer* mr = spawn("models/nowhere.glb", {0, 0, 0});
  mr->placeholder_size = {1, 2, 1};
  const RgbaImage img = frame();
  frame();
  ASSERT_EQ(system->last_draw_list().instances.size(), 1u);
  const auto& in = system->last_draw_list().instances[0];
  EXPECT_EQ(in.mesh, system->renderer().mesh("box"));
  EXPECT_NEAR(in.model[3].y, 1.0f, 1e-4f);  // standing on the object
  EXPECT_NEAR(in.model[1].y, 2.0f, 1e-4f);
  int mentions = 0;
  for (const auto& l : log) mentions += l.find("models/nowhere.glb") != std::string::npos;
  EXPECT_EQ(mentions, 1);
  // The box is on screen: the centre is not the sky.
  EXPECT_FALSE(near(px(img, kW / 2, kH / 2), px(img, 4, 4), 10));
}

// A link inside the asset folder may point within it, never out of it: a model or mesh
// reached through a link that leads out is not read, and the object shows its box.
TEST_F(ModelRenderTest, LinksOutOfTheAssetFolderAreNotFollowed) {
  const std::filesystem::path outside = root.string() + "-outside";
  std::filesystem::create_directories(outside);
  std::filesystem::copy_file(root / "models" / "cart.glb", outside / "cart.glb");
  std::filesystem::create_directories(root / "meshes");
  std::filesystem::create_symlink(outside / "cart.glb", root / "models" / "escape.glb");
  std::filesystem::create_symlink(root / "models" / "cart.glb", root / "models" / "inside.glb");
  std::filesystem::create_symlink(outside / "cart.glb", root / "meshes" / "escape.mesh");
  spawn("models/escape.glb", {0, 0, 0});
  spawn("models/inside.glb", {2, 0, 0});
  frame();
  EXPECT_EQ(system->renderer().model_count(), 1u) << "only the link that stays inside";
  EXPECT_EQ(system->renderer().mesh("escape"), kNoMesh);
  int refused = 0;
  for (const auto& l : log) refused += l.find("leads out of the asset folder") != std::string::npos;
  EXPECT_EQ(refused, 2);
  std::error_code ec;
  std::filesystem::remove_all(outside, ec);
}

TEST_F(ModelRenderTest, ModelIsReadOnceAcrossObjectsAndScenes) {
  spawn("models/cart.glb", {-1, 0, 0});
  spawn("models/cart.glb", {1, 0, 0});
  frame();
  EXPECT_EQ(system->renderer().model_count(), 1u);
  std::filesystem::remove(root / "models" / "cart.glb");  // a second read would fail now
  // A new scene: everything above is gone, the renderer (and its models) stays.
  engine->unload_scene();
  build_scene();
  spawn("models/cart.glb", {0, 0, 0});
  frame();
  EXPECT_EQ(system->renderer().model_count(), 1u);
  EXPECT_EQ(system->last_draw_list().instances.size(), 2u);
}

TEST_F(ModelRenderTest, TextureReachesTheScreen) {
  spawn("models/sign.glb", {0, 0, 0});
  const RgbaImage img = frame();
  keep(img, "model_texture");
  const glm::ivec3 c = px(img, kW / 2, kH / 2);
  // Lit by the ambient only (the sun is behind it): dim, but the texture's green.
  EXPECT_GT(c.g, 40);
  EXPECT_GT(c.g, 2 * std::max(c.r, c.b));
}

}  // namespace
}  // namespace zr::test
