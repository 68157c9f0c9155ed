#!/usr/bin/env python3
"""Draws the window icon: four interlocking cogwheels, two large yellow ones
and two small red ones, 32 x 32 pixels in colours of the 16-colour VGA
palette, with a transparent mask. Writes the XPM to standard output:

    ui/icons/make_cogwheels_icon.py > ui/icons/cogwheels.xpm
"""
import math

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
            dx, dy = x + 0.5 - wheel.cx, y + 0.5 - wheel.cy
            r = math.hypot(dx, dy)
            if r < wheel.hole + 1.0:
                grid[y][x] = '.'
            elif not all(owned(x + ex, y + ey, wheel) for ex, ey in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                grid[y][x] = wheel.rim
            elif wheel.light and -(dx + dy) / (r * math.sqrt(2)) > 0.6 and r > wheel.pitch - 2.5:
                grid[y][x] = wheel.light   # light from the upper left
            else:
                grid[y][x] = wheel.body
    return grid


def main():
    large_a = Wheel(10.5, 11.5, 7.0, 8, 'Y', 'o', 'W')
    large_b = Wheel(21.5, 20.5, 7.2, 8, 'Y', 'o', 'W')
    small_c = Wheel(25.5, 8.5, 5.0, 5, 'R', 'm')
    small_d = Wheel(6.5, 24.5, 5.0, 5, 'R', 'm')
    large_a.phase = 0.3
    large_a.drive(large_b)
    large_a.drive(small_d)
    large_b.drive(small_c)

    grid = draw([small_c, small_d, large_a, large_b])
    used = [c for c in COLOURS if any(c in row for row in grid)]
    print('/* XPM */')
    print('static const char *const cogwheels[] = {')
    print(f'"{SIZE} {SIZE} {len(used)} 1",')
    for c in used:
        print(f'"{c} c {COLOURS[c]}",')
    for y, row in enumerate(grid):
        print('"' + ''.join(row) + '"' + (',' if y < SIZE - 1 else '};'))


if __name__ == '__main__':
    main()
