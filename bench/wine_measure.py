#!/usr/bin/env python3
"""Times the Windows driver against the plain Win32 loop under Wine, and counts the Win32 file calls that each makes
per entry.

  wine_measure.py DRIVER LOOP DATA RUNS

DATA holds the archives pack.zip, small.zip, folders-2000.zip, trace.zip and trace-folders.zip (bench/make_archive.py)
and takes the output folders.
Run inside a Wine session (tools/with-wine.sh), so that every program starts against the one wineserver already
up. First both programs extract each archive once and must give the same files: names, bytes, modification times
and attributes. Then, per archive, RUNS runs of each program, alternating (the order swapped every run), each
into a fresh, empty folder (emptied and synced outside the timing); prints the median wall times and the ratio of
the driver's median to the loop's. Last, each program extracts trace.zip under Wine's relay trace, once into an
existing folder that holds nothing and once more over the files it wrote, and trace-folders.zip (40 folders) into an
empty folder, and the Win32 file calls that concern the output are counted per entry (see FILE_CALLS).
"""
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import zipfile

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the measurement
from measure import run, windows_path  # noqa: E402

WINE = "/usr/lib/wine/wine64"
# The driver may take at most this share of the plain loop's median time, on each archive.
TARGET_RATIO = 1.10
# Win32 file calls per entry for a new file in a folder that already exists; a replaced file may add two: the look
# at what stands under its name, and the partial file's rename through its handle. A new folder: made, then opened,
# looked at (a file of its name keeps its own time), its time and attributes set in one call, and closed.
TARGET_CALLS_NEW = 5
TARGET_CALLS_REPLACED = TARGET_CALLS_NEW + 2
TARGET_CALLS_FOLDER = 5

# The kernel32 and KernelBase functions that reach the file system (each a round trip to the wineserver under
# Wine, a pass through the file-system filters on Windows), by how they name what they touch: a path as first
# argument, or a handle. A call counts when it names the output folder or something in it, or a handle that
# CreateFileW gave for such a name; so the archive's own opening, reads, seeks and closing are left out. A call
# made inside another counted call (a forwarder, a helper built on another) counts once, as the outer one.
# Functions that only compute (GetFullPathNameW, DosDateTimeToFileTime) are no file calls.
BY_NAME = {
    "CreateFileW", "CreateFileA", "CreateFile2", "GetFileAttributesW", "GetFileAttributesA", "GetFileAttributesExW",
    "SetFileAttributesW", "SetFileAttributesA", "CreateDirectoryW", "CreateDirectoryA", "CreateDirectoryExW",
    "RemoveDirectoryW", "DeleteFileW", "DeleteFileA", "MoveFileW", "MoveFileExW", "MoveFileWithProgressW",
    "ReplaceFileW", "CopyFileW", "CopyFileExW", "FindFirstFileW", "FindFirstFileExW",
}
BY_HANDLE = {
    "WriteFile", "WriteFileEx", "ReadFile", "ReadFileEx", "CloseHandle", "SetFileTime", "GetFileTime",
    "SetFileInformationByHandle", "GetFileInformationByHandle", "GetFileInformationByHandleEx", "SetFilePointer",
    "SetFilePointerEx", "GetFileSize", "GetFileSizeEx", "SetEndOfFile", "FlushFileBuffers", "GetFileType",
}
FILE_CALLS = BY_NAME | BY_HANDLE
CREATES = {"CreateFileW", "CreateFileA", "CreateFile2"}
INVALID_HANDLE = {0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF}

# "0138:Call KERNEL32.CreateFileW(00cd6400 L"Z:\\out\\f.txt",c0000000,...) ret=1400076e2"
CALL = re.compile(r'^([0-9a-f]+):Call ([\w.-]+)\.(\w+)\((.*)\) ret=[0-9a-f]+$')
# "0138:Ret  KERNEL32.CreateFileW() retval=00000034 ret=1400076e2"
RET = re.compile(r'^([0-9a-f]+):Ret  ([\w.-]+)\.(\w+)\(\) retval=([0-9a-f]+) ret=[0-9a-f]+$')
# One argument: a number, for a string pointer followed by the string as relay shows it.
ARGUMENT = re.compile(r'([0-9a-f]+)(?: L?"((?:[^"\\]|\\.)*)")?')


def file_calls(trace_path, output_root):
    """Counts, by function, the file calls in a relay trace that concern the folder output_root (a Windows path)
    or what lies in it."""
    root = output_root.lower()

    def under_root(name):
        name = name.replace("\\\\", "\\").lower()
        if name.startswith("\\\\?\\"):
            name = name[4:]
        return name == root or name.startswith(root + "\\")

    counts = collections.Counter()
    stacks = collections.defaultdict(list)  # per thread, the open calls: (function, a file call?, names the output?)
    output_handles = set()
    with open(trace_path, errors="replace") as trace:
        for line in trace:
            call = CALL.match(line)
            if call:
                thread, module, function, arguments = call.groups()
                stack = stacks[thread]
                is_file_call = module.upper() in ("KERNEL32", "KERNELBASE") and function in FILE_CALLS
                counted = False
                names_output = False
                if is_file_call and not any(entry[1] for entry in stack):
                    first = ARGUMENT.match(arguments)
                    if first and function in BY_NAME:
                        names_output = first.group(2) is not None and under_root(first.group(2))
                        counted = names_output
                    elif first and function in BY_HANDLE:
                        handle = int(first.group(1), 16)
                        counted = handle in output_handles
                        if counted and function == "CloseHandle":
                            output_handles.discard(handle)
                    if counted:
                        counts[function] += 1
                stack.append((function, is_file_call, names_output))
                continue
            ret = RET.match(line)
            if ret:
                thread, module, function, value = ret.groups()
                stack = stacks[thread]
                while stack:
                    opened, _, names_output = stack.pop()
                    if opened == function:
                        break
                else:
                    continue
                if function in CREATES and names_output and int(value, 16) not in INVALID_HANDLE:
                    output_handles.add(int(value, 16))
    return counts


def same_files(first, second):
    """The differences between two extracted trees: names, and for files their bytes, modification time, mode and
    Wine's stored DOS attributes; for folders their mode (their time changes with every file made in them)."""
    def tree(root):
        found = {}
        for folder, folders, files in os.walk(root):
            for name in folders + files:
                path = os.path.join(folder, name)
                status = os.lstat(path)
                try:
                    dos = os.getxattr(path, "user.DOSATTRIB")
                except OSError:
                    dos = None
                if name in files:
                    found[os.path.relpath(path, root)] = (path, status.st_mtime_ns, status.st_mode, dos)
                else:
                    found[os.path.relpath(path, root)] = (None, None, status.st_mode, dos)
        return found

    a, b = tree(first), tree(second)
    problems = [f"only in one: {name}" for name in sorted(a.keys() ^ b.keys())]
    for name in sorted(a.keys() & b.keys()):
        (path_a, *rest_a), (path_b, *rest_b) = a[name], b[name]
        if rest_a != rest_b:
            problems.append(f"{name}: time, mode or attributes differ: {rest_a} vs {rest_b}")
        elif path_a:
            with open(path_a, "rb") as file_a, open(path_b, "rb") as file_b:
                if file_a.read() != file_b.read():
                    problems.append(f"{name}: bytes differ")
    return len(a), problems


def fresh(folder, *inside):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in inside:
        os.makedirs(os.path.join(folder, name))


def main():
    driver, loop, data = sys.argv[1:4]
    runs = int(sys.argv[4])
    archives = {"pack-shaped archive": os.path.join(data, "pack.zip"),
                "2,000 small files": os.path.join(data, "small.zip"),
                "2,000 empty folders": os.path.join(data, "folders-2000.zip")}
    trace_archive = os.path.join(data, "trace.zip")
    trace_folders = os.path.join(data, "trace-folders.zip")
    programs = {"unzipper.exe (driver)": driver, "win32_loop.exe": loop}

    def command(program, archive, out):
        return [WINE, programs[program], windows_path(archive), windows_path(out)]

    outs = {name: os.path.join(data, f"wine-out-{n}") for n, name in enumerate(programs)}

    # The loop is a yardstick only if it writes what the driver writes.
    for archive in [*archives.values(), trace_archive, trace_folders]:
        for name, out in outs.items():
            fresh(out)
            run(command(name, archive, out))
        count, problems = same_files(*outs.values())
        if problems:
            sys.exit(f"{os.path.basename(archive)}: the loop's files differ from the driver's:\n  "
                     + "\n  ".join(problems[:20]))
        print(f"{os.path.basename(archive)}: same {count:,} files and folders from both programs "
              "(names, bytes, times, attributes)")

    driver_name, loop_name = programs
    for title, archive in archives.items():
        wall = {name: [] for name in programs}
        order = list(programs)
        for _ in range(runs):
            for name in order:
                fresh(outs[name])
                subprocess.run(["sync"])
                wall[name].append(run(command(name, archive, outs[name]))[0])
            order.reverse()
        entries = len(zipfile.ZipFile(archive).infolist())
        print(f"\n{title}: {entries:,} entries, {os.path.getsize(archive):,} bytes; {runs} runs each under Wine, "
              "alternating; wall seconds")
        print(f"{'program':<24}{'median':>8}{'min':>8}{'max':>8}")
        for name in programs:
            print(f"{name:<24}{statistics.median(wall[name]):>8.3f}{min(wall[name]):>8.3f}{max(wall[name]):>8.3f}")
        ratio = statistics.median(wall[driver_name]) / statistics.median(wall[loop_name])
        verdict = "met" if ratio <= TARGET_RATIO else "NOT met"
        print(f"driver / loop, ratio of the medians: {ratio:.2f} (target <= {TARGET_RATIO:.2f}: {verdict})")

    environment = dict(os.environ, WINEDEBUG="+relay")
    # The first traced run writes into an empty "data" folder, the second over the files that the first left there
    # (fresh_with None);
    # the third makes folders in an empty output folder.
    for case, archive, target, fresh_with in (
            ("new files in an existing folder", trace_archive, TARGET_CALLS_NEW, ["data"]),
            ("every file replaced", trace_archive, TARGET_CALLS_REPLACED, None),
            ("new folders", trace_folders, TARGET_CALLS_FOLDER, [])):
        entries = len(zipfile.ZipFile(archive).infolist())
        counts = {}
        for name, out in outs.items():
            if fresh_with is not None:
                fresh(out, *fresh_with)
            trace_path = os.path.join(data, "relay.txt")
            with open(trace_path, "w") as trace:
                if subprocess.run(command(name, archive, out), stdout=subprocess.DEVNULL, stderr=trace,
                                  env=environment).returncode != 0:
                    sys.exit(f"failed under the relay trace: {name}")
            counts[name] = file_calls(trace_path, windows_path(out))
            os.remove(trace_path)
        print(f"\nWin32 file calls on the output, relay trace of {entries} entries, {case}; per entry")
        print(f"{'function':<30}" + "".join(f"{name.split()[0]:>16}" for name in programs))
        for function in sorted(set().union(*counts.values())):
            print(f"{function:<30}" + "".join(f"{counts[name][function] / entries:>16.2f}" for name in programs))
        print(f"{'total':<30}" + "".join(f"{sum(counts[name].values()) / entries:>16.2f}" for name in programs))
        per_entry = sum(counts[driver_name].values()) / entries
        verdict = "met" if per_entry <= target else "NOT met"
        print(f"driver: {per_entry:.2f} calls per entry (target <= {target}: {verdict})")
    for out in outs.values():
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
