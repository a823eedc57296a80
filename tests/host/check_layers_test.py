"""Checks that the layer check finds what it is there to find, on small trees written for each case, each with a
design note whose table places its files.

  python3 check_layers_test.py
"""
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the check
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402


def note(*entries: str, prose: str = "") -> str:
    """A design note whose table has one row for each entry."""
    rows = "".join(f"| Behaviour {n} | {entry} |\n" for n, entry in enumerate(entries))
    return f"# Design\n\n{prose}\n\n| Behaviour | Files |\n|---|---|\n{rows}\nAfter the table.\n"


# A note that places every file of the layers' folders.
EVERY_FOLDER = note(*(f"`{folder}/`" for folder in check_layers.FOLDER_LAYERS))


class CheckLayersTest(unittest.TestCase):
    def faults(self, files: dict) -> list:
        """The faults of a tree that holds the layers' folders, every module that a folder's tier table names,
        empty, a design note that places every file of the layers, and then the given files; a case may give a note
        of its own, or None for none."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for layer in check_layers.FOLDER_LAYERS:
                (root / layer).mkdir()
            tree = {f"{folder}/{name}.h": "" for folder, tiers in check_layers.INNER_TIERS.items()
                    for names in tiers for name in names}
            tree[check_layers.NOTE] = EVERY_FOLDER
            tree.update(files)
            for name, text in tree.items():
                if text is None:
                    continue
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            return check_layers.check(check_layers.include_graph(root)) + check_layers.check_map(root)

    def test_layered_tree_passes(self):
        self.assertEqual(self.faults({
            "base/errors.h": "",
            "resources/resource_ids.h": "",
            "zip/reader.h": '#include "base/errors.h"\n',
            "install/steps.h": '#include "zip/reader.h"\n',
            "gui/window.h": '#include "base/errors.h"\n#include "resources/resource_ids.h"\n',
            "gui/gdi.h": '#include "gui/window.h"\n',
            "gui/form.cpp": '#include "gui/control.h"\n#include "gui/edit.h"\n#include "gui/gdi.h"\n',
            "gui/edit.h": '#include "gui/control.h"\n',
            "app/form1.h": '#include "gui/gdi.h"\n#include "install/steps.h"\n#include <windows.h>\n',
            "app/main.cpp": '#include "app/form1.h"\n#include "version.h"\n',
        }), [])

    def test_faults(self):
        cases = [
            ("a folder that includes one above it",
             {"zip/reader.h": "", "zip/reader.cpp": '#include "install/steps.h"\n', "install/steps.h": ""},
             ["zip/reader includes install/steps, but zip/ does not build on install/"]),
            ("the toolkit that includes the program",
             {"gui/window.cpp": '#include "app/form1.h"\n'},
             ["gui/window includes app/form1, but gui/ does not build on app/"]),
            ("the toolkit that includes the installation",
             {"gui/window.cpp": '#include "install/steps.h"\n', "install/steps.h": ""},
             ["gui/window includes install/steps, but gui/ does not build on install/"]),
            ("a tier of a folder that includes one above it",
             {"app/form1.cpp": '#include "app/application.h"\n'},
             ["app/form1 includes app/application, a tier above it"]),
            ("a toolkit service that includes a control",
             {"gui/wic_image.cpp": '#include "gui/bit_btn.h"\n'},
             ["gui/wic_image includes gui/bit_btn, a tier above it"]),
            ("a control kind that includes the form",
             {"gui/edit.cpp": '#include "gui/form.h"\n'},
             ["gui/edit includes gui/form, a tier above it"]),
            ("a folder's ground that includes one of its tiers",
             {"app/error_box.cpp": '#include "app/application.h"\n'},
             ["app/error_box includes app/application, a tier above it"]),
            ("a cycle closed through a platform implementation file",
             {"zip/a.h": "", "zip/a_win32.cpp": '#include "zip/b.h"\n', "zip/b.h": '#include "zip/a.h"\n'},
             ["cycle: zip/a <-> zip/b"]),
            ("a cycle inside the toolkit's ground",
             {"gui/a.h": '#include "gui/b.h"\n', "gui/b.cpp": '#include "gui/a.h"\n', "gui/b.h": ""},
             ["cycle: gui/a <-> gui/b"]),
            ("program code that includes test code",
             {"zip/a.h": '#include "tests/host/fixture.h"\n', "tests/host/fixture.h": ""},
             ["zip/a includes tests/host/fixture, which is outside the program's layers"]),
        ]
        for fault, files, expected in cases:
            with self.subTest(fault):
                self.assertEqual(self.faults(files), expected)

    def test_map_faults(self):
        files = {"zip/reader.h": "", "zip/reader.cpp": "", "zip/reader_win32.cpp": "", "install/steps.h": "",
                 "resources/DorarAddons.rc": "", "tools/pack_check/check.cpp": ""}
        cases = [
            ("a note whose exact names, patterns and folders place every file",
             note("`zip/reader*`", "`install/steps.h`", "`resources/`", "`app/`, `gui/`"),
             []),
            ("a note that names a file that does not exist",
             note("`zip/reader*`", "`install/steps.h`, `install/gone.cpp`", "`resources/`", "`app/`, `gui/`"),
             ["docs/design.md names install/gone.cpp, which does not exist"]),
            ("a pattern and a folder that match nothing, outside the table too",
             note("`zip/reader*`", "`install/steps.h`", "`resources/`", "`app/`, `gui/`",
                  prose="The old copy in `install/copy*` and the checks in `tools/checks/`."),
             ["docs/design.md names install/copy*, which does not exist",
              "docs/design.md names tools/checks/, which does not exist"]),
            ("a source file that the table omits",
             note("`zip/reader.*`", "`install/steps.h`", "`resources/`", "`app/`, `gui/`"),
             ["zip/reader_win32.cpp belongs to no entry of the table in docs/design.md"]),
            ("a source file that only the prose names",
             note("`zip/reader*`", "`resources/`", "`app/`, `gui/`", prose="The steps, `install/steps.h`."),
             ["install/steps.h belongs to no entry of the table in docs/design.md"]),
        ]
        for fault, text, expected in cases:
            with self.subTest(fault):
                self.assertEqual(self.faults({**files, check_layers.NOTE: text}), expected)

    def test_tree_without_note(self):
        self.assertEqual(self.faults({check_layers.NOTE: None}), ["docs/design.md: missing"])

    def test_table_name_without_module(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "app").mkdir()
            faults = check_layers.check(check_layers.include_graph(pathlib.Path(folder)))
        self.assertIn("app/form1: placed in tier 1 of app/ but no such module", faults)

    def test_graph_of_folders(self):
        graph = {"zip/reader": {"base/errors"}, "gui/window": {"base/errors", "gui/gdi"}, "gui/gdi": set(),
                 "app/form1": {"gui/window", "install/steps", "app/error_box"}, "install/steps": {"zip/reader"},
                 "base/errors": set(), "app/error_box": set()}
        self.assertEqual(check_layers.folder_graph(graph), {
            "base": set(), "resources": set(), "zip": {"base"}, "install": {"zip"}, "gui": {"base"},
            "app": {"gui", "install"}})


if __name__ == "__main__":
    unittest.main()
