#pragma once
// The web addresses the front end opens (privacy policy, store pages), read from the
// service configuration under the asset root. Nothing is hard-wired in code.
#include <string>
#include <string_view>

namespace zorvo::fe {

// Opens the configured page of that name ("privacy", "privacy_taxi", "store",
// "developer"); an unknown name or a refused address is logged and nothing opens.
// True when a browser was started; `address` (when given) gets the page's address.
bool open_link(std::string_view name, std::string* address = nullptr);

}  // namespace zorvo::fe
