// SDL_mixer output: every clip is decoded once into a chunk and played on a channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/core/log.h"

namespace zr::audio {

namespace {

constexpr int kChannels = 32;

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend() : owner_(kChannels, 0) {}
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : chunks_)
      if (entry.chunk) Mix_FreeChunk(entry.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string_view name() const override { return "sdl_mixer"; }
  bool silent() const override { return false; }

  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;
    Mix_Volume(ch, to_mix(volume));
    VoiceId id = next_++;
    owner_[static_cast<size_t>(ch)] = id;
    return id;
  }

  void stop(VoiceId v) override {
    int ch = channel(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
  void pause(VoiceId v) override {
    if (int ch = channel(v); ch >= 0) Mix_Pause(ch);
  }
  void resume(VoiceId v) override {
    if (int ch = channel(v); ch >= 0) Mix_Resume(ch);
  }
  void set_volume(VoiceId v, float volume) override {
    if (int ch = channel(v); ch >= 0) Mix_Volume(ch, to_mix(volume));
  }
  // A started channel keeps its loop count; the source stops it when its pass ends.
  void set_loop(VoiceId, bool) override {}

  size_t voice_count() const override {
    size_t n = 0;
    for (size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] && Mix_Playing(static_cast<int>(ch))) ++n;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<const AudioClip> clip;  // keeps the key alive
    Mix_Chunk* chunk = nullptr;
  };

  static int to_mix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  int channel(VoiceId v) const {
    if (!v) return -1;
    for (size_t ch = 0; ch < owner_.size(); ++ch)
      if (owner_[ch] == v) return static_cast<int>(ch);
    return -1;
  }

  Mix_Chunk* chunk_for(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->data.empty()) return nullptr;
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->data.data(), static_cast<int>(clip->data.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) log_line("audio: cannot decode " + clip->name + " (" + Mix_GetError() + "); it plays silently");
    chunks_[clip.get()] = {clip, chunk};  // a failure is remembered too
    return chunk;
  }

  std::map<const AudioClip*, Entry> chunks_;
  std::vector<VoiceId> owner_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> open_mixer_backend(std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<AudioBackend> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return fail("no audio subsystem");
  // WAV needs no decoder library; OGG does, and without it those clips stay silent.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log_line(std::string("audio: SDL_mixer has no OGG decoder (") + Mix_GetError() + "); OGG clips will be silent");
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    std::string why = std::string("no audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = why;
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::make_unique<MixerBackend>();
}

// Decodes a clip with SDL_mixer and reports the decoded length, for checking the header
// arithmetic against the real decoder. Needs an open device (the dummy driver will do).
double mixer_decoded_seconds(const AudioClip& clip, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(clip.data.data(), static_cast<int>(clip.data.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    if (error) *error = Mix_GetError();
    return -1;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  double bytes_per_frame = (SDL_AUDIO_BITSIZE(format) / 8.0) * channels;
  double seconds = chunk->alen / bytes_per_frame / freq;
  Mix_FreeChunk(chunk);
  return seconds;
}

}  // namespace zr::audio
