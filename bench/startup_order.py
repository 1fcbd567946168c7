#!/usr/bin/env python3
"""Writes cli/startup_order.txt, the functions a short command runs and the
data it writes, in the order the linker is to place them (lld's
--symbol-ordering-file):

  bench/startup_order.py [WEEKTIMER]   (default: build/release/cli/weektimer)

A static executable's start touches a little code in many places, and every
first touch of a 64 KiB stretch of the file costs a page fault that maps all
of it: `encode` ran code in 24 such stretches. Placed together, the code of a
start fills a few. The list comes from callgrind (valgrind) running
`encode -f code`, the command whose start matters most, then `patch` on
bench/make_firmware.py's typical file and `decode` on what it wrote, each
command's new functions after the ones before.
The data is placed the same way, for the same reason: each page of data a
start writes to is a page fault of its own (copied or zero-filled; a read
first is one more), and `encode` wrote to thirteen, most of them for a few
bytes. The data comes
from valgrind's lackey, which sees every store.
Valgrind's CPU is not the machine's, so the C library's string functions it
picks are joined by their variants for AVX2, EVEX and AVX-512. A name the
build no longer has is left out by the linker, so a stale list costs speed,
never a wrong program; run this again when the start changes much.
"""
import bisect
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "cli" / "startup_order.txt"
SETTINGS = {
    "intervals": [{"on": "07:30", "off": "08:15", "days": ["mon", "tue", "wed", "thu", "fri"]}],
    "start": {"time": "06:00", "weekday": "sun"},
    "correction": -12,
}
# A string function and its variant: __strlen_avx2, __memmove_avx512_unaligned_erms.
VARIANT = re.compile(r"^(__\w+?)_(sse2|ssse3|sse4_1|sse4_2|sse42|avx2|avx|evex|avx512)(_\w*)?$")
NATIVE = ("avx2", "avx", "evex", "avx512")


def functions_run(command, work):
    """The functions one run of `command` entered, in the order callgrind names them."""
    out = work / "callgrind.out"
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={out}",
                    *map(str, command)], check=True, capture_output=True)
    names = []
    for line in out.read_text().splitlines():
        match = re.match(r"c?fn=\(\d+\) (.*)", line)
        if match:
            # "name'2" is a recursion level of name; "0x..." a place without a symbol.
            name = re.sub(r"'\d+$", "", match.group(1).split(" [")[0])
            if not name.startswith("0x") and name != "(below main)":
                names.append(name)
    return names


def data_touched(command, weektimer, work):
    """The data symbols of `weektimer` that one run of `command` reads or writes."""
    log = work / "lackey.log"
    subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes", f"--log-file={log}",
                    *map(str, command)], check=True, capture_output=True)
    symbols = []
    listing = subprocess.run(["nm", "-S", "--defined-only", weektimer], check=True,
                             capture_output=True, text=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        # Initialised, zero-filled and thread data, global or local.
        if len(fields) == 4 and fields[2] in "dDbBvVu":
            symbols.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    symbols.sort()
    starts = [start for start, _, _ in symbols]
    touched = set()
    with log.open() as trace:
        for line in trace:
            # " S 0043b788,8" a store, " L ..." a load, " M ..." both: a load
            # from a zero-filled page maps it too, and the store after it
            # costs a second fault.
            if line[:2] not in (" S", " L", " M"):
                continue
            address = int(line[3:].split(",")[0], 16)
            i = bisect.bisect_right(starts, address) - 1
            if i >= 0 and address < symbols[i][0] + max(symbols[i][1], 1):
                touched.add(symbols[i][2])
    return touched


def main():
    weektimer = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "release" / "cli" / "weektimer"
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        settings = work / "settings.json"
        settings.write_text(json.dumps(SETTINGS))
        firmware = work / "typical.hex"
        subprocess.run([sys.executable, ROOT / "bench" / "make_firmware.py", "typical", firmware], check=True)
        encode = functions_run([weektimer, "encode", settings, "-f", "code"], work)
        data = data_touched([weektimer, "encode", settings, "-f", "code"], weektimer, work)
        others = functions_run([weektimer, "patch", firmware, settings, "-o", work / "patched.hex"], work)
        others += functions_run([weektimer, "decode", work / "patched.hex"], work)
    symbols = subprocess.run(["nm", weektimer], check=True, capture_output=True, text=True).stdout
    known = [line.split()[-1] for line in symbols.splitlines()]
    bases = {match.group(1) for match in map(VARIANT.match, encode + others) if match}
    # The variants, and the resolvers that choose among them at the start,
    # right after encode's own.
    variants = [name for name in known
                if (match := VARIANT.match(name)) and match.group(1) in bases and match.group(2) in NATIVE
                or name.endswith("_ifunc")]
    # Sorted within each group, so that the list changes only where the start does.
    order = list(dict.fromkeys(sorted(set(encode)) + sorted(set(variants)) + sorted(set(others))))
    order += sorted(data - set(order))
    OUTPUT.write_text("".join(name + "\n" for name in order))
    print(f"{OUTPUT.relative_to(ROOT)}: {len(order)} functions and data", file=sys.stderr)


if __name__ == "__main__":
    main()
