/*
 * Produces the samples a voice plays, by pulling. Resampler::render asks next_frame for source
 * frames, which fetches them in blocks of 512 from a FrameSource: a Vorbis stream that decodes
 * when its chunk runs out, or PCM already in memory. Looping is settled inside the source, so the
 * resampler sees one endless run of frames or a read of 0, which finishes it for good. Decoding
 * therefore happens on the thread that calls render.
 */
#include "platform/audio/stream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "stb_vorbis.h"

namespace zr::audio {

VorbisStream::VorbisStream(std::shared_ptr<const AudioClip> clip, bool loop) : clip_(std::move(clip)), loop_(loop) {
  if (!clip_ || clip_->format != ClipFormat::OggVorbis)
    throw ClipError("audio clip " + (clip_ ? clip_->name : std::string("(none)")) + ": only Ogg Vorbis can be streamed");
  int error = 0;
  vorbis_ = stb_vorbis_open_memory(clip_->data.data(), static_cast<int>(clip_->data.size()), &error, nullptr);
  if (!vorbis_) throw ClipError("audio clip " + clip_->name + ": the Vorbis decoder refused it (error " + std::to_string(error) + ")");
  stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
  channels_ = info.channels;
  rate_ = static_cast<int>(info.sample_rate);
  if (channels_ < 1 || rate_ < 1000) {
    // The destructor does not run when a constructor throws, so the decoder has to be closed here.
    stb_vorbis_close(vorbis_);
    throw ClipError("audio clip " + clip_->name + ": bad stream header");
  }
  chunk_.resize(static_cast<size_t>(kChunkFrames) * channels_);
}

VorbisStream::~VorbisStream() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

bool VorbisStream::decode_chunk() {
  // The decoder takes the buffer size in shorts but returns frames: a stereo chunk_ holds 8192
  // shorts and yields at most 4096 frames.
  int n = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, chunk_.data(), static_cast<int>(chunk_.size()));
  if (n <= 0) return false;
  chunk_frames_ = static_cast<size_t>(n);
  chunk_pos_ = 0;
  ++chunks_;
  return true;
}

// A chunk outlives the call that decoded it: with reads of 512 frames, a full chunk of 4096 serves
// eight of them.
int VorbisStream::read(int16_t* out, int frames) {
  int done = 0;
  bool restarted = false;  // guards against a stream that yields nothing after a restart
  while (done < frames) {
    if (chunk_pos_ >= chunk_frames_) {
      if (decode_chunk()) {
        restarted = false;
      } else {
        if (!loop_ || restarted) break;
        stb_vorbis_seek_start(vorbis_);
        ++loops_;
        restarted = true;
        continue;
      }
    }
    size_t take = std::min(chunk_frames_ - chunk_pos_, static_cast<size_t>(frames - done));
    std::memcpy(out + static_cast<size_t>(done) * channels_, chunk_.data() + chunk_pos_ * channels_,
                take * channels_ * sizeof(int16_t));
    chunk_pos_ += take;
    done += static_cast<int>(take);
  }
  // Frames of repeated passes are added too, so this total can exceed the clip's length.
  frames_read_ += done;
  return done;
}

int PcmSource::read(int16_t* out, int frames) {
  int done = 0;
  // Without the test of count_, an empty looping clip would rewind forever and never return.
  while (done < frames && count_ > 0) {
    if (pos_ >= count_) {
      if (!loop_) break;
      pos_ = 0;
    }
    size_t take = std::min(count_ - pos_, static_cast<size_t>(frames - done));
    std::memcpy(out + static_cast<size_t>(done) * channels_, data_ + pos_ * channels_, take * channels_ * sizeof(int16_t));
    pos_ += take;
    done += static_cast<int>(take);
  }
  return done;
}

// in_channels_ asks source_, as `source` has already been moved from; this relies on source_ being
// declared before it.
Resampler::Resampler(std::unique_ptr<FrameSource> source, int out_rate, int out_channels)
    : source_(std::move(source)), out_rate_(out_rate), out_channels_(out_channels), in_channels_(source_->channels()) {
  block_.resize(512 * static_cast<size_t>(in_channels_));
}

void Resampler::set_pitch(float pitch) { pitch_.store(std::clamp(pitch, 0.05f, 8.0f)); }

bool Resampler::next_frame() {
  if (block_pos_ >= block_len_) {
    block_len_ = source_->read(block_.data(), 512);
    block_pos_ = 0;
    if (block_len_ <= 0) {
      finished_ = true;
      return false;
    }
  }
  const int16_t* f = block_.data() + static_cast<size_t>(block_pos_) * in_channels_;
  prev_[0] = cur_[0];
  prev_[1] = cur_[1];
  // Two channels are kept: mono is doubled, and channels beyond the second are dropped.
  cur_[0] = f[0];
  cur_[1] = in_channels_ > 1 ? f[1] : f[0];
  ++block_pos_;
  return true;
}

void Resampler::render(int16_t* out, int frames) {
  // Source frames per output frame: a 22050 Hz source at pitch 1 on a 44100 Hz device gives 0.5.
  // The pitch is read once per call, so a change is heard from the next render.
  const double step = static_cast<double>(pitch_.load()) * source_->sample_rate() / out_rate_;
  if (!primed_) {
    primed_ = true;
    // Interpolation needs a frame on either side, so a source that yields fewer than two is
    // finished at once and gives silence.
    if (!next_frame() || !next_frame()) finished_ = true;
  }
  for (int i = 0; i < frames; ++i) {
    int16_t* o = out + static_cast<size_t>(i) * out_channels_;
    if (finished_) {
      std::fill(o, o + out_channels_, int16_t{0});
      continue;
    }
    float t = static_cast<float>(frac_);
    float l = prev_[0] + (cur_[0] - prev_[0]) * t;
    float r = prev_[1] + (cur_[1] - prev_[1]) * t;
    if (out_channels_ == 1) {
      o[0] = static_cast<int16_t>((l + r) * 0.5f);
    } else {
      o[0] = static_cast<int16_t>(l);
      o[1] = static_cast<int16_t>(r);
      for (int c = 2; c < out_channels_; ++c) o[c] = 0;
    }
    frac_ += step;
    // The fraction carries over: with a step of 2.5, frac_ goes from 0 to 2.5, two frames are
    // taken and 0.5 stays; the next step makes 3 and takes three.
    while (frac_ >= 1 && !finished_) {
      if (!next_frame()) break;  // sets finished_
      frac_ -= 1;
    }
  }
}

std::string vorbis_comment(const AudioClip& clip, const std::string& key) {
  if (clip.format != ClipFormat::OggVorbis) return {};
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(clip.data.data(), static_cast<int>(clip.data.size()), &error, nullptr);
  if (!v) return {};
  std::string found;
  stb_vorbis_comment c = stb_vorbis_get_comment(v);
  // The "=" belongs to the match, so the key "TITLE" finds "title=Rain" but not "TITLES=Rain". The
  // first match wins.
  const std::string prefix = key + "=";
  for (int i = 0; i < c.comment_list_length; ++i) {
    std::string line = c.comment_list[i];
    if (line.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), line.begin(),
                                                   [](char a, char b) { return std::toupper(a) == std::toupper(b); })) {
      found = line.substr(prefix.size());
      break;
    }
  }
  // The comment list belongs to the decoder, so the value must be copied into `found` before this.
  stb_vorbis_close(v);
  return found;
}

}  // namespace zr::audio
