"""Headless Chromium (Debian's, through its chromedriver) around the built site: the pinned
flags for software WebGL, a phone's viewport with touch, and the page's test hook."""
import json
import sys
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import serve  # noqa: E402

# WebGL 2 without a GPU: ANGLE over SwiftShader, the software renderer Chromium ships.
# Pinned so that a machine with a GPU (or none) runs the same renderer.
CHROME_FLAGS = [
    "--headless=new",
    "--no-sandbox",  # CI runs as root
    "--disable-dev-shm-usage",
    "--use-gl=angle",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required",
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
    "--no-first-run",
    "--no-default-browser-check",
]


class Failure(Exception):
    """A check of the browser test that did not hold."""


class Server:
    """The site on 127.0.0.1, on a free port, in a thread."""

    def __init__(self, site):
        self.httpd = serve.serve(str(site), 0, quiet=True)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def start_browser(profile, width=844, height=390, pixel_ratio=1.0, extra_flags=()):
    opts = Options()
    opts.binary_location = "/usr/bin/chromium"
    for f in CHROME_FLAGS + list(extra_flags):
        opts.add_argument(f)
    opts.add_argument(f"--user-data-dir={profile}")
    opts.add_argument(f"--window-size={width},{height}")
    opts.add_experimental_option(
        "mobileEmulation",
        {"deviceMetrics": {"width": width, "height": height, "pixelRatio": pixel_ratio, "touch": True},
         "userAgent": "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) "
                      "Chrome/120.0 Mobile Safari/537.36"})
    opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
    # A browser that asks the player before it gives the motion sensor (as some phones'
    # do): the question is answered yes and counted, with whether a tap was going on.
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.zrPermission = {asks: 0, inTap: null};
        if (window.DeviceOrientationEvent)
          DeviceOrientationEvent.requestPermission = () => {
            zrPermission.asks++;
            zrPermission.inTap = navigator.userActivation.isActive;
            return Promise.resolve('granted');
          };"""})
    return driver


class Page:
    """The game's page in one browser: console lines through the test hook, taps and holds
    as touch pointers at the elements' own places on the canvas."""

    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_ready(self, timeout=120):
        end = time.time() + timeout
        while time.time() < end:
            state = self.js("return window.zrTest ? [zrTest.ready, zrTest.problem] : [false, '']")
            if state[1]:
                raise Failure(f"the page reports: {state[1]}")
            if state[0]:
                return
            time.sleep(0.2)
        raise Failure(f"the game did not start within {timeout} s; its log: {self.log_tail()}")

    def log_tail(self, n=15):
        return "\n".join(self.js("return window.zrTest ? zrTest.log.slice(-arguments[0]) : []", n) or [])

    def console(self, line):
        answer = self.js("return zrTest.console(arguments[0])", line)
        if answer is None or answer.startswith("error:"):
            raise Failure(f"console '{line}': {answer}")
        return answer.strip()

    def query(self, line):
        return json.loads(self.console(line))

    def wait_until(self, what, check, timeout):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            try:
                if check():
                    return
            except Failure as e:
                last = e
            time.sleep(0.25)
        raise Failure(f"{what}: not within {timeout} s" + (f" ({last})" if last else ""))

    def active(self, path):
        return self.query(f"active {path}") is True

    def wait_active(self, path, timeout=30):
        self.wait_until(f"{path} shows", lambda: self.active(path), timeout)

    def scene(self):
        return self.console("scene")

    def wait_scene(self, name, timeout=60):
        self.wait_until(f"the scene {name}", lambda: self.scene() == name, timeout)

    def centre(self, path):
        """The middle of an element's touch area, in the page's CSS pixels."""
        r = self.query(f"touch-rect {path}")
        scale = self.js("const c = document.getElementById('canvas');"
                        "return c.getBoundingClientRect().width / c.width;")
        if r["w"] <= 0 or r["h"] <= 0:
            raise Failure(f"{path} has no touch area ({r})")
        return (r["x"] + r["w"] / 2) * scale, (r["y"] + r["h"] / 2) * scale

    def touches(self, paths, seconds):
        """One finger on each element at once, held for the seconds, then lifted."""
        points = [self.centre(p) for p in paths]
        builder = ActionBuilder(self.driver)
        fingers = [builder.add_pointer_input(interaction.POINTER_TOUCH, f"finger{i}") for i in range(len(points))]
        for finger, (x, y) in zip(fingers, points):
            finger.create_pointer_move(duration=0, x=int(round(x)), y=int(round(y)))
            finger.create_pointer_down(button=0)
        for finger in fingers:
            finger.create_pause(seconds)
        for finger in fingers:
            finger.create_pointer_up(button=0)
        builder.perform()

    def hold_until(self, paths, what, check, timeout):
        """One finger on each element at once, held until the check holds (the game's own
        state, however slowly the machine runs its frames), then lifted. Through the
        DevTools protocol: its touches stay down between calls, WebDriver's do not."""
        points = [{"x": round(x), "y": round(y), "id": i} for i, (x, y) in enumerate(map(self.centre, paths))]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points})
        try:
            self.wait_until(what, check, timeout)
        finally:
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap(self, path):
        self.touches([path], 0.08)

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))
