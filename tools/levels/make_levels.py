#!/usr/bin/env python3
"""Writes the level files under assets/scenes/levels/: career levels 2 to 10
(career_01..09; career_00, the first level, is kept by hand), the free-mode ring
(free_00..07) and stunt levels 2 to 10 (stunt_01..09; stunt_00 is kept by hand), and the
list of level files in assets/scenes/gameplay/levels.json.

Fares stand at the road graph's named places (assets/roads/city.roads.json, made by
tools/city/generate.py): a pick-up or drop-off spot lies in the kerb lane, the passenger
waits on the pavement beside it. Edit the tables here, not the outputs, then run

    python3 tools/levels/make_levels.py
    python3 frontend/tools/make_scenes.py
    ZR_UPDATE_GOLDEN=1 ctest --test-dir build -R SceneSnapshot
"""
import json
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "scenes", "levels")
ROADS = os.path.join(ROOT, "assets", "roads", "city.roads.json")

# --- Places -----------------------------------------------------------------------------------

# Spot name -> (the words the texts use, yaw of the street there, which way the pavement lies
# from the spot: (dx, dz) to the passenger's waiting place). Positions come from the graph.
SPOTS = {
    "market stand": ("the market", 0, (4.75, 0)),
    "the crossing": ("the crossing", 0, (3.75, 0)),
    "temple gate": ("the temple", 0, (-4.75, 0)),
    "bus stand bay": ("the bus stand", 90, (0, 4.75)),
    "station forecourt": ("the railway station", 0, (4.75, 0)),
    "school gate": ("the school", 0, (-4.75, 0)),
    "hospital gate": ("the hospital", 90, (0, 4.75)),
    "mall entrance": ("the mall", 90, (0, -4.75)),
    "park gate": ("the park", 0, (-4.75, 0)),
    "the chowk": ("the chowk", 90, (0, -3.75)),
    "wedding hall": ("the wedding hall", 0, (4.75, 0)),
    "the cinema": ("the cinema", 90, (0, -4.75)),
    "the office": ("the office", 0, (4.75, 0)),
    "mill gate": ("the mill", 90, (0, 4.75)),
}


def graph_places():
    with open(ROADS) as f:
        return {p["name"]: p for p in json.load(f)["places"]}


PLACES = graph_places()


def spot(name):
    if name not in PLACES:
        raise SystemExit("make_levels: the road graph has no place %r (add it to tools/city/generate.py)" % name)
    x, _, z = PLACES[name]["position"]
    words, yaw, (wx, wz) = SPOTS[name]
    return {"name": name, "words": words, "pos": [x, 0, z], "yaw": yaw,
            "wait": [round(x + wx, 2), 0.15, round(z + wz, 2)],
            # The passenger faces the street.
            "wait_yaw": {(1, 0): 270, (-1, 0): 90, (0, 1): 180, (0, -1): 0}[(int((wx > 0) - (wx < 0)), int((wz > 0) - (wz < 0)))]}


def spawn_at(name):
    """A vehicle place at a spot: for putting the rickshaw back after a drop-off there."""
    s = spot(name)
    return [s["pos"][0], 0.5, s["pos"][2]], s["yaw"]


# --- Shared objects ---------------------------------------------------------------------------

PALETTE = [("#d9480f", "#343a40", "#e0ac69"), ("#1971c2", "#495057", "#c68642"), ("#9c36b5", "#212529", "#8d5524"),
           ("#2f9e44", "#343a40", "#f1c27d"), ("#e67700", "#1c3d5a", "#e0ac69"), ("#c2255c", "#495057", "#c68642"),
           ("#0c8599", "#212529", "#8d5524"), ("#5f3dc4", "#343a40", "#f1c27d"), ("#862e9c", "#1c3d5a", "#e0ac69"),
           ("#e8590c", "#212529", "#c68642")]


def mesh(m, colour, **extra):
    f = {"mesh": m, "color": colour}
    f.update(extra)
    return {"type": "MeshRenderer", "fields": f}


def figure(shirt, trousers, skin):
    def limb(name, x, y, part, sy, colour, w=0.11):
        return {"name": name, "position": [x, y, 0],
                "children": [{"name": part, "position": [0, -sy / 2, 0], "scale": [w, sy, w + 0.01], "components": [mesh("box", colour)]}]}
    return {
        "name": "Body", "position": [0, 0.85, 0],
        "children": [
            {"name": "Torso", "position": [0, 0.3, 0], "scale": [0.42, 0.6, 0.24], "components": [mesh("box", shirt)]},
            {"name": "Head", "position": [0, 0.62, 0],
             "children": [{"name": "Face", "position": [0, 0.13, 0], "scale": [0.26, 0.26, 0.26], "components": [mesh("sphere", skin)]}]},
            limb("LeftArm", -0.27, 0.56, "Sleeve", 0.56, shirt),
            limb("RightArm", 0.27, 0.56, "Sleeve", 0.56, shirt),
            limb("LeftLeg", -0.11, 0, "Trouser", 0.84, trousers, 0.16),
            limb("RightLeg", 0.11, 0, "Trouser", 0.84, trousers, 0.16),
        ]}


def call_events(scene):
    """The first passenger of a level that opens with phone call `scene` (1..8) wakes it."""
    ev = [{"target": "Calls/CallScene%d" % scene, "op": "SetActive", "arg": True},
          {"target": "Canvas/CallHUD%d" % scene, "op": "SetActive", "arg": True}]
    for hide in ("StartButton", "PauseButton", "Help", "Coins", "Time", "ParkingGauge"):
        ev.append({"target": "Canvas/" + hide, "op": "SetActive", "arg": False})
    ev.append({"target": "Calls/CallScene%d" % scene, "component": "CutScene%d" % scene,
               "op": "cutscene" if scene == 8 else "StartAnim"})
    return {"type": "OnAwake_", "fields": {"eventUnity": ev}}


def passenger(name, s, colours, call_scene=None, level_set=None):
    path = "Passengers/" + name
    comps = [
        {"type": "Animator", "fields": {"controller": "animators/passenger.json"}},
        {"type": "NavAgent", "fields": {"speed": 3, "stopping_distance": 0.6}},
        {"type": "AudioSource", "fields": {"play_on_awake": False}},
        {"type": "CharacterCollider", "enabled": False, "fields": {"is_trigger": True}},
        {"type": "PassangerController", "fields": {"lookradius": 25, "Moveradius": 10, "Calltaxi": "synth/hail",
                                                   "canvas": path + "/CallSign", "offset": 0.15, "audiosource": path}},
    ]
    if call_scene:
        comps.append(call_events(call_scene))
    elif level_set:
        # A level with no opening call: its first passenger brings the level set in (a call's
        # hand-over does that for the others).
        comps.append({"type": "OnAwake_", "fields": {"eventUnity": [
            {"target": "LevelSets/" + level_set, "op": "SetActive", "arg": True}]}})
    return {"name": name, "active": False, "comment": "Waits at %s, on the pavement." % s["words"], "position": s["wait"],
            "components": comps,
            "children": [figure(*colours),
                         {"name": "CallSign", "position": [0, 2.05, 0], "scale": [0.18, 0.18, 0.18],
                          "components": [mesh("sphere", "#ffd43b")]}]}


def place(name, pos, yaw):
    return {"name": name, "position": [round(float(c), 2) for c in pos], "rotation": [0, yaw, 0]}


def coin_row(prefix, start, step, n, y=1.8):
    return [{"name": "%s%d" % (prefix, k), "from": "@Coin",
             "position": [round(start[0] + step[0] * k, 2), y, round(start[1] + step[1] * k, 2)]} for k in range(n)]


def along(s, back, count=4, spacing=4):
    """Coins in the spot's lane, leading up to it from `back` metres before."""
    x, _, z = s["pos"]
    if s["yaw"] in (0, 180):
        return (x, z - back), (0, spacing)
    return (x - back, z), (spacing, 0)


def hurdle(name, x, z, colour="#ff6b00"):
    """Road works on a main road's centre line: a cone that counts as a hit when struck."""
    return {"name": name, "tag": "hurdle", "position": [x, 0.4, z], "scale": [0.5, 0.8, 0.5],
            "components": [mesh("box", colour, cast_shadow=True), {"type": "BoxCollider"}]}


def fuel_can(name, s):
    """A can of fuel at a pick-up spot: driving up to the spot fills the tank. Its zone reaches
    well round the spot, so the rickshaw meets it while still driving (a rickshaw held in a
    pick-up zone is moved, not driven, and meets no trigger)."""
    x, _, z = s["pos"]
    return {"name": name, "comment": "Fuel for the rest of the level, at %s." % s["words"], "position": [x, 1, z],
            "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [2.5, 2, 2.5]}},
                           {"type": "refill_fuel", "fields": {"sound": "FuelStops/PickupSound", "coins": "Templates/FuelSparkle"}}],
            "children": [{"name": "FuelZone", "tag": "Fuel", "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [16, 2, 16]}}]},
                         {"name": "Can", "position": [1.6, 0, 0], "scale": [0.5, 0.7, 0.35], "components": [mesh("box", "#e8590c", cast_shadow=True)]}]}


def traffic_loop(name, axis, c, a, b, template="@TrafficCar"):
    """A traffic vehicle going up and down one block of a street (the city's loops' shape):
    axis "ew" is the street z = c from x = a to b, "ns" the street x = c from z = a to b."""
    if axis == "ew":
        pts = [(a, c + 3.5), (b, c + 3.5), (b, c - 3.5), (a, c - 3.5)]
        yaw = 90
    else:
        pts = [(c + 3.5, a), (c + 3.5, b), (c - 3.5, b), (c - 3.5, a)]
        yaw = 0
    route = {"name": name + "Route", "children": [{"name": "W%d" % k, "position": [x, 0, z]} for k, (x, z) in enumerate(pts)]}
    return route, lambda set_path: {
        "name": name, "from": template, "position": [pts[0][0], 0, pts[0][1]], "rotation": [0, yaw, 0],
        "components": [{"type": "WaypointMover", "fields": {"loop": True, "waypoints": [
            "%s/%sRoute/W%d" % (set_path, name, k) for k in (1, 2, 3, 0)]}}]}


def magnet(name, x, z):
    return {"name": name, "tag": "Magnet", "position": [x, 1.2, z],
            "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [2, 2, 2]}}],
            "children": [{"name": "Horseshoe", "scale": [1.2, 1.2, 0.4], "components": [mesh("box", "#e03131", cast_shadow=True)]},
                         {"name": "Tips", "position": [0, -0.5, 0], "scale": [1.25, 0.3, 0.45], "components": [mesh("box", "#dee2e6")]}]}


# --- Career levels ----------------------------------------------------------------------------

# Level index -> name, opening phone call (1..8 or None), vehicle start (x, z, yaw), fares
# (pick-up spot, drop-off spot), level time (s), errand before a fare: {fare: "service"|"oil"},
# hurdles on the centre lines, a magnet.
CAREER = {
    1: dict(name="Chowk and school", call=2, start=(-1.75, -100, 180),
            fares=[("the chowk", "station forecourt"), ("park gate", "school gate")], time=260,
            hurdles=[(0, -140), (0, -130), (0, 40), (0, 50)], magnet=(-60, -3)),
    2: dict(name="The wedding", call=3, start=(1.75, -40, 0),
            fares=[("the crossing", "wedding hall"), ("temple gate", "hospital gate")], time=200,
            hurdles=[(0, 60), (0, 70), (0, 80)], magnet=(1.75, 130)),
    3: dict(name="Service day", call=4, start=(1.75, 100, 0),
            fares=[("temple gate", "hospital gate"), ("station forecourt", "the office")], time=240,
            errands={1: "service"}, hurdles=[(0, 130), (0, 140)], magnet=(180, 150)),
    4: dict(name="Snow to the hospital", call=5, start=(45, -178.25, 270),
            fares=[("bus stand bay", "hospital gate"), ("the office", "market stand")], time=260,
            hurdles=[(-150, 0), (-140, 0), (140, 0)], magnet=(40, -178.25)),
    5: dict(name="Cinema friends", call=6, start=(-1.75, -100, 180),
            fares=[("bus stand bay", "the cinema"), ("mall entrance", "station forecourt"), ("the office", "temple gate")],
            time=330, hurdles=[(0, -150), (0, -140), (100, 0), (110, 0)], magnet=(150, -238), traffic=[("ns", 180, -110, -70)]),
    6: dict(name="Office rush", call=7, start=(-178.25, 30, 0),
            fares=[("school gate", "the office"), ("wedding hall", "park gate")], time=280,
            hurdles=[(-100, 0), (-30, 0), (30, 0), (0, 140)], magnet=(-140, 2), traffic=[("ew", 120, -110, -70)]),
    7: dict(name="School run", call=8, start=(-150, 238.25, 90),
            fares=[("park gate", "school gate"), ("mill gate", "bus stand bay"), ("the chowk", "market stand")],
            time=340, hurdles=[(-150, 0), (-100, 0)], magnet=(-100, -180), traffic=[("ew", -180, -110, -70)]),
    8: dict(name="Oil change", call=None, start=(-178.25, 60, 0),
            fares=[("park gate", "school gate"), ("mill gate", "the chowk")], time=260,
            errands={1: "oil"}, hurdles=[(-140, 0), (-60, 0)], magnet=(-182, 100), traffic=[("ns", -120, 10, 50)]),
    9: dict(name="Winter round", call=None, start=(-1.75, -100, 180),
            fares=[("school gate", "temple gate"), ("wedding hall", "hospital gate"), ("station forecourt", "bus stand bay")],
            time=380, hurdles=[(-60, 0), (-120, 0), (0, 150), (0, 100), (60, 0)], magnet=(-2, 120), traffic=[("ew", 120, 10, 50), ("ns", 120, -50, -10)]),
}

ERRAND_TEXT = {"service": "Get the rickshaw serviced at the service station, then ",
               "oil": "Get the oil changed at the oil-change shop, then "}


def career_level(n, lv):
    key = "L%d" % n
    places = []
    passengers = []
    fares = lv["fares"]
    picks, drops, waits, spawns, who, pick_text, drop_text = [], [], [], [], [], [], []
    for f, (pick_name, drop_name) in enumerate(fares):
        p, d = spot(pick_name), spot(drop_name)
        if f == 0:
            sx, sz, syaw = lv["start"]
            sp, syaw = [sx, 0.5, sz], syaw
        else:
            sp, syaw = spawn_at(fares[f - 1][1])
        places += [place("Spawn%d" % f, sp, syaw), place("Wait%d" % f, p["wait"], p["wait_yaw"]),
                   place("Pick%d" % f, p["pos"], p["yaw"]), place("Drop%d" % f, d["pos"], d["yaw"])]
        name = "%s_P%d" % (key, f)
        first = f == 0
        passengers.append(passenger(name, p, PALETTE[(n + f) % len(PALETTE)], lv["call"] if first else None,
                                    "Level%dSet" % n if first and not lv["call"] else None))
        for lst, v in ((spawns, "Spawn"), (waits, "Wait"), (picks, "Pick"), (drops, "Drop")):
            lst.append("Places/%s/%s%d" % (key, v, f))
        who.append("Passengers/" + name)
        errand = lv.get("errands", {}).get(f)
        pick_text.append((ERRAND_TEXT[errand] + "pick up" if errand else "Pick up") + " the passenger at " + p["words"])
        drop_text.append("Drop the passenger at " + d["words"])

    first = spot(fares[0][0])
    second = spot(fares[-1][0])
    (s0, st0), (s1, st1) = along(first, 24), along(second, 24)
    level_set = "Level%dSet" % n
    set_children = [hurdle("Hurdle%d" % k, x, z) for k, (x, z) in enumerate(lv["hurdles"])]
    if lv["magnet"]:
        set_children.append(magnet("Magnet", *lv["magnet"]))
    # The later levels bring more traffic into the streets they cross.
    for k, loop in enumerate(lv.get("traffic", [])):
        route, car = traffic_loop("Traffic%d" % k, *loop, template="@TrafficVan" if k % 2 else "@TrafficCar")
        set_children += [route, car("LevelSets/" + level_set)]
    # A tank lasts 111 s of one held button, and a newcomer holds the gas nearly all the way
    # and a steering key now and then: every pick-up and drop-off has fuel for the next leg.
    can_spots = []
    for pick, drop in fares:
        for name in (pick, drop):
            if name not in can_spots:
                can_spots.append(name)
    for k, name in enumerate(can_spots):
        set_children.append(fuel_can("FuelCan%d" % k, spot(name)))
    coin_group = {
        "name": "CoinGroup",
        "comment": "This level's coins: the first lot from the start, the second 18 s in.",
        "components": [{"type": "Level_Coins"}],
        "children": [{"name": "Now", "children": coin_row("N", s0, st0, 5)},
                     {"name": "Later", "active": False, "children": coin_row("L", s1, st1, 5)}]}
    desc = "; ".join("%s to %s" % (spot(a)["words"], spot(b)["words"]) for a, b in fares)
    return {
        "comment": "Career level %d: \"%s\" (%s). Made by tools/levels/make_levels.py." % (n + 1, lv["name"], desc),
        "children_of": [
            {"object": "Places", "children": [{"name": key, "children": places}]},
            {"object": "Passengers", "children": passengers},
            {"object": "LevelSets", "children": [{"name": level_set, "active": False, "children": set_children}]},
            {"object": "LevelSets/" + level_set, "children": [coin_group]},
        ],
        "records": [
            {"object": "Manager", "component": "Zorvo_GameManager", "field": "_levelHandler", "index": n,
             "value": {"Name": lv["name"], "vehicleSpawnPoints": spawns, "PassangersSpawnPoint": waits,
                       "Passangers": who, "PickPoint": picks, "DropPoint": drops, "Timer": lv["time"],
                       "LevelDescription": pick_text, "DropDescription": drop_text}},
            {"object": "Manager", "component": "Zorvo_GameManager", "field": "ScenePrefebs", "index": n,
             "value": "LevelSets/" + level_set},
        ],
    }


# --- Free-mode ring ---------------------------------------------------------------------------

# A ring across the districts: each fare's pick-up lies near the last one's drop-off.
FREE = [
    ("the crossing", "hospital gate", 100, (1.75, -30, 0)),
    ("wedding hall", "park gate", 130, None),
    ("school gate", "mill gate", 125, None),
    ("bus stand bay", "the cinema", 100, None),
    ("mall entrance", "station forecourt", 100, None),
    ("the office", "temple gate", 100, None),
    ("market stand", "the chowk", 110, None),
    ("park gate", "market stand", 140, None),
]


def free_fare(n):
    pick_name, drop_name, time, start = FREE[n]
    p, d = spot(pick_name), spot(drop_name)
    key = "F%d" % n
    if start:
        sp, syaw = [start[0], 0.5, start[1]], start[2]
    else:
        sp, syaw = spawn_at(FREE[n - 1][1])
    name = key + "_P"
    children_of = []
    if n == 0:
        # The ring's fuel: a can at every pick-up, brought in by the first passenger (free mode
        # has no level set of its own).
        cans = [fuel_can("FuelCan%d" % k, spot(FREE[k][0])) for k in range(len(FREE))]
        children_of.append({"object": "LevelSets", "children": [{"name": "FreeRingSet", "active": False, "children": cans}]})
    return {
        "comment": "Free-mode fare %d: %s to %s. Made by tools/levels/make_levels.py." % (n + 1, p["words"], d["words"]),
        "children_of": [
            {"object": "Places", "children": [{"name": key, "children": [
                place("Spawn", sp, syaw), place("Wait", p["wait"], p["wait_yaw"]),
                place("Pick", p["pos"], p["yaw"]), place("Drop", d["pos"], d["yaw"])]}]},
            {"object": "Passengers", "children": [passenger(name, p, PALETTE[(n + 4) % len(PALETTE)],
                                                            level_set="FreeRingSet" if n == 0 else None)]},
        ] + children_of,
        "records": [
            {"object": "Manager", "component": "Zorvo_GameManager", "field": "_freeModeLevelHandlers", "index": n,
             "value": {"Name": "Free fare %d" % (n + 1), "VehicleSpawnPoint": "Places/%s/Spawn" % key,
                       "PassangerSpawnPoint": "Places/%s/Wait" % key, "PickPoint": "Places/%s/Pick" % key,
                       "DropPoint": "Places/%s/Drop" % key, "Passanger": "Passengers/" + name,
                       "PickDescription": "Pick up the passenger at " + p["words"],
                       "DropDescription": "Drop the passenger at " + d["words"], "Time": time}},
        ],
    }


# --- Stunt courses ----------------------------------------------------------------------------

WEDGE = {"type": "MeshCollider", "fields": {
    "vertices": [[-0.5, -0.5, 0.5], [0.5, -0.5, 0.5], [0.5, -0.5, -0.5], [-0.5, -0.5, -0.5], [-0.5, 0.5, -0.5], [0.5, 0.5, -0.5]],
    "indices": [0, 1, 5, 0, 5, 4, 2, 3, 4, 2, 4, 5, 3, 2, 1, 3, 1, 0, 1, 2, 5, 3, 0, 4]}}


class Course:
    """A straight course: s metres along the street from its start, lateral metres to the right."""

    def __init__(self, x, z, yaw):
        self.x, self.z, self.yaw = x, z, yaw
        self.dx, self.dz = {0: (0, 1), 90: (1, 0), 180: (0, -1), 270: (-1, 0)}[yaw]

    def at(self, s, y=0, lat=0):
        # With +z ahead the right-hand side is +x (the lanes' convention).
        rx, rz = self.dz, -self.dx
        return [round(self.x + self.dx * s + rx * lat, 2), y, round(self.z + self.dz * s + rz * lat, 2)]

    def trigger(self, name, tag, s, size_across, depth=2, height=3, y=1):
        w, d = (size_across, depth) if self.yaw in (0, 180) else (depth, size_across)
        return {"name": name, "tag": tag, "position": self.at(s, y),
                "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [w, height, d]}}]}

    def ramp(self, name, s, length, height, width=8, colour="#868e96"):
        """A wedge whose low end meets the rickshaw; s is its middle."""
        return {"name": name, "position": self.at(s, height / 2), "rotation": [0, (self.yaw + 180) % 360, 0],
                "scale": [width, height, length], "components": [mesh("wedge", colour), WEDGE]}

    def slow_motion(self, k, s_from, s_to):
        """Slow motion and the stunt view (it flies to the rickshaw's own view point) from s_from to s_to."""
        return [self.trigger("StuntStart%d" % k, "start_stunt", s_from, 12),
                self.trigger("StuntEnd%d" % k, "End_stunt", s_to, 14, height=5, y=1.5)]

    def lift(self, k, s, tag="CarThoraAgy"):
        # Wide enough to catch a rickshaw that landed off the middle after the jump before.
        w, d = (10, 3) if self.yaw in (0, 180) else (3, 10)
        tw, td = (10, 2) if self.yaw in (0, 180) else (2, 10)
        return {"name": "LiftPad%d" % k, "position": self.at(s),
                "children": [{"name": "Pad", "position": [0, 0.03, 0], "scale": [w, 0.06, d],
                              "components": [mesh("box", "#12b886", cast_shadow=True)]},
                             {"name": "Lift", "tag": tag, "comment": "Throws the rickshaw up; it lands on the road beyond.",
                              "position": [0, 1, 0],
                              "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [tw, 2, td]}}]}]}

    def rising_ramp(self, k, course_path, s):
        """A ramp that rises as the rickshaw nears: the sensor sets off the gate's animation."""
        w, d = (7, 6) if self.yaw in (0, 180) else (6, 7)
        sw, sd = (10, 4) if self.yaw in (0, 180) else (4, 10)
        gate = "RampGate%d" % k
        rot = [0, self.yaw, 0]
        return [{"name": "RampSensor%d" % k, "position": self.at(s - 10, 1),
                 "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [sw, 8, sd], "center": [0, 3, 0]}},
                                {"type": "Ramp_Detection", "fields": {"Ramp": course_path + "/" + gate}}]},
                {"name": gate, "position": self.at(s), "rotation": rot,
                 "components": [{"type": "Animator", "enabled": False, "fields": {"controller": "animators/ramp.json"}}],
                 "children": [{"name": "Ramp", "children": [{"name": "Deck", "comment": "Flush with the road until it rises.",
                                                             "position": [0, -0.08, 3], "scale": [7, 0.2, 6],
                                                             "components": [mesh("box", "#fab005", cast_shadow=True), {"type": "BoxCollider"}]}]}]}]

    def finish(self, s):
        w = 14
        size = [w, 3, 2] if self.yaw in (0, 180) else [2, 3, w]
        pole = lambda n, lat: {"name": n, "position": [lat if self.yaw in (0, 180) else 0, 1.5, 0 if self.yaw in (0, 180) else lat],
                               "scale": [0.2, 3, 0.2], "components": [mesh("box", "#f8f9fa", cast_shadow=True)]}
        banner = [w, 0.8, 0.1] if self.yaw in (0, 180) else [0.1, 0.8, w]
        return [{"name": "FinishLine", "tag": "Finish", "position": self.at(s, 1),
                 "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": size}}],
                 "children": [{"name": "Flags", "active": False, "children": [
                     pole("PoleL", -7), pole("PoleR", 7),
                     {"name": "Banner", "position": [0, 3, 0], "scale": banner, "components": [mesh("box", "#e03131", cast_shadow=True)]}]},
                     {"name": "Confetti", "active": False, "position": [0, 3, 0],
                      "components": [{"type": "ParticleEffect", "fields": {"preset": "burst"}}]}]},
                {"name": "FinishMark", "position": self.at(s, 0.03), "scale": [w, 0.06, 1] if self.yaw in (0, 180) else [1, 0.06, w],
                 "components": [mesh("box", "#f8f9fa", cast_shadow=True), FINISH_BEAM]}]

    def drop_zone(self, s):
        """The end as a parking bay: two seconds at a standstill inside it completes the level."""
        return [{"name": "EndBay", "tag": "DropPoint", "position": self.at(s), "rotation": [0, self.yaw, 0],
                 "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [4, 2, 5], "center": [0, 1, 0]}}, BAY_BEAM],
                 "children": [{"name": "Marker", "position": [0, 0.03, 0], "scale": [4, 0.04, 5],
                               "components": [mesh("box", "#2f9e44")]}]}]

    def coins(self, prefix, s_from, n, spacing=5, y=1.8, lat=0):
        out = []
        for k in range(n):
            out.append({"name": "%s%d" % (prefix, k), "from": "@Coin", "position": self.at(s_from + k * spacing, y, lat)})
        return out

    def hurdles(self, s, lats):
        return [hurdle("Cone%d_%d" % (int(s), k), *(lambda p: (p[0], p[2]))(self.at(s, 0, lat)), colour="#f03e3e")
                for k, lat in enumerate(lats)]


# A course's end stands out like a fare's zone: a light beam and a ring of glowing posts.
FINISH_BEAM = {"type": "LightBeam", "fields": {"color": "#ffd978f2", "ring_radius": 7.5, "ring_posts": 24}}
BAY_BEAM = {"type": "LightBeam", "fields": {"color": "#ffd978f2"}}


def stunt_level(n):
    path = "StuntCourses/StuntCourse%d" % n
    kids = []
    # Rising difficulty: more and steeper jumps, lifts, a slow-motion cube, cones to miss.
    if n == 1:
        c = Course(-160, 0, 90)  # Station Road, west to east
        kids += [c.ramp("Ramp0", 60, 10, 2.0)] + c.slow_motion(0, 50, 95) + c.coins("C", 20, 6)
        kids += c.rising_ramp(0, path, 130) + [c.lift(0, 175)]
        end = c.finish(250)
    elif n == 2:
        c = Course(-260, -300, 90)  # Ring Road, south side
        kids += [c.ramp("Ramp0", 70, 10, 1.6), c.ramp("Ramp1", 190, 10, 2.0)]
        kids += c.slow_motion(0, 58, 110) + c.coins("C", 25, 6) + c.coins("D", 130, 5)
        kids += [c.lift(0, 300)]
        end = c.finish(420)
    elif n == 3:
        c = Course(300, -260, 0)  # Ring Road, east side
        kids += [c.ramp("Ramp0", 80, 10, 2.0)] + c.slow_motion(0, 68, 120) + c.rising_ramp(0, path, 200)
        kids += c.coins("C", 30, 6) + [magnet("Magnet", *(lambda p: (p[0], p[2]))(c.at(150))), ] + c.coins("M", 155, 8, 3, lat=3)
        end = c.drop_zone(380)
    elif n == 4:
        c = Course(260, 300, 270)  # Ring Road, north side, east to west
        kids += [c.ramp("Ramp0", 70, 12, 2.2), c.ramp("Ramp1", 170, 12, 2.4)]
        kids += c.slow_motion(0, 58, 110) + c.slow_motion(1, 158, 210) + [c.lift(0, 270)]
        kids += c.coins("C", 25, 6) + c.coins("D", 120, 6) + c.hurdles(240, [-6, 6])
        end = c.finish(440)
    elif n == 5:
        # The passenger course: jumps on the way to a waiting passenger, then on to where the
        # passenger is going (the scene's parking-trigger trip, woken by this course).
        c = Course(190, -120, 270)  # South Street, east to west
        kids += [c.ramp("Ramp0", 25, 10, 1.4)] + c.slow_motion(0, 15, 55) + c.coins("C", 60, 5)
        kids += [c.ramp("Ramp1", 170, 10, 1.6)] + c.coins("D", 200, 6)
        kids.append({"name": "WakeTrip", "components": [{"type": "OnAwake_", "fields": {"eventUnity": [
            {"target": "Trip", "op": "SetActive", "arg": True}]}}]})
        end = []
    elif n == 6:
        c = Course(-300, -260, 0)  # Ring Road, west side
        kids += [c.ramp("Ramp0", 60, 10, 2.2), c.ramp("Ramp1", 140, 10, 2.6)] + c.slow_motion(0, 48, 100)
        kids += c.rising_ramp(0, path, 220) + [c.lift(0, 300)] + c.coins("C", 20, 8) + c.hurdles(260, [-6, 6])
        kids.append(c.trigger("SlowCube", "cube", 360, 12))
        end = c.drop_zone(450)
    elif n == 7:
        c = Course(0, -170, 0)  # Temple Road, south to north
        kids += [c.ramp("Ramp0", 40, 12, 2.4), c.ramp("Ramp1", 120, 12, 2.8), c.ramp("Ramp2", 200, 12, 3.0)]
        kids += c.slow_motion(0, 28, 80) + c.slow_motion(1, 188, 240) + c.coins("C", 60, 8) + c.hurdles(160, [-5, 5])
        end = c.finish(320)
    elif n == 8:
        c = Course(260, -300, 270)  # Ring Road, south side, east to west
        kids += [c.ramp("Ramp0", 60, 12, 2.6), c.lift(0, 140), c.ramp("Ramp1", 230, 12, 3.0)]
        kids += c.slow_motion(0, 48, 100) + c.slow_motion(1, 218, 270) + c.rising_ramp(0, path, 330)
        kids += c.coins("C", 20, 8) + c.coins("D", 160, 8) + c.hurdles(290, [-6, -3, 3, 6])
        kids.append(c.trigger("SlowCube", "cube", 400, 12))
        end = c.finish(480)
    elif n == 9:
        c = Course(-260, 300, 90)  # Ring Road, north side, west to east
        kids += [c.ramp("Ramp0", 50, 12, 2.8), c.ramp("Ramp1", 130, 12, 3.0), c.lift(0, 200),
                 c.ramp("Ramp2", 290, 12, 3.2)]
        kids += c.slow_motion(0, 38, 90) + c.slow_motion(1, 278, 330) + c.rising_ramp(0, path, 380)
        kids += c.coins("C", 15, 8) + c.coins("D", 220, 8) + c.hurdles(255, [-7.5, 7.5]) + c.hurdles(350, [-6.5, 6.5])
        kids += [magnet("Magnet", *(lambda p: (p[0], p[2]))(c.at(100)))]
        kids.append(c.trigger("SlowCube", "cube", 430, 12))
        end = c.drop_zone(520)
    spawn = c.at(0, 0.5)
    return {
        "comment": "Stunt level %d: its spawn place and course. Made by tools/levels/make_levels.py." % (n + 1),
        "children_of": [
            {"object": "Places", "children": [{"name": "S%d" % n, "children": [place("Spawn", spawn, c.yaw)]}]},
            {"object": "StuntCourses", "children": [{"name": "StuntCourse%d" % n, "active": False, "children": kids + end}]},
        ],
        "records": [
            {"object": "Manager", "component": "Zorvo_GameManager", "field": "_stuntmode", "index": n,
             "value": {"VehicleSpawnPoint": "Places/S%d/Spawn" % n}},
            {"object": "Manager", "component": "Zorvo_GameManager", "field": "LevelsStunt", "index": n, "value": path},
        ],
    }


# --- Output -----------------------------------------------------------------------------------

def clean(v):
    """Whole numbers without a fraction, as the hand-written files have them."""
    if isinstance(v, float) and v.is_integer():
        return int(v)
    if isinstance(v, list):
        return [clean(x) for x in v]
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    return v


def dumps(data, indent=0, width=180):
    """JSON with whatever fits on one line kept on one line."""
    flat = json.dumps(data, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(data, (dict, list)) or not data:
        return flat
    pad = " " * (indent + 2)
    if isinstance(data, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dumps(v, indent + 2, width)) for k, v in data.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in data]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(name, data):
    path = os.path.join(LEVELS, name + ".json")
    with open(path, "w") as f:
        f.write(dumps(clean(data)) + "\n")


def main():
    for n, lv in CAREER.items():
        write("career_%02d" % n, career_level(n, lv))
    for n in range(len(FREE)):
        write("free_%02d" % n, free_fare(n))
    for n in range(1, 10):
        write("stunt_%02d" % n, stunt_level(n))
    files = (["scenes/levels/career_%02d.json" % n for n in range(10)] +
             ["scenes/levels/free_%02d.json" % n for n in range(len(FREE))] +
             ["scenes/levels/stunt_%02d.json" % n for n in range(10)])
    levels = {
        "comment": "The groups the level files fill, and the list of level files (tools/levels/make_levels.py). Each level "
                   "file adds its places, passengers, level set or course here, and its record to the manager.",
        "include": files,
        "objects": [{"name": "Places"}, {"name": "Passengers"}, {"name": "LevelSets"}, {"name": "StuntCourses"}],
    }
    with open(os.path.join(ROOT, "assets", "scenes", "gameplay", "levels.json"), "w") as f:
        f.write(dumps(clean(levels)) + "\n")
    # The passengers are written as box figures; the people models go on them afterwards.
    generated = [os.path.join(ROOT, "assets", f) for f in files if not f.endswith(("career_00.json", "stunt_00.json"))]
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "models", "dress_figures.py")] + generated, check=True,
                   stdout=subprocess.DEVNULL)
    print("wrote %d career, %d free-mode and 9 stunt level files" % (len(CAREER), len(FREE)))


if __name__ == "__main__":
    main()
