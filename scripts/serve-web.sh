#!/usr/bin/env bash
# Serves the browser version from this machine, for playing and trying it: the site that
# scripts/package-web.sh (or scripts/build-web.sh) made, on 127.0.0.1 only. A browser
# counts that address as secure, so the offline cache and installing as an app work as
# they will over https.
#   scripts/serve-web.sh [site-dir] [port]      (default build-web/site, port 8080)
# Ctrl+C ends it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="$(realpath -m "${1:-$root/build-web/site}")"
port="${2:-8080}"
[ -f "$site/index.html" ] && [ -f "$site/tobimeku.wasm" ] ||
  { echo "$site holds no built site: run scripts/package-web.sh first" >&2; exit 1; }
[[ "$port" =~ ^[0-9]+$ ]] || { echo "port must be a number, not $port" >&2; exit 2; }

# python's own file server, with the types the site needs stated outright rather than left
# to python's version and the machine's mime.types: WebAssembly must come as
# application/wasm for the browser to compile it while it arrives, and the licence texts,
# Japanese among them, as UTF-8.
exec python3 - "$site" "$port" <<'PYTHON'
import functools
import http.server
import sys

site, port = sys.argv[1], int(sys.argv[2])


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
        ".txt": "text/plain; charset=utf-8",
    }


try:
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), functools.partial(SiteHandler, directory=site))
except OSError as error:
    sys.exit(f"cannot serve on 127.0.0.1:{port}: {error.strerror}")
print(f"トビメク: http://127.0.0.1:{port}/  (serving {site}; Ctrl+C ends it)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    print()
finally:
    server.server_close()
PYTHON
