#pragma once
// The front end's service configuration: the ad unit identifiers and the web addresses
// the game opens, kept in one file under the asset root (config/services.json):
//   { "ad_unit_ids": {"app_id": "...", "interstitial_id": "...", ...},
//     "links": {"privacy": "https://...", "store": "https://...", ...},
//     "house_ads": [{"text": "Try the stunt levels", "opens": "stunt"}, ...] }
// Every address must be https with a plain host; a bad file is reported naming the file
// and the field, and the game goes on with what was valid.
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_unit_ids.h"

namespace zr {

// One of our own promotions, shown on banners and cards. `opens` names a part of the
// game the promotion leads to (a menu panel), never a web address.
struct HousePromo {
  std::string text;
  std::string opens;
  bool operator==(const HousePromo&) const = default;
};

struct ServiceConfig {
  AdUnitIds ad_unit_ids;
  std::map<std::string, std::string> links;  // name -> https address
  std::vector<HousePromo> house_ads;
};

// Parses a configuration text. Returns false with one error line (naming `file` and the
// field) on a mistake; `out` then keeps the fields read before it.
bool parse_service_config(const std::string& file, const std::string& text, ServiceConfig* out, std::string* error);

// The configuration from the asset root, read once (errors go to the log).
const ServiceConfig& service_config();
// Relative name of the file under the asset root, for messages.
const std::string& service_config_file();
// Forgets the cached configuration (tests point the asset root elsewhere).
void reload_service_config();

}  // namespace zr
