#pragma once
// The gameplay scene's hub, one per engine: typed references to the manager, the panels,
// the taxi handler (and with it the player's vehicle) and the current passenger. Each of
// these registers itself here when enabled and leaves when disabled or destroyed, so a fare
// runs from the taxi handler to the passenger, the manager and the panels through this one
// object instead of through process-wide handles. Reach it from a component with
// `FareSession::of(engine())`; the static accessors the game's own names keep
// (`Zorvo_GameManager::Instance()` and the like) forward here.
//
// The latest to register holds a place; when it leaves, the place passes to the most
// recent other enabled manager, panels or taxi handler still in the scene, or stays empty
// (a passenger's place just empties).
// Registering the taxi handler also tells the engine to follow its vehicle (the cameras
// and the shadow map follow Engine::focus()).
#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace zr {
class Engine;
class Object;
}  // namespace zr

namespace zorvo {

class FarePassenger;
class Taxi_Handler;
class Zorvo_GameManager;
class Zorvo_GamePannels;

class FareSession final : public zr::EngineSystem {
 public:
  explicit FareSession(zr::Engine& engine) : engine_(engine) {}

  // The engine's session, made on first use.
  static FareSession& of(zr::Engine& engine);
  // The engine's session if it has one: leaving never makes one (as the scene is torn down).
  static FareSession* find(const zr::Engine& engine);
  // The session of the running engine (Engine::current()), or nullptr when there is none
  // yet: the static accessors forward through this.
  static FareSession* current();

  Zorvo_GameManager* manager() const;
  Zorvo_GamePannels* panels() const;
  Taxi_Handler* taxi() const;
  // The player's vehicle: the taxi handler's object.
  zr::Object* vehicle() const;
  // The passenger that registered last (enabled or started).
  FarePassenger* passenger() const;

  void join(Zorvo_GameManager& m);
  void join(Zorvo_GamePannels& p);
  void join(Taxi_Handler& t);
  void join(FarePassenger& p);
  void leave(Zorvo_GameManager& m);
  void leave(Zorvo_GamePannels& p);
  void leave(Taxi_Handler& t);
  void leave(FarePassenger& p);

 private:
  zr::Engine& engine_;
  zr::Handle<Zorvo_GameManager> manager_;
  zr::Handle<Zorvo_GamePannels> panels_;
  zr::Handle<Taxi_Handler> taxi_;
  zr::Handle<FarePassenger> passenger_;
};

// The player's vehicle: the session's (the taxi handler's object) while it is active;
// without one (a scene with no taxi handler, such as a small fixture) the first active
// object tagged "Player". Makes no session.
zr::Object* player_vehicle(const zr::Engine& engine);

}  // namespace zorvo
