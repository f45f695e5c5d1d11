/*
 * Turns asset names into clips and remembers both outcomes. get() looks among loaded clips, then
 * known failures, and only then makes a synth sound or loads a file through resolve_asset(), so a
 * failed name is not tried again. add() overrides a remembered failure or an earlier clip of that
 * name.
 */
#include "platform/audio/clip_library.h"

#include "platform/audio/synth.h"
#include "platform/scene/assets.h"

namespace zr::audio {

std::string resolve_asset(const std::string& root, std::string_view name, std::string* error) {
  auto bad = [&](const char* why) {
    if (error) *error = "asset name \"" + std::string(name) + "\" " + why;
    return std::string();
  };
  if (name.empty()) return bad("is empty");
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos)
    return bad("must be a relative path with forward slashes");
  size_t start = 0;
  // Walks the parts between slashes: "audio/ring.ogg" (14 characters) gives "audio", then
  // "ring.ogg", and start = 15 ends the loop. The match on ".." is for a whole part, so "a..b"
  // passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return bad("leaves the assets folder");
    if (part.empty() && end != name.size()) return bad("has an empty path part");
    start = end + 1;
  }
  const std::string path = root + "/" + std::string(name);
  // The checks above read the name only; links show up only on disk.
  if (!real_path_inside(root, path)) return bad("leads out of the assets folder through a link");
  return path;
}

std::shared_ptr<const AudioClip> ClipLibrary::get(std::string_view name, std::string* error) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (auto it = failures_.find(name); it != failures_.end()) {
    if (error) *error = it->second;
    return nullptr;
  }
  std::string why;
  std::shared_ptr<const AudioClip> clip;
  // Only a ClipError becomes a remembered failure; other exceptions leave get() with nothing
  // stored.
  try {
    if (name.starts_with("synth/")) {
      clip = std::make_shared<const AudioClip>(synth::make(name.substr(6)));
    } else {
      const std::string root = this->root();
      std::string path;
      if (root.empty()) why = "no asset folder to read \"" + std::string(name) + "\" from";
      else path = resolve_asset(root, name, &why);
      if (!path.empty()) clip = std::make_shared<const AudioClip>(load_clip_file(path, std::string(name)));
    }
  } catch (const ClipError& e) {
    why = e.what();
  }
  if (!clip) {
    failures_.emplace(std::string(name), why);
    if (error) *error = why;
    return nullptr;
  }
  clips_.emplace(std::string(name), clip);
  return clip;
}

std::string ClipLibrary::root() const { return root_.empty() ? assets_dir().string() : root_; }

void ClipLibrary::add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  failures_.erase(clip->name);
  // Holders of a replaced clip keep the old one alive through their shared_ptr.
  clips_[clip->name] = std::move(clip);
}

}  // namespace zr::audio
