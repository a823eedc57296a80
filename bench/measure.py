#!/usr/bin/env python3
"""Times extractors on the pack-shaped archive and measures the driver's peak memory on the 1 GiB entry.

  measure.py BUILD_DIR PACK_ARCHIVE BIG_ARCHIVE SCRATCH [RUNS]

Every run extracts into a fresh, empty folder (emptied outside the timing); the runs of the tools alternate so
that they share the machine's state alike. Prints each tool's median wall and CPU times and their ratios to the
plain zlib loop, then the driver's peak resident memory.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time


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


def peak_rss_kib(command):
    """Peak resident memory of a command, through GNU time: a child forked from this Python process would
    carry the interpreter's own memory into its count."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return int(result.stderr.strip().splitlines()[-1])


def main():
    build, pack, big, scratch = sys.argv[1:5]
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 5
    out = os.path.join(scratch, "out")
    tools = {
        "unzipper (this reader)": [os.path.join(build, "unzipper"), pack, out],
        "plain zlib loop": [os.path.join(build, "zlib_loop"), pack, out],
        "bsdtar -xf": ["bsdtar", "-xf", pack, "-C", out],
        "unzip -o -q": ["unzip", "-o", "-q", pack, "-d", out],
    }
    wall = {name: [] for name in tools}
    cpu = {name: [] for name in tools}
    for _ in range(runs):
        for name, command in tools.items():
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)
            subprocess.run(["sync"])
            seconds, cpu_seconds = run(command)
            wall[name].append(seconds)
            cpu[name].append(cpu_seconds)
    shutil.rmtree(out, ignore_errors=True)

    wall_base = statistics.median(wall["plain zlib loop"])
    cpu_base = statistics.median(cpu["plain zlib loop"])
    print(f"pack-shaped archive: {os.path.getsize(pack):,} bytes, {runs} runs each; medians, ratio to the zlib loop")
    print(f"{'tool':<24}{'wall s':>8}{'ratio':>7}{'cpu s':>8}{'ratio':>7}")
    for name in tools:
        w = statistics.median(wall[name])
        c = statistics.median(cpu[name])
        print(f"{name:<24}{w:>8.3f}{w / wall_base:>7.2f}{c:>8.3f}{c / cpu_base:>7.2f}")

    os.makedirs(out)
    peak = peak_rss_kib([os.path.join(build, "unzipper"), big, out])
    size = os.path.getsize(os.path.join(out, "big.bin"))
    shutil.rmtree(out, ignore_errors=True)
    print(f"1 GiB entry ({size:,} bytes out): driver peak RSS {peak / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
