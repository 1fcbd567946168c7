# Shared by the package checks: failing with a message, a scratch folder,
# and the code text of the default settings.

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# scratch: a temporary folder, removed when the check ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/weektimer-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The code text weektimer encode writes for the default settings: the
# heading in Windows-1251, CR LF after every line.
default_code() {
  printf '%s\r\n' 'Замените эти строки в файле прошивки Zarvelo_firmware' | iconv -f UTF-8 -t CP1251
  printf '%s\r\n' \
    :1042000000000000000000000000000000000000AE \
    :10421000000000000000000000000000000000009E \
    :10422000000000000000000000000000000000008E \
    :10423000000000000000000000000000000000007E \
    :10424000000000000000000000000000000000006E \
    :1042500000000000000080000000FF00FF00FF00E1 \
    :00000001FF
}

# expect_default_code FILE: FILE holds exactly the default code text.
expect_default_code() {
  default_code >"$scratch/expected-code"
  cmp "$scratch/expected-code" "$1" || fail "$1 is not the default code text"
}
