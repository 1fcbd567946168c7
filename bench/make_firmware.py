#!/usr/bin/env python3
"""Writes a firmware HEX file for the benchmarks, the same bytes on every run.

  make_firmware.py typical OUT.hex   about 4 KiB of program words at 0x0000,
                                     the configuration word at 0x400E and the
                                     EEPROM region 0x4200..0x42FF: ~12 KB of HEX
  make_firmware.py SIZE OUT.hex      the same plus data above 64 KiB under
                                     extended linear address records, to
                                     SIZE bytes of HEX or a little more:
                                     150KB, 16MB (decimal units)

Records of 16 bytes, CR LF line ends, as the vendor's tools write them.
"""
import random
import sys


def record(kind, offset, data):
    body = bytes([len(data), offset >> 8, offset & 0xFF, kind]) + bytes(data)
    return ":%s%02X\r\n" % (body.hex().upper(), -sum(body) & 0xFF)


def blocks(base, data):
    """16-byte data records of `data` at `base`, under one 04 record per 64 KiB."""
    out, upper = [], None
    for at in range(0, len(data), 16):
        address = base + at
        if address >> 16 != upper:
            upper = address >> 16
            out.append(record(4, 0, [upper >> 8, upper & 0xFF]))
        out.append(record(0, address & 0xFFFF, data[at:at + 16]))
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    rng = random.Random(20240505)
    # Program words: 14-bit instructions, little endian.
    program = []
    for _ in range(2048):
        word = rng.randrange(0x4000)
        program += [word & 0xFF, word >> 8]
    lines = blocks(0, program)
    lines.append(record(0, 0x400E, [0x72, 0x3F]))  # configuration word
    eeprom = []
    for _ in range(128):
        eeprom += [rng.randrange(256), 0x00]
    lines += blocks(0x4200, eeprom)[1:]  # still under the base of 0
    if kind != "typical":
        units = {"KB": 10**3, "MB": 10**6, "GB": 10**9}
        if kind[-2:] not in units or not kind[:-2].isdigit():
            sys.exit("make_firmware.py: typical or a size such as 10MB")
        target = int(kind[:-2]) * units[kind[-2:]]
        # A 16-byte record is 45 characters with its CR LF.
        have = sum(map(len, lines))
        lines += blocks(0x10000, rng.randbytes(max(0, target - have) * 16 // 45 + 16))
    lines.append(":00000001FF\r\n")
    with open(path, "w", newline="") as out:
        out.writelines(lines)


main()
