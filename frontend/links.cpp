/*
 * Looks a page name up in the service configuration's links and hands the address found to the
 * platform's URL opener.
 */
#include "frontend/links.h"

#include "platform/ads/service_config.h"
#include "platform/core/log.h"
#include "platform/services/open_url.h"

namespace zorvo::fe {

bool open_link(std::string_view name, std::string* address) {
  const zr::ServiceConfig& config = zr::service_config();
  auto it = config.links.find(std::string(name));
  if (it == config.links.end()) {
    zr::log_line("no web address named \"" + std::string(name) + "\" in " + zr::service_config_file());
    return false;
  }
  // Filled in before opening, so the caller has it even if no browser starts.
  if (address) *address = it->second;
  return zr::open_url(it->second);
}

}  // namespace zorvo::fe
