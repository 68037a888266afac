"""The batch commands on a local Dask cluster against rir on the same tree."""

import io
import json
import os
import signal

import pytest

import uao
from uao import batch
from conftest import EVERY_KIND, rir

distributed = pytest.importorskip("distributed")

FILES = 20_000
PER_DIRECTORY = 200


def _variant(text):
    doc = json.loads(json.dumps(EVERY_KIND))
    doc["annotations"] = doc["annotations"][:3]
    doc["annotations"][0]["strText"] = text
    return uao.from_json(json.dumps(doc)).to_bytes()


@pytest.fixture(scope="module")
def tree(tmp_path_factory):
    """20,000 small annotation files, every 97th with the needle, one of them corrupt, and a file
    that is not an annotation file at all."""
    root = tmp_path_factory.mktemp("tree")
    hay = _variant("hay only")
    needles = [_variant(f"a needle, number {n}") for n in range(3)]
    for d in range(FILES // PER_DIRECTORY):
        directory = root / f"d{d:03}"
        directory.mkdir()
        for f in range(PER_DIRECTORY):
            n = d * PER_DIRECTORY + f
            data = needles[n % 3] if n % 97 == 0 else hay
            with open(directory / f"f{f:03}.rir", "wb") as out:
                out.write(data)
    corrupt = root / "d000" / "f001.rir"
    corrupt.write_bytes(needles[0][:30])
    (root / "readme.txt").write_text("needle, but not an annotation file")
    return root


@pytest.fixture(scope="module")
def cluster():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True, host="127.0.0.1",
                                  dashboard_address=":0") as local, distributed.Client(local) as client:
        yield local, client


def test_find_survives_a_lost_worker_and_gives_rirs_matches_once(tree, cluster):
    local, client = cluster
    expected = json.loads(rir("find", "--json", "-j", "2", "needle", tree, check=False))["matches"]
    pids = client.run(os.getpid)
    killed = []

    def kill_one_worker(part, result):
        # After the first partition, while the others run, one worker process dies at once.
        if not killed:
            address = sorted(pids)[0]
            killed.append(address)
            os.kill(pids[address], signal.SIGKILL)

    results = list(batch.run_find(client, "needle", [tree], partition_size=500, on_result=kill_one_worker))
    assert killed
    found = sorted((path, matches) for path, matches, error in results if matches)
    assert [path for path, _ in found] == sorted({path for path, _ in found}), "every file once"
    assert [{"file": p, "annotations": m} for p, m in found] == expected
    errors = [(path, error) for path, _, error in results if error]
    assert errors == [(str(tree / "d000" / "f001.rir"), errors[0][1])]
    assert "byte" in errors[0][1]
    assert str(tree / "readme.txt") not in {path for path, _, _ in results}


def test_the_command_prints_rirs_json_when_sorted_locally_and_on_the_cluster(tree, cluster):
    local, _ = cluster
    small = tree / "d001"
    expected = json.loads(rir("find", "--json", "needle", small))
    for where in (["--workers", "2"], ["--scheduler", local.scheduler_address]):
        out = io.StringIO()
        status = batch.main(["find", "needle", str(small), "--sorted", "--json", *where], out=out)
        assert status == 0
        assert json.loads(out.getvalue()) == expected


def test_stats_count_every_file_and_report_the_corrupt_one(tree, cluster):
    _, client = cluster
    total = batch.run_stats(client, [tree])
    assert sum(total["versions"].values()) == FILES - 1
    assert total["classes"] == {"CUAOSticker": FILES - 1, "CUAOText": FILES - 1, "CUAOLine": FILES - 1}
    assert total["codePageValid"] == FILES - 1
    assert [path for path, _ in total["failed"]] == [str(tree / "d000" / "f001.rir")]


@pytest.fixture
def pages(tmp_path, every_kind_json):
    """Six pages with their annotation files beside them, and one page without."""
    root = tmp_path / "pages"
    (root / "sub").mkdir(parents=True)
    for n in range(6):
        stem = root / ("sub" if n % 2 else "") / f"page{n}"
        uao.PageImage.blank(400, 300, 24 if n % 3 else 8, 100).save(f"{stem}.png")
        uao.from_json(every_kind_json).write(f"{stem}.rir")
    uao.PageImage.blank(40, 30).save(str(root / "alone.png"))
    return root


def test_burn_writes_rirs_pages_once_and_skips_them_when_up_to_date(tmp_path, pages, cluster):
    _, client = cluster
    out = tmp_path / "out"
    first = sorted(batch.run_burn(client, pages, out, partition_size=2))
    assert [state for _, _, state in first] == ["done"] * 6
    for page, target, _ in first:
        expected = tmp_path / "expected.png"
        rir("burn", os.path.splitext(page)[0] + ".rir", "--page", page, "-o", expected)
        assert uao.PageImage.open(target).to_numpy().tolist() == uao.PageImage.open(expected).to_numpy().tolist()
    assert not (out / "alone.png").exists()
    again = list(batch.run_burn(client, pages, out))
    assert [state for _, _, state in again] == ["skipped"] * 6
    forced = list(batch.run_burn(client, pages, out, force=True))
    assert [state for _, _, state in forced] == ["done"] * 6


def test_export_writes_the_pdfs_of_rir_export(tmp_path, pages, cluster):
    _, client = cluster
    out = tmp_path / "out"
    done = sorted(batch.run_export(client, pages, out, "pdf"))
    assert [state for _, _, state in done] == ["done"] * 6
    for page, target, _ in done:
        expected = tmp_path / "expected.pdf"
        rir("export", os.path.splitext(page)[0] + ".rir", "--page", page, "-o", expected)
        assert open(target, "rb").read() == expected.read_bytes()


def test_the_interpreter_runs_other_threads_while_a_search_runs(tree):
    """While one thread is inside a long search (all 20,000 files, one worker), another thread
    gets to run Python code: the search does not hold the interpreter lock."""
    import threading
    import time

    items = [(p, True) for p in batch.walk([tree])]
    entered = threading.Event()
    spans = {}

    def search():
        entered.set()
        spans["start"] = time.perf_counter()
        uao._uao.search(items, "needle", False, 1, 0)
        spans["end"] = time.perf_counter()

    def other():
        entered.wait()
        while "start" not in spans:
            pass
        spans["other"] = time.perf_counter()

    threads = [threading.Thread(target=search), threading.Thread(target=other)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert spans["start"] <= spans["other"] <= spans["end"]
