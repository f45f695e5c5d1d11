#!/usr/bin/env python3
"""Writes the front end's scene files: assets/scenes/Zorvo_Splash.json, Zorvo_Loading.json
and Zorvo_Main.json. The level grids get one button per level record of the gameplay
scene, and the showroom one model per vehicle template, read from the gameplay scene, so
run this again after levels or vehicles are added there:

    python3 frontend/tools/make_scenes.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import button, call, full, image, label, obj, panel, push_button, rect, text  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")

BG = "#1d2b38f2"
BOX = "#2b3a4aee"
ACCENT = "#f2b233ff"
GREEN = "#2f9e44ee"
MENU = "Manager"  # object carrying Zorvo_mainmenu
M = "Zorvo_mainmenu"

# Garage content per vehicle: its title and price. Prices rise so that the coins of the
# levels (500 each) buy them in order. The stat bars come from each template's tuning
# (vehicle_tuning_stats): what really differs between the rickshaws. Fuel does not: every
# one burns the same for a held button.
VEHICLE_STATS = [
    {"title": "CLASSIC RICKSHAW", "price": 0},
    {"title": "GREEN RICKSHAW", "price": 1500},
    {"title": "BLUE RICKSHAW", "price": 3000},
    {"title": "RED RICKSHAW", "price": 5000},
    {"title": "ELECTRIC RICKSHAW", "price": 8000},
]
# Each bar's full value: top speed km/h, engine force N (the pick-up), tyre grip.
STAT_FULL = {"max_speed": 80.0, "engine_force": 6000.0, "grip": 3.0}


ASSETS = os.path.join(ROOT, "assets")


def gameplay_scene():
    """The gameplay scene's objects and list records, its include files followed."""
    scene = {"objects": [], "records": []}

    def read(name):
        with open(os.path.join(ASSETS, name)) as f:
            part = json.load(f)
        for inc in part.get("include", []):
            read(inc)
        scene["objects"] += part.get("templates", []) + part.get("objects", [])
        scene["records"] += part.get("records", [])

    read("scenes/Zorvo_Lastscene.json")
    return scene


def find(objs, name):
    for o in objs:
        if o["name"] == name:
            return o
        r = find(o.get("children", []), name)
        if r:
            return r
    return None


def manager_fields(scene):
    """The manager's fields with the level files' records counted into its lists."""
    m = find(scene["objects"], "Manager")
    for c in m["components"]:
        if c["type"] == "Zorvo_GameManager":
            fields = {k: (list(v) if isinstance(v, list) else v) for k, v in c.get("fields", {}).items()}
            for r in scene["records"]:
                if r["object"] == "Manager" and r.get("component") == "Zorvo_GameManager":
                    fields.setdefault(r["field"], []).append(r["value"])
            return fields
    raise SystemExit("no Zorvo_GameManager in the gameplay scene")


def showroom_model(scene, template_path, name):
    """The look of a vehicle template, no physics or game parts: its model with the bare
    pose objects the model's nodes follow (wheels, body), and any plain mesh children."""
    tpl = find(scene["objects"], template_path.split("/")[-1])
    model = [c for c in tpl.get("components", []) if c["type"] == "ModelRenderer"]
    parts = []
    for ch in tpl.get("children", []):
        meshes = [c for c in ch.get("components", []) if c["type"] == "MeshRenderer"]
        pose_only = model and not ch.get("components") and not ch.get("children")
        if not (meshes or pose_only) or not ch.get("active", True):
            continue
        part = {k: v for k, v in ch.items() if k in ("name", "position", "rotation", "scale")}
        if meshes:
            part["components"] = meshes
        parts.append(part)
    return obj(name, model, parts, active=False)


def camera(name="Camera", pos=(0, 2, -8), rot=(10, 0, 0), extra=()):
    return obj(name, [{"type": "Camera", "fields": {"priority": 1}}] + list(extra), position=list(pos),
               rotation=list(rot))


def canvas(name, children, sort=0, extra=()):
    # The whole reference area stays on screen at any aspect, 4:3 to 21:9.
    c = {"type": "Canvas", "fields": {"reference_resolution": [1920, 1080], "expand": True}}
    if sort:
        c["fields"]["sort_order"] = sort
    return obj(name, [c] + list(extra), children)


def focus_layer(prefix, bindings):
    """A frame drawn round the focused control, and the key controls that move it."""
    keys = []
    for op, names in [("Next", ["Tab"]), ("Left", ["Left", "PadLeft"]), ("Right", ["Right", "PadRight"]),
                      ("Up", ["Up", "PadUp"]), ("Down", ["Down", "PadDown"])]:
        keys.append(obj(op, [button([call(prefix + "FocusCanvas", op, component="MenuFocus")])]))
        for n in names:
            bindings.append({"key": n, "target": prefix + "FocusCanvas/Keys/" + op})
    return canvas("FocusCanvas", [
        obj("Highlight", [rect(), image("#f2b23366", "round", raycast=False)], active=False),
        obj("Keys", [], keys),
    ], sort=50, extra=[{"type": "MenuFocus", "fields": {"highlight": prefix + "FocusCanvas/Highlight"}}])


def bind(bindings, keys, target):
    for k in keys:
        bindings.append({"key": k, "target": target})


def house_ads_host():
    """The kept canvas that draws the offline house ads, and the run's small banner."""
    host = "AdsHost/"
    return obj("AdsHost", [
        {"type": "Canvas", "fields": {"reference_resolution": [1920, 1080], "expand": True, "sort_order": 100}},
        {"type": "dontdestroy"},
        {"type": "SPLASH_ADS"},
        # Keys close a card once its close control works; while no card shows, they fall
        # through to the scene's own bindings.
        {"type": "KeyBindings", "fields": {"bindings": [
            {"key": k, "target": host + "Card/Box/Close"} for k in ("Escape", "Return", "PadA", "PadB")]}},
        {"type": "small_banner", "fields": {"bannerType": 0, "adPosition": 1}},
        {"type": "HouseAdsView", "fields": {
            "strip": host + "Strip", "stripText": host + "Strip/Label",
            "panel": host + "Panel", "panelText": host + "Panel/Label",
            "card": host + "Card", "cardText": host + "Card/Box/Promo",
            "closeButton": host + "Card/Box/Close", "closeLabel": host + "Card/Box/Close/Label",
            "covered_by": ["Canvas/Privacy"]}},
    ], [
        obj("Strip", [rect((0.5, 0), None, (0, 0), (640, 96), (0.5, 0)), image("#0f1720e6", "round"),
                      button([call("AdsHost", "TapStrip", component="HouseAdsView")])],
            [obj("Label", [full(), text("", 26, ACCENT)])], active=False),
        obj("Panel", [rect((0.5, 0), None, (0, 104), (560, 170), (0.5, 0)), image("#0f1720f0", "round"),
                      button([call("AdsHost", "TapPanel", component="HouseAdsView")])],
            [obj("Label", [full(), text("", 30, ACCENT, bold=True)])], active=False),
        obj("Card", [full(), image("#000000e0")], [
            obj("Box", [rect((0.5, 0.5), None, (0, 0), (1200, 700)), image("#13324a", "round"),
                        button([call("AdsHost", "TapCard", component="HouseAdsView")])], [
                obj("Tag", [rect((0.5, 1), None, (0, -40), (600, 60), (0.5, 1)), text("ZORVO GAMES", 30, "#9fb3c8")]),
                obj("Promo", [rect((0.5, 0.5), None, (0, 40), (1000, 300)), text("", 56, ACCENT, bold=True)]),
                push_button("Close", "CLOSE", (-30, -30), (200, 80),
                            [call("AdsHost", "Close", component="HouseAdsView")], amin=(1, 1)),
            ]),
        ], active=False),
    ])


def splash_scene():
    bindings = []
    s = "Canvas/"
    bind(bindings, ["Return", "PadA"], s + "Privacy/Box/Agree")
    children = [
        panel("Splashe", [
            obj("Title", [rect((0.5, 0.5), None, (0, 120), (1400, 200)), text("ZORVO RICKSHAW", 120, ACCENT, True)]),
            obj("Sub", [rect((0.5, 0.5), None, (0, -10), (1400, 80)), text("city taxi driving", 44, "#dfe8f0")]),
            obj("Bar", [rect((0.5, 0.5), None, (0, -180), (900, 40)), image("#0b141cff", "round")], [
                obj("Fill", [full(), image(ACCENT, "round", raycast=False, fill_method=1, fill_amount=0)]),
                obj("Percent", [rect((0.5, 0), None, (0, -50), (300, 50), (0.5, 1)), text("0%", 30)]),
            ], active=False),
            push_button("MoreGames", "MORE GAMES", (-40, 40), (300, 80), [call("Splash", "More_Apps", component="Splash")],
                        amin=(1, 0), font=28),
        ], color="#13324aff", active=False),
        panel("Privacy", [
            obj("Box", [rect((0.5, 0.5), None, (0, 0), (1300, 720)), image(BOX, "round")], [
                obj("Title", [rect((0.5, 1), None, (0, -50), (1100, 90), (0.5, 1)), text("BEFORE YOU PLAY", 56, ACCENT, True)]),
                obj("Notice", [rect((0.5, 0.5), None, (0, 40), (1100, 300)), text(
                    "Zorvo Rickshaw keeps your progress on this device. It shows our own promotions "
                    "and never sends your data anywhere. Please read and agree to the privacy policy.", 34)]),
                push_button("Policy", "PRIVACY POLICY", (-220, -230), (380, 90),
                            [call("Splash", "Pivacy_policy", component="Splash")], font=30),
                push_button("Agree", "AGREE", (220, -230), (380, 90),
                            [call("Splash", "Agree", component="Splash")], color=GREEN, font=36),
                obj("PolicyNote", [rect((0.5, 0), None, (0, 40), (1200, 50), (0.5, 0)), text("", 28, ACCENT)], active=False),
            ]),
        ], color=BG, active=False),
    ]
    return {"objects": [
        obj("RenderSettings", [{"type": "RenderSettings", "fields": {"sky": "clear_day"}}]),
        camera(),
        obj("Splash", [{"type": "Splash", "fields": {"Privacy": s + "Privacy", "splashe": s + "Splashe",
                                                     "PolicyNote": s + "Privacy/Box/PolicyNote"}},
                       {"type": "LoadingBar", "fields": {"bar": s + "Splashe/Bar", "fill": s + "Splashe/Bar/Fill",
                                                         "percent": s + "Splashe/Bar/Percent"}}]),
        canvas("Canvas", children, extra=[{"type": "KeyBindings", "fields": {"bindings": bindings}}]),
        focus_layer("", bindings),
        house_ads_host(),
    ]}


def spinner(pos):
    """The busy ring of the loading panels (LoadingSpinner turns it on real time)."""
    return obj("Spinner", [rect((0.5, 0.5), None, pos, (110, 110)),
                           image(ACCENT, "ring", raycast=False, fill_method=3, fill_amount=0),
                           {"type": "LoadingSpinner"}])


def loading_scene():
    return {"objects": [
        obj("RenderSettings", [{"type": "RenderSettings", "fields": {"sky": "clear_day"}}]),
        camera(),
        obj("Loader", [{"type": "splashlaoding"}, {"type": "LoadingScript"},
                       {"type": "LoadingBar", "fields": {"bar": "Canvas/Bar", "fill": "Canvas/Bar/Fill",
                                                         "percent": "Canvas/Bar/Percent"}}]),
        canvas("Canvas", [
            obj("Back", [full(), image("#13324aff")]),
            obj("Title", [rect((0.5, 0.5), None, (0, 60), (1400, 160)), text("LOADING", 90, ACCENT, True)]),
            spinner((0, 200)),
            obj("Bar", [rect((0.5, 0.5), None, (0, -120), (900, 40)), image("#0b141cff", "round")], [
                obj("Fill", [full(), image(ACCENT, "round", raycast=False, fill_method=1, fill_amount=0)]),
                obj("Percent", [rect((0.5, 0), None, (0, -50), (300, 50), (0.5, 1)), text("0%", 30)]),
            ], active=False),
        ]),
    ]}


def level_grid(name, title, count, select_op, menu_path, back_to):
    buttons = []
    per_row = 5
    for k in range(count):
        row, col = divmod(k, per_row)
        x = (col - (min(count, per_row) - 1) / 2) * 260
        y = 120 - row * 230
        buttons.append(obj("Level%d" % (k + 1), [
            rect((0.5, 0.5), None, (x, y), (220, 190)),
            image("#3f5266ee", "round", raycast=False),
            button([call(MENU, select_op, k, M), call(MENU, "Waitloading", component=M), call(MENU, "Gameplay", component=M)],
                   interactable=False),
        ], [
            obj("Lock", [full(), image("#000000aa", "round", raycast=False)], [
                obj("Label", [rect((0.5, 0), None, (0, 14), (200, 40), (0.5, 0)), text("LOCKED", 26, "#c9d3dd")])]),
            obj("Number", [full(), text(str(k + 1), 72, bold=True)]),
        ]))
    return panel(name, [
        obj("Title", [rect((0.5, 1), None, (0, -150), (1200, 100), (0.5, 1)), text(title, 64, ACCENT, True)]),
        obj("Grid", [rect((0.5, 0.5), None, (0, 0), (1400, 600))], buttons),
        push_button("Back", "BACK", (40, 40), (240, 90), [call(MENU, "EnablePannel", menu_path + back_to, M)], amin=(0, 0)),
    ], color=BG)


def vehicle_tuning(scene, path):
    """The tuning a vehicle template sets (each template names the fields the bars show)."""
    template = {"children": scene["objects"]}
    for name in path.split("/"):
        template = next(o for o in template.get("children", []) if o["name"] == name)
    for c in template["components"]:
        if c["type"] == "VehicleController":
            tuning = c.get("fields", {}).get("tuning", {})
            missing = [k for k in STAT_FULL if k not in tuning]
            if missing:
                raise SystemExit("%s: give its tuning %s for the garage's stat bars" % (path, ", ".join(missing)))
            return tuning
    raise SystemExit("%s has no VehicleController" % path)


def stats_panel(k, stats, tuning):
    bars = []
    rows = [("max_speed", "TOP SPEED", "%d km/h" % round(tuning["max_speed"])),
            ("engine_force", "PICK-UP", None), ("grip", "GRIP", None)]
    for i, (key, caption, value) in enumerate(rows):
        y = -120 - i * 80
        fill = round(min(1.0, tuning[key] / STAT_FULL[key]), 3)
        bars.append(obj(caption.replace(" ", "").replace("-", ""), [rect((0, 1), None, (30, y), (400, 60), (0, 1))], [
            obj("Caption", [rect((0, 0.5), None, (0, 0), (160, 60), (0, 0.5)), text(caption, 28, align=3)]),
            obj("Bar", [rect((0, 0.5), None, (170, 0), (220, 28), (0, 0.5)), image("#0b141cff", "round", raycast=False)], [
                obj("Fill", [full(), image(ACCENT, "round", raycast=False, fill_method=1, fill_amount=fill)])] +
                ([obj("Value", [full(), text(value, 22, "#ffffff", True)])] if value else [])),
        ]))
    return obj("Stats%d" % k, [rect((0, 0.5), None, (230, 60), (460, 400), (0, 0.5)), image(BOX, "round", raycast=False)], [
        obj("Title", [rect((0.5, 1), None, (0, -20), (420, 70), (0.5, 1)), text(stats["title"], 34, ACCENT, True)]),
    ] + bars, active=False)


def main_scene(scene):
    fields = manager_fields(scene)
    vehicles = fields["Vehicles"]
    careers = len(fields.get("_levelHandler", []))
    stunts = len(fields.get("_stuntmode", []))
    if len(vehicles) > len(VEHICLE_STATS):
        raise SystemExit("add garage content for every vehicle template (%d templates)" % len(vehicles))
    c = "Canvas/"
    p = c + "Panels/"
    bindings = []
    # Escape (and pad B) goes back: the first shown control in this list wins, so open
    # dialogs come before the panels under them.
    back = ["Escape", "PadB"]
    bind(bindings, back, c + "ExitDialog/Box/No")
    bind(bindings, back, c + "RatePanel/Box/Later")
    bind(bindings, back, c + "PromoPanel/Box/Later")
    bind(bindings, back, p + "Mode/Back")
    bind(bindings, back, p + "Career/Back")
    bind(bindings, back, p + "Stunt/Back")
    bind(bindings, back, p + "Garage/Back")
    bind(bindings, back, p + "Home/Exit")
    bind(bindings, back, p + "Start/Exit")
    bind(bindings, ["Return", "PadA"], p + "Start/Tap")

    home = panel("Home", [
        obj("Title", [rect((0.5, 1), None, (0, -150), (1400, 150), (0.5, 1)), text("ZORVO RICKSHAW", 96, ACCENT, True)]),
        push_button("Play", "PLAY", (0, 60), (460, 120), [call(MENU, "EnablePannel", p + "Mode", M)], color=GREEN, font=52),
        push_button("Garage", "GARAGE", (0, -90), (460, 110), [
            call(MENU, "EnablePannel", p + "Garage", M), call(MENU, "VehilceSelection", 0, M),
            call(p + "Garage/Stats/Stats0", "SetActive", True)] + [
            call(p + "Garage/Stats/Stats%d" % k, "SetActive", False) for k in range(1, len(vehicles))], font=44),
        push_button("MusicOn", "MUSIC ON", (-330, -230), (300, 80), [call(MENU, "on", component=M), call(MENU, "MUSIC", component=M)], font=28),
        push_button("MusicOff", "MUSIC OFF", (0, -230), (300, 80), [call(MENU, "off", component=M)], font=28),
        push_button("Exit", "EXIT", (330, -230), (300, 80), [call(c + "ExitDialog", "SetActive", True)], font=28),
        push_button("Privacy", "PRIVACY", (-360, 130), (300, 70), [call(MENU, "privacy", component=M)], amin=(0.5, 0), font=26),
        push_button("Rate", "RATE US", (0, 130), (300, 70), [call(MENU, "rate", component=M)], amin=(0.5, 0), font=26),
        push_button("More", "MORE GAMES", (360, 130), (300, 70), [call(MENU, "more", component=M)], amin=(0.5, 0), font=26),
    ], color="#00000066", components=[
        # The music pair lights the one in force.
        {"type": "MusicSwitch", "fields": {"source": "Music", "on_button": p + "Home/MusicOn", "off_button": p + "Home/MusicOff"}},
    ])
    start = panel("Start", [
        obj("Title", [rect((0.5, 0.5), None, (0, 160), (1400, 170)), text("ZORVO RICKSHAW", 110, ACCENT, True)]),
        push_button("Tap", "TAP TO START", (0, -80), (560, 130), [call(MENU, "EnablePannel", p + "Home", M)], color=GREEN, font=50),
        push_button("Exit", "EXIT", (-40, 40), (200, 80), [call(c + "ExitDialog", "SetActive", True)], amin=(1, 0), font=28),
    ], color="#00000055")
    loading = panel("Loading", [
        obj("Title", [rect((0.5, 0.5), None, (0, 40), (1400, 160)), text("LOADING", 90, ACCENT, True)]),
        obj("Hint", [rect((0.5, 0.5), None, (0, -80), (1400, 80)), text("Park inside the zone to pick up and drop off", 36)]),
        spinner((0, -200)),
    ], color="#13324aff", components=[{"type": "ShowIntersetial"}, {"type": "PANEL_ADS"}])
    mode = panel("Mode", [
        obj("Title", [rect((0.5, 1), None, (0, -150), (1200, 100), (0.5, 1)), text("CHOOSE A MODE", 64, ACCENT, True)]),
        push_button("Career", "CAREER", (-450, 0), (380, 260), [
            call(MENU, "ModeSelection", 0, M), call(MENU, "LevelSelectionUnlock", component=M),
            call(MENU, "EnablePannel", p + "Career", M)], font=48),
        push_button("Free", "FREE MODE", (0, 0), (380, 260), [
            call(MENU, "ModeSelection", 1, M), call(MENU, "Waitloading", component=M), call(MENU, "Gameplay", component=M)], font=48),
        push_button("Stunt", "STUNTS", (450, 0), (380, 260), [
            call(MENU, "ModeSelection", 2, M), call(MENU, "LevelSelectionUnlock_Mode2", component=M),
            call(MENU, "EnablePannel", p + "Stunt", M)], font=48),
        push_button("Back", "BACK", (40, 40), (240, 90), [call(MENU, "EnablePannel", p + "Home", M)], amin=(0, 0)),
    ], color=BG)
    garage = obj("Garage", [full()], [
        obj("Title", [rect((0.5, 1), None, (0, -40), (1000, 100), (0.5, 1)), text("GARAGE", 64, ACCENT, True)]),
        push_button("Left", "<", (60, 0), (130, 160), [call(MENU, "GunSelection_left", component=M)], amin=(0, 0.5), font=80),
        push_button("Right", ">", (-60, 0), (130, 160), [call(MENU, "GunSelection_Right", component=M)], amin=(1, 0.5), font=80),
        obj("Stats", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [stats_panel(k, VEHICLE_STATS[k], vehicle_tuning(scene, vehicles[k])) for k in range(len(vehicles))]),
        obj("Lock", [rect((0.5, 0), None, (0, 390), (300, 70), (0.5, 0)), image("#000000aa", "round", raycast=False)],
            [obj("Label", [full(), text("LOCKED", 34, "#ff8a80", True)])], active=False),
        obj("Price", [rect((0.5, 0), None, (0, 310), (400, 70), (0.5, 0)), text("", 48, ACCENT, True)], active=False),
        push_button("Buy", "BUY", (0, 190), (380, 100), [call(MENU, "GunBuyButton", component=M)], amin=(0.5, 0), color=GREEN,
                    font=44, active=False),
        push_button("Select", "SELECT", (0, 190), (380, 100), [call(MENU, "GunSelection", component=M),
                                                               call(p + "Garage/Selected", "SetActive", True)],
                    amin=(0.5, 0), font=44, active=False),
        obj("Selected", [rect((0.5, 0), None, (0, 120), (600, 60), (0.5, 0)), text("SELECTED FOR THE NEXT DRIVE", 28, "#9be7a8")],
            active=False),
        obj("Message", [rect((0.5, 0.5), None, (0, 330), (900, 90)), image("#7a1f1fee", "round", raycast=False),
                        text("Not enough coins: finish levels to earn more", 32)], active=False),
        push_button("Back", "BACK", (40, 40), (240, 90), [
            call(MENU, "PlayerFalse", component=M), call(p + "Garage/Selected", "SetActive", False),
            call(MENU, "EnablePannel", p + "Home", M)], amin=(0, 0)),
    ], active=False)
    # The loading panel comes last so it draws over the level grid that starts a level.
    panels = obj("Panels", [full()], [
        home, start, mode,
        level_grid("Career", "CAREER LEVELS", careers, "Level_Selection", p, "Mode"),
        level_grid("Stunt", "STUNT LEVELS", stunts, "Level_Selection_stunt", p, "Mode"),
        garage, loading,
    ])
    top = obj("TopBar", [rect((1, 1), None, (-30, -30), (300, 80), (1, 1)), image("#0f1720cc", "round", raycast=False)], [
        obj("Coin", [rect((0, 0.5), None, (20, 0), (50, 50), (0, 0.5)), image(ACCENT, "circle", raycast=False)]),
        obj("CoinsText", [rect((0, 0), (1, 1), (30, 0), (-80, 0)), text("0", 40, bold=True)]),
    ])
    exit_dialog = panel("ExitDialog", [
        obj("Box", [rect((0.5, 0.5), None, (0, 120), (900, 420)), image(BOX, "round")], [
            obj("Title", [rect((0.5, 0.5), None, (0, 90), (800, 100)), text("Leave the game?", 56, ACCENT, True)]),
            push_button("Yes", "QUIT", (-200, -80), (300, 100), [call(MENU, "Quit", component=M)]),
            push_button("No", "STAY", (200, -80), (300, 100), [call(MENU, "NOEXIT", component=M),
                                                                call(c + "ExitDialog", "SetActive", False)], color=GREEN),
        ]),
    ], color="#000000aa", components=[{"type": "PanelAd", "fields": {"bannerType": 1, "adPosition": 1}}])
    rate_panel = panel("RatePanel", [
        obj("Box", [rect((0.5, 0.5), None, (0, 0), (1000, 460)), image(BOX, "round")], [
            obj("Title", [rect((0.5, 0.5), None, (0, 110), (900, 160)), text("Enjoying the rides? Rate Zorvo Rickshaw!", 46, ACCENT, True)]),
            push_button("Now", "RATE NOW", (-220, -110), (360, 100), [call(MENU, "RateNow", component="MenuExtras")], color=GREEN),
            push_button("Later", "LATER", (220, -110), (360, 100), [call(MENU, "RateLater", component="MenuExtras")]),
        ]),
    ], color="#000000aa")
    promo_panel = panel("PromoPanel", [
        obj("Box", [rect((0.5, 0.5), None, (0, 0), (1200, 520)), image(BOX, "round")], [
            obj("Title", [rect((0.5, 0.5), None, (0, 160), (1100, 100)), text("MORE WAYS TO DRIVE", 54, ACCENT, True)]),
            push_button("Free", "FREE MODE", (-280, 10), (460, 120), [call(MENU, "Promote", "free", "MenuExtras")], font=40),
            push_button("Stunt", "STUNT LEVELS", (280, 10), (460, 120), [call(MENU, "Promote", "stunt", "MenuExtras")], font=40),
            push_button("Later", "LATER", (0, -170), (300, 90), [call(MENU, "ClosePromo", component="MenuExtras")]),
        ]),
    ], color="#000000aa")
    menu_fields = {
        "MainMenuPannels": [p + n for n in ("Home", "Loading", "Start", "Mode", "Career", "Stunt", "Garage")],
        "Players": ["Showroom/VehicleRoot/Vehicle%d" % k for k in range(len(vehicles))],
        "Levels": [p + "Career/Grid/Level%d" % (k + 1) for k in range(careers)],
        "Stunt_Level": [p + "Stunt/Grid/Level%d" % (k + 1) for k in range(stunts)],
        "Gunlock": p + "Garage/Lock",
        "WeaponBuyButton": p + "Garage/Buy",
        "WeaponSelectButton": p + "Garage/Select",
        "SelectedNote": p + "Garage/Selected",
        "weaponsPrize": p + "Garage/Price",
        "coinsText": c + "TopBar/CoinsText",
        "weaponCost": [VEHICLE_STATS[k]["price"] for k in range(len(vehicles))],
        "_soundsList": ["audio/menu_theme.ogg", "audio/menu_theme_b.ogg", "audio/menu_theme_c.ogg"],
        "_mainSource": "Music",
        "Specifications": [p + "Garage/Stats/Stats%d" % k for k in range(len(vehicles))],
        "showMesssage": p + "Garage/Message",
    }
    extras = {
        "ratePanel": c + "RatePanel",
        "promoPanel": c + "PromoPanel",
        "promotions": [
            {"opens": "free", "panel": p + "Mode", "mode": 1},
            {"opens": "stunt", "panel": p + "Stunt", "mode": 2},
            {"opens": "career", "panel": p + "Career", "mode": 0},
            {"opens": "garage", "panel": p + "Garage", "vehicle": 1},
        ],
    }
    showroom = obj("Showroom", [], [
        obj("Floor", [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": "#3a4654"}}],
            position=[0, -0.1, 0], scale=[7, 0.2, 7]),
        obj("Ground", [{"type": "MeshRenderer", "fields": {"mesh": "box", "color": "#6f7f6a"}}],
            position=[0, -0.6, 0], scale=[300, 1, 300]),
        obj("VehicleRoot", [], [showroom_model(scene, v, "Vehicle%d" % k) for k, v in enumerate(vehicles)],
            position=[0, 0, 0]),
    ])
    return {"objects": [
        obj("RenderSettings", [{"type": "RenderSettings", "fields": {"sky": "clear_day"}}]),
        obj("Sun", [{"type": "Light"}], rotation=[50, -30, 0]),
        showroom,
        camera("ShowroomCamera", (0, 2.4, -7.5), (12, 0, 0),
               [{"type": "MainMenu", "fields": {"vehicleRoot": "Showroom/VehicleRoot"}}]),
        obj("Music", [{"type": "AudioSource", "fields": {"clip": "audio/menu_theme.ogg", "loop": True, "music": True,
                                                           "volume": 0.5}}]),
        obj("Clicks", [{"type": "AudioSource", "fields": {"play_on_awake": False}}, {"type": "ButtonClicks"}]),
        obj(MENU, [{"type": M, "fields": menu_fields}, {"type": "MenuExtras", "fields": extras}]),
        canvas("Canvas", [top, panels, exit_dialog, rate_panel, promo_panel],
               extra=[{"type": "KeyBindings", "fields": {"bindings": bindings}}]),
        focus_layer("", bindings),
    ]}


def write(name, scene):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    scene = gameplay_scene()
    write("Zorvo_Splash", splash_scene())
    write("Zorvo_Loading", loading_scene())
    write("Zorvo_Main", main_scene(scene))


if __name__ == "__main__":
    main()
