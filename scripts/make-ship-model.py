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


def build():
    pieces = []

    hull = Piece("Hull", 0, [0, 0, 0])
    tapered_box(hull, 0, 0, -3.0, 3.0, 1.6, 1.0, 0.9, 0.6, cap_b=False)
    tip = (0, -0.05, 4.7)
    front = rect(0, 0, 3.0, 0.9, 0.6)
    for i in range(4):
        hull.face([front[i], front[(i + 1) % 4], tip])
    pieces.append(hull)

    cockpit = Piece("Cockpit", 1, [0, 0.7, 1.3])
    tapered_box(cockpit, 0, 0.62, 0.3, 2.4, 0.75, 0.35, 0.4, 0.2)
    pieces.append(cockpit)

    for side, name in ((1, "WingRight"), (-1, "WingLeft")):
        wing = Piece(name, 2, [side * 2.2, 0, -0.6])
        outline = [(side * 0.75, 1.2), (side * 0.75, -2.2), (side * 3.9, -2.0), (side * 3.9, -1.1)]
        slab_xz(wing, outline if side > 0 else list(reversed(outline)), -0.05, 0.14)
        pieces.append(wing)

    for side, name in ((1, "EngineRight"), (-1, "EngineLeft")):
        engine_ = Piece(name, 3, [side * 1.15, -0.1, -2.3])
        tube(engine_, side * 1.15, -0.1, -3.4, -1.1, 0.46, 0.36)
        pieces.append(engine_)

    fin = Piece("TailFin", 4, [0, 1.2, -2.3])
    slab_yz(fin, [(0.45, -3.0), (0.45, -1.2), (2.0, -2.6), (2.0, -3.2)], 0, 0.1)
    pieces.append(fin)

    for side, name in ((1, "CannonRight"), (-1, "CannonLeft")):
        cannon = Piece(name, 5, [side * 3.75, 0.05, -0.2])
        tapered_box(cannon, side * 3.75, 0.05, -2.1, 1.7, 0.24, 0.24, 0.14, 0.14)
        pieces.append(cannon)

    for side, name in ((1, "PodRight"), (-1, "PodLeft")):
        pod = Piece(name, 6, [side * 2.3, -0.4, -0.7])
        tapered_box(pod, side * 2.3, -0.4, -1.8, 0.5, 0.5, 0.42, 0.36, 0.3)
        pieces.append(pod)

    thrusters = Piece("Thrusters", 7, [0, -0.1, -3.7])
    for x in (-1.15, 1.15):
        tube(thrusters, x, -0.1, -3.4, -4.0, 0.36, 0.52)
    tube(thrusters, 0, 0, -3.0, -3.7, 0.32, 0.44)
    pieces.append(thrusters)

    sensors = Piece("SensorMast", 8, [0, 1.2, 2.2])
    tapered_box(sensors, 0, 1.0, 1.95, 2.2, 0.08, 0.6, 0.08, 0.6)
    tube(sensors, 0, 1.45, 2.2, 2.35, 0.32, 0.05, sides=10)
    pieces.append(sensors)

    ring = Piece("ShieldRing", 9, [0, 0, 0])
    ring_xz(ring, 4.3, 4.55, -0.1, 0.12)
    pieces.append(ring)
    return pieces


def main():
    doc = {"meshes": [p.json() for p in build()]}
    # One mesh per line keeps diffs of the file readable.
    lines = [json.dumps(m, separators=(",", ":")) for m in doc["meshes"]]
    print('{"meshes": [\n' + ",\n".join(lines) + "\n]}")


if __name__ == "__main__":
    main()
