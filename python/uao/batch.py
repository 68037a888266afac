"""Batch work over trees of annotation files on Dask: find, burn and stats.

    python3 -m uao.batch find TEXT ROOT... [--json] [--sorted] [-i] [--scheduler tcp://HOST:8786]
    python3 -m uao.batch burn ROOT --out DIR [--force] [--scheduler ...]
    python3 -m uao.batch export ROOT --out DIR [--format pdf|xfdf] [--force] [--scheduler ...]
    python3 -m uao.batch stats ROOT... [--json] [--scheduler ...]

The tree is walked lazily in this process and streamed into partitions of --partition-size files
(2,500 by default); each partition is one Dask task that calls the uao binding, and only a few
partitions per worker thread are in flight at a time (four), so a tree of millions of files is never one
list in memory. Results come back as partitions finish and are written as they arrive (find
--sorted orders them at the end). A file that cannot be read is reported with its path and the
error and the run goes on. Without --scheduler the work runs in this process on Dask's threads
(--workers of them); with it, on the cluster, whose workers must see the same paths and import uao.
A worker lost in a run costs only its partitions, which Dask runs again elsewhere.
"""

import argparse
import collections
import itertools
import json
import os
import sys

from . import _uao
from . import read, PageImage, burn as _burn, export as _export

PAGE_EXTENSIONS = (".png", ".tif", ".tiff", ".jpg", ".jpeg", ".bmp")
ANNOTATION_EXTENSION = ".rir"


def walk(roots):
    """The regular files under the roots, depth first and in name order within each directory,
    one at a time; a root that is a file is itself. Links to directories are not followed."""
    for root in roots:
        root = os.fspath(root)
        if not os.path.isdir(root):
            yield root
            continue
        stack = [root]
        while stack:
            directory = stack.pop()
            try:
                entries = sorted(os.scandir(directory), key=lambda e: e.name)
            except OSError as error:
                print(f"uao.batch: {directory}: cannot list the directory: {error.strerror}", file=sys.stderr)
                continue
            subdirectories = []
            for entry in entries:
                if entry.is_dir(follow_symlinks=False):
                    subdirectories.append(entry.path)
                elif entry.is_file():
                    yield entry.path
            stack.extend(reversed(subdirectories))


def partitions(items, size):
    """The items in lists of `size`, as they come."""
    iterator = iter(items)
    while True:
        part = list(itertools.islice(iterator, size))
        if not part:
            return
        yield part


def stream(client, function, parts, *args, in_flight=None, on_result=None):
    """Runs function(part, *args) as one task per part on the client, with at most `in_flight`
    parts submitted at a time, and yields (part, result) as the tasks finish. A task that fails
    (its worker gone more often than Dask allows, or a fault) yields (part, exception)."""
    from distributed import as_completed

    if in_flight is None:
        threads = sum(client.nthreads().values()) or 1
        # Enough queued on every worker that none waits for the round trip of the next task.
        in_flight = 4 * threads + 4
    parts = iter(parts)
    running = as_completed()
    waiting = {}

    def submit_next():
        part = next(parts, None)
        if part is None:
            return False
        # pure=False: two equal parts (a rerun) are two tasks, and a result is never shared.
        future = client.submit(function, part, *args, pure=False)
        waiting[future.key] = part
        running.add(future)
        return True

    for _ in range(in_flight):
        if not submit_next():
            break
    for future in running:
        part = waiting.pop(future.key)
        try:
            result = future.result()
        except Exception as error:  # noqa: BLE001: reported per partition, the run goes on
            result = error
        if on_result is not None:
            on_result(part, result)
        yield part, result
        future.release()
        submit_next()


# Tasks: each takes a partition of paths and returns plain data, so that it can be run again
# anywhere with the same result.

def find_partition(paths, text, ignore_case, code_page):
    """(path, matches as rir find --json gives them, error or "") for each file of the partition
    that has matches or could not be read; files without either send nothing back."""
    results = _uao.search([(p, True) for p in paths], text, ignore_case, 1, code_page)
    return [(path, json.loads(found), error) for path, (_, found, error) in zip(paths, results)
            if error or found != "[]"]


def page_pairs(paths):
    """The page images among the paths that have an annotation file of the same name beside them."""
    for path in paths:
        stem, extension = os.path.splitext(path)
        if extension.lower() in PAGE_EXTENSIONS and os.path.isfile(stem + ANNOTATION_EXTENSION):
            yield path, stem + ANNOTATION_EXTENSION


def _page_outputs(paths, root, out, force, extension, make):
    """For each page of the partition with an annotation file beside it, writes make(page,
    annotations) to out under the same relative name with `extension`; an output newer than both
    its inputs is left as it is unless `force`. Returns (page, output, "done" | "skipped" | the
    error) for each pair."""
    done = []
    for page_path, annotations_path in page_pairs(paths):
        relative = os.path.relpath(os.path.splitext(page_path)[0], root)
        target = os.path.join(out, relative + extension)
        try:
            if not force and os.path.exists(target):
                newest_input = max(os.path.getmtime(page_path), os.path.getmtime(annotations_path))
                if os.path.getmtime(target) >= newest_input:
                    done.append((page_path, target, "skipped"))
                    continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            make(page_path, annotations_path, target)
            done.append((page_path, target, "done"))
        except (OSError, ValueError) as error:
            done.append((page_path, target, str(error)))
    return done


def burn_partition(paths, root, out, force):
    """Burns each page of the partition into out as a PNG (written through a temporary file
    renamed over the target)."""
    def make(page_path, annotations_path, target):
        _burn(read(annotations_path), PageImage.open(page_path)).save(target, "png")

    return _page_outputs(paths, root, out, force, ".png", make)


def _write_atomically(target, data):
    temporary = f"{target}.{os.getpid()}.tmp"
    try:
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, target)
    finally:
        if os.path.exists(temporary):
            os.unlink(temporary)


def export_partition(paths, root, out, force, format):
    """Exports each page of the partition with its annotations into out as PDF or XFDF, as rir
    export writes it, through a temporary file renamed over the target."""
    def make(page_path, annotations_path, target):
        data = _export(read(annotations_path), page_path, format, os.path.getmtime(annotations_path))
        _write_atomically(target, data)

    return _page_outputs(paths, root, out, force, "." + format, make)


def _text_fields(annotation):
    return [v for k, v in annotation.items() if k.startswith("str")]


def stats_partition(paths, code_page):
    """Counts over the partition's annotation files: files by version, annotations by class, files
    whose texts the code page shows unchanged, and the files that cannot be read (path, error)."""
    versions = collections.Counter()
    classes = collections.Counter()
    valid = invalid = 0
    failed = []
    for path in paths:
        try:
            with open(path, "rb") as f:
                data = f.read()
            if not _uao.looks_like_annotation_file(data[:64]):
                continue
            file = _uao.read(data, path, code_page)
        except (OSError, ValueError) as error:
            failed.append((path, str(error)))
            continue
        versions[file.version] += 1
        annotations = json.loads(file.annotations_json())
        classes.update(a["class"] for a in annotations)
        if any(isinstance(t, dict) for a in annotations for t in _text_fields(a)):
            invalid += 1
        else:
            valid += 1
    return {"versions": versions, "classes": classes, "codePageValid": valid, "codePageInvalid": invalid,
            "failed": failed}


# Running the commands.

def connect(scheduler, workers):
    """A Dask client: the cluster's at `scheduler`, else one in this process on threads."""
    from distributed import Client

    if scheduler:
        return Client(scheduler)
    return Client(processes=False, n_workers=1, threads_per_worker=workers or os.cpu_count() or 1,
                  dashboard_address=":0")


def _report_failure(path, error):
    print(f"uao.batch: {path}: {error}", file=sys.stderr)


def _report_part_failure(part, error):
    _report_failure(part[0], f"the task for the {len(part)} files from here on failed: {error}")


def _shown(piece):
    if isinstance(piece, dict):
        import base64

        return "".join(f"\\x{b:02x}" for b in base64.b64decode(piece["base64"]))
    return piece.replace("\r\n", "\\n").replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t")


def _print_match(path, match, out):
    left, top, right, bottom = match["rcPos"]
    for field in match["fields"]:
        print(f"{path}: [{match['index']}] {match['class']} ({left}, {top}, {right}, {bottom}) {field['field']}: "
              f"{'...' if field['moreBefore'] else ''}{_shown(field['before'])}[{_shown(field['match'])}]"
              f"{_shown(field['after'])}{'...' if field['moreAfter'] else ''}", file=out)


def run_find(client, text, roots, ignore_case=False, code_page=0, partition_size=2500, on_result=None):
    """Yields (path, matches, error) for the annotation files under the roots that have matches or
    cannot be read, as their partitions finish."""
    parts = partitions(walk(roots), partition_size)
    for part, result in stream(client, find_partition, parts, text, ignore_case, code_page, on_result=on_result):
        if isinstance(result, Exception):
            _report_part_failure(part, result)
            yield part[0], [], str(result)
            continue
        yield from result


def find_command(client, options, out):
    found = failed = False
    kept = []
    for path, matches, error in run_find(client, options.text, options.roots, options.ignore_case, options.codepage,
                                         options.partition_size):
        if error:
            failed = True
            _report_failure(path, error)
        if not matches:
            continue
        found = True
        if options.sorted:
            kept.append((path, matches))
        elif options.json:
            print(json.dumps({"file": path, "annotations": matches}, ensure_ascii=False), file=out, flush=True)
        else:
            for match in matches:
                _print_match(path, match, out)
    if options.sorted:
        kept.sort(key=lambda entry: entry[0])
        if options.json:
            print(json.dumps({"matches": [{"file": p, "annotations": m} for p, m in kept]}, indent=2,
                             ensure_ascii=False), file=out)
        else:
            for path, matches in kept:
                for match in matches:
                    _print_match(path, match, out)
    return 2 if failed else 0 if found else 1


def run_pages(client, task, root, out, *args, partition_size=2500, on_result=None):
    """Yields (page, output, "done" | "skipped" | error) as the partitions of a page task finish."""
    parts = partitions(walk([root]), partition_size)
    for part, result in stream(client, task, parts, os.fspath(root), os.fspath(out), *args, on_result=on_result):
        if isinstance(result, Exception):
            _report_part_failure(part, result)
            yield part[0], None, str(result)
            continue
        yield from result


def run_burn(client, root, out, force=False, partition_size=2500, on_result=None):
    return run_pages(client, burn_partition, root, out, force, partition_size=partition_size, on_result=on_result)


def run_export(client, root, out, format="pdf", force=False, partition_size=2500, on_result=None):
    return run_pages(client, export_partition, root, out, force, format, partition_size=partition_size,
                     on_result=on_result)


def _pages_command(results, out, verb):
    counts = collections.Counter()
    for page, _, state in results:
        if state in ("done", "skipped"):
            counts[state] += 1
        else:
            counts["failed"] += 1
            _report_failure(page, state)
    print(f"{counts['done']} {verb}, {counts['skipped']} up to date, {counts['failed']} failed", file=out)
    return 2 if counts["failed"] else 0


def burn_command(client, options, out):
    return _pages_command(run_burn(client, options.root, options.out, options.force, options.partition_size), out,
                          "burned")


def export_command(client, options, out):
    return _pages_command(run_export(client, options.root, options.out, options.format, options.force,
                                     options.partition_size), out, "exported")


def run_stats(client, roots, code_page=0, partition_size=2500):
    """The counts of stats_partition over the whole tree."""
    total = {"versions": collections.Counter(), "classes": collections.Counter(), "codePageValid": 0,
             "codePageInvalid": 0, "failed": []}
    for part, result in stream(client, stats_partition, partitions(walk(roots), partition_size), code_page):
        if isinstance(result, Exception):
            _report_part_failure(part, result)
            total["failed"].append((part[0], str(result)))
            continue
        total["versions"].update(result["versions"])
        total["classes"].update(result["classes"])
        total["codePageValid"] += result["codePageValid"]
        total["codePageInvalid"] += result["codePageInvalid"]
        total["failed"].extend(result["failed"])
    return total


def stats_command(client, options, out):
    total = run_stats(client, options.roots, options.codepage, options.partition_size)
    for path, error in total["failed"]:
        _report_failure(path, error)
    files = sum(total["versions"].values())
    if options.json:
        print(json.dumps({"files": files,
                          "versions": {str(k): v for k, v in sorted(total["versions"].items())},
                          "classes": dict(sorted(total["classes"].items())),
                          "codePageValid": total["codePageValid"], "codePageInvalid": total["codePageInvalid"],
                          "unreadable": len(total["failed"])}, indent=2), file=out)
    else:
        print(f"{files} annotation files, {len(total['failed'])} unreadable", file=out)
        for version, count in sorted(total["versions"].items()):
            print(f"  version {version}: {count}", file=out)
        for name, count in sorted(total["classes"].items()):
            print(f"  {name}: {count}", file=out)
        print(f"  texts the code page shows unchanged: {total['codePageValid']} files, "
              f"not: {total['codePageInvalid']}", file=out)
    return 2 if total["failed"] else 0


def parser():
    common = argparse.ArgumentParser(add_help=False)
    common.add_argument("--scheduler", metavar="ADDRESS", help="a Dask scheduler, tcp://HOST:8786 (default: "
                        "this process, on threads)")
    common.add_argument("--workers", type=int, default=None, help="threads without --scheduler (default: cores)")
    common.add_argument("--partition-size", type=int, default=2500, help="files per task (default: 2500)")
    common.add_argument("--codepage", type=int, default=0, help="code page of the texts (default: UAO_CODEPAGE, "
                        "else 1252)")
    top = argparse.ArgumentParser(prog="python3 -m uao.batch", description=__doc__.split("\n\n")[0])
    commands = top.add_subparsers(dest="command", required=True)
    find = commands.add_parser("find", parents=[common], help="annotations whose text holds TEXT")
    find.add_argument("text", metavar="TEXT")
    find.add_argument("roots", metavar="ROOT", nargs="+")
    find.add_argument("-i", "--ignore-case", action="store_true")
    find.add_argument("--json", action="store_true", help="one JSON object a file as it arrives; with --sorted, "
                      "the JSON of rir find --json")
    find.add_argument("--sorted", action="store_true", help="in file name order, once all are searched")
    burn = commands.add_parser("burn", parents=[common], help="burn each page's annotations (NAME.rir beside "
                               "NAME.png, .tif, .jpg or .bmp) into DIR/NAME.png")
    burn.add_argument("root", metavar="ROOT")
    burn.add_argument("--out", metavar="DIR", required=True)
    burn.add_argument("--force", action="store_true", help="burn again pages whose output is newer than them")
    export = commands.add_parser("export", parents=[common], help="each page with its annotations as PDF (or "
                                 "XFDF) into DIR/NAME.pdf")
    export.add_argument("root", metavar="ROOT")
    export.add_argument("--out", metavar="DIR", required=True)
    export.add_argument("--format", choices=("pdf", "xfdf"), default="pdf")
    export.add_argument("--force", action="store_true", help="export again pages whose output is newer than them")
    stats = commands.add_parser("stats", parents=[common], help="counts by kind, version and code-page validity")
    stats.add_argument("roots", metavar="ROOT", nargs="+")
    stats.add_argument("--json", action="store_true")
    return top


def main(argv=None, out=sys.stdout):
    options = parser().parse_args(argv)
    if options.partition_size < 1:
        print("uao.batch: --partition-size must be at least 1", file=sys.stderr)
        return 2
    command = {"find": find_command, "burn": burn_command, "export": export_command,
               "stats": stats_command}[options.command]
    with connect(options.scheduler, options.workers) as client:
        return command(client, options, out)


if __name__ == "__main__":
    sys.exit(main())
