#!/usr/bin/python3
"""Converts the Natural Earth TopoJSON files (world-atlas packaging) into the
compact map file the map window compiles in: 110m land for the world view and
50m countries for closer zooms.

    tools/naturalearth2vurn.py DIR src/spatial/worldmap.vmap

The file (then zlib-compressed in Qt's qCompress layout: a 4-byte big-endian
length before the zlib stream) is little-endian:
    "VMAP", u32 version 1, u32 number of layers; per layer:
    u8 name length, name, f64 scale x, scale y, translate x, translate y,
    u32 polygons; per polygon u32 rings; per ring u32 points, then the
    points as zigzag varints: the first point's quantised x and y, then the
    differences to the point before.
A quantised x is (longitude - translate x) / scale x, likewise y from latitude.
"""
import json
import struct
import sys
import zlib


def varint(v):
    v = (v << 1) ^ (v >> 63)  # zigzag
    out = bytearray()
    while True:
        b = v & 0x7F
        v >>= 7
        if v:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def decoded_arcs(topo):
    arcs = []
    for arc in topo['arcs']:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def ring(arcs, refs):
    points = []
    for ref in refs:
        arc = arcs[ref] if ref >= 0 else list(reversed(arcs[~ref]))
        points.extend(arc if not points else arc[1:])
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def polygons(topo, name):
    arcs = decoded_arcs(topo)
    for g in topo['objects'][name]['geometries']:
        if g['type'] == 'Polygon':
            yield [ring(arcs, r) for r in g['arcs']]
        elif g['type'] == 'MultiPolygon':
            for p in g['arcs']:
                yield [ring(arcs, r) for r in p]


def layer(path, obj, name):
    topo = json.load(open(path))
    t = topo['transform']
    polys = list(polygons(topo, obj))
    out = bytearray(struct.pack('<B', len(name)) + name.encode())
    out += struct.pack('<4d', t['scale'][0], t['scale'][1], t['translate'][0], t['translate'][1])
    out += struct.pack('<I', len(polys))
    for rings in polys:
        out += struct.pack('<I', len(rings))
        for r in rings:
            out += struct.pack('<I', len(r))
            px = py = 0
            for x, y in r:
                out += varint(x - px) + varint(y - py)
                px, py = x, y
    return bytes(out), len(polys)


def main():
    src, dest = sys.argv[1], sys.argv[2]
    land, nland = layer(src + '/land-110m.json', 'land', 'land110m')
    countries, ncountries = layer(src + '/countries-50m.json', 'countries', 'countries50m')
    raw = b'VMAP' + struct.pack('<II', 1, 2) + land + countries
    with open(dest, 'wb') as f:
        f.write(struct.pack('>I', len(raw)) + zlib.compress(raw, 9))
    print(f'{dest}: land {nland} polygons, countries {ncountries} polygons, {len(raw)} bytes raw')


if __name__ == '__main__':
    main()
