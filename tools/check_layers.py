#!/usr/bin/env python3
"""Checks the include graph of the program's code against its layers.

A module is a header and its implementation files: dir/name.h with dir/name.cpp and any dir/name_part.cpp, such
as the platform implementations dir/name_win32.cpp and dir/name_posix.cpp. Folders are layers, lowest first; inside
app/ the modules have layers of their own. A module may include modules of its own layer or below, and the modules
may form no cycle.

    tools/check_layers.py [ROOT]           prints each fault and exits 1, or exits 0 silently
    tools/check_layers.py --graph [ROOT]   prints each module with the modules it includes
"""
import pathlib
import re
import sys

# Lowest first. resources/ holds only the resource ids, which the resource script and app/ share.
FOLDER_LAYERS = ["base", "resources", "zip", "install", "app"]

# Inside app/, lowest first: windows, controls, forms, the two forms of the program, the application, start-up.
# The pure rules and the platform services that the forms call sit with the layer that first needs them.
APP_LAYERS = {
    "window": ["window", "messages", "error_boundary", "gdi", "dialog_template", "error_text"],
    "control": ["control", "control_ids", "bc_button_look", "bc_button", "bit_btn", "edit", "image", "label",
                "list_box", "painted_button", "rich_memo", "rtf_pictures", "speed_button", "wic_image", "select_directory_dialog",
                "com_init", "registry_reader", "game_folder", "game_folder_lookup"],
    "form": ["form"],
    "forms": ["form1", "about_form"],
    "application": ["application", "error_box"],
    "startup": ["startup", "main"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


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


def layer_of(module: str):
    folder, name = module.split("/", 1)
    rank = FOLDER_LAYERS.index(folder) * 100
    if folder != "app":
        return rank, None
    for index, (layer, names) in enumerate(APP_LAYERS.items()):
        if name in names:
            return rank + index, layer
    return None, None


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
    # A name left in the table after its module went would quietly admit a new module of that name anywhere.
    for layer, names in APP_LAYERS.items():
        for name in names:
            if f"app/{name}" not in graph:
                faults.append(f"app/{name}: placed in layer {layer} but no such module")
    for module in sorted(graph):
        rank, _ = layer_of(module)
        if rank is None:
            faults.append(f"{module}: module has no layer in app/; place it in tools/check_layers.py")
            continue
        for target in sorted(graph[module]):
            if target.split("/", 1)[0] not in FOLDER_LAYERS:
                faults.append(f"{module} includes {target}, which is outside the program's layers")
                continue
            target_rank, _ = layer_of(target)
            if target_rank is not None and target_rank > rank:
                faults.append(f"{module} includes {target}, a layer above it")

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


def main() -> int:
    args = sys.argv[1:]
    show_graph = bool(args) and args[0] == "--graph"
    if show_graph:
        args = args[1:]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    graph = include_graph(root)
    if show_graph:
        for module in sorted(graph):
            print(f"{module}: {' '.join(sorted(graph[module]))}")
        return 0
    faults = check(graph)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
