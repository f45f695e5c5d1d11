/*
 * Holds the table of built-in skies and converts a SkyMaterial to and from JSON. Reading takes
 * either a preset's name or an object, where a "preset" key is applied first and the remaining
 * keys override it. Writing reverses this: a sky equal to the preset of its name shrinks to that
 * name, while a changed one is written out field by field. Both directions find their colours and
 * 0-to-1 amounts through the same two key lookups, so a field added to one of those must also join
 * the matching key list in write.
 */
#include "platform/render/sky_material.h"

#include <nlohmann/json.hpp>

namespace zr {

// Built on the first call and constant from then on, so pointers into it stay valid while the
// program runs.
const std::vector<SkyMaterial>& sky_presets() {
  static const std::vector<SkyMaterial> presets = [] {
    std::vector<SkyMaterial> v;
    // The first entry is the struct's own defaults, so "clear_day" is changed in the header, not
    // here.
    v.push_back(SkyMaterial{});
    // Values follow the declaration order of SkyMaterial, so reordering its fields would silently
    // shift them. Trailing fields left out, here wetness and snow_cover, keep their default of 0.
    v.push_back({"overcast", {0.55f, 0.58f, 0.62f, 1}, {0.74f, 0.76f, 0.78f, 1}, {0.40f, 0.41f, 0.42f, 1},
                 {0.70f, 0.72f, 0.74f, 1}, 0.009f, {0.80f, 0.82f, 0.85f, 1}, 0.8f, {0.80f, 0.81f, 0.83f, 1}});
    v.push_back({"dusk", {0.20f, 0.18f, 0.42f, 1}, {0.98f, 0.55f, 0.30f, 1}, {0.30f, 0.22f, 0.24f, 1},
                 {0.80f, 0.50f, 0.38f, 1}, 0.006f, {1.0f, 0.62f, 0.40f, 1}, 0.35f, {0.95f, 0.62f, 0.52f, 1}});
    v.push_back({"rain", {0.30f, 0.33f, 0.38f, 1}, {0.52f, 0.55f, 0.58f, 1}, {0.28f, 0.29f, 0.31f, 1},
                 {0.48f, 0.51f, 0.55f, 1}, 0.016f, {0.62f, 0.66f, 0.72f, 1}, 0.9f, {0.42f, 0.44f, 0.48f, 1}, 1.0f});
    // The 0.0f fills wetness so that the last 1.0f lands in snow_cover.
    v.push_back({"snow", {0.68f, 0.73f, 0.80f, 1}, {0.90f, 0.92f, 0.95f, 1}, {0.80f, 0.82f, 0.85f, 1},
                 {0.88f, 0.90f, 0.93f, 1}, 0.014f, {0.92f, 0.95f, 1.0f, 1}, 0.75f, {0.90f, 0.92f, 0.95f, 1}, 0.0f,
                 1.0f});
    return v;
  }();
  return presets;
}

const SkyMaterial* find_sky_preset(std::string_view name) {
  for (const auto& p : sky_presets())
    if (p.name == name) return &p;
  return nullptr;
}

namespace {
struct SkyCodec final : Codec {
  std::string type_name() const override { return "sky material"; }

  static std::string preset_list() {
    std::string s;
    for (const auto& p : sky_presets()) s += (s.empty() ? "" : ", ") + p.name;
    return s;
  }

  void read(void* field, const nlohmann::json& v, SerialContext& ctx) const override {
    auto& sky = *static_cast<SkyMaterial*>(field);
    auto preset = [&](const std::string& name) {
      const SkyMaterial* p = find_sky_preset(name);
      if (!p) ctx.fail("unknown sky preset '" + name + "' (known: " + preset_list() + ")");
      // The dereference depends on ctx.fail not returning when the name is unknown.
      sky = *p;
    };
    if (v.is_string()) {
      preset(v.get<std::string>());
      return;
    }
    if (!v.is_object()) ctx.fail("expected a sky preset name or an object of sky colours");
    // Starts from the defaults, so a key left out never keeps what the field held before.
    sky = SkyMaterial{};
    // Applied ahead of the loop because it overwrites the whole sky: keys are visited in sorted
    // order, and "cloud_cover" would otherwise be set and then lost to "preset".
    if (auto it = v.find("preset"); it != v.end()) {
      if (!it->is_string()) ctx.fail("'preset' must be a name");
      preset(it->get<std::string>());
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      ctx.push_field(key);
      // Already applied above; the empty branch keeps it from being reported as unknown.
      if (key == "preset") {
      } else if (key == "name") {
        if (!it->is_string()) ctx.fail("expected a name");
        sky.name = it->get<std::string>();
      } else if (key == "fog_density") {
        detail::float_codec()->read(&sky.fog_density, *it, ctx);
        if (sky.fog_density < 0) ctx.fail("fog_density must not be negative");
      } else if (float* f = amount(sky, key)) {
        detail::float_codec()->read(f, *it, ctx);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(*f >= 0 && *f <= 1)) ctx.fail(key + " must be from 0 to 1");
      } else if (Color* c = colour(sky, key)) {
        detail::color_codec()->read(c, *it, ctx);
      } else {
        ctx.fail("unknown sky field '" + key + "'");
      }
      ctx.pop_field();
    }
  }

  static Color* colour(SkyMaterial& s, const std::string& key) {
    if (key == "top") return &s.top;
    if (key == "horizon") return &s.horizon;
    if (key == "ground") return &s.ground;
    if (key == "fog_color") return &s.fog_color;
    if (key == "sun_tint") return &s.sun_tint;
    if (key == "cloud_color") return &s.cloud_color;
    return nullptr;
  }

  static float* amount(SkyMaterial& s, const std::string& key) {
    if (key == "cloud_cover") return &s.cloud_cover;
    if (key == "wetness") return &s.wetness;
    if (key == "snow_cover") return &s.snow_cover;
    return nullptr;
  }

  nlohmann::json write(const void* field, SerialContext& ctx) const override {
    const auto& sky = *static_cast<const SkyMaterial*>(field);
    // A "dusk" whose fog_density was changed to 0.02 no longer equals its preset, so it is written
    // as a full object that reads back without needing the preset.
    if (const SkyMaterial* p = find_sky_preset(sky.name); p && *p == sky) return sky.name;
    nlohmann::json out = nlohmann::json::object();
    out["name"] = sky.name;
    // The lookups return pointers to non-const fields, so they work on a copy of the const sky.
    SkyMaterial copy = sky;
    for (const char* k : {"top", "horizon", "ground", "fog_color", "sun_tint", "cloud_color"})
      out[k] = detail::color_codec()->write(colour(copy, k), ctx);
    out["fog_density"] = sky.fog_density;
    for (const char* k : {"cloud_cover", "wetness", "snow_cover"}) out[k] = *amount(copy, k);
    return out;
  }

  void copy(const void* src, void* dst, const CopyMap&) const override {
    *static_cast<SkyMaterial*>(dst) = *static_cast<const SkyMaterial*>(src);
  }
};
}  // namespace

const Codec* CodecFor<SkyMaterial>::get() {
  static SkyCodec c;
  return &c;
}

}  // namespace zr
