#pragma once
// Puts the offline house-ads service in place for a game run, configured from the
// service configuration file. Tests and the demo keep the recording service.
namespace zorvo::fe {

void install_house_ads();

}  // namespace zorvo::fe
