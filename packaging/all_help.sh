#!/bin/sh
# The help of weektimer ($WEEKTIMER) and of each of its subcommands in one
# text, for help2man: a subcommand's usage line heads its options. The
# one-line description at the top is left out: the page's NAME says it.
set -eu
case "${1:-}" in
  --version) exec "$WEEKTIMER" --version ;;
esac
"$WEEKTIMER" --help | sed 1d
for subcommand in encode decode patch; do
  echo
  "$WEEKTIMER" "$subcommand" --help | sed -n -e '2s/^Usage: \(.*\)$/\1:/p' -e '/^  /p'
done
