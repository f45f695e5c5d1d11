#pragma once
// Sound that is decoded while it plays: an Ogg Vorbis clip read a chunk at a time (music),
// or a clip already decoded in memory; and the resampler that plays either at a pitch on
// the device's rate and channels. The device callback pulls from these; headless runs never
// make them, since nobody hears them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip.h"

struct stb_vorbis;

namespace zr::audio {

// Interleaved 16-bit frames from somewhere.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual int channels() const = 0;
  virtual int sample_rate() const = 0;
  // Writes up to `frames` frames; fewer only at the end of a clip that does not loop.
  virtual int read(int16_t* out, int frames) = 0;
};

// An Ogg Vorbis clip decoded kChunkFrames at a time, only as far as it has been read.
class VorbisStream final : public FrameSource {
 public:
  static constexpr int kChunkFrames = 4096;
  // Throws ClipError naming the clip when it is not Ogg Vorbis.
  VorbisStream(std::shared_ptr<const AudioClip> clip, bool loop);
  ~VorbisStream() override;
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const override { return channels_; }
  int sample_rate() const override { return rate_; }
  int read(int16_t* out, int frames) override;

  // Readable from another thread than the one reading the stream.
  size_t chunks_decoded() const { return chunks_.load(std::memory_order_relaxed); }
  int loops() const { return loops_.load(std::memory_order_relaxed); }  // times it went back to the start
  int64_t frames_read() const { return frames_read_.load(std::memory_order_relaxed); }

 private:
  bool decode_chunk();  // false at the end of the stream
  std::shared_ptr<const AudioClip> clip_;  // owns the bytes the decoder reads
  stb_vorbis* vorbis_ = nullptr;
  bool loop_;
  int channels_ = 0;
  int rate_ = 0;
  std::vector<int16_t> chunk_;
  size_t chunk_frames_ = 0;
  size_t chunk_pos_ = 0;
  std::atomic<size_t> chunks_{0};
  std::atomic<int> loops_{0};
  std::atomic<int64_t> frames_read_{0};
};

// Frames already in memory (a clip the device decoded whole: effects are short).
class PcmSource final : public FrameSource {
 public:
  PcmSource(const int16_t* frames, size_t count, int channels, int sample_rate, bool loop)
      : data_(frames), count_(count), channels_(channels), rate_(sample_rate), loop_(loop) {}
  int channels() const override { return channels_; }
  int sample_rate() const override { return rate_; }
  int read(int16_t* out, int frames) override;

 private:
  const int16_t* data_;
  size_t count_;
  size_t pos_ = 0;
  int channels_;
  int rate_;
  bool loop_;
};

// Plays a source at `pitch` (1 = as recorded) on `out_rate` and `out_channels`, by linear
// interpolation. set_pitch may be called from another thread than render.
class Resampler {
 public:
  Resampler(std::unique_ptr<FrameSource> source, int out_rate, int out_channels);
  void set_pitch(float pitch);
  float pitch() const { return pitch_.load(); }
  // Writes `frames` frames (silence once a non-looping source is spent).
  void render(int16_t* out, int frames);
  bool finished() const { return finished_; }
  FrameSource& source() { return *source_; }

 private:
  bool next_frame();  // moves cur_ to prev_ and reads a new cur_; false (finished) at the end
  std::unique_ptr<FrameSource> source_;
  int out_rate_;
  int out_channels_;
  int in_channels_;
  std::atomic<float> pitch_{1};
  std::vector<int16_t> block_;
  int block_len_ = 0;
  int block_pos_ = 0;
  float prev_[2] = {0, 0};
  float cur_[2] = {0, 0};
  double frac_ = 0;  // position between prev_ and cur_
  bool primed_ = false;
  bool finished_ = false;
};

// A Vorbis comment of the clip ("KEY=value"): the value for `key`, empty when absent.
std::string vorbis_comment(const AudioClip& clip, const std::string& key);

}  // namespace zr::audio
