"""Signed-distance shapes and an anti-aliasing rasteriser for the skin art.

Every shape is a distance function in pixels (negative inside) with a
bounding box. A pixel's coverage is 0.5 - distance, clamped to 0..1, which
gives one-pixel anti-aliased edges without supersampling. The functions are
1-Lipschitz, so a tile whose centre lies far enough from the edge is
uniform and is filled without looking at its pixels.
"""
import math

INF = 1e9


class Shape:
    def __init__(self, distance, box):
        self.distance = distance
        self.box = box  # (x0, y0, x1, y1), or None for unbounded

    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        return subtract(self, other)


def _grow(box, amount):
    if box is None:
        return None
    return (box[0] - amount, box[1] - amount, box[2] + amount, box[3] + amount)


def _outside_box(box, x, y):
    """A lower bound of the distance from the point to the box (0 inside)."""
    dx = max(box[0] - x, 0.0, x - box[2])
    dy = max(box[1] - y, 0.0, y - box[3])
    return math.hypot(dx, dy)


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    boxes = [s.box for s in shapes]
    if any(b is None for b in boxes):
        box = None
    else:
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))

    def distance(x, y):
        best = INF
        for s in shapes:
            if s.box is not None:
                bound = _outside_box(s.box, x, y)
                if bound >= best:
                    continue
            d = s.distance(x, y)
            if d < best:
                best = d
        return best

    return Shape(distance, box)


def subtract(a, b):
    def distance(x, y):
        d = a.distance(x, y)
        if b.box is not None and _outside_box(b.box, x, y) > -d:
            return d
        return max(d, -b.distance(x, y))

    return Shape(distance, a.box)


def intersect(a, b):
    box = a.box
    if box is None:
        box = b.box
    return Shape(lambda x, y: max(a.distance(x, y), b.distance(x, y)), box)


def grown(shape, amount):
    """The shape made thicker by amount pixels on every side."""
    return Shape(lambda x, y: shape.distance(x, y) - amount, _grow(shape.box, amount))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r, width):
    half = width / 2.0
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half,
                 (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def distance(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    return Shape(distance, (x0, y0, x1, y1))


def half_plane(ax, ay, bx, by):
    """Inside is to the right of the direction a -> b (y grows downwards)."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    return Shape(lambda x, y: (x - ax) * nx + (y - ay) * ny, None)


def polygon(points):
    """Exact distance to a simple polygon, inside by the even-odd rule."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        best = INF
        inside = False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            px, py = wx - ex * t, wy - ey * t
            d = px * px + py * py
            if d < best:
                best = d
            if (ay > y) != (by > y) and x < ex * (y - ay) / ey + ax:
                inside = not inside
        d = math.sqrt(best)
        return -d if inside else d

    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


# Strokes: centre lines made of segments and circular arcs, drawn with round
# ends at a given width.

class Segment:
    def __init__(self, a, b):
        self.a, self.b = a, b

    def map(self, f):
        return Segment(f(self.a), f(self.b))

    def points(self):
        return [self.a, self.b]

    def distance(self, x, y):
        (ax, ay), (bx, by) = self.a, self.b
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        length = ex * ex + ey * ey
        t = 0.0 if length == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / length))
        return math.hypot(wx - ex * t, wy - ey * t)


class Arc:
    """Centre, radius and the angles (degrees, clockwise on the screen as y
    grows downwards) from start to end, end > start."""

    def __init__(self, c, r, start, end):
        self.c, self.r, self.start, self.end = c, r, start, end

    def map(self, f):
        # Uniform scale and translation only (mirroring is done on points).
        c = f(self.c)
        edge = f((self.c[0] + self.r, self.c[1]))
        r = math.hypot(edge[0] - c[0], edge[1] - c[1])
        if edge[0] < c[0]:  # mirrored left-right
            return Arc(c, r, 180 - self.end, 180 - self.start)
        return Arc(c, r, self.start, self.end)

    def point(self, angle):
        a = math.radians(angle)
        return (self.c[0] + self.r * math.cos(a), self.c[1] + self.r * math.sin(a))

    def points(self):
        steps = max(2, int((self.end - self.start) / 15))
        return [self.point(self.start + (self.end - self.start) * i / steps) for i in range(steps + 1)]

    def distance(self, x, y):
        dx, dy = x - self.c[0], y - self.c[1]
        angle = math.degrees(math.atan2(dy, dx))
        while angle < self.start:
            angle += 360.0
        while angle >= self.start + 360.0:
            angle -= 360.0
        if angle <= self.end:
            return abs(math.hypot(dx, dy) - self.r)
        a, b = self.point(self.start), self.point(self.end)
        return min(math.hypot(x - a[0], y - a[1]), math.hypot(x - b[0], y - b[1]))


def polyline(*points):
    return [Segment(a, b) for a, b in zip(points, points[1:])]


def dot(x, y):
    return [Segment((x, y), (x, y))]


def stroke(parts, width):
    half = width / 2.0
    pieces = []
    for part in parts:
        pts = part.points()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        if isinstance(part, Arc):
            xs += [part.c[0] - part.r, part.c[0] + part.r]
            ys += [part.c[1] - part.r, part.c[1] + part.r]
            # The arc's own extremes only matter when they are on it; the
            # whole circle's box is a safe bound.
        bounds = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)
        pieces.append(Shape((lambda p: lambda x, y: p.distance(x, y) - half)(part), bounds))
    return union(*pieces)


def transform(parts, scale, dx, dy, mirror_width=None):
    def f(p):
        x, y = p
        if mirror_width is not None:
            x = mirror_width - x
        return (x * scale + dx, y * scale + dy)

    return [part.map(f) for part in parts]


def extent(parts):
    xs, ys = [], []
    for part in parts:
        for x, y in part.points():
            xs.append(x)
            ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)


# Rasterising.

TILE = 8


def coverage(shape, width, height):
    """Row-major coverage 0..1 of every pixel."""
    out = [0.0] * (width * height)
    reach = TILE * math.sqrt(2) / 2 + 0.5
    for ty in range(0, height, TILE):
        for tx in range(0, width, TILE):
            x1, y1 = min(tx + TILE, width), min(ty + TILE, height)
            cx, cy = (tx + x1) / 2.0, (ty + y1) / 2.0
            if shape.box is not None and _outside_box(shape.box, cx, cy) > reach:
                continue
            d = shape.distance(cx, cy)
            if d > reach:
                continue
            if d < -reach:
                for y in range(ty, y1):
                    for x in range(tx, x1):
                        out[y * width + x] = 1.0
                continue
            for y in range(ty, y1):
                for x in range(tx, x1):
                    c = 0.5 - shape.distance(x + 0.5, y + 0.5)
                    out[y * width + x] = 0.0 if c <= 0 else (1.0 if c >= 1 else c)
    return out


def render(width, height, layers):
    """Straight-alpha RGBA bytes of the layers (shape, (r, g, b, a)) painted
    in order over a transparent image."""
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
    for shape, (r, g, b, a) in layers:
        cover = coverage(shape, width, height)
        for i, c in enumerate(cover):
            if c <= 0:
                continue
            sa = c * a / 255.0
            p = pixels[i]
            da = p[3]
            out = sa + da * (1 - sa)
            if out <= 0:
                continue
            for k, v in enumerate((r, g, b)):
                p[k] = (v * sa + p[k] * da * (1 - sa)) / out
            p[3] = out
    data = bytearray()
    for r, g, b, a in pixels:
        data += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
    return bytes(data)
