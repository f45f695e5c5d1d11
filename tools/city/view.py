#!/usr/bin/env python3
"""Renders the generated city into a PNG, to look at it.

Builds a throw-away asset folder holding a viewing scene (sky, sun, one camera) that carries
the objects of assets/city/city.json, and lets the game draw it offscreen:

    python3 tools/city/view.py [--game build/app/zorvo] [--out city.png]
                               [--camera X Y Z] [--look PITCH YAW] [--fov DEG]

The default camera looks straight down on the whole city from high above.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "zorvo"))
    ap.add_argument("--out", default="city.png")
    ap.add_argument("--camera", type=float, nargs=3, default=[0, 1000, 0])
    ap.add_argument("--look", type=float, nargs=2, default=[90, 0], help="pitch and yaw in degrees")
    ap.add_argument("--fov", type=float, default=42)
    ap.add_argument("--size", default="1024x1024")
    ap.add_argument("--fog", action="store_true", help="keep the sky's fog")
    args = ap.parse_args()

    with open(os.path.join(ROOT, "assets", "city", "city.json"), encoding="utf-8") as f:
        city = json.load(f)["objects"]
    scene = {"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "fields": {"sky": "clear_day", "fog": args.fog}}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
        {"name": "Eye", "position": args.camera, "rotation": [args.look[0], args.look[1], 0],
         "components": [{"type": "Camera", "fields": {"field_of_view": args.fov, "far_clip": 4000}}]},
    ] + city}
    with tempfile.TemporaryDirectory() as tmp:
        # The real assets beside the viewing scene, so meshes, fonts and skies resolve.
        for entry in os.listdir(os.path.join(ROOT, "assets")):
            if entry != "scenes":
                os.symlink(os.path.join(ROOT, "assets", entry), os.path.join(tmp, entry))
        os.makedirs(os.path.join(tmp, "scenes"))
        with open(os.path.join(tmp, "scenes", "CityView.json"), "w", encoding="utf-8") as f:
            json.dump(scene, f)
        env = dict(os.environ, ZORVO_ASSETS=tmp, ZR_ASSETS=tmp)
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        data = os.path.join(tmp, "data")
        cmd = [args.game, "--scene", "CityView", "--frames", "3", "--size", args.size, "--data-dir", data,
               "--screenshot", os.path.abspath(args.out)]
        r = subprocess.run(cmd, env=env)
        if r.returncode != 0:
            sys.exit("view: the game stopped with %d" % r.returncode)
    print("view: wrote", args.out)


if __name__ == "__main__":
    main()
