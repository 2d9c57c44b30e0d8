#!/usr/bin/env python3
"""Draws the game's sprites (icons, joystick, buttons, labels, floor markings) as PNG files under
assets/sprites/ (and the window tests' own under their data/sprites/), from shapes given by signed
distances, with only the standard library.

    scripts/draw_sprites.py            # writes every sprite
    scripts/draw_sprites.py --check    # exits 1 when a file differs from what this script draws

Colours come from the palette in docs/window.md. Shapes that the game tints by an image's or a
material's colour (box, joystick, button, panel, ring, zone, dot) are drawn in white and greys, so the tint
gives their colour and the greys their shading.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def hex_colour(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# The palette (docs/window.md).
GOLD = hex_colour("FFC83D")
GOLD_DARK = hex_colour("D9951A")
GOLD_LIGHT = hex_colour("FFE38A")
STEEL_LIGHT = hex_colour("E3E8EE")
STEEL = hex_colour("AEB8C4")
STEEL_DARK = hex_colour("7D8A9A")
INK = hex_colour("1B2B4B")
WHITE = (1.0, 1.0, 1.0, 1.0)


class Canvas:
    """Straight-alpha RGBA pixels, y down; shapes are painted over what is there."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, distance, colour, box=None, soft=1.0):
        """Covers the pixels where `distance(x, y)` (pixels, negative inside) is below 0, with an
        edge `soft` pixels wide. `colour` is an RGBA tuple or a function of (x, y) giving one."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 2), min(self.h, int(math.ceil(y1)) + 2)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                d = distance(cx, cy)
                cover = min(1.0, max(0.0, 0.5 - d / soft))
                if cover <= 0:
                    continue
                c = colour(cx, cy) if callable(colour) else colour
                a = c[3] * cover
                p = self.px[y * self.w + x]
                out = a + p[3] * (1 - a)
                if out > 0:
                    for k in range(3):
                        p[k] = (c[k] * a + p[k] * p[3] * (1 - a)) / out
                p[3] = out

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                rows.extend(int(round(max(0.0, min(1.0, v)) * 255)) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


# Signed distances, negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, outer, inner):
    return lambda x, y: max(math.hypot(x - cx, y - cy) - outer, inner - math.hypot(x - cx, y - cy))


def rounded_rect(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def polygon(points):
    """Exact distance to a closed polygon's edges, negative inside (even-odd)."""
    n = len(points)

    def d(x, y):
        best, inside = float("inf"), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * i / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def vertical(top, bottom, y0, y1):
    """A colour blending from `top` at y0 to `bottom` at y1."""
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(top[k] + (bottom[k] - top[k]) * t for k in range(4))
    return c


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


# The sprites.
def coin(s=128):
    c = Canvas(s, s)
    m = s / 2
    c.paint(circle(m, m + 3, 60), hex_colour("B8760F"))  # the edge seen below the face
    c.paint(circle(m, m, 60), GOLD_DARK)
    c.paint(circle(m, m, 51), vertical(GOLD_LIGHT, GOLD, 14, 110))
    c.paint(ring(m, m, 44, 40), GOLD_DARK)
    c.paint(star(m, m + 2, 25, 10.5), GOLD_DARK)
    c.paint(star(m, m, 25, 10.5), hex_colour("FFF1B8"))
    c.paint(intersect(circle(m, m, 51), circle(m - 18, m - 26, 16)), (1, 1, 1, 0.35))
    return c


def iron(s=128):
    c = Canvas(s, s)
    front = [(12, 98), (116, 98), (100, 66), (28, 66)]
    top = [(28, 66), (100, 66), (88, 40), (40, 40)]
    outline = [(12, 98), (116, 98), (100, 66), (88, 40), (40, 40), (28, 66)]
    c.paint(polygon([(p[0], p[1] + 6) for p in outline]), (0, 0, 0, 0.18), (6, 34, 122, 110))  # shadow
    grow = polygon(outline)
    c.paint(lambda x, y: grow(x, y) - 3, INK, (6, 34, 122, 110))
    c.paint(polygon(front), vertical(STEEL, STEEL_DARK, 66, 98), bounds(front))
    c.paint(polygon(top), vertical(WHITE, STEEL_LIGHT, 40, 66), bounds(top))
    c.paint(rounded_rect(64, 66, 36, 1.2, 1), STEEL_DARK, (24, 62, 104, 70))  # the edge between the faces
    c.paint(polygon([(22, 92), (30, 72), (36, 72), (30, 92)]), (1, 1, 1, 0.3), (18, 70, 40, 94))  # a glint
    return c


def box(s=128):
    """A crate in white and greys, for the box colours to tint."""
    c = Canvas(s, s)
    m = s / 2
    frame, inner = hex_colour("F4F6F8"), hex_colour("C6CDD6")
    line = hex_colour("6B7480")
    c.paint(rounded_rect(m, m + 5, 52, 50, 10), (0, 0, 0, 0.2))
    c.paint(rounded_rect(m, m, 52, 50, 10), line)
    c.paint(rounded_rect(m, m, 48, 46, 7), frame)
    c.paint(rounded_rect(m, m, 36, 34, 3), line)
    c.paint(rounded_rect(m, m, 34, 32, 2), vertical(inner, hex_colour("B3BBC6"), 32, 96))
    for x in (47, 64, 81):  # planks
        c.paint(rounded_rect(x, m, 1.2, 32, 1), hex_colour("9AA3AF"), (x - 3, 30, x + 3, 98))
    # The brace across, in the frame's colour with a dark edge.
    edge = polygon([(28, 92), (36, 100), (100, 36), (92, 28)])
    c.paint(lambda x, y: edge(x, y) - 2, line, (24, 24, 104, 104))
    c.paint(edge, frame, (24, 24, 104, 104))
    return c


def joystick_ring(s=256):
    c = Canvas(s, s)
    m = s / 2
    c.paint(circle(m, m, 104), (1, 1, 1, 0.16))
    c.paint(ring(m, m, 124, 104), (1, 1, 1, 0.95))
    c.paint(ring(m, m, 106, 100), (0, 0, 0, 0.12))
    return c


def joystick_knob(s=128):
    c = Canvas(s, s)
    m = s / 2
    c.paint(circle(m, m + 4, 58), (0, 0, 0, 0.18))
    c.paint(circle(m, m, 58), hex_colour("C9D1DB"))
    c.paint(circle(m, m - 2, 53), vertical(WHITE, hex_colour("E4E9EF"), 10, 110))
    c.paint(intersect(circle(m, m - 2, 53), circle(m - 16, m - 24, 18)), (1, 1, 1, 0.6))
    return c


def button(w=256, h=128):
    """A button face: a white top over a darker lip, to be tinted."""
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2 + 8, w / 2 - 6, h / 2 - 14, 34), hex_colour("A7B0BC"))
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 6, h / 2 - 14, 34), vertical(WHITE, hex_colour("E6EAF0"), 14, 106))
    c.paint(rounded_rect(w / 2, 34, w / 2 - 30, 10, 10), (1, 1, 1, 0.55), (20, 20, w - 20, 48))
    return c


def panel(w=256, h=128):
    """A label's rounded background, white to be tinted."""
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 44), WHITE)
    return c


def board(s=256):
    """A board's background: a square with small rounded corners, white to be tinted, for panels much
    taller than a label."""
    c = Canvas(s, s)
    c.paint(rounded_rect(s / 2, s / 2, s / 2 - 4, s / 2 - 4, 30), WHITE)
    return c


def progress_ring(s=256):
    c = Canvas(s, s)
    m = s / 2
    c.paint(ring(m, m, 124, 98), WHITE)
    return c


def zone(s=256):
    """A floor marking: a rounded frame with a faint inside, white to be tinted."""
    c = Canvas(s, s)
    m = s / 2
    c.paint(rounded_rect(m, m, 106, 106, 30), (1, 1, 1, 0.22))
    c.paint(subtract(rounded_rect(m, m, 124, 124, 44), rounded_rect(m, m, 106, 106, 28)), WHITE)
    return c


def tiles(s=128):
    """Two by two floor tiles with grout between them, to repeat over the ground; white to be tinted.
    Unlike the other sprites it runs to its edges, so the repeats meet without a seam."""
    c = Canvas(s, s)
    h = s / 2
    for i in range(2):
        for j in range(2):
            shade = 1.0 if (i + j) % 2 == 0 else 0.94
            c.paint(rounded_rect(h * i + h / 2, h * j + h / 2, h / 2, h / 2, 0), (shade, shade, shade, 1))
    grout = (0.9, 0.91, 0.92, 1)
    for k in range(3):  # the lines at 0, s/2 and s (the last and first meet in the repeat)
        c.paint(rounded_rect(k * h, h, 1.0, h + 2, 0), grout)
        c.paint(rounded_rect(h, k * h, h + 2, 1.0, 0), grout)
    return c


def slabs(s=128):
    """Two by two concrete slabs with dark joints and a worn edge, to repeat over the second yard's
    floor; white and greys to be tinted. Runs to its edges, so the repeats meet without a seam."""
    c = Canvas(s, s)
    h = s / 2
    for i in range(2):
        for j in range(2):
            shade = (1.0, 0.95, 0.97, 0.92)[i * 2 + j]
            c.paint(rounded_rect(h * i + h / 2, h * j + h / 2, h / 2, h / 2, 0), (shade, shade, shade, 1))
            c.paint(subtract(rounded_rect(h * i + h / 2, h * j + h / 2, h / 2 - 2, h / 2 - 2, 3),
                             rounded_rect(h * i + h / 2, h * j + h / 2, h / 2 - 5, h / 2 - 5, 4)),
                    (shade * 0.9, shade * 0.9, shade * 0.9, 1))
    joint = (0.62, 0.62, 0.63, 1)
    for k in range(3):  # the joints at 0, s/2 and s (the last and first meet in the repeat)
        c.paint(rounded_rect(k * h, h, 1.5, h + 2, 0), joint)
        c.paint(rounded_rect(h, k * h, h + 2, 1.5, 0), joint)
    return c


def arrow(s=128):
    """A chevron pointing right with a dark rim, white to be tinted: 'goes into', 'becomes'."""
    c = Canvas(s, s)
    shape = [(22, 44), (64, 44), (64, 20), (110, 64), (64, 108), (64, 84), (22, 84)]
    outline = polygon(shape)
    c.paint(lambda x, y: outline(x, y) - 5, (0.11, 0.17, 0.29, 0.9), (10, 10, 118, 118))
    c.paint(outline, WHITE, bounds(shape))
    return c


def grid(s=64):
    """The lines of a wire frame: a bright grid on nothing, to repeat over a part not yet built. Runs to
    its edges, so the repeats meet without a seam."""
    c = Canvas(s, s)
    c.paint(rounded_rect(s / 2, s / 2, s, s, 0), (1, 1, 1, 0.22))
    for k in (0, s):
        c.paint(rounded_rect(k, s / 2, 2.0, s / 2 + 2, 0), WHITE)
        c.paint(rounded_rect(s / 2, k, s / 2 + 2, 2.0, 0), WHITE)
    return c


def helipad(s=256):
    """The helipad's marking: a ring round a letter H, white to be tinted."""
    c = Canvas(s, s)
    m = s / 2
    c.paint(ring(m, m, 120, 104), WHITE)
    for x in (m - 40, m + 40):
        c.paint(rounded_rect(x, m, 12, 58, 3), WHITE)
    c.paint(rounded_rect(m, m, 40, 11, 2), WHITE)
    return c


def road(w=64, h=128):
    """A lane's asphalt with a dash of its centre line, repeated along the road in its own colours.
    Runs to its edges."""
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2, w, h, 0), hex_colour("4A4D55"))
    c.paint(rounded_rect(w / 2, h / 2, 3.5, h / 4, 2), hex_colour("FFE58A"))
    return c


def bubble(w=256, h=160):
    """A speech bubble with its tail at the bottom, white with a dark rim."""
    c = Canvas(w, h)
    tail = [(w / 2 - 26, h - 46), (w / 2 + 14, h - 46), (w / 2 - 20, h - 6)]
    body = rounded_rect(w / 2, (h - 30) / 2, w / 2 - 8, (h - 30) / 2 - 6, 40)
    shape = lambda x, y: min(body(x, y), polygon(tail)(x, y))
    c.paint(lambda x, y: shape(x, y) - 5, INK)
    c.paint(shape, WHITE)
    return c


def helicopter(s=128):
    """The icon of what a customer waits for: a helicopter seen from the side."""
    c = Canvas(s, s)
    body_colour = hex_colour("3DC46B")
    dark = hex_colour("1F7A42")
    cabin = rounded_rect(56, 70, 30, 22, 20)
    boom = polygon([(30, 62), (30, 74), (112, 66), (112, 60)])
    fin = polygon([(100, 64), (118, 40), (122, 42), (114, 66)])
    outline = lambda x, y: min(cabin(x, y), boom(x, y), fin(x, y))
    c.paint(lambda x, y: outline(x, y) - 4, INK)
    c.paint(boom, dark, (26, 56, 116, 78))
    c.paint(fin, dark, (96, 36, 124, 70))
    c.paint(cabin, vertical(hex_colour("6EE08F"), body_colour, 48, 92), (22, 44, 90, 96))
    c.paint(rounded_rect(42, 64, 12, 10, 8), hex_colour("BDEBFF"))  # the window
    c.paint(rounded_rect(56, 40, 44, 4, 4), INK, (8, 32, 104, 48))  # the rotor
    c.paint(rounded_rect(56, 45, 4, 6, 2), INK, (48, 36, 64, 54))
    for x in (40, 72):  # skids
        c.paint(rounded_rect(x, 98, 2.5, 6, 1), INK, (x - 6, 90, x + 6, 106))
    c.paint(rounded_rect(56, 105, 34, 3, 3), INK, (16, 98, 96, 112))
    return c


def gear(s=128):
    """Machine speed: a gear, white to be tinted."""
    c = Canvas(s, s)
    m = s / 2
    teeth = []
    for i in range(8):
        a = 2 * math.pi * i / 8
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy, dx
        teeth.append(polygon([(m + dx * 30 + px * 10, m + dy * 30 + py * 10), (m + dx * 54 + px * 8, m + dy * 54 + py * 8),
                              (m + dx * 54 - px * 8, m + dy * 54 - py * 8), (m + dx * 30 - px * 10, m + dy * 30 - py * 10)]))
    shape = lambda x, y: max(min([circle(m, m, 40)(x, y)] + [t(x, y) for t in teeth]), -circle(m, m, 16)(x, y))
    c.paint(lambda x, y: shape(x, y) - 4, (0.11, 0.17, 0.29, 0.9))
    c.paint(shape, WHITE)
    return c


def speed(s=128):
    """Worker speed: two chevrons pointing right, white to be tinted."""
    c = Canvas(s, s)
    def chevron(x0):
        return polygon([(x0, 24), (x0 + 22, 24), (x0 + 52, 64), (x0 + 22, 104), (x0, 104), (x0 + 30, 64)])
    shape = lambda x, y: min(chevron(14)(x, y), chevron(58)(x, y))
    c.paint(lambda x, y: shape(x, y) - 4, (0.11, 0.17, 0.29, 0.9))
    c.paint(shape, WHITE)
    return c


def dot(s=128):
    """A plain round disc, white to be tinted: level steps, the pointer, the closing iris."""
    c = Canvas(s, s)
    c.paint(circle(s / 2, s / 2, s / 2 - 3), WHITE)
    return c


def hazard(s=64):
    """A hazard's diagonal stripes in danger red and off-white, repeated over the block. Runs to its
    edges: the stripes run at 45 degrees with a period that divides the side, so the repeats meet."""
    c = Canvas(s, s)
    red, white = hex_colour("E6333F"), hex_colour("F7F5EB")
    period = s / 2

    def band(x, y):  # distance to the edge of the white half of each period, negative inside
        t = (x + y) % period
        return (abs(t - period / 2) - period / 4) / math.sqrt(2)
    c.paint(rounded_rect(s / 2, s / 2, s, s, 0), red)
    c.paint(band, white)
    return c


def finish(s=64):
    """The finish line's chequers, white and ink, two by two. Runs to its edges."""
    c = Canvas(s, s)
    h = s / 2
    for i in range(2):
        for j in range(2):
            colour = hex_colour("F7F5EB") if (i + j) % 2 == 0 else hex_colour("1A1F33")
            c.paint(rounded_rect(h * i + h / 2, h * j + h / 2, h / 2, h / 2, 0), colour)
    return c


def hand(s=128):
    """The tutorial's hand, pointing up with its index finger: white with an ink rim."""
    c = Canvas(s, s)
    finger = rounded_rect(56, 40, 11, 30, 11)
    palm = rounded_rect(66, 86, 30, 28, 14)
    knuckles = [rounded_rect(x, 66, 10, 14, 10) for x in (76, 94)]
    thumb = polygon([(34, 70), (44, 62), (54, 84), (42, 96)])
    shape = lambda x, y: min([finger(x, y), palm(x, y), thumb(x, y)] + [k(x, y) for k in knuckles])
    c.paint(lambda x, y: shape(x, y) - 5, INK)
    c.paint(shape, vertical(WHITE, hex_colour("E4E9EF"), 10, 118))
    c.paint(rounded_rect(56, 22, 6, 6, 6), (0.75, 0.8, 0.86, 1), (44, 10, 68, 34))  # the nail
    return c


def app_icon(s=256):
    """The game's icon on the desktop: a yellow helicopter over the yard's grass under the sky, with a
    coin, on a rounded square."""
    c = Canvas(s, s)
    k = s / 128  # drawn on a 128 grid
    tile = rounded_rect(64 * k, 64 * k, 62 * k, 62 * k, 22 * k)
    c.paint(tile, vertical(hex_colour("6BADFA"), hex_colour("CCE8FF"), 0, 100 * k))
    c.paint(intersect(tile, circle(64 * k, 250 * k, 150 * k)), vertical(hex_colour("A3D98F"), hex_colour("71B565"), 100 * k, 128 * k))
    body, dark = hex_colour("FFC71A"), hex_colour("D9951A")
    cabin = rounded_rect(54 * k, 70 * k, 28 * k, 21 * k, 19 * k)
    boom = polygon([(30 * k, 62 * k), (30 * k, 74 * k), (108 * k, 66 * k), (108 * k, 60 * k)])
    fin = polygon([(96 * k, 64 * k), (112 * k, 42 * k), (117 * k, 44 * k), (110 * k, 66 * k)])
    outline = lambda x, y: min(cabin(x, y), boom(x, y), fin(x, y))
    c.paint(lambda x, y: outline(x, y) - 3 * k, INK)
    c.paint(boom, dark)
    c.paint(fin, dark)
    c.paint(cabin, vertical(hex_colour("FFE38A"), body, 50 * k, 90 * k))
    c.paint(rounded_rect(41 * k, 64 * k, 11 * k, 9 * k, 7 * k), hex_colour("BDEBFF"))  # the window
    c.paint(rounded_rect(54 * k, 42 * k, 44 * k, 3.5 * k, 3.5 * k), INK)  # the rotor
    c.paint(rounded_rect(54 * k, 47 * k, 4 * k, 6 * k, 2 * k), INK)
    for x in (40, 68):  # skids
        c.paint(rounded_rect(x * k, 97 * k, 2.5 * k, 6 * k, 1 * k), INK)
    c.paint(rounded_rect(54 * k, 104 * k, 32 * k, 3 * k, 3 * k), INK)
    coin_at = (100 * k, 24 * k)
    c.paint(circle(coin_at[0], coin_at[1], 15 * k), GOLD_DARK)
    c.paint(circle(coin_at[0], coin_at[1], 12 * k), GOLD)
    c.paint(star(coin_at[0], coin_at[1], 8 * k, 3.5 * k), GOLD_LIGHT)
    return c


def quadrants(s=64):
    """For the window tests: red top left, green top right, blue bottom left, white bottom right, so a
    picture shows whether a sprite is drawn upright and unmirrored."""
    c = Canvas(s, s)
    h = s / 2
    for (x, y), colour in {(0, 0): (1, 0, 0, 1), (1, 0): (0, 1, 0, 1), (0, 1): (0, 0, 1, 1), (1, 1): (1, 1, 1, 1)}.items():
        c.paint(rounded_rect(h * x + h / 2, h * y + h / 2, h / 2, h / 2, 0), colour)
    return c


SPRITES = {
    "icons/coin": coin,
    "icons/iron": iron,
    "icons/box": box,
    "ui/joystick_ring": joystick_ring,
    "ui/joystick_knob": joystick_knob,
    "ui/button": button,
    "ui/panel": panel,
    "ui/board": board,
    "ui/ring": progress_ring,
    "decals/zone": zone,
    "surfaces/tiles": tiles,
    "surfaces/slabs": slabs,
    "icons/arrow": arrow,
    "surfaces/grid": grid,
    "decals/helipad": helipad,
    "surfaces/road": road,
    "ui/bubble": bubble,
    "icons/helicopter": helicopter,
    "icons/gear": gear,
    "icons/speed": speed,
    "ui/dot": dot,
    "surfaces/hazard": hazard,
    "surfaces/finish": finish,
    "icons/hand": hand,
    "app/icon": app_icon,
}
# Sprites of the window tests' own data.
TEST_SPRITES = {
    "test/quadrants": quadrants,
    "ui/button": button,
}
TEST_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app", "window", "data", "sprites")


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for root, name, draw in [(ROOT, n, d) for n, d in SPRITES.items()] + [(TEST_ROOT, n, d) for n, d in TEST_SPRITES.items()]:
        path = os.path.normpath(os.path.join(root, name + ".png"))
        data = draw().png()
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.relpath(path))
    if stale:
        print("out of date (run scripts/draw_sprites.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
