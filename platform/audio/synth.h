#pragma once
// The game's own sounds, made from tones and noise so no recorded assets are needed.
// Built-in clips are reached by the asset names "synth/<name>".
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace zr::audio::synth {

inline constexpr int kRate = 22050;

// Building blocks: mono float samples in -1..1 at kRate.
std::vector<float> sine(float hz, float seconds, float gain = 0.5f);
std::vector<float> chirp(float hz_from, float hz_to, float seconds, float gain = 0.5f);
std::vector<float> noise(float seconds, float gain = 0.3f, uint32_t seed = 1);
// Linear attack and release, in seconds.
void envelope(std::vector<float>& s, float attack, float release);
void mix_into(std::vector<float>& dst, const std::vector<float>& src, float at_seconds);
std::vector<int16_t> to_pcm16(const std::vector<float>& s);

// Named game sounds: "ringtone", "ringtone2", "horn", "engine_hum", "door", "coin", "hail", "click".
bool has(std::string_view name);
AudioClip make(std::string_view name);  // throws ClipError for an unknown name
std::vector<std::string_view> names();

}  // namespace zr::audio::synth
