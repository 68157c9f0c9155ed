#!/usr/bin/env python3
"""Draws the program's icon: four interlocking cogwheels, two large yellow
ones and two small red ones.

The window icon is 32 x 32 pixels in colours of the 16-colour VGA palette,
with a transparent mask; without arguments it is written as XPM to standard
output:

    ui/icons/make_cogwheels_icon.py > ui/icons/cogwheels.xpm

The same wheels, for the build:

    --xpm FILE        the window icon as XPM, into FILE
    --png SIZE FILE   a PNG of SIZE x SIZE pixels; at 32 the window icon
                      itself, at other sizes the wheels drawn afresh at that
                      size, smoothed (repeatable)
    --svg FILE        the wheels as a scalable SVG
    --ico FILE        the window icon as a Windows icon: 32 x 32, 16 colours
                      and an AND mask
"""
import argparse
import math
import struct
import zlib

SIZE = 32
SUBSAMPLES = 4  # per pixel and axis, for the coverage of each pixel

COLOURS = {
    ' ': 'None',
    '.': '#000000',  # black: hub rings
    'o': '#808000',  # olive: rim of the yellow wheels
    'Y': '#FFFF00',  # yellow
    'W': '#FFFFFF',  # white: light on the yellow wheels
    'm': '#800000',  # maroon: rim of the red wheels
    'R': '#FF0000',  # red
}


class Wheel:
    """A cogwheel: `teeth` square teeth around the pitch circle, the centre
    of one tooth at angle `phase`, and a hub hole."""

    DEPTH = 1.5  # teeth reach pitch + DEPTH, gaps pitch - DEPTH

    def __init__(self, cx, cy, pitch, teeth, body, rim, light=None):
        self.cx, self.cy = cx, cy
        self.pitch, self.teeth = pitch, teeth
        self.hole = pitch * 0.22
        self.body, self.rim, self.light = body, rim, light
        self.phase = 0.0

    def tooth_units(self, angle):
        """Where `angle` falls in the tooth pattern: 0 at a tooth's centre,
        0.5 at a gap's centre."""
        return (angle - self.phase) * self.teeth / (2 * math.pi) % 1.0

    def radius_at(self, angle):
        t = self.tooth_units(angle)
        tooth = t < 0.25 or t > 0.75
        return self.pitch + (self.DEPTH if tooth else -self.DEPTH)

    def covers(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        r = math.hypot(dx, dy)
        return self.hole <= r <= self.radius_at(math.atan2(dy, dx))

    def drive(self, other):
        """Turns `other` so that its teeth fall into this wheel's gaps where
        the two meet; as they turn, a tooth of one rolls into a gap of the
        other."""
        toward = math.atan2(other.cy - self.cy, other.cx - self.cx)
        t = self.tooth_units(toward)
        other.phase = toward + math.pi - (0.5 - t) * 2 * math.pi / other.teeth


def shade(wheel, dx, dy, on_edge):
    """The colour of a point of `wheel`, `dx`, `dy` (in pixels of the 32 x 32
    icon) from its centre; `on_edge` when the wheel ends within a pixel of it."""
    r = math.hypot(dx, dy)
    if r < wheel.hole + 1.0:
        return '.'
    if on_edge:
        return wheel.rim
    if wheel.light and -(dx + dy) / (r * math.sqrt(2)) > 0.6 and r > wheel.pitch - 2.5:
        return wheel.light   # light from the upper left
    return wheel.body


def draw(wheels):
    owner = [[None] * SIZE for _ in range(SIZE)]
    for wheel in wheels:
        for y in range(SIZE):
            for x in range(SIZE):
                hits = sum(wheel.covers(x + (i + 0.5) / SUBSAMPLES, y + (j + 0.5) / SUBSAMPLES)
                           for i in range(SUBSAMPLES) for j in range(SUBSAMPLES))
                if hits * 2 >= SUBSAMPLES ** 2:
                    owner[y][x] = wheel

    def owned(x, y, wheel):
        return 0 <= x < SIZE and 0 <= y < SIZE and owner[y][x] is wheel

    grid = [[' '] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            wheel = owner[y][x]
            if wheel is None:
                continue
            on_edge = not all(owned(x + ex, y + ey, wheel) for ex, ey in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            grid[y][x] = shade(wheel, x + 0.5 - wheel.cx, y + 0.5 - wheel.cy, on_edge)
    return grid


def rgba(key):
    """The colour of a key of COLOURS as red, green, blue, alpha."""
    value = COLOURS[key]
    if value == 'None':
        return (0, 0, 0, 0)
    return (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)


def draw_smooth(wheels, size):
    """The wheels at `size` x `size` pixels as rows of RGBA tuples: each
    pixel averages a grid of sample points, and each point is coloured as a
    pixel of the 32 x 32 icon would be, with the rim a pixel of the 32 x 32
    icon wide, so the larger icons show the same wheels without steps."""
    per_pixel = 4 if size <= 64 else 2
    samples = size * per_pixel
    scale = SIZE / samples              # icon pixels per sample
    owner = [[None] * samples for _ in range(samples)]
    for wheel in wheels:                # later wheels lie on top
        reach = wheel.pitch + wheel.DEPTH
        for sy in range(max(0, int((wheel.cy - reach) / scale)), min(samples, int((wheel.cy + reach) / scale) + 1)):
            for sx in range(max(0, int((wheel.cx - reach) / scale)), min(samples, int((wheel.cx + reach) / scale) + 1)):
                if wheel.covers((sx + 0.5) * scale, (sy + 0.5) * scale):
                    owner[sy][sx] = wheel

    # A point is on the rim when the wheel does not reach one pixel of the
    # 32 x 32 icon further in one of eight directions.
    step = samples / SIZE
    probes = [(round(step * math.cos(a)), round(step * math.sin(a)))
              for a in (k * math.pi / 4 for k in range(8))]

    def owned(sx, sy, wheel):
        return 0 <= sx < samples and 0 <= sy < samples and owner[sy][sx] is wheel

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total = [0, 0, 0]
            opaque = 0
            for sy in range(y * per_pixel, (y + 1) * per_pixel):
                for sx in range(x * per_pixel, (x + 1) * per_pixel):
                    wheel = owner[sy][sx]
                    if wheel is None:
                        continue
                    on_edge = not all(owned(sx + px, sy + py, wheel) for px, py in probes)
                    colour = rgba(shade(wheel, (sx + 0.5) * scale - wheel.cx,
                                        (sy + 0.5) * scale - wheel.cy, on_edge))
                    total = [t + c for t, c in zip(total, colour)]
                    opaque += 1
            if opaque == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(t / opaque) for t in total)
                           + (round(255 * opaque / per_pixel ** 2),))
        rows.append(row)
    return rows


def png_bytes(rows):
    """An RGBA PNG of the rows."""
    height, width = len(rows), len(rows[0])

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b''.join(b'\0' + bytes(channel for pixel in row for channel in pixel) for row in rows)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


# The 16-colour VGA palette in the order of the Windows palette; a Windows
# icon's pixels are indices into it.
VGA_PALETTE = [
    '#000000', '#800000', '#008000', '#808000', '#000080', '#800080', '#008080', '#C0C0C0',
    '#808080', '#FF0000', '#00FF00', '#FFFF00', '#0000FF', '#FF00FF', '#00FFFF', '#FFFFFF',
]


def ico_bytes(grid):
    """The grid as a Windows icon of one image: 32 x 32 in 4 bits per pixel
    (the VGA palette) and the 1-bit AND mask that makes the gaps
    transparent. Bitmap rows run from the bottom up."""
    index = {key: VGA_PALETTE.index(value.upper()) for key, value in COLOURS.items() if value != 'None'}
    pixels = b''
    mask = b''
    for row in reversed(grid):
        nibbles = [index.get(key, 0) for key in row]
        pixels += bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, SIZE, 2))
        bits = ''.join('1' if key == ' ' else '0' for key in row)
        mask += int(bits, 2).to_bytes(SIZE // 8, 'big')   # 32 bits: rows already 4-byte aligned
    palette = b''.join(bytes((int(c[5:7], 16), int(c[3:5], 16), int(c[1:3], 16), 0)) for c in VGA_PALETTE)
    # BITMAPINFOHEADER: the height counts the colour bitmap and the mask.
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 4, 0, len(pixels) + len(mask), 0, 0, 16, 0)
    image = header + palette + pixels + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def svg_text(wheels):
    """The wheels as SVG in the 32 x 32 icon's coordinates: each wheel is
    clipped to its own outline, so its rim (a stroke of 2 on the outline)
    shows one pixel wide inside it, as in the 32 x 32 icon."""

    def point(wheel, angle, radius):
        return f'{wheel.cx + radius * math.cos(angle):.3f},{wheel.cy + radius * math.sin(angle):.3f}'

    def outline(wheel):
        period = 2 * math.pi / wheel.teeth
        outer, inner = wheel.pitch + wheel.DEPTH, wheel.pitch - wheel.DEPTH
        d = []
        for k in range(wheel.teeth):
            centre = wheel.phase + k * period
            rise, fall = centre - period / 4, centre + period / 4
            d.append(('M' if k == 0 else 'L') + point(wheel, rise, outer))
            d.append(f'A{outer},{outer} 0 0 1 ' + point(wheel, fall, outer))
            d.append('L' + point(wheel, fall, inner))
            d.append(f'A{inner},{inner} 0 0 1 ' + point(wheel, fall + period / 2, inner))
        d.append('Z')
        h = wheel.hole
        d.append(f'M{wheel.cx - h:.3f},{wheel.cy:.3f} A{h},{h} 0 1 0 {wheel.cx + h:.3f},{wheel.cy:.3f} '
                 f'A{h},{h} 0 1 0 {wheel.cx - h:.3f},{wheel.cy:.3f} Z')
        return ' '.join(d)

    def light(wheel):
        # Where the 32 x 32 icon lights a wheel: within acos(0.6) of the
        # upper left, beyond 2.5 pixels inside the pitch circle.
        towards, spread = math.radians(225), math.acos(0.6)
        inner, outer = wheel.pitch - 2.5, wheel.pitch + wheel.DEPTH + 1
        a, b = towards - spread, towards + spread
        return (f'M{point(wheel, a, inner)} L{point(wheel, a, outer)} '
                f'A{outer},{outer} 0 0 1 {point(wheel, b, outer)} L{point(wheel, b, inner)} '
                f'A{inner},{inner} 0 0 0 {point(wheel, a, inner)} Z')

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
             '<title>Ombrivote</title>',
             '<defs>']
    for n, wheel in enumerate(wheels):
        lines.append(f'<clipPath id="wheel{n}"><path clip-rule="evenodd" d="{outline(wheel)}"/></clipPath>')
    lines.append('</defs>')
    for n, wheel in enumerate(wheels):
        lines.append(f'<g clip-path="url(#wheel{n})">')
        lines.append(f'<path fill="{COLOURS[wheel.body]}" fill-rule="evenodd" d="{outline(wheel)}"/>')
        if wheel.light:
            lines.append(f'<path fill="{COLOURS[wheel.light]}" d="{light(wheel)}"/>')
        lines.append(f'<path fill="none" stroke="{COLOURS[wheel.rim]}" stroke-width="2" d="{outline(wheel)}"/>')
        lines.append(f'<circle cx="{wheel.cx}" cy="{wheel.cy}" r="{wheel.hole + 0.5:.3f}" '
                     f'fill="none" stroke="{COLOURS["."]}" stroke-width="1"/>')
        lines.append('</g>')
    lines.append('</svg>')
    return '\n'.join(lines) + '\n'


def xpm_text(grid):
    used = [c for c in COLOURS if any(c in row for row in grid)]
    lines = ['/* XPM */',
             'static const char *const cogwheels[] = {',
             f'"{SIZE} {SIZE} {len(used)} 1",']
    lines += [f'"{c} c {COLOURS[c]}",' for c in used]
    lines += ['"' + ''.join(row) + '"' + (',' if y < SIZE - 1 else '};') for y, row in enumerate(grid)]
    return '\n'.join(lines) + '\n'


def cogwheels():
    """The four wheels in drawing order, the last on top."""
    large_a = Wheel(10.5, 11.5, 7.0, 8, 'Y', 'o', 'W')
    large_b = Wheel(21.5, 20.5, 7.2, 8, 'Y', 'o', 'W')
    small_c = Wheel(25.5, 8.5, 5.0, 5, 'R', 'm')
    small_d = Wheel(6.5, 24.5, 5.0, 5, 'R', 'm')
    large_a.phase = 0.3
    large_a.drive(large_b)
    large_a.drive(small_d)
    large_b.drive(small_c)
    return [small_c, small_d, large_a, large_b]


def main():
    parser = argparse.ArgumentParser(description='Draws the Ombrivote icon; the XPM on standard output by default.')
    parser.add_argument('--xpm', metavar='FILE')
    parser.add_argument('--png', nargs=2, action='append', default=[], metavar=('SIZE', 'FILE'))
    parser.add_argument('--svg', metavar='FILE')
    parser.add_argument('--ico', metavar='FILE')
    args = parser.parse_args()

    wheels = cogwheels()
    grid = draw(wheels)
    if not (args.xpm or args.png or args.svg or args.ico):
        print(xpm_text(grid), end='')
        return
    if args.xpm:
        with open(args.xpm, 'w', encoding='ascii') as out:
            out.write(xpm_text(grid))
    for size_text, name in args.png:
        size = int(size_text)
        rows = [[rgba(key) for key in row] for row in grid] if size == SIZE else draw_smooth(wheels, size)
        with open(name, 'wb') as out:
            out.write(png_bytes(rows))
    if args.svg:
        with open(args.svg, 'w', encoding='utf-8') as out:
            out.write(svg_text(wheels))
    if args.ico:
        with open(args.ico, 'wb') as out:
            out.write(ico_bytes(grid))


if __name__ == '__main__':
    main()
