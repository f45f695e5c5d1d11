#pragma once
// Engine systems: physics, navigation, audio, UI input and rendering hook into the frame
// here, so the core frame loop stays the same with or without them.
namespace zr {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void physics_step(float dt) {}  // after the per-physics-step calls of each step
  virtual void before_update() {}         // before per-frame calls (input)
  virtual void after_update() {}          // after per-frame calls, before routines (agents)
  virtual void after_late_update() {}     // after after-frame calls (audio, drawing)
  virtual void scene_loaded() {}          // a scene's objects exist and have started
  virtual void scene_unloading() {}       // before the old scene's objects are destroyed
};

}  // namespace zr
