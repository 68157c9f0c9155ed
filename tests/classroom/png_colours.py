# Prints how many pixels of a PNG (8-bit RGB or RGBA, not interlaced) are
# each of the colours given as rrggbb, one count a line, within 8 of each
# channel: what a screenshot of a report shows of the answers' palette.
import struct
import sys
import zlib


def rows(path):
    data = open(path, "rb").read()
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    size = 3 if colour == 2 else 4
    raw, stride, previous, at = zlib.decompress(chunks), width * size, bytearray(width * size), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for k in range(stride):
            left = line[k - size] if k >= size else 0
            up, corner = previous[k], previous[k - size] if k >= size else 0
            if kind == 1:
                line[k] = (line[k] + left) & 255
            elif kind == 2:
                line[k] = (line[k] + up) & 255
            elif kind == 3:
                line[k] = (line[k] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[k] = (line[k] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        yield [tuple(line[k:k + 3]) for k in range(0, stride, size)]


wanted = [tuple(int(c[k:k + 2], 16) for k in (0, 2, 4)) for c in sys.argv[2:]]
counts = [0] * len(wanted)
for row in rows(sys.argv[1]):
    for pixel in row:
        for k, colour in enumerate(wanted):
            if all(abs(a - b) <= 8 for a, b in zip(pixel, colour)):
                counts[k] += 1
print("\n".join(str(c) for c in counts))
