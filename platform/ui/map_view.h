#pragma once
// A top-down map drawn inside a UI element: lines and markers given in world metres on the
// ground (x, z), seen from above around a centre, turned so that a heading points up. Game
// code fills it (streets once, markers each frame); the renderer draws it with the rest of
// the UI in the same batch. Lines are clipped to the element; markers that would fall
// outside can be held on its edge, pointing the way.
#include <vector>

#include "platform/core/component.h"

namespace zr {

struct MapLine {
  Vec2 a{0}, b{0};  // world (x, z)
  float width = 6;  // metres
  Color color{1, 1, 1, 1};
};

enum class MapMarkerShape : int32_t { Dot = 0, Arrow = 1, Ring = 2 };

struct MapMarker {
  Vec2 at{0};                // world (x, z)
  Color color{1, 1, 1, 1};
  float size = 24;           // canvas units across
  MapMarkerShape shape = MapMarkerShape::Dot;
  float heading_degrees = 0;  // arrows: yaw, 0 along +z, 90 along +x
  bool keep_on_edge = false;  // held on the map's edge when it lies outside
};

class MapView : public Component {
 public:
  ZR_COMPONENT(MapView);
  float metres_across = 240;  // ground shown across the element's smaller side
  bool heading_up = true;     // turn the map with `heading_degrees`
  Color background{0.1f, 0.12f, 0.14f, 0.75f};
  Color border{1, 1, 1, 0.85f};
  float min_line_pixels = 2;  // streets stay visible when zoomed out
  static void describe(ClassBuilder<MapView>& c);

  // Set by code.
  Vec2 centre{0};
  float heading_degrees = 0;
  std::vector<MapLine> lines;
  std::vector<MapMarker> markers;

  // Where a world point lands in a rectangle of the given pixel size (origin top left), for
  // pixels-per-metre `ppm`.
  Vec2 to_pixels(Vec2 world, Vec2 rect_size, float ppm) const;
};

namespace ui {
// Cuts the segment a-b to the axis-aligned box [lo, hi]; false when nothing is left.
bool clip_segment(Vec2& a, Vec2& b, Vec2 lo, Vec2 hi);
// The point where the ray from the box's centre towards p leaves the box shrunk by `inset`.
Vec2 onto_edge(Vec2 p, Vec2 lo, Vec2 hi, float inset);
}  // namespace ui

}  // namespace zr
