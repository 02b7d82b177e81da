#!/usr/bin/env bash
# The executable a player gets, checked as a reviewer of Windows programs reads it:
#   - compiled with stack protection and the checked memory calls (_FORTIFY_SOURCE), both
#     from MinGW-w64's libssp linked in, not a DLL beside it (read from the build's .exe,
#     whose symbols the shipped copy has stripped);
#   - the shipped .exe with ASLR (high entropy) and DEP;
#   - its embedded manifest: run with the rights of whoever starts it (asInvoker, never
#     elevated), long paths allowed.
#   executable_test.sh <built tobimeku.exe> <shipped tobimeku.exe>
set -euo pipefail
built="$1"
shipped="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

symbols=$(x86_64-w64-mingw32-nm "$built")
# The stack protector's check in the game's functions loads the guard through a reference
# of its own; the checked copy is what fortified memcpy calls become.
for symbol in __stack_chk_fail .refptr.__stack_chk_guard __memcpy_chk; do
  grep -q " $symbol\$" <<<"$symbols" || fail "$built has no $symbol"
done

header=$(x86_64-w64-mingw32-objdump -p "$shipped")
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qw "$flag" <<<"$header" || fail "$shipped lacks $flag"
done
if grep -qi 'DLL Name: libssp' <<<"$header"; then fail "$shipped needs libssp's DLL"; fi

python3 - "$shipped" <<'PYTHON' || fail "the manifest of $shipped"
import re
import sys
import xml.etree.ElementTree as ElementTree

# The resource compiler embeds the manifest's text as it stands.
data = open(sys.argv[1], "rb").read()
found = re.search(rb"<\?xml.*?</assembly>", data, re.S)
if not found:
    sys.exit("no manifest")
manifest = ElementTree.fromstring(found.group(0))
v3 = "urn:schemas-microsoft-com:asm.v3"
settings = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
level = manifest.find(f"{{{v3}}}trustInfo/{{{v3}}}security/{{{v3}}}requestedPrivileges/"
                      f"{{{v3}}}requestedExecutionLevel")
if level is None or level.get("level") != "asInvoker" or level.get("uiAccess") != "false":
    sys.exit("no requestedExecutionLevel asInvoker without uiAccess")
long_paths = manifest.find(f"{{{v3}}}application/{{{v3}}}windowsSettings/{{{settings}}}longPathAware")
if long_paths is None or long_paths.text != "true":
    sys.exit("no longPathAware true")
PYTHON
echo "hardened, asInvoker and long paths: $shipped"
