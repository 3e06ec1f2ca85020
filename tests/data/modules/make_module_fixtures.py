#!/usr/bin/env python3
"""Writes the small module fixtures of the resource tests into this folder:

  sample.ico  an icon file with two 32-bit images (16x16 red, 32x32 green)
  icons.dll   a PE32 module of one ".rsrc" section and no code: icon groups "MAINICON"
              (icons 1 and 2) and 101 (icon 3), and a resource of type "DATA" named "HELLO"
              holding the bytes "hello" (every resource in language 1033)

Run it again to rebuild them; the output is the same every time.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
LANG = 1033
RT_ICON = 3
RT_GROUP_ICON = 14


def icon_image(size, bgra):
    """A Windows icon image: BITMAPINFOHEADER (height doubled), 32-bit pixels, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes(bgra) * (size * size)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def dir_entry(size, data):
    """First 12 bytes shared by icon-file entries and group entries."""
    return struct.pack("<BBBBHHI", size % 256, size % 256, 0, 0, 1, 32, len(data))


def write_ico(path, images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += dir_entry(size, data) + struct.pack("<I", offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def group(entries):
    out = struct.pack("<HHH", 0, 1, len(entries))
    for icon_id, size, data in entries:
        out += dir_entry(size, data) + struct.pack("<H", icon_id)
    return out


def sort_key(key):
    # Named entries first (by name), then numbered ones ascending, as Windows lays them out.
    return (0, key, 0) if isinstance(key, str) else (1, "", key)


def build_rsrc(tree, section_rva):
    """tree: {type: {name: {lang: bytes}}} -> bytes of a resource section."""
    # Directories breadth-first, then the data entries, the names and the data.
    order = []
    queue = [(tree, 0)]
    while queue:
        node, level = queue.pop(0)
        order.append((node, level))
        if level < 2:
            for key in sorted(node, key=sort_key):
                queue.append((node[key], level + 1))
    offsets = {}
    pos = 0
    for node, level in order:
        offsets[id(node)] = pos
        pos += 16 + 8 * len(node)
    leaves = []
    for node, level in order:
        if level == 2:
            for key in sorted(node, key=sort_key):
                leaves.append((node, key))
    data_entry_at = {}
    for node, key in leaves:
        data_entry_at[(id(node), key)] = pos
        pos += 16
    names = {}
    for node, level in order:
        for key in node:
            if isinstance(key, str) and key not in names:
                names[key] = pos
                pos += 2 + 2 * len(key)
    pos = (pos + 7) & ~7
    data_at = {}
    for node, key in leaves:
        data_at[(id(node), key)] = pos
        pos += (len(node[key]) + 7) & ~7
    out = bytearray(pos)
    for node, level in order:
        at = offsets[id(node)]
        named = sum(1 for k in node if isinstance(k, str))
        struct.pack_into("<IIHHHH", out, at, 0, 0, 4, 0, named, len(node) - named)
        for i, key in enumerate(sorted(node, key=sort_key)):
            name_field = (0x80000000 | names[key]) if isinstance(key, str) else key
            if level < 2:
                target = 0x80000000 | offsets[id(node[key])]
            else:
                target = data_entry_at[(id(node), key)]
            struct.pack_into("<II", out, at + 16 + 8 * i, name_field, target)
    for node, key in leaves:
        data = node[key]
        struct.pack_into("<IIII", out, data_entry_at[(id(node), key)],
                         section_rva + data_at[(id(node), key)], len(data), 0, 0)
        out[data_at[(id(node), key)]:data_at[(id(node), key)] + len(data)] = data
    for key, at in names.items():
        struct.pack_into("<H", out, at, len(key))
        out[at + 2:at + 2 + 2 * len(key)] = key.encode("utf-16-le")
    return bytes(out)


def write_pe(path, tree):
    file_align, section_align, rva = 0x200, 0x1000, 0x1000
    rsrc = build_rsrc(tree, rva)
    raw_size = (len(rsrc) + file_align - 1) // file_align * file_align
    image_size = rva + (len(rsrc) + section_align - 1) // section_align * section_align
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, 64)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 224, 0x2102)
    opt = bytearray(224)
    struct.pack_into("<HBBIIIIII", opt, 0, 0x10B, 1, 0, 0, 0, 0, 0, 0, 0)
    struct.pack_into("<IIIHHHHHHIIII", opt, 28, 0x10000000, section_align, file_align,
                     4, 0, 0, 0, 4, 0, 0, image_size, file_align, 0)
    struct.pack_into("<HH", opt, 68, 2, 0)  # subsystem, DLL characteristics
    struct.pack_into("<II", opt, 88, 0, 16)  # loader flags, number of data directories
    struct.pack_into("<II", opt, 96 + 2 * 8, rva, len(rsrc))  # the resource directory
    section = struct.pack("<8sIIIIIIHHI", b".rsrc", len(rsrc), rva, raw_size, file_align,
                          0, 0, 0, 0, 0x40000040)
    head = bytes(dos) + coff + bytes(opt) + section
    head += bytes(file_align - len(head))
    with open(path, "wb") as f:
        f.write(head + rsrc + bytes(raw_size - len(rsrc)))


def main():
    red16 = icon_image(16, (0, 0, 255, 255))
    green32 = icon_image(32, (0, 255, 0, 255))
    blue16 = icon_image(16, (255, 0, 0, 255))
    red32 = icon_image(32, (0, 0, 255, 255))
    write_ico(os.path.join(HERE, "sample.ico"), [(16, red16), (32, green32)])
    tree = {
        RT_ICON: {1: {LANG: red16}, 2: {LANG: red32}, 3: {LANG: blue16}},
        RT_GROUP_ICON: {
            "MAINICON": {LANG: group([(1, 16, red16), (2, 32, red32)])},
            101: {LANG: group([(3, 16, blue16)])},
        },
        "DATA": {"HELLO": {LANG: b"hello"}},
    }
    write_pe(os.path.join(HERE, "icons.dll"), tree)


if __name__ == "__main__":
    main()
