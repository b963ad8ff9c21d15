"""Tiny anti-aliased vector rasteriser and PNG writer (standard library only).

Shapes are lists of polygons filled with the nonzero rule, so a stroke made of
many segment quads and joint discs unions cleanly.  Coverage is sampled on
SUB sub-scanlines with exact horizontal span coverage, which keeps edges soft
without per-pixel shape tests.
"""

import math
import struct
import zlib

SUB = 4


def rgba(hexstr, a=255):
    """'#rrggbb' -> (r, g, b, a)."""
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def mix(c0, c1, t):
    t = 0.0 if t < 0 else (1.0 if t > 1 else t)
    return tuple(int(round(c0[i] + (c1[i] - c0[i]) * t)) for i in range(4))


def shade(c, f):
    """Darken (f < 1) or lighten (f > 1, towards white) a colour."""
    if f <= 1:
        return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])
    t = f - 1
    return (int(c[0] + (255 - c[0]) * t), int(c[1] + (255 - c[1]) * t),
            int(c[2] + (255 - c[2]) * t), c[3])


def alpha(c, a):
    return (c[0], c[1], c[2], int(a))


class Gradient:
    """Linear gradient between two points with colour stops [(t, colour)]."""

    def __init__(self, p0, p1, stops):
        self.x0, self.y0 = p0
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        ll = dx * dx + dy * dy or 1.0
        self.ux, self.uy = dx / ll, dy / ll
        self.stops = sorted(stops)
        self.vertical = abs(dx) < 1e-9

    def colour(self, t):
        s = self.stops
        if t <= s[0][0]:
            return s[0][1]
        for i in range(1, len(s)):
            if t <= s[i][0]:
                t0, c0 = s[i - 1]
                t1, c1 = s[i]
                return mix(c0, c1, (t - t0) / ((t1 - t0) or 1))
        return s[-1][1]

    def at(self, x, y):
        return self.colour((x - self.x0) * self.ux + (y - self.y0) * self.uy)


class Radial(Gradient):
    """Radial gradient around a centre; t = distance / radius."""

    def __init__(self, centre, radius, stops):
        self.cx, self.cy = centre
        self.r = radius
        self.stops = sorted(stops)
        self.vertical = False

    def at(self, x, y):
        return self.colour(math.hypot(x - self.cx, y - self.cy) / self.r)


def vgrad(y0, y1, *cols):
    """Vertical gradient from y0 to y1 through evenly spaced colours."""
    n = len(cols) - 1
    return Gradient((0, y0), (0, y1), [(i / n, c) for i, c in enumerate(cols)])


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))
        self.opacity = 1.0

    # ---------------------------------------------------------------- pixels
    def blend(self, i, r, g, b, a):
        """Source-over one pixel at byte offset i; a is 0..1."""
        px = self.px
        if a >= 0.998:
            px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = 255
            return
        if a <= 0.002:
            return
        da = px[i + 3] / 255.0
        if da == 0:
            px[i] = r; px[i + 1] = g; px[i + 2] = b; px[i + 3] = int(a * 255 + 0.5)
            return
        k = da * (1 - a)
        oa = a + k
        inv = 1.0 / oa
        px[i] = int((r * a + px[i] * k) * inv + 0.5)
        px[i + 1] = int((g * a + px[i + 1] * k) * inv + 0.5)
        px[i + 2] = int((b * a + px[i + 2] * k) * inv + 0.5)
        px[i + 3] = int(oa * 255 + 0.5)

    # ------------------------------------------------------------------ fill
    def fill(self, polys, paint, opacity=1.0):
        """Fill polygons (lists of (x, y)) with a colour or gradient (nonzero rule)."""
        if polys and isinstance(polys[0], tuple):
            polys = [polys]
        opacity *= self.opacity
        edges = []
        x_lo, x_hi = 1e18, -1e18
        for poly in polys:
            n = len(poly)
            for k in range(n):
                x0, y0 = poly[k]
                x1, y1 = poly[(k + 1) % n]
                if x0 < x_lo: x_lo = x0
                if x0 > x_hi: x_hi = x0
                if y0 == y1:
                    continue
                if y0 < y1:
                    edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), 1))
                else:
                    edges.append((y1, y0, x1, (x0 - x1) / (y0 - y1), -1))
        if not edges:
            return
        edges.sort()
        w, h = self.w, self.h
        bx0 = max(0, int(math.floor(x_lo)))
        bx1 = min(w, int(math.ceil(x_hi)) + 1)
        if bx1 <= bx0:
            return
        ymin = max(0, int(math.floor(edges[0][0])))
        ymax = min(h, int(math.ceil(max(e[1] for e in edges))))
        width = bx1 - bx0
        part = [0.0] * (width + 1)
        diff = [0] * (width + 2)
        solid = isinstance(paint, tuple)
        inv_sub = 1.0 / SUB
        px = self.px
        nxt = 0
        active = []
        ne = len(edges)
        for y in range(ymin, ymax):
            lo, hi = width, -1
            for s in range(SUB):
                sy = y + (s + 0.5) * inv_sub
                while nxt < ne and edges[nxt][0] <= sy:
                    active.append(edges[nxt])
                    nxt += 1
                if active:
                    active = [e for e in active if e[1] > sy]
                xs = [(e[2] + (sy - e[0]) * e[3], e[4]) for e in active if e[0] <= sy]
                if not xs:
                    continue
                xs.sort()
                wind = 0
                start = 0.0
                for x, d in xs:
                    was = wind
                    wind += d
                    if was == 0 and wind != 0:
                        start = x
                    elif was != 0 and wind == 0:
                        a = start - bx0
                        b = x - bx0
                        if a < 0: a = 0.0
                        if b > width: b = float(width)
                        if b <= a:
                            continue
                        ia = int(a)
                        ib = int(b)
                        if ia < lo: lo = ia
                        if ib > hi: hi = ib
                        if ia == ib:
                            part[ia] += b - a
                        else:
                            part[ia] += ia + 1 - a
                            diff[ia + 1] += 1
                            diff[ib] -= 1
                            part[ib] += b - ib
            if hi < 0:
                continue
            if hi >= width:
                hi = width - 1
            rowbase = (y * w + bx0) * 4
            if solid:
                cr, cg, cb, ca = paint
            elif paint.vertical:
                cr, cg, cb, ca = paint.at(0, y + 0.5)
            run = 0
            row_solid = solid or paint.vertical
            base_a = (ca / 255.0) * opacity if row_solid else 0
            fast = row_solid and base_a >= 0.998
            fill_bytes = bytes((cr, cg, cb, 255)) if fast else None
            i = lo
            full_start = -1
            while i <= hi:
                run += diff[i]
                c = (run + part[i]) * inv_sub
                if fast and c >= 0.999:
                    if full_start < 0:
                        full_start = i
                    i += 1
                    continue
                if full_start >= 0:
                    o = rowbase + full_start * 4
                    px[o:o + (i - full_start) * 4] = fill_bytes * (i - full_start)
                    full_start = -1
                if c > 0.001:
                    if row_solid:
                        self.blend(rowbase + i * 4, cr, cg, cb, base_a * c)
                    else:
                        r, g, b, a = paint.at(bx0 + i + 0.5, y + 0.5)
                        self.blend(rowbase + i * 4, r, g, b, (a / 255.0) * opacity * c)
                i += 1
            if full_start >= 0:
                o = rowbase + full_start * 4
                px[o:o + (i - full_start) * 4] = fill_bytes * (i - full_start)
            for k in range(lo, hi + 2):
                part[k] = 0.0
                diff[k] = 0
            # a span ending at the right edge leaves its closing entry at width
            diff[width] = 0
            diff[width + 1] = 0

    def soft_ellipse(self, cx, cy, rx, ry, colour, soft=0.5):
        """Ellipse whose alpha fades to zero over the outer `soft` fraction (shadows, glows)."""
        r, g, b, a = colour
        a = a / 255.0 * self.opacity
        x0, x1 = max(0, int(cx - rx)), min(self.w, int(cx + rx) + 1)
        y0, y1 = max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)
        inner = 1.0 - soft
        for y in range(y0, y1):
            dy = (y + 0.5 - cy) / ry
            dy2 = dy * dy
            if dy2 >= 1:
                continue
            base = y * self.w * 4
            for x in range(x0, x1):
                dx = (x + 0.5 - cx) / rx
                d2 = dx * dx + dy2
                if d2 >= 1:
                    continue
                d = math.sqrt(d2)
                t = 1.0 if d <= inner else (1.0 - d) / soft
                t = t * t * (3 - 2 * t)
                self.blend(base + x * 4, r, g, b, a * t)

    # --------------------------------------------------------------- compose
    def paste(self, other, ox, oy):
        """Draw another canvas over this one at integer offset."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.px[j + 3]
                if a:
                    self.blend((ty * self.w + tx) * 4, other.px[j], other.px[j + 1],
                               other.px[j + 2], a / 255.0 * self.opacity)

    def flipped(self):
        """Mirror left-right."""
        out = Canvas(self.w, self.h)
        rw = self.w * 4
        for y in range(self.h):
            row = self.px[y * rw:(y + 1) * rw]
            pix = [row[i:i + 4] for i in range(0, rw, 4)]
            out.px[y * rw:(y + 1) * rw] = b''.join(reversed(pix))
        return out

    def grain(self, rng, amount=6):
        """Faint deterministic paper grain on opaque pixels."""
        px = self.px
        for i in range(0, len(px), 4):
            if px[i + 3] == 0:
                continue
            n = rng.randint(-amount, amount)
            for k in range(3):
                v = px[i + k] + n
                px[i + k] = 0 if v < 0 else (255 if v > 255 else v)

    def save(self, path):
        # filter type 0 on every row: flat art compresses well enough without filtering
        raw = bytearray()
        rw = self.w * 4
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * rw:(y + 1) * rw]

        def chunk(tag, data):
            c = struct.pack('>I', len(data)) + tag + data
            return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
            f.write(chunk(b'IEND', b''))


# ------------------------------------------------------------------ geometry
def _segs(r):
    return max(8, min(96, int(r * 0.9) + 8))


def ellipse(cx, cy, rx, ry, n=None):
    n = n or _segs(max(rx, ry))
    return [(cx + rx * math.cos(2 * math.pi * k / n), cy + ry * math.sin(2 * math.pi * k / n))
            for k in range(n)]


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def arc(cx, cy, rx, ry, a0, a1, n=None):
    """Points on an elliptical arc; angles in degrees, 0 = +x, 90 = up (screen y is down)."""
    n = n or max(4, int(abs(a1 - a0) / 360 * _segs(max(rx, ry))) + 2)
    pts = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    pts = []
    pts += arc(x + w - r, y + r, r, r, 90, 0)
    pts += arc(x + w - r, y + h - r, r, r, 0, -90)
    pts += arc(x + r, y + h - r, r, r, -90, -180)
    pts += arc(x + r, y + r, r, r, 180, 90)
    return pts


def bezier(p0, p1, p2, p3, n=16):
    pts = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def _oriented(poly):
    s = 0.0
    n = len(poly)
    for k in range(n):
        x0, y0 = poly[k]
        x1, y1 = poly[(k + 1) % n]
        s += x0 * y1 - x1 * y0
    return poly if s >= 0 else poly[::-1]


def stroke(points, width, closed=False):
    """Round-capped, round-joined stroke as a union of polygons."""
    r = width / 2.0
    polys = []
    pts = list(points) + ([points[0]] if closed else [])
    for k in range(len(pts) - 1):
        (x0, y0), (x1, y1) = pts[k], pts[k + 1]
        dx, dy = x1 - x0, y1 - y0
        ll = math.hypot(dx, dy)
        if ll < 1e-9:
            continue
        nx, ny = -dy / ll * r, dx / ll * r
        polys.append(_oriented([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    joint = max(8, min(24, int(r) + 6))
    for (x, y) in pts:
        polys.append(_oriented(ellipse(x, y, r, r, joint)))
    return polys


def outline(polys, width):
    """Stroke along every polygon's boundary (draw under the fill to get an outer outline)."""
    if polys and isinstance(polys[0], tuple):
        polys = [polys]
    out = []
    for p in polys:
        out += stroke(p, width, closed=True)
    return out


def xform(poly, dx=0.0, dy=0.0, sx=1.0, sy=1.0, rot=0.0, ox=0.0, oy=0.0):
    """Scale and rotate (degrees) about (ox, oy), then translate."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for (x, y) in poly:
        x, y = (x - ox) * sx, (y - oy) * sy
        out.append((ox + x * c - y * s + dx, oy + x * s + y * c + dy))
    return out
