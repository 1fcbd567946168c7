#!/usr/bin/env bash
# Checks of the Debian package that need no installation.
#
#   tests/package/deb_checks.sh CHECK PACKAGE.deb VERSION SOURCE_DIR
#
# CHECK is one of: lintian, contents, control, copyright, metainfo, desktop,
# mime, manpages, completion.
set -euo pipefail
check=$1 deb=$2 version=$3 source_dir=$4
# shellcheck source=tests/package/common.sh
. "$(dirname "$0")/common.sh"

[ -f "$deb" ] || fail "$deb is missing: run ./dev package"
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# Every file of the package (no folders), with its mode and owner.
expected_files='
-rwxr-xr-x root/root usr/bin/weektimer
-rwxr-xr-x root/root usr/bin/weektimer-calc
-rw-r--r-- root/root usr/share/applications/weektimer-calc.desktop
-rw-r--r-- root/root usr/share/bash-completion/completions/weektimer
-rw-r--r-- root/root usr/share/doc/weektimer/changelog.gz
-rw-r--r-- root/root usr/share/doc/weektimer/copyright
-rw-r--r-- root/root usr/share/icons/hicolor/128x128/apps/weektimer-calc.png
-rw-r--r-- root/root usr/share/icons/hicolor/256x256/apps/weektimer-calc.png
-rw-r--r-- root/root usr/share/icons/hicolor/48x48/apps/weektimer-calc.png
-rw-r--r-- root/root usr/share/icons/hicolor/64x64/apps/weektimer-calc.png
-rw-r--r-- root/root usr/share/icons/hicolor/scalable/apps/weektimer-calc.svg
-rw-r--r-- root/root usr/share/man/man1/weektimer-calc.1.gz
-rw-r--r-- root/root usr/share/man/man1/weektimer.1.gz
-rw-r--r-- root/root usr/share/metainfo/org.example.weektimer.calc.metainfo.xml
-rw-r--r-- root/root usr/share/mime/packages/weektimer.xml
'

metainfo_file() {
  local files=("$root"/usr/share/metainfo/*.metainfo.xml)
  [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "not one metainfo file: ${files[*]}"
  printf '%s\n' "${files[0]}"
}

# xml_values FILE ELEMENT: the text of every ELEMENT without an xml:lang.
xml_values() {
  python3 - "$1" "$2" <<'PY'
import sys
import xml.etree.ElementTree as tree
for element in tree.parse(sys.argv[1]).getroot().iter(sys.argv[2]):
    if "{http://www.w3.org/XML/1998/namespace}lang" not in element.attrib:
        print((element.text or "").strip())
PY
}

case "$check" in
  lintian)
    # Any error or warning fails; what lintian only mentions (I:) is shown.
    lintian --info --fail-on error,warning "$deb"
    ;;

  contents)
    dpkg-deb -c "$deb" >"$scratch/listing"
    # mode owner path, for everything but folders
    awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $2, $6 }' "$scratch/listing" |
      sort >"$scratch/actual"
    sed '/^$/d' <<<"$expected_files" | sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/actual" || fail "the package's files differ (- expected, + actual)"
    # Folders are plain 0755 ones, and nothing is outside /usr.
    if awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$scratch/listing" | grep .; then
      fail "folders with other modes than 0755"
    fi
    if awk '{ print $6 }' "$scratch/listing" | grep -v -e '^\./$' -e '^\./usr/'; then
      fail "files outside /usr"
    fi
    ;;

  control)
    [ "$(dpkg-deb -f "$deb" Package)" = weektimer ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
    depends=$(dpkg-deb -f "$deb" Depends)
    # Computed from the binaries: the C library, the C++ library and Qt's widgets.
    for library in libc6 libstdc++6 libqt6widgets6; do
      grep -q "\b$library (>= " <<<"$depends" || fail "Depends lacks $library: $depends"
    done
    # The metric twins of the fonts the window names.
    [ "$(dpkg-deb -f "$deb" Recommends)" = fonts-liberation ] ||
      fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)', not fonts-liberation"
    # Both programs run: they are not stripped of what they need.
    [ "$("$root/usr/bin/weektimer" --version)" = "weektimer $version" ] ||
      fail "the packaged weektimer does not say version $version"
    "$root/usr/bin/weektimer" encode >"$scratch/code"
    expect_default_code "$scratch/code"
    ;;

  copyright)
    # Machine-readable: the licence of every file, and of every part of
    # another project the programs hold.
    copyright=$root/usr/share/doc/weektimer/copyright
    python3 - "$copyright" <<'PY' || fail "the copyright file"
import sys
paragraphs = [p for p in open(sys.argv[1], encoding="utf-8").read().split("\n\n") if p.strip()]
def field(paragraph, name):
    for line in paragraph.splitlines():
        if line.startswith(name + ":"):
            return line[len(name) + 1:].strip()
    return None
files = {field(p, "Files"): field(p, "License") for p in paragraphs if field(p, "Files")}
texts = {field(p, "License") for p in paragraphs if not field(p, "Files") and field(p, "License")}
wanted = {
    "*": "GPL-3+",
    "usr/bin/weektimer": "GPL-3+ and BSD-3-clause and Expat",
    "usr/bin/weektimer-calc": "GPL-3+ and GPL-3 with Qt-1.0 exception",
}
for name, licence in wanted.items():
    if files.get(name) != licence:
        sys.exit(f"Files: {name} has License: {files.get(name)}, not {licence}")
for licence in ("GPL-3+", "BSD-3-clause", "Expat", "GPL-3 with Qt-1.0 exception"):
    if licence not in texts:
        sys.exit(f"no text for the licence {licence}")
PY
    grep -q 'CLI11' "$copyright" || fail "the copyright file does not name CLI11"
    grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "no pointer to the GPL's text"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$(metainfo_file)" ||
      fail "the metainfo names no project licence"
    ;;

  metainfo)
    metainfo=$(metainfo_file)
    appstreamcli validate --no-net "$metainfo"
    python3 - "$metainfo" "$version" <<'PY' || fail "metainfo releases"
import sys
import xml.etree.ElementTree as tree
releases = tree.parse(sys.argv[1]).getroot().findall("releases/release")
newest = releases[0].get("version") if releases else None
sys.exit(0 if newest == sys.argv[2] else f"newest release {newest}, the package is {sys.argv[2]}")
PY
    # Names and summaries in English and Russian.
    for element in name summary; do
      grep -q "<$element xml:lang=\"ru\">" "$metainfo" || fail "no Russian $element"
      [ -n "$(xml_values "$metainfo" "$element")" ] || fail "no English $element"
    done
    launchable=$(xml_values "$metainfo" launchable)
    [ -f "$root/usr/share/applications/$launchable" ] || fail "launchable $launchable is not in the package"
    for binary in $(xml_values "$metainfo" binary); do
      [ -x "$root/usr/bin/$binary" ] || fail "provided binary $binary is not in /usr/bin"
    done
    [ "$(xml_values "$metainfo" binary | sort | tr '\n' ' ')" = "weektimer weektimer-calc " ] ||
      fail "provides does not list both programs"
    # The screenshot is the one in the sources, at the publisher's address.
    screenshot=$(xml_values "$metainfo" image)
    [[ $screenshot == https://*/* ]] || fail "screenshot $screenshot is no https address"
    path=${screenshot#https://*/}
    [ -f "$source_dir/$path" ] || fail "screenshot $screenshot names $path, which the sources lack"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no content rating"
    ;;

  desktop)
    desktop=$root/usr/share/applications/weektimer-calc.desktop
    desktop-file-validate "$desktop"
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not in /usr/bin"
    # A file manager passes the one file opened with it.
    [ "$exec_line" = "weektimer-calc %f" ] || fail "Exec=$exec_line does not take the file (%f)"
    [ "$(sed -n 's/^MimeType=//p' "$desktop")" = "text/x-hex;text/plain;" ] ||
      fail "MimeType does not list Intel HEX and the code file's text/plain"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for picture in 48x48/apps/$icon.png 256x256/apps/$icon.png scalable/apps/$icon.svg; do
      [ -f "$root/usr/share/icons/hicolor/$picture" ] || fail "icon $picture is missing"
    done
    # Every PNG is as large as the folder it is in says.
    for png in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
      folder=$(basename "$(dirname "$(dirname "$png")")")
      size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
      [ "$size" = "$folder" ] || fail "$png is $size"
    done
    ;;

  mime)
    # The package's type of Intel HEX files, in a database of its own made
    # beside the system's: what a file manager makes of firmware files, and
    # that it offers the calculator for them.
    types=$root/usr/share/mime/packages/weektimer.xml
    xmllint --noout "$types" || fail "weektimer.xml is not well-formed"
    mkdir -p "$scratch/data/mime/packages" "$scratch/data/applications" "$scratch/files"
    cp /usr/share/mime/packages/freedesktop.org.xml "$types" "$scratch/data/mime/packages/"
    # Any complaint about the file is on standard error (with the folder on
    # the search path, which it would also mention).
    XDG_DATA_DIRS=$scratch/data update-mime-database "$scratch/data/mime" 2>"$scratch/mime.err"
    if [ -s "$scratch/mime.err" ]; then
      cat "$scratch/mime.err" >&2
      fail "update-mime-database complains"
    fi
    cp "$root/usr/share/applications/weektimer-calc.desktop" "$scratch/data/applications/"
    update-desktop-database "$scratch/data/applications"
    record=':00000001FF'
    # name|content|type
    while IFS='|' read -r name content type; do
      [ -n "$name" ] || continue
      printf '%s\r\n' "$content" >"$scratch/files/$name"
      found=$(XDG_DATA_HOME=$scratch/none XDG_DATA_DIRS=$scratch/data \
        gio info -a standard::content-type "$scratch/files/$name" |
        sed -n 's/^ *standard::content-type: //p')
      [ "$found" = "$type" ] || fail "$name is $found, not $type"
    done <<EOF
fw.hex|$record|text/x-hex
FW.HEX|$record|text/x-hex
fw.ihx|$record|text/x-hex
fw.ihex|$record|text/x-hex
firmware|$record|text/x-hex
Config_EEPROM_week_8.txt|$record|text/plain
notes|plain words|text/plain
EOF
    # GIO passes over an entry whose program is not on the PATH.
    PATH=$root/usr/bin:$PATH XDG_DATA_HOME=$scratch/none XDG_DATA_DIRS=$scratch/data \
      gio mime text/x-hex >"$scratch/apps"
    grep -q 'weektimer-calc.desktop' "$scratch/apps" ||
      fail "no program offered for text/x-hex: $(cat "$scratch/apps")"
    ;;

  manpages)
    for page in weektimer weektimer-calc; do
      file=$root/usr/share/man/man1/$page.1.gz
      # man reports any formatting fault as a warning on standard error.
      LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$scratch/$page.txt" 2>"$scratch/$page.err"
      if [ -s "$scratch/$page.err" ]; then
        cat "$scratch/$page.err" >&2
        fail "man warns about $page(1)"
      fi
      grep -q "weektimer $version" "$scratch/$page.txt" || fail "$page(1) does not name version $version"
    done
    # weektimer's page is its --help: every subcommand and option is there.
    for word in encode decode patch --interval --start --correction --format --output --dry-run \
      --drop-text-lines \
      'EXIT STATUS'; do
      grep -q -e "$word" "$scratch/weektimer.txt" || fail "weektimer(1) lacks $word"
    done
    ;;

  completion)
    # name|words typed, the last one being completed|what must be offered
    cases='
subcommands|weektimer |encode decode patch --help --version
subcommand prefix|weektimer de|decode
encode formats|weektimer encode -f |code summary image json
decode formats|weektimer decode --format |table json
encode options|weektimer encode --c|--correction
patch dry run|weektimer patch timer.hex --d|--drop-text-lines --dry-run
patch text lines|weektimer patch timer.hex --dro|--drop-text-lines
first weekday|weektimer encode -i 1=07:30-08:15@m|1=07:30-08:15@mon
next weekday|weektimer encode -i 2=22:00-06:00@sat,s|2=22:00-06:00@sat,sat 2=22:00-06:00@sat,sun
no days|weektimer patch timer.hex --interval 3=00:00-00:00@n|3=00:00-00:00@none
none only alone|weektimer encode -i 1=07:30-08:15@mon,n|
start weekday, never none|weektimer encode -s 06:00@|06:00@mon 06:00@tue 06:00@wed 06:00@thu 06:00@fri 06:00@sat 06:00@sun
start takes one day|weektimer encode -c 5 --start 06:00@sat,|
option after subcommand options|weektimer patch -c 5 --dry|--dry-run
'
    completion=$root/usr/share/bash-completion/completions/weektimer
    while IFS='|' read -r name typed offered; do
      [ -n "$name" ] || continue
      actual=$(bash -c '
        . /usr/share/bash-completion/bash_completion
        . "$1"
        read -r -a COMP_WORDS <<<"$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$2 COMP_POINT=${#2}
        _weektimer weektimer "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
      ' completion "$completion" "$typed")
      wanted=$(tr ' ' '\n' <<<"$offered" | sort | tr '\n' ' ')
      [ "$actual" = "$wanted" ] || fail "completion '$name': '$typed' offers '$actual', not '$wanted'"
    done <<<"$cases"
    ;;

  *)
    fail "unknown check $check"
    ;;
esac
