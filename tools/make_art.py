#!/usr/bin/env python3
"""Generates the demo's pictures into content/demo/resources/art/.

Run from anywhere: python3 tools/make_art.py
Output is deterministic (fixed seeds, no clock), so regenerating leaves files unchanged.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (_oriented, Canvas, Gradient, Radial, arc, bezier, circle, ellipse, mix, outline,
                    rect, rgba, rrect, shade, stroke, vgrad, xform)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'content', 'demo', 'resources', 'art')

INK = rgba('#3a2618')
SHADOW = (40, 22, 12, 90)
CREAM = rgba('#fbefd9')
WOOD = rgba('#a0693e')
WOOD_DARK = rgba('#6e4327')
BARN_RED = rgba('#b8473a')
TRIM = rgba('#f3e6cf')
LEAF = rgba('#5f9a4c')
LEAF_DARK = rgba('#3f7a3c')
APPLE = rgba('#d63c2f')
STONE = rgba('#a9a39a')
GOLD = rgba('#e3a93b')


class Pen:
    """Draws in local coordinates placed at (ox, oy) with scale s, optionally tinted (dusk)."""

    def __init__(self, cv, ox=0.0, oy=0.0, s=1.0, tint=None, amount=0.0):
        self.cv, self.ox, self.oy, self.s = cv, ox, oy, s
        self.tint, self.amount = tint, amount

    def p(self, poly):
        return [(self.ox + x * self.s, self.oy + y * self.s) for (x, y) in poly]

    def c(self, col):
        if self.tint is None or self.amount <= 0:
            return col
        m = mix(col, self.tint, self.amount)
        return (m[0], m[1], m[2], col[3])

    def paint(self, paint):
        if isinstance(paint, tuple):
            return self.c(paint)
        g = Gradient.__new__(Gradient)
        g.__dict__.update(paint.__dict__)
        g.stops = [(t, self.c(col)) for t, col in paint.stops]
        if isinstance(paint, Radial):
            g = Radial((self.ox + paint.cx * self.s, self.oy + paint.cy * self.s), paint.r * self.s, g.stops)
        else:
            g.x0 = self.ox + paint.x0 * self.s
            g.y0 = self.oy + paint.y0 * self.s
            g.ux, g.uy = paint.ux / self.s, paint.uy / self.s
        return g

    def fill(self, polys, paint, opacity=1.0):
        if polys and isinstance(polys[0], tuple):
            polys = [polys]
        self.cv.fill([self.p(q) for q in polys], self.paint(paint), opacity)

    def shape(self, polys, paint, ow=3.0, ink=INK):
        """Fill with an outer outline of ow local units."""
        if polys and isinstance(polys[0], tuple):
            polys = [polys]
        self.fill(outline(polys, ow * 2), ink)
        self.fill(polys, paint)

    def line(self, pts, width, col, ow=0.0, ink=INK):
        if ow > 0:
            self.fill(stroke(pts, width + ow * 2), ink)
        self.fill(stroke(pts, width), col)

    def shadow(self, cx, cy, rx, ry, a=90):
        self.cv.soft_ellipse(self.ox + cx * self.s, self.oy + cy * self.s, rx * self.s, ry * self.s,
                             (40, 22, 12, a), 0.6)


# ===================================================================== scenery
def sky(cv, cols, y1=None):
    cv.fill(rect(0, 0, cv.w, cv.h), vgrad(0, y1 or cv.h, *cols))


def hills(cv, rng, base, amp, col, top_col=None, waves=3, phase=0.0, pen_s=1.0):
    """A rolling band of hills from y=base (with bumps of amp) down to the bottom."""
    w = cv.w
    pts = []
    freq = [rng.uniform(0.6, 1.4) * waves * 2 * math.pi / w for _ in range(3)]
    ph = [rng.uniform(0, 6.28) + phase for _ in range(3)]
    for x in range(0, w + 16, 16):
        y = base - amp * (0.55 * math.sin(x * freq[0] + ph[0]) + 0.3 * math.sin(x * freq[1] + ph[1])
                          + 0.15 * math.sin(x * freq[2] + ph[2]))
        pts.append((x, y))
    top = min(p[1] for p in pts)
    poly = pts + [(w, cv.h), (0, cv.h)]
    paint = vgrad(top, base + amp + 60, top_col, col) if top_col else col
    cv.fill(poly, paint)
    return pts


def cloud(pen, x, y, s, col=(255, 250, 240, 235)):
    blobs = [(0, 0, 34), (38, -14, 40), (80, 0, 32), (40, 10, 34), (-28, 10, 22), (108, 12, 20)]
    under = [circle(x + bx * s, y + (by + 6) * s, r * s) for bx, by, r in blobs]
    pen.fill(under, shade(col, 0.9) if col[3] > 0 else col, 0.5)
    pen.fill([circle(x + bx * s, y + by * s, r * s) for bx, by, r in blobs], col)


def barn(pen, door=True):
    """Barn in local units; ground line at y=0, door opening x -96..96, y -204..0."""
    pen.shadow(0, 4, 300, 26, 110)
    body = rect(-240, -250, 480, 250)
    pen.shape(body, vgrad(-250, 0, shade(BARN_RED, 1.05), shade(BARN_RED, 0.82)), 4)
    # planks
    for x in range(-220, 240, 40):
        pen.fill(rect(x, -246, 2.5, 244), shade(BARN_RED, 0.7), 0.6)
    roof_back = [(-262, -226), (-180, -330), (0, -392), (180, -330), (262, -226)]
    pen.shape(roof_back, vgrad(-392, -226, rgba('#6b3b32'), rgba('#4e2a25')), 4)
    pen.fill([(-240, -226), (0, -360), (240, -226)], shade(BARN_RED, 0.95))
    pen.line([(-262, -226), (-180, -330), (0, -392), (180, -330), (262, -226)], 12, TRIM, 3)
    # loft window
    pen.shape(rect(-44, -330, 88, 66), rgba('#3b2419'), 3)
    pen.line([(-44, -330), (44, -264)], 8, TRIM)
    pen.line([(44, -330), (-44, -264)], 8, TRIM)
    pen.line([(-44, -330), (44, -330), (44, -264), (-44, -264), (-44, -330)], 8, TRIM, 2)
    # corner trim
    for x in (-240, 240):
        pen.line([(x, -250), (x, 0)], 12, TRIM, 3)
    # door frame, the door sprite sits inside it
    pen.shape(rect(-104, -214, 208, 214), TRIM, 3)
    pen.fill(rect(-96, -204, 192, 204), rgba('#2a1a12'))
    if door:
        barn_door_panels(pen, 0, 0)
    # hay bales at the side
    for bx in (-205, -150):
        pen.shape(rrect(bx, -44, 50, 44, 8), vgrad(-44, 0, rgba('#f1cf73'), rgba('#d2a64a')), 3)
        pen.fill(rect(bx + 4, -30, 42, 3), rgba('#b88a35'))


def barn_door_panels(pen, ox, oy):
    """Closed double door covering x -96..96, y -204..0 relative to (ox, oy)."""
    for sgn in (-1, 1):
        x0 = ox + (0 if sgn > 0 else -96)
        panel = rect(x0, oy - 204, 96, 204)
        pen.shape(panel, vgrad(oy - 204, oy, shade(BARN_RED, 0.95), shade(BARN_RED, 0.78)), 2.5)
        for k in range(1, 4):
            pen.fill(rect(x0 + k * 24 - 1, oy - 200, 2, 196), shade(BARN_RED, 0.62), 0.7)
        pen.line([(x0 + 8, oy - 196), (x0 + 88, oy - 8)], 10, TRIM, 2)
        pen.line([(x0 + 88, oy - 196), (x0 + 8, oy - 8)], 10, TRIM, 2)
        pen.line([(x0 + 6, oy - 198), (x0 + 90, oy - 198), (x0 + 90, oy - 6), (x0 + 6, oy - 6),
                  (x0 + 6, oy - 198)], 10, TRIM, 2)
    # latch and lock
    pen.shape(rect(ox - 30, oy - 112, 60, 12), rgba('#4a4a4a'), 2)
    pen.shape(rrect(ox - 10, oy - 104, 20, 24, 4), GOLD, 2)
    pen.fill(circle(ox, oy - 94, 3), INK)


def house(pen, frame=True):
    """Farmhouse with porch in local units; porch floor at y=0, x -270..270."""
    pen.shadow(0, 20, 320, 26, 110)
    wall = rgba('#e9c891')
    pen.shape(rect(-250, -250, 500, 250), vgrad(-250, 0, shade(wall, 1.05), shade(wall, 0.85)), 4)
    for y in range(-236, 0, 22):
        pen.fill(rect(-246, y, 492, 2), shade(wall, 0.75), 0.5)
    pen.shape([(-290, -232), (0, -380), (290, -232)], vgrad(-380, -232, rgba('#7d4e3b'), rgba('#5a3428')), 5)
    pen.line([(-290, -232), (0, -380), (290, -232)], 10, shade(TRIM, 0.95), 3)
    pen.shape(circle(0, -292, 22), rgba('#ffd88a'), 3)
    pen.line([(-22, -292), (22, -292)], 4, WOOD_DARK)
    pen.line([(0, -314), (0, -270)], 4, WOOD_DARK)
    # chimney
    pen.shape(rect(150, -380, 40, 80), rgba('#9b5a44'), 3)
    # window with curtains (left)
    pen.shape(rect(-210, -190, 110, 100), rgba('#ffe6a8'), 4)
    pen.fill([(-210, -190), (-170, -190), (-190, -90), (-210, -90)], rgba('#d9776a'))
    pen.fill([(-100, -190), (-140, -190), (-120, -90), (-100, -90)], rgba('#d9776a'))
    pen.line([(-210, -190), (-100, -190), (-100, -90), (-210, -90), (-210, -190)], 8, TRIM, 2)
    pen.shape(rect(-222, -92, 134, 14), WOOD, 2)
    for fx in (-200, -160, -125):
        pen.fill(circle(fx, -98, 9), rgba('#e05780'))
        pen.fill(circle(fx + 12, -100, 7), rgba('#f2c14e'))
    # front door
    pen.shape(rect(-40, -200, 84, 200), vgrad(-200, 0, rgba('#6f8f6a'), rgba('#4e6d4b')), 4)
    pen.fill(rect(-30, -186, 64, 70), shade(rgba('#6f8f6a'), 0.85))
    pen.fill(rect(-30, -100, 64, 80), shade(rgba('#6f8f6a'), 0.85))
    pen.shape(circle(30, -100, 5), GOLD, 2)
    # picture frame hanging on the porch wall (the "Frame" hotspot)
    if frame:
        pen.line([(104, -210), (126, -228), (148, -210)], 2.5, INK)
        pen.shape(rect(100, -210, 52, 44), WOOD, 3)
        pen.fill(rect(108, -202, 36, 28), rgba('#efe2c4'))
    # porch: awning, posts, deck, steps
    pen.shape([(-280, -250), (280, -250), (300, -214), (-300, -214)], vgrad(-250, -214, rgba('#c7643f'),
                                                                              rgba('#9e4a30')), 4)
    for k in range(-280, 300, 40):
        pen.fill(rect(k, -214, 20, 10), rgba('#f3e6cf'))
    for x in (-270, 270):
        pen.shape(rect(x - 8, -214, 16, 214), TRIM, 3)
    pen.shape(rect(-285, -10, 570, 22), vgrad(-10, 12, rgba('#b98250'), rgba('#8c5a34')), 3)
    pen.shape(rect(-60, 12, 120, 14), rgba('#a06c40'), 3)
    pen.shape(rect(-70, 26, 140, 14), rgba('#8c5a34'), 3)
    # railing on the left of the porch
    pen.line([(-262, -70), (-60, -70)], 8, TRIM, 2)
    for x in range(-250, -60, 24):
        pen.line([(x, -70), (x, -10)], 6, TRIM, 2)


def dresser(pen, top_drawer=True):
    """Dresser standing on the porch; bottom at y=0, x -80..80; top drawer x -64..64, y -104..-72."""
    pen.shadow(0, 2, 90, 8, 90)
    pen.shape(rect(-80, -120, 160, 116), vgrad(-120, 0, rgba('#b07a4a'), rgba('#8a5a34')), 3.5)
    pen.shape(rect(-90, -132, 180, 14), rgba('#c48a55'), 3)
    for x in (-72, 72):
        pen.shape(rect(x - 7, -4, 14, 8), WOOD_DARK, 2)
    pen.fill(rect(-64, -104, 128, 32), rgba('#3a2418'))
    if top_drawer:
        drawer_front(pen, 0, -88)
    for cy in (-52, -20):
        drawer_front(pen, 0, cy)
    # a potted plant on top
    pen.shape([(30, -132), (62, -132), (56, -160), (36, -160)][::-1], rgba('#c0623d'), 2.5)
    for a in (-40, 0, 40, 80, 120):
        tip = (46 + 26 * math.cos(math.radians(90 + a * 0.7)), -162 - 24 * math.sin(math.radians(90 + a * 0.7)))
        pen.line([(46, -160), tip], 7, LEAF, 2)


def drawer_front(pen, cx, cy, w=128, h=32):
    pen.shape(rrect(cx - w / 2, cy - h / 2, w, h, 4), vgrad(cy - h / 2, cy + h / 2, rgba('#c9925d'),
                                                            rgba('#a46d3f')), 2.5)
    pen.shape(circle(cx, cy, 5), GOLD, 2)


def tree(pen, rng, apples=True):
    """Apple tree; trunk base at (0, 0)."""
    pen.shadow(10, 6, 190, 24, 110)
    trunk = [(-28, 0), (-18, -120), (-40, -190), (-10, -180), (0, -230), (14, -182), (44, -196),
             (20, -120), (30, 0)]
    pen.shape(trunk, vgrad(-230, 0, rgba('#8a5a3a'), rgba('#6a4129')), 4)
    blobs = [(0, -300, 120), (-110, -250, 80), (110, -250, 86), (-60, -370, 90), (70, -370, 90),
             (0, -420, 70), (-150, -310, 60), (150, -320, 62)]
    polys = [circle(x, y, r) for x, y, r in blobs]
    pen.fill(outline(polys, 8), INK)
    pen.fill(polys, LEAF_DARK)
    pen.fill([circle(x - r * 0.15, y - r * 0.18, r * 0.82) for x, y, r in blobs], LEAF)
    pen.fill([circle(x - r * 0.35, y - r * 0.4, r * 0.35) for x, y, r in blobs], shade(LEAF, 1.12), 0.7)
    if apples:
        for k in range(16):
            a = rng.uniform(0, 6.28)
            d = rng.uniform(0.2, 0.9)
            x = math.cos(a) * 150 * d
            y = -310 + math.sin(a) * 100 * d
            pen.shape(circle(x, y, 11), APPLE, 2)
            pen.fill(circle(x - 4, y - 4, 3.5), (255, 220, 200, 200))
    # fallen apples
    for x in (-70, 60, 90):
        pen.shape(circle(x, -6, 10), APPLE, 2)


def well(pen):
    """Stone well; centre of the base at (0, 0), radius 80."""
    pen.shadow(0, 6, 110, 22, 120)
    pen.shape(rect(-72, -150, 14, 120), WOOD, 3)
    pen.shape(rect(58, -150, 14, 120), WOOD, 3)
    pen.shape([(-110, -130), (0, -200), (110, -130), (96, -122), (0, -180), (-96, -122)], rgba('#8e4a36'), 4)
    pen.shape([(-96, -122), (0, -180), (96, -122)], rgba('#b35f45'), 0.1)
    pen.line([(-60, -120), (60, -120)], 7, WOOD_DARK, 2)
    pen.line([(0, -120), (0, -84)], 2.5, INK)
    pen.shape(rrect(-12, -84, 24, 22, 4), rgba('#8f8a84'), 2.5)
    body = [(-80, -60)] + arc(0, 0, 80, 22, 180, 360) + [(80, -60)]
    pen.shape(body, vgrad(-60, 20, shade(STONE, 1.05), shade(STONE, 0.75)), 4)
    rng = random.Random(5)
    for row in range(3):
        for k in range(6):
            x = -72 + k * 28 + (14 if row % 2 else 0)
            if x > 70:
                continue
            y = -48 + row * 20 + 14 * (1 - (x / 80) ** 2) ** 0.5 * 0.4
            pen.fill(rrect(x - 10, y - 6, 22, 13, 5), shade(STONE, rng.uniform(0.82, 1.0)), 0.8)
    pen.shape(ellipse(0, -60, 84, 22), shade(STONE, 1.1), 3)
    pen.fill(ellipse(0, -58, 64, 14), rgba('#1d2b33'))


def fence(pen, x0, x1, y, post=70, col=None):
    col = col or rgba('#e8d7b8')
    for x in range(int(x0), int(x1) + 1, post):
        pen.shape(rect(x - 6, y - 58, 12, 60), col, 2.5)
    pen.line([(x0, y - 44), (x1, y - 44)], 8, col, 2.5)
    pen.line([(x0, y - 20), (x1, y - 20)], 8, col, 2.5)


def tufts(cv, rng, n, y0, y1, x0, x1, col):
    pen = Pen(cv)
    for _ in range(n):
        x = rng.uniform(x0, x1)
        y = rng.uniform(y0, y1)
        s = 0.6 + (y - y0) / max(1, y1 - y0)
        c = shade(col, rng.uniform(0.85, 1.1))
        for d in (-1, 0, 1):
            pen.fill(stroke([(x, y), (x + d * 5 * s, y - 12 * s)], 2.6 * s), c)


def flowers(cv, rng, n, y0, y1, x0, x1):
    pen = Pen(cv)
    cols = [rgba('#f6f1e9'), rgba('#f2c14e'), rgba('#e07a9f'), rgba('#9bb8e8')]
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = 2.5 + 3 * (y - y0) / max(1, y1 - y0)
        c = rng.choice(cols)
        pen.fill([circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.8) for a in (0, 2.1, 4.2)], c)
        pen.fill(circle(x, y, r * 0.5), rgba('#f29e38'))


# ===================================================================== wordmark
def _letter_paths(ch):
    """Stroke centre-lines of a letter in a box with cap height 1 (y down), and its advance."""
    if ch == 'S':
        up = arc(0.30, 0.26, 0.25, 0.24, 25, 270, 40)
        lo = arc(0.30, 0.74, 0.27, 0.26, 90, -155, 40)
        return [up + lo[1:]], 0.64
    if ch == 't':
        return [[(0.13, 0.10)] + [(0.13, 0.78)] + arc(0.31, 0.80, 0.18, 0.18, 180, 300, 12),
                [(0.0, 0.40), (0.32, 0.40)]], 0.42
    if ch == 'o':
        return [ellipse(0.28, 0.70, 0.27, 0.29, 40) + [ellipse(0.28, 0.70, 0.27, 0.29, 40)[0]]], 0.62
    if ch == 'r':
        return [[(0.05, 0.42), (0.05, 1.0)], arc(0.30, 0.68, 0.25, 0.26, 180, 65, 16)], 0.44
    if ch == 'y':
        return [[(0.0, 0.42), (0.26, 0.95)],
                [(0.54, 0.42), (0.24, 1.14)] + arc(0.12, 1.14, 0.12, 0.10, 0, -150, 10)], 0.60
    if ch == 'l':
        return [[(0.10, 0.0), (0.10, 0.86)] + arc(0.24, 0.86, 0.14, 0.14, 180, 300, 10)], 0.36
    if ch == 'm':
        a1 = [(0.05, 0.66)] + arc(0.21, 0.62, 0.17, 0.2, 180, 0, 14) + [(0.38, 1.0)]
        a2 = [(0.38, 0.66)] + arc(0.55, 0.62, 0.17, 0.2, 180, 0, 14) + [(0.72, 1.0)]
        return [[(0.05, 0.42), (0.05, 1.0)], a1, a2], 0.86
    return [], 0.5


HANGUL = {
    # 스 토 리 룸, built from straight strokes in a unit square
    '스': [[(0.50, 0.10), (0.16, 0.58)], [(0.50, 0.10), (0.84, 0.58)], [(0.08, 0.84), (0.92, 0.84)]],
    '토': [[(0.80, 0.08), (0.22, 0.08), (0.22, 0.56), (0.80, 0.56)], [(0.22, 0.32), (0.74, 0.32)],
          [(0.50, 0.66), (0.50, 0.86)], [(0.08, 0.88), (0.92, 0.88)]],
    '리': [[(0.10, 0.12), (0.54, 0.12), (0.54, 0.48), (0.10, 0.48), (0.10, 0.86), (0.58, 0.86)],
          [(0.82, 0.04), (0.82, 0.96)]],
    '룸': [[(0.22, 0.02), (0.78, 0.02), (0.78, 0.18), (0.22, 0.18), (0.22, 0.34), (0.80, 0.34)],
          [(0.06, 0.50), (0.94, 0.50)], [(0.50, 0.50), (0.50, 0.64)],
          [(0.24, 0.76), (0.76, 0.76), (0.76, 0.98), (0.24, 0.98), (0.24, 0.76)]],
}


def wordmark(cv, text, cx, top, size, fill_top, fill_bottom, ink=INK, weight=0.15, gap=0.08):
    """Hand-built letters: shadow, dark outline, gradient fill, soft highlight; a gentle bounce."""
    layout = []
    total = 0.0
    for ch in text:
        paths, adv = (HANGUL[ch], 1.0) if ch in HANGUL else _letter_paths(ch)
        layout.append((paths, total))
        total += adv + gap
    total -= gap
    x0 = cx - total * size / 2
    sw = weight * size
    placed = []
    for k, (paths, off) in enumerate(layout):
        bounce = math.sin(k * 1.3) * 0.05 * size
        rot = math.sin(k * 2.1 + 0.5) * 4
        polys = []
        for path in paths:
            pts = [(x0 + (off + x) * size, top + y * size + bounce) for x, y in path]
            ox = x0 + (off + 0.3) * size
            pts = xform(pts, rot=rot, ox=ox, oy=top + 0.7 * size)
            polys.append(pts)
        placed.append(polys)
    for polys in placed:
        for pts in polys:
            cv.fill(stroke([(x + 6, y + 10) for x, y in pts], sw + 18), (30, 16, 30, 90))
    for polys in placed:
        for pts in polys:
            cv.fill(stroke(pts, sw + 16), ink)
    grad = vgrad(top, top + 1.15 * size, fill_top, fill_bottom)
    for polys in placed:
        for pts in polys:
            cv.fill(stroke(pts, sw), grad)
    for polys in placed:
        for pts in polys:
            cv.fill(stroke([(x - sw * 0.18, y - sw * 0.2) for x, y in pts], sw * 0.28), (255, 255, 255, 110))


# ===================================================================== screens
def make_title():
    rng = random.Random(101)
    cv = Canvas(1280, 720)
    sky(cv, [rgba('#2f3266'), rgba('#6b4a83'), rgba('#c8678a'), rgba('#f59e62'), rgba('#ffd28f')], 520)
    # stars
    for _ in range(70):
        x, y = rng.uniform(0, 1280), rng.uniform(0, 260)
        r = rng.uniform(0.8, 2.2)
        cv.fill(circle(x, y, r), (255, 246, 220, int(255 * (1 - y / 300))))
    cv.soft_ellipse(900, 470, 260, 260, (255, 214, 140, 120), 0.9)
    cv.fill(circle(900, 470, 70), Radial((890, 455), 80, [(0, rgba('#fff2c4')), (1, rgba('#ffc266'))]))
    pen = Pen(cv)
    for x, y, s in ((120, 230, 0.9), (1040, 190, 0.7), (600, 330, 0.6)):
        cloud(pen, x, y, s, (255, 196, 170, 170))
    hills(cv, rng, 470, 40, rgba('#7a4f7c'), rgba('#9a5f86'), 2)
    hills(cv, rng, 520, 30, rgba('#6d5a6e'), rgba('#a2706a'), 3)
    dusk = rgba('#7d4f86')
    barn(Pen(cv, 300, 560, 0.55, dusk, 0.35))
    house(Pen(cv, 960, 575, 0.42, dusk, 0.35))
    tree(Pen(cv, 1180, 585, 0.5, dusk, 0.3), random.Random(7))
    cv.fill(rect(0, 560, 1280, 160), vgrad(560, 720, rgba('#8c6a4a'), rgba('#5b4232')))
    hills(cv, rng, 600, 18, rgba('#6b5a3a'), rgba('#a58354'), 2)
    fence(Pen(cv, 0, 0, 1.0, dusk, 0.3), 10, 560, 640, 78)
    tufts(cv, rng, 120, 600, 715, 0, 1280, rgba('#5a5a35'))
    # the skipping rope lying across the foreground
    rope = bezier((180, 690), (380, 560), (820, 760), (1120, 640), 48)
    Pen(cv).line(rope, 8, rgba('#f4e3c1'), 3)
    for k in range(0, len(rope) - 1, 3):
        x, y = rope[k]
        cv.fill(stroke([(x - 3, y - 3), (x + 3, y + 3)], 2), rgba('#d9775f'))
    for (hx, hy), ang in (((180, 690), 60), ((1120, 640), -30)):
        hp = Pen(cv)
        handle = xform(rrect(-11, -38, 22, 56, 10), dx=hx, dy=hy, rot=ang)
        hp.shape(handle, vgrad(hy - 38, hy + 20, rgba('#e3573f'), rgba('#a8362a')), 3)
    # the strips mirror the scenery only: the wordmark stops short of the edges
    side_strips(cv, 'title')
    cv.save(os.path.join(OUT, 'title.png'))
    # the wordmark is a picture of its own, laid over the scenery, so the intro menu can show its own logo instead
    mark = Canvas(1280, 720)
    wordmark(mark, 'Storyloom', 640, 90, 170, rgba('#fff4d2'), rgba('#f7b84e'))
    mark.save(os.path.join(OUT, 'title_wordmark.png'))


def make_title_upright():
    # Upright, the title shows the whole wordmark: the view is as tall as the phone, the picture in its middle,
    # so the night sky goes on above it and the ground below.
    rng = random.Random(111)
    H = 900
    above = Canvas(1280, H)
    sky(above, [rgba('#15173c'), rgba('#2f3266')])
    for _ in range(220):
        x, y = rng.uniform(0, 1280), rng.uniform(0, H - 6)
        above.fill(circle(x, y, rng.uniform(0.8, 2.2)), (255, 246, 220, 235))
    above.save(os.path.join(OUT, 'title_above.png'))
    below = Canvas(1280, H)
    below.fill(rect(0, 0, 1280, H), vgrad(0, H, rgba('#6b5a3a'), rgba('#3f3222')))
    tufts(below, rng, 260, 30, H - 10, 0, 1280, rgba('#5a5a35'))
    below.save(os.path.join(OUT, 'title_below.png'))


def make_logos():
    # transparent logos for the intro menu, English and Korean
    cv = Canvas(1024, 320)
    wordmark(cv, 'Storyloom', 512, 50, 150, rgba('#fff4d2'), rgba('#f7b84e'))
    cv.save(os.path.join(OUT, 'logo_eng.png'))
    cv = Canvas(1024, 320)
    wordmark(cv, '스토리룸', 512, 50, 200, rgba('#fff4d2'), rgba('#f7b84e'), weight=0.1, gap=0.12)
    cv.save(os.path.join(OUT, 'logo_korean.png'))


def make_disclaimer():
    cv = Canvas(1280, 720)
    sky(cv, [rgba('#3b2433'), rgba('#5a3240'), rgba('#3a2230')])
    cv.soft_ellipse(640, 360, 760, 460, (250, 190, 140, 60), 0.9)
    pen = Pen(cv)
    pen.fill(rrect(168, 128, 944, 480, 40), (0, 0, 0, 70))
    pen.shape(rrect(160, 116, 960, 480, 40), vgrad(116, 596, rgba('#fbefd9'), rgba('#f0dcbc')), 5)
    pen.line(rrect(184, 140, 912, 432, 28) + [rrect(184, 140, 912, 432, 28)[0]], 3, rgba('#d7b98c'))
    for cx, cy in ((210, 166), (1070, 166), (210, 546), (1070, 546)):
        for a in range(0, 360, 72):
            pen.fill(circle(cx + 9 * math.cos(math.radians(a)), cy + 9 * math.sin(math.radians(a)), 6),
                     rgba('#e29a7e'))
        pen.fill(circle(cx, cy, 5), rgba('#f2c14e'))
    cv.save(os.path.join(OUT, 'disclaimer.png'))


def make_loading():
    rng = random.Random(303)
    cv = Canvas(1280, 720)
    sky(cv, [rgba('#263257'), rgba('#4b4f86'), rgba('#9a6d9c')], 600)
    for _ in range(90):
        x, y = rng.uniform(0, 1280), rng.uniform(0, 420)
        cv.fill(circle(x, y, rng.uniform(0.7, 2.0)), (255, 246, 220, int(230 * (1 - y / 480))))
    cv.soft_ellipse(1040, 150, 120, 120, (255, 240, 200, 70), 0.9)
    cv.fill(circle(1040, 150, 44), rgba('#fff3d0'))
    cv.fill(circle(1060, 140, 40), rgba('#4b4f86'), 0.0)
    hills(cv, rng, 540, 50, rgba('#2e3a5c'), rgba('#46507a'), 2)
    hills(cv, rng, 620, 34, rgba('#23304a'), rgba('#34406a'), 3)
    # a row of warm window lights far away
    for x in (300, 330, 760, 790):
        cv.fill(rect(x, 585, 10, 12), rgba('#ffd27a'))
    cv.save(os.path.join(OUT, 'loading.png'))


LAYOUT = {}


def make_ranch():
    rng = random.Random(404)
    W, H = 2560, 720
    cv = Canvas(W, H)
    sky(cv, [rgba('#86c5e0'), rgba('#bfe2ec'), rgba('#fbe9c8')], 440)
    cv.soft_ellipse(2330, 110, 200, 200, (255, 240, 190, 110), 0.9)
    cv.fill(circle(2330, 110, 56), Radial((2320, 100), 60, [(0, rgba('#fffbe6')), (1, rgba('#ffe08a'))]))
    pen = Pen(cv)
    for x, y, s in ((160, 90, 1.0), (700, 60, 0.8), (1250, 110, 1.1), (1650, 70, 0.7), (2400, 190, 0.8)):
        cloud(pen, x, y, s)
    hills(cv, rng, 360, 50, rgba('#a9c98a'), rgba('#c6dca0'), 3)
    hills(cv, rng, 410, 34, rgba('#86b36a'), rgba('#a3c77e'), 4)
    # ground
    cv.fill(rect(0, 430, W, 290), vgrad(430, 720, rgba('#9cc46a'), rgba('#6f9e4a')))
    hills(cv, rng, 446, 10, rgba('#8fbb60'), rgba('#a6cc73'), 6)
    # path: from the porch steps down to the front, and along to the right edge (to the reeds)
    path_col = rgba('#e6c992')
    edge = rgba('#c9a56e')
    upper = bezier((1120, 540), (1500, 520), (2000, 470), (2560, 468), 40)
    lower = bezier((2560, 540), (2000, 560), (1500, 640), (1180, 640), 40)
    band = _oriented(upper + lower)
    front = _oriented([(1060, 530), (1180, 530), (1240, 720), (980, 720)])
    to_barn = stroke(bezier((1080, 570), (900, 560), (700, 560), (440, 540), 30), 70)
    # all edges first so the branches join without seams
    cv.fill(outline([band, front], 8) + stroke(bezier((1080, 570), (900, 560), (700, 560), (440, 540), 30), 78),
            edge)
    cv.fill([band, front] + to_barn, path_col)
    for _ in range(90):
        t = rng.random()
        x = 1150 + t * 1400
        y = 505 + 60 * (1 - t) * rng.random() + rng.uniform(-10, 10) * (1 - t * 0.5)
        cv.fill(ellipse(x, y, 5, 2.5), shade(path_col, 0.85), 0.8)
    fence(Pen(cv), 740, 840, 470)
    fence(Pen(cv), 1440, 1880, 470)
    fence(Pen(cv), 2080, 2560, 462)
    tufts(cv, rng, 260, 440, 520, 0, W, rgba('#5d8f3e'))
    tufts(cv, rng, 360, 520, 715, 0, W, rgba('#5a8a3a'))
    flowers(cv, rng, 120, 560, 715, 0, W)
    # buildings and props
    barn(Pen(cv, 440, 520))
    house(Pen(cv, 1130, 500))
    dresser(Pen(cv, 1280, 500))
    tree(Pen(cv, 1975, 520), random.Random(9))
    # signpost towards the reeds
    sp = Pen(cv, 2440, 520)
    sp.shadow(0, 4, 30, 6)
    sp.shape(rect(-6, -110, 12, 112), WOOD, 3)
    sp.shape([(-40, -104), (40, -104), (60, -88), (40, -72), (-40, -72)], rgba('#c99a62'), 3)
    sp.line([(-24, -88), (30, -88)], 5, WOOD_DARK)
    sp.line([(16, -98), (30, -88), (16, -78)], 5, WOOD_DARK)
    # reeds at the right edge
    for k in range(40):
        x = 2470 + k * 2.3 + rng.uniform(-3, 3)
        top = 360 + rng.uniform(0, 60)
        cv.fill(stroke(bezier((x, 540), (x, 470), (x + 8, 420), (x + 14, top), 8), 3.4), rgba('#8aa04a'))
        if k % 3 == 0:
            cv.fill(ellipse(x + 14, top + 6, 4, 12), rgba('#8a5a34'))
    well(Pen(cv, 1640, 610))
    cv.save(os.path.join(OUT, 'ranch_bg.png'))


LAYOUT['ranch_bg'] = {
    'size': [2560, 720],
    'note': 'pixel rectangles [x, y, w, h] in ranch_bg.png, origin top-left',
    'barnDoorSprite': {'file': 'barn_door_closed.png', 'rect': [296, 280, 288, 240]},
    'barnDoorOpening': [344, 316, 192, 204],
    'drawerSprite': {'file': 'drawer_closed.png', 'rect': [1184, 348, 192, 128]},
    'drawerFront': [1216, 396, 128, 32],
    'frameOnWall': [1230, 290, 52, 44],
    'appleTree': [1765, 30, 420, 500],
    'well': [1530, 410, 220, 222],
    'wellFootprint': [1560, 560, 160, 72],
    'pathToReeds': [2380, 440, 180, 110],
    'walkableBand': [0, 470, 2560, 250],
    'groundLineY': 520,
}


LAYOUT['rope'] = {'note': 'rope_0..3 are 512x320 spin frames: 0 overhead, 1 and 3 level, 2 under the feet',
                  'handles': [[24, 160], [488, 160]]}
LAYOUT['jumprope_bg'] = {'size': [1280, 720], 'skipPatchCentre': [640, 585], 'groundLineY': 470}
LAYOUT['characters'] = {'size': [96, 160], 'pivot': 'bottom centre (48, 160); feet at y 154',
                        'clips': '<name>_idle_<dir>_0, <name>_walk_<dir>_0..3, <name>_talk_<dir>_0..1'}


# ===================================================================== props
def make_barn_doors():
    # 288x240, the opening (192x204) at x 48..240, y 36..240; both states share size and pivot.
    cv = Canvas(288, 240)
    barn_door_panels(Pen(cv), 144, 240)
    cv.save(os.path.join(OUT, 'barn_door_closed.png'))
    cv = Canvas(288, 240)
    pen = Pen(cv)
    pen.fill(rect(48, 36, 192, 204), vgrad(36, 240, rgba('#1e120c'), rgba('#3a2418')))
    pen.fill([(60, 240), (70, 180), (140, 168), (200, 182), (228, 240)], rgba('#d6ad52'))
    pen.fill([(70, 180), (140, 168), (200, 182), (180, 176), (90, 178)], rgba('#f0cf73'))
    pen.fill(rect(48, 226, 192, 14), (0, 0, 0, 60))
    for sgn in (-1, 1):
        hinge = 48 if sgn < 0 else 240
        outer = hinge + sgn * 46
        panel = [(hinge, 36), (outer, 20), (outer, 236), (hinge, 240)]
        pen.shape(panel, vgrad(20, 240, shade(BARN_RED, 0.9), shade(BARN_RED, 0.7)), 2.5)
        pen.line([(hinge + sgn * 6, 44), (outer - sgn * 6, 228)], 8, TRIM, 1.5)
        pen.line([(outer - sgn * 6, 30), (hinge + sgn * 6, 232)], 8, TRIM, 1.5)
    cv.save(os.path.join(OUT, 'barn_door_open.png'))


def make_drawers():
    # 192x128; the top drawer opening (128x32) sits at x 32..160, y 48..80 of the sprite.
    cv = Canvas(192, 128)
    drawer_front(Pen(cv), 96, 64)
    cv.save(os.path.join(OUT, 'drawer_closed.png'))
    cv = Canvas(192, 128)
    pen = Pen(cv)
    pen.fill(rect(32, 48, 128, 32), rgba('#24160e'))
    box = [(28, 56), (164, 56), (176, 96), (16, 96)]
    pen.shape(box, rgba('#7a4c2c'), 2.5)
    pen.fill([(36, 60), (156, 60), (164, 92), (28, 92)], rgba('#4a2e1c'))
    for x, c in ((60, rgba('#f6f1e9')), (96, rgba('#e07a9f')), (130, rgba('#9bb8e8'))):
        pen.shape(ellipse(x, 80, 18, 9), c, 1.5)
    # the key peeking out from under the socks
    pen.line([(100, 86), (124, 84)], 3.5, GOLD, 1.5)
    pen.shape(circle(128, 84, 5), GOLD, 1.5)
    drawer_front(pen, 96, 106, 160, 36)
    cv.save(os.path.join(OUT, 'drawer_open.png'))


# ===================================================================== characters
CHARS = {
    'hana': dict(h=0.84, skin=rgba('#f6d2b0'), hair=rgba('#3b2a24'), top=rgba('#f2b84b'),
                 bottom=rgba('#f2b84b'), legs=rgba('#f6d2b0'), shoe=rgba('#b8473a'), dress=True,
                 style='pigtails', accent=rgba('#d9534f')),
    'herman': dict(h=0.88, skin=rgba('#f1c9a2'), hair=rgba('#8a5a34'), top=rgba('#d9534f'),
                   bottom=rgba('#4f7cac'), legs=rgba('#4f7cac'), shoe=rgba('#5b3a29'), dress=False,
                   style='short', accent=rgba('#f2c14e')),
    'mom': dict(h=1.0, skin=rgba('#f3cfae'), hair=rgba('#6b3e26'), top=rgba('#6a994e'),
                bottom=rgba('#6a994e'), legs=rgba('#f3cfae'), shoe=rgba('#5b3a29'), dress=True,
                style='bun', accent=rgba('#fbefd9')),
    # stealth scenes
    'soldier': dict(h=1.0, skin=rgba('#eec39c'), hair=rgba('#2f2520'), top=rgba('#6b7a4a'),
                    bottom=rgba('#55603a'), legs=rgba('#55603a'), shoe=rgba('#2f2520'), dress=False,
                    style='short', accent=rgba('#c9a94a'), hat='helmet', hat_col=rgba('#5a6640')),
    'guard': dict(h=1.0, skin=rgba('#f0c8a0'), hair=rgba('#4a3426'), top=rgba('#3f5677'),
                  bottom=rgba('#2f3f58'), legs=rgba('#2f3f58'), shoe=rgba('#1f1a18'), dress=False,
                  style='short', accent=rgba('#e3a93b'), hat='cap', hat_col=rgba('#2f3f58')),
    'officer': dict(h=1.0, skin=rgba('#f3cfae'), hair=rgba('#5a5a5a'), top=rgba('#7a5a8c'),
                    bottom=rgba('#4a3a5a'), legs=rgba('#4a3a5a'), shoe=rgba('#1f1a18'), dress=False,
                    style='short', accent=rgba('#e3a93b'), hat='glasses'),
    # the skipping-rope girls
    'girl1': dict(h=0.82, skin=rgba('#f3cfae'), hair=rgba('#a0522d'), top=rgba('#e07a9f'),
                  bottom=rgba('#e07a9f'), legs=rgba('#f3cfae'), shoe=rgba('#4f7cac'), dress=True,
                  style='short', accent=rgba('#fbefd9')),
    'girl2': dict(h=0.8, skin=rgba('#eec39c'), hair=rgba('#2f2520'), top=rgba('#9bb8e8'),
                  bottom=rgba('#9bb8e8'), legs=rgba('#eec39c'), shoe=rgba('#b8473a'), dress=True,
                  style='pigtails', accent=rgba('#f2c14e')),
}


def draw_char(name, direction, frame, moving, pose=None):
    """A 96x160 sprite, feet at the bottom centre. direction: down, up, right (left is mirrored)."""
    st = CHARS[name]
    cv = Canvas(96, 160)
    s = st['h']
    ground = 154
    ph = frame / 4.0 * 2 * math.pi
    swing = math.sin(ph) if moving else 0.0
    bob = -abs(math.sin(ph)) * 3 if moving else 0.0
    # body proportions scale with height; the head stays big (storybook)
    pen = Pen(cv)
    pen.shadow(48, ground, 24, 5, 100)
    leg_len = 34 * s
    hip = ground - leg_len + bob
    torso_h = (40 if st['dress'] else 34) * s
    shoulder = hip - torso_h
    head_r = 24 if name != 'mom' else 21
    head_c = shoulder - head_r + 4
    side = direction in ('left', 'right')
    ink_w = 2.2

    # ---- legs
    if side:
        for k, sg in enumerate((1, -1)):
            fx = 48 + sg * swing * 9
            lift = max(0.0, sg * math.cos(ph)) * 3 if moving else 0
            col = shade(st['legs'], 0.88) if k == 1 else st['legs']
            pen.line([(48, hip), (fx, ground - 5 - lift)], 9, col, ink_w)
            pen.shape(ellipse(fx + 3, ground - 4 - lift, 8, 4.5), st['shoe'], ink_w)
    else:
        for sg in (-1, 1):
            lift = max(0.0, sg * swing) * 4
            fx = 48 + sg * 7
            pen.line([(fx, hip), (fx, ground - 5 - lift)], 9, st['legs'], ink_w)
            pen.shape(ellipse(fx, ground - 4 - lift, 6.5, 4.5), st['shoe'], ink_w)

    # ---- arms behind body (side view: far arm)
    arm_len = 26 * s
    def arm(sx, sy, ang, col, front=True):
        ex = sx + math.sin(math.radians(ang)) * arm_len
        ey = sy + math.cos(math.radians(ang)) * arm_len
        pen.line([(sx, sy), (ex, ey)], 8, col, ink_w)
        pen.shape(circle(ex, ey, 4.5), st['skin'], ink_w)
        return ex, ey

    if side:
        arm(48, shoulder + 5, -swing * 30, shade(st['top'], 0.85))

    # ---- torso
    tw = 15 if not side else 12
    bw = (24 if st['dress'] else 16) if not side else (20 if st['dress'] else 13)
    torso = [(48 - tw, shoulder + 3), (48 + tw, shoulder + 3), (48 + bw, hip + (4 if st['dress'] else 2)),
             (48 - bw, hip + (4 if st['dress'] else 2))]
    pen.shape(torso, vgrad(shoulder, hip, shade(st['top'], 1.08), shade(st['top'], 0.9)), ink_w)
    if not st['dress']:
        # overalls bib and straps over the shirt
        pen.fill([(48 - bw, hip - 14 * s), (48 + bw, hip - 14 * s), (48 + bw, hip + 2), (48 - bw, hip + 2)],
                 st['bottom'])
        if direction != 'up':
            pen.fill(rect(48 - 8, shoulder + 10, 16, hip - shoulder - 10), st['bottom'])
        pen.line([(48 - 9, shoulder + 4), (48 - 7, shoulder + 16)], 3.5, st['bottom'])
        pen.line([(48 + 9, shoulder + 4), (48 + 7, shoulder + 16)], 3.5, st['bottom'])
        if direction == 'down':
            for bx in (41, 55):
                pen.fill(circle(bx, shoulder + 13, 2), st['accent'])
    elif name == 'mom' and direction != 'up':
        apron = [(48 - 12, shoulder + 18), (48 + 12, shoulder + 18), (48 + 17, hip - 2), (48 - 17, hip - 2)]
        if side:
            apron = [(50, shoulder + 18), (48 + 13, shoulder + 18), (48 + 19, hip - 2), (52, hip - 2)]
        pen.shape(apron, st['accent'], 1.5)
        pen.line([(48 - 14, shoulder + 20), (48 + 14, shoulder + 20)] if not side else
                 [(44, shoulder + 20), (62, shoulder + 20)], 3, rgba('#d9776a'))
    elif direction == 'down':
        pen.fill([(40, shoulder + 3), (48, shoulder + 11), (56, shoulder + 3)], rgba('#fbf6ec'))
        pen.line([(40, shoulder + 3), (48, shoulder + 11), (56, shoulder + 3)], 1.6, INK)

    # ---- arms in front
    hands = []
    if pose == 'writing':
        pen.shape(xform(rect(-13, -9, 26, 18), dx=48, dy=shoulder + 24, rot=-8), rgba('#8a5a34'), ink_w)
        pen.fill(xform(rect(-10, -6, 20, 12), dx=48, dy=shoulder + 24, rot=-8), rgba('#f6efe0'))
        arm(48 - tw + 1, shoulder + 6, 40, st['top'])
        arm(48 + tw - 1, shoulder + 6, -58, st['top'])
        pen.line([(58, shoulder + 18), (50, shoulder + 28)], 3, GOLD, 1.2)
    elif pose == 'gasp':
        arm(48 - tw + 1, shoulder + 6, 150, st['top'])
        arm(48 + tw - 1, shoulder + 6, -150, st['top'])
    elif pose == 'holdbreath':
        arm(48 - tw + 1, shoulder + 6, 10, st['top'])
        hands.append('mouth')
    elif side:
        arm(48, shoulder + 5, swing * 30, st['top'])
    else:
        arm(48 - tw + 1, shoulder + 6, 12 + swing * 10, st['top'])
        arm(48 + tw - 1, shoulder + 6, -12 + swing * 10, st['top'])

    # ---- head
    hx, hy = 48 + (2 if side else 0), head_c + bob * 0.3
    back_hair(pen, st, direction, hx, hy, head_r)
    pen.shape(circle(hx, hy, head_r), st['skin'], ink_w)
    if direction == 'down':
        face_front(pen, st, hx, hy, head_r, pose)
    elif side:
        face_side(pen, st, hx, hy, head_r, pose)
    front_hair(pen, st, direction, hx, hy, head_r)
    headgear(pen, st, direction, hx, hy, head_r)
    if pose == 'searching':
        # lantern held up and out
        pen.line([(48 + tw - 1, shoulder + 6), (70, shoulder - 6)], 8, st['top'], ink_w)
        pen.line([(72, shoulder - 8), (72, shoulder + 2)], 2, INK)
        pen.cv.soft_ellipse(72, shoulder + 10, 22, 22, (255, 220, 120, 120), 0.8)
        pen.shape(rrect(66, shoulder + 2, 12, 16, 3), rgba('#ffd36e'), 2)
    if 'mouth' in hands:
        pen.line([(48 + tw - 1, shoulder + 6), (hx + 4, hy + head_r * 0.45)], 8, st['top'], ink_w)
        pen.shape(circle(hx + 3, hy + head_r * 0.45, 5), st['skin'], ink_w)
    if direction == 'left':
        return cv.flipped()
    return cv


def headgear(pen, st, d, x, y, r):
    hat = st.get('hat')
    if hat == 'helmet':
        dome = arc(x, y - 8, r + 4, r + 2, -8, 188, 24)
        pen.shape(dome, st['hat_col'], 2.2)
        pen.line([(x - r - 5, y - 8), (x + r + 5, y - 8)], 5, shade(st['hat_col'], 0.8), 2)
    elif hat == 'cap':
        pen.shape(arc(x, y - 4, r + 1, r * 0.9, 0, 180, 20), st['hat_col'], 2.2)
        if d == 'down':
            pen.shape(ellipse(x, y - 4, r + 3, 5), shade(st['hat_col'], 0.8), 2)
            pen.shape(circle(x, y - r * 0.55, 4), st['accent'], 1.5)
        elif d != 'up':
            pen.shape([(x + r * 0.3, y - 7), (x + r + 10, y - 3), (x + r * 0.3, y - 1)], shade(st['hat_col'], 0.8), 2)
    elif hat == 'glasses' and d != 'up':
        ey = y + r * 0.12
        xs = (-1, 1) if d == 'down' else (None,)
        for sg in xs:
            cx = x + sg * r * 0.36 if sg is not None else x + r * 0.52
            pen.line(ellipse(cx, ey, 6, 5, 16) + [ellipse(cx, ey, 6, 5, 16)[0]], 1.8, INK)
        if d == 'down':
            pen.line([(x - r * 0.36 + 6, ey), (x + r * 0.36 - 6, ey)], 1.6, INK)
        # a moustache for the officer
        pen.fill(ellipse(x + (0 if d == 'down' else r * 0.62), y + r * 0.38, 7 if d == 'down' else 5, 2.6),
                 st['hair'])


def back_hair(pen, st, d, x, y, r):
    hair = st['hair']
    if st['style'] == 'pigtails':
        if d in ('down', 'up'):
            for sg in (-1, 1):
                pen.shape(ellipse(x + sg * (r + 4), y + 6, 8, 13), hair, 2.2)
                pen.shape(circle(x + sg * (r - 1), y - 3, 4), st['accent'], 1.5)
        else:
            pen.shape(ellipse(x - r - 2, y + 6, 8, 13), hair, 2.2)
            pen.shape(circle(x - r + 4, y - 3, 4), st['accent'], 1.5)
    elif st['style'] == 'bun':
        if d == 'down':
            pen.shape(circle(x, y - r - 2, 10), hair, 2.2)
        elif d == 'up':
            pass
        else:
            pen.shape(circle(x - r + 2, y - r * 0.55, 10), hair, 2.2)


def front_hair(pen, st, d, x, y, r):
    hair = st['hair']
    if d == 'up':
        pen.fill(circle(x, y, r + 1), hair)
        pen.fill(stroke(arc(x, y, r * 0.72, r * 0.72, 150, 100, 8), 3), shade(hair, 1.3), 0.5)
        if st['style'] == 'bun':
            pen.shape(circle(x, y - r * 0.35, 10), shade(hair, 0.9), 2.2)
        if st['style'] == 'pigtails':
            for sg in (-1, 1):
                pen.shape(circle(x + sg * (r - 1), y - 3, 4), st['accent'], 1.5)
        return
    if d == 'down':
        fringe = arc(x, y, r + 1, r + 1, 0, 180, 24)
        if st['style'] == 'short':
            wav = [(x - r + 2, y - 4), (x - r * 0.4, y - r * 0.35), (x, y - r * 0.25), (x + r * 0.45, y - r * 0.4),
                   (x + r - 1, y - 4)]
        else:
            wav = [(x - r + 1, y + 2), (x - r * 0.5, y - r * 0.45), (x + r * 0.1, y - r * 0.35),
                   (x + r * 0.6, y - r * 0.5), (x + r - 1, y + 2)]
        poly = fringe + wav[::-1][1:]
        pen.fill(poly, hair)
        pen.fill(arc(x - r * 0.3, y - r * 0.55, r * 0.35, r * 0.15, 200, 340, 8), shade(hair, 1.3), 0.5)
        if st['style'] == 'short':
            pen.line([(x - 2, y - r), (x + 6, y - r - 7)], 3, hair)
    else:
        cap = arc(x, y, r + 1, r + 1, 60, 235, 24)
        poly = cap + [(x - r * 0.2, y - r * 0.1), (x + r * 0.25, y - r * 0.5)]
        pen.fill(poly, hair)
        pen.fill(ellipse(x - r * 0.12, y + r * 0.22, 3.2, 4.4), shade(st['skin'], 0.9))
        pen.line(arc(x - r * 0.12, y + r * 0.22, 3.2, 4.4, 90, -90, 8), 1.3, INK)


def face_front(pen, st, x, y, r, pose):
    ink = INK
    ey = y + r * 0.12
    if pose == 'writing':
        for sg in (-1, 1):
            pen.line(arc(x + sg * r * 0.36, ey + 3, 4, 2.5, 200, 340, 6), 2.2, ink)
    else:
        for sg in (-1, 1):
            pen.fill(ellipse(x + sg * r * 0.36, ey, 2.8, 3.6), ink)
            pen.fill(circle(x + sg * r * 0.36 + 1, ey - 1.2, 1.0), (255, 255, 255, 230))
    pen.cv.soft_ellipse(x - r * 0.58, ey + r * 0.28, 5.5, 3.5, (235, 120, 110, 120), 0.7)
    pen.cv.soft_ellipse(x + r * 0.58, ey + r * 0.28, 5.5, 3.5, (235, 120, 110, 120), 0.7)
    my = y + r * 0.48
    if pose == 'gasp':
        pen.shape(ellipse(x, my + 1, 3.5, 4.5), rgba('#7a2e2e'), 1.2)
    elif pose == 'talk':
        pen.shape(ellipse(x, my, 4, 2.8), rgba('#7a2e2e'), 1.2)
    elif pose == 'holdbreath':
        for sg in (-1, 1):
            pen.fill(circle(x + sg * r * 0.5, my - 1, 5), shade(st['skin'], 0.93))
    else:
        pen.line(arc(x, my - 3, 5, 3, 200, 340, 6), 1.8, ink)


def face_side(pen, st, x, y, r, pose):
    ink = INK
    ey = y + r * 0.1
    pen.fill(ellipse(x + r * 0.52, ey, 2.6, 3.6), ink)
    pen.fill([(x + r - 1, y + r * 0.05), (x + r + 4, y + r * 0.28), (x + r - 1, y + r * 0.36)], st['skin'])
    pen.line([(x + r - 1, y + r * 0.05), (x + r + 4, y + r * 0.28), (x + r - 1, y + r * 0.36)], 1.4, ink)
    pen.cv.soft_ellipse(x + r * 0.35, ey + r * 0.33, 5, 3.2, (235, 120, 110, 120), 0.7)
    if pose in ('gasp', 'talk'):
        pen.shape(ellipse(x + r * 0.72, y + r * 0.55, 2.4, 3.4 if pose == 'gasp' else 2.4), rgba('#7a2e2e'), 1)
    else:
        pen.line([(x + r * 0.55, y + r * 0.55), (x + r * 0.8, y + r * 0.52)], 1.8, ink)


def make_characters():
    for name in CHARS:
        for d in ('down', 'up', 'left', 'right'):
            draw_char(name, d, 0, False).save(os.path.join(OUT, f'{name}_idle_{d}_0.png'))
            for f in range(4):
                draw_char(name, d, f, True).save(os.path.join(OUT, f'{name}_walk_{d}_{f}.png'))
    for name in ('hana', 'herman', 'mom'):
        for d in ('down', 'up', 'left', 'right'):
            draw_char(name, d, 0, False).save(os.path.join(OUT, f'{name}_talk_{d}_0.png'))
            draw_char(name, d, 0, False, 'talk').save(os.path.join(OUT, f'{name}_talk_{d}_1.png'))
    draw_char('hana', 'down', 0, False, 'writing').save(os.path.join(OUT, 'hana_writing_0.png'))
    draw_char('herman', 'down', 0, False, 'writing').save(os.path.join(OUT, 'herman_writing_0.png'))
    draw_char('herman', 'down', 0, False, 'holdbreath').save(os.path.join(OUT, 'herman_holdbreath_0.png'))
    draw_char('mom', 'down', 0, False, 'gasp').save(os.path.join(OUT, 'mom_gasp_0.png'))
    for name in ('soldier', 'guard', 'officer'):
        for d in ('down', 'up', 'left', 'right'):
            draw_char(name, d, 0, False).save(os.path.join(OUT, f'{name}_idle_{d}_0.png'))
            for f in range(4):
                draw_char(name, d, f, True).save(os.path.join(OUT, f'{name}_walk_{d}_{f}.png'))
    draw_char('soldier', 'right', 0, False, 'searching').save(os.path.join(OUT, 'soldier_searching_0.png'))
    draw_char('soldier', 'left', 0, False, 'searching').save(os.path.join(OUT, 'soldier_searching_left_0.png'))
    for name in ('girl1', 'girl2'):
        draw_char(name, 'down', 0, False).save(os.path.join(OUT, f'{name}_idle_down_0.png'))
        for d in ('left', 'right'):
            draw_char(name, d, 0, False).save(os.path.join(OUT, f'{name}_idle_{d}_0.png'))


# ===================================================================== items
def item_canvas():
    cv = Canvas(96, 96)
    cv.soft_ellipse(48, 84, 32, 7, (40, 22, 12, 80), 0.7)
    return cv, Pen(cv)


def photo_poly(pen, cx, cy, w, h, rot):
    def P(poly):
        return xform(poly, dx=cx, dy=cy, rot=rot)
    pen.shape(P(rect(-w / 2, -h / 2, w, h)), rgba('#fbf7ee'), 2.5)
    iw, ih = w - 10, h - 14
    pen.fill(P(rect(-iw / 2, -h / 2 + 5, iw, ih)), Gradient(P([(0, -h / 2)])[0], P([(0, h / 2)])[0],
                                                           [(0, rgba('#9fd0e6')), (1, rgba('#fbe2b4'))]))
    hill = [(-iw / 2, -h / 2 + 5 + ih * 0.62)] + [(-iw / 2 + iw * k / 8, -h / 2 + 5 + ih * (0.62 - 0.12 *
            math.sin(k / 8 * math.pi))) for k in range(9)] + [(iw / 2, -h / 2 + 5 + ih), (-iw / 2, -h / 2 + 5 + ih)]
    pen.fill(P(hill), rgba('#7fb05a'))
    for k, (fx, fr) in enumerate(((-0.2, 5.0), (0.02, 4.0), (0.22, 5.6))):
        bx = fx * iw
        by = -h / 2 + 5 + ih * 0.62
        pen.fill(P(circle(bx, by - fr * 2.6, fr * 0.8)), rgba('#5b3a29'))
        pen.fill(P(rrect(bx - fr * 0.8, by - fr * 1.8, fr * 1.6, fr * 2.4, 2)),
                 [rgba('#6a994e'), rgba('#f2b84b'), rgba('#4f7cac')][k])


def make_items():
    cv, pen = item_canvas()
    def K(poly):
        return xform(poly, dx=48, dy=46, rot=-32)
    key = rgba('#d9a441')
    pen.fill(outline([K(rect(-6, -5, 46, 10)), K(rect(24, 4, 8, 12)), K(rect(34, 4, 6, 9))], 6), INK)
    pen.fill([K(rect(-6, -5, 46, 10)), K(rect(24, 4, 8, 12)), K(rect(34, 4, 6, 9))], key)
    pen.fill(outline(K(circle(-18, 0, 17)), 6), INK)
    pen.fill(K(circle(-18, 0, 17)), Radial(K([(-24, -6)])[0], 24, [(0, rgba('#f2cf74')), (1, key)]))
    pen.fill(outline(K(circle(-18, 0, 7)), 5), INK)
    pen.fill(K(circle(-18, 0, 7)), (0, 0, 0, 0))
    # punch the hole through the bow
    hole = K(circle(-18, 0, 6.5))
    cut = Canvas(96, 96)
    cut.fill(hole, (255, 255, 255, 255))
    for i in range(3, len(cv.px), 4):
        if cut.px[i]:
            cv.px[i] = int(cv.px[i] * (255 - cut.px[i]) / 255)
    for (x, y, r) in ((6, -2, 2.5), (-26, 8, 3), (16, 2, 2)):
        pen.fill(K(circle(x, y, r)), rgba('#9a5a2a'), 0.8)
    cv.save(os.path.join(OUT, 'item_key.png'))

    cv, pen = item_canvas()
    photo_poly(pen, 48, 46, 66, 58, -8)
    cv.save(os.path.join(OUT, 'item_photo.png'))

    def frame(pen, empty=True):
        pen.fill(rect(22, 20, 52, 48), rgba('#efe2c4'))
        ring = [rect(12, 10, 72, 68), rect(24, 22, 48, 44)[::-1]]
        pen.fill(outline(ring, 5), INK)
        pen.fill(ring, vgrad(10, 78, rgba('#c48a55'), rgba('#8a5a34')))
        pen.line([(19, 17), (77, 17), (77, 71), (19, 71), (19, 17)], 2, GOLD)
        for (x, y) in ((12, 10), (84, 10), (84, 78), (12, 78)):
            pen.fill(circle(x, y, 3), GOLD)

    cv, pen = item_canvas()
    frame(pen)
    cv.save(os.path.join(OUT, 'item_frame.png'))

    cv, pen = item_canvas()
    pic = Canvas(96, 96)
    photo_poly(Pen(pic), 48, 44, 58, 54, 0)
    frame(pen)
    # the photo shows through the frame's window only
    for y in range(22, 66):
        for x in range(24, 72):
            j = (y * 96 + x) * 4
            if pic.px[j + 3]:
                cv.blend(j, pic.px[j], pic.px[j + 1], pic.px[j + 2], pic.px[j + 3] / 255)
    pen.line([(24, 22), (72, 22), (72, 66), (24, 66), (24, 22)], 2.5, INK)
    cv.save(os.path.join(OUT, 'item_framed_photo.png'))

    cv, pen = item_canvas()
    body = [circle(38, 52, 24), circle(58, 52, 24), circle(48, 62, 22)]
    pen.fill(outline(body, 6), INK)
    pen.fill(body, Radial((40, 42), 46, [(0, rgba('#f0574a')), (0.7, APPLE), (1, rgba('#9e2a22'))]))
    pen.fill(ellipse(36, 42, 6, 9), (255, 235, 220, 150))
    pen.line([(48, 32), (50, 18)], 5, WOOD_DARK, 2)
    leaf = bezier((51, 22), (58, 10), (72, 12), (74, 16), 8) + bezier((74, 16), (68, 26), (58, 26), (51, 22), 8)
    pen.shape(leaf, LEAF, 2)
    cv.save(os.path.join(OUT, 'item_apple.png'))


# ===================================================================== UI
PANEL_EDGE = rgba('#5b3a29')


def make_ui():
    cv = Canvas(256, 256)
    pen = Pen(cv)
    cv.fill(rrect(6, 10, 244, 242, 36), (40, 22, 12, 70))
    pen.shape(rrect(8, 6, 240, 240, 34), CREAM, 5, PANEL_EDGE)
    pen.line(rrect(22, 20, 212, 212, 24) + [rrect(22, 20, 212, 212, 24)[0]], 3, rgba('#e2c597'))
    cv.save(os.path.join(OUT, 'ui_panel.png'))

    def button(pressed):
        cv = Canvas(256, 96)
        pen = Pen(cv)
        dy = 6 if pressed else 0
        top = rgba('#e98c5a') if pressed else rgba('#f6a86b')
        bot = rgba('#c25a3c') if pressed else rgba('#e27350')
        if not pressed:
            pen.shape(rrect(8, 12, 240, 78, 30), rgba('#9e4a30'), 4, PANEL_EDGE)
        pen.shape(rrect(8, 6 + dy, 240, 72, 30), vgrad(6 + dy, 78 + dy, top, bot), 4, PANEL_EDGE)
        pen.fill(rrect(24, 12 + dy, 208, 24, 12), (255, 255, 255, 60 if pressed else 90))
        cv.save(os.path.join(OUT, 'ui_button_pressed.png' if pressed else 'ui_button.png'))
    button(False)
    button(True)

    # cursors (64x64); hot spot near the top-left for "use", centre for the others
    cv = Canvas(64, 64)
    pen = Pen(cv)
    hand = [rrect(16, 6, 11, 30, 5.5), rrect(14, 26, 34, 30, 10), rrect(25, 22, 10, 16, 5),
            rrect(34, 24, 10, 16, 5), xform(rrect(4, 30, 20, 10, 5), rot=30, ox=14, oy=35)]
    pen.fill(outline(hand, 6), INK)
    pen.fill(hand, rgba('#fff1de'))
    pen.line([(27, 38), (27, 48)], 1.5, shade(INK, 1.4))
    pen.line([(36, 38), (36, 48)], 1.5, shade(INK, 1.4))
    cv.save(os.path.join(OUT, 'cursor_use.png'))

    cv = Canvas(64, 64)
    pen = Pen(cv)
    pen.line([(38, 38), (56, 56)], 9, WOOD, 2.5)
    pen.fill(outline(circle(26, 26, 17), 6 + 6), INK)
    pen.fill(circle(26, 26, 17), (0, 0, 0, 0))
    pen.fill(outline(circle(26, 26, 17), 6), GOLD)
    pen.fill(circle(26, 26, 14), (190, 225, 240, 200))
    pen.fill(arc(26, 26, 9, 9, 100, 170, 8), (255, 255, 255, 200))
    cv.save(os.path.join(OUT, 'cursor_examine.png'))

    cv = Canvas(64, 64)
    pen = Pen(cv)
    bubble = [ellipse(32, 28, 26, 20), [(16, 40), (28, 44), (10, 58)]]
    pen.fill(outline(bubble, 6), INK)
    pen.fill(bubble, rgba('#fff1de'))
    for x in (22, 32, 42):
        pen.fill(circle(x, 28, 3.5), INK)
    cv.save(os.path.join(OUT, 'cursor_talk.png'))

    cv = Canvas(64, 64)
    cv.soft_ellipse(32, 32, 30, 30, (255, 220, 120, 110), 0.5)
    pen = Pen(cv)
    pen.fill(outline(circle(32, 32, 18), 6 + 4), INK)
    pen.fill(outline(circle(32, 32, 18), 6), rgba('#ffd36e'))
    pen.shape(circle(32, 32, 5), rgba('#ffefb8'), 2)
    cv.save(os.path.join(OUT, 'click_marker.png'))

    Canvas(4, 4, (255, 255, 255, 255)).save(os.path.join(OUT, 'white.png'))

    def badge():
        cv = Canvas(96, 96)
        cv.soft_ellipse(48, 52, 44, 44, (40, 22, 12, 90), 0.35)
        pen = Pen(cv)
        pen.shape(circle(48, 46, 40), vgrad(6, 86, rgba('#f6a86b'), rgba('#d8654a')), 3.5, PANEL_EDGE)
        pen.fill(ellipse(48, 26, 28, 14), (255, 255, 255, 55))
        return cv, pen

    glyph = rgba('#fff4e0')

    cv, pen = badge()
    disk = rrect(26, 24, 44, 44, 6)
    pen.shape(disk, glyph, 2.5)
    pen.fill(rect(34, 24, 26, 14), rgba('#d8654a'))
    pen.fill(rect(50, 27, 6, 9), glyph)
    pen.shape(rrect(33, 48, 30, 16, 3), rgba('#f6d2b0'), 2)
    cv.save(os.path.join(OUT, 'icon_save.png'))

    cv, pen = badge()
    pen.line(arc(48, 48, 22, 22, 180, 0, 24), 6, glyph, 2.5)
    for sg in (-1, 1):
        pen.shape(rrect(48 + sg * 22 - 7, 42, 14, 24, 6), glyph, 2.5)
    cv.save(os.path.join(OUT, 'icon_earphone.png'))

    cv, pen = badge()
    pen.line(arc(48, 36, 12, 12, 180, 0, 16), 5, glyph, 2.5)
    pen.shape(rrect(24, 34, 48, 36, 9), glyph, 2.5)
    pen.shape(rrect(24, 34, 48, 14, 7), rgba('#f2b84b'), 2)
    pen.shape(rrect(42, 42, 12, 12, 3), GOLD, 2)
    cv.save(os.path.join(OUT, 'icon_inventory.png'))

    cv, pen = badge()
    pen.shape(rrect(26, 24, 44, 48, 5), rgba('#8a5a34'), 2.5)
    pen.fill(rect(32, 28, 34, 40), glyph)
    for y in (38, 46, 54):
        pen.line([(38, y), (60, y)], 2, rgba('#c9a56e'))
    pen.fill([(54, 24), (62, 24), (62, 40), (58, 36), (54, 40)], rgba('#d9534f'))
    cv.save(os.path.join(OUT, 'icon_journal.png'))

    cv, pen = badge()
    teeth = []
    for k in range(8):
        a = k * 45
        teeth.append(xform(rrect(-5, -27, 10, 12, 3), dx=48, dy=46, rot=a))
    gear = teeth + [circle(48, 46, 19)]
    pen.fill(outline(gear, 5), INK)
    pen.fill(gear, glyph)
    pen.shape(circle(48, 46, 7), rgba('#d8654a'), 2.5)
    cv.save(os.path.join(OUT, 'icon_settings.png'))

    cv, pen = badge()
    tri = [[(28, 30), (46, 46), (28, 62)], [(46, 30), (64, 46), (46, 62)], rect(64, 30, 6, 32)]
    pen.fill(outline(tri, 5), INK)
    pen.fill(tri, glyph)
    cv.save(os.path.join(OUT, 'icon_skip.png'))


def jumprope_picture(barn_too=True):
    rng = random.Random(505)
    cv = Canvas(1280, 720)
    sky(cv, [rgba('#8ecae6'), rgba('#cfe8ef'), rgba('#fbe9c8')], 400)
    pen = Pen(cv)
    for x, y, s in ((140, 80, 0.9), (760, 120, 1.0), (1120, 60, 0.7)):
        cloud(pen, x, y, s)
    hills(cv, rng, 330, 40, rgba('#a9c98a'), rgba('#c6dca0'), 2)
    hills(cv, rng, 380, 26, rgba('#86b36a'), rgba('#a3c77e'), 3)
    cv.fill(rect(0, 410, 1280, 310), vgrad(410, 720, rgba('#a4c96f'), rgba('#73a04c')))
    # a worn, dusty patch where the rope is skipped
    cv.fill(outline(ellipse(640, 585, 360, 80), 10), rgba('#c9a56e'))
    cv.fill(ellipse(640, 585, 360, 80), vgrad(505, 665, rgba('#ead3a0'), rgba('#dcbf86')))
    fence(Pen(cv), 0, 1280, 440, 80)
    tree(Pen(cv, 140, 470, 0.8), random.Random(12))
    if barn_too:
        barn(Pen(cv, 1140, 450, 0.45))
    tufts(cv, rng, 220, 450, 715, 0, 1280, rgba('#5a8a3a'))
    flowers(cv, rng, 60, 620, 715, 0, 1280)
    return cv


def make_jumprope():
    cv = jumprope_picture()
    cv.save(os.path.join(OUT, 'jumprope_bg.png'))
    # the tree, cut by the left edge, mirrors into a second one; the barn stands clear of the right edge, so
    # the right strip mirrors the field without it
    side_strips(cv, 'jumprope', right=False)
    side_strips(jumprope_picture(barn_too=False), 'jumprope', left=False)


def make_rope():
    # 512x320 frames of the spinning rope; handles at (24, 160) and (488, 160).
    for k in range(4):
        cv = Canvas(512, 320)
        pen = Pen(cv)
        dy = -130 * math.cos(k * math.pi / 2)
        pts = bezier((30, 160), (150, 160 + dy * 1.3), (362, 160 + dy * 1.3), (482, 160), 40)
        pen.line(pts, 6 if k % 2 == 0 else 4, rgba('#f4e3c1'), 2.5)
        for (hx, ang) in ((24, 90), (488, -90)):
            pen.shape(xform(rrect(-9, -26, 18, 44, 8), dx=hx, dy=160, rot=ang), rgba('#d9573f'), 2.5)
        cv.save(os.path.join(OUT, f'rope_{k}.png'))


def reeds_clump(cv, rng, x, base, n, h, col, seed_col):
    for k in range(n):
        xx = x + rng.uniform(-40, 40)
        top = base - h * rng.uniform(0.7, 1.1)
        lean = rng.uniform(-30, 30)
        pts = bezier((xx, base), (xx, base - h * 0.4), (xx + lean * 0.5, top + h * 0.2), (xx + lean, top), 10)
        cv.fill(stroke(pts, rng.uniform(3, 5)), shade(col, rng.uniform(0.85, 1.1)))
        if rng.random() < 0.4:
            cv.fill(ellipse(xx + lean, top + 10, 5, 14), seed_col)


def make_reeds():
    rng = random.Random(606)
    W = 2560
    cv = Canvas(W, 720)
    # a half-clear sky, so the camera's background (the night, a muzzle flash) shows through it
    sky(cv, [rgba('#141c38', 120), rgba('#26335c', 120), rgba('#3f4a78', 150)], 420)
    for _ in range(160):
        x, y = rng.uniform(0, W), rng.uniform(0, 360)
        cv.fill(circle(x, y, rng.uniform(0.7, 2.0)), (255, 246, 220, int(220 * (1 - y / 420))))
    cv.soft_ellipse(1900, 130, 140, 140, (220, 230, 255, 60), 0.9)
    cv.fill(circle(1900, 130, 46), rgba('#f4f1df'))
    hills(cv, rng, 390, 40, rgba('#1d2746'), rgba('#27325a'), 3)
    cv.fill(rect(0, 420, W, 300), vgrad(420, 720, rgba('#26384a'), rgba('#1b2a36')))
    # the river winding along the middle
    top = [(x, 470 + 18 * math.sin(x / 260.0)) for x in range(0, W + 40, 40)]
    bot = [(x, 540 + 22 * math.sin(x / 300.0 + 1)) for x in range(W, -40, -40)]
    cv.fill(_oriented(top + bot), vgrad(460, 560, rgba('#2e4d6e'), rgba('#233c58')))
    for _ in range(70):
        x = rng.uniform(0, W)
        y = 480 + rng.uniform(0, 50)
        cv.fill(stroke([(x, y), (x + rng.uniform(20, 60), y)], 2), (200, 220, 255, 70))
    for k in range(0, W, 90):
        reeds_clump(cv, rng, k + rng.uniform(0, 60), 470, 8, 150, rgba('#3e5a4a'), rgba('#4a3a2c'))
    for k in range(0, W, 70):
        reeds_clump(cv, rng, k + rng.uniform(0, 50), 720, 10, 260, rgba('#2f4a3c'), rgba('#3a2c22'))
    cv.save(os.path.join(OUT, 'reeds_bg.png'))
    side_strips(cv, 'reeds', right=False)


# Held upright, a phone shows more height than the 7.2-unit pictures: each outdoor or room picture gets a strip
# that continues it upwards (sky, wall and ceiling), its lower row matching the picture's top row.
ABOVE_H = 400


# A phone held on its side is wider than 16:9: the rooms as wide as the design screen get a strip on each side
# that mirrors the picture's own edge, so it joins without a seam.
SIDE_W = 200


def side_strips(cv, name, left=True, right=True):
    for side, x0 in (('left', 0), ('right', cv.w - SIDE_W)):
        if not (left if side == 'left' else right):
            continue
        strip = Canvas(SIDE_W, cv.h)
        for y in range(cv.h):
            strip.px[y * SIDE_W * 4:(y + 1) * SIDE_W * 4] = cv.px[(y * cv.w + x0) * 4:(y * cv.w + x0 + SIDE_W) * 4]
        strip.flipped().save(os.path.join(OUT, f'{name}_{side}.png'))


def make_ranch_above():
    cv = Canvas(2560, ABOVE_H)
    sky(cv, [rgba('#5ea7d6'), rgba('#86c5e0')])
    pen = Pen(cv)
    for x, y, s in ((420, 230, 0.9), (1480, 140, 0.7), (2150, 280, 1.0)):
        cloud(pen, x, y, s)
    cv.save(os.path.join(OUT, 'ranch_above.png'))


def make_reeds_above():
    rng = random.Random(616)
    W = 2560
    cv = Canvas(W, ABOVE_H)
    # as half-clear as the picture's sky, so a muzzle flash lights it too
    sky(cv, [rgba('#0a0f24', 120), rgba('#141c38', 120)])
    for _ in range(260):
        x, y = rng.uniform(0, W), rng.uniform(0, ABOVE_H - 4)
        cv.fill(circle(x, y, rng.uniform(0.7, 2.0)), (255, 246, 220, 220))
    cv.save(os.path.join(OUT, 'reeds_above.png'))


def make_school_grounds_above():
    cv = Canvas(1280, ABOVE_H)
    sky(cv, [rgba('#b98aa6'), rgba('#dc9c8a'), rgba('#f1b77e')])
    pen = Pen(cv)
    for x, y, s in ((430, 150, 0.7), (1120, 260, 0.6)):
        cloud(pen, x, y, s, (255, 236, 226, 210))
    cv.save(os.path.join(OUT, 'school_grounds_above.png'))


def make_school_office_above():
    cv = Canvas(1280, ABOVE_H)
    wall_top = ABOVE_H - 230
    cv.fill(rect(0, 0, 1280, wall_top), vgrad(0, wall_top, rgba('#b9a47c'), rgba('#cdb890')))
    cv.fill(rect(0, wall_top, 1280, ABOVE_H - wall_top), rgba('#e6d3ad'))
    for x in range(0, 1280, 64):
        cv.fill(rect(x, wall_top, 3, ABOVE_H - wall_top), rgba('#cdb689'), 0.5)
    # a picture rail where the wall meets the ceiling
    cv.fill(rect(0, wall_top - 6, 1280, 26), rgba('#8a5a34'))
    cv.fill(rect(0, wall_top - 6, 1280, 4), rgba('#a87a4e'))
    cv.save(os.path.join(OUT, 'school_office_above.png'))


def school(pen):
    # schoolhouse, ground line y=0, x -300..300
    pen.shadow(0, 6, 340, 24, 110)
    wall = rgba('#d98c6a')
    pen.shape(rect(-300, -260, 600, 260), vgrad(-260, 0, shade(wall, 1.05), shade(wall, 0.82)), 4)
    for y in range(-250, 0, 18):
        pen.fill(rect(-296, y, 592, 2), shade(wall, 0.75), 0.45)
    pen.shape([(-330, -250), (0, -360), (330, -250)], vgrad(-360, -250, rgba('#5a4a6a'), rgba('#3f3450')), 5)
    pen.shape(rect(-40, -430, 80, 90), rgba('#f3e6cf'), 3)
    pen.shape([(-56, -430), (0, -470), (56, -430)], rgba('#3f3450'), 3)
    pen.shape(circle(0, -395, 18), rgba('#fff4d2'), 3)
    pen.line([(0, -395), (0, -408)], 3, INK)
    pen.line([(0, -395), (9, -395)], 3, INK)
    for x in (-230, -130, 90, 190):
        pen.shape(rect(x, -200, 60, 80), rgba('#bfe2ec'), 3)
        pen.line([(x + 30, -200), (x + 30, -120)], 4, TRIM)
        pen.line([(x, -160), (x + 60, -160)], 4, TRIM)
    pen.shape(rect(-45, -170, 90, 170), vgrad(-170, 0, rgba('#7d4e3b'), rgba('#5a3428')), 4)
    pen.fill(rect(-2, -166, 4, 166), INK)
    pen.shape(rect(-70, -4, 140, 14), rgba('#b9ada0'), 3)


def make_school_grounds():
    rng = random.Random(707)
    cv = Canvas(1280, 720)
    sky(cv, [rgba('#f1b77e'), rgba('#f7d7a6'), rgba('#fbeacb')], 420)
    pen = Pen(cv)
    for x, y, s in ((200, 90, 0.8), (980, 70, 1.0)):
        cloud(pen, x, y, s, (255, 244, 230, 230))
    hills(cv, rng, 370, 30, rgba('#b9c48a'), rgba('#cfd6a0'), 2)
    cv.fill(rect(0, 420, 1280, 300), vgrad(420, 720, rgba('#d8c29a'), rgba('#c2a87c')))
    school(Pen(cv, 640, 470))
    # brick wall in front, with a gap for the gate
    for x0, x1 in ((0, 420), (860, 1280)):
        pen.shape(rect(x0, 540, x1 - x0, 70), vgrad(540, 610, rgba('#b8573f'), rgba('#8e3f2d')), 3)
        for row in range(3):
            for x in range(x0 + (0 if row % 2 else 20), x1, 40):
                pen.fill(rect(x, 546 + row * 22, 2, 18), rgba('#6e2f22'), 0.6)
            pen.fill(rect(x0, 562 + row * 22, x1 - x0, 2), rgba('#6e2f22'), 0.6)
        pen.shape(rect(x0, 530, x1 - x0, 14), rgba('#c9b9a6'), 3)
    # flagpole and a guard box by the gate
    pen.shape(rect(1000, 220, 8, 320), rgba('#c9c9c9'), 2)
    pen.shape([(1008, 226), (1090, 246), (1008, 266)], rgba('#d9534f'), 2)
    pen.shape(rect(300, 420, 110, 120), rgba('#6f8f6a'), 3)
    pen.shape([(290, 420), (355, 380), (420, 420)], rgba('#4e6d4b'), 3)
    pen.shape(rect(320, 440, 70, 44), rgba('#ffe6a8'), 3)
    tufts(cv, rng, 80, 620, 715, 0, 1280, rgba('#8a8a4a'))
    cv.save(os.path.join(OUT, 'school_grounds_bg.png'))
    side_strips(cv, 'school_grounds')


def make_school_office():
    cv = Canvas(1280, 720)
    pen = Pen(cv)
    cv.fill(rect(0, 0, 1280, 470), vgrad(0, 470, rgba('#e6d3ad'), rgba('#d6bf93')))
    for x in range(0, 1280, 64):
        cv.fill(rect(x, 0, 3, 470), rgba('#cdb689'), 0.5)
    cv.fill(rect(0, 440, 1280, 30), rgba('#8a5a34'))
    cv.fill(rect(0, 470, 1280, 250), vgrad(470, 720, rgba('#a87a4e'), rgba('#7e5634')))
    for y in range(490, 720, 36):
        cv.fill(rect(0, y, 1280, 2), rgba('#6e4327'), 0.6)
    # the side strips are bare wall and floor: no furniture reaches the picture's edges
    side_strips(cv, 'school_office')
    # window with night outside
    pen.shape(rect(520, 90, 240, 200), vgrad(90, 290, rgba('#1d2746'), rgba('#3f4a78')), 5)
    cv.fill(circle(700, 140, 20), rgba('#f4f1df'))
    pen.line([(640, 90), (640, 290)], 8, TRIM, 2)
    pen.line([(520, 190), (760, 190)], 8, TRIM, 2)
    pen.fill([(500, 80), (560, 80), (540, 310), (490, 310)], rgba('#a64a3a'))
    pen.fill([(780, 80), (720, 80), (740, 310), (790, 310)], rgba('#a64a3a'))
    # desk with the radio
    pen.shadow(640, 560, 260, 18)
    pen.shape(rect(420, 420, 440, 30), rgba('#8a5a34'), 4)
    pen.shape(rect(440, 450, 120, 110), rgba('#7a4c2c'), 4)
    pen.shape(rect(720, 450, 120, 110), rgba('#7a4c2c'), 4)
    for y in (470, 510):
        drawer_front(pen, 500, y + 12, 96, 26)
        drawer_front(pen, 780, y + 12, 96, 26)
    pen.shape(rrect(600, 370, 110, 52, 8), rgba('#c0623d'), 3)
    pen.shape(circle(630, 396, 14), rgba('#3a2618'), 2)
    pen.fill(rect(652, 382, 44, 14), rgba('#fbefd9'))
    pen.line([(690, 370), (720, 320)], 3, INK)
    pen.shape(rect(470, 390, 90, 30), rgba('#fbf7ee'), 2)
    # filing cabinet and a tall cupboard (hiding spots)
    pen.shadow(200, 560, 100, 12)
    pen.shape(rect(120, 300, 160, 260), vgrad(300, 560, rgba('#8a9aa8'), rgba('#6a7a88')), 4)
    for y in (320, 400, 480):
        pen.shape(rect(136, y, 128, 64), rgba('#9aaab8'), 2.5)
        pen.shape(rect(180, y + 24, 40, 10), rgba('#d9d9d9'), 2)
    pen.shadow(1080, 570, 130, 14)
    pen.shape(rect(960, 200, 240, 370), vgrad(200, 570, rgba('#a06c40'), rgba('#7a4c2c')), 5)
    pen.line([(1080, 210), (1080, 560)], 4, INK)
    pen.shape(circle(1066, 390, 7), GOLD, 2)
    pen.shape(circle(1094, 390, 7), GOLD, 2)
    # clock and a notice board
    pen.shape(circle(360, 140, 40), rgba('#fbf7ee'), 4)
    pen.line([(360, 140), (360, 112)], 4, INK)
    pen.line([(360, 140), (380, 150)], 4, INK)
    pen.shape(rect(820, 110, 110, 90), rgba('#c9a56e'), 4)
    for (x, y, c) in ((836, 124, '#fbf7ee'), (880, 130, '#f2c14e'), (850, 160, '#9bb8e8')):
        pen.fill(rect(x, y, 34, 26), rgba(c))
    cv.save(os.path.join(OUT, 'school_office_bg.png'))


def main():
    os.makedirs(OUT, exist_ok=True)
    jobs = sys.argv[1:] or ['ui', 'items', 'props', 'chars', 'title', 'disclaimer', 'loading', 'ranch',
                            'jumprope', 'rope', 'reeds', 'school_grounds', 'school_office', 'logos']
    table = {'ui': make_ui, 'items': make_items, 'props': lambda: (make_barn_doors(), make_drawers()),
             'chars': make_characters, 'title': lambda: (make_title(), make_title_upright()),
             'disclaimer': make_disclaimer,
             'loading': make_loading, 'ranch': lambda: (make_ranch(), make_ranch_above()),
             'jumprope': make_jumprope, 'rope': make_rope,
             'reeds': lambda: (make_reeds(), make_reeds_above()),
             'school_grounds': lambda: (make_school_grounds(), make_school_grounds_above()),
             'school_office': lambda: (make_school_office(), make_school_office_above()),
             'logos': make_logos}
    for j in jobs:
        table[j]()
        print('made', j)
    if not sys.argv[1:]:
        with open(os.path.join(OUT, 'layout.json'), 'w') as f:
            json.dump(LAYOUT, f, indent=2, sort_keys=True)
            f.write('\n')


if __name__ == '__main__':
    main()
