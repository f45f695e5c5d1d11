#pragma once

namespace zr {

void register_road_components();

}  // namespace zr
