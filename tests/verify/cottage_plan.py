"""Prints a two-room cottage as ezdxf draws it, in centimetres."""

import sys

import ezdxf

doc = ezdxf.new("R2018")
doc.header["$INSUNITS"] = 5
plan = doc.modelspace()

# Both symbols are drawn 100 wide on layer 0, and take their size and layer from the reference.
door = doc.blocks.new("DOOR")
door.add_line((0, 0), (0, 100))
door.add_arc((0, 0), 100, 0, 90)
window = doc.blocks.new("WINDOW", base_point=(50, 0))
for y in (-4, 4):
    window.add_line((0, y), (100, y))


def outline(*corners):
    plan.add_lwpolyline(corners, close=True, dxfattribs={"layer": "A-Wall"})


def place(block, layer, at, width, rotation=0):
    plan.add_blockref(block, at, dxfattribs={"layer": layer, "rotation": rotation}).set_scale(width / 100)


# The outer walls, 800 by 500 outside and 24 thick, are cut into three outlines by their openings.
outline((100, 0), (0, 0), (0, 500), (500, 500), (500, 476), (24, 476), (24, 24), (100, 24))
outline((190, 0), (800, 0), (800, 200), (776, 200), (776, 24), (190, 24))
outline((800, 320), (800, 500), (650, 500), (650, 476), (776, 476), (776, 320))
place("DOOR", "A-Door", (100, 24), 90)
place("WINDOW", "A-Window", (575, 488), 150)
place("WINDOW", "门窗", (788, 260), 120, rotation=90)

# The partition has a bare gap, and is drawn with the older kind of polyline.
for start, end in ((24, 200), (300, 476)):
    corners = [(400, start), (412, start), (412, end), (400, end)]
    plan.add_polyline2d(corners, close=True, dxfattribs={"layer": "墙"})

plan.add_mtext(r"{\fArial|b1;Living}\Proom", dxfattribs={"insert": (200, 250)})
plan.add_text("厨房", dxfattribs={"insert": (600, 250)})

# None of these is a wall or a room.
plan.add_text("+0.000", dxfattribs={"insert": (200, 200)})
plan.add_lwpolyline([(50, 400), (250, 400), (250, 420), (50, 420)], close=True, dxfattribs={"layer": "A-Furn"})
plan.add_circle((600, 120), 45, dxfattribs={"layer": "A-Furn"})
plan.add_linear_dim(base=(0, -80), p1=(0, 0), p2=(800, 0), dxfattribs={"layer": "A-Dims"}).render()

sys.stdout.reconfigure(encoding="utf-8")
doc.write(sys.stdout)
