#pragma once
// Flags shared between the game and the advertising service. The game only gives them
// their starting values; the service reads the master switch and keeps isAdPlaying.
#include <string>

namespace zr {

struct Constants {
  // "1": banners are shown and ads loaded; "0": no ad is loaded at all.
  static inline std::string adsRemoteConfigStatus = "1";
  static inline bool isGamePaused = false;
  // True while a full-screen ad covers the game.
  static inline bool isAdPlaying = false;
  // The service's own toggle; nothing outside it reads or flips it.
  static inline bool showInterstitial = true;

  // Back to the starting values (a fresh run; tests).
  static void reset() {
    adsRemoteConfigStatus = "1";
    isGamePaused = false;
    isAdPlaying = false;
    showInterstitial = true;
  }
  static bool ads_enabled() { return adsRemoteConfigStatus == "1"; }
};

}  // namespace zr
