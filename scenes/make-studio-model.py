#!/usr/bin/env python3
"""Writes scenes/studio.gltf, the second sample: a small glTF 2.0 scene made here (no outside
asset), with a camera, two lights (KHR_lights_punctual), four materials of four shader families
and an animation. Run it from the repository root; the file it writes is kept in the repository.

  ground   a quad with a checker texture (embedded PNG), rough non-metal: diffuse
  box      a cube of red, fairly rough non-metal: rough plastic; it turns about Y
  gem      an octahedron of transmissive glass: dielectric; it bobs up and down
  pillar   one cube mesh of gold placed by two nodes: conductor, and an instance
"""
import base64
import json
import math
import struct
import zlib


def png_checker(size=8, cell=1):
    rows = b""
    for y in range(size):
        row = b"\x00"
        for x in range(size):
            light = ((x // cell) + (y // cell)) % 2 == 0
            row += bytes((200, 200, 190) if light else (60, 70, 80))
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def view(self, payload, target=None):
        while len(self.data) % 4:
            self.data += b"\x00"
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.data += payload
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, target=34962):
        width = len(rows[0])
        payload = b"".join(struct.pack("<%df" % width, *row) for row in rows)
        accessor = {"bufferView": self.view(payload, target), "componentType": 5126, "count": len(rows), "type": kind}
        if target == 34962 and kind == "VEC3":
            accessor["min"] = [min(r[i] for r in rows) for i in range(3)]
            accessor["max"] = [max(r[i] for r in rows) for i in range(3)]
        if target is None and kind == "SCALAR":
            accessor["min"] = [min(r[0] for r in rows)]
            accessor["max"] = [max(r[0] for r in rows)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def indices(self, values):
        payload = struct.pack("<%dH" % len(values), *values)
        self.accessors.append({"bufferView": self.view(payload, 34963), "componentType": 5123, "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1


def cube():
    positions, normals, uvs, indices = [], [], [], []
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)), ((0, 1, 0), (1, 0, 0), (0, 0, -1)),
             ((0, -1, 0), (1, 0, 0), (0, 0, 1)), ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for n, u, v in faces:
        base = len(positions)
        for su, sv, uv in ((-1, -1, (0, 0)), (1, -1, (1, 0)), (1, 1, (1, 1)), (-1, 1, (0, 1))):
            positions.append(tuple(0.5 * (n[i] + su * u[i] + sv * v[i]) for i in range(3)))
            normals.append(n)
            uvs.append(uv)
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices


def octahedron():
    tips = [(0, 0.6, 0), (0, -0.6, 0)]
    ring = [(0.4, 0, 0), (0, 0, -0.4), (-0.4, 0, 0), (0, 0, 0.4)]
    positions, normals, uvs, indices = [], [], [], []
    for tip in tips:
        for i in range(4):
            a, b = ring[i], ring[(i + 1) % 4]
            if tip[1] < 0:
                a, b = b, a
            e1 = [a[k] - tip[k] for k in range(3)]
            e2 = [b[k] - tip[k] for k in range(3)]
            n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
            length = math.sqrt(sum(c * c for c in n))
            n = tuple(c / length for c in n)
            if tip[1] > 0:
                n = tuple(-c for c in n)
                a, b = b, a
            base = len(positions)
            for p, uv in ((tip, (0.5, 1)), (a, (0, 0)), (b, (1, 0))):
                positions.append(p)
                normals.append(n)
                uvs.append(uv)
            indices += [base, base + 1, base + 2]
    return positions, normals, uvs, indices


def quad(half=4.0, repeat=4.0):
    positions = [(-half, 0, half), (half, 0, half), (half, 0, -half), (-half, 0, -half)]
    normals = [(0, 1, 0)] * 4
    uvs = [(0, 0), (repeat, 0), (repeat, repeat), (0, repeat)]
    return positions, normals, uvs, [0, 1, 2, 0, 2, 3]


def quaternion(axis, degrees):
    s = math.sin(math.radians(degrees) / 2)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(math.radians(degrees) / 2)]


def look_at(origin, target):
    """The rotation (x, y, z, w) that turns a node's -Z axis from `origin` towards `target`."""
    back = [origin[i] - target[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in back))
    back = [c / length for c in back]
    right = [back[2], 0.0, -back[0]]  # (0, 1, 0) x back
    length = math.sqrt(sum(c * c for c in right))
    right = [c / length for c in right]
    up = [back[1] * right[2] - back[2] * right[1], back[2] * right[0] - back[0] * right[2], back[0] * right[1] - back[1] * right[0]]
    m = [[right[0], up[0], back[0]], [right[1], up[1], back[1]], [right[2], up[2], back[2]]]
    w = math.sqrt(max(0.0, 1 + m[0][0] + m[1][1] + m[2][2])) / 2
    return [(m[2][1] - m[1][2]) / (4 * w), (m[0][2] - m[2][0]) / (4 * w), (m[1][0] - m[0][1]) / (4 * w), w]


def main():
    buffer = Buffer()
    meshes = []
    for name, geometry, material in (("ground", quad(), 0), ("box", cube(), 1), ("gem", octahedron(), 2), ("pillar", cube(), 3)):
        positions, normals, uvs, indices = geometry
        meshes.append({"name": name, "primitives": [{
            "attributes": {"POSITION": buffer.floats(positions, "VEC3"), "NORMAL": buffer.floats(normals, "VEC3"),
                           "TEXCOORD_0": buffer.floats(uvs, "VEC2")},
            "indices": buffer.indices(indices), "material": material}]})

    image_view = buffer.view(png_checker())
    # The box turns once about Y in two seconds; the gem bobs.
    times = buffer.floats([(0.0,), (1.0,), (2.0,)], "SCALAR", target=None)
    turns = buffer.floats([quaternion((0, 1, 0), 0), quaternion((0, 1, 0), 180), quaternion((0, 1, 0), 359)], "VEC4", target=None)
    bob = buffer.floats([(1.5, 1.2, 0.5), (1.5, 1.6, 0.5), (1.5, 1.2, 0.5)], "VEC3", target=None)

    document = {
        "asset": {"version": "2.0", "generator": "Ostrake scenes/make-studio-model.py"},
        "extensionsUsed": ["KHR_lights_punctual", "KHR_materials_transmission"],
        "extensions": {"KHR_lights_punctual": {"lights": [
            {"name": "key_spot", "type": "spot", "color": [1.0, 0.95, 0.85], "intensity": 400.0,
             "spot": {"innerConeAngle": 0.3, "outerConeAngle": 0.45}},
            {"name": "fill", "type": "point", "color": [0.8, 0.85, 1.0], "intensity": 120.0}]}},
        "scene": 0,
        "scenes": [{"name": "studio", "nodes": [0, 1, 2, 3, 4, 5, 6]}],
        "nodes": [
            {"name": "ground", "mesh": 0},
            {"name": "box", "mesh": 1, "translation": [-1.2, 0.5, 0.0]},
            {"name": "gem", "mesh": 2, "translation": [1.5, 1.2, 0.5]},
            {"name": "pillar_left", "mesh": 3, "translation": [-2.5, 1.0, -2.5], "scale": [0.5, 2.0, 0.5]},
            {"name": "pillar_right", "mesh": 3, "translation": [2.5, 1.0, -2.5], "scale": [0.5, 2.0, 0.5]},
            {"name": "camera", "camera": 0, "translation": [0.0, 2.5, 8.0], "rotation": look_at((0, 2.5, 8), (0, 0.8, 0))},
            {"name": "lights", "children": [7, 8]},
            {"name": "key_spot", "translation": [3.0, 5.0, 3.0], "rotation": look_at((3, 5, 3), (0, 0.5, 0)),
             "extensions": {"KHR_lights_punctual": {"light": 0}}},
            {"name": "fill", "translation": [-4.0, 3.0, 4.0], "extensions": {"KHR_lights_punctual": {"light": 1}}},
        ],
        "cameras": [{"name": "camera", "type": "perspective",
                     "perspective": {"yfov": 0.6, "aspectRatio": 1.5, "znear": 0.1, "zfar": 100.0}}],
        "meshes": meshes,
        "materials": [
            {"name": "ground_checker", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0.0,
                                                                 "roughnessFactor": 1.0}},
            {"name": "red_plastic", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.1, 0.08, 1.0], "metallicFactor": 0.0,
                                                              "roughnessFactor": 0.4}},
            {"name": "glass", "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": 0.0,
                                                        "roughnessFactor": 0.0},
             "extensions": {"KHR_materials_transmission": {"transmissionFactor": 1.0}}},
            {"name": "gold", "pbrMetallicRoughness": {"baseColorFactor": [1.0, 0.78, 0.34, 1.0], "metallicFactor": 1.0,
                                                       "roughnessFactor": 0.25}},
        ],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}],
        "images": [{"name": "checker", "bufferView": image_view, "mimeType": "image/png"}],
        "animations": [{"name": "turn_and_bob",
                        "samplers": [{"input": times, "output": turns, "interpolation": "LINEAR"},
                                     {"input": times, "output": bob, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}},
                                     {"sampler": 1, "target": {"node": 2, "path": "translation"}}]}],
        "bufferViews": buffer.views,
        "accessors": buffer.accessors,
        "buffers": [{"byteLength": len(buffer.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(buffer.data)).decode()}],
    }
    with open("scenes/studio.gltf", "w", newline="\n") as out:
        json.dump(document, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
