"""Checks that the layer check finds what it is there to find, on small trees written for each case.

  python3 check_layers_test.py
"""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402


class CheckLayersTest(unittest.TestCase):
    def faults(self, files: dict) -> list:
        """The faults of a tree that holds every module of app/'s table, empty, and then the given files."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            tree = {f"app/{name}.h": "" for names in check_layers.APP_LAYERS.values() for name in names}
            tree.update(files)
            for name, text in tree.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            return check_layers.check(check_layers.include_graph(root))

    def test_layered_tree_passes(self):
        self.assertEqual(self.faults({
            "base/errors.h": "",
            "zip/reader.h": '#include "base/errors.h"\n',
            "install/steps.h": '#include "zip/reader.h"\n',
            "app/form.h": '#include "app/window.h"\n#include "install/steps.h"\n#include <windows.h>\n',
        }), [])

    def test_faults(self):
        cases = [
            ("a folder that includes one above it",
             {"zip/reader.h": "", "zip/reader.cpp": '#include "install/steps.h"\n', "install/steps.h": ""},
             ["zip/reader includes install/steps, a layer above it"]),
            ("an app/ layer that includes one above it",
             {"app/window.cpp": '#include "app/form.h"\n'},
             ["app/window includes app/form, a layer above it"]),
            ("a cycle closed through a platform implementation file",
             {"zip/a.h": "", "zip/a_win32.cpp": '#include "zip/b.h"\n', "zip/b.h": '#include "zip/a.h"\n'},
             ["cycle: zip/a <-> zip/b"]),
            ("program code that includes test code",
             {"zip/a.h": '#include "tests/host/fixture.h"\n', "tests/host/fixture.h": ""},
             ["zip/a includes tests/host/fixture, which is outside the program's layers"]),
            ("an app/ module missing from the table",
             {"app/stray.h": ""},
             ["app/stray: module has no layer in app/; place it in tools/check_layers.py"]),
        ]
        for fault, files, expected in cases:
            with self.subTest(fault):
                self.assertEqual(self.faults(files), expected)

    def test_table_name_without_module(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "app").mkdir()
            faults = check_layers.check(check_layers.include_graph(pathlib.Path(folder)))
        self.assertIn("app/window: placed in layer window but no such module", faults)


if __name__ == "__main__":
    unittest.main()
