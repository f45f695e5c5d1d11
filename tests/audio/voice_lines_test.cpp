// The game's sound files as the scenes use them: every clip a scene names is there and
// decodes, the spoken call lines say what their captions show, and the audio stays small.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/clip_library.h"
#include "platform/audio/stream.h"
#include "platform/scene/assets.h"

namespace zr::audio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path assets() { return fs::path(asset_root().dir); }

json read(const fs::path& p) {
  std::ifstream f(p);
  return json::parse(f);
}

// Every string under the scene files that names a file clip ("audio/...").
void collect_clips(const json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.starts_with("audio/")) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& v : j) collect_clips(v, out);
  }
}

TEST(SceneSounds, EveryClipTheScenesNameLoads) {
  ASSERT_FALSE(asset_root().dir.empty());
  std::set<std::string> clips;
  for (const auto& e : fs::recursive_directory_iterator(assets() / "scenes"))
    if (e.path().extension() == ".json") collect_clips(read(e.path()), clips);
  ASSERT_GE(clips.size(), 10u) << "the scenes name the effects, music and voices";
  ClipLibrary lib;
  for (const auto& name : clips) {
    std::string err;
    auto c = lib.get(name, &err);
    ASSERT_TRUE(c) << name << ": " << err;
    EXPECT_GT(c->length_seconds, 0.01) << name;
    if (c->format == ClipFormat::OggVorbis) {
      EXPECT_NO_THROW(VorbisStream(c, false)) << name;
    }
  }
}

// Canvas/CallHUD<n>/PassangerText carries the call's voice; its text and DriverText's are
// the two lines the clip's LINE1 and LINE2 tags say it speaks.
TEST(SceneSounds, EachCallSpeaksItsCaptions) {
  const json calls = read(assets() / "scenes/gameplay/calls.json");
  std::map<std::string, std::map<std::string, json>> huds;  // hud -> child name -> object
  for (const auto& group : calls.value("children_of", json::array()))
    for (const auto& hud : group.value("children", json::array()))
      for (const auto& child : hud.value("children", json::array())) huds[hud.value("name", "")][child.value("name", "")] = child;
  auto caption = [](const json& o) {
    for (const auto& c : o["components"])
      if (c["type"] == "Text") return c["fields"]["text"].get<std::string>();
    return std::string();
  };
  ClipLibrary lib;
  int voiced = 0;
  for (auto& [hud, kids] : huds) {
    if (!kids.count("PassangerText") || !kids.count("DriverText")) continue;
    std::string clip;
    for (const auto& c : kids["PassangerText"]["components"])
      if (c["type"] == "AudioSource") clip = c["fields"]["clip"].get<std::string>();
    ASSERT_FALSE(clip.empty()) << hud << "/PassangerText has no voice";
    std::string err;
    auto voice = lib.get(clip, &err);
    ASSERT_TRUE(voice) << err;
    EXPECT_EQ(vorbis_comment(*voice, "LINE1"), caption(kids["PassangerText"]))
        << clip << " speaks another line than " << hud << "/PassangerText shows: run tools/audio/make_voices.py";
    EXPECT_EQ(vorbis_comment(*voice, "LINE2"), caption(kids["DriverText"]))
        << clip << " speaks another line than " << hud << "/DriverText shows: run tools/audio/make_voices.py";
    ++voiced;
  }
  EXPECT_GE(voiced, 8) << "the eight call scenes, each with its voice";
}

TEST(SceneSounds, TheAudioStaysUnderTenMegabytes) {
  uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(assets() / "audio")) bytes += e.file_size();
  EXPECT_LT(bytes, 10u * 1000 * 1000);
}

}  // namespace
}  // namespace zr::audio
