/*
 * Turns the command-line options into demo settings, plays the demo on the engine and passes on
 * its exit status, recording the run when asked.
 */
#include "app/demo_command.h"

#include <iostream>

#include "app/options.h"
#include "app/run_capture.h"
#include "autopilot/demo.h"
#include "platform/store/settings.h"

namespace zr {

int run_demo_command(Engine& engine, const Options& options, std::function<bool()> after_frame) {
  if (!options.data_dir) settings().open_in_memory();
  zorvo::DemoOptions demo;
  demo.after_frame = std::move(after_frame);
  demo.frame_seconds = options.frame_seconds;
  // 600 frames at 0.02 s make a limit of 12 s; a negative count keeps the default limit.
  if (options.frames >= 0) demo.time_limit = static_cast<double>(options.frames) * options.frame_seconds;
  RunCapture* capture = nullptr;
  if (options.record) {
    RunCapture::Config rc;
    rc.record_path = *options.record;
    capture = engine.add_system(std::make_unique<RunCapture>(engine, rc));
  }
  const zorvo::DemoResult r = zorvo::run_demo(engine, demo, &std::cout);
  if (capture) capture->end_run();
  // An error exits before the speed line is printed.
  if (!r.error.empty()) return 1;
  std::cout << zorvo::demo_speed_line(r) << '\n';
  return r.exit_code;
}

}  // namespace zr
