#!/usr/bin/env python3
"""Draws the window icon: four interlocking cogwheels, two large yellow ones
and two small red ones, 32 x 32 pixels in the 16 colours of the VGA palette
(plus the transparent mask). Writes the XPM to standard output:

    ui/icons/make_cogwheels_icon.py > ui/icons/cogwheels.xpm
"""
import math

SIZE = 32
SUBSAMPLES = 4  # per pixel and axis, for the coverage of each pixel

# XPM characters and the VGA colours used.
COLOURS = {
    ' ': 'None',
    '.': '#000000',  # black: outlines, hub holes
    'o': '#808000',  # olive: shade of the yellow wheels
    'Y': '#FFFF00',  # yellow
    'W': '#FFFFFF',  # white: highlight of the yellow wheels
    'm': '#800000',  # maroon: shade of the red wheels
    'R': '#FF0000',  # red
}


class Wheel:
    def __init__(self, cx, cy, pitch, teeth, light, body, shade, phase=0.0):
        self.cx, self.cy = cx, cy
        self.pitch = pitch            # radius where the teeth meet
        self.teeth = teeth
        self.depth = 1.3              # teeth reach pitch +- depth
        self.hub = pitch * 0.38
        self.light, self.body, self.shade = light, body, shade
        self.phase = phase            # angle of the centre of one tooth

    def radius_at(self, angle):
        tooth = math.cos(self.teeth * (angle - self.phase)) > 0
        return self.pitch + (self.depth if tooth else -self.depth)

    def inside(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        r = math.hypot(dx, dy)
        return self.hub <= r <= self.radius_at(math.atan2(dy, dx))

    def mesh(self, other):
        """Turns `other` so that its gaps take this wheel's teeth."""
        toward = math.atan2(other.cy - self.cy, other.cx - self.cx)
        # A tooth of this wheel points at the other; the other has the middle
        # of a gap facing back.
        offset = self.teeth * (toward - self.phase)
        self.phase = toward - (offset - round(offset / (2 * math.pi)) * 2 * math.pi) / self.teeth
        self.phase = toward
        other.phase = toward + math.pi - math.pi / other.teeth


def coverage(wheel, px, py):
    hits = 0
    for i in range(SUBSAMPLES):
        for j in range(SUBSAMPLES):
            if wheel.inside(px + (i + 0.5) / SUBSAMPLES, py + (j + 0.5) / SUBSAMPLES):
                hits += 1
    return hits / SUBSAMPLES ** 2


def draw(wheels):
    grid = [[' '] * SIZE for _ in range(SIZE)]
    owner = [[None] * SIZE for _ in range(SIZE)]
    for wheel in wheels:
        for y in range(SIZE):
            for x in range(SIZE):
                if coverage(wheel, x, y) >= 0.5:
                    owner[y][x] = wheel
    for y in range(SIZE):
        for x in range(SIZE):
            wheel = owner[y][x]
            if wheel is None:
                continue
            edge = any(
                not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE) or owner[y + dy][x + dx] is not wheel
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                grid[y][x] = '.'
                continue
            # Light from the upper left: a lit rim there, a shaded one opposite.
            dx, dy = x + 0.5 - wheel.cx, y + 0.5 - wheel.cy
            r = math.hypot(dx, dy)
            towards_light = -(dx + dy) / (r * math.sqrt(2)) if r else 0
            if towards_light > 0.55 and r > wheel.pitch - 1.5:
                grid[y][x] = wheel.light
            elif towards_light < -0.45:
                grid[y][x] = wheel.shade
            else:
                grid[y][x] = wheel.body
    return grid


def main():
    large_a = Wheel(10.5, 12.0, 7.0, 10, 'W', 'Y', 'o', phase=0.2)
    large_b = Wheel(22.0, 19.5, 7.0, 10, 'W', 'Y', 'o')
    small_c = Wheel(24.0, 7.5, 3.9, 6, 'R', 'R', 'm')
    small_d = Wheel(7.0, 23.5, 3.9, 6, 'R', 'R', 'm')
    large_a.mesh(large_b)
    large_b_phase = large_b.phase
    large_b.mesh(small_c)
    large_b.phase = large_b_phase
    # small_c's gaps were placed for a tooth of large_b pointing at it; with
    # large_b keeping the phase that meshes with large_a, turn small_c by
    # the difference instead.
    toward = math.atan2(small_c.cy - large_b.cy, small_c.cx - large_b.cx)
    turn = (toward - large_b.phase) * large_b.teeth
    small_c.phase += turn / small_c.teeth
    a_phase = large_a.phase
    large_a.mesh(small_d)
    toward = math.atan2(small_d.cy - large_a.cy, small_d.cx - large_a.cx)
    small_d.phase += (toward - a_phase) * large_a.teeth / small_d.teeth
    large_a.phase = a_phase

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
