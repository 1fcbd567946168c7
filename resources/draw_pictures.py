#!/usr/bin/python3
"""Draws the calculator's status pictures and its icon as PNG files (the icon
also in larger sizes and as SVG).

    /usr/bin/python3 resources/draw_pictures.py [OUTPUT_FOLDER]

Standard library only. The pictures are drawn pixel by pixel, so the files
are the same on every run; the PNGs it writes are committed beside it.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 85, 25
BACKGROUND = (240, 240, 240, 255)
BLACK = (0, 0, 0, 255)
RED = (255, 0, 0, 255)
BLUE = (0, 38, 255, 255)
ORANGE = (255, 106, 0, 255)

LETTER_TOP = 5      # letters stand in rows 5..16
LETTER_HEIGHT = 12
HIGH_ROW = 8        # the high level of the signal: rows 8..9
EDGE_TOP = 10       # edges run from row 10 down to row 22
EDGE_BOTTOM = 22


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height, colour):
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, left, top, right, bottom, colour):
        """Fills columns left..right and rows top..bottom, both inclusive."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.pixels[y][x] = colour


# Letters as strokes 2 pixels wide in a box LETTER_HEIGHT rows high.
def letter_o(canvas, left, colour):
    top, bottom, right = LETTER_TOP, LETTER_TOP + LETTER_HEIGHT - 1, left + 9
    canvas.fill(left + 1, top, right - 1, top + 1, colour)
    canvas.fill(left + 1, bottom - 1, right - 1, bottom, colour)
    canvas.fill(left, top + 1, left + 1, bottom - 1, colour)
    canvas.fill(right - 1, top + 1, right, bottom - 1, colour)


def letter_n(canvas, left, colour):
    top, bottom, right = LETTER_TOP, LETTER_TOP + LETTER_HEIGHT - 1, left + 9
    canvas.fill(left, top, left + 1, bottom, colour)
    canvas.fill(right - 1, top, right, bottom, colour)
    for row in range(LETTER_HEIGHT):  # the diagonal, top left to bottom right
        x = left + 1 + round(row * 6 / (LETTER_HEIGHT - 1))
        canvas.fill(x, top + row, x + 1, top + row, colour)


def letter_f(canvas, left, colour):
    top, bottom = LETTER_TOP, LETTER_TOP + LETTER_HEIGHT - 1
    canvas.fill(left, top, left + 1, bottom, colour)
    canvas.fill(left, top, left + 7, top + 1, colour)
    canvas.fill(left, top + 5, left + 5, top + 6, colour)


def word(canvas, letters, colour):
    shapes = {"O": letter_o, "N": letter_n, "F": letter_f}
    for letter, left in letters:
        shapes[letter](canvas, left, colour)


def high(canvas, left, right):
    canvas.fill(left, HIGH_ROW, right, HIGH_ROW + 1, RED)


def edge(canvas, left):
    canvas.fill(left, EDGE_TOP, left + 1, EDGE_BOTTOM, RED)


def status_picture(draw):
    canvas = Canvas(WIDTH, HEIGHT, BACKGROUND)
    canvas.fill(0, 0, 1, HEIGHT - 1, BLACK)          # time axis, left
    canvas.fill(0, HEIGHT - 2, WIDTH - 1, HEIGHT - 1, BLACK)  # and bottom: the low level
    draw(canvas)
    return canvas.pixels


def on_equals_off(canvas):
    high(canvas, 2, 48)
    edge(canvas, 47)
    word(canvas, [("O", 52), ("F", 64), ("F", 74)], BLUE)


def on_before_off(canvas):
    word(canvas, [("O", 6), ("N", 18)], RED)
    edge(canvas, 30)
    high(canvas, 30, 48)
    edge(canvas, 47)
    word(canvas, [("O", 52), ("F", 64), ("F", 74)], BLUE)


def no_days(canvas):
    word(canvas, [("N", 24), ("O", 36), ("N", 48)], ORANGE)


def on_after_off(canvas):
    high(canvas, 2, 11)
    edge(canvas, 10)
    word(canvas, [("O", 15), ("F", 27), ("F", 37)], BLUE)
    word(canvas, [("O", 52), ("N", 64)], RED)
    edge(canvas, 76)
    high(canvas, 76, WIDTH - 1)


# The icon in units of its 48-pixel form: a clock face over one switching
# pulse. The 48-pixel PNG sets pixels whole; the larger ones and the SVG are
# drawn from the same shapes.
ICON_UNITS = 48
ICON_FACE = (250, 250, 250, 255)
ICON_RING_WIDTH = 3
ICON_CENTRE, ICON_RADIUS = 23.5, 22.5   # in pixel indices of the 48-pixel form
ICON_HANDS = [(23, 8, 24, 24), (23, 23, 34, 24)]   # minute hand, hour hand
# low, rising edge, high, falling edge, low
ICON_PULSE = [(9, 36, 16, 37), (15, 28, 16, 37), (15, 28, 32, 29), (31, 28, 32, 37),
              (31, 36, 38, 37)]
LARGE_ICON_SIZES = (64, 128, 256)


def icon():
    """48 x 48, pixel by pixel."""
    size = ICON_UNITS
    clear = (0, 0, 0, 0)
    canvas = Canvas(size, size, clear)
    for y in range(size):
        for x in range(size):
            d = ((x - ICON_CENTRE) ** 2 + (y - ICON_CENTRE) ** 2) ** 0.5
            if d <= ICON_RADIUS - ICON_RING_WIDTH:
                canvas.pixels[y][x] = ICON_FACE
            elif d <= ICON_RADIUS:
                canvas.pixels[y][x] = BLUE
    for rect in ICON_HANDS:
        canvas.fill(*rect, BLACK)
    for rect in ICON_PULSE:
        canvas.fill(*rect, RED)
    return canvas.pixels


def icon_colour_at(u, v):
    """The icon's colour at a point in units, 0..48 across (pixel i covers i..i+1)."""
    for left, top, right, bottom in ICON_PULSE:
        if left <= u < right + 1 and top <= v < bottom + 1:
            return RED
    for left, top, right, bottom in ICON_HANDS:
        if left <= u < right + 1 and top <= v < bottom + 1:
            return BLACK
    # The 48-pixel form tests pixel indices, so the circle's centre in
    # continuous units is half a unit further on.
    d = ((u - 0.5 - ICON_CENTRE) ** 2 + (v - 0.5 - ICON_CENTRE) ** 2) ** 0.5
    if d <= ICON_RADIUS - ICON_RING_WIDTH:
        return ICON_FACE
    if d <= ICON_RADIUS:
        return BLUE
    return None


def large_icon(size, samples=4):
    """size x size, each pixel the mean of samples x samples points."""
    scale = ICON_UNITS / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total, covered = [0, 0, 0], 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = icon_colour_at((x + (sx + 0.5) / samples) * scale,
                                            (y + (sy + 0.5) / samples) * scale)
                    if colour:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered:
                row.append(tuple(round(t / covered) for t in total) +
                           (round(255 * covered / samples ** 2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def icon_svg():
    def colour(rgba):
        return "#%02x%02x%02x" % rgba[:3]

    def rects(shapes, fill):
        return "".join(
            f'  <rect x="{left}" y="{top}" width="{right + 1 - left}" '
            f'height="{bottom + 1 - top}" fill="{colour(fill)}"/>\n'
            for left, top, right, bottom in shapes)

    centre = ICON_CENTRE + 0.5
    ring_middle = ICON_RADIUS - ICON_RING_WIDTH / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_UNITS}" '
            f'height="{ICON_UNITS}" viewBox="0 0 {ICON_UNITS} {ICON_UNITS}">\n'
            f'  <circle cx="{centre}" cy="{centre}" r="{ring_middle}" '
            f'fill="{colour(ICON_FACE)}" stroke="{colour(BLUE)}" '
            f'stroke-width="{ICON_RING_WIDTH}"/>\n'
            + rects(ICON_HANDS, BLACK) + rects(ICON_PULSE, RED) + "</svg>\n")


PICTURES = {
    "status_on_equals_off.png": lambda: status_picture(on_equals_off),
    "status_on_before_off.png": lambda: status_picture(on_before_off),
    "status_no_days.png": lambda: status_picture(no_days),
    "status_on_after_off.png": lambda: status_picture(on_after_off),
    "weektimer-calc.png": icon,
}
PICTURES.update({f"weektimer-calc-{size}.png": (lambda size=size: large_icon(size))
                 for size in LARGE_ICON_SIZES})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        write_png(os.path.join(folder, name), draw())
    with open(os.path.join(folder, "weektimer-calc.svg"), "w", encoding="ascii") as out:
        out.write(icon_svg())


if __name__ == "__main__":
    main()
