#pragma once
// What the vehicle reads from an on-screen driving button (the game's pedal buttons
// implement it next to Component).
namespace zr {

struct DrivingButton {
  virtual ~DrivingButton() = default;
  virtual float input() const = 0;  // 0..1
};

}  // namespace zr
