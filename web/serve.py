#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1 only (never another address), with the types a
browser needs for wasm and the manifest.

    serve.py SITE_DIR PORT
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # The page and the worker are checked on every visit; the named files never change.
        if self.path.split("?")[0] in ("/", "/index.html", "/sw.js", "/version.json"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    quiet = False

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def serve(site: str, port: int, quiet: bool = False) -> http.server.ThreadingHTTPServer:
    """A server for the site on 127.0.0.1:port (0: a free port)."""
    handler = functools.partial(type("SiteHandler", (Handler,), {"quiet": quiet}), directory=site)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


if __name__ == "__main__":
    server = serve(sys.argv[1], int(sys.argv[2]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
