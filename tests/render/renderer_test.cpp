// The renderer drawing hand-made draw lists offscreen; checks look at pixels, not exact values.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/scene/assets.h"
#include "tests/render/gl_fixture.h"

namespace zr::test {
namespace {

// Draws hand-built lists offscreen, then judges the captured pixels or the counters in `stats()`.
// Scene tests fill a `DrawList`, often starting from `scene_with_box` and swapping its camera, sky
// or instances, and pass it to `draw`, which runs one whole frame and returns the picture. The UI
// tests put their shapes or text between `begin_frame` and `end_frame` themselves. The counters
// describe the latest frame, so a test that compares two draws must save them before the second.
// The tests of renderer names and image halving use no fixture.
DrawList scene_with_box(Renderer& r, Color box_color) {
  DrawList list;
  list.camera.position = {0, 1, -6};
  list.camera.rotation = Quat(1, 0, 0, 0);
  list.fog = false;
  DrawInstance box;
  box.mesh = r.mesh("box");
  box.model = glm::translate(Mat4(1), Vec3(0, 1, 0)) * glm::scale(Mat4(1), Vec3(2));
  box.color = box_color;
  list.instances.push_back(box);
  return list;
}

// `capture` comes after `end_frame`, when the whole frame has been submitted. The counters of this
// frame stay readable from `r.stats()` until the next draw.
RgbaImage draw(Renderer& r, const DrawList& list, int w, int h) {
  r.begin_frame(w, h);
  r.draw_scene(list);
  r.end_frame();
  return r.capture();
}

TEST_F(GlTest, SkyAtTheTopAndTheBoxInTheCentre) {
  const Color yellow{0.95f, 0.75f, 0.05f, 1};
  for (const auto& sky : sky_presets()) {
    SCOPED_TRACE(sky.name);
    DrawList list = scene_with_box(*renderer, yellow);
    list.sky = sky;
    list.sky.cloud_cover = 0;  // the gradient itself (clouds are checked below)
    const RgbaImage img = draw(*renderer, list, kW, kH);
    keep(img, "sky_" + sky.name);
    // Top of the screen: between the sky's horizon and zenith colours.
    const glm::ivec3 top = px(img, kW / 2, 2), a = to255(sky.top), b = to255(sky.horizon);
    // Each channel is checked on its own, with 6 levels of slack. The min and max are needed
    // because either end of the gradient may be the brighter one in a given channel.
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(top[k], std::min(a[k], b[k]) - 6);
      EXPECT_LE(top[k], std::max(a[k], b[k]) + 6);
    }
    // The box faces the camera: its colour, lit, with the hue kept (red > green > blue).
    const glm::ivec3 c = px(img, kW / 2, kH / 2);
    // The checks compare channels instead of fixed values, as the same ones must hold under every
    // preset.
    EXPECT_GT(c.r, c.g);
    EXPECT_GT(c.g, c.b + 60);
    EXPECT_GT(c.r, 120);
  }
}

// The sky's clouds and sun: looking up into a full cover shows the clouds' colour, a clear
// sky its own; looking at the sun shows its bright disc only while the clouds let it.
TEST_F(GlTest, CloudsCoverTheSkyAndTheSunShowsThroughAClearOne) {
  DrawList list;
  list.fog = false;
  list.sky = *find_sky_preset("clear_day");
  list.sky.cloud_color = {1, 0, 0, 1};  // no sky is red: red in the picture is cloud
  list.light.direction = glm::normalize(Vec3(0, -0.3f, 1));  // low, out of the picture
  // The view is almost straight up, so world Y cannot serve as the up vector: it would be nearly
  // parallel to the view and leave the sideways axis ill-defined. Z is used instead.
  list.camera.rotation = glm::quatLookAtLH(glm::normalize(Vec3(0, 1, 0.05f)), Vec3(0, 0, 1));
  // Gives the largest red minus blue among every fourth pixel each way. It starts at -255, the
  // lowest difference possible, so a picture that is blue throughout gives a negative result.
  auto reddest = [&](float cover) {
    list.sky.cloud_cover = cover;
    const RgbaImage img = draw(*renderer, list, kW, kH);
    int best = -255;
    for (int y = 0; y < kH; y += 4)
      for (int x = 0; x < kW; x += 4) best = std::max(best, px(img, x, y).r - px(img, x, y).b);
    return best;
  };
  // Below zero means that every sampled pixel has more blue than red, so no cloud colour shows at
  // all.
  EXPECT_LT(reddest(0), 0);
  EXPECT_GT(reddest(1), 80);

  // Loading the preset again drops the red cloud colour set above.
  list.sky = *find_sky_preset("clear_day");
  // The direction is the way the light travels, so the sun stands at the opposite end, towards (0,
  // 0.5, 1). The camera on the next line looks exactly there, which puts the disc on the centre
  // pixel.
  list.light.direction = glm::normalize(Vec3(0, -0.5f, -1));  // the sun ahead, low
  list.camera.rotation = glm::quatLookAtLH(glm::normalize(Vec3(0, 0.5f, 1)), Vec3(0, 1, 0));
  // Returns the centre pixel's brightness, at most 3 * 255 = 765, with the draw calls of that same
  // frame, read before another draw replaces them.
  auto centre = [&](float cover) {
    list.sky.cloud_cover = cover;
    const RgbaImage img = draw(*renderer, list, kW, kH);
    const glm::ivec3 c = px(img, kW / 2, kH / 2);
    return std::pair{c.r + c.g + c.b, renderer->stats().draw_calls};
  };
  const auto [clear, clear_draws] = centre(0);
  const auto [cloudy, cloudy_draws] = centre(0.9f);
  EXPECT_GT(clear, 3 * 240) << "the disc is near white";
  EXPECT_EQ(clear_draws, cloudy_draws + 1) << "the disc is drawn under a clear sky only";
  list.light.direction = glm::normalize(Vec3(0, -0.5f, 1));  // behind the camera: no disc
  // With the sun out of view even a clear sky needs no more calls than the cloudy one, so the
  // extra call above was the disc and not something else about clear skies.
  EXPECT_EQ(centre(0).second, cloudy_draws);
}

// Snow whitens a roof above head height but not a wall or the road; rain darkens the road.
TEST_F(GlTest, SnowWhitensRoofsAndRainDarkensTheGround) {
  DrawList list;
  list.fog = false;
  list.camera.position = {0, 14, -10};
  // Looking down at 45 degrees from height 14 and z = -10, the view meets the ground at z = 4,
  // midway between the two boxes.
  list.camera.rotation = glm::quatLookAtLH(glm::normalize(Vec3(0, -1, 1)), Vec3(0, 1, 0));
  const Color brown{0.55f, 0.3f, 0.15f, 1};
  DrawInstance road, roof;
  road.mesh = roof.mesh = renderer->mesh("box");
  road.color = roof.color = brown;
  // The road's top face lies at -0.5 + 0.5 = 0, and the roof's at 3 + 3 = 6. In x they span -7 to
  // -1 and 1 to 7, so neither covers the other's sample point.
  road.model = glm::translate(Mat4(1), Vec3(-4, -0.5f, 4)) * glm::scale(Mat4(1), Vec3(6, 1, 6));
  roof.model = glm::translate(Mat4(1), Vec3(4, 3, 4)) * glm::scale(Mat4(1), Vec3(6, 6, 6));
  list.instances = {road, roof};
  // Draws the scene with the given weather and returns the pixels at the middle of the road's top
  // and of the roof's top.
  auto look = [&](float wet, float snow) {
    list.sky.wetness = wet;
    list.sky.snow_cover = snow;
    const RgbaImage img = draw(*renderer, list, kW, kH);
    const Vec4 r = projection_matrix(list.camera, float(kW) / kH) * view_matrix(list.camera) * Vec4(-4, 0, 4, 1);
    const Vec4 t = projection_matrix(list.camera, float(kW) / kH) * view_matrix(list.camera) * Vec4(4, 6, 4, 1);
    auto at = [&](const Vec4& c) {
      // Dividing by w gives -1 to 1 on both axes. Y is flipped because image rows count down from
      // the top: 1 becomes row 0.
      return px(img, int((c.x / c.w * 0.5f + 0.5f) * kW), int((0.5f - c.y / c.w * 0.5f) * kH));
    };
    return std::pair{at(r), at(t)};
  };
  const auto [road_dry, roof_dry] = look(0, 0);
  const auto [road_snow, roof_snow] = look(0, 1);
  const auto [road_wet, roof_wet] = look(1, 0);
  // Blue is the brown's weakest channel (0.15), so turning white shows most clearly there.
  EXPECT_GT(roof_snow.b, roof_dry.b + 80) << "the roof turns white";
  EXPECT_NEAR(road_snow.r, road_dry.r, 4) << "the road stays as it was";
  EXPECT_LT(road_wet.r + road_wet.g, road_dry.r + road_dry.g - 30) << "the wet road is darker";
  EXPECT_NEAR(roof_wet.r, roof_dry.r, 4) << "the rain leaves roofs";
}

TEST_F(GlTest, FogBlendsDistantBoxesIntoTheFogColour) {
  DrawList list = scene_with_box(*renderer, {1, 0, 0, 1});
  list.sky.fog_color = {0, 0, 1, 1};
  // The box is 20 wide with its near face at z = 70, 76 from the camera: far enough for the fog to
  // build up, and big enough to still cover the centre pixel.
  list.instances[0].model = glm::translate(Mat4(1), Vec3(0, 1, 80)) * glm::scale(Mat4(1), Vec3(20));
  list.fog = false;
  const glm::ivec3 clear = px(draw(*renderer, list, kW, kH), kW / 2, kH / 2);
  list.fog = true;
  list.sky.fog_density = 0.02f;
  const glm::ivec3 foggy = px(draw(*renderer, list, kW, kH), kW / 2, kH / 2);
  // The same pixel is red without fog and mostly blue with it, so the change comes from the fog
  // alone.
  EXPECT_GT(clear.r, clear.b);
  EXPECT_GT(foggy.b, foggy.r);
}

TEST_F(GlTest, ThousandsOfBoxesAreOneDrawPerMeshAndOffscreenOnesAreCulled) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.instances.clear();
  const MeshId box = renderer->mesh("box"), cyl = renderer->mesh("cylinder");
  int behind = 0;
  // 50 * 60 = 3000 instances. Those with z from -20 to -3 count as behind: 18 * 50 = 900. The
  // nearest of them sits at -9, three behind the camera at -6, so no part of it can be in view.
  for (int x = -25; x < 25; ++x)
    for (int z = -20; z < 40; ++z) {
      DrawInstance in;
      in.mesh = (x + z) % 7 == 0 ? cyl : box;
      in.model = glm::translate(Mat4(1), Vec3(x * 3.0f, 0.5f, z * 3.0f));
      if (z * 3.0f < -8) ++behind;
      list.instances.push_back(in);
    }
  draw(*renderer, list, kW, kH);
  const FrameStats s = renderer->stats();
  EXPECT_EQ(s.draw_calls, 3);  // sky, boxes, cylinders
  // At least, not exactly: instances off to the sides or too far away are culled as well.
  EXPECT_GE(s.instances_culled, behind);
  // Each instance must be counted once, as drawn or as culled.
  EXPECT_EQ(s.instances_drawn + s.instances_culled, static_cast<int>(list.instances.size()));
}

// On a software renderer the meshes are handed to its threads in parts as they are set up;
// the picture must be the same as when everything goes at the frame's end.
TEST_F(GlTest, FlushingMeshesInPartsDrawsTheSamePicture) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.instances.clear();
  const MeshId box = renderer->mesh("box"), sphere = renderer->mesh("sphere");
  for (int x = -6; x <= 6; ++x)
    for (int z = 0; z < 12; ++z) {
      DrawInstance in;
      in.mesh = (x + z) % 3 == 0 ? sphere : box;
      // The rows stand behind one another and overlap on screen, so the picture also depends on
      // depth being kept right across the flushes.
      in.model = glm::translate(Mat4(1), Vec3(x * 1.5f, 0.5f + 0.1f * float(z % 4), z * 1.5f));
      in.color = {0.2f + 0.05f * float(z), 0.5f, 0.9f - 0.06f * float(x + 6), 1};
      list.instances.push_back(in);
    }
  // An interval of 0 turns the partial flushes off, which gives the reference picture.
  renderer->set_flush_interval(0);
  const RgbaImage whole = draw(*renderer, list, kW, kH);
  EXPECT_EQ(renderer->stats().flushes, 0);
  renderer->set_flush_interval(100);
  const RgbaImage parts = draw(*renderer, list, kW, kH);
  EXPECT_EQ(renderer->stats().flushes, 2) << "after each of the two batches";
  ASSERT_EQ(whole.rgba.size(), parts.rgba.size());
  // Byte for byte equal, with no tolerance: handing over the same work in parts may not change a
  // single pixel.
  EXPECT_TRUE(whole.rgba == parts.rgba);
}

// Small meshes turned, stretched and tinted, drawn together in one draw, make the picture
// their own instanced draws make.
TEST_F(GlTest, SmallMeshesDrawnTogetherLookAsDrawnOneByOne) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.instances.clear();
  // A one-triangle mesh made on the spot. All three vertices share a normal that points up and
  // towards the camera, and the index order 0, 2, 1 winds the face to agree with it. The bounds
  // are computed last because they come from the vertices.
  const MeshId box = renderer->mesh("box"), wedge = renderer->add_mesh("wedge", [] {
    MeshData m;
    m.vertices = {{{-0.5f, 0, -0.5f}, {0, 0.7f, -0.7f}}, {{0.5f, 0, -0.5f}, {0, 0.7f, -0.7f}}, {{0, 1, 0.5f}, {0, 0.7f, -0.7f}}};
    m.indices = {0, 2, 1};
    m.compute_bounds();
    return m;
  }());
  for (int x = -4; x <= 4; ++x)
    for (int z = 0; z < 6; ++z) {
      DrawInstance in;
      in.mesh = (x + z) % 2 ? wedge : box;
      // Read from the inside out: a vertex is scaled first, then turned, then moved. The scale
      // differs per axis, so normals as well as positions have to come out the same on both paths.
      in.model = glm::scale(glm::rotate(glm::translate(Mat4(1), Vec3(x * 1.6f, 0.4f, z * 1.8f)), 0.3f * float(x), Vec3(0, 1, 0)),
                            Vec3(0.6f + 0.1f * float(z), 1.0f, 0.8f));
      in.color = {0.3f + 0.08f * float(z), 0.6f, 0.9f - 0.07f * float(x + 4), 1};
      list.instances.push_back(in);
    }
  renderer->set_merge_small_meshes(false);
  const RgbaImage alone = draw(*renderer, list, kW, kH);
  // Saved now, since the second draw overwrites the counters.
  const int alone_draws = renderer->stats().draw_calls;
  renderer->set_merge_small_meshes(true);
  const RgbaImage together = draw(*renderer, list, kW, kH);
  EXPECT_EQ(alone_draws, 3);  // sky, boxes, wedges
  // The sky, and one call holding both meshes.
  EXPECT_EQ(renderer->stats().draw_calls, 2);
  ASSERT_EQ(alone.rgba.size(), together.rgba.size());
  int differing = 0;
  // A channel counts as differing only when it is more than 2 levels off. The few allowed below
  // leave room for rounding, such as at edges.
  for (size_t i = 0; i < alone.rgba.size(); ++i) differing += std::abs(int(alone.rgba[i]) - int(together.rgba[i])) > 2;
  EXPECT_LT(differing, 50) << "of " << alone.rgba.size() << " channels";
}

TEST(SoftwareRenderer, KnownByItsName) {
  // The name is recognised by a part of it, as the version text after llvmpipe shows. An empty
  // name counts as hardware.
  const std::pair<const char*, bool> cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                                {"softpipe", true},
                                                {"Google SwiftShader", true},
                                                {"Mesa Intel(R) UHD Graphics 620", false},
                                                {"Adreno (TM) 640", false},
                                                {"", false}};
  for (const auto& [name, soft] : cases) EXPECT_EQ(is_software_renderer(name), soft) << name;
}

// Street furniture far down the street is left out; a building as far away is drawn.
TEST(TextureLevels, HalvingAveragesEachBlockAndStopsAtOnePixel) {
  struct Case {
    int w, h, out_w, out_h;
  };
  // Each side is halved and rounded down but never below 1: 4 gives 2, 3 gives 1, 5 gives 2, and 1
  // stays 1.
  for (const Case c : {Case{4, 2, 2, 1}, Case{3, 3, 1, 1}, Case{1, 5, 1, 2}, Case{1, 1, 1, 1}}) {
    RgbaImage im;
    im.width = c.w;
    im.height = c.h;
    // Red encodes the column and green the row, so averaging across and averaging down can be
    // checked apart. The largest value is 4 * 40 = 160, which fits a byte.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) im.rgba.insert(im.rgba.end(), {uint8_t(x * 40), uint8_t(y * 40), 7, 255});
    const RgbaImage half = half_size(im);
    ASSERT_EQ(half.width, c.out_w) << c.w << "x" << c.h;
    ASSERT_EQ(half.height, c.out_h) << c.w << "x" << c.h;
    const uint8_t* p = half.at(0, 0);
    // The first pixel is the mean of the top-left 2x2 (clamped at an edge one pixel wide).
    EXPECT_EQ(p[0], c.w > 1 ? 20 : 0) << c.w << "x" << c.h;
    // Rows 0 and 1 hold 0 and 40, so their mean is 20. With a single row there is only the 0 to
    // average.
    EXPECT_EQ(p[1], c.h > 1 ? 20 : 0) << c.w << "x" << c.h;
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[3], 255);
  }
  // An empty image stays empty instead of growing to the one-pixel minimum.
  EXPECT_TRUE(half_size(RgbaImage{}).empty());
}

TEST_F(GlTest, SmallThingsFarAwayAreNotDrawnBigOnesAre) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.instances.clear();
  const MeshId box = renderer->mesh("box");
  // A box of the given size standing on the ground, straight ahead of the camera, so the sides of
  // the view cannot be what culls it.
  auto at = [&](float z, float size) {
    DrawInstance in;
    in.mesh = box;
    in.model = glm::translate(Mat4(1), Vec3(0, size / 2, z)) * glm::scale(Mat4(1), Vec3(size));
    return in;
  };
  // From the camera at z = -6 the size over distance is 1/106, 1/206 and 20/206. Only the middle
  // one falls below the limit. The big box at the same z shows that distance alone does not
  // decide.
  list.instances = {at(100, 1), at(200, 1), at(200, 20)};
  draw(*renderer, list, kW, kH);
  EXPECT_EQ(renderer->stats().instances_drawn, 2);
  EXPECT_EQ(renderer->stats().instances_culled, 1);
}

TEST_F(GlTest, TextureOffsetScrollsTheStripes) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.instances[0].pattern = SurfacePattern::Stripes;
  list.instances[0].pattern_scale = 3;
  // Reads the red channel of 120 pixels along the middle row, all on one draw with the given
  // offset.
  auto row = [&](float offset) {
    list.instances[0].texture_offset = {offset, 0};
    const RgbaImage img = draw(*renderer, list, kW, kH);
    std::vector<int> v;
    for (int x = kW / 2 - 60; x < kW / 2 + 60; ++x) v.push_back(px(img, x, kH / 2).r);
    return v;
  };
  const auto a = row(0), b = row(0.25f), c = row(1.0f);
  EXPECT_NE(a, b);  // moved
  EXPECT_EQ(a, c);  // a whole period later it looks the same again
  // Guards the equality above, which a plain surface without stripes would also pass.
  EXPECT_GT(*std::max_element(a.begin(), a.end()) - *std::min_element(a.begin(), a.end()), 40);  // stripes visible
}

TEST_F(GlTest, BlobShadowDarkensTheGroundAndParticlesDrawInOneCall) {
  DrawList list = scene_with_box(*renderer, {1, 1, 1, 1});
  list.camera.position = {0, 6, -8};
  // The view from (0, 6, -8) along (0, -6, 8) passes through the origin, so the centre pixel looks
  // at the middle of the shadow added below.
  list.camera.rotation = glm::quatLookAtLH(glm::normalize(Vec3(0, -6, 8)), Vec3(0, 1, 0));
  DrawInstance ground;
  ground.mesh = renderer->mesh("plane");
  ground.model = glm::scale(Mat4(1), Vec3(3));
  ground.color = {0.6f, 0.6f, 0.6f, 1};
  list.instances = {ground};
  const RgbaImage plain = draw(*renderer, list, kW, kH);
  list.shadows.push_back({Vec3(0, 0, 0), 2, 2, 0.6f});
  const RgbaImage shadowed = draw(*renderer, list, kW, kH);
  EXPECT_LT(px(shadowed, kW / 2, kH / 2).g, px(plain, kW / 2, kH / 2).g - 30);
  EXPECT_EQ(renderer->stats().draw_calls, 3);  // sky, ground, shadows

  // The particles form a line from x = -2 to 1.98, one above the ground. All 200 may add just one
  // draw call to the three before.
  for (int i = 0; i < 200; ++i)
    list.particles.push_back({Vec3(-2 + i * 0.02f, 1, 0), 0.3f, {0.2f, 0.2f, 1, 1}, Vec3(0)});
  const RgbaImage snowy = draw(*renderer, list, kW, kH);
  keep(snowy, "shadow_particles");
  EXPECT_EQ(renderer->stats().draw_calls, 4);
  // Counts clearly blue pixels. The margin of 80 over red keeps the grey ground and the sky out,
  // which the zero for the picture without particles confirms.
  auto blue_pixels = [&](const RgbaImage& img) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += px(img, x, y).b > px(img, x, y).r + 80;
    return n;
  };
  EXPECT_EQ(blue_pixels(shadowed), 0);
  EXPECT_GT(blue_pixels(snowy), 500);
}

TEST_F(GlTest, RadialFillShowsOnlyTheFilledPart) {
  renderer->begin_frame(kW, kH);
  // Half a turn clockwise from the top: the right half of the circle.
  renderer->ui().radial({100, 100, 100, 100}, {0, 1, 0, 1}, 0.5f, 0.0f, true, 50);
  // The outline is 3 wide. The samples below are taken at y = 120, half its height, well away from
  // the rounded corners.
  renderer->ui().rect({300, 100, 100, 40}, {1, 1, 1, 1}, 10, 3);  // an outline
  renderer->end_frame();
  const RgbaImage img = renderer->capture();
  EXPECT_TRUE(near(px(img, 175, 150), {0, 255, 0}));
  EXPECT_TRUE(near(px(img, 125, 150), {0, 0, 0}));
  EXPECT_TRUE(near(px(img, 104, 104), {0, 0, 0}));  // outside the circle's corner
  EXPECT_TRUE(near(px(img, 301, 120), {255, 255, 255}));
  EXPECT_TRUE(near(px(img, 350, 120), {0, 0, 0}));  // inside the outline
  // Both shapes share one call, and no sky is added because `draw_scene` is not used here.
  EXPECT_EQ(renderer->stats().draw_calls, 1);
}

TEST_F(GlTest, TextLandsInsideItsBoxAtAnySize) {
  for (float size : {12.0f, 40.0f}) {
    SCOPED_TRACE(size);
    renderer->begin_frame(kW, kH);
    const UiRect box{40, 40, 400, 100};
    TextStyle st;
    st.pixel_height = size;
    st.align = TextAlign::Center;
    st.valign = TextVAlign::Middle;
    // The rupee sign, dash and accented letter take several bytes each in UTF-8, so the text must
    // be decoded and not read byte by byte.
    renderer->text("Fare: ₹120 — Café", box, st);
    renderer->end_frame();
    const RgbaImage img = renderer->capture();
    int inside = 0, outside = 0;
    // Every pixel of the frame is looked at, and each bright one is counted as inside or outside
    // the box. A single glyph pixel past the edge fails the test.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (px(img, x, y).r > 128) (box.contains({float(x), float(y)}) ? inside : outside)++;
    EXPECT_EQ(outside, 0);
    // The ink needed grows with the area of the letters: 72 pixels at size 12, 800 at size 40.
    EXPECT_GT(inside, static_cast<int>(size * size * 0.5f));
    const Vec2 m = renderer->measure_text("Fare", size);
    EXPECT_GT(m.x, size);
  }
}

TEST_F(GlTest, MeshFilesLoadAndUnknownMeshesAreSkipped) {
  EXPECT_EQ(renderer->mesh("no_such_mesh"), kNoMesh);
  // A name that climbs out of the mesh folder is answered like an unknown one.
  EXPECT_EQ(renderer->mesh("../../etc/passwd"), kNoMesh);
  const auto dir = std::filesystem::temp_directory_path() / ("zr_render_meshes_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "meshes");
  // Faces count vertices from 1, so "f 1 2 3" uses all three. The highest y is 2, which the bounds
  // check below expects.
  std::ofstream(dir / "meshes" / "tri.mesh") << "v -1 0 0\nv 0 2 0\nv 1 0 0\nf 1 2 3\n";
  renderer->set_asset_root(dir.string());
  const MeshId tri = renderer->mesh("tri");
  ASSERT_NE(tri, kNoMesh);
  // Asking again gives the same id, not a second copy of the mesh.
  EXPECT_EQ(renderer->mesh("tri"), tri);
  EXPECT_FLOAT_EQ(renderer->mesh_bounds_max(tri).y, 2.0f);
  DrawList list = scene_with_box(*renderer, {1, 0, 0, 1});
  list.instances[0].mesh = tri;
  // A copy of the first instance, so the two differ only in their mesh and the count of one drawn
  // must be due to that.
  list.instances.push_back(list.instances[0]);
  list.instances[1].mesh = kNoMesh;  // skipped, not a crash
  draw(*renderer, list, kW, kH);
  EXPECT_EQ(renderer->stats().instances_drawn, 1);
  std::filesystem::remove_all(dir);
}

// A renderer with no root of its own reads meshes and fonts from the game's asset root; a
// font shipped there wins over the system's, so a broken one is reported, naming its path.
TEST_F(GlTest, MeshesAndFontsComeFromTheAssetRoot) {
  const auto dir = std::filesystem::temp_directory_path() / ("zr_render_root_" + std::to_string(::getpid()));
  // Clears anything left by an earlier run that had the same process id.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "meshes");
  std::filesystem::create_directories(dir / "fonts");
  std::ofstream(dir / "meshes" / "tri.mesh") << "v -1 0 0\nv 0 3 0\nv 1 0 0\nf 1 2 3\n";
  set_assets_dir(dir);
  // The asset root is shared by the whole process, so it has to be put back however the test ends.
  // A failed `ASSERT` returns early, and the destructor still runs then.
  struct Restore {
    std::filesystem::path dir;
    ~Restore() {
      set_assets_dir({});
      std::filesystem::remove_all(dir);
    }
  } restore{dir};
  std::string err;
  // Created only after the root is set, and never given one of its own, so the mesh below can only
  // be found through the shared root.
  auto fresh = Renderer::create(&err);
  ASSERT_TRUE(fresh) << err;  // no fonts under the root: the system's DejaVu
  const MeshId tri = fresh->mesh("tri");
  ASSERT_NE(tri, kNoMesh);
  EXPECT_FLOAT_EQ(fresh->mesh_bounds_max(tri).y, 3.0f);
  fresh.reset();

  // Text under a font's file name: it is found first but cannot be parsed, so creating a renderer
  // must fail instead of falling back to the system's font.
  std::ofstream(dir / "fonts" / "DejaVuSans.ttf") << "not a font";
  EXPECT_FALSE(Renderer::create(&err));
  EXPECT_NE(err.find((dir / "fonts" / "DejaVuSans.ttf").string() + ": not a TrueType font"), std::string::npos)
      << err;
}

TEST_F(GlTest, ScreenshotsWritePngFiles) {
  const RgbaImage img = draw(*renderer, scene_with_box(*renderer, {1, 0, 0, 1}), kW, kH);
  ASSERT_EQ(img.width, kW);
  const auto path = (std::filesystem::temp_directory_path() / ("zr_render_shot_" + std::to_string(::getpid()) + ".png")).string();
  std::string err;
  ASSERT_TRUE(write_png(path, img, &err)) << err;
  std::ifstream f(path, std::ios::binary);
  // Zeroed first, so a file that is too short gives a mismatch. A PNG begins with one non-text
  // byte and then the letters "PNG", hence the offset of 1 below.
  char sig[8] = {};
  f.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  // Writing into a folder that does not exist must fail, with the path in the message.
  EXPECT_FALSE(write_png("/nonexistent_dir/x.png", img, &err));
  EXPECT_NE(err.find("/nonexistent_dir/x.png"), std::string::npos);
  // The path was writable a moment ago, so this failure is down to the empty image.
  EXPECT_FALSE(write_png(path, RgbaImage{}, &err));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zr::test
