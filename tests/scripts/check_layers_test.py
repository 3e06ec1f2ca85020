#!/usr/bin/env python3
"""The layering check passes a tree that keeps the order and names each include that breaks it."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers"

# A small tree that keeps the order: every include goes down or stays in place.
GOOD = {
    "platform/base/types.h": "",
    "platform/gdi/dc.h": '#include "platform/base/types.h"\n',
    "platform/gdi/dc_p.h": "",
    "platform/gdi/dc.cpp": '#include "platform/gdi/dc.h"\n#include "dc_p.h"\n#include <vector>\n',
    "platform/text/fonts.h": '#include "platform/gdi/dc.h"\n',
    "storage/storage.h": '#include "platform/text/fonts.h"\n',
    "graphics/dib.h": '#include "storage/storage.h"\n#include "platform/gdi/dc.h"\n',
    "expression/lexeme.h": "",
    "expression/expression.cpp": '#include "expression/lexeme.h"\n',
    "model/record.h": '#include "expression/lexeme.h"\n#include "graphics/dib.h"\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_a_tree_in_order_passes(self):
        self.assertEqual(run(GOOD), (0, ""))

    def test_each_wrong_include_is_named(self):
        cases = [
            # (file, its text, what the report names)
            ("graphics/blend.cpp", '#include "model/record.h"\n',
             "graphics/blend.cpp:1: model/record.h: graphics may not include model"),
            ("platform/gdi/bitmap.cpp", '\n#include "platform/text/fonts.h"\n',
             "platform/gdi/bitmap.cpp:2: platform/text/fonts.h: platform/gdi may not include "
             "platform/text"),
            ("platform/base/ini.cpp", '#include "storage/storage.h"\n',
             "platform/base may not include storage"),
            ("expression/tables.cpp", '#include "platform/base/types.h"\n',
             "expression may not include platform/base"),
            ("storage/file.cpp", '#include "expression/lexeme.h"\n',
             "storage may not include expression"),
            ("platform/text/rtf.cpp", '#include "platform/gdi/dc_p.h"\n',
             "platform/text/rtf.cpp:1: platform/gdi/dc_p.h: private to platform/gdi"),
            ("model/prt.cpp", '#  include <platform/gdi/dc_p.h>\n', "private to platform/gdi"),
            ("model/other.cpp", '#include "model/gone.h"\n', "names no file under src/"),
            ("tools/tool.cpp", "", "tools/tool.cpp: lies in no folder or room"),
            ("platform/cloud/sky.h", "", "platform/cloud/sky.h: lies in no folder or room"),
        ]
        for name, text, expected in cases:
            with self.subTest(name=name):
                code, report = run({**GOOD, name: text})
                self.assertEqual(code, 1, report)
                self.assertIn(expected, report)
                self.assertEqual(len(report.splitlines()), 1, report)


if __name__ == "__main__":
    unittest.main()
