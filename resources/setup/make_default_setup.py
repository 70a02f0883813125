#!/usr/bin/env python3
"""Writes the default setup file from the tables beside this script.

Usage: make_default_setup.py OUTPUT.ini [OUTPUT.inc]
The .ini is the text itself (CRLF lines, one empty line between sections);
the optional .inc holds the same bytes as a C++ string literal list for the
builds that carry no resources.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

PROFILE_KEYS = ("FollowFocusTrack=1", "FollowControlSurface=1", "FollowPlayCursor=0", "LastTool=Select")
SNAP_KEYS = ("SnapClosest=1", "SnapPrevious=0", "SnapRelative=1", "SnapEditCursor=1")


def table_lines(name):
    with open(os.path.join(HERE, name), encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                yield line


def read_toolbars():
    toolbars = {}
    for line in table_lines("toolbars.txt"):
        number, height, elements = (part.strip() for part in line.split("|"))
        toolbars[number] = (height, [e.strip() for e in elements.split(",")])
    return toolbars


def read_region_kinds():
    kinds, rulers = {}, {}
    for line in table_lines("region_kinds.txt"):
        if line.startswith("ruler "):
            words = line.split()
            rulers[words[1]] = words[2:]
        else:
            kind, keys = line.split(":", 1)
            kinds[kind.strip()] = [k.strip() for k in keys.split(",")]
    return kinds, rulers


RULER_SWITCHES = ("ShowNumbers", "ShowClockAboveBars", "ShowCursor", "ShowSegment", "ShowPunch", "ShowLoop",
                  "AutoHide", "MouseZoom", "MouseSlide")


def region_lines(spec, toolbars, kinds, rulers):
    words = spec.split()
    kind = words[0]
    values = {}
    if kind == "toolbar":
        kind = "Toolbar"
        height, elements = toolbars[words[1]]
        values = {"height": height, "count": str(len(elements)),
                  "elements": [f"Element{k}={e}" for k, e in enumerate(elements, 1)]}
    elif kind == "Navigator":
        values = {"lastheight": words[1]}
    elif kind == "Space":
        values = {"height": words[1], "fill": words[2], "drag": "1" if "drag" in words[3:] else "0"}
    elif kind == "TimeRuler":
        values = dict(zip(RULER_SWITCHES, rulers[words[1]]))
        if "stay" in words[2:]:
            values["AutoHide"] = "0"
        values["rulerlastheight"] = ["LastHeight=0"] if "lastheight" in words[2:] else []
    elif kind == "Format":
        values = {"show": words[1]}
    lines = [f"RegionType={kind}"]
    for key in kinds[kind]:
        name = key[1:-1] if key.startswith("{") else None
        if name is not None and isinstance(values[name], list):
            lines += values[name]
        else:
            lines.append(key.format(**values))
    return lines


def profile_sections(toolbars, kinds, rulers):
    sections = []
    for n, line in enumerate(table_lines("editor_profiles.txt"), 1):
        name, pane, snap, grid, regions = (part.strip() for part in line.split("|"))
        regions = [r.strip() for r in regions.split(";")]
        keys = [f"Name={name}", f"RegionCount={len(regions)}", f"LastLeftPaneWidth={pane}", *PROFILE_KEYS,
                f"SnapEnabled={snap}", *SNAP_KEYS, f"Grid={grid}"]
        sections.append((f"Editor{n}", keys))
        for m, region in enumerate(regions, 1):
            sections.append((f"Editor{n}Region{m}", region_lines(region, toolbars, kinds, rulers)))
    return sections


def snapshot_section():
    keys = []
    rows = [line.split() for line in table_lines("zoom_snapshots.txt")]
    keys.append(f"SnapshotCount={len(rows)}")
    for i, (offset, zoom, voffset, vzoom, flags) in enumerate(rows):
        data = (int(offset).to_bytes(8, "little", signed=True) + int(zoom).to_bytes(8, "little", signed=True) +
                int(voffset).to_bytes(4, "little", signed=True) + int(vzoom).to_bytes(2, "little", signed=True) +
                int(flags).to_bytes(2, "little"))
        keys.append(f"Snapshot{i}={data.hex().upper()}")
    return [("ZoomSnapshots", keys)]


def plain_sections(generated, profile_count):
    sections, current = [], None
    for line in table_lines("sections.ini"):
        if line.startswith(";"):
            continue
        if line.startswith("@"):
            sections += generated[line[1:]]
            current = None
        elif line.startswith("["):
            current = (line[1:-1], [])
            sections.append(current)
        else:
            current[1].append(line.replace("@EditorCount", str(profile_count)))
    return sections


def main():
    toolbars = read_toolbars()
    kinds, rulers = read_region_kinds()
    profiles = profile_sections(toolbars, kinds, rulers)
    profile_count = sum(1 for name, _ in profiles if "Region" not in name)
    sections = plain_sections({"ZoomSnapshots": snapshot_section(), "EditorProfiles": profiles}, profile_count)
    text = "\r\n\r\n".join("\r\n".join([f"[{name}]", *keys]) for name, keys in sections) + "\r\n"
    data = text.encode("ascii")
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w", encoding="ascii") as f:
            for start in range(0, len(data), 64):
                chunk = data[start:start + 64]
                f.write('"' + "".join(f"\\x{b:02X}" for b in chunk) + '"\n')


if __name__ == "__main__":
    main()
