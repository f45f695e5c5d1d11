/*
 * Turns the JSON service configuration into a ServiceConfig and keeps one parsed copy for the
 * process. service_config() fills that copy on first use, passing the file's text to
 * parse_service_config(), which checks ad unit ids, then links, then promotions and stops at the
 * first mistake. Values are stored as they pass, so a failure leaves a partly filled result that
 * is still used.
 */
#include "platform/ads/service_config.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene/assets.h"
#include "platform/services/open_url.h"

namespace zr {

namespace {

bool fail(std::string* error, const std::string& file, const std::string& field, const std::string& problem) {
  if (error) *error = file + ": " + field + ": " + problem;
  return false;
}

std::unique_ptr<ServiceConfig>& cached() {
  static std::unique_ptr<ServiceConfig> c;
  return c;
}

}  // namespace

// Results go on top of what out already holds: ids and links overwrite, promotions append. Parsing
// twice into one object therefore doubles its promotions.
bool parse_service_config(const std::string& file, const std::string& text, ServiceConfig* out, std::string* error) {
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // line turns into an ordinary error.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail(error, file, "(file)", "not a JSON object");
  if (auto it = j.find("ad_unit_ids"); it != j.end()) {
    if (!it->is_object()) return fail(error, file, "ad_unit_ids", "expected an object");
    const std::pair<const char*, std::string AdUnitIds::*> ids[] = {
        {"app_id", &AdUnitIds::app_id},
        {"interstitial_id", &AdUnitIds::interstitial_id},
        {"small_banner_id", &AdUnitIds::small_banner_id},
        {"big_banner_id", &AdUnitIds::big_banner_id},
        {"rewarded_id", &AdUnitIds::rewarded_id},
    };
    for (const auto& [name, member] : ids) {
      auto v = it->find(name);
      // A missing id keeps its current value, and keys outside the table are ignored.
      if (v == it->end()) continue;
      if (!v->is_string()) return fail(error, file, std::string("ad_unit_ids.") + name, "expected text");
      out->ad_unit_ids.*member = v->get<std::string>();
    }
  }
  if (auto it = j.find("links"); it != j.end()) {
    if (!it->is_object()) return fail(error, file, "links", "expected an object");
    // Names come in sorted order, so with links a, b and c where b is bad, a is kept, c is never
    // read, and neither is house_ads.
    for (const auto& [name, v] : it->items()) {
      const std::string field = "links." + name;
      if (!v.is_string()) return fail(error, file, field, "expected text");
      const std::string url = v.get<std::string>();
      // Only encrypted pages: the game never sends a player to a plain http page.
      if (url.rfind("https://", 0) != 0) return fail(error, file, field, "not an https address: " + url);
      std::string why;
      if (!is_openable_url(url, &why)) return fail(error, file, field, why);
      out->links[name] = url;
    }
  }
  if (auto it = j.find("house_ads"); it != j.end()) {
    if (!it->is_array()) return fail(error, file, "house_ads", "expected an array");
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& p = (*it)[i];
      const std::string field = "house_ads[" + std::to_string(i) + "]";
      if (!p.is_object()) return fail(error, file, field, "expected an object");
      auto text = p.find("text"), opens = p.find("opens");
      if (text == p.end() || !text->is_string()) return fail(error, file, field + ".text", "expected text");
      if (opens == p.end() || !opens->is_string()) return fail(error, file, field + ".opens", "expected text");
      const std::string target = opens->get<std::string>();
      // A promotion leads into the game; an address here would be a way out of it.
      if (target.find(':') != std::string::npos || target.find('/') != std::string::npos)
        return fail(error, file, field + ".opens", "names a part of the game, not an address: " + target);
      out->house_ads.push_back({text->get<std::string>(), target});
    }
  }
  return true;
}

const std::string& service_config_file() {
  static const std::string name = "config/services.json";
  return name;
}

const ServiceConfig& service_config() {
  auto& c = cached();
  if (c) return *c;
  // The object is cached before the file is read, so a missing or bad file is logged once and not
  // read again until reload_service_config().
  c = std::make_unique<ServiceConfig>();
  const auto path = asset_path(service_config_file());
  const auto text = path ? read_text_file(*path) : std::nullopt;
  if (!text) {
    log_line("cannot read " + service_config_file() + " under the asset folder: no web addresses or ad units");
    return *c;
  }
  std::string error;
  if (!parse_service_config(service_config_file(), *text, c.get(), &error)) log_line(error);
  return *c;
}

// Destroys the cached object, so references returned earlier by service_config() dangle; fetch a
// new one after this call.
void reload_service_config() { cached().reset(); }

}  // namespace zr
