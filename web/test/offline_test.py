#!/usr/bin/env python3
"""Installable and offline: the page's manifest and worker, a second visit with the server
gone, and a version swap. Serves version 1, lets the worker keep it, stops the server and
reloads (the game must start from the worker's copy); then serves version 2 (the same build
with a different page script, so every name that changed is new) and reloads until the new
worker has taken over: after that only version 2's files are loaded, never a mix.

    offline_test.py SITE_DIR
"""
import json
import shutil
import sys
import tempfile
import time
from pathlib import Path

from browser import Failure, Page, Server, start_browser

HERE = Path(__file__).resolve().parent


def make_v2(site, out):
    """Version 2: the build's files again, with a page script whose content differs."""
    names = json.loads((site / "version.json").read_text())["names"]
    web = Path(tempfile.mkdtemp(prefix="zorvo-web-v2-"))
    for f in ("index.html", "sw.js", "manifest.webmanifest"):
        shutil.copy(HERE.parent / f, web / f)
    shutil.copytree(HERE.parent / "icons", web / "icons")
    (web / "page.js").write_text((HERE.parent / "page.js").read_text() + "\n// version 2\n")
    app = Path(tempfile.mkdtemp(prefix="zorvo-web-v2-app-"))
    for name in ("zorvo.js", "zorvo.wasm", "zorvo.data"):
        shutil.copy(site / names[name], app / name)
    import subprocess
    subprocess.run([sys.executable, str(HERE.parent / "package.py"), str(app), str(web), str(out)], check=True,
                   stdout=subprocess.DEVNULL)
    return json.loads((out / "version.json").read_text())["version"]


def loaded_versions(page, versions):
    """Which versions the files this page loaded belong to."""
    urls = page.js("return performance.getEntriesByType('resource').map((e) => e.name)")
    found = set()
    for u in urls:
        name = u.rsplit("/", 1)[-1]
        for v, names in versions.items():
            if name in names:
                found.add(v)
    return found


def main():
    site = Path(sys.argv[1]).resolve()
    work = Path(tempfile.mkdtemp(prefix="zorvo-web-offline-"))
    live = work / "live"
    shutil.copytree(site, live)
    v1 = json.loads((site / "version.json").read_text())
    v2_dir = work / "v2"
    v2 = make_v2(site, v2_dir)
    versions = {v1["version"]: set(v1["names"].values()),
                v2: set(json.loads((v2_dir / "version.json").read_text())["names"].values())}
    # Files both versions share (the game's own three) say nothing about which one ran.
    shared = versions[v1["version"]] & versions[v2]
    versions = {k: n - shared for k, n in versions.items()}
    passed = failed = 0

    def check(what, ok, detail=""):
        nonlocal passed, failed
        if ok:
            passed += 1
            print(f"ok: {what}")
        else:
            failed += 1
            print(f"FAILED: {what}" + (f": {detail}" if detail else ""), file=sys.stderr)

    server = Server(live)
    port = server.port
    driver = start_browser(tempfile.mkdtemp(prefix="zorvo-web-profile-"))
    page = Page(driver)
    try:
        driver.get(server.url)
        page.wait_ready()
        manifest = page.js("return fetch('manifest.webmanifest').then((r) => r.json())")
        check("the manifest names the game, fullscreen, with icons",
              manifest.get("display") == "fullscreen" and len(manifest.get("icons", [])) >= 2, str(manifest))
        page.wait_until("the worker keeps version 1", lambda: page.js(
            "return navigator.serviceWorker.controller !== null || "
            "(navigator.serviceWorker.ready.then(() => true), false)") or page.js(
            f"return caches.has('zorvo-{v1['version']}')"), 60)
        page.wait_until("version 1 cached whole", lambda: page.js(
            f"return caches.open('zorvo-{v1['version']}').then((c) => c.keys()).then((k) => k.length)") >= 8, 60)
        server.close()
        driver.get("about:blank")
        driver.get(f"http://127.0.0.1:{port}/")
        page.wait_ready(60)
        check("with the server gone, a second visit plays from the worker's copy",
              page.console("scene").startswith("Zorvo_"))
        # Version 2 goes up where version 1 was.
        shutil.rmtree(live)
        shutil.copytree(v2_dir, live)
        server = Server.__new__(Server)
        import serve
        import threading
        server.httpd = serve.serve(str(live), port, quiet=True)
        server.port, server.url = port, f"http://127.0.0.1:{port}/"
        threading.Thread(target=server.httpd.serve_forever, daemon=True).start()
        driver.get(server.url)
        page.wait_ready(60)
        # The page asks for a newer worker at start; it caches version 2 whole, then takes over.
        page.wait_until("version 2 cached whole", lambda: page.js(
            f"return caches.open('zorvo-{v2}').then((c) => c.keys()).then((k) => k.length)") >= 8, 120)
        running = None
        for _ in range(3):
            driver.get(server.url)
            page.wait_ready(60)
            found = loaded_versions(page, versions)
            check("each load runs one version whole", len(found) == 1, f"files of {sorted(found)}")
            running = page.js("return ZR_FILES.version")
            if running == v2:
                break
            time.sleep(2)
        state = page.js("return navigator.serviceWorker.getRegistration().then((r) => r ? [r.active && r.active.scriptURL,"
                        " !!r.waiting, !!r.installing] : null)")
        check("after the update, version 2 runs", running == v2, f"still {running}; worker {state}; {page.log_tail(5)}")
        check("the old version's cache is gone", not page.js(f"return caches.has('zorvo-{v1['version']}')"))
    except Failure as e:
        failed += 1
        print(f"FAILED: {e}\npage log:\n{page.log_tail()}", file=sys.stderr)
    finally:
        driver.quit()
        try:
            server.close()
        except Exception:
            pass
    print(f"offline: {passed} passed, {failed} failed")
    return 0 if failed == 0 and passed else 1


if __name__ == "__main__":
    sys.exit(main())
