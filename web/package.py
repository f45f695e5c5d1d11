#!/usr/bin/env python3
"""Lays out the web build as a site: the game's files named by their content, the page
that names them, the offline worker that keeps that one version, the manifest and icons.

    package.py BUILD_APP_DIR WEB_DIR OUT_DIR
"""
import hashlib
import json
import shutil
import sys
from pathlib import Path


def digest(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()[:16]


def main() -> int:
    app, web, out = (Path(a) for a in sys.argv[1:4])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    names = {}
    # page.js and the three files the linker wrote; the game's script finds the other two
    # through the page's locateFile.
    for src in (app / "zorvo.js", app / "zorvo.wasm", app / "zorvo.data", web / "page.js"):
        if not src.exists():
            print(f"package: {src} is missing", file=sys.stderr)
            return 1
        hashed = f"{src.stem}.{digest(src)}{src.suffix}"
        shutil.copyfile(src, out / hashed)
        names[src.name] = hashed
    version = hashlib.sha256(json.dumps(names, sort_keys=True).encode()).hexdigest()[:16]
    page = (web / "index.html").read_text()
    page = page.replace("{{FILES}}", json.dumps({"version": version, "names": names}))
    page = page.replace("{{PAGE_JS}}", names["page.js"])
    (out / "index.html").write_text(page)
    shutil.copyfile(web / "manifest.webmanifest", out / "manifest.webmanifest")
    shutil.copytree(web / "icons", out / "icons")
    icons = sorted(f"icons/{p.name}" for p in (web / "icons").glob("*.png"))
    keep = ["./", "index.html", "manifest.webmanifest", *icons, *sorted(names.values())]
    worker = (web / "sw.js").read_text()
    worker = worker.replace("{{VERSION}}", version).replace("{{FILE_LIST}}", json.dumps(keep))
    (out / "sw.js").write_text(worker)
    (out / "version.json").write_text(json.dumps({"version": version, "names": names}, indent=1) + "\n")
    print(f"package: version {version} in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
