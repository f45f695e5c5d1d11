// The garage operations of the main menu controller.
#include "frontend/Zorvo_mainmenu.h"

#include "frontend/helpers.h"
#include "gameplay/SaveKeys.h"
#include "platform/core/engine.h"

namespace zorvo {

void Zorvo_mainmenu::garage_start() {
  const int32_t n = static_cast<int32_t>(weaponCost.size());
  if (save::read(keys::checkLocking) == 0)
    for (int32_t i = 0; i < n; ++i) save::write(keys::Weapons(i), weaponCost[static_cast<size_t>(i)]);
  // A vehicle added to the list after the table was written has no price key, and an
  // absent key reads as owned: give it its price so it has to be bought.
  for (int32_t i = 1; i < n; ++i)
    if (!zr::settings().has_key(keys::Weapons(i))) save::write(keys::Weapons(i), weaponCost[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t stored = save::read(keys::Weapons(i));
    if (weaponCost[static_cast<size_t>(i)] != stored) weaponCost[static_cast<size_t>(i)] = stored;
  }
  save::write(keys::checkLocking, 1);
  save::write(keys::Weapons(index), 0);  // vehicle 0 is owned from the first start
}

void Zorvo_mainmenu::lock_display() {
  // The note names the vehicle the next drive takes: not a locked one browsed to.
  fe::set_active(SelectedNote, save::vehicle_owned(index) && save::selected_vehicle() == index);
  if (save::read(keys::Weapons(index)) != 0) {
    fe::set_active(WeaponSelectButton, false);
    fe::set_active(WeaponBuyButton, true);
    const bool known = index >= 0 && static_cast<size_t>(index) < weaponCost.size();
    fe::set_text(weaponsPrize, std::to_string(known ? weaponCost[static_cast<size_t>(index)] : save::read(keys::Weapons(index))));
    fe::set_text_object_active(weaponsPrize, true);
    fe::set_active(Gunlock, true);
  } else {
    fe::set_active(WeaponSelectButton, true);
    fe::set_active(WeaponBuyButton, false);
    fe::set_text_object_active(weaponsPrize, false);
    fe::set_active(Gunlock, false);
  }
}

void Zorvo_mainmenu::show_specification() {
  fe::set_all_active(Specifications, false);
  fe::set_element_active(Specifications, index, true);
}

void Zorvo_mainmenu::VehilceSelection(int32_t indexo) {
  index = indexo;
  fe::set_all_active(Players, false);
  fe::set_element_active(Players, index, true);
  lock_display();
}

void Zorvo_mainmenu::GunSelection_Right() {
  if (vehicle_count() == 0) return;
  fe::set_element_active(Players, index, false);
  index = index + 1;
  if (index >= vehicle_count()) index = 0;
  fe::set_element_active(Players, index, true);
  lock_display();
  show_specification();
}

void Zorvo_mainmenu::GunSelection_left() {
  if (vehicle_count() == 0) return;
  fe::set_element_active(Players, index, false);
  index = index - 1;
  if (index < 0) index = static_cast<int32_t>(weaponCost.size()) - 1;
  fe::set_element_active(Players, index, true);
  lock_display();
  show_specification();
}

void Zorvo_mainmenu::GunBuyButton() {
  if (index < 0 || static_cast<size_t>(index) >= weaponCost.size()) return;
  const int32_t price = save::vehicle_price(index, weaponCost[static_cast<size_t>(index)]);
  if (coinsMainMenu < price) {
    fe::set_text_object_active(showMesssage, true);
    start_routine(Showmessagefalse());
    return;
  }
  coinsMainMenu -= weaponCost[static_cast<size_t>(index)];
  fe::set_text(coinsText, std::to_string(coinsMainMenu));
  save::write(keys::Coins, coinsMainMenu);
  save::write(keys::Weapons(index), 0);
  fe::set_active(WeaponSelectButton, true);
  fe::set_active(WeaponBuyButton, false);
  fe::set_active(Gunlock, false);  // bought: no longer locked, at once
  weaponCost[static_cast<size_t>(index)] = save::read(keys::Weapons(index));
  // The coins and the vehicle reach the disk together before the purchase is confirmed;
  // when they cannot, the player keeps the vehicle for this session and reads why. In a
  // browser the word waits until the copy to the browser's storage is done.
  const bool committed = save::commit();
  if (committed && save::stored()) {
    fe::set_text(weaponsPrize, std::string("Purchased"));
  } else if (!save::save_problem().empty()) {
    fe::set_text(weaponsPrize, save::save_problem());
  } else {
    fe::set_text(weaponsPrize, std::string("Saving"));
    start_routine(ConfirmPurchase());
  }
}

zr::Routine Zorvo_mainmenu::ConfirmPurchase() {
  for (int i = 0; i < 100 && !save::stored() && save::save_problem().empty(); ++i) co_await zr::wait_real(0.1f);
  if (save::stored()) fe::set_text(weaponsPrize, std::string("Purchased"));
  else fe::set_text(weaponsPrize, save::save_problem().empty() ? std::string("Not saved yet") : save::save_problem());
}

zr::Routine Zorvo_mainmenu::Showmessagefalse() {
  co_await zr::wait_seconds(3);
  fe::set_text_object_active(showMesssage, false);
}

void Zorvo_mainmenu::GunSelection() {
  // Only an owned vehicle can be driven: a locked one shown here is not selected.
  if (save::vehicle_owned(index)) save::write(keys::SelectedWeapon, index);
}

// Leaving the garage: the turntable keeps the rickshaw the next drive takes, not nothing.
void Zorvo_mainmenu::PlayerFalse() { show_selected_on_turntable(); }

void Zorvo_mainmenu::show_selected_on_turntable() {
  fe::set_all_active(Players, false);
  const int32_t chosen = save::selected_vehicle();
  fe::set_element_active(Players, save::vehicle_owned(chosen) ? chosen : 0, true);
}

}  // namespace zorvo
