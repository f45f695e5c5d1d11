/*
 * Carries out the menu's controls and readies the scene on each visit. Mode and level choices go
 * into the save, and the gameplay scene is then loaded by name alone. unlock() opens a level grid
 * from its mode's saved count, and Gameplay() starts the delay that ends in ChalChalain(). The
 * garage operations share index, the vehicle on show, and coinsMainMenu, the balance they spend
 * from.
 */
#include "frontend/Zorvo_mainmenu.h"

#include "frontend/MenuExtras.h"
#include "frontend/helpers.h"
#include "frontend/links.h"
#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/level_results.h"
#include "gameplay/modes/game_mode.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/quit.h"

namespace zorvo {

// These strings are the names the scene's data and controls refer to, so renaming a member is
// harmless but changing its string breaks the binding.
void Zorvo_mainmenu::describe(zr::ClassBuilder<Zorvo_mainmenu>& c) {
  using M = Zorvo_mainmenu;
  c.field("MainMenuPannels", &M::MainMenuPannels)
      .field("Players", &M::Players)
      .field("Levels", &M::Levels)
      .field("Stunt_Level", &M::Stunt_Level)
      .field("Gunlock", &M::Gunlock)
      .field("WeaponBuyButton", &M::WeaponBuyButton)
      .field("WeaponSelectButton", &M::WeaponSelectButton)
      .field("SelectedNote", &M::SelectedNote)
      .field("weaponsPrize", &M::weaponsPrize)
      .field("coinsText", &M::coinsText)
      .field("weaponCost", &M::weaponCost)
      .field("_soundsList", &M::_soundsList)
      .field("_mainSource", &M::_mainSource)
      .field("coinsMainMenu", &M::coinsMainMenu)
      .field("Specifications", &M::Specifications)
      .field("index", &M::index)
      .field("showMesssage", &M::showMesssage)
      .op("ModeSelection", &M::ModeSelection)
      .op("Level_Selection", &M::Level_Selection)
      .op("Level_Selection_stunt", &M::Level_Selection_stunt)
      .op("LevelSelectionUnlock", &M::LevelSelectionUnlock)
      .op("LevelSelectionUnlock_Mode2", &M::LevelSelectionUnlock_Mode2)
      .op("EnablePannel", &M::EnablePannel)
      .op("Waitloading", &M::Waitloading)
      .op("Gameplay", &M::Gameplay)
      .op(ops::ChalChalain, &M::ChalChalain)
      .op("MUSIC", &M::MUSIC)
      .op("on", &M::on)
      .op("off", &M::off)
      .op("privacy", &M::privacy)
      .op("rate", &M::rate)
      .op("more", &M::more)
      .op("Quit", &M::Quit)
      .op("NOEXIT", &M::NOEXIT)
      .op("Character_LeftButton", &M::Character_LeftButton)
      .op("RightAnimo", &M::RightAnimo)
      .op("LeftAnimo", &M::LeftAnimo)
      .op("LevelSelection_Right", &M::LevelSelection_Right)
      .op("LevelSelection_Left", &M::LevelSelection_Left)
      .op("Levels_animations", &M::Levels_animations)
      .op("VehilceSelection", &M::VehilceSelection)
      .op("GunSelection_Right", &M::GunSelection_Right)
      .op("GunSelection_left", &M::GunSelection_left)
      .op("GunBuyButton", &M::GunBuyButton)
      .op("GunSelection", &M::GunSelection)
      .op("PlayerFalse", &M::PlayerFalse);
}

void Zorvo_mainmenu::start() {
  // A working copy: GunBuyButton() checks and reduces this number, then writes it back to the
  // save.
  coinsMainMenu = save::coins();
  // The gameplay scene may be left at scale 0 (paused) or 2; the menu's waits need 1.
  engine().set_time_scale(1);
  fe::set_element_active(MainMenuPannels, 2, true);
  // Must come before garage_start(), which marks the vehicle at index as owned; another value here
  // would give that vehicle away.
  index = 0;
  fe::set_text(coinsText, std::to_string(save::coins()));
  // Each visit picks its own music from the same seeded stream family.
  static uint64_t visits = 0;
  // The counter lives as long as the process: the first visit seeds with 1, the second with 2, so
  // the picks differ between visits but repeat from run to run.
  random_.seed(++visits);
  garage_start();
  // Needs the prices garage_start() fills in, because a vehicle with no price key reads as owned.
  show_selected_on_turntable();
}

// ---- menu ----------------------------------------------------------------------------

void Zorvo_mainmenu::ModeSelection(int32_t mode) {
  // A number without a mode is ignored and the saved mode stays.
  if (GameMode::exists(mode)) save::write(keys::Mode, mode);
}

void Zorvo_mainmenu::Level_Selection(int32_t n) { save::write(keys::CurrentLevel, n); }

void Zorvo_mainmenu::Level_Selection_stunt(int32_t n) { save::write(keys::CurrentLevel2, n); }

// Opens the first buttons of a grid, as many as the saved count: with 3, levels 0 to 2 lose their
// overlay (child 0) and take touches. A count larger than the grid stops at the last button, and
// an empty handle is skipped but still uses up its level number.
void Zorvo_mainmenu::unlock(const GameMode& of, const std::vector<zr::Handle<zr::Object>>& buttons) {
  const std::string_view lock_key = of.lock_key();
  const int32_t mode = of.number();
  if (save::read(lock_key) < 1) save::write(lock_key, 1);  // below 1 reads as one open level
  // Opens only; a button beyond the count keeps the locked look the scene gives it.
  for (int32_t k = 0; k < save::read(lock_key) && static_cast<size_t>(k) < buttons.size(); ++k) {
    zr::Object* b = buttons[static_cast<size_t>(k)].get();
    if (!b) continue;
    if (zr::Object* overlay = b->child(0)) overlay->set_active(false);
    if (auto* img = b->get<zr::Image>()) img->raycast_target = true;
    if (auto* btn = b->get<zr::Button>()) btn->interactable = true;
    // An open level shows the best stars earned on it (none until it is completed).
    if (zr::Object* stars = b->find("Stars"))
      if (auto* text = stars->get<zr::Text>()) {
        // Levels count from 0 here, like the button's place in the list.
        const auto best = results::best(mode, k);
        text->text = best ? results::stars_text(best->stars) : "";
      }
  }
}

void Zorvo_mainmenu::LevelSelectionUnlock() { unlock(GameMode::career(), Levels); }

void Zorvo_mainmenu::LevelSelectionUnlock_Mode2() { unlock(GameMode::stunt(), Stunt_Level); }

void Zorvo_mainmenu::unlock_levels_of(const GameMode& mode) {
  if (mode.lock_key() == keys::LevelLock) LevelSelectionUnlock();
  if (mode.lock_key() == keys::LevelLock2) LevelSelectionUnlock_Mode2();
}

// Active may itself be in the list, so it is switched on again after each panel is hidden and ends
// up shown whatever its place. Null hides every listed panel; with an empty list nothing is shown.
void Zorvo_mainmenu::EnablePannel(zr::Object* Active) {
  for (const auto& p : MainMenuPannels) {
    fe::set_active(p, false);
    if (Active) Active->set_active(true);
  }
}

void Zorvo_mainmenu::Waitloading() { start_routine(loading()); }

// Only shows and hides the panel; the scene load runs on the separate 5 s delay of Gameplay().
zr::Routine Zorvo_mainmenu::loading() {
  fe::set_element_active(MainMenuPannels, 1, true);
  co_await zr::wait_seconds(5);
  fe::set_element_active(MainMenuPannels, 1, false);
}

// Invoked by name, so describe() has to keep registering ChalChalain under this same constant.
void Zorvo_mainmenu::Gameplay() { invoke(ops::ChalChalain, 5); }

void Zorvo_mainmenu::ChalChalain() {
  MenuExtras::played = true;  // the next menu visit is a return from play
  engine().load_scene("Zorvo_Lastscene");
}

void Zorvo_mainmenu::MUSIC() {
  zr::AudioSource* s = _mainSource.get();
  // An empty list would make last -1, so the music is left as it is. With four tracks, last is 3.
  if (!s || _soundsList.empty()) return;
  const int32_t last = static_cast<int32_t>(_soundsList.size()) - 1;
  s->clip = _soundsList[static_cast<size_t>(random_.range_int(0, last))];
  s->play();
}

// on() and off() switch the source itself, which is the state MusicSwitch reads; neither writes
// the choice to the save.
void Zorvo_mainmenu::on() {
  if (zr::AudioSource* s = _mainSource.get()) s->set_enabled(true);
}

void Zorvo_mainmenu::off() {
  if (zr::AudioSource* s = _mainSource.get()) s->set_enabled(false);
}

void Zorvo_mainmenu::privacy() { fe::open_link("privacy"); }
void Zorvo_mainmenu::rate() { fe::open_link("store"); }
void Zorvo_mainmenu::more() { fe::open_link("developer"); }
void Zorvo_mainmenu::Quit() { zr::request_quit(); }

}  // namespace zorvo
