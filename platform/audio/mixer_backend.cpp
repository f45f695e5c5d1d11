// SDL_mixer output. Every voice is a channel playing an endless silent chunk whose channel
// effect writes our own resampler's output over it: that gives each voice a pitch, lets
// music be decoded chunk by chunk while it plays, and keeps SDL_mixer's per-channel volume,
// pause and mixing. Effects are decoded once into a chunk in the device's format.
//
// SDL_mixer and its decoders (sixteen libraries beyond SDL's) are opened with the device, not
// at start-up: a headless run never loads them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/stream.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_library.h"

namespace zr::audio {

namespace {

constexpr int kChannels = 32;

// The SDL_mixer calls we make, without their "Mix_".
#define ZR_MIXER_CALLS(X)                                                                               \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(QuerySpec) X(QuickLoad_RAW) X(LoadWAV_RW) \
  X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Pause) X(Resume) X(Volume) X(Playing) X(RegisterEffect)

// SDL_mixer's calls, found in the library once it is opened.
struct MixerCalls {
#define ZR_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
  ZR_MIXER_CALLS(ZR_MIXER_POINTER)
#undef ZR_MIXER_POINTER
};

// The library's calls, or nullptr (and why) when it cannot be opened. Opened once per
// process and never closed: its decoders keep threads and state of their own.
const MixerCalls* mixer_calls(std::string* error) {
  static std::string why;
  static const MixerCalls* calls = []() -> const MixerCalls* {
#ifdef __EMSCRIPTEN__
    // The web build links SDL_mixer in: a page cannot open libraries.
    static MixerCalls linked;
#define ZR_MIXER_TAKE(name) linked.name = &::Mix_##name;
    ZR_MIXER_CALLS(ZR_MIXER_TAKE)
#undef ZR_MIXER_TAKE
    return &linked;
#endif
    void* lib = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
      if ((lib = sdl().LoadObject(name))) break;
    if (!lib) {
      why = std::string("no SDL_mixer library: ") + sdl().GetError();
      return nullptr;
    }
    static MixerCalls found;
#define ZR_MIXER_FIND(name)                                                                      \
  found.name = reinterpret_cast<decltype(&::Mix_##name)>(sdl().LoadFunction(lib, "Mix_" #name)); \
  if (!found.name) {                                                                             \
    why = "SDL_mixer has no Mix_" #name;                                                         \
    return nullptr;                                                                              \
  }
    ZR_MIXER_CALLS(ZR_MIXER_FIND)
#undef ZR_MIXER_FIND
    return &found;
  }();
  if (!calls && error) *error = why;
  return calls;
}

// Only called once open_mixer_backend found the library.
const MixerCalls& mix() { return *mixer_calls(nullptr); }

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend() : owner_(kChannels) {
    Uint16 format = 0;
    mix().QuerySpec(&rate_, &format, &out_channels_);
    silence_.assign(static_cast<size_t>(1024) * out_channels_, 0);
    silent_chunk_ = mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                        static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
  }
  ~MixerBackend() override {
    mix().HaltChannel(-1);
    owner_.clear();
    if (silent_chunk_) mix().FreeChunk(silent_chunk_);
    for (auto& [clip, entry] : chunks_)
      if (entry.chunk) mix().FreeChunk(entry.chunk);
    mix().CloseAudio();
    mix().Quit();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string_view name() const override { return "sdl_mixer"; }
  bool silent() const override { return false; }

  using AudioBackend::play;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
    if (!clip || clip->data.empty() || !silent_chunk_) return 0;
    std::unique_ptr<FrameSource> source;
    VorbisStream* stream = nullptr;
    if (p.stream && clip->format == ClipFormat::OggVorbis) {
      try {
        auto s = std::make_unique<VorbisStream>(clip, p.loop);
        stream = s.get();
        source = std::move(s);
      } catch (const ClipError& e) {
        log_line(std::string("audio: ") + e.what() + "; it plays silently");
        return 0;
      }
    } else {
      Mix_Chunk* chunk = chunk_for(clip);
      if (!chunk) return 0;
      size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(out_channels_));
      source = std::make_unique<PcmSource>(reinterpret_cast<const int16_t*>(chunk->abuf), frames, out_channels_, rate_,
                                           p.loop);
    }
    auto voice = std::make_unique<Voice>();
    voice->id = next_++;
    voice->clip = clip;
    voice->stream = stream;
    voice->out_channels = std::max(1, out_channels_);
    voice->gen = std::make_unique<Resampler>(std::move(source), rate_, out_channels_);
    voice->gen->set_pitch(p.pitch);
    // Paused until its effect is in place, so the first buffer is never the bare silence.
    int ch = mix().PlayChannel(-1, silent_chunk_, -1);
    if (ch < 0 || ch >= kChannels) return 0;
    mix().Pause(ch);
    mix().Volume(ch, to_mix(p.volume));
    if (!mix().RegisterEffect(ch, &MixerBackend::render, nullptr, voice.get())) {
      mix().HaltChannel(ch);
      return 0;
    }
    mix().Resume(ch);
    VoiceId id = voice->id;
    owner_[static_cast<size_t>(ch)] = std::move(voice);
    return id;
  }

  void stop(VoiceId v) override {
    int ch = channel(v);
    if (ch < 0) return;
    mix().HaltChannel(ch);  // removes the effect under the mixer's lock: the voice is ours again
    owner_[static_cast<size_t>(ch)].reset();
  }
  void pause(VoiceId v) override {
    if (int ch = channel(v); ch >= 0) mix().Pause(ch);
  }
  void resume(VoiceId v) override {
    if (int ch = channel(v); ch >= 0) mix().Resume(ch);
  }
  void set_volume(VoiceId v, float volume) override {
    if (int ch = channel(v); ch >= 0) mix().Volume(ch, to_mix(volume));
  }
  // A started voice keeps its loop; the source stops it when its pass ends.
  void set_loop(VoiceId, bool) override {}
  void set_pitch(VoiceId v, float pitch) override {
    if (int ch = channel(v); ch >= 0) owner_[static_cast<size_t>(ch)]->gen->set_pitch(pitch);
  }

  size_t voice_count() const override {
    size_t n = 0;
    for (size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] && mix().Playing(static_cast<int>(ch))) ++n;
    return n;
  }

  StreamStats stream_stats(VoiceId v) const override {
    int ch = channel(v);
    if (ch < 0 || !owner_[static_cast<size_t>(ch)]->stream) return {};
    const VorbisStream& s = *owner_[static_cast<size_t>(ch)]->stream;
    return {s.chunks_decoded(), s.loops(), s.frames_read()};
  }

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the bytes a stream decodes alive
    std::unique_ptr<Resampler> gen;
    const VorbisStream* stream = nullptr;  // inside gen, when streamed
    int out_channels = 2;
  };
  struct Entry {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    Mix_Chunk* chunk = nullptr;
  };

  // Runs on the audio thread, between SDL_mixer's lock and unlock.
  static void render(int, void* stream, int len, void* udata) {
    auto* voice = static_cast<Voice*>(udata);
    int frames = len / static_cast<int>(sizeof(int16_t)) / voice->out_channels;
    voice->gen->render(static_cast<int16_t*>(stream), frames);
  }

  static int to_mix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  int channel(VoiceId v) const {
    if (!v) return -1;
    for (size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] && owner_[ch]->id == v) return static_cast<int>(ch);
    return -1;
  }

  Mix_Chunk* chunk_for(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    SDL_RWops* rw = sdl().RWFromConstMem(clip->data.data(), static_cast<int>(clip->data.size()));
    Mix_Chunk* chunk = rw ? mix().LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) log_line("audio: cannot decode " + clip->name + " (" + sdl().GetError() + "); it plays silently");
    chunks_[clip.get()] = {clip, chunk};  // a failure is remembered too
    return chunk;
  }

  int rate_ = 44100;
  int out_channels_ = 2;
  std::vector<int16_t> silence_;
  Mix_Chunk* silent_chunk_ = nullptr;
  std::map<const AudioClip*, Entry> chunks_;
  std::vector<std::unique_ptr<Voice>> owner_;  // by channel
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> open_mixer_backend(std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<AudioBackend> {
    if (error) *error = what + ": " + sdl().GetError();
    return nullptr;
  };
  if (!sdl_library(error) || !mixer_calls(error)) return nullptr;
  if (sdl().InitSubSystem(SDL_INIT_AUDIO) < 0) return fail("no audio subsystem");
  // WAV needs no decoder library; OGG does, and without it those clips stay silent.
  if ((mix().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log_line(std::string("audio: SDL_mixer has no OGG decoder (") + sdl().GetError() + "); OGG clips will be silent");
  if (mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    std::string why = std::string("no audio device: ") + sdl().GetError();
    mix().Quit();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = why;
    return nullptr;
  }
  mix().AllocateChannels(kChannels);
  return std::make_unique<MixerBackend>();
}

// Decodes a clip with SDL_mixer and reports the decoded length, for checking the header
// arithmetic against the real decoder. Needs an open device (the dummy driver will do).
double mixer_decoded_seconds(const AudioClip& clip, std::string* error) {
  if (!sdl_library(error) || !mixer_calls(error)) return -1;
  SDL_RWops* rw = sdl().RWFromConstMem(clip.data.data(), static_cast<int>(clip.data.size()));
  Mix_Chunk* chunk = rw ? mix().LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    if (error) *error = sdl().GetError();
    return -1;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix().QuerySpec(&freq, &format, &channels);
  double bytes_per_frame = (SDL_AUDIO_BITSIZE(format) / 8.0) * channels;
  double seconds = chunk->alen / bytes_per_frame / freq;
  mix().FreeChunk(chunk);
  return seconds;
}

}  // namespace zr::audio
