#!/usr/bin/env bash
# Serves the browser version from this machine, for playing and trying it: the versioned
# site that scripts/package-web.sh (or scripts/build-web.sh) made, on 127.0.0.1 only. A
# browser counts that address as secure, so the offline cache and installing as an app
# work as they will over https.
#   scripts/serve-web.sh [site-dir] [port]      (default build-web/site, port 8080)
# Ctrl+C ends it.
#
# It answers as a host with the shipped nginx configuration does (the browser tests check
# that it does): the types, the cache lifetimes, the security headers and the compressed
# copies are those of platform/web/nginx/tobimeku.conf, read from it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="$(realpath -m "${1:-$root/build-web/site}")"
port="${2:-8080}"
config="$root/platform/web/nginx/tobimeku.conf"
[ -f "$site/index.html" ] && [ -f "$site/sw.js" ] ||
  { echo "$site holds no built site: run scripts/package-web.sh first" >&2; exit 1; }
grep -q '^const VERSION = "' "$site/sw.js" ||
  { echo "$site is not versioned: serve the site scripts/version-site.py made" >&2; exit 1; }
[[ "$port" =~ ^[0-9]+$ ]] || { echo "port must be a number, not $port" >&2; exit 2; }

exec python3 - "$site" "$port" "$config" <<'PYTHON'
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

site, port, config_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]


def read_config(path):
    """What tobimeku.conf says about answers, in the few forms it uses."""
    with open(path, encoding="utf-8") as source:
        text = re.sub(r"#[^\n]*", "", source.read())
    types_block = re.search(r"\btypes\s*\{([^}]*)\}", text)
    types = {}
    for entry in types_block.group(1).split(";"):
        words = entry.split()
        for extension in words[1:]:
            types["." + extension] = words[0]
    charset = re.search(r"^\s*charset\s+(\S+);", text, re.M).group(1)
    charset_types = set(re.search(r"\bcharset_types\s+([^;]*);", text).group(1).split()) | {"text/html"}
    default_type = re.search(r"\bdefault_type\s+(\S+);", text).group(1)
    always = re.findall(r'\badd_header\s+(\S+)\s+"([^"]*)"\s+always;', text)
    cache_default = re.search(r'\bset\s+\$tobimeku_cache_control\s+"([^"]*)";', text).group(1)
    cache_rule = re.search(
        r'\bif\s*\(\$uri\s+~\s+"([^"]*)"\)\s*\{\s*set\s+\$tobimeku_cache_control\s+"([^"]*)";', text)
    return {
        "types": {e: t + (f"; charset={charset}" if t in charset_types else "") for e, t in types.items()},
        "default_type": default_type,
        "always": always,
        "cache": (cache_default, re.compile(cache_rule.group(1)), cache_rule.group(2)),
        "gzip_static": re.search(r"\bgzip_static\s+on;", text) is not None,
    }


try:
    config = read_config(config_file)
except (AttributeError, OSError) as error:
    sys.exit(f"cannot read {config_file}: {error}")


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "tobimeku-serve-web"
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def end_headers(self):
        for name, value in config["always"]:
            self.send_header(name, value)
        super().end_headers()

    def not_found(self, body):
        message = b"404 Not Found\n"
        self.send_response(404)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(message)))
        self.end_headers()
        if body:
            self.wfile.write(message)

    def answer(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(site, path.lstrip("/")))
        if not full.startswith(site + os.sep) or not os.path.isfile(full):
            self.not_found(body)
            return
        extension = os.path.splitext(full)[1]
        content_type = config["types"].get(extension, config["default_type"])
        compressed = full + ".gz"
        has_gzip = config["gzip_static"] and os.path.isfile(compressed)
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        sent = compressed if has_gzip and takes_gzip else full
        modified = email.utils.formatdate(os.stat(full).st_mtime, usegmt=True)
        unchanged = self.headers.get("If-Modified-Since") == modified
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", content_type)
        self.send_header("Last-Modified", modified)
        if has_gzip:
            self.send_header("Vary", "Accept-Encoding")
        if sent == compressed:
            self.send_header("Content-Encoding", "gzip")
        default, hashed, lifetime = config["cache"]
        self.send_header("Cache-Control", lifetime if hashed.search(path) else default)
        if unchanged:
            self.end_headers()
            return
        self.send_header("Content-Length", str(os.stat(sent).st_size))
        self.end_headers()
        if body:
            with open(sent, "rb") as source:
                self.wfile.write(source.read())


site = os.path.realpath(site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), SiteHandler)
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
