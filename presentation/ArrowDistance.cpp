#include "presentation/ArrowDistance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "presentation/ArrowDirection.h"

namespace zorvo {

void ArrowDistance::describe(zr::ClassBuilder<ArrowDistance>& c) {
  c.field("offset", &ArrowDistance::offset)
      .field("follow_arrow", &ArrowDistance::follow_arrow)
      .field("shown_with", &ArrowDistance::shown_with);
}

void ArrowDistance::late_update() {
  auto* label = object().get<zr::Text>();
  if (!label) return;
  ArrowDirection* arrow = ArrowDirection::instance.get();
  zr::Object* target = arrow ? arrow->target.get() : nullptr;
  zr::Object* with = shown_with.get();
  std::optional<int> metres;
  if (target && arrow->object().active() && (!with || with->active())) {
    const zr::Vec3 d = target->position() - arrow->object().position();
    // Along the ground: the arrow floats above the roof, the places lie on the street.
    metres = static_cast<int>(std::lround(std::sqrt(d.x * d.x + d.z * d.z)));
  }
  if (metres && follow_arrow && !place_beside(arrow->object().position())) metres.reset();
  if (metres != shown_) {
    shown_ = metres;
    label->text = metres ? std::to_string(*metres) + " m" : std::string();
  }
  // The last stretch: the arrow's tint and pulse.
  if (!styled_) {
    own_size_ = label->font_size;
    own_color_ = label->color;
    styled_ = true;
  }
  const bool near = metres && arrow->near_target();
  label->color = near ? arrow->near_color : own_color_;
  label->font_size = own_size_ * (near ? 1.15f + 0.25f * arrow->pulse() : 1.0f);
}

bool ArrowDistance::place_beside(zr::Vec3 arrow_at) {
  auto* rt = object().get<zr::RectTransform>();
  zr::Camera* cam = zr::Camera::main(engine());
  zr::Canvas* canvas = zr::ui::canvas_of(object());
  if (!rt || !cam || !canvas) return true;  // nothing to follow with: the layout's place
  const zr::Vec2 screen = zr::ui::screen_size();
  const auto at = zr::project_to_screen(cam->view(), arrow_at, screen);
  // An arrow behind the camera or out of the picture (a cut scene's camera) has no "beside".
  if (!at || at->x < 0 || at->y < 0 || at->x > screen.x || at->y > screen.y) return false;
  // Screen pixels (y down) into the canvas's units (y up, from the bottom left), where the
  // label's anchors sit.
  const float scale = canvas->scale_for(screen);
  rt->anchor_min = rt->anchor_max = zr::Vec2(0, 0);
  zr::Vec2 p = zr::Vec2(at->x, screen.y - at->y) / scale + offset;
  // Kept whole on screen when the rickshaw nears an edge.
  const zr::Vec2 root = screen / scale, size = rt->size_delta;
  p.x = std::clamp(p.x, size.x * rt->pivot.x, std::max(size.x * rt->pivot.x, root.x - size.x * (1 - rt->pivot.x)));
  p.y = std::clamp(p.y, size.y * rt->pivot.y, std::max(size.y * rt->pivot.y, root.y - size.y * (1 - rt->pivot.y)));
  rt->anchored_position = p;
  return true;
}

}  // namespace zorvo
