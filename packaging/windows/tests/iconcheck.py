#!/usr/bin/env python3
"""Whether the smallest image of a Windows icon reads: drawn for its 16 pixels, most of them
are solid, in the colours of its own drawing, not the blend that a large drawing scaled down
leaves there.

    iconcheck.py IMAGE.png DRAWING.svg

IMAGE is the 16-pixel image taken out of the .ico (icotool -x), DRAWING the SVG whose
colours it is drawn in. Fails unless at least two thirds of the pixels are opaque and
within a small distance of one of those colours."""
import re
import struct
import sys
import zlib


def read_png(path):
    """The pixels of an 8-bit RGBA PNG (what icotool writes), as (r, g, b, a) tuples."""
    data = open(path, 'rb').read()
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        sys.exit(f'{path}: not an 8-bit RGBA PNG')
    raw, stride, pixels, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 255
        pixels += [tuple(line[i:i + 4]) for i in range(0, stride, 4)]
        previous = line
    return width, height, pixels


def main():
    image, drawing = sys.argv[1], sys.argv[2]
    width, height, pixels = read_png(image)
    colours = [tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))
               for code in re.findall(r'#([0-9a-fA-F]{6})\b', open(drawing).read())]
    if (width, height) != (16, 16) or not colours:
        sys.exit(f'{image}: {width}x{height}, {len(colours)} colours in {drawing}')

    def own(pixel):
        return pixel[3] == 255 and min(
            sum((a - b) ** 2 for a, b in zip(pixel[:3], colour)) for colour in colours) <= 3 * 24 ** 2

    solid = sum(own(pixel) for pixel in pixels)
    print(f'{image}: {solid} of {len(pixels)} pixels solid in the drawing\'s colours')
    return 0 if 3 * solid >= 2 * len(pixels) else 1


if __name__ == '__main__':
    sys.exit(main())
