#pragma once

namespace zr {

// Registers the vehicle controller, the driving controls and the two follow cameras.
void register_vehicle_components();

}  // namespace zr
