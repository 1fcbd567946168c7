#!/usr/bin/python3
"""Turns the calculator's PNG pictures into the files windres embeds.

    /usr/bin/python3 resources/png_to_windows.py bmp IN.png OUT.bmp
    /usr/bin/python3 resources/png_to_windows.py ico IN.png OUT.ico

Standard library only. Both outputs keep all 32 bits of every pixel: the BMP
is a bottom-up 32-bit bitmap (BGRA), the ICO holds one image of that kind
with its transparency mask, so the Windows build shows exactly the pixels the
Qt build shows from the same PNGs.
"""
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    position, idat, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing")
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
        previous = line
        pixels = [tuple(line[x * channels:(x + 1) * channels]) for x in range(width)]
        rows.append([p if channels == 4 else p + (255,) for p in pixels])
    return width, height, rows


def dib(width, height, rows, with_mask):
    """A BITMAPINFOHEADER and bottom-up BGRA pixels; in an icon, the mask follows."""
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    image_height = height * 2 if with_mask else height
    header = struct.pack("<IiiHHIIiiII", 40, width, image_height, 1, 32, 0, len(pixels),
                         2835, 2835, 0, 0)
    if not with_mask:
        return header + pixels
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def write_bmp(path, width, height, rows):
    body = dib(width, height, rows, with_mask=False)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + 40) + body)


def write_ico(path, width, height, rows):
    body = dib(width, height, rows, with_mask=True)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(body), 6 + 16)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1) + entry + body)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("bmp", "ico"):
        sys.exit(__doc__)
    kind, source, target = sys.argv[1:]
    width, height, rows = read_png(source)
    (write_bmp if kind == "bmp" else write_ico)(target, width, height, rows)


if __name__ == "__main__":
    main()
