/*
 * Computes the built-in sounds from formulas, as float samples at kRate. Generators make the
 * parts, envelope fades them in place and mix_into adds them together at an offset. A recipe
 * combines such parts, kSounds ties it to a name, and make runs it and converts the result to a
 * 16-bit clip. Sums may exceed 1 on the way, as clamping waits until to_pcm16. Nothing is cached
 * or random, so a name gives the same samples on each call.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zr::audio::synth {

namespace {
constexpr float kTau = 6.2831853f;
// A negative time counts as 0, since converting a negative float to size_t is undefined.
size_t count(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kRate); }
}  // namespace

std::vector<float> sine(float hz, float seconds, float gain) {
  std::vector<float> s(count(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = gain * std::sin(kTau * hz * static_cast<float>(i) / kRate);
  return s;
}

std::vector<float> chirp(float f0, float f1, float seconds, float gain) {
  std::vector<float> s(count(seconds));
  // The phase is summed sample by sample because the frequency moves; sin(kTau * f * t) with a
  // changing f would sweep past the pitch asked for.
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Runs from 0 to 1 inclusive, so the last sample is at f1; a single sample stays at f0 and
    // avoids dividing by zero.
    double t = s.size() > 1 ? static_cast<double>(i) / (s.size() - 1) : 0;
    phase += kTau * (f0 + (f1 - f0) * t) / kRate;
    s[i] = gain * static_cast<float>(std::sin(phase));
  }
  return s;
}

std::vector<float> noise(float seconds, float gain, uint32_t seed) {
  std::vector<float> s(count(seconds));
  // Xorshift never leaves 0, so a zero seed would give a constant instead of noise.
  uint32_t x = seed ? seed : 1;
  for (auto& v : s) {  // xorshift: the same noise every run
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Maps the 32-bit range onto -1 to 1: 0 gives -1 and 2147483648 gives 0.
    v = gain * (static_cast<float>(x) / 2147483648.0f - 1.0f);
  }
  return s;
}

void envelope(std::vector<float>& s, float attack, float release) {
  // A time of 0 skips its ramp, and with it a division by zero. With 10 samples and a release of
  // 4, the last three get 3/4, 2/4 and 1/4. Where the ramps overlap, the smaller gain wins.
  size_t a = count(attack), r = count(release), n = s.size();
  for (size_t i = 0; i < n; ++i) {
    float g = 1;
    if (a && i < a) g = static_cast<float>(i) / a;
    if (r && i + r > n) g = std::min(g, static_cast<float>(n - i) / r);
    s[i] *= g;
  }
}

void mix_into(std::vector<float>& dst, const std::vector<float>& src, float at) {
  size_t off = count(at);
  // Grows dst when src reaches past its end, filling any gap with silence; a longer dst keeps its
  // length.
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i];
}

std::vector<int16_t> to_pcm16(const std::vector<float>& s) {
  std::vector<int16_t> out(s.size());
  // Clamping comes first, since a sum above 1 would not fit in 16 bits. Scaling by 32767 keeps
  // both ends symmetric, at -32767 and 32767.
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
  return out;
}

namespace {

// A part of a sound, faded in and out.
std::vector<float> shaped(std::vector<float> s, float attack, float release) {
  envelope(s, attack, release);
  return s;
}

// Two parts one after the other, the second starting `second_at` seconds in.
std::vector<float> in_turn(const std::vector<float>& first, const std::vector<float>& second, float second_at) {
  std::vector<float> out;
  mix_into(out, first, 0);
  mix_into(out, second, second_at);
  return out;
}

std::vector<float> two_tone(float a, float b, float seconds) {
  auto s = sine(a, seconds, 0.3f);
  mix_into(s, sine(b, seconds, 0.3f), 0);
  envelope(s, 0.01f, 0.02f);
  return s;
}

// Phone ring: two bursts of a two-tone trill, then a pause.
std::vector<float> ringtone() {
  std::vector<float> out;
  for (int burst = 0; burst < 2; ++burst) mix_into(out, two_tone(440, 480, 0.4f), burst * 0.6f);
  // The second burst ends at 1.0 s, so this adds 2 s of silence and a loop rings every 3 s.
  out.resize(count(3.0f), 0.0f);
  return out;
}

// A chirpy mobile tune for the other caller.
std::vector<float> ringtone2() {
  std::vector<float> out;
  const float notes[] = {659, 784, 988, 784, 659, 523};
  for (int i = 0; i < 6; ++i) {
    auto n = sine(notes[i], 0.16f, 0.45f);
    envelope(n, 0.005f, 0.05f);
    // Notes last 0.16 s and start 0.18 s apart, which leaves a short gap; the last one ends at
    // 1.06 s.
    mix_into(out, n, i * 0.18f);
  }
  out.resize(count(2.0f), 0.0f);
  return out;
}

// An auto-rickshaw's bulb horn: a buzzy pair of tones with a quick pitch droop.
std::vector<float> horn() {
  auto s = chirp(420, 390, 0.45f, 0.35f);
  mix_into(s, chirp(530, 500, 0.45f, 0.25f), 0);
  // The two chirps sum to at most 0.6, so tanh sees up to 1.8 and bends the peaks. The envelope
  // comes afterwards, or the distortion would flatten its fades.
  for (auto& v : s) v = std::tanh(v * 3) * 0.5f;  // clipped for the brassy edge
  envelope(s, 0.02f, 0.08f);
  return s;
}

// Two-stroke idle: a low pulse train with some noise, loopable (whole cycles).
std::vector<float> engine_hum() {
  const float hz = 45;
  // Rounds to whole cycles: 45 Hz gives exactly 1 s, and 45.4 Hz would give 45 cycles in about
  // 0.991 s. There is no envelope, as a fade would be heard at each repeat.
  float seconds = std::round(1.0f * hz) / hz;
  auto s = sine(hz, seconds, 0.35f);
  mix_into(s, sine(hz * 2, seconds, 0.15f), 0);
  auto n = noise(seconds, 0.05f, 7);
  // The gain swings between 0.4 and 1 at four times hz, which also fits the loop a whole number of
  // times.
  for (size_t i = 0; i < s.size(); ++i) s[i] = s[i] * (0.7f + 0.3f * std::sin(kTau * 4 * hz * i / kRate)) + n[i];
  return s;
}

// Door: a latch click followed by a thud.
std::vector<float> door() {
  const auto click = shaped(noise(0.03f, 0.6f, 3), 0.001f, 0.02f);
  const auto thud = shaped(chirp(140, 60, 0.25f, 0.6f), 0.005f, 0.2f);
  return in_turn(click, thud, 0.05f);
}

std::vector<float> coin() {
  const auto a = shaped(sine(988, 0.08f, 0.4f), 0.002f, 0.01f);
  const auto b = shaped(sine(1319, 0.3f, 0.4f), 0.002f, 0.25f);
  return in_turn(a, b, 0.08f);
}

// A passenger's "taxi!" call, as a rising then falling whistle.
std::vector<float> hail() {
  // This part has no release and the next no attack, so the level does not dip where they meet at
  // 1500 Hz.
  const auto up = shaped(chirp(900, 1500, 0.25f, 0.4f), 0.02f, 0.0f);
  const auto down = shaped(chirp(1500, 1100, 0.35f, 0.4f), 0.0f, 0.15f);
  return in_turn(up, down, 0.25f);
}

std::vector<float> click() {
  auto s = noise(0.02f, 0.5f, 11);
  envelope(s, 0.001f, 0.015f);
  return s;
}

struct Entry {
  std::string_view name;
  std::vector<float> (*make)();
};
// has, make and names all read this table, so a new sound needs a row here, and names returns them
// in this order.
constexpr Entry kSounds[] = {{"ringtone", ringtone}, {"ringtone2", ringtone2}, {"horn", horn}, {"engine_hum", engine_hum},
                             {"door", door},         {"coin", coin},           {"hail", hail}, {"click", click}};

}  // namespace

bool has(std::string_view name) {
  for (const auto& e : kSounds)
    if (e.name == name) return true;
  return false;
}

AudioClip make(std::string_view name) {
  for (const auto& e : kSounds)
    if (e.name == name) {
      auto pcm = to_pcm16(e.make());
      return clip_from_samples("synth/" + std::string(name), pcm, kRate);
    }
  throw ClipError("audio clip synth/" + std::string(name) + ": no such built-in sound");
}

std::vector<std::string_view> names() {
  std::vector<std::string_view> out;
  for (const auto& e : kSounds) out.push_back(e.name);
  return out;
}

}  // namespace zr::audio::synth
