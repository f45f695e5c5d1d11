#pragma once

namespace zr {

// Registers Rigidbody and the collider classes with the component registry.
void register_physics_components();

}  // namespace zr
