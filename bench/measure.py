#!/usr/bin/env python3
"""Times the reader against the plain zlib loop and bsdtar (libarchive) on the pack-shaped archive, counts the system calls each makes
per entry there, and measures the driver's peak memory on the 1 GiB entry.

  measure.py BUILD_DIR PACK_ARCHIVE BIG_ARCHIVE DEEP_ARCHIVE SCRATCH RUNS [WINDOWS_DRIVER]

Every run extracts into a fresh, empty folder (emptied outside the timing); the runs of the programs alternate
so that they share the machine's state alike. Prints each program's median wall and CPU times and their ratios
to the plain zlib loop, the driver's peak resident memory, and the time the drivers take over a name of 29,997
one-letter folders (whose file no system can create, so the run fails). With WINDOWS_DRIVER (the Windows build of the
driver, run through Wine with a wineserver already up) the product's own path is timed in the same rotation;
its CPU time is only the Wine loader's share, so its wall time is the figure to read.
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


def windows_path(path):
    """The name Wine's programs see for a host path (drive Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    build, pack, big, deep, scratch = sys.argv[1:6]
    runs = int(sys.argv[6])
    windows_driver = sys.argv[7] if len(sys.argv) > 7 else None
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


if __name__ == "__main__":
    main()
