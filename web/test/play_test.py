#!/usr/bin/env python3
"""The web build played in a real browser, by touch only: headless Chromium loads the built
page from a local server, agrees to the privacy policy, opens career level 1 from the menu,
skips the call, starts, answers the phone, drives with the pedals held by two fingers at
once, loses the WebGL context and gets it back (the game draws again and the level runs on),
pauses and resumes, then reloads the page and finds the progress kept. The game's
state at each step comes through the page's test hook (the developer console). Screenshots
go to the output folder. Fails (never skips) when the browser offers no WebGL 2.

    play_test.py SITE_DIR [OUT_DIR]
"""
import struct
import sys
import tempfile
import traceback
import zlib
from pathlib import Path

from browser import Failure, Page, Server, start_browser

P = "Canvas/Panels/"


def png_pixels(data):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG, unfiltered."""
    pos, chunks = 8, {}
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + n])
        pos += 12 + n
    w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
    if depth != 8 or colour not in (2, 6):
        raise Failure(f"unexpected screenshot format (depth {depth}, colour type {colour})")
    ch = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride, rows, prev = w * ch, [], bytearray(w * ch)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b, c = prev[i], prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, ch, rows


def pixel_spread(png):
    """The standard deviation of a screenshot's grey levels (every 4th pixel): a blank or
    one-colour frame is near 0."""
    w, h, ch, rows = png_pixels(png)
    values = [0.299 * r[x] + 0.587 * r[x + 1] + 0.114 * r[x + 2]
              for r in rows[::4] for x in range(0, w * ch, 4 * ch)]
    mean = sum(values) / len(values)
    return (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5


class PlayTest:
    def __init__(self, site, out):
        self.site, self.out = Path(site), Path(out)
        self.out.mkdir(parents=True, exist_ok=True)
        self.passed, self.failed = 0, 0

    def check(self, what, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok: {what}")
        else:
            self.failed += 1
            raise Failure(f"{what}" + (f": {detail}" if detail else ""))

    def shot(self, page, name):
        page.screenshot(self.out / f"{name}.png")

    def run(self):
        server = Server(self.site)
        profile = tempfile.mkdtemp(prefix="zorvo-web-profile-")
        driver = start_browser(profile)
        page = Page(driver)
        try:
            driver.get(server.url)
            page.wait_ready()
            renderer = page.js("return zrTest.renderer") or ""
            self.check("the browser offers WebGL 2", bool(renderer), "no renderer")
            print(f"GL renderer: {renderer}")
            self.first_visit(page)
            self.second_visit(page, server)
        except Failure:
            self.failed += 1 if self.failed == 0 else 0
            self.shot(page, "failure")
            print(f"FAILED: {sys.exc_info()[1]}\npage log:\n{page.log_tail()}", file=sys.stderr)
        except Exception:
            self.failed += 1
            traceback.print_exc()
            try:
                self.shot(page, "failure")
                print(f"page log:\n{page.log_tail()}", file=sys.stderr)
            except Exception:
                pass
        finally:
            driver.quit()
            server.close()
        print(f"web: {self.passed} passed, {self.failed} failed")
        return 0 if self.failed == 0 and self.passed > 0 else 1

    def first_visit(self, page):
        page.wait_active("Canvas/Privacy/Box/Agree", 30)
        self.shot(page, "1-consent")
        page.tap("Canvas/Privacy/Box/Agree")
        page.wait_scene("Zorvo_Main", 60)
        self.check("agreeing by touch opens the menu", page.scene() == "Zorvo_Main")
        page.wait_active(P + "Start/Tap", 30)
        self.shot(page, "2-menu")
        page.tap(P + "Start/Tap")
        page.wait_active(P + "Home/Play", 10)
        page.tap(P + "Home/Play")
        page.wait_active(P + "Mode/Career", 10)
        page.tap(P + "Mode/Career")
        page.wait_active(P + "Career/Grid/Level1", 10)
        self.shot(page, "3-career")
        page.tap(P + "Career/Grid/Level1")
        page.wait_scene("Zorvo_Lastscene", 60)
        self.check("career level 1 opens", True)
        page.wait_active("Canvas/CallHUD1/Skip", 60)
        page.tap("Canvas/CallHUD1/Skip")
        page.wait_active("Canvas/StartButton/StartButton1", 20)
        self.shot(page, "4-start")
        page.tap("Canvas/StartButton/StartButton1")
        page.wait_until("the level timer runs", lambda: page.query("get Manager.Zorvo_GameManager.TimeCount") is True, 20)
        self.check("START starts the level timer", True)
        # A thumb needs 9 mm; a phone's browser lays out about 160 CSS pixels to the inch.
        pause = page.query("touch-rect Canvas/PauseButton")
        scale = page.js("const c = document.getElementById('canvas'); return c.width / c.getBoundingClientRect().width;")
        self.check("the pause button takes touches over 9 mm each way",
                   min(pause["w"], pause["h"]) >= 9 / 25.4 * 160 * scale - 0.5, f"{pause}")
        # A slow machine's steps take game time too: the level's minute is made ten, so the
        # clock cannot run out under the checks that follow.
        self.level = page.query("get Manager.Zorvo_GameManager.LevelCount")
        page.console(f"set Manager.Zorvo_GameManager._levelHandler[{self.level}].Timer 600")
        page.wait_active("Canvas/Phonebtn", 30)
        page.tap("Canvas/Phonebtn")
        page.wait_until("play resumes after the call", lambda: page.query("timescale") == 1, 20)
        # Two thumbs at once: the gas pedal and steering.
        self.drive(page, ["Canvas/VehicleControls/Gas", "Canvas/VehicleControls/Right"],
                   "holding the gas pedal by touch drives the rickshaw")
        self.check_drawn(page, "5-driving", "the gameplay frame is not blank")
        self.context_restore(page)
        self.tilt(page)
        self.safe_area(page)
        page.tap("Canvas/PauseButton")
        page.wait_active("Canvas/Pause_Pannel", 10)
        self.check("the pause button pauses", page.query("pause-held") is True)
        self.shot(page, "6-paused")
        page.tap("Canvas/Pause_Pannel/Box/Resume")
        page.wait_until("resume", lambda: not page.active("Canvas/Pause_Pannel"), 10)
        self.check("resume goes on playing", page.query("pause-held") is False)
        # Going to the background pauses the level (the phone's app switch).
        page.js("Module._zr_web_background(1)")
        self.check("hiding the page opens the pause panel", page.active("Canvas/Pause_Pannel"))
        page.js("Module._zr_web_background(0)")
        page.tap("Canvas/Pause_Pannel/Box/Resume")
        page.wait_until("resume after the background", lambda: not page.active("Canvas/Pause_Pannel"), 10)
        page.wait_until("the agreement reaches storage",
                        lambda: page.js("return Module.zrSync && Module.zrSync.stored > 0"), 20)

    def drive(self, page, pedals, what):
        """Holds the pedals by touch until the rickshaw has gone a metre."""
        start = page.query("pos tag:Player")

        def moved():
            now = page.query("pos tag:Player")
            return sum((a - b) ** 2 for a, b in zip(start, now)) ** 0.5 > 1.0
        page.hold_until(pedals, "the rickshaw moves a metre", moved, 60)
        self.check(what, True)

    def check_drawn(self, page, name, what):
        self.shot(page, name)
        spread = pixel_spread((self.out / f"{name}.png").read_bytes())
        self.check(what, spread > 8, f"pixel spread {spread:.1f}")
        return spread

    def context_restore(self, page):
        """The WebGL context lost mid-level and given back: the game makes its GPU objects
        again and draws; the level runs on throughout."""
        made = "log-count render: GL context made again"
        before = int(page.console(made))
        page.js("window.zrLoseContext = document.getElementById('canvas').getContext('webgl2')"
                ".getExtension('WEBGL_lose_context'); zrLoseContext.loseContext();")
        page.wait_until("the page sees the context lost", lambda: page.js("return zrTest.contextLosses") == 1, 10)
        self.check("a lost context leaves the level running",
                   page.scene() == "Zorvo_Lastscene" and page.query("pause-held") is False)
        self.shot(page, "5b-context-lost")
        page.js("zrLoseContext.restoreContext()")
        page.wait_until("the game makes its GPU objects again", lambda: int(page.console(made)) == before + 1, 30)
        self.check("the restored context is made again once", True)
        clock = f"get Manager.Zorvo_GameManager._levelHandler[{self.level}].Timer"
        left = page.query(clock)
        page.wait_until("the level's clock runs on", lambda: page.query(clock) < left - 1, 30)
        self.check("after the restore the level still runs",
                   page.query("get Manager.Zorvo_GameManager.TimeCount") is True and page.scene() == "Zorvo_Lastscene")
        self.check_drawn(page, "5c-context-restored", "the frame after the restore is not blank")

    def orientation(self, page, beta, gamma):
        page.js("window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',"
                " {alpha: 0, beta: arguments[0], gamma: arguments[1]}))", beta, gamma)

    def steer_angle(self, page):
        return page.query("get tag:Player.VehicleController.steer_angle")

    def tilt(self, page):
        """Tilt steering switched on in the settings by touch (the browser's question put on
        that tap), then the phone's orientation steers the rickshaw both ways."""
        page.tap("Canvas/PauseButton")
        page.wait_active("Canvas/Pause_Pannel/Box/Settings", 10)
        page.tap("Canvas/Pause_Pannel/Box/Settings")
        row = "Canvas/SettingsPanel/Box/Tilt"
        page.wait_until("the settings show", lambda: page.active("Canvas/SettingsPanel"), 10)
        self.check("a touch screen with the orientation event offers tilt steering", page.active(row))
        self.check("no motion-sensor question before the tap", page.js("return zrPermission.asks") == 0)
        page.tap(row)
        page.wait_until("tilt steering switches on",
                        lambda: page.console(f"get {row}/Label.Text.text").strip('"') == "Tilt steering: On", 10)
        self.check("the tap that switches tilt on asks for the motion sensor, inside the tap",
                   page.js("return [zrPermission.asks, zrPermission.inTap]") == [1, True])
        self.shot(page, "5d-tilt-on")
        page.tap("Canvas/SettingsPanel/Box/Back")
        page.wait_active("Canvas/Pause_Pannel/Box/Resume", 10)
        page.tap("Canvas/Pause_Pannel/Box/Resume")
        page.wait_until("play resumes", lambda: page.query("pause-held") is False, 10)
        # Landscape, held upright; the right side lowered steers right, the left side left.
        self.orientation(page, 25, -70)
        page.wait_until("tilting right steers right", lambda: self.steer_angle(page) > 5, 20)
        self.orientation(page, -25, -70)
        page.wait_until("tilting left steers left", lambda: self.steer_angle(page) < -5, 20)
        self.orientation(page, 0, -80)
        page.wait_until("held level, the wheels come straight", lambda: abs(self.steer_angle(page)) < 1, 20)
        self.check("the phone's tilt steers the rickshaw both ways and back", True)

    def safe_area(self, page):
        """A notch on the left and rounded corners (the browser's safe-area insets, through the
        DevTools protocol): the controls at the edges move inside the safe area."""
        rect = lambda path: page.query(f"touch-rect {path}")
        scale = page.js("const c = document.getElementById('canvas'); return c.width / c.getBoundingClientRect().width;")
        width = page.js("return document.getElementById('canvas').width")
        left, gas = rect("Canvas/VehicleControls/Left"), rect("Canvas/VehicleControls/Gas")

        def insets(l, r, b):
            page.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride",
                                        {"insets": {"top": 0, "left": l, "right": r, "bottom": b}})
            page.js("window.dispatchEvent(new Event('resize'))")  # as turning the phone does
        insets(44, 30, 12)
        page.wait_until("the left control leaves the notch",
                        lambda: rect("Canvas/VehicleControls/Left")["x"] >= left["x"] + 44 * scale - 1, 10)
        moved = rect("Canvas/VehicleControls/Gas")
        self.check("the controls keep inside the safe area",
                   moved["x"] + moved["w"] <= width - 30 * scale + 1 and moved["x"] < gas["x"], f"{gas} -> {moved}")
        self.shot(page, "5e-safe-area")
        insets(0, 0, 0)
        page.wait_until("the controls go back", lambda: rect("Canvas/VehicleControls/Left") == left, 10)

    def second_visit(self, page, server):
        page.driver.get("about:blank")
        page.driver.get(server.url)
        page.wait_ready()
        # The splash waits on the privacy panel until agreed: reaching the menu on its own
        # means the agreement was read back.
        page.wait_scene("Zorvo_Main", 60)
        self.check("after a reload the privacy question is not asked again", True)
        self.check("the saved agreement is read back from storage", page.query("key agree") == 1)
        self.shot(page, "7-reloaded")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.argv[2] if len(sys.argv) > 2 else str(Path(sys.argv[1]).parent / "test-shots")
    return PlayTest(sys.argv[1], out).run()


if __name__ == "__main__":
    sys.exit(main())
