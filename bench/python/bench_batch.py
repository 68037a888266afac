"""Throughput of uao.batch find on a local Dask cluster beside rir find -j on the same cores, and
uao.read of a 100,000-annotation file beside the C++ load.

    PYTHONPATH=build/default/python python3 bench/python/bench_batch.py build/default [--files 100000]

The files are made once in a temporary directory: each holds ten annotations (four sticky notes
and two text annotations with short texts, a line, a mark, a 20-point stroke, a text stamp), one
in 100 the text searched for. For 1, 2 and 4 workers the same run times rir find -j N (its JSON
to /dev/null) and uao.batch find on a cluster of N worker processes of one thread each, started
before the clock (as a standing cluster is) and warmed by one run, results consumed as they
arrive, with partitions of 1,000 and 2,500 files; median of 3.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import distributed

import uao
from uao import batch

NEEDLE = "quarterly"


def every_kind(n, text):
    notes = [{"class": "CUAOSticker", "rcPos": [10 + i * 30, 10, 100 + i * 30, 40], "strText": f"note {n}.{i}"}
             for i in range(4)]
    notes[1]["strText"] = text
    return {"annotations": notes + [
        {"class": "CUAOText", "rcPos": [10, 100, 200, 130], "strText": f"text {n}"},
        {"class": "CUAOText", "rcPos": [10, 140, 200, 170], "strText": "see the page before"},
        {"class": "CUAOLine", "rcPos": [5, 5, 300, 200], "iArrowStyle": 3},
        {"class": "CUAOMark", "rcPos": [50, 50, 150, 90]},
        {"class": "CUAOStroke", "rcPos": [0, 0, 200, 200], "arrPoint": [[i * 10, (i * 37) % 200] for i in range(20)]},
        {"class": "CUAOTextStamp", "rcPos": [300, 300, 400, 340], "strRawText": "PAID", "strText": "PAID"},
    ]}


def make_tree(root, files):
    plain = [uao.from_json(json.dumps(every_kind(n, "nothing here"))).to_bytes() for n in range(7)]
    needle = uao.from_json(json.dumps(every_kind(0, f"the {NEEDLE} report"))).to_bytes()
    for n in range(files):
        directory = os.path.join(root, f"d{n // 1000:03}")
        if n % 1000 == 0:
            os.makedirs(directory)
        with open(os.path.join(directory, f"f{n % 1000:03}.rir"), "wb") as f:
            f.write(needle if n % 100 == 0 else plain[n % 7])


def timed(run, repeats=3):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def big_file(path, annotations):
    per = every_kind(0, "x")["annotations"]
    doc = {"annotations": [per[i % len(per)] for i in range(annotations)]}
    uao.from_json(json.dumps(doc)).write(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", help="the build tree (rir and bench_python_peer)")
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--workers", type=int, nargs="+", default=[1, 2, 4])
    parser.add_argument("--partition-size", type=int, nargs="+", default=[1000, 2500])
    options = parser.parse_args()
    rir = os.path.join(options.build, "tools/rir/rir")
    peer = os.path.join(options.build, "bench/python/bench_python_peer")
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "tree")
        start = time.perf_counter()
        make_tree(root, options.files)
        print(f"made {options.files} files in {time.perf_counter() - start:.1f} s", file=sys.stderr)
        print("| Workers | rir find -j | files/s | partition | uao.batch find | files/s | Dask overhead |")
        print("|---|---|---|---|---|---|---|")
        for workers in options.workers:
            rir_time = timed(lambda: subprocess.run([rir, "find", "--json", "-j", str(workers), NEEDLE, root],
                                                    stdout=subprocess.DEVNULL, check=True))
            with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                                          dashboard_address=":0") as cluster, distributed.Client(cluster) as client:
                for size in options.partition_size:
                    def dask_find():
                        found = sum(1 for _, matches, _ in batch.run_find(client, NEEDLE, [root], partition_size=size)
                                    if matches)
                        assert found == options.files // 100, found
                    dask_find()  # the workers import uao and start their fonts once
                    dask_time = timed(dask_find)
                    print(f"| {workers} | {rir_time * 1000:.0f} ms | {options.files / rir_time:,.0f} | {size} | "
                          f"{dask_time * 1000:.0f} ms | {options.files / dask_time:,.0f} | "
                          f"{(dask_time - rir_time) / rir_time * 100:+.0f} % |", flush=True)

        path = os.path.join(scratch, "big.rir")
        big_file(path, 100_000)
        result = subprocess.run([peer, "--benchmark_format=json", "--benchmark_repetitions=3",
                                 "--benchmark_report_aggregates_only=true"], env={**os.environ, "UAO_BENCH_FILE": path},
                                capture_output=True, text=True, check=True)
        rows = json.loads(result.stdout)["benchmarks"]
        cpp = next(r for r in rows if r.get("aggregate_name") == "median")["real_time"] / 1000
        python_read = timed(lambda: uao.read(path))
        python_objects = timed(lambda: uao.read(path).annotations)
        print()
        print(f"| 100,000-annotation file ({os.path.getsize(path) / 1e6:.1f} MB) | time | against C++ |")
        print("|---|---|---|")
        print(f"| C++ load (rir's reader) | {cpp * 1000:.0f} ms | 1.00 |")
        print(f"| uao.read | {python_read * 1000:.0f} ms | {python_read / cpp:.2f} |")
        print(f"| uao.read and .annotations (every object made) | {python_objects * 1000:.0f} ms | "
              f"{python_objects / cpp:.2f} |")


if __name__ == "__main__":
    main()
