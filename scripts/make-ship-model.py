#!/usr/bin/env python3
"""Prepares the ship model's wireframe meshes: content/data/ship_model.json.

Each piece is built from simple shapes (tapered boxes, extruded outlines, tubes, a ring) as
flat faces. Every triangle gets its own three vertices; the vertex colours mark which of its
edges are wires: an edge is drawn where both its ends are dark in the same channel, so the
inner diagonals of a face stay hidden. Run it again after changing a shape:

    scripts/make-ship-model.py > content/data/ship_model.json
"""
import json
import math

# Channel of each triangle edge (a-b, b-c, c-a): the corner opposite the edge owns it.
EDGE_CHANNEL = (2, 0, 1)


class Piece:
    def __init__(self, name, part, origin):
        self.name, self.part, self.origin = name, part, origin
        self.vertices, self.triangles, self.colors = [], [], []

    def face(self, points):
        """A flat convex polygon, fanned from its first corner; only its outline is wired."""
        n = len(points)
        for i in range(1, n - 1):
            tri = (points[0], points[i], points[i + 1])
            shown = (i == 1, True, i + 1 == n - 1)  # a-b, b-c, c-a
            self.add_triangle(tri, shown)

    def add_triangle(self, tri, shown):
        base = len(self.vertices)
        for corner in range(3):
            rgba = [255, 255, 255, 255]
            # The corner touches edge `corner` (to the next) and edge `corner - 1` (from the last).
            for edge in (corner, (corner + 2) % 3):
                if shown[edge]:
                    rgba[EDGE_CHANNEL[edge]] = 0
            p = tri[corner]
            self.vertices.append([round(p[k] - self.origin[k], 4) for k in range(3)])
            self.colors.append(rgba)
        self.triangles += [base, base + 1, base + 2]

    def json(self):
        return {"name": self.name, "part": self.part, "origin": self.origin,
                "vertices": self.vertices, "triangles": self.triangles, "colors": self.colors}


def rect(cx, cy, z, w, h):
    return [(cx - w / 2, cy - h / 2, z), (cx + w / 2, cy - h / 2, z),
            (cx + w / 2, cy + h / 2, z), (cx - w / 2, cy + h / 2, z)]


def loft(piece, a, b, cap_a=True, cap_b=True):
    """Joins two outlines of the same corner count with side faces; caps them if asked."""
    n = len(a)
    for i in range(n):
        j = (i + 1) % n
        piece.face([a[i], a[j], b[j], b[i]])
    if cap_a:
        piece.face(list(reversed(a)))
    if cap_b:
        piece.face(b)


def tapered_box(piece, cx, cy, z0, z1, w0, h0, w1, h1, cap_b=True):
    loft(piece, rect(cx, cy, z0, w0, h0), rect(cx, cy, z1, w1, h1), cap_b=cap_b)


def slab_xz(piece, outline, y, thickness):
    """An outline in the x-z plane, thickened along y."""
    lo = [(x, y - thickness / 2, z) for x, z in outline]
    hi = [(x, y + thickness / 2, z) for x, z in outline]
    loft(piece, lo, hi)


def slab_yz(piece, outline, x, thickness):
    """An outline in the y-z plane, thickened along x."""
    lo = [(x - thickness / 2, y, z) for y, z in outline]
    hi = [(x + thickness / 2, y, z) for y, z in outline]
    loft(piece, lo, hi)


def circle(cx, cy, z, r, sides):
    return [(cx + r * math.cos(2 * math.pi * k / sides), cy + r * math.sin(2 * math.pi * k / sides), z)
            for k in range(sides)]


def tube(piece, cx, cy, z0, z1, r0, r1, sides=8):
    loft(piece, circle(cx, cy, z0, r0, sides), circle(cx, cy, z1, r1, sides))


def ring_xz(piece, r_in, r_out, y, thickness, sides=24):
    for k in range(sides):
        a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        def at(r, a, yy):
            return (r * math.cos(a), yy, r * math.sin(a))
        ylo, yhi = y - thickness / 2, y + thickness / 2
        piece.face([at(r_in, a0, yhi), at(r_out, a0, yhi), at(r_out, a1, yhi), at(r_in, a1, yhi)])
        piece.face([at(r_in, a0, ylo), at(r_in, a1, ylo), at(r_out, a1, ylo), at(r_out, a0, ylo)])
        piece.face([at(r_out, a0, ylo), at(r_out, a1, ylo), at(r_out, a1, yhi), at(r_out, a0, yhi)])
        piece.face([at(r_in, a0, ylo), at(r_in, a0, yhi), at(r_in, a1, yhi), at(r_in, a1, ylo)])


def mirrored(name, part, origin, make):
    """A left and a right piece; `make(piece, side)` builds one with side = 1 (right) or -1."""
    pieces = []
    for side, suffix in ((1, "Right"), (-1, "Left")):
        piece = Piece(name + suffix, part, [side * origin[0], origin[1], origin[2]])
        make(piece, side)
        pieces.append(piece)
    return pieces


def wing_outline(side, points):
    """An x-z outline given for the right side; mirrored, it keeps its winding outward."""
    outline = [(side * x, z) for x, z in points]
    return outline if side > 0 else list(reversed(outline))


def build():
    # Level 1 is already a small fighter: a hull with its nose, a canopy, short delta wings, a
    # tail fin and one nozzle. Every level after it adds a part that widens or arms the ship.
    pieces = []

    hull = Piece("Hull", 0, [0, 0, 0])
    tapered_box(hull, 0, 0, -3.0, 3.0, 1.6, 1.0, 0.9, 0.6, cap_b=False)
    tip = (0, -0.05, 4.7)
    front = rect(0, 0, 3.0, 0.9, 0.6)
    for i in range(4):
        hull.face([front[i], front[(i + 1) % 4], tip])
    pieces.append(hull)

    canopy = Piece("Canopy", 0, [0, 0.6, 1.4])
    tapered_box(canopy, 0, 0.55, 0.4, 2.5, 0.75, 0.4, 0.35, 0.16)
    pieces.append(canopy)

    pieces += mirrored("DeltaWing", 0, [1.6, -0.05, -1.2], lambda w, side: slab_xz(
        w, wing_outline(side, [(0.75, 1.2), (0.75, -2.6), (2.6, -2.6), (2.6, -1.9)]), -0.05, 0.12))

    fin = Piece("TailFin", 0, [0, 1.1, -2.4])
    slab_yz(fin, [(0.45, -3.0), (0.45, -1.3), (1.9, -2.6), (1.9, -3.1)], 0, 0.1)
    pieces.append(fin)

    nozzle = Piece("Nozzle", 0, [0, 0, -3.3])
    tube(nozzle, 0, 0, -3.0, -3.6, 0.34, 0.44)
    pieces.append(nozzle)

    # 2: outer wing panels carry the span from 5 to 8.6 units.
    pieces += mirrored("OuterWing", 1, [3.45, -0.05, -2.0], lambda w, side: slab_xz(
        w, wing_outline(side, [(2.55, -1.5), (2.55, -2.6), (4.3, -2.6), (4.3, -2.2)]), -0.05, 0.1))

    # 3: twin engine nacelles beside the hull.
    pieces += mirrored("Engine", 2, [1.15, -0.1, -2.3],
                       lambda e, side: tube(e, side * 1.15, -0.1, -3.4, -1.1, 0.42, 0.34))

    # 4: cannons at the wing tips.
    pieces += mirrored("Cannon", 3, [4.3, 0.0, -1.0], lambda c, side: tapered_box(
        c, side * 4.3, 0.0, -2.8, 1.0, 0.24, 0.24, 0.14, 0.14))

    # 5: twin fins on the nacelles, canted outward.
    def twin_fin(f, side):
        base = [(side * 1.15, 0.3, -3.3), (side * 1.15, 0.3, -1.9)]
        top = [(side * 2.1, 1.9, -2.6), (side * 2.1, 1.9, -3.5)]
        f.face(base + top if side > 0 else list(reversed(base + top)))
        f.face(list(reversed(base + top)) if side > 0 else base + top)
    pieces += mirrored("TwinFin", 4, [1.6, 1.1, -2.8], twin_fin)

    # 6: missile pods under the wings.
    pieces += mirrored("Pod", 5, [2.6, -0.45, -1.2], lambda p, side: tapered_box(
        p, side * 2.6, -0.45, -2.4, 0.2, 0.4, 0.34, 0.28, 0.22))

    # 7: afterburner cones on the nacelles.
    thrusters = Piece("Thrusters", 6, [0, -0.1, -3.8])
    for x in (-1.15, 1.15):
        tube(thrusters, x, -0.1, -3.4, -4.1, 0.34, 0.5)
    pieces.append(thrusters)

    # 8: canards beside the cockpit.
    pieces += mirrored("Canard", 7, [1.2, 0.0, 2.4], lambda c, side: slab_xz(
        c, wing_outline(side, [(0.5, 3.0), (0.5, 1.9), (1.9, 2.0), (1.9, 2.4)]), 0.0, 0.08))

    # 9: a sensor mast with its dish.
    sensors = Piece("SensorMast", 8, [0, 1.4, 0.2])
    tapered_box(sensors, 0, 1.05, 0.0, 0.3, 0.1, 1.0, 0.1, 1.0)
    tube(sensors, 0, 1.75, 0.3, 0.55, 0.6, 0.08, sides=12)
    pieces.append(sensors)

    # 10: the shield ring around it all.
    ring = Piece("ShieldRing", 9, [0, 0, 0])
    ring_xz(ring, 4.9, 5.15, -0.1, 0.12)
    pieces.append(ring)
    return pieces


def main():
    doc = {"meshes": [p.json() for p in build()]}
    # One mesh per line keeps diffs of the file readable.
    lines = [json.dumps(m, separators=(",", ":")) for m in doc["meshes"]]
    print('{"meshes": [\n' + ",\n".join(lines) + "\n]}")


if __name__ == "__main__":
    main()
