#include "world/CoinsCollection.h"

#include <string>
#include <string_view>

#include "gameplay/Operations.h"
#include "gameplay/SaveKeys.h"
#include "gameplay/Tags.h"
#include "gameplay/Taxi_Handler.h"
#include "gameplay/Zorvo_GameManager.h"
#include "gameplay/fare_session.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "world/CoinsBox.h"

namespace zorvo {

namespace {

// Burst effects are short; their copies go once they have played.
constexpr float kEffectLifetime = 1.5f;
// A coin without its vehicle looks again this often, not every frame.
constexpr float kLookAgainEvery = 0.25f;

// One sound object for all coins of a scene, made on first use: a coin hides the moment it
// is collected, which would cut a sound played on its own source. It is looked up in the
// coin's own engine, so a second engine (a test, a tool) never plays on the first one's.
constexpr std::string_view kCoinSound = "CoinSound";

zr::AudioSource* coin_voice(zr::Engine& engine) {
  if (zr::Object* o = engine.find_path(kCoinSound))
    if (zr::AudioSource* v = o->get<zr::AudioSource>()) return v;
  return engine.create_object(std::string(kCoinSound))->add<zr::AudioSource>();
}

}  // namespace

void CoinsCollection::describe(zr::ClassBuilder<CoinsCollection>& c) {
  c.field("Particles", &CoinsCollection::Particles)
      .field("Particle1", &CoinsCollection::Particle1)
      .field("coincollect", &CoinsCollection::coincollect)
      .field("player", &CoinsCollection::player)
      .field("Player_", &CoinsCollection::Player_)
      .field("speed", &CoinsCollection::speed)
      .field("dist", &CoinsCollection::dist)
      .op(ops::Coin_Pl_call, &CoinsCollection::Coin_Pl_call);
}

void CoinsCollection::awake() { find_vehicle(); }

void CoinsCollection::find_vehicle() {
  zr::Object* vehicle = player_vehicle(engine());
  if (!vehicle) return;
  Player_ = vehicle;
  // Only a vehicle found is handed to the manager: a coin made before the vehicle must
  // not wipe the manager's reference.
  if (Zorvo_GameManager* m = FareSession::of(engine()).manager()) m->Player = vehicle;
}

void CoinsCollection::start() { invoke(ops::Coin_Pl_call, kCollectorAfter); }

void CoinsCollection::Coin_Pl_call() {
  collector_asked_ = true;
  if (Taxi_Handler* t = FareSession::of(engine()).taxi()) player = t->Coins_Collestion;
}

bool CoinsCollection::in_range() const { return Player_ && dist < kMagnetRange; }

void CoinsCollection::update() {
  // Stunt levels make their vehicle after the coins' wait: keep asking for it, and for
  // the collector, until they are there.
  const bool missing_collector = collector_asked_ && !player;
  if ((!Player_ || missing_collector) && (look_again_in_ -= engine().delta_time()) <= 0) {
    look_again_in_ = kLookAgainEvery;
    if (!Player_) find_vehicle();
    if (missing_collector) Coin_Pl_call();
  }
  if (zr::Object* vehicle = Player_.get()) dist = glm::distance(vehicle->position(), object().position());

  Taxi_Handler* t = FareSession::of(engine()).taxi();
  if (!t || !t->Magnet_ || !in_range()) return;
  zr::Object* collector = player.get();
  if (!collector) return;
  zr::Object& self = object();
  self.look_at(collector->position());
  self.translate(self.forward() * (engine().delta_time() * static_cast<float>(speed)));
}

void CoinsCollection::on_trigger_enter(zr::Collider& other) {
  if (!other.object().compare_tag(tags::Coinss)) return;
  collect();
}

void CoinsCollection::collect() {
  zr::Object& self = object();
  zr::Engine& e = engine();
  for (const auto* effect : {&Particles, &Particle1})
    if (const zr::Object* tpl = effect->get())
      if (zr::Object* copy = e.instantiate(*tpl, self.position(), self.rotation())) e.destroy(copy, kEffectLifetime);
  save::write(keys::Total_Currency, save::plus(save::read(keys::Total_Currency), kValue));
  save::write(keys::L_Coins, save::plus(save::read(keys::L_Coins), kValue));
  if (!coincollect.empty()) coin_voice(e)->play_one_shot(coincollect);
  if (CoinsBox* box = CoinsBox::instance.get()) box->add(kValue);
  self.set_active(false);
}

// ---- Level_Coins -------------------------------------------------------------------------

void Level_Coins::describe(zr::ClassBuilder<Level_Coins>& c) { c.op(ops::Coins_On, &Level_Coins::Coins_On); }

void Level_Coins::start() { invoke(ops::Coins_On, kShowAfter); }

void Level_Coins::Coins_On() {
  if (zr::Object* later = object().child(1)) later->set_active(true);
}

}  // namespace zorvo
