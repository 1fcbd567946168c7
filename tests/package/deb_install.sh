#!/usr/bin/env bash
# Installs the Debian package for real with apt-get, uses it, and purges it:
# nothing of it may stay behind.
#
#   tests/package/deb_install.sh PACKAGE.deb
#
# Only as root, on a machine that may be changed (CI's is thrown away): it
# skips (status 77) when not root or when weektimer is already installed,
# which it would otherwise replace and then remove.
set -euo pipefail
deb=$(realpath "$1")
# shellcheck source=tests/package/common.sh
. "$(dirname "$0")/common.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' weektimer 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP: weektimer is installed already; this check would remove it"
  exit 77
fi

# Other installs on the machine may hold dpkg's lock for a while.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)
purge() { "${apt[@]}" purge weektimer >/dev/null || true; }
trap 'purge; rm -rf "$scratch"' EXIT
"${apt[@]}" install --no-install-recommends "$deb"

dpkg-query -L weektimer >"$scratch/installed"
[ "$(command -v weektimer)" = /usr/bin/weektimer ] || fail "weektimer is not /usr/bin/weektimer"
[ -x /usr/bin/weektimer-calc ] || fail "no /usr/bin/weektimer-calc"
(cd "$scratch" && /usr/bin/weektimer encode >code)
expect_default_code "$scratch/code"
if [ ! -f /usr/share/man/man1/weektimer.1.gz ] &&
  grep -qs 'path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  fail "dpkg on this machine leaves out manual pages (path-exclude in /etc/dpkg/dpkg.cfg.d)"
fi
[ "$(man -w weektimer)" = /usr/share/man/man1/weektimer.1.gz ] || fail "man does not find weektimer(1)"
[ "$(man -w weektimer-calc)" = /usr/share/man/man1/weektimer-calc.1.gz ] ||
  fail "man does not find weektimer-calc(1)"
MANPAGER=cat MANWIDTH=80 man weektimer | grep -q 'weektimer encode' || fail "man weektimer shows no usage"
# The menu entry and its icon are where desktops look for them.
[ -f /usr/share/applications/weektimer-calc.desktop ] || fail "no menu entry"
[ -f /usr/share/icons/hicolor/48x48/apps/weektimer-calc.png ] || fail "no menu icon"
# dpkg's triggers put the type of Intel HEX files into the system's MIME
# database and the program into the desktop database: a file manager names
# a firmware file so and offers the calculator for it. xdg-mime asks GIO, as
# on a GNOME desktop, and nothing of root's own is read.
firmware=$scratch/fw.hex
printf ':00000001FF\r\n' >"$firmware"
mime() { env XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$scratch/none" "$@"; }
[ "$(mime xdg-mime query filetype "$firmware")" = text/x-hex ] ||
  fail "xdg-mime takes fw.hex for $(mime xdg-mime query filetype "$firmware")"
mime gio mime text/x-hex >"$scratch/apps"
grep -q weektimer-calc.desktop "$scratch/apps" || fail "no program for text/x-hex: $(cat "$scratch/apps")"
grep -q '^text/x-hex=.*weektimer-calc.desktop' /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database does not list weektimer-calc for text/x-hex"

"${apt[@]}" purge weektimer
trap 'rm -rf "$scratch"' EXIT
! dpkg-query -W -f='${Status}' weektimer 2>/dev/null | grep -q 'ok installed' || fail "still installed"
left=()
while read -r path; do
  # Every file goes. A folder may stay where others still use it: when
  # another package owns it or it holds something else.
  if [ -d "$path" ]; then
    [ -n "$(ls -A "$path")" ] || dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path")
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$scratch/installed"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
# And the databases forgot the type and the program.
[ ! -e /usr/share/mime/text/x-hex.xml ] || fail "the MIME database still has text/x-hex"
[ "$(mime xdg-mime query filetype "$firmware")" = text/plain ] ||
  fail "after purge fw.hex is $(mime xdg-mime query filetype "$firmware")"
! grep -qs weektimer-calc /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database still lists weektimer-calc"
echo "installed, used and purged: $(wc -l <"$scratch/installed") paths"
