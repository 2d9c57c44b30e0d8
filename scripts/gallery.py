#!/usr/bin/env python3
"""Takes the screenshots of docs/gallery/ with the game's executable on a private X server (Xvfb),
drawn by Mesa's software rasteriser, as a player would see them at 1280 x 720, and the first yard
also on the screens of phones held upright and of a large monitor.

    scripts/gallery.py [EXE]      # default build/release/app/helicopter-factory

Most shots play the first yard with a pointer script from docs/gallery/input/ (the built-in walk, or a
short walk to a station) and keep the last frame. The showroom is a scene this script writes into a
copy of the assets: the models side by side and a finished helicopter, whose fillable parts are shown
whole and whose rotors are in place, as the yard shows it once every box is in.
"""

import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "docs", "gallery")
WALK = "assets/input/walk_to_collector.txt"

# name, scene (None: the boot), frames, pointer script (from the repository's root), what it shows,
# and optionally more arguments for the executable
SHOTS = [
    ("loading", None, 5, None, "the loading view while the boot runs"),
    ("start", "Level1", 90, WALK, "the first yard as it opens"),
    ("iron", "Level1", 540, WALK, "the forklift's load at the iron pick-up"),
    ("factories", "Level1", 1200, WALK, "crates from the factories"),
    ("helicopter", "Level1", 1400, WALK, "a delivery filling the helicopter"),
    ("sale", "Level1", 450, "docs/gallery/input/board.txt", "the sell area, the customer and the stock board"),
    ("upgrades", "Level1", 450, "docs/gallery/input/upgrade.txt", "the upgrade area and its panel"),
    ("second-yard", "Level2", 90, WALK, "the second yard"),
    ("fence", "Level1", 420, "docs/gallery/input/fence.txt", "the first yard's fence, the meadow and the country road"),
    ("runner", "Level2", 570, "docs/gallery/input/runner.txt", "the runner laid behind the second yard's gate"),
    ("showroom", "Showroom", 30, None, "the models and a finished helicopter"),
    ("coin-runner", None, 480, "assets/input/coin_runner_win_level1.txt", "the coin runner's first level, coins flying to the counter",
     ["--boot-into", "CoinRunner"]),
]
# The yard framed for screens of every shape: phones held upright, monitors.
for size in ("720x1280", "1080x1920", "1280x720", "1920x1080"):
    SHOTS.append(("screen-" + size, "Level1", 1400, WALK, "the first yard on a %s screen" % size, ["--resolution", size]))


def built_helicopter(assets):
    """The helicopter template as it stands once complete: every part whole, rotors in place."""
    with open(os.path.join(assets, "templates", "Helicopter.json")) as f:
        heli = json.load(f)
    root = heli["root"]
    origin = root.get("position", [0, 0, 0])

    def visit(o):
        comps = o.get("components", [])
        part = next((c for c in comps if c["type"] == "VehiclePart"), None)
        moved = next((c for c in comps if c["type"] == "VehiclePartAnimations"), None)
        if part:
            o["components"] = [c for c in comps if c["type"] != "VehiclePart"]
            for c in o["components"]:
                if c["type"] == "MeshRenderer":
                    name = os.path.basename(c["fields"]["material"])
                    c["fields"]["material"] = "asset:materials/built/" + name
            o["children"] = [k for k in o.get("children", []) if k.get("name") != "Wire Frame"]
        if moved:
            f = moved["fields"]
            o["position"] = [f["startPosition"][i] - origin[i] for i in range(3)]
            o["rotation"] = f["startRotation"]
            o.pop("active", None)
            o["components"] = [c for c in comps if c["type"] != "VehiclePartAnimations"]
        for k in o.get("children", []):
            visit(k)

    visit(root)
    root.pop("position", None)
    return heli


def showroom(assets):
    """Writes the showroom scene, its build list and the finished helicopter into `assets`."""
    os.makedirs(os.path.join(assets, "materials", "built"), exist_ok=True)
    for name in os.listdir(os.path.join(assets, "materials", "helicopter")):
        with open(os.path.join(assets, "materials", "helicopter", name)) as f:
            m = json.load(f)
        m["fields"].pop("vectors", None)  # no dissolve: the part whole
        with open(os.path.join(assets, "materials", "built", name), "w") as f:
            json.dump(m, f)
    with open(os.path.join(assets, "templates", "HelicopterBuilt.json"), "w") as f:
        json.dump(built_helicopter(assets), f)

    def at(name, template, position, rotation=(0, 0, 0), scale=None):
        o = {"name": name, "template": "asset:templates/" + template, "position": list(position), "rotation": list(rotation)}
        if scale:
            o["scale"] = [scale] * 3
        return o
    objects = [
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "asset:materials/Ground.json"}}]},
        {"name": "Pad", "position": [0, 0.01, 0.5], "scale": [12, 0.02, 5.6],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "asset:materials/Asphalt.json"}}]},
        at("Helicopter", "HelicopterBuilt.json", (0.8, 0, 0.5), (0, -15, 0)),
        {"name": "Forklift", "position": [-6.2, 0, -3.2], "rotation": [0, 35, 0], "children": [
            {"name": "Model", "template": "asset:templates/models/Forklift.json"},
            {"name": "Platform", "position": [1.9, 0.05, 0], "children": [{"name": "Forks", "template": "asset:templates/models/Forks.json"}]}]},
        at("Worker", "models/Worker.json", (-1.6, 0, -4.4), (0, 200, 0)),
        at("Customer", "models/Customer.json", (0.2, 0, -4.6), (0, 160, 0)),
        at("Coin", "Coin.json", (4.6, 0.2, -5.2), (70, 0, 0), 1.6),
    ]
    for i, colour in enumerate(["Green", "Orange", "Pink", "Red", "Blue"]):
        objects.append(at(colour + " Crate", "models/Crate%s.json" % colour, (2.0 + 0.75 * i, 0.25, -4.0), (0, 15 * i, 0), 0.5))
    for i in range(3):
        objects.append(at("Ingot %d" % i, "Iron.json", (2.6 + 0.65 * i, 0.08, -5.3), (0, 10, 0)))
    objects += [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {
            "color": [1, 0.96, 0.88, 1], "intensity": 0.5, "ambientColor": [0.62, 0.68, 0.78, 1], "groundColor": [0.5, 0.47, 0.42, 1]}}]},
        {"name": "Main Camera", "position": [0, 7.5, -14.5], "rotation": [24, 0, 0],
         "components": [{"type": "Camera", "fields": {"main": True, "fieldOfView": 40, "backgroundColor": [0.8, 0.91, 1, 1],
                                                        "skyColor": [0.42, 0.68, 0.98, 1]}}]},
    ]
    with open(os.path.join(assets, "scenes", "Showroom.json"), "w") as f:
        json.dump({"objects": objects}, f)
    with open(os.path.join(assets, "build.json")) as f:
        build = json.load(f)
    build["scenes"].append("scenes/Showroom.json")
    with open(os.path.join(assets, "build.json"), "w") as f:
        json.dump(build, f)


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "app", "helicopter-factory")
    if not shutil.which("xvfb-run"):
        sys.exit("gallery: xvfb-run is missing (scripts/setup installs it)")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        assets = os.path.join(work, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        showroom(assets)
        for name, scene, frames, script, what, *more in SHOTS:
            png = os.path.join(OUT, name + ".png")
            flat = [a for args in more for a in args]
            screen = flat[flat.index("--resolution") + 1] if "--resolution" in flat else "1280x720"
            command = ["xvfb-run", "-a", "-s", "-screen 0 %sx24" % screen, exe, "--assets", assets, "--frames", str(frames),
                       "--seed", "1", "--data-dir", os.path.join(work, "data-" + name), "--screenshot", png]
            if scene:
                command += ["--scene", scene]
            if script:
                command += ["--input", os.path.join(ROOT, script)]
            for args in more:
                command += args
            run = subprocess.run(command, env=dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1"), capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit("gallery: %s failed:\n%s%s" % (name, run.stdout, run.stderr))
            print("wrote", os.path.relpath(png, ROOT), "-", what)


if __name__ == "__main__":
    main()
