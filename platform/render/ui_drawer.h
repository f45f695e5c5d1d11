#pragma once
// Draws the UI model (canvases of images, texts, buttons, sliders) with the renderer's 2D
// batch, in the same order the hit test uses: canvases by sort order, then tree order.
#include "platform/core/math.h"

namespace zr {

class Engine;
class Renderer;

void draw_ui(Engine& engine, Renderer& renderer, Vec2 screen);

}  // namespace zr
