#!/usr/bin/env python3
"""Checks the include graph of the program's code against its layers, and the design note's map against the tree.

A module is a header and its implementation files: dir/name.h with dir/name.cpp and any dir/name_part.cpp, such
as the platform implementations dir/name_win32.cpp and dir/name_posix.cpp. The top-level folders are the layers; a
module may include modules of its own folder and of the folders that its folder builds on, and the modules may
form no cycle. Inside a folder the modules are free among themselves, unless the folder's short table below puts
some of them above the rest.

The design note (docs/design.md) is the newcomer's map: every path it names must exist, and every source file of
the program's layers must belong to an entry of its table of where each behaviour lives.

    tools/check_layers.py [ROOT]           prints each fault and exits 1, or exits 0 silently
    tools/check_layers.py --graph [ROOT]   prints which folders each folder includes, then each module with the
                                           modules it includes
"""
import fnmatch
import pathlib
import re
import sys

# The layers, lowest first, each with the folders that it builds on and so may include. resources/ holds only the
# resource ids, which the resource script and the windows share. The window toolkit in gui/ and the installation
# stand side by side: neither knows the other, and only the program in app/ brings them together.
FOLDER_LAYERS = {
    "base": [],
    "resources": [],
    "zip": ["base"],
    "install": ["base", "resources", "zip"],
    "gui": ["base", "resources"],
    "app": ["base", "resources", "zip", "install", "gui"],
}

# Tiers above a folder's ground, lowest first; the folder's modules that no tier names are its ground.
INNER_TIERS = {
    # Windows, drawing and the services first; then the controls, every kind on the control base; then the form,
    # which holds controls and sees them only through that base.
    "gui": [["control", "painted_button", "bc_button", "bit_btn", "edit", "image", "label", "list_box", "rich_memo",
             "speed_button"],
            ["form"]],
    # The rules, the folder lookup and the error box first; then the two windows; then the application object that
    # runs them, with the start-up order; then the entry.
    "app": [["form1", "about_form"], ["application"], ["main"]],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

NOTE = "docs/design.md"
# A path in the note: a name in backquotes that starts at a folder of the tree, such as `zip/unzipper.h`, a pattern
# such as `install/install_steps*` (a "*" stands for any part of one name), or a folder such as `tools/pack_check/`,
# which takes in everything below it.
NOTE_PATH = re.compile(r"`([A-Za-z0-9_][^`\s:]*/[^`\s:]*)`")
# The table of where each behaviour lives: the rows under the header row that names the files' column.
TABLE_HEADER = re.compile(r"^\|\s*Behaviour\s*\|\s*Files\s*\|\s*$")
# The program's source files, which the table must place.
SOURCE_SUFFIXES = {".h", ".cpp", ".rc"}


def module_of(path: pathlib.Path, root: pathlib.Path) -> str:
    rel = path.relative_to(root)
    stem = rel.stem
    if path.suffix == ".cpp" and not path.with_suffix(".h").exists():
        # The longest header name that the file's name extends with "_part".
        parts = stem.split("_")
        for count in range(len(parts) - 1, 0, -1):
            candidate = "_".join(parts[:count])
            if (path.parent / (candidate + ".h")).exists():
                stem = candidate
                break
    return f"{rel.parent.as_posix()}/{stem}"


def tier_of(module: str) -> int:
    folder, name = module.split("/", 1)
    return next((index + 1 for index, names in enumerate(INNER_TIERS.get(folder, [])) if name in names), 0)


def include_graph(root: pathlib.Path) -> dict:
    graph = {}
    for folder in FOLDER_LAYERS:
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            module = module_of(path, root)
            edges = graph.setdefault(module, set())
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if not (root / target).exists():
                    continue
                target_module = module_of(root / target, root)
                if target_module != module:
                    edges.add(target_module)
    return graph


def check(graph: dict) -> list:
    faults = []
    # A name left in a table after its module went would quietly admit a new module of that name to the tier.
    for folder, tiers in INNER_TIERS.items():
        for tier, names in enumerate(tiers, start=1):
            for name in names:
                if f"{folder}/{name}" not in graph:
                    faults.append(f"{folder}/{name}: placed in tier {tier} of {folder}/ but no such module")
    for module in sorted(graph):
        folder = module.split("/", 1)[0]
        for target in sorted(graph[module]):
            target_folder = target.split("/", 1)[0]
            if target_folder not in FOLDER_LAYERS:
                faults.append(f"{module} includes {target}, which is outside the program's layers")
            elif target_folder != folder and target_folder not in FOLDER_LAYERS[folder]:
                faults.append(f"{module} includes {target}, but {folder}/ does not build on {target_folder}/")
            elif target_folder == folder and tier_of(target) > tier_of(module):
                faults.append(f"{module} includes {target}, a tier above it")

    # Cycles: Tarjan's strongly connected components; any component of two or more modules is a cycle.
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, ()):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                faults.append("cycle: " + " <-> ".join(sorted(component)))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return faults


def note_paths(text: str) -> list:
    return NOTE_PATH.findall(text)


def table_entries(text: str) -> list:
    """The paths in the rows of the note's table, in order."""
    entries, in_table = [], False
    for line in text.splitlines():
        if TABLE_HEADER.match(line):
            in_table = True
        elif in_table and line.startswith("|"):
            entries += note_paths(line)
        elif in_table:
            break
    return entries


def matches(entry: str, path: str) -> bool:
    """Whether the relative path belongs to the entry: the file itself, a file the pattern names, or anything below
    the folder."""
    if entry.endswith("/"):
        return path.startswith(entry)
    return path.count("/") == entry.count("/") and fnmatch.fnmatchcase(path, entry)


def named_path_exists(root: pathlib.Path, entry: str) -> bool:
    if entry.endswith("/"):
        return (root / entry).is_dir()
    if "*" in entry:
        return any(root.glob(entry))
    return (root / entry).exists()


def check_map(root: pathlib.Path) -> list:
    note = root / NOTE
    if not note.is_file():
        return [f"{NOTE}: missing"]
    text = note.read_text(encoding="utf-8")
    faults = [f"{NOTE} names {entry}, which does not exist"
              for entry in dict.fromkeys(note_paths(text)) if not named_path_exists(root, entry)]
    entries = table_entries(text)
    for folder in FOLDER_LAYERS:
        for path in sorted((root / folder).rglob("*")):
            relative = path.relative_to(root).as_posix()
            if path.suffix in SOURCE_SUFFIXES and not any(matches(entry, relative) for entry in entries):
                faults.append(f"{relative} belongs to no entry of the table in {NOTE}")
    return faults


def folder_place(folder: str) -> int:
    return list(FOLDER_LAYERS).index(folder) if folder in FOLDER_LAYERS else len(FOLDER_LAYERS)


def folder_graph(graph: dict) -> dict:
    folders = {folder: set() for folder in FOLDER_LAYERS}
    for module, targets in graph.items():
        folder = module.split("/", 1)[0]
        folders[folder].update(target.split("/", 1)[0] for target in targets)
        folders[folder].discard(folder)
    return folders


def main() -> int:
    args = sys.argv[1:]
    show_graph = bool(args) and args[0] == "--graph"
    if show_graph:
        args = args[1:]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    graph = include_graph(root)
    if show_graph:
        for folder, targets in folder_graph(graph).items():
            print(f"{folder}/: {' '.join(sorted(targets, key=folder_place))}")
        print()
        for module in sorted(graph):
            print(f"{module}: {' '.join(sorted(graph[module]))}")
        return 0
    faults = check(graph) + check_map(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
