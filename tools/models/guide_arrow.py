"""Writes assets/models/guide_arrow.glb: the guidance arrow that floats above the rickshaw.

A flat arrow lying in the ground plane, pointing along +Z. Seen from the chase camera it is
the arrow's outline whichever way it points (a cone seen end-on reads as a ball); its thick,
darker rim keeps it visible when the camera is low. A white inlay on the top face marks the
head so that "ahead" and "behind" never look alike.

Run: python3 tools/models/guide_arrow.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb import Node, write_glb  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models", "guide_arrow.glb")

TOP = "#ff7a00"
RIM = "#c24e00"
BOTTOM = "#8a3800"
INLAY = "#fff4e0"

THICK = 0.14  # metres
SHAFT_W, SHAFT_Z0, SHAFT_Z1 = 0.40, -0.60, 0.06
HEAD_W, HEAD_Z0, HEAD_Z1 = 1.10, 0.0, 0.70


def prism(mesh, outline, y0, y1, top, side, bottom):
    """A convex outline (x, z points, counter-clockwise seen from above) raised from y0 to y1."""
    inside = (sum(p[0] for p in outline) / len(outline), (y0 + y1) / 2, sum(p[1] for p in outline) / len(outline))
    mesh.face([(x, y1, z) for x, z in outline], top, inside)
    mesh.face([(x, y0, z) for x, z in outline], bottom, inside)
    n = len(outline)
    for i in range(n):
        (ax, az), (bx, bz) = outline[i], outline[(i + 1) % n]
        mesh.face([(ax, y0, az), (bx, y0, bz), (bx, y1, bz), (ax, y1, az)], side, inside)


def arrow():
    root = Node("GuideArrow")
    m = root.mesh
    h = THICK / 2
    sw = SHAFT_W / 2
    prism(m, [(-sw, SHAFT_Z0), (sw, SHAFT_Z0), (sw, SHAFT_Z1), (-sw, SHAFT_Z1)], -h, h, TOP, RIM, BOTTOM)
    hw = HEAD_W / 2
    prism(m, [(-hw, HEAD_Z0), (hw, HEAD_Z0), (0.0, HEAD_Z1)], -h, h, TOP, RIM, BOTTOM)
    # The inlay sits a hair above the top face so it never fights it for depth.
    k = 0.45
    cz = HEAD_Z0 + (HEAD_Z1 - HEAD_Z0) * 0.38
    inlay = [(-hw * k, cz - 0.08), (hw * k, cz - 0.08), (0.0, cz + (HEAD_Z1 - HEAD_Z0) * 0.42)]
    prism(m, inlay, h, h + 0.012, INLAY, INLAY, INLAY)
    return root


def main():
    root = arrow()
    size = write_glb(os.path.abspath(OUT), root)
    print("%-22s %5d triangles %7d bytes" % ("guide_arrow", root.triangles(), size))


if __name__ == "__main__":
    main()
