#pragma once
// A phone's tilt in a browser: the page's device orientation, handed to the input system
// as SDL's accelerometer (there is no sensor driver for the web in SDL).
namespace zr {

struct SdlCalls;

// Points the call table's sensor calls at the page's reading (web/page.js, Module.zrTilt).
void use_browser_tilt(SdlCalls& calls);

}  // namespace zr
