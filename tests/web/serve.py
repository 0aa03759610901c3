#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 as any static web server would serve the web edition:

    serve.py FOLDER [PORT]

with the types browsers want (.wasm as application/wasm, which lets them compile it while
it loads; .webmanifest as application/manifest+json). PORT 0 takes a free port; the
address served is printed as the first line. Ends on SIGTERM or Ctrl-C."""
import functools
import http.server
import signal
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".vcb": "application/octet-stream",
    }

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(Handler, directory=folder))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
