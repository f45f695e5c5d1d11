#pragma once
// The main menu scene's controller: mode and level selection, the level grids' unlock,
// the loading panel and the start of the gameplay scene, menu music, web pages, quit, and
// the garage (browse, buy, select the vehicle the gameplay scene spawns). Every operation
// but start-up is bound to a control of the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/random.h"

namespace zr {
class AudioSource;
class Text;
}  // namespace zr

namespace zorvo {

class GameMode;

class Zorvo_mainmenu : public zr::Component {
 public:
  ZR_COMPONENT(Zorvo_mainmenu);

  std::vector<zr::Handle<zr::Object>> MainMenuPannels;  // [1] loading panel, [2] opened at start-up
  std::vector<zr::Handle<zr::Object>> Players;          // showroom models, one per vehicle
  std::vector<zr::Handle<zr::Object>> Levels;           // career level buttons
  std::vector<zr::Handle<zr::Object>> Stunt_Level;      // stunt level buttons
  zr::Handle<zr::Object> Gunlock;
  zr::Handle<zr::Object> WeaponBuyButton;
  zr::Handle<zr::Object> WeaponSelectButton;
  // "SELECTED FOR THE NEXT DRIVE": shown under the vehicle that is selected, only.
  zr::Handle<zr::Object> SelectedNote;
  zr::Handle<zr::Text> weaponsPrize;
  zr::Handle<zr::Text> coinsText;
  std::vector<int32_t> weaponCost;
  std::vector<std::string> _soundsList;
  zr::Handle<zr::AudioSource> _mainSource;
  int32_t coinsMainMenu = 0;  // state
  std::vector<zr::Handle<zr::Object>> Specifications;
  int32_t index = 0;  // state: the vehicle shown in the garage
  zr::Handle<zr::Text> showMesssage;

  static void describe(zr::ClassBuilder<Zorvo_mainmenu>& c);

  void start() override;

  // ---- menu ----
  void ModeSelection(int32_t mode);
  void Level_Selection(int32_t n);
  void Level_Selection_stunt(int32_t n);
  void LevelSelectionUnlock();
  void LevelSelectionUnlock_Mode2();
  // The level grid of that mode, its open levels unlocked (a mode without levels: none).
  void unlock_levels_of(const GameMode& mode);
  void EnablePannel(zr::Object* Active);
  void Waitloading();
  void Gameplay();
  void MUSIC();
  void on();
  void off();
  void privacy();
  void rate();
  void more();
  void Quit();
  void NOEXIT() {}
  void Character_LeftButton() {}
  void RightAnimo() {}
  void LeftAnimo() {}
  void LevelSelection_Right() {}
  void LevelSelection_Left() {}
  void Levels_animations() {}

  // ---- garage ----
  void VehilceSelection(int32_t indexo);
  void GunSelection_Right();
  void GunSelection_left();
  void GunBuyButton();
  void GunSelection();
  void PlayerFalse();
  // The title's showroom: only the selected rickshaw (an unowned selection shows vehicle 0).
  void show_selected_on_turntable();

 private:
  void ChalChalain();
  zr::Routine loading();
  zr::Routine Showmessagefalse();
  zr::Routine ConfirmPurchase();
  void garage_start();
  void lock_display();
  void show_specification();
  void unlock(const GameMode& of, const std::vector<zr::Handle<zr::Object>>& buttons);
  int32_t vehicle_count() const { return static_cast<int32_t>(Players.size()); }

  zr::Random random_;
};

}  // namespace zorvo
