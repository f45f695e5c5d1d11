#pragma once
// The gameplay scene's manager: the level catalogue, the level start (weather, vehicle,
// start button, stunt intros, the phone call), the passenger job cycle and the level timer.
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/FreeModeLevelHandler.h"
#include "gameplay/LevelHandler.h"
#include "gameplay/modes/game_mode.h"
#include "gameplay/stuntmode.h"
#include "platform/core/component.h"
#include "platform/render/sky_material.h"
#include "platform/services/random.h"

namespace zr {
class AudioSource;
class Button;
class Text;
}  // namespace zr

namespace zorvo {

class Pedal;

class Zorvo_GameManager : public zr::Component {
 public:
  ZR_COMPONENT(Zorvo_GameManager);

  zr::Handle<zr::Object> Player;  // state: the vehicle tagged "Player"
  zr::Handle<zr::Object> distance;
  std::vector<zr::Handle<zr::Object>> Vehicles;  // templates, by VehiclesCount
  std::vector<std::string> _soundsList;          // music clips
  zr::Handle<zr::AudioSource> _mainSource;
  zr::Handle<zr::Object> PickCollider;  // template: trigger tagged "PickPoint"
  zr::Handle<zr::Object> fuel;
  zr::Handle<zr::Object> rain;
  zr::Handle<zr::Object> snow;
  zr::Handle<zr::Object> DropCollider;  // template: trigger tagged "DropPoint"
  zr::Handle<zr::Object> cutscene;
  std::vector<zr::Handle<zr::Object>> cutscene_;  // [0] long stunt intro, [1] short
  zr::Handle<zr::Object> time;
  zr::Handle<zr::Object> startauto;
  zr::Handle<zr::Object> help;
  std::vector<zr::SkyMaterial> SkyboxMAt;
  zr::Handle<zr::Object> DescriptionPannel;
  zr::Handle<zr::Text> Descriptiontext;
  zr::Handle<zr::Object> VehicleCamera;
  zr::Handle<zr::Object> StartButton;
  zr::Handle<zr::Button> StartButton1;
  zr::Handle<zr::Object> start_btn;
  std::vector<zr::Handle<zr::Object>> ScenePrefebs;  // by LevelCount
  zr::Handle<zr::Object> VehicleControls;
  zr::Handle<Pedal> gas;
  zr::Handle<Pedal> brake;
  zr::Handle<zr::Object> music;
  zr::Handle<zr::Object> DragValue;
  zr::Handle<zr::Object> feulpanel;
  bool cutscene1 = false;
  bool cutscene2 = false;
  std::vector<LevelHandler> _levelHandler;
  std::vector<FreeModeLevelHandler> _freeModeLevelHandlers;
  bool TimeCount = false;
  int32_t PassangerCount = 0;
  int32_t VehiclesCount = 0;
  int32_t LevelCount = 0;
  int32_t LevelCount1 = 0;
  int32_t ModeCount = 0;
  int32_t FreeModeCount = 0;
  int32_t NewLevelcoun = 0;

 private:
  bool refilll = false;

 public:
  zr::Handle<zr::Object> lowfuel;
  zr::Handle<zr::Object> Phonebtn;
  zr::Handle<zr::Object> clientcall;
  std::vector<stuntmode> _stuntmode;  // by StuntLevelCount
  std::vector<zr::Handle<zr::Object>> LevelsStunt;
  std::vector<zr::Handle<zr::Object>> StartPoints;
  int32_t StuntLevelCount = 0;
  zr::Handle<zr::Object> VehiclePosition;

  static void describe(zr::ClassBuilder<Zorvo_GameManager>& c);

  // The running engine's manager (FareSession::manager()).
  static Zorvo_GameManager* Instance();

  // ---- level start ----
  void SkipScene();
  void ActiveControls(float newtime);
  zr::Routine StartScene(float newtime);
  void StartTimer();
  void StartTimer_2();
  void Cut_Scene_Off2();
  void Cut_Scene_Off3();
  void Cut_Scene_Off();
  void client1();
  zr::Routine client2();
  void on();
  void off();
  void MUSIC();
  void phone();
  void thumb();

  // ---- job cycle ----
  void GamePlay();
  void pickPoint();
  void pickPoint2();
  void DropPassanger();
  void NextPassanger();
  void HelpPannel();
  void ResetPosition();
  void CallPick();
  void PickPassanger() {}
  void freeModeGamePlay() {}
  zr::Routine LevelDescription();

  // The current records, or nullptr when the counters name none.
  LevelHandler* current_level();
  FreeModeLevelHandler* current_free_fare();
  const LevelHandler* current_level() const;
  const FreeModeLevelHandler* current_free_fare() const;

  // The mode being played, as ModeCount names it (the level start sets it from "Mode").
  const GameMode& mode() const { return GameMode::of(ModeCount); }

  void on_enable() override;
  void start() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  // The modes do their part of each operation with the helpers below.
  friend class CareerMode;
  friend class FreeMode;
  friend class StuntMode;

  void level_start();
  void find_player();
  void career_weather(int32_t level);
  void stunt_intro(int32_t level);
  void set_sky(size_t index);
  void end_stunt_intro(size_t intro);
  zr::Object* vehicle_template() const;
  void spawn_vehicle(const zr::Object* at);
  void copy_at(const zr::Object* tpl, const zr::Object* at);
  void point_arrow(zr::Object* place);
  void describe_fare(const std::string* text);
  void run_timer(float& seconds_left);
  void show_timer(float seconds_left);

  zr::Random random_;
  bool placed_ = false;  // the vehicle and the first fare are out (modes with fares)
};

// A number as the game shows it with no decimals: rounded half away from zero, never "-0".
std::string whole_number_text(float value);

}  // namespace zorvo
