/*
 * Keeps one integer choice in the settings store and turns it into calls on the render system. A
 * new choice is normalised, written and then applied; at start-up the stored value is read back,
 * checked and applied through the same helper. Zero stands for no choice and leaves the renderer
 * alone.
 */
#include "platform/render/render_scale_setting.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/render_system.h"
#include "platform/store/settings.h"

namespace zr {

namespace {
std::int32_t normalised(std::int32_t choice) {
  if (choice < 0) return kRenderScaleAuto;
  if (choice == 0) return 0;
  return std::clamp(choice, kRenderScaleMinPercent, 100);
}

void apply(Engine& engine, std::int32_t choice) {
  RenderSystem* rs = engine.system<RenderSystem>();
  if (!rs || choice == 0) return;
  if (choice == kRenderScaleAuto) {
    rs->set_auto_scale(true);
  } else {
    // Auto has to go off, or the next frame's measurement would replace the fixed scale.
    rs->set_auto_scale(false);
    rs->set_render_scale(static_cast<float>(choice) / 100.0f);
  }
}
}  // namespace

std::int32_t stored_render_scale() {
  const std::int32_t v = settings().read_int(kRenderScaleKey, 0);
  if (v == kRenderScaleAuto) return v;
  // Out of range counts as no choice here, without clamping: a stored 10 reads as 0, while
  // choosing 10 stores 25.
  return v >= kRenderScaleMinPercent && v <= 100 ? v : 0;
}

void choose_render_scale(Engine& engine, std::int32_t choice) {
  choice = normalised(choice);
  if (choice == 0) return;
  settings().write_int(kRenderScaleKey, choice);
  apply(engine, choice);
}

bool apply_stored_render_scale(Engine& engine) {
  const std::int32_t choice = stored_render_scale();
  if (choice == 0) return false;
  apply(engine, choice);
  return true;
}

std::string render_scale_label(std::int32_t choice) {
  choice = normalised(choice);
  if (choice == kRenderScaleAuto) return "auto";
  if (choice == 0) return "100%";
  return std::to_string(choice) + "%";
}

}  // namespace zr
