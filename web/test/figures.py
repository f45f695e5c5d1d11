#!/usr/bin/env python3
"""Figures of the web build in a phone's viewport (844x390 CSS pixels, pixel ratio 3, touch,
the CPU throttled 4x): time to the consent panel on a first visit and on a second one (the
offline worker's copy), frame times on the menu and in the gameplay scene, and the wasm
heap's size after the gameplay scene (the heap only grows, so this is its peak).

    figures.py SITE_DIR [--ratio R] [--throttle T] [--seconds S] [--size WxH]

The gameplay frames are at the game's lowest quality (the settings' Quality: Low).
"""
import argparse
import statistics
import tempfile
import time

from browser import Page, Server, start_browser


def time_to_consent(page, url):
    page.driver.get("about:blank")
    t0 = time.time()
    page.driver.get(url)
    page.wait_ready(180)
    page.wait_active("Canvas/Privacy/Box/Agree", 120)
    return time.time() - t0


def frame_times(page, seconds):
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1], out = [], end = performance.now() + arguments[0] * 1000;
        let last = performance.now();
        function tick(t) { out.push(t - last); last = t; if (t < end) requestAnimationFrame(tick); else done(out); }
        requestAnimationFrame(tick);""", seconds)


def summary(ms):
    ms = sorted(ms[1:])
    return f"median {statistics.median(ms):.1f} ms, p95 {ms[int(0.95 * (len(ms) - 1))]:.1f} ms ({len(ms)} frames)"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--ratio", type=float, default=3.0)
    ap.add_argument("--throttle", type=float, default=4.0)
    ap.add_argument("--seconds", type=float, default=8.0)
    ap.add_argument("--size", default="844x390", help="the viewport in CSS pixels")
    a = ap.parse_args()
    width, height = (int(v) for v in a.size.split("x"))
    server = Server(a.site)
    driver = start_browser(tempfile.mkdtemp(prefix="zorvo-web-figures-"), width, height, pixel_ratio=a.ratio)
    driver.set_script_timeout(a.seconds + 60)
    page = Page(driver)
    try:
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": a.throttle})
        print(f"viewport {a.size}, pixel ratio {a.ratio}, CPU throttled {a.throttle}x")
        print(f"time to the consent panel, first visit: {time_to_consent(page, server.url):.2f} s")
        page.wait_until("the worker keeps the version", lambda: page.js(
            "return caches.keys().then((k) => k.length > 0)"), 120)
        time.sleep(2)
        print(f"time to the consent panel, second visit (worker's copy): {time_to_consent(page, server.url):.2f} s")
        print(f"canvas {page.js('return [canvas.width, canvas.height]')} pixels")
        print(f"consent panel frames: {summary(frame_times(page, a.seconds))}")
        page.console("press Canvas/Privacy/Box/Agree")
        page.console("key SettingsQuality 1")  # Low: read when the scene starts
        page.console("load Zorvo_Lastscene")
        page.wait_scene("Zorvo_Lastscene", 120)
        time.sleep(3)
        print(f"gameplay frames (lowest quality): {summary(frame_times(page, a.seconds))}")
        heap = page.js("return HEAP8.length")
        print(f"wasm heap after the gameplay scene: {heap / 2**20:.0f} MB")
    finally:
        driver.quit()
        server.close()


if __name__ == "__main__":
    main()
