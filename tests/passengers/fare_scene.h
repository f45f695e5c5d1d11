/*
 * Supplies a complete fare scene as JSON text, for a test to pass to GameTest::load. Objects refer
 * to each other by path from the root, such as Templates/Rickshaw/SitPoint, so renaming or moving
 * one means changing each path that names it. The manager's record ties the rest together: it
 * names the templates, the places, the passengers and the controls, while the panels object holds
 * its own links to the gauge, fade and timer. The compiler sees only a string, so a slip in the
 * JSON can show up no earlier than when the scene is loaded.
 */
#pragma once
// Templates sit under an inactive root object, as in the game's scene file: they are
// copied at run time and never run themselves.
// A small gameplay scene for one street: a walkable floor, the rickshaw template with its
// seat, seated figure, dummy riders and arrow, pick-up and drop-off zones, two career fares
// and two free-mode fares, the manager, the panels and the driving controls.
// The doors are triggers on bodies of their own, so their contacts with the parking zones
// never reach the taxi handler (its gauge counts the rickshaw's own contacts).
//   fare 0 / free record 0: vehicle and zone at the origin, passenger 5 m to the left,
//                           drop-off 30 m ahead.
namespace zorvo::test {

// The lists in _levelHandler line up by index: entry 1 of each gives fare 1, which is fare 0 moved
// 20 m along x, and the free-mode records reuse the same places and passengers. The seat point is
// 1.2 m left of the rickshaw and 0.5 m back, so a passenger 5 m to the left is about 3.8 m from
// it: inside both lookradius 12 and Moveradius 8, yet outside the stopping distance of 0.6, which
// leaves a real walk. Zones are 5 m long, so those at z 0 and z 30 stay 25 m apart.
inline const char* kFareScene = R"json({
"objects": [
  {"name": "Templates", "active": false, "children": [
  {"name": "Rickshaw", "tag": "Player",
   "components": [
     {"type": "Rigidbody", "fields": {"mass": 800, "use_gravity": false}},
     {"type": "BoxCollider", "fields": {"size": [1.4, 1.1, 2.6], "center": [0, 0.85, 0]}},
     {"type": "Taxi_Handler", "fields": {"SitPoint": "Templates/Rickshaw/SitPoint", "arrow": "Templates/Rickshaw/Arrow",
       "Dummy_Passengers": ["Templates/Rickshaw/Dummy0", "Templates/Rickshaw/Dummy1"], "once": true}}],
   "children": [
     {"name": "SitPoint", "position": [-1.2, 0, -0.5], "children": [
       {"name": "SeatedFigure", "position": [1.2, 0.9, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule"}}]}]},
     {"name": "Dummy0", "active": false, "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule"}}]},
     {"name": "Dummy1", "active": false, "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule"}}]},
     {"name": "Arrow", "position": [0, 2.6, 0], "components": [{"type": "ArrowDirection"}]},
     {"name": "LeftDoor", "tag": "LeftDoor", "position": [-0.8, 2.3, -0.5], "components": [
       {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [0.3, 1.6, 1.0], "center": [0, -1.4, 0]}}]},
     {"name": "RightDoor", "tag": "RightDoor", "position": [0.8, 2.3, -0.5], "components": [
       {"type": "Rigidbody", "fields": {"is_kinematic": true, "use_gravity": false}},
       {"type": "BoxCollider", "fields": {"is_trigger": true, "size": [0.3, 1.6, 1.0], "center": [0, -1.4, 0]}}]}]},
  {"name": "PickZone", "tag": "PickPoint",
   "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 2, 5], "center": [0, 1, 0]}}]},
  {"name": "DropZone", "tag": "DropPoint",
   "components": [{"type": "BoxCollider", "fields": {"is_trigger": true, "size": [4, 2, 5], "center": [0, 1, 0]}}]}]},
  {"name": "Floor", "components": [{"type": "NavWalkable", "fields": {"size": [80, 0, 80]}}]},
  {"name": "Places", "children": [
    {"name": "VehicleSpawn0"}, {"name": "Pick0"}, {"name": "PassengerSpawn0", "position": [-5, 0, 0]},
    {"name": "Drop0", "position": [0, 0, 30]},
    {"name": "VehicleSpawn1", "position": [20, 0, 0]}, {"name": "Pick1", "position": [20, 0, 0]},
    {"name": "PassengerSpawn1", "position": [15, 0, 0]}, {"name": "Drop1", "position": [20, 0, 30]}]},
  {"name": "Passenger0", "active": false,
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "NavAgent", "fields": {"stopping_distance": 0.6}},
     {"type": "AudioSource", "fields": {"play_on_awake": false}},
     {"type": "CharacterCollider", "enabled": false},
     {"type": "PassangerController", "fields": {"lookradius": 12, "Moveradius": 8, "Calltaxi": "synth/hail",
       "canvas": "Passenger0/Canvas", "audiosource": "Passenger0", "offset": 0.4}}],
   "children": [
     {"name": "Body", "position": [0, 1.1, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "box"}}]},
     {"name": "Canvas"}]},
  {"name": "Passenger1", "active": false,
   "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "NavAgent", "fields": {"stopping_distance": 0.6}},
     {"type": "AudioSource", "fields": {"play_on_awake": false}},
     {"type": "CharacterCollider", "enabled": false},
     {"type": "PassangerController", "fields": {"lookradius": 12, "Moveradius": 8, "Calltaxi": "synth/hail",
       "audiosource": "Passenger1"}}]},
  {"name": "Helper", "components": [
     {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
     {"type": "PassangerHandler"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gauge", "components": [{"type": "Image", "fields": {"fill_amount": 0}}]},
    {"name": "Fade", "active": false, "components": [{"type": "Image"}]},
    {"name": "Timer", "components": [{"type": "Text"}]},
    {"name": "Description", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Controls", "components": [{"type": "Animator", "fields": {"controller": "animators/driving_controls.json", "apply_pose": false}}],
     "children": [
       {"name": "Gas", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "PedalButton"}]},
       {"name": "Brake", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "PedalButton"}]}]}]},
  {"name": "Manager", "components": [{"type": "Zorvo_GameManager", "fields": {
     "Vehicles": ["Templates/Rickshaw"], "PickCollider": "Templates/PickZone", "DropCollider": "Templates/DropZone",
     "VehicleControls": "Canvas/Controls", "gas": "Canvas/Controls/Gas", "brake": "Canvas/Controls/Brake",
     "Descriptiontext": "Canvas/Description/Text", "DescriptionPannel": "Canvas/Description",
     "_levelHandler": [{"Name": "street", "Timer": 500,
        "vehicleSpawnPoints": ["Places/VehicleSpawn0", "Places/VehicleSpawn1"],
        "PassangersSpawnPoint": ["Places/PassengerSpawn0", "Places/PassengerSpawn1"],
        "Passangers": ["Passenger0", "Passenger1"],
        "PickPoint": ["Places/Pick0", "Places/Pick1"], "DropPoint": ["Places/Drop0", "Places/Drop1"],
        "LevelDescription": ["pick 0", "pick 1"], "DropDescription": ["drop 0", "drop 1"]}],
     "_freeModeLevelHandlers": [
        {"Name": "a", "Time": 500, "VehicleSpawnPoint": "Places/VehicleSpawn0", "PassangerSpawnPoint": "Places/PassengerSpawn0",
         "PickPoint": "Places/Pick0", "DropPoint": "Places/Drop0", "Passanger": "Passenger0",
         "PickDescription": "pick a", "DropDescription": "drop a"},
        {"Name": "b", "Time": 500, "VehicleSpawnPoint": "Places/VehicleSpawn1", "PassangerSpawnPoint": "Places/PassengerSpawn1",
         "PickPoint": "Places/Pick1", "DropPoint": "Places/Drop1", "Passanger": "Passenger1",
         "PickDescription": "pick b", "DropDescription": "drop b"}]}}]},
  {"name": "Panels", "components": [{"type": "Zorvo_GamePannels", "fields": {
     "ParkingImage": "Canvas/Gauge", "FaidInPannel": "Canvas/Fade", "Timer": "Canvas/Timer"}}]}
]})json";

}  // namespace zorvo::test
