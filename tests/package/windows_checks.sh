#!/usr/bin/env bash
# Checks of the Windows packages and the checksum list.
#
#   tests/package/windows_checks.sh CHECK PACKAGE_DIR VERSION
#
# CHECK: install, user-path, running (under wine, inside scripts/wine-env, so
# in a prefix of their own), zip, sums.
set -euo pipefail
check=$1 packages=$2 version=$3
# shellcheck source=tests/package/common.sh
. "$(dirname "$0")/common.sh"

setup=$packages/weektimer-$version-win64-setup.exe
zip=$packages/weektimer-$version-win64.zip
[ -f "$setup" ] && [ -f "$zip" ] || fail "no Windows packages in $packages: run ./dev package"

folder_windows='C:\Program Files\weektimer'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\weektimer'
installed_files=(LICENSE.txt THIRD-PARTY.txt uninstall.exe weektimer-calc.exe weektimer.exe)

# Wine is done with a program only when its server has no process left: the
# uninstaller, for one, goes on in a copy of itself.
run_wine() {
  local status=0
  wine "$@" || status=$?
  wineserver -w
  return "$status"
}

in_prefix() {
  [ -n "${WINEPREFIX:-}" ] || fail "run this check inside scripts/wine-env"
  program_dir=$WINEPREFIX/drive_c/Program\ Files/weektimer
  shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Калькулятор недельного таймера.lnk"
}

# registry_value KEY NAME: the value's data, or nothing (status 1) when there is none.
registry_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^    $2    REG_[A-Z_]*    //p" | grep '' || return 1
}

user_path() { registry_value 'HKCU\Environment' Path; }

set_user_path() {
  if [ "$1" = '(none)' ]; then
    wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
  else
    wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null
  fi
  wineserver -w
}

# registry_export KEY: the key and everything below it as a .reg text in
# UTF-8 (reg query would write Cyrillic as "?"), or "KEY: none".
registry_export() {
  local file=$scratch/export.reg
  rm -f "$file"
  if wine reg export "$1" "$(winepath -w "$file")" /y >/dev/null 2>&1; then
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed '1s/^\xEF\xBB\xBF//'
  else
    echo "$1: none"
  fi
}

# "Open with": the calculator's key, and nothing of the extensions' own.
application_key='HKLM\Software\Classes\Applications\weektimer-calc.exe'
# The user's own program for .hex files, which neither the installer nor
# the uninstaller may change: for the user and for the machine.
set_own_association() {
  wine reg add 'HKCU\Software\Classes\.hex' /ve /d Programmer.hex /f >/dev/null
  wine reg add 'HKLM\Software\Classes\.hex' /ve /d Programmer.hex /f >/dev/null
  wine reg add 'HKLM\Software\Classes\Programmer.hex\shell\open\command' /ve \
    /d '"C:\Programmer\programmer.exe" "%1"' /f >/dev/null
  wineserver -w
}
associations() {
  for key in 'HKCU\Software\Classes\.hex' 'HKLM\Software\Classes\.hex' \
    'HKLM\Software\Classes\.txt' 'HKLM\Software\Classes\Programmer.hex' \
    'HKCU\Software\Classes\Applications'; do
    registry_export "$key"
  done
}

expect_removed() {
  for file in "${installed_files[@]}"; do
    [ ! -e "$program_dir/$file" ] || fail "uninstalling left $file"
  done
  [ ! -e "$program_dir" ] || fail "uninstalling left the folder: $(ls -A "$program_dir")"
  [ ! -e "$shortcut" ] || fail "uninstalling left the Start-menu shortcut"
  ! registry_value "$uninstall_key" DisplayName >/dev/null || fail "uninstalling left $uninstall_key"
  [ "$(registry_export "$application_key")" = "$application_key: none" ] ||
    fail "uninstalling left $application_key"
}

case "$check" in
  install)
    in_prefix
    set_own_association
    associations >"$scratch/associations-before"
    run_wine "$setup" /S || fail "the silent install failed"
    diff -u <(printf '%s\n' "${installed_files[@]}") <(ls -A "$program_dir" | sort) ||
      fail "the files in $folder_windows differ (- expected, + actual)"
    (cd "$scratch" && wine "$program_dir/weektimer.exe" encode >code)
    expect_default_code "$scratch/code"
    [ "$(wine "$program_dir/weektimer.exe" --version | tr -d '\r')" = "weektimer $version" ] ||
      fail "the installed weektimer.exe is not version $version"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut"
    grep -a -q 'weektimer-calc.exe' "$shortcut" || fail "the shortcut does not start weektimer-calc.exe"
    # What "Apps & features" shows and runs.
    [ "$(registry_value "$uninstall_key" DisplayVersion)" = "$version" ] || fail "DisplayVersion"
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$program_dir/LICENSE.txt" || fail "LICENSE.txt is not the GPL"
    grep -q 'CLI11' "$program_dir/THIRD-PARTY.txt" || fail "THIRD-PARTY.txt does not name CLI11"
    [ "$(registry_value "$uninstall_key" QuietUninstallString)" = "\"$folder_windows\\uninstall.exe\" /S" ] ||
      fail "QuietUninstallString"
    registry_value "$uninstall_key" DisplayIcon | grep -q -F "$folder_windows\\weektimer-calc.exe" ||
      fail "DisplayIcon"
    ! user_path >/dev/null || fail "a plain install set the user's PATH"
    # "Open with" offers the calculator for .hex and .txt files and starts
    # it with the file; the user's own program for .hex files stays theirs.
    registry_export "$application_key" >"$scratch/application"
    diff -u - "$scratch/application" <<'EOF' || fail "the key of \"Open with\" (- expected, + actual)"
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe]
"FriendlyAppName"="Калькулятор недельного таймера"

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe\DefaultIcon]
@="C:\\Program Files\\weektimer\\weektimer-calc.exe,0"

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe\shell]

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe\shell\open]
@="Открыть"

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe\shell\open\command]
@="\"C:\\Program Files\\weektimer\\weektimer-calc.exe\" \"%1\""

[HKEY_LOCAL_MACHINE\Software\Classes\Applications\weektimer-calc.exe\SupportedTypes]
".hex"=""
".txt"=""

EOF
    associations >"$scratch/associations-installed"
    diff -u "$scratch/associations-before" "$scratch/associations-installed" ||
      fail "installing changed the associations of .hex or .txt"

    run_wine "$program_dir/uninstall.exe" /S || fail "the silent uninstall failed"
    expect_removed
    associations >"$scratch/associations-removed"
    diff -u "$scratch/associations-before" "$scratch/associations-removed" ||
      fail "uninstalling changed the associations of .hex or .txt"
    ;;

  user-path)
    # /PATH adds the folder to the user's PATH; uninstalling takes out that
    # entry alone. A PATH too long for the installer's strings stays as it
    # was, both ways.
    in_prefix
    long=$(printf 'C:\\Tools\\%04d;' $(seq 1 120))
    # name|PATH before|after installing|after uninstalling
    cases="
none|(none)|$folder_windows|(none)
others kept|C:\\Tools;%USERPROFILE%\\bin|C:\\Tools;%USERPROFILE%\\bin;$folder_windows|C:\\Tools;%USERPROFILE%\\bin
ends in a semicolon|C:\\Tools;|C:\\Tools;$folder_windows|C:\\Tools
there already, other case|c:\\program files\\WEEKTIMER\\;C:\\Tools|c:\\program files\\WEEKTIMER\\;C:\\Tools|C:\\Tools
too long|$long|$long|$long
"
    while IFS='|' read -r name before installed removed; do
      [ -n "$name" ] || continue
      set_user_path "$before"
      run_wine "$setup" /S /PATH || fail "$name: the install failed"
      actual=$(user_path || echo '(none)')
      [ "$actual" = "$installed" ] || fail "$name: PATH after installing is '${actual:0:80}', not '${installed:0:80}'"
      run_wine "$program_dir/uninstall.exe" /S || fail "$name: the uninstall failed"
      actual=$(user_path || echo '(none)')
      [ "$actual" = "$removed" ] || fail "$name: PATH after uninstalling is '${actual:0:80}', not '${removed:0:80}'"
      expect_removed
    done <<<"$cases"
    ;;

  running)
    # A program of ours that runs is neither replaced nor removed: a silent
    # reinstall or uninstall while the window is open ends with a non-zero
    # status and leaves every file as it was.
    in_prefix
    run_wine "$setup" /S || fail "the silent install failed"
    # A file the reinstall would write anew.
    printf 'kept\r\n' >"$program_dir/THIRD-PARTY.txt"
    files_now() { (cd "$program_dir" && stat -c '%n %s %Y' -- * | sort); }
    before=$(files_now)
    wine "$program_dir/weektimer-calc.exe" &
    calc=$!
    for _ in $(seq 150); do
      xwininfo -root -tree | grep -q 'weektimer-calc.exe' && break
      sleep 0.2
    done
    xwininfo -root -tree | grep -q 'weektimer-calc.exe' || fail "the window did not show"

    status=0
    wine "$setup" /S || status=$?
    [ "$status" -ne 0 ] || fail "the silent reinstall with the window open reported success"
    [ "$(files_now)" = "$before" ] || fail "the refused reinstall changed the files"
    # _?= keeps the uninstaller in place, so that its status is its own. It
    # must come last and unquoted: wine quotes a word with a space in it.
    read -r -a in_place <<<"_?=$folder_windows"
    status=0
    wine "$program_dir/uninstall.exe" /S "${in_place[@]}" || status=$?
    [ "$status" -ne 0 ] || fail "the silent uninstall with the window open reported success"
    [ "$(files_now)" = "$before" ] || fail "the refused uninstall changed the files"

    # Closed, the program is replaced and removed as usual.
    wine taskkill /IM weektimer-calc.exe >/dev/null 2>&1 || true
    wait "$calc" || true
    wineserver -w
    run_wine "$setup" /S || fail "the reinstall after the window closed failed"
    grep -q 'CLI11' "$program_dir/THIRD-PARTY.txt" || fail "the reinstall did not write its files"
    run_wine "$program_dir/uninstall.exe" /S || fail "the silent uninstall failed"
    expect_removed
    ;;

  zip)
    # One folder with both programs and the read-me, the same programs the installer has.
    unzip -Z1 "$zip" | sort >"$scratch/actual"
    for file in '' LICENSE.txt README.txt THIRD-PARTY.txt weektimer-calc.exe weektimer.exe; do
      printf 'weektimer-%s-win64/%s\n' "$version" "$file"
    done | sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/actual" || fail "the zip's files differ (- expected, + actual)"
    unzip -q -d "$scratch" "$zip"
    readme=$scratch/weektimer-$version-win64/README.txt
    grep -q "weektimer $version" "$readme" || fail "the read-me does not name version $version"
    for text in README.txt LICENSE.txt THIRD-PARTY.txt; do
      grep -q -v $'\r$' "$scratch/weektimer-$version-win64/$text" && fail "$text has lines without CR LF"
    done
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$scratch/weektimer-$version-win64/LICENSE.txt" ||
      fail "LICENSE.txt is not the GPL"
    for part in CLI11 nlohmann/json mingw-w64; do
      grep -q "$part" "$scratch/weektimer-$version-win64/THIRD-PARTY.txt" ||
        fail "THIRD-PARTY.txt does not name $part"
    done
    file_version=$(python3 - "$scratch/weektimer-$version-win64/weektimer.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
# VS_FIXEDFILEINFO: signature 0xFEEF04BD, then the struct version, then the file version.
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack("<II", data[at + 8:at + 16])
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}")
PY
)
    [ "$file_version" = "$version" ] || fail "weektimer.exe's version resource says $file_version"
    ;;

  sums)
    names=$(cut -d' ' -f3 "$packages/SHA256SUMS" | sort | tr '\n' ' ')
    [ "$names" = "weektimer-$version-web.html weektimer-$version-win64-setup.exe weektimer-$version-win64.zip weektimer_${version}_$(dpkg --print-architecture).deb " ] ||
      fail "SHA256SUMS lists $names"
    (cd "$packages" && sha256sum --check --strict SHA256SUMS)
    ;;

  *)
    fail "unknown check $check"
    ;;
esac
