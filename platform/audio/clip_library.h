#pragma once
// Clips by asset name, each loaded once: "audio/ring.ogg" is a file under the assets
// folder; "synth/horn" is one of the game's built-in sounds.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/clip.h"

namespace zr::audio {

// Joins an asset name onto the root; empty (with `error` set) when the name is absolute or
// climbs out of the assets folder.
std::string resolve_asset(const std::string& root, std::string_view name, std::string* error = nullptr);

class ClipLibrary {
 public:
  // An empty root reads files from the game's asset root (platform/scene/assets.h).
  explicit ClipLibrary(std::string assets_root = {}) : root_(std::move(assets_root)) {}

  // Loads on first use; nullptr with `error` set when the clip cannot be had. A failure is
  // remembered so a bad file is reported once, not every frame.
  std::shared_ptr<const AudioClip> get(std::string_view name, std::string* error = nullptr);
  // Adds or replaces a clip made by the game.
  void add(std::shared_ptr<const AudioClip> clip);
  // The folder clip files are read from; empty when there is no asset root.
  std::string root() const;

 private:
  std::string root_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace zr::audio
