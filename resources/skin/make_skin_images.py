#!/usr/bin/env python3
"""Draws the program's skin: every skin image (8-bit RGBA PNG), the mouse
cursors (.cur) and the program icon (.ico), and writes the resource script
lines that embed them.

    make_skin_images.py OUTPUT-FOLDER

The style is flat: one ink, round stroke ends, strokes of one weight per
image size. Images painted in a theme colour carry only their shape (alpha);
the few with their own colours use colours that read on light and dark
themes. The output depends only on this folder's scripts, so every run gives
the same bytes.
"""
import math
import multiprocessing
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from letters import CAPITALS, DIGITS, SMALL  # noqa: E402
from shapes import (Arc, Segment, Shape, box, circle, dot, extent, grown, half_plane, intersect, polygon,  # noqa: E402
                    polyline, render, ring, stroke, subtract, transform, union)

INK = (64, 64, 64, 255)  # the colour of shape-only images (their colour is replaced when drawn)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)


# Layout helpers.

def word(text, table, cap_height, cx, baseline, width, gap=0.22):
    """The letters of text from table, cap_height pixels high, centred on cx,
    standing on baseline, as one stroke."""
    parts_list = [table[c] for c in text]
    extents = [extent(p) for p in parts_list]
    advance = sum(e[2] - e[0] for e in extents) + gap * (len(text) - 1)
    x = -advance / 2.0
    placed = []
    for parts, e in zip(parts_list, extents):
        placed += transform(parts, cap_height, cx + (x - e[0]) * cap_height, baseline - cap_height)
        x += e[2] - e[0] + gap
    return stroke(placed, width)


def centred(parts, size, cap_height, width, cx=None, cy=None):
    """parts scaled to cap_height, their extent centred in a size-square."""
    e = extent(parts)
    cx = size / 2.0 if cx is None else cx
    cy = size / 2.0 if cy is None else cy
    dx = cx - (e[0] + e[2]) / 2.0 * cap_height
    dy = cy - (e[1] + e[3]) / 2.0 * cap_height
    return stroke(transform(parts, cap_height, dx, dy), width)


def arrow_head(tip, direction, length, spread, width):
    """Two strokes from the tip back along direction (degrees)."""
    parts = []
    for side in (-spread, spread):
        a = math.radians(direction + 180 + side)
        parts.append(Segment(tip, (tip[0] + length * math.cos(a), tip[1] + length * math.sin(a))))
    return stroke(parts, width)


def mirrored(shape, width):
    """The shape mirrored left-right in an image width pixels wide."""
    b = shape.box
    return Shape(lambda x, y: shape.distance(width - x, y), None if b is None else (width - b[2], b[1], width - b[0], b[3]))


def shape_only(shape):
    return [(shape, INK)]


def piano_octave_layers():
    """One octave of piano keys on their side, 321 x 374: B on top, C at the
    bottom, the black keys on the left; the keys' edges match the areas the
    Notes pane lights up under the pointer."""
    edge = (150, 150, 150, 255)
    white_tops = (0, 54, 107, 160, 213, 267, 320)  # B A G F E D C
    lines = union(*[box(207 if y not in (0, 213) else 0, y, 321, y + 1.2) for y in white_tops])
    black_keys = union(*[box(0, y, 204, y + 27, 1.5) for y in (32, 93, 154, 246, 314)])
    return [(box(0, 0, 321, 374), WHITE), (lines, edge), (box(319.8, 0, 321, 374), edge), (black_keys, BLACK)]


# The shapes, by resource id. Sizes: 32, 40, 64 or 128 square unless given.

def triangle_down(s):
    return polygon([(s * 0.12, s * 0.28), (s * 0.88, s * 0.28), (s * 0.5, s * 0.78)])


def folder(x0, y0, x1, y1, w):
    """A closed folder outline."""
    tab = (x1 - x0) * 0.38
    th = (y1 - y0) * 0.16
    outline = polyline((x0, y0 + th), (x0, y1), (x1, y1), (x1, y0 + th * 2), (x0 + tab + th, y0 + th * 2),
                       (x0 + tab, y0 + th), (x0 + tab - th * 0.2, y0), (x0, y0), (x0, y0 + th))
    return stroke(outline, w)


def open_folder():
    w = 5
    back = polyline((10, 50), (8, 14), (26, 14), (31, 20), (50, 20), (50, 28))
    front = polygon([(6, 30), (58, 30), (50, 52), (10, 52)])
    return union(stroke(back, w), front)


def dot_grid(s=64):
    dots = []
    for row in range(3):
        for col in range(4):
            dots += dot(14 + col * 12, 20 + row * 12)
    return stroke(dots, 8)


def framed(inner, s=64, w=5):
    return union(stroke(polyline((8, 8), (56, 8), (56, 56), (8, 56), (8, 8)), w), inner)


def sine_in_box():
    points = [(12 + i * 2.0, 32 - 14 * math.sin((i * 2.0) / 40.0 * 2 * math.pi)) for i in range(21)]
    return framed(stroke(polyline(*points), 5))


def curve_in_box():
    line = polyline((14, 46), (26, 40), (36, 22), (50, 18))
    return framed(union(stroke(line, 4), stroke(dot(14, 46) + dot(36, 22) + dot(50, 18), 9)))


def page(w=5):
    return stroke(polyline((14, 6), (38, 6), (50, 18), (50, 58), (14, 58), (14, 6)) +
                  polyline((38, 6), (38, 18), (50, 18)), w)


def page_with_lines():
    return union(page(), stroke(polyline((22, 30), (42, 30)) + polyline((22, 40), (42, 40)) +
                                polyline((22, 50), (36, 50)), 4))


def page_with_mark():
    return union(page(), circle(32, 38, 8))


def letters_in_circle(text):
    height = 26 if len(text) == 1 else 22
    baseline = 32 + height / 2.0 - 2
    if any(c in "p" for c in text):
        baseline -= 3
    return union(ring(32, 32, 27, 5), word(text, SMALL, height, 32, baseline, 5, gap=0.45))


def refresh_arrow(s=64):
    """A circular arrow: most of a ring, clockwise, its end an arrow head."""
    cx, cy, r, w = 32, 32, 20, 5
    end = 300
    tip = (cx + r * math.cos(math.radians(end)), cy + r * math.sin(math.radians(end)))
    return union(stroke([Arc((cx, cy), r, 0, end)], w), arrow_head(tip, end + 90, 12, 40, w))


def headphones(s=64):
    band = stroke([Arc((32, 36), 22, 180, 360)] + polyline((10, 36), (10, 44)) + polyline((54, 36), (54, 44)), 5)
    cups = union(box(6, 36, 18, 56, 4), box(46, 36, 58, 56, 4))
    return union(band, cups)


def midi_socket():
    pins = []
    for angle in (180, 225, 270, 315, 0):
        a = math.radians(angle)
        pins += dot(32 + 15 * math.cos(a), 34 + 15 * math.sin(a))
    return union(ring(32, 32, 26, 5), stroke(pins, 7), box(27, 50, 37, 56, 1))


def microphone():
    head = box(24, 6, 40, 38, 8)
    holder = stroke([Arc((32, 28), 15, 0, 180)] + polyline((17, 20), (17, 28)) + polyline((47, 20), (47, 28)) +
                    polyline((32, 43), (32, 54)) + polyline((22, 56), (42, 56)), 5)
    return union(head, holder)


def waves():
    parts = []
    for y in (20, 32, 44):
        parts += polyline(*[(8 + i * 3.0, y + 5 * math.sin(i * 3.0 / 24.0 * 2 * math.pi)) for i in range(17)])
    return stroke(parts, 5)


def folder_in_circle():
    return union(ring(32, 32, 27, 5), folder(19, 21, 45, 43, 4))


def magnifier(cx, cy, r, w, handle):
    a = math.radians(45)
    start = (cx + (r + w / 2) * math.cos(a), cy + (r + w / 2) * math.sin(a))
    end = (cx + (r + handle) * math.cos(a), cy + (r + handle) * math.sin(a))
    return union(ring(cx, cy, r, w), stroke([Segment(start, end)], w * 1.6))


def zoom_glass(marks):
    lens = magnifier(26, 26, 16, 5, 24)
    inner = []
    if "x" in marks:
        inner.append(union(stroke(polyline((16, 26), (36, 26)), 3.5), arrow_head((15, 26), 180, 6, 45, 3.5),
                           arrow_head((37, 26), 0, 6, 45, 3.5)))
    if "y" in marks:
        inner.append(union(stroke(polyline((26, 16), (26, 36)), 3.5), arrow_head((26, 15), 270, 6, 45, 3.5),
                           arrow_head((26, 37), 90, 6, 45, 3.5)))
    return union(lens, *inner)


def zoom_full():
    """|<->|: the whole object across the view."""
    w = 5
    bars = stroke([Segment((8, 14), (8, 50)), Segment((56, 14), (56, 50))], w)
    line = stroke(polyline((17, 32), (47, 32)), w)
    return union(bars, line, arrow_head((16, 32), 180, 11, 42, w), arrow_head((48, 32), 0, 11, 42, w))


def zoom_selection():
    """The selection with arrows out to both sides: the selection across the view."""
    w = 5
    selection = box(23, 16, 41, 48, 3)
    arrows = stroke([Segment((18, 32), (7, 32)), Segment((46, 32), (57, 32))], w)
    return union(selection, arrows, arrow_head((6, 32), 180, 10, 42, w), arrow_head((58, 32), 0, 10, 42, w))


def undo_arrow():
    path = polyline((16, 22), (38, 22)) + [Arc((38, 36), 14, -90, 90)] + polyline((38, 50), (24, 50))
    return union(stroke(path, 5), arrow_head((14, 22), 180, 11, 42, 5))


def pointer_polygon(x, y, scale):
    pts = [(0, 0), (0, 17), (4.2, 13.2), (7.2, 20), (10, 18.8), (7.2, 12.2), (12.6, 12.2)]
    return polygon([(x + px * scale, y + py * scale) for px, py in pts])


def diagonal(cx, cy, length, thickness):
    """Points along a bar lying from lower left to upper right, centred on
    (cx, cy): at(t, side) is t along it from its lower-left end, side -1 or 1
    its two edges."""
    a = math.radians(-45)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    h = thickness / 2.0
    start = (cx - ux * length / 2, cy - uy * length / 2)

    def at(t, side):
        return (start[0] + ux * t + nx * h * side, start[1] + uy * t + ny * h * side)

    return start, at


def pencil(cx, cy, length, thickness):
    """A pencil with its tip at the lower left."""
    tip, at = diagonal(cx, cy, length, thickness)
    cone = length * 0.22
    body = polygon([at(cone + 2, 1), at(length, 1), at(length, -1), at(cone + 2, -1)])
    point = polygon([tip, at(cone, 1), at(cone, -1)])
    return union(body, point)


def eraser(cx, cy, length, thickness):
    _, at = diagonal(cx, cy, length, thickness)
    outline = stroke(polyline(at(0, 1), at(length, 1), at(length, -1), at(0, -1), at(0, 1)), thickness * 0.22)
    band = polygon([at(0, 1), at(length * 0.38, 1), at(length * 0.38, -1), at(0, -1)])
    return union(outline, band)


def knife():
    blade = polygon([(8, 56), (34, 22), (42, 30)])
    handle = stroke(polyline((40, 24), (56, 8)), 9)
    return union(blade, handle)


def open_hand(cx, cy, scale):
    def p(x, y):
        return (cx + x * scale, cy + y * scale)

    fingers = [Segment(p(-10, -4), p(-12, -22)), Segment(p(-3, -6), p(-3, -27)),
               Segment(p(4, -6), p(6, -25)), Segment(p(11, -2), p(14, -17))]
    thumb = [Segment(p(-14, 6), p(-24, -4))]
    palm = box(cx - 15 * scale, cy - 7 * scale, cx + 15 * scale, cy + 20 * scale, 8 * scale)
    return union(stroke(fingers, 7 * scale), stroke(thumb, 7 * scale), palm)


def house():
    roof = polyline((6, 32), (32, 8), (58, 32))
    body = polyline((14, 26), (14, 56), (50, 56), (50, 26))
    return union(stroke(roof + body, 5), box(27, 38, 37, 56, 1))


def eye():
    lids = [Arc((32, 58), 36, 233.5, 306.5), Arc((32, 6), 36, 53.5, 126.5)]
    return union(stroke(lids, 5), circle(32, 32, 9))


def muted_speaker():
    # A speaker with a slash through it: the muted event's mark.
    body = union(box(10, 24, 24, 40, 1.5), polygon([(22, 24), (40, 10), (40, 54), (22, 40)]))
    waves = stroke([Arc((40, 32), 12, -40, 40), Arc((40, 32), 20, -40, 40)], 4)
    gap = stroke([Segment((8, 8), (56, 56))], 11)
    return union(subtract(union(body, waves), gap), stroke([Segment((8, 8), (56, 56))], 5))


def linked_rings():
    # Two rings through each other: an event whose source other events play too.
    return union(ring(23, 32, 14, 5), ring(41, 32, 14, 5))


def three_discs():
    return union(ring(32, 22, 14, 4), ring(22, 40, 14, 4), ring(42, 40, 14, 4))


def power_symbol(s):
    k = s / 128.0
    return union(stroke([Arc((64 * k, 68 * k), 40 * k, -50, 230)], 11 * k),
                 stroke(polyline((64 * k, 14 * k), (64 * k, 60 * k)), 11 * k))


def play_triangle():
    return grown(polygon([(40, 26), (40, 102), (100, 64)]), 6)


def record_disc():
    return circle(64, 64, 38)


def stop_square():
    return box(30, 30, 98, 98, 8)


def metronome():
    outline = stroke(polyline((20, 24), (47, 24), (60, 116), (7, 116), (20, 24)), 8)
    pendulum = stroke(polyline((33.5, 100), (54, 40)), 7)
    return union(outline, pendulum, circle(48, 58, 6))


def loop_arrows():
    top = [Arc((64, 64), 38, 200, 340)]
    bottom = [Arc((64, 64), 38, 20, 160)]
    heads = [arrow_head(Arc((64, 64), 38, 0, 340).point(340), 70, 18, 45, 10),
             arrow_head(Arc((64, 64), 38, 0, 160).point(160), 250, 18, 45, 10)]
    return union(stroke(top + bottom, 10), *heads)


def bracket(opening_right):
    if opening_right:
        parts = polyline((26, 14), (10, 14), (10, 114), (26, 114))
    else:
        parts = polyline((8, 14), (24, 14), (24, 114), (8, 114))
    return stroke(parts, 8)


def knob_mask(n):
    return [(circle(n / 2.0, n / 2.0, n / 2.0 - 0.25), WHITE)]


def knob_face(n):
    c = n / 2.0
    r = n / 2.0
    band = max(2.0, r * 0.32)
    rim = ring(c, c, r - 0.6, 1.2)
    cap = circle(c, c, r - band)
    cap_edge = ring(c, c, r - band, 1.0)
    return [(rim, (0, 0, 0, 90)), (cap, (255, 255, 255, 150)), (cap_edge, (0, 0, 0, 110))]


def sticky_note(lines):
    body = polygon([(8, 8), (56, 8), (56, 42), (42, 56), (8, 56)])
    fold = polygon([(56, 42), (42, 42), (42, 56)])
    layers = [(body, (232, 232, 232, 255)), (stroke(polyline((8, 8), (56, 8), (56, 42), (42, 56), (8, 56), (8, 8)), 2),
                                              (150, 150, 150, 255)),
              (fold, (176, 176, 176, 255))]
    if lines:
        layers.append((stroke(polyline((16, 22), (48, 22)) + polyline((16, 32), (44, 32)) +
                              polyline((16, 42), (34, 42)), 3.5), (96, 96, 96, 255)))
    return layers


def glyph(character, width):
    cap = 150.0
    w = 19.0
    parts = DIGITS[character]
    e = extent(parts)
    dx = width / 2.0 - (e[0] + e[2]) / 2.0 * cap
    return stroke(transform(parts, cap, dx, 21.0), w)


GLYPH_WIDTHS = {"0": 120, "1": 120, "2": 120, "3": 120, "4": 120, "5": 120, "6": 120, "7": 120, "8": 120, "9": 120,
                ".": 48, ",": 48, "+": 120, "-": 84, "/": 84, ":": 48, "%": 152}
GLYPH_ORDER = "0123456789.,+-/:%"


def velocity_bars(heights):
    bars = [box(7 + i * 10, 34 - h, 13 + i * 10, 34, 1.5) for i, h in enumerate(heights)]
    return union(*bars)


def check_mark_body():
    return stroke(polyline((10, 27), (21, 38), (42, 13)), 9)


def check_mark_highlight():
    """The lit upper edge of the check mark body."""
    lit = stroke(polyline((10, 24.5), (21, 35.5), (42, 10.5)), 4)
    return intersect(lit, check_mark_body())


# The background texture: mid-grey, its pattern in lightness only (the
# program dyes it with the theme colour), seamless when tiled.

TEXTURE_SIZE = 128


def _lattice(ix, iy, period, salt):
    """A value 0..1 for a lattice point, repeating every period points."""
    ix %= period
    iy %= period
    h = (ix * 374761393 + iy * 668265263 + salt * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def _smooth_noise(x, y, cell, salt):
    period = TEXTURE_SIZE // cell
    gx, gy = x / cell, y / cell
    ix, iy = int(gx), int(gy)
    fx, fy = gx - ix, gy - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = _lattice(ix, iy, period, salt)
    b = _lattice(ix + 1, iy, period, salt)
    c = _lattice(ix, iy + 1, period, salt)
    d = _lattice(ix + 1, iy + 1, period, salt)
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def texture_rgba():
    out = bytearray()
    octaves = ((32, 0.45), (16, 0.3), (8, 0.15), (4, 0.1))
    for y in range(TEXTURE_SIZE):
        for x in range(TEXTURE_SIZE):
            v = sum(_smooth_noise(x, y, cell, i) * weight for i, (cell, weight) in enumerate(octaves))
            grain = _lattice(x, y, TEXTURE_SIZE, 9) - 0.5
            level = int(round(128 + (v - 0.5) * 40 + grain * 6))
            level = max(0, min(255, level))
            out += bytes((level, level, level, 255))
    return bytes(out)


def images():
    """id -> (file name, width, height, layers)."""
    table = {}

    def add(rid, name, w, h, layers):
        table[rid] = (name, w, h, layers if isinstance(layers, list) else shape_only(layers))

    add(606, "skin_arrow_up", 32, 32, polygon([(3.8, 25), (28.2, 25), (16, 9)]))
    add(607, "skin_arrow_down", 32, 32, triangle_down(32))
    add(608, "skin_arrow_left", 32, 32, polygon([(25, 3.8), (25, 28.2), (9, 16)]))
    add(612, "skin_minimize", 32, 32, stroke(polyline((9, 22), (23, 22)), 3))
    add(613, "skin_maximize", 32, 32, stroke(polyline((9, 9), (23, 9), (23, 23), (9, 23), (9, 9)), 3))
    add(614, "skin_close", 30, 30, stroke([Segment((8, 8), (22, 22)), Segment((22, 8), (8, 22))], 3))
    add(616, "skin_pin", 32, 32, union(circle(20, 12, 7), stroke(polyline((15, 17), (6, 26)), 3),
                                     stroke(polyline((12, 10), (22, 20)), 3.5)))
    add(617, "skin_ring_left", 64, 64, intersect(ring(32, 32, 24, 8), half_plane(32, 64, 32, 0)))
    add(618, "skin_ring_right", 64, 64, intersect(ring(32, 32, 24, 8), half_plane(32, 0, 32, 64)))
    add(619, "skin_note_blank", 64, 64, sticky_note(False))
    add(620, "skin_note_text", 64, 64, sticky_note(True))
    add(621, "skin_tool_square", 40, 40, stroke(polyline((9, 9), (31, 9), (31, 31), (9, 31), (9, 9)), 3.5))
    add(622, "skin_tool_bar", 40, 40, box(6, 16, 34, 24, 2))
    add(623, "skin_velocity_ramp", 40, 40, union(velocity_bars([6, 12, 18]), stroke(polyline((6, 37), (34, 37)), 2.5)))
    add(624, "skin_velocity_level", 40, 40, union(velocity_bars([14, 14, 14]),
                                                  stroke(polyline((5, 12), (35, 12)), 2.5)))
    add(625, "skin_velocity_random", 40, 40, union(velocity_bars([10, 22, 14]),
                                                   stroke(polyline((6, 37), (34, 37)), 2.5)))
    add(626, "skin_curve_line", 40, 40, union(stroke(polyline((8, 31), (32, 9)), 3),
                                              stroke(dot(8, 31) + dot(32, 9), 7)))
    add(627, "skin_curve_smooth", 40, 40, union(stroke([Arc((32, 34), 24, 180, 270)], 3),
                                                stroke(dot(8, 34) + dot(32, 10), 7)))
    add(628, "skin_curve_steps", 40, 40, stroke(polyline((6, 32), (16, 32), (16, 20), (26, 20), (26, 9), (34, 9)), 3))
    add(629, "skin_plus_circle", 40, 40, union(ring(20, 20, 16, 3.5),
                                               stroke([Segment((12, 20), (28, 20)), Segment((20, 12), (20, 28))], 3.5)))
    add(630, "skin_no_circle", 40, 40, union(ring(20, 20, 16, 3.5), stroke([Segment((9, 31), (31, 9))], 3.5)))
    add(631, "skin_mark_body", 52, 52, [(check_mark_body(), WHITE)])
    add(632, "skin_mark_highlight", 52, 52, [(check_mark_highlight(), (255, 255, 255, 150))])
    add(633, "skin_undo", 64, 64, undo_arrow())
    add(634, "skin_redo", 64, 64, mirrored(undo_arrow(), 64))
    add(635, "skin_tool_arrow", 64, 64, pointer_polygon(18, 8, 2.3))
    add(636, "skin_tool_text", 64, 64, stroke(polyline((32, 10), (32, 54)) + polyline((22, 8), (28, 8), (32, 12),
                                                                                       (36, 8), (42, 8)) +
                                               polyline((22, 56), (28, 56), (32, 52), (36, 56), (42, 56)), 4.5))
    add(637, "skin_tool_pencil", 64, 64, pencil(32, 32, 60, 12))
    add(638, "skin_tool_eraser", 64, 64, eraser(32, 32, 52, 22))
    add(639, "skin_tool_knife", 64, 64, knife())
    add(640, "skin_tool_hand", 64, 64, open_hand(33, 34, 1.3))
    add(641, "skin_magnifier", 64, 64, magnifier(26, 26, 16, 5, 24))
    add(642, "skin_zoom_x", 64, 64, zoom_glass("x"))
    add(643, "skin_zoom_y", 64, 64, zoom_glass("y"))
    add(644, "skin_zoom_xy", 64, 64, zoom_glass("xy"))
    add(645, "skin_power", 128, 128, [(power_symbol(128), (70, 150, 230, 255))])
    add(646, "skin_stop", 128, 128, stop_square())
    add(647, "skin_play", 128, 128, play_triangle())
    add(648, "skin_play_lit", 128, 128, [(play_triangle(), (60, 190, 90, 255))])
    add(651, "skin_record", 128, 128, record_disc())
    add(652, "skin_record_lit", 128, 128, [(record_disc(), (230, 60, 50, 255))])
    add(655, "skin_metronome", 67, 128, [(metronome(), (235, 160, 50, 255))])
    add(656, "skin_loop", 128, 128, [(loop_arrows(), (60, 150, 235, 255))])
    add(657, "skin_punch_in", 34, 128, [(bracket(True), (230, 60, 50, 255))])
    add(658, "skin_punch_out", 34, 128, [(bracket(False), (230, 60, 50, 255))])
    # The MIDI indicator's lamps: the left half lights for input, the right
    # half for output; the program tints them.
    add(659, "skin_midi_input_lamp", 64, 64, box(3, 5, 31, 59, 9))
    add(660, "skin_midi_output_lamp", 64, 64, box(33, 5, 61, 59, 9))
    add(662, "skin_scroll_toggle_out", 26, 10, union(polygon([(2, 5), (9, 1), (9, 9)]), polygon([(24, 5), (17, 1), (17, 9)])))
    add(664, "skin_scroll_toggle_in", 26, 10, union(polygon([(10, 5), (3, 1), (3, 9)]), polygon([(16, 5), (23, 1), (23, 9)])))
    add(665, "skin_plus_tiny", 8, 8, union(box(1, 3, 7, 5), box(3, 1, 5, 7)))
    add(666, "skin_minus_tiny", 8, 8, box(1, 3, 7, 5))
    add(667, "skin_icon_open_folder", 64, 64, open_folder())
    add(668, "skin_icon_dot_grid", 64, 64, dot_grid())
    add(669, "skin_icon_sine", 64, 64, sine_in_box())
    add(672, "skin_icon_curve", 64, 64, curve_in_box())
    add(673, "skin_icon_page", 64, 64, page_with_lines())
    add(674, "skin_icon_page_marked", 64, 64, page_with_mark())
    add(675, "skin_icon_folder_circle", 64, 64, folder_in_circle())
    add(676, "skin_headphones", 64, 64, headphones())
    add(693, "skin_piano_octave", 321, 374, piano_octave_layers())
    add(677, "skin_icon_midi", 64, 64, midi_socket())
    add(678, "skin_icon_microphone", 64, 64, microphone())
    for rid, text in ((680, "s"), (682, "r"), (684, "fx"), (685, "i"), (686, "p"), (687, "lb"), (688, "lp"),
                      (689, "sx"), (690, "v"), (691, "m"), (692, "a")):
        add(rid, "skin_icon_letter_" + text, 64, 64, letters_in_circle(text))
    add(683, "skin_icon_waves", 64, 64, waves())
    for i, n in enumerate((13, 15, 21, 31, 41, 51)):
        add(694 + i, "skin_knob_mask_%d" % n, n, n, knob_mask(n))
        add(700 + i, "skin_knob_face_%d" % n, n, n, knob_face(n))
    for i, c in enumerate(GLYPH_ORDER):
        add(706 + i, "skin_glyph_%d" % i, GLYPH_WIDTHS[c], 192, glyph(c, GLYPH_WIDTHS[c]))
    for rid, letter in ((723, "S"), (724, "M"), (727, "R"), (728, "B"), (729, "E"), (730, "X")):
        add(rid, "skin_letter_" + letter, 64, 64, centred(CAPITALS[letter], 64, 40, 7))
    add(731, "skin_bar", 32, 32, box(5, 13, 27, 19, 2))
    dots = []
    for row in range(4):
        for col in range(6):
            dots += dot(4.5 + col * 4.6, 5 + row * 7.3)
    add(732, "skin_bar_dotted", 32, 32, union(subtract(stroke(dots, 1.6), box(3, 11, 29, 21)), box(5, 13, 27, 19, 2)))
    add(733, "skin_plus", 32, 32, stroke([Segment((8, 16), (24, 16)), Segment((16, 8), (16, 24))], 4))
    # The inspector's colour-picker toggle: a hue field with its marker
    # above a lightness strip.
    add(734, "skin_color_picker", 64, 64, union(stroke(polyline((8, 8), (56, 8), (56, 38), (8, 38), (8, 8)), 4),
                                                circle(24, 23, 6), box(8, 46, 56, 56, 2)))
    add(735, "skin_eye", 64, 64, eye())
    add(736, "skin_house", 64, 64, house())
    add(737, "skin_color_wheel", 64, 64, three_discs())
    add(738, "skin_half_disc", 18, 36, [(circle(0, 18, 17.5), WHITE)])
    add(750, "skin_muted", 64, 64, muted_speaker())
    add(751, "skin_shared_source", 64, 64, linked_rings())
    add(752, "skin_refresh", 64, 64, refresh_arrow())
    add(748, "skin_zoom_full", 64, 64, zoom_full())
    add(749, "skin_zoom_selection", 64, 64, zoom_selection())
    add(603, "skin_about_logo", 208, 73, logo_layers())
    add(604, "skin_about_picture", 258, 149, about_picture_layers())
    # The Curve pane's marks of an only selected spline point (11 x 11, a
    # diamond) and of its two tangent handles (9 x 9, a disc): black edged,
    # white inside in a focused pane, grey in an unfocused one.
    for rid, inside in ((770, (255, 255, 255, 255)), (771, (176, 176, 176, 255))):
        add(rid, "skin_spline_point_%d" % (rid - 770), 11, 11,
            [(polygon([(5.5, 0.2), (10.8, 5.5), (5.5, 10.8), (0.2, 5.5)]), BLACK),
             (polygon([(5.5, 2.4), (8.6, 5.5), (5.5, 8.6), (2.4, 5.5)]), inside)])
        add(rid + 2, "skin_tangent_handle_%d" % (rid - 770), 9, 9, [(circle(4.5, 4.5, 4.3), BLACK),
                                                                   (circle(4.5, 4.5, 2.6), inside)])
    # The ruler's cursor marks: a small and a large sheet, each two columns
    # (normal, hovered) by one row per play-cursor state.
    add(780, "skin_cursor_marks_small", 2 * 9, 3 * 6, cursor_marker_sheet(9, 6))
    add(781, "skin_cursor_marks_large", 2 * 13, 3 * 8, cursor_marker_sheet(13, 8))
    # The marks of the inspector's event rows: an event with a length (a
    # span between two stops) and a sound with more than one channel (two
    # rings side by side).
    add(753, "skin_event_length", 64, 64, union(stroke([Segment((10, 18), (10, 46)), Segment((54, 18), (54, 46))], 5),
                                                box(10, 29, 54, 35)))
    add(754, "skin_event_stereo", 64, 64, union(ring(20, 32, 13, 5), ring(44, 32, 13, 5)))
    return table


# Cursor marks on the timeline ruler: a triangle pointing up from the cell's
# bottom edge, with a dark rim. Row 0 the edit cursor (and a play cursor at
# rest), row 1 playing, row 2 playing inside the punch range; the hovered
# column is lighter.
CURSOR_MARK_COLOURS = (((120, 150, 205, 255), (175, 200, 240, 255)),
                       ((45, 170, 80, 255), (120, 225, 145, 255)),
                       ((205, 50, 45, 255), (250, 130, 120, 255)))


def cursor_marker_sheet(w, h):
    layers = []
    for row, colours in enumerate(CURSOR_MARK_COLOURS):
        for column, colour in enumerate(colours):
            x, y = column * w, row * h
            outer = polygon([(x, y + h), (x + w, y + h), (x + w / 2.0, y)])
            inner = polygon([(x + 1.6, y + h - 0.8), (x + w - 1.6, y + h - 0.8), (x + w / 2.0, y + 1.9)])
            layers += [(outer, (20, 20, 30, 235)), (inner, colour)]
    return layers


# Cursors: 32 x 32, black with a white edge, hot spot given. The arrows
# carry a badge at their lower right and point from the corner (0, 0); the
# hand and the magnifiers act from (5, 5), inside the palm and the lens.

def cursor_marks():
    def with_pointer(mark):
        return union(pointer_polygon(1.5, 1.5, 1.0), mark)

    w = 2.2
    lr = union(stroke(polyline((15, 24), (29, 24)), w), arrow_head((15, 24), 180, 4, 45, w), arrow_head((29, 24), 0, 4, 45, w))
    ud = union(stroke(polyline((22, 16), (22, 30)), w), arrow_head((22, 16), 270, 4, 45, w), arrow_head((22, 30), 90, 4, 45, w))
    four = union(lr, stroke(polyline((22, 17), (22, 31)), w), arrow_head((22, 17), 270, 4, 45, w),
                 arrow_head((22, 31), 90, 4, 45, w))
    plus = stroke([Segment((16, 23), (28, 23)), Segment((22, 17), (22, 29))], 2.6)
    link = stroke([Arc((18, 24), 4, 90, 270), Segment((18, 20), (22, 20)), Segment((18, 28), (22, 28)),
                   Arc((26, 24), 4, -90, 90), Segment((26, 20), (24, 20)), Segment((26, 28), (24, 28)),
                   Segment((19, 24), (25, 24))], 2)
    small_pencil = pencil(22, 22, 16, 5)
    small_eraser = eraser(22, 23, 14, 8)
    blade = union(polygon([(15, 30), (23, 20), (26, 23)]), stroke(polyline((25, 21), (30, 16)), 3.5))

    def glass(sign):
        lens = union(ring(8, 8, 6.5, 2.2), stroke([Segment((13, 13), (24, 24))], 3.6))
        return union(lens, sign)

    plus_in_lens = stroke([Segment((5, 8), (11, 8)), Segment((8, 5), (8, 11))], 1.8)
    plus_minus = stroke([Segment((5, 6), (11, 6)), Segment((8, 3.5), (8, 8.5)), Segment((5, 10.5), (11, 10.5))], 1.5)
    minus_in_lens = stroke([Segment((5, 8), (11, 8))], 1.8)
    minus_beside = stroke([Segment((19, 8), (27, 8))], 2)
    plus_above_right = stroke([Segment((19, 4), (27, 4)), Segment((23, 0.5), (23, 7.5))], 2)
    return {
        502: ("cursor_left_right", with_pointer(lr), (0, 0)),
        503: ("cursor_up_down", with_pointer(ud), (0, 0)),
        504: ("cursor_move", with_pointer(four), (0, 0)),
        505: ("cursor_copy", with_pointer(plus), (0, 0)),
        506: ("cursor_link", with_pointer(link), (0, 0)),
        507: ("cursor_pencil", with_pointer(small_pencil), (0, 0)),
        508: ("cursor_eraser", with_pointer(small_eraser), (0, 0)),
        509: ("cursor_blade", with_pointer(blade), (0, 0)),
        512: ("cursor_hand", open_hand(16, 17, 0.62), (5, 5)),
        513: ("cursor_zoom_in_out", glass(union(plus_in_lens, minus_beside)), (5, 5)),
        514: ("cursor_zoom_plus_minus", glass(plus_minus), (5, 5)),
        515: ("cursor_zoom_plus_bar", glass(union(minus_in_lens, plus_above_right)), (5, 5)),
    }


def cursor_layers(shape):
    return [(grown(shape, 1.4), WHITE), (shape, BLACK)]


# The program's pictures of the About dialog: the name beside the icon's
# face, and a wave on a panel.

LOGO_BLUE = (38, 104, 180, 255)


def logo_layers():
    face = box(4, 4, 69, 69, 14)
    bars = []
    for i, h in enumerate((11, 24, 37, 20, 31, 13)):
        x = 16 + i * 8.2
        bars.append(Segment((x, 36.5 - h / 2), (x, 36.5 + h / 2)))
    name = word("TARVIK", CAPITALS, 26, 141, 49.5, 5, gap=0.3)
    return [(face, LOGO_BLUE), (stroke(bars, 4.8), WHITE), (name, LOGO_BLUE)]


def about_picture_layers():
    panel = box(2, 2, 256, 147, 16)
    bars = []
    for i in range(41):
        x = 17 + i * 5.6
        envelope = 0.25 + 0.75 * math.sin(math.pi * i / 40.0) ** 2
        h = 96 * envelope * (0.55 + 0.45 * abs(math.sin(i * 0.9)))
        bars.append(Segment((x, 74.5 - h / 2), (x, 74.5 + h / 2)))
    points = [(14 + i * 4.6, 74.5 - 44 * math.sin(i * 4.6 / 230.0 * 3 * math.pi)) for i in range(51)]
    return [(panel, (30, 56, 98, 255)), (stroke(bars, 3.2), (150, 190, 235, 255)),
            (stroke(polyline(*points), 3), WHITE)]


def icon_layers(size):
    k = size / 64.0
    face = box(2 * k, 2 * k, 62 * k, 62 * k, 13 * k)
    bars = []
    for i, h in enumerate((10, 22, 34, 18, 28, 12)):
        x = (14 + i * 7.2) * k
        bars.append(Segment((x, (32 - h / 2) * k), (x, (32 + h / 2) * k)))
    return [(face, (38, 104, 180, 255)), (stroke(bars, 4.4 * k), WHITE)]


# File formats.

def png_bytes(width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def dib_bytes(size, rgba):
    """A 32-bit icon or cursor image: header, bottom-up BGRA, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    row_bytes = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        bits = bytearray(row_bytes)
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def icon_file(kind, entries):
    """kind 1 icon, 2 cursor; entries (size, data, hot spot or None)."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data, hot in entries:
        side = size if size < 256 else 0
        if kind == 2:
            fields = struct.pack("<HH", hot[0], hot[1])
        else:
            fields = struct.pack("<HH", 1, 32)
        out += struct.pack("<BBBB", side, side, 0, 0) + fields + struct.pack("<II", len(data), offset)
        offset += len(data)
    return out + b"".join(e[1] for e in entries)


# Jobs, run in parallel; each worker builds the tables once (shapes are
# functions, which do not travel between processes).

_tables = {}


def _table(kind):
    if not _tables:
        _tables["image"] = images()
        _tables["cursor"] = cursor_marks()
    return _tables[kind]


def render_job(job):
    kind, rid = job
    if kind == "image":
        name, w, h, layers = _table("image")[rid]
        return rid, name + ".png", "RCDATA", png_bytes(w, h, render(w, h, layers))
    if kind == "texture":
        return rid, "skin_texture.png", "RCDATA", png_bytes(TEXTURE_SIZE, TEXTURE_SIZE, texture_rgba())
    if kind == "cursor":
        name, shape, hot = _table("cursor")[rid]
        rgba = render(32, 32, cursor_layers(shape))
        return rid, name + ".cur", "CURSOR", icon_file(2, [(32, dib_bytes(32, rgba), hot)])
    entries = []
    for size in (16, 32, 48, 256):
        rgba = render(size, size, icon_layers(size))
        entries.append((size, png_bytes(size, size, rgba) if size == 256 else dib_bytes(size, rgba), None))
    return rid, "tarvik.ico", "ICON", icon_file(1, entries)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_skin_images.py OUTPUT-FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    jobs = [("image", rid) for rid in sorted(images())]
    jobs += [("cursor", rid) for rid in sorted(cursor_marks())]
    jobs.append(("icon", 500))
    jobs.append(("texture", 615))
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        results = pool.map(render_job, jobs, chunksize=1)
    lines = ["// The skin: images, cursors and the program icon (made by make_skin_images.py)."]
    for rid, file_name, kind, data in sorted(results):
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(data)
        # Full paths: the resource compiler looks for files from where it runs.
        lines.append('%d %s "%s"' % (rid, kind, os.path.join(os.path.abspath(out), file_name).replace("\\", "/")))
    # Written last: the build takes this file as the sign that all are there.
    with open(os.path.join(out, "skin_resources.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
