#pragma once
// A recorded run of a level: everything the simulation took from outside, so the run can
// be played again exactly on the build that recorded it.
//
// The header says what the run began from (the build, every settings key the game reads,
// the screen, the objects kept across scene loads, the clock). The body is each frame's
// capped real length, every input as the control it acted on (never the pixel), focus
// events, and a hash of the game's state every second of real time and at the end, which
// a replay checks as it goes.
//
// The file is small and versioned: a mark, the format version, the body's length and a
// checksum, then the body in variable-length integers. Reading never trusts a size it has
// not checked against what is left of the file; anything wrong is a one-line reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::replay {

inline constexpr uint32_t kFormatVersion = 1;

// Limits a reader holds a file to (a recording of two hours at 240 frames a second fits).
inline constexpr uint32_t kMaxFrames = 2'000'000;
inline constexpr uint32_t kMaxInputs = 2'000'000;
inline constexpr uint32_t kMaxControls = 4096;
inline constexpr uint32_t kMaxKeys = 1024;
inline constexpr uint32_t kMaxKept = 256;
inline constexpr uint32_t kMaxText = 4096;
inline constexpr uint64_t kMaxFileBytes = 64ull << 20;

// Which build made a recording; a replay is exact only on the same one.
struct BuildIdentity {
  std::string version;   // "0.1.0"
  std::string platform;  // "linux-x86_64", "web"
  std::string compiler;  // "g++ 12.2.0"
  uint64_t assets_hash = 0;  // the simulation's data: scenes, tuning, roads, models
  bool operator==(const BuildIdentity&) const = default;
  std::string describe() const;
};

struct SavedKey {
  std::string key;
  int32_t value = 0;
  bool operator==(const SavedKey&) const = default;
};

struct NamedValue {
  std::string name;
  float value = 0;
  bool operator==(const NamedValue&) const = default;
};

struct KeptObject {
  std::string name;
  bool active = false;
  bool operator==(const KeptObject&) const = default;
};

// The engine's clock as the run's scene was loaded (see Clock::State).
struct ClockStart {
  int64_t real = 0, scaled = 0, fixed = 0, accumulator = 0;
  float time_scale = 1;
  bool held = false;
  bool operator==(const ClockStart&) const = default;
};

struct Header {
  BuildIdentity build;
  std::string scene;       // the scene the run plays
  int32_t mode = 0;        // what was played, for naming and showing
  int32_t level = 0;
  std::vector<SavedKey> keys;        // settings keys as the scene began (keys never written are left out)
  std::vector<NamedValue> values;    // other numbers the simulation reads (steering sensitivity, ...)
  int32_t viewport_width = 0, viewport_height = 0;
  float pixels_per_mm = 0;
  std::vector<KeptObject> kept;      // objects kept across scene loads, as the scene began
  ClockStart clock;
  bool operator==(const Header&) const = default;
};

enum class InputKind : uint8_t {
  press = 1,     // a control pressed down
  release = 2,   // let go (click: released over it)
  slider = 3,    // a slider dragged to value
  focus_lost = 4,
  focus_gained = 5,
  background = 6,
  foreground = 7,
  tilt = 8,      // the device's tilt steering reads value
};

struct Input {
  uint32_t frame = 0;      // run frame it belongs to
  bool in_frame = false;   // applied in that frame's input step; else just before the frame
  InputKind kind = InputKind::press;
  uint32_t control = 0;    // index into Recording::controls (press, release, slider)
  int32_t pointer = 0;     // which finger (0: mouse, key or pad)
  bool click = false;      // release only
  float value = 0;         // slider, tilt
  bool operator==(const Input&) const = default;
};

// The state hash after a frame: one per second of real time, and the last frame's.
struct HashMark {
  uint32_t second = 0;
  uint32_t frame = 0;  // after this run frame
  uint64_t hash = 0;
  bool operator==(const HashMark&) const = default;
};

// Where the player's vehicle was, a few times a second of game time: what a ghost of the
// run follows. A replay never reads it (it simulates); it outlives game updates.
struct TrackPoint {
  float time = 0;  // scaled seconds since the run began
  float position[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};  // x, y, z, w
  bool operator==(const TrackPoint&) const = default;
};
inline constexpr float kTrackStep = 0.2f;  // seconds of game time between points

enum class Outcome : uint8_t { unfinished = 0, complete = 1, failed = 2, left = 3 };

struct Recording {
  Header header;
  std::vector<std::string> controls;  // object paths of the controls the inputs name
  std::vector<int64_t> frame_nanos;   // each frame's real length, capped as the clock capped it
  std::vector<Input> inputs;          // in the order they happened
  std::vector<HashMark> hashes;
  std::vector<TrackPoint> track;
  Outcome outcome = Outcome::unfinished;
  uint64_t final_hash = 0;
  double run_seconds = 0;  // scaled game seconds from the scene's start to the end of the run
  // Why the run cannot be replayed (a console command was typed during it); empty if it can.
  std::string not_replayable;
  bool operator==(const Recording&) const = default;
};

std::vector<uint8_t> encode(const Recording& r);

struct ReadResult {
  std::optional<Recording> recording;
  std::string error;  // why not, in one line
};
ReadResult decode(const uint8_t* data, size_t size);
inline ReadResult decode(const std::vector<uint8_t>& bytes) { return decode(bytes.data(), bytes.size()); }

// Whole files; errors name the file.
ReadResult read_file(const std::string& path);
bool write_file(const std::string& path, const Recording& r, std::string* error);

// Empty when the recording can be replayed on this build; else why not.
std::string build_mismatch(const BuildIdentity& recorded, const BuildIdentity& ours);

// A stable 64-bit hash (FNV-1a) for state and assets.
class Hasher {
 public:
  void bytes(const void* data, size_t n);
  void u64(uint64_t v) { bytes(&v, sizeof v); }
  void i32(int32_t v) { bytes(&v, sizeof v); }
  void f32(float v) { bytes(&v, sizeof v); }  // the bits: -0 and 0 differ, as they do to the simulation
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  // Large inputs (whole files), eight bytes a step: several times faster than bytes(), and
  // another value than bytes() gives for the same input.
  void block(const void* data, size_t n);
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace zr::replay
