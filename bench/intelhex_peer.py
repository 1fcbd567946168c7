"""python3-intelhex as the peer: making the six data records and the end
record of the EEPROM region from the same 48 bytes, and patching a firmware
file with them.

  /usr/bin/python3 intelhex_peer.py IMAGE_TEXT records   print the records
  /usr/bin/python3 intelhex_peer.py IMAGE_TEXT time N    median ns per operation
                                                         over N repeats
  /usr/bin/python3 intelhex_peer.py patch FIRMWARE RECORDS OUT
                                                         FIRMWARE with the region's
                                                         bytes from RECORDS, to OUT
"""
import io
import statistics
import sys
import timeit

from intelhex import IntelHex


def records(image):
    # Each EEPROM byte at 0x4200 + 2a, followed by its pad byte 00.
    hexfile = IntelHex()
    for address, byte in enumerate(image):
        hexfile[0x4200 + 2 * address] = byte
        hexfile[0x4201 + 2 * address] = 0
    out = io.StringIO()
    hexfile.write_hex_file(out, byte_count=16)
    return out.getvalue()


def patch(firmware, records, out):
    hexfile = IntelHex(firmware)
    hexfile.merge(IntelHex(records), overlap="replace")
    hexfile.write_hex_file(out, byte_count=16)


def main():
    if sys.argv[1] == "patch":
        patch(*sys.argv[2:5])
        return
    image = bytes.fromhex(sys.argv[1])
    if sys.argv[2] == "records":
        sys.stdout.write(records(image))
        return
    repeats = int(sys.argv[3])
    timer = timeit.Timer(lambda: records(image))
    number, _ = timer.autorange()  # at least 0.2 s per repeat
    number = max(1, number // 10) if repeats <= 3 else number
    times = timer.repeat(repeat=repeats, number=number)
    print(round(statistics.median(times) / number * 1e9))


main()
