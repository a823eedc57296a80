#!/usr/bin/env python3
"""Times the reader against the plain zlib loop and bsdtar (libarchive) on the pack-shaped archive, counts the system calls each makes
per entry there, and measures the driver's peak memory on the 1 GiB entry; then times the reader against bsdtar on
the pack extracted into output folders of every name length from 12 to 22 characters, on 10,000 empty folders and
on 20,000 one-byte files, with the instructions (callgrind) and system calls that each makes per entry there.

  measure.py BUILD_DIR PACK_ARCHIVE BIG_ARCHIVE DEEP_ARCHIVE FOLDERS_ARCHIVE TINY_ARCHIVE SCRATCH RUNS [WINDOWS_DRIVER]

Every run extracts into a fresh, empty folder (emptied outside the timing); the runs of the programs alternate
so that they share the machine's state alike. Prints each program's median wall and CPU times and their ratios
to the plain zlib loop, the driver's peak resident memory, and the time the drivers take over a name of 29,997
one-letter folders (whose file no system can create, so the run fails). With WINDOWS_DRIVER (the Windows build of the
driver, run through Wine with a wineserver already up) the product's own path is timed in the same rotation;
its CPU time is only the Wine loader's share, so its wall time is the figure to read.

Where the buffers land in memory follows the length of the output folder's name (it is allocated before them), so
the pack is timed into a folder of each length. Wall times on a shared machine move by more than the differences
that matter on the many-entry archives; their instruction counts (callgrind, the program's own work in user space)
and system call counts (the kernel's share) do not, and are printed beside them.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

# The reader may take at most this share of the plain loop's median time, and of bsdtar's.
TARGET_RATIO = 0.99
TARGET_RATIO_BSDTAR = 0.97
# System calls per entry that a run of the reader may make, the output files' own included: each costs more
# under Wine and on Windows than here.
TARGET_CALLS_PER_ENTRY = 8
# The reader's share of bsdtar's median time on the pack into a folder of each name length, on 10,000 empty folders
# and on 20,000 one-byte files.
TARGET_RATIO_NAME_LENGTHS = 0.97
TARGET_RATIO_FOLDERS = 1.00
TARGET_RATIO_TINY = 0.90
NAME_LENGTHS = range(12, 23)


def run(command):
    """Runs a command; returns its wall time and its CPU time (user + system) in seconds. CPU time is the
    steadier figure on a machine that other work shares."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    if subprocess.run(command, stdout=subprocess.DEVNULL).returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def failing_run_seconds(command):
    """Wall time of a command that is expected to fail (its error output is dropped)."""
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def peak_rss_kib(command):
    """Peak resident memory of a command, through GNU time: a child forked from this Python process would
    carry the interpreter's own memory into its count."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return int(result.stderr.strip().splitlines()[-1])


def system_calls(command):
    """The system calls a command makes, its start-up included, from strace's summary; its last line is the
    total: percent, seconds, usecs/call, calls, [errors,] "total"."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".strace") as summary:
        if subprocess.run(["strace", "-f", "-c", "-o", summary.name, *command],
                          stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"failed: {' '.join(command)}")
        return int(summary.read().strip().splitlines()[-1].split()[3])


def instructions(command):
    """The instructions a command executes in user space, from callgrind's total (its start-up included)."""
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out", *command],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            sys.exit(f"failed under callgrind: {' '.join(command)}")
        for line in result.stderr.splitlines():
            if "Collected :" in line:
                return int(line.split(":")[1].strip().replace(",", ""))
    sys.exit(f"no instruction count from callgrind: {' '.join(command)}")


def medians(programs, runs, out):
    """Median wall and CPU seconds of each program's runs, alternating (the order swapped every run), each into a
    fresh, empty folder `out`."""
    wall = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    order = list(programs)
    for _ in range(runs):
        for name in order:
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            subprocess.run(["sync"])
            seconds, cpu_seconds = run(programs[name](out))
            wall[name].append(seconds)
            cpu[name].append(cpu_seconds)
        order.reverse()
    shutil.rmtree(out, ignore_errors=True)
    return ({name: statistics.median(times) for name, times in wall.items()},
            {name: statistics.median(times) for name, times in cpu.items()})


def verdict(ratio, target):
    return f"{ratio:.3f} (target <= {target:.2f}: {'met' if ratio <= target else 'NOT met'})"


def against_bsdtar(title, archive, reader, scratch, runs, target):
    """The reader against bsdtar on one of the many-entry archives: times, instructions and system calls."""
    out = os.path.join(scratch, "out")
    programs = {"unzipper": lambda folder: [reader, archive, folder],
                "bsdtar": lambda folder: ["bsdtar", "-xf", archive, "-C", folder]}
    wall, cpu = medians(programs, runs, out)
    entries = len(zipfile.ZipFile(archive).infolist())
    print(f"\n{title}: {entries:,} entries, {runs} runs each; medians, then per entry (one run each)")
    print(f"{'program':<12}{'wall s':>8}{'cpu s':>8}{'instructions':>14}{'system calls':>14}")
    for name, command in programs.items():
        counts = []
        for count in (instructions, system_calls):
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            counts.append(count(command(out)))
        shutil.rmtree(out, ignore_errors=True)
        print(f"{name:<12}{wall[name]:>8.3f}{cpu[name]:>8.3f}{counts[0] / entries:>14,.0f}{counts[1] / entries:>14.2f}")
    print(f"target: unzipper wall / bsdtar wall: {verdict(wall['unzipper'] / wall['bsdtar'], target)}")


def name_lengths(pack, reader, scratch, runs):
    """The reader against bsdtar on the pack, into an output folder of each name length."""
    print(f"\npack-shaped archive into output folders of names {NAME_LENGTHS[0]} to {NAME_LENGTHS[-1]} characters "
          f"long, {runs} runs each; medians")
    print(f"{'length':<8}{'unzipper s':>12}{'bsdtar s':>10}  unzipper / bsdtar")
    worst = 0.0
    for length in NAME_LENGTHS:
        out = os.path.join(scratch, "out" + "x" * (length - 3))
        programs = {"unzipper": lambda folder: [reader, pack, folder],
                    "bsdtar": lambda folder: ["bsdtar", "-xf", pack, "-C", folder]}
        wall, _ = medians(programs, runs, out)
        ratio = wall["unzipper"] / wall["bsdtar"]
        worst = max(worst, ratio)
        print(f"{length:<8}{wall['unzipper']:>12.3f}{wall['bsdtar']:>10.3f}  "
              f"{verdict(ratio, TARGET_RATIO_NAME_LENGTHS)}")
    print(f"target: every length at most {TARGET_RATIO_NAME_LENGTHS:.2f} x bsdtar; the worst: "
          f"{verdict(worst, TARGET_RATIO_NAME_LENGTHS)}")


def windows_path(path):
    """The name Wine's programs see for a host path (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    build, pack, big, deep, folders, tiny, scratch = sys.argv[1:8]
    runs = int(sys.argv[8])
    windows_driver = sys.argv[9] if len(sys.argv) > 9 else None
    out = os.path.join(scratch, "out")
    reader = "unzipper (this reader)"
    loop = "plain zlib loop"
    bsdtar = "bsdtar (libarchive)"
    programs = {
        reader: [os.path.join(build, "unzipper"), pack, out],
        loop: [os.path.join(build, "zlib_loop"), pack, out],
        bsdtar: ["bsdtar", "-xf", pack, "-C", out],
    }
    if windows_driver:
        programs["unzipper.exe under Wine"] = ["/usr/lib/wine/wine64", windows_driver, windows_path(pack),
                                               windows_path(out)]
    wall = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            subprocess.run(["sync"])
            seconds, cpu_seconds = run(command)
            wall[name].append(seconds)
            cpu[name].append(cpu_seconds)
    shutil.rmtree(out, ignore_errors=True)

    wall_base = statistics.median(wall[loop])
    cpu_base = statistics.median(cpu[loop])
    print(f"pack-shaped archive: {os.path.getsize(pack):,} bytes, {runs} runs each; medians, ratio to the zlib loop")
    print(f"{'program':<26}{'wall s':>8}{'ratio':>7}{'cpu s':>8}{'ratio':>7}")
    for name in programs:
        w = statistics.median(wall[name])
        c = statistics.median(cpu[name])
        print(f"{name:<26}{w:>8.3f}{w / wall_base:>7.2f}{c:>8.3f}{c / cpu_base:>7.2f}")
    ratio = statistics.median(wall[reader]) / wall_base
    verdict = "met" if ratio <= TARGET_RATIO else "NOT met"
    print(f"target: reader wall <= {TARGET_RATIO:.2f} x the zlib loop: {ratio:.3f}, {verdict}")
    ratio = statistics.median(wall[reader]) / statistics.median(wall[bsdtar])
    verdict = "met" if ratio <= TARGET_RATIO_BSDTAR else "NOT met"
    print(f"target: reader wall <= {TARGET_RATIO_BSDTAR:.2f} x bsdtar: {ratio:.3f}, {verdict}")

    entries = len(zipfile.ZipFile(pack).infolist())
    for name in (reader, loop):
        os.makedirs(out)
        calls = system_calls(programs[name])
        shutil.rmtree(out, ignore_errors=True)
        line = f"system calls, {name}: {calls:,} for {entries} entries, {calls / entries:.2f} per entry"
        if name == reader:
            verdict = "met" if calls / entries <= TARGET_CALLS_PER_ENTRY else "NOT met"
            line += f" (target <= {TARGET_CALLS_PER_ENTRY}: {verdict})"
        print(line)

    os.makedirs(out)
    peak = peak_rss_kib([os.path.join(build, "unzipper"), big, out])
    size = os.path.getsize(os.path.join(out, "big.bin"))
    shutil.rmtree(out, ignore_errors=True)
    print(f"1 GiB entry ({size:,} bytes out): driver peak RSS {peak / 1024:.1f} MiB (target < 16 MiB)")

    deep_runs = {"unzipper": [os.path.join(build, "unzipper"), deep, out]}
    if windows_driver:
        deep_runs["unzipper.exe under Wine"] = ["/usr/lib/wine/wine64", windows_driver, windows_path(deep),
                                                windows_path(out)]
    for name, command in deep_runs.items():
        seconds = []
        for _ in range(3):
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            seconds.append(failing_run_seconds(command))
        shutil.rmtree(out, ignore_errors=True)
        print(f"59,999-character name of one-letter folders, {name}: median {statistics.median(seconds):.3f} s")

    reader_path = os.path.join(build, "unzipper")
    name_lengths(pack, reader_path, scratch, runs)
    against_bsdtar("10,000 empty folders", folders, reader_path, scratch, runs, TARGET_RATIO_FOLDERS)
    against_bsdtar("20,000 one-byte files", tiny, reader_path, scratch, runs, TARGET_RATIO_TINY)


if __name__ == "__main__":
    main()
