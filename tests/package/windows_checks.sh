#!/usr/bin/env bash
# Checks of the Windows packages and the checksum list.
#
#   tests/package/windows_checks.sh CHECK PACKAGE_DIR VERSION
#
# CHECK: install, user-path (both under wine, inside scripts/wine-env, so in
# a prefix of their own), zip, sums.
set -euo pipefail
check=$1 packages=$2 version=$3
# shellcheck source=tests/package/common.sh
. "$(dirname "$0")/common.sh"

setup=$packages/weektimer-$version-win64-setup.exe
zip=$packages/weektimer-$version-win64.zip
[ -f "$setup" ] && [ -f "$zip" ] || fail "no Windows packages in $packages: run ./dev package"

folder_windows='C:\Program Files\weektimer'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\weektimer'
installed_files=(uninstall.exe weektimer-calc.exe weektimer.exe)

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

expect_removed() {
  for file in "${installed_files[@]}"; do
    [ ! -e "$program_dir/$file" ] || fail "uninstalling left $file"
  done
  [ ! -e "$program_dir" ] || fail "uninstalling left the folder: $(ls -A "$program_dir")"
  [ ! -e "$shortcut" ] || fail "uninstalling left the Start-menu shortcut"
  ! registry_value "$uninstall_key" DisplayName >/dev/null || fail "uninstalling left $uninstall_key"
}

case "$check" in
  install)
    in_prefix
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
    [ "$(registry_value "$uninstall_key" QuietUninstallString)" = "\"$folder_windows\\uninstall.exe\" /S" ] ||
      fail "QuietUninstallString"
    registry_value "$uninstall_key" DisplayIcon | grep -q -F "$folder_windows\\weektimer-calc.exe" ||
      fail "DisplayIcon"
    ! user_path >/dev/null || fail "a plain install set the user's PATH"

    run_wine "$program_dir/uninstall.exe" /S || fail "the silent uninstall failed"
    expect_removed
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

  zip)
    # One folder with both programs and the read-me, the same programs the installer has.
    unzip -Z1 "$zip" | sort >"$scratch/actual"
    for file in '' README.txt weektimer-calc.exe weektimer.exe; do
      printf 'weektimer-%s-win64/%s\n' "$version" "$file"
    done | sort >"$scratch/expected"
    diff -u "$scratch/expected" "$scratch/actual" || fail "the zip's files differ (- expected, + actual)"
    unzip -q -d "$scratch" "$zip"
    readme=$scratch/weektimer-$version-win64/README.txt
    grep -q "weektimer $version" "$readme" || fail "the read-me does not name version $version"
    grep -q -v $'\r$' "$readme" && fail "the read-me has lines without CR LF"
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
