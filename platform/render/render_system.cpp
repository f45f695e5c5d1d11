/*
 * Turns the live scene into a DrawList for each draw, has the Renderer draw it, and shows or saves
 * the result. after_late_update drives a frame: it replaces a lost GL context, updates the timing,
 * calls draw_frame, writes a pending screenshot and swaps. Mesh and model ids are cached on the
 * components but belong to the current Renderer, so restore_gpu clears those caches when it makes
 * a new one. After a failed restore renderer_ is null, and after_late_update stops before timing
 * or drawing.
 */
#include "platform/render/render_system.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/ghost_figure.h"
#include "platform/render/light_beam.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/ui_drawer.h"
#include "platform/sdl/sdl_library.h"
#include "platform/ui/widgets.h"
#include "platform/window/window.h"

namespace zr {

std::unique_ptr<RenderSystem> RenderSystem::create(Engine& engine, Window& window, std::string* error) {
  std::unique_ptr<RenderSystem> s(new RenderSystem(engine, window));
  s->renderer_ = Renderer::create(error);
  if (!s->renderer_) return nullptr;
  const char* driver = sdl().GetCurrentVideoDriver();
  s->offscreen_ = driver && std::string_view(driver) == "offscreen";
  return s;
}

void RenderSystem::build_draw_list() {
  list_.clear_items();
  if (Camera* cam = Camera::main(engine_)) list_.camera = cam->view();
  // Back to the defaults first, since list_ outlives the frame and a light since disabled or
  // removed would otherwise go on shining.
  list_.light = LightInfo{};
  if (Light* light = engine_.find<Light>(); light && light->enabled()) list_.light = light->info();
  RenderSettings* settings = RenderSettings::find(engine_);
  list_.sky = settings ? settings->sky : SkyMaterial{};
  list_.fog = settings ? settings->fog : true;
  const float ground = settings ? settings->shadow_ground_height : 0.0f;
  list_.shadow_ground = ground;

  list_.has_shadow_focus = false;
  if (renderer_->shadow_map())
    if (Object* focus = engine_.focus()) {
      list_.has_shadow_focus = true;
      list_.shadow_focus = focus->position();
    }

  Renderer& r = *renderer_;
  for (MeshRenderer* mr : engine_.find_all<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    // Looked up by name only when the name changes. A failed lookup is cached as well, so a
    // missing mesh is skipped below without asking again each frame.
    if (mr->cached_mesh_name != mr->mesh) {
      mr->cached_mesh_name = mr->mesh;
      mr->cached_mesh_id = r.mesh(mr->mesh);
    }
    if (mr->cached_mesh_id == kNoMesh) continue;
    const Mat4 model = mr->object().world_matrix();
    DrawInstance in;
    in.mesh = mr->cached_mesh_id;
    in.model = model;
    in.color = mr->color;
    in.texture_offset = mr->texture_offset;
    in.pattern = static_cast<SurfacePattern>(std::clamp(mr->pattern, 0, 2));
    in.pattern_scale = mr->pattern_scale;
    list_.instances.push_back(in);
    if (mr->cast_shadow) {
      // A blob the size of the footprint, fading as the object rises off the ground.
      const Vec3 lo = r.mesh_bounds_min(in.mesh), hi = r.mesh_bounds_max(in.mesh);
      const Vec3 c = model * Vec4((lo + hi) * 0.5f, 1);
      // The lengths of the matrix columns are the scale on each axis without the rotation, so the
      // blob is sized by the unturned box: width 2 at scale 3 gives sx = 6 and a blob size of 6 *
      // 0.65 + 0.1 = 4.
      const float sx = glm::length(Vec3(model[0])) * (hi.x - lo.x), sz = glm::length(Vec3(model[2])) * (hi.z - lo.z);
      const float bottom = c.y - glm::length(Vec3(model[1])) * (hi.y - lo.y) * 0.5f;
      const float lift = std::max(0.0f, bottom - ground);
      // Full strength 0.55 on or below the ground, half of it (0.275) at a lift of 2.
      const float strength = 0.55f / (1.0f + lift * 0.5f);
      list_.shadows.push_back({Vec3(c.x, ground, c.z), sx * 0.65f + 0.1f, sz * 0.65f + 0.1f, strength});
    }
  }
  for (ModelRenderer* mr : engine_.find_all<ModelRenderer>())
    if (mr->enabled()) add_model(*mr);
  // The switch covers particle effects only; light beams and ghost figures add to the same sprite
  // list regardless.
  if (particles_)
    for (ParticleEffect* p : engine_.find_all<ParticleEffect>())
      if (p->enabled()) p->append_sprites(list_.particles);
  for (LightBeam* b : engine_.find_all<LightBeam>())
    if (b->enabled()) b->append_sprites(list_.particles, engine_.time().time);
  for (GhostFigure* g : engine_.find_all<GhostFigure>())
    if (g->enabled()) g->append_sprites(list_.particles);
}

namespace {
// Searches depth first, a child before its own children, so with duplicate names the earlier
// branch wins. The root itself is not tested.
Object* find_below(Object& root, std::string_view name) {
  for (size_t i = 0; i < root.child_count(); ++i) {
    Object* c = root.child(i);
    if (c->name() == name) return c;
    if (Object* d = find_below(*c, name)) return d;
  }
  return nullptr;
}
}  // namespace

void RenderSystem::add_model(ModelRenderer& mr) {
  Renderer& r = *renderer_;
  Object& self = mr.object();
  // Bindings are kept until the model name or the owner changes or restore_gpu clears them, so an
  // object added later under a node's name is not noticed before that.
  if (mr.cached_name != mr.model || mr.bound_for.get() != &self) {
    mr.cached_name = mr.model;
    mr.cached_model = mr.model.empty() ? kNoModel : r.model(mr.model);
    mr.bound.clear();
    mr.has_binding.clear();
    mr.bound_for = Handle<Object>(&self);
    if (const GpuModel* g = r.model_info(mr.cached_model))
      for (const auto& n : g->nodes) {
        Object* o = find_below(self, n.name);
        mr.bound.emplace_back(o);
        // Runs parallel to g->nodes, as bound does. It tells a node that had no object, which
        // follows the model's own pose, from one whose object has since been destroyed, which is
        // hidden.
        mr.has_binding.push_back(o != nullptr);
      }
  }
  const Mat4 root = self.world_matrix();
  const GpuModel* g = r.model_info(mr.cached_model);
  if (!g) {
    // The placeholder: a box of the given size standing on the object.
    DrawInstance in;
    in.mesh = r.mesh("box");
    in.model = root * glm::translate(Mat4(1), Vec3(0, mr.placeholder_size.y * 0.5f, 0)) * glm::scale(Mat4(1), mr.placeholder_size);
    in.color = mr.color;
    if (in.mesh != kNoMesh) list_.instances.push_back(in);
    return;
  }
  node_world_.resize(g->nodes.size());
  node_shown_.resize(g->nodes.size());
  for (size_t i = 0; i < g->nodes.size(); ++i) {
    const auto& n = g->nodes[i];
    // Nodes must be ordered parents first, because this reads the entry the parent wrote earlier
    // in this loop. A hidden node thereby hides its whole subtree.
    const bool parent_shown = n.parent < 0 || node_shown_[size_t(n.parent)];
    node_shown_[i] = parent_shown;
    if (!parent_shown) continue;
    if (mr.has_binding[i]) {
      Object* o = mr.bound[i].get();
      if (!o || !o->active()) {
        node_shown_[i] = false;
        continue;
      }
      // A bound node stands where its object is, whatever its parent node's matrix; position and
      // rotation are taken, scale is not. Unbound children still follow it through node_world_.
      node_world_[i] = glm::translate(Mat4(1), o->position()) * glm::mat4_cast(o->rotation());
    } else {
      node_world_[i] = (n.parent < 0 ? root : node_world_[size_t(n.parent)]) * n.local;
    }
    for (MeshId part : n.parts) {
      DrawInstance in;
      in.mesh = part;
      in.model = node_world_[i];
      in.color = mr.color;
      list_.instances.push_back(in);
    }
  }
  if (mr.cast_shadow) {
    const Vec3 lo = g->bounds_min, hi = g->bounds_max;
    const Vec3 c = root * Vec4((lo + hi) * 0.5f, 1);
    const float sx = glm::length(Vec3(root[0])) * (hi.x - lo.x), sz = glm::length(Vec3(root[2])) * (hi.z - lo.z);
    const float ground = list_.shadow_ground;
    const float bottom = Vec3(root * Vec4(lo, 1)).y;
    const float strength = 0.55f / (1.0f + std::max(0.0f, bottom - ground) * 0.5f);
    list_.shadows.push_back({Vec3(c.x, ground, c.z), sx * 0.6f + 0.1f, sz * 0.6f + 0.1f, strength});
  }
}

// The order sets what covers what: the scene, then UI queued before this call, then the UI from
// draw_ui, then the overlay. Stats are copied after end_frame, which flushes the last UI batch.
void RenderSystem::draw_frame() {
  const int w = window_.pixel_width(), h = window_.pixel_height();
  ui::set_screen_size(Vec2(w, h));
  build_draw_list();
  renderer_->begin_frame(w, h);
  renderer_->draw_scene(list_);
  renderer_->flush_ui();
  draw_ui(engine_, *renderer_, Vec2(w, h));
  if (overlay_) draw_overlay();
  renderer_->end_frame();
  stats_ = renderer_->stats();
}

void RenderSystem::draw_overlay() {
  char line[160];
  const double fps = frame_ms_ > 0 ? 1000.0 / frame_ms_ : 0;
  // The overlay's own draw call is counted in the figure it shows.
  std::snprintf(line, sizeof line, "%.0f fps  %.2f ms  %d draws  %d objects", fps, frame_ms_,
                renderer_->stats().draw_calls + 1, renderer_->stats().instances_drawn);
  // Grows with frames over 720 pixels high: 1440 gives s = 2 and 32-pixel text, while smaller ones
  // keep 16.
  const float s = std::max(1.0f, static_cast<float>(renderer_->height()) / 720.0f);
  const Vec2 size = renderer_->measure_text(line, 16 * s);
  renderer_->ui().rect({6 * s, 6 * s, size.x + 16 * s, size.y + 10 * s}, {0, 0, 0, 0.6f}, 4 * s);
  TextStyle st;
  st.pixel_height = 16 * s;
  st.color = {0.6f, 1, 0.6f, 1};
  renderer_->text(line, {14 * s, 11 * s, size.x + 4 * s, size.y + 4 * s}, st);
}

void RenderSystem::after_late_update() {
  // A backgrounded phone app has no surface to draw on; coming back, its context may be gone.
  if (window_.in_background()) return;
  // A context reported back empty is made again whatever it says of itself (a restored
  // WebGL context works, with nothing on it).
  const bool returned = window_.foreground_count() != checked_foreground_;
  const bool reset = window_.context_resets() != checked_resets_;
  // Both counters are noted before the restore is tried, so each return or reset is acted on once,
  // even when the restore fails.
  checked_foreground_ = window_.foreground_count();
  checked_resets_ = window_.context_resets();
  if (reset || (returned && window_.context_lost())) {
    std::string err;
    if (!restore_gpu(&err)) log_line("render: cannot restore the GL context: " + err);
  }
  if (!renderer_) return;
  const auto now = std::chrono::steady_clock::now();
  if (last_frame_.time_since_epoch().count() != 0) {
    const double ms = std::chrono::duration<double, std::milli>(now - last_frame_).count();
    // The first sample is taken whole and later ones weigh a tenth, so 20 then 30 gives 21. The
    // auto scaler gets the raw time instead, and its scale applies to the frame drawn just below.
    frame_ms_ = frame_ms_ <= 0 ? ms : frame_ms_ * 0.9 + ms * 0.1;
    if (auto_on_) renderer_->set_scene_scale(auto_.observe(ms));
  }
  last_frame_ = now;
  draw_frame();
  // Captured before the swap, since the back buffer's contents are undefined after it. Clearing
  // the flag first means a failed write is not tried again next frame.
  if (screenshot_pending_) {
    screenshot_pending_ = false;
    std::string err;
    if (write_png(screenshot_path_, renderer_->capture(), &err)) {
      last_screenshot_ = screenshot_path_;
      log_line("screenshot: " + screenshot_path_);
    } else {
      log_line("screenshot failed: " + err);
    }
  }
  if (present_) window_.swap();
  // A frame nobody presents (a screenshot run, the offscreen driver) is never waited for,
  // so the driver would queue frame after frame and memory would grow without bound.
  if (!present_ || offscreen_) glFinish();
}

RgbaImage RenderSystem::render_to_image() {
  if (!renderer_) return {};
  draw_frame();
  return renderer_->capture();
}

bool RenderSystem::render_to_png(const std::string& path, std::string* error) {
  return write_png(path, render_to_image(), error);
}

bool RenderSystem::restore_gpu(std::string* error) {
  // Read from the old renderer because set_render_scale or the auto scaler may have moved it since
  // the preset; the preset's value serves when an earlier failed restore left no renderer.
  const float scale = renderer_ ? renderer_->scene_scale() : quality_.render_scale;
  const std::string root = renderer_ ? renderer_->asset_root() : std::string();
  // Passes switched off (the console's render-pass) stay off in the new renderer.
  std::vector<std::string> off;
  if (renderer_)
    for (RenderPass* p : renderer_->passes())
      if (!p->enabled()) off.emplace_back(p->name());
  // The old renderer goes first: its names belong to the old context, and deleting them
  // once the new one is current would delete the new context's objects.
  renderer_.reset();
  if (!window_.recreate_context(error)) return false;
  renderer_ = Renderer::create(error);
  if (!renderer_) return false;
  renderer_->set_shadow_map(quality_.shadow_map, quality_.shadow_map_size, quality_.shadow_box);
  renderer_->set_scene_scale(scale);
  renderer_->set_fine_filtering(quality_.fine_filtering);
  renderer_->set_asset_root(root);
  for (const std::string& name : off)
    if (RenderPass* p = renderer_->pass(name)) p->set_enabled(false);
  // Ids cached by the components name the old renderer's meshes and models.
  for (MeshRenderer* mr : engine_.find_all<MeshRenderer>(true)) {
    mr->cached_mesh_name.clear();
    mr->cached_mesh_id = kNoMesh;
  }
  for (ModelRenderer* mr : engine_.find_all<ModelRenderer>(true)) {
    mr->cached_name.clear();
    mr->cached_model = kNoModel;
    // An empty handle matches no owner, so add_model binds again even when the model name is empty
    // and equals the cleared cached_name.
    mr->bound_for = Handle<Object>();
  }
  ++gpu_restores_;
  log_line("render: GL context made again");
  return true;
}

void RenderSystem::set_quality(const RenderQuality& q) {
  quality_ = q;
  renderer_->set_shadow_map(q.shadow_map, q.shadow_map_size, q.shadow_box);
  renderer_->set_scene_scale(q.render_scale);
  renderer_->set_fine_filtering(q.fine_filtering);
}

void RenderSystem::set_auto_scale(bool on) {
  // Seeded from the present scale only on the switch from off to on, so a repeated call keeps the
  // scaler's state. Turning it off leaves the scale where it got to.
  if (on && !auto_on_ && renderer_) auto_.reset(renderer_->scene_scale());
  auto_on_ = on;
}

// Only records the request; after_late_update writes the file after its next draw. A second
// request before that replaces the first.
void RenderSystem::request_screenshot(std::string path) {
  if (path.empty()) {
    char name[64];
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &tm);
    path = screenshot_dir + "/" + name;
  }
  screenshot_path_ = std::move(path);
  screenshot_pending_ = true;
}

}  // namespace zr
