#!/usr/bin/env python3
"""Do acknowledged saves survive the page closing, or the browser being killed, at a random
moment? Each worker has its own browser profile and one counter key. It loads the page,
checks that the counter holds at least the last value the page acknowledged, then writes
the counter up through the developer console as fast as the page acknowledges, and at a
random moment (often with a write still on its way) closes the page, or kills the browser
process outright. A write counts as acknowledged only once the page's storage record says
a copy to IndexedDB that started after it has finished.

    saves_test.py SITE_DIR [--closes N] [--kills N] [--workers W] [--seed S]

Prints the counts and exits 1 if any acknowledged write was lost.
"""
import argparse
import os
import random
import signal
import sys
import tempfile
import threading
import time
from pathlib import Path

from browser import Failure, Page, Server, start_browser


def browser_pids(profile):
    """The main browser process of the profile (not its renderers or helpers)."""
    pids = []
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            cmd = Path(f"/proc/{d}/cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if any(a == f"--user-data-dir={profile}".encode() for a in cmd) and not any(a.startswith(b"--type=") for a in cmd):
            pids.append(int(d))
    return pids


class Worker:
    def __init__(self, index, url, rounds, kill, rng):
        self.index, self.url, self.rounds, self.kill, self.rng = index, url, rounds, kill, rng
        self.key = f"savetest{index}"
        self.profile = tempfile.mkdtemp(prefix=f"zorvo-saves-{index}-")
        self.acked = 0  # the highest value the page acknowledged
        self.acks = 0  # acknowledgements seen
        self.lost = 0  # acknowledged writes not found after a close or kill
        self.done = 0
        self.error = None

    def run(self):
        driver = None
        try:
            driver = start_browser(self.profile)
            for _ in range(self.rounds):
                page = Page(driver)
                driver.get(self.url)
                page.wait_ready(60)
                stored = page.query(f"key {self.key}")
                if stored < self.acked:
                    self.lost += self.acked - stored
                value = max(stored, self.acked)
                self.write_until_cut(page, value)
                if self.kill:
                    for pid in browser_pids(self.profile):
                        os.kill(pid, signal.SIGKILL)
                    try:
                        driver.quit()
                    except Exception:
                        pass
                    driver = start_browser(self.profile)
                else:
                    driver.get("about:blank")  # the page closes: pagehide, then it is gone
                self.done += 1
            page = Page(driver)
            driver.get(self.url)
            page.wait_ready(60)
            stored = page.query(f"key {self.key}")
            if stored < self.acked:
                self.lost += self.acked - stored
        except Exception as e:  # reported by the main thread
            self.error = f"worker {self.index}: {type(e).__name__}: {e}"
        finally:
            if driver:
                try:
                    driver.quit()
                except Exception:
                    pass

    def write_until_cut(self, page, value):
        cut = time.time() + self.rng.uniform(0.1, 2.5)
        waiting = []  # (value, copies started before the write)
        while time.time() < cut:
            started, stored = page.js("const s = Module.zrSync || {started: 0, stored: 0}; return [s.started, s.stored];")
            for v, before in list(waiting):
                if stored > before:
                    self.acked = max(self.acked, v)
                    self.acks += 1
                    waiting.remove((v, before))
            if len(waiting) < 2:
                value += 1
                # The copies started and the write in one call: no frame runs between
                # them, so a copy counted as before the write cannot hold it.
                before, answer = page.js(
                    "const s = Module.zrSync || {started: 0}; const before = s.started;"
                    "return [before, zrTest.console(arguments[0])];", f"key {self.key} {value}")
                if answer is None or answer.startswith("error:"):
                    raise Failure(f"writing {value}: {answer}")
                waiting.append((value, before))
            time.sleep(self.rng.uniform(0, 0.03))


def run_kind(url, total, workers, kill, seed):
    per = [total // workers + (1 if i < total % workers else 0) for i in range(workers)]
    pool = [Worker(i + (100 if kill else 0), url, n, kill, random.Random(seed + i)) for i, n in enumerate(per) if n]
    threads = [threading.Thread(target=w.run) for w in pool]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    errors = [w.error for w in pool if w.error]
    return sum(w.done for w in pool), sum(w.acks for w in pool), sum(w.lost for w in pool), errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--closes", type=int, default=300)
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--workers", type=int, default=6)
    ap.add_argument("--seed", type=int, default=27)
    a = ap.parse_args()
    server = Server(a.site)
    failed = 0
    try:
        for kind, n, kill in (("page closes", a.closes, False), ("browser kills", a.kills, True)):
            if n <= 0:
                continue
            t0 = time.time()
            done, acks, lost, errors = run_kind(server.url, n, a.workers, kill, a.seed)
            print(f"saves: {kind}: {done} of {n} done, {acks} writes acknowledged, {lost} acknowledged writes lost "
                  f"({time.time() - t0:.0f} s)")
            for e in errors:
                print(f"saves: {e}", file=sys.stderr)
            if lost or errors or done < n:
                failed += 1
    finally:
        server.close()
    print(f"saves: {2 - failed if a.closes and a.kills else 1 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
