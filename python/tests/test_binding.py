"""uao from Python against rir on the same files."""

import json
import threading

import numpy
import pytest

import uao
from conftest import EVERY_KIND, rir


def test_reading_gives_one_object_per_annotation_with_the_json_field_names(every_kind_file):
    doc = uao.read(every_kind_file)
    assert (doc.version, doc.notified, len(doc)) == (2003, 0, len(EVERY_KIND["annotations"]))
    kinds = [type(a).__name__ for a in doc.annotations]
    assert kinds == [a["class"] for a in EVERY_KIND["annotations"]]
    note, text, line, stroke = doc.annotations[:4]
    assert isinstance(note, uao.CUAOSticker) and isinstance(note, uao.Annotation)
    assert note.rcPos == (20, 20, 140, 60)
    assert note.strText == "Call the printer\r\nabout page 3"
    assert (note.crColor, note.crTextColor) == (0x00FFFF, 0x0000FF)
    assert text.strText == "Grüße an alle"
    assert (line.iPenWidth, line.iArrowStyle) == (4, 3)
    assert stroke.arrPoint == [(0, 0), (50, 40), (100, 10)]
    assert isinstance(note.lfFont, dict) and "lfFaceName" in note.lfFont
    assert doc.prototypes["rirLine"].iArrowStyle == 1
    assert isinstance(doc.prototypes["rirSticker"], uao.CUAOSticker)


def test_a_stamps_picture_has_its_size_and_becomes_a_png(every_kind_file):
    stamp = uao.read(every_kind_file).annotations[-1]
    assert isinstance(stamp.hDib, uao.Picture)
    assert (stamp.hDib.width, stamp.hDib.height, stamp.hDib.bit_count) == (4, 3, 24)
    png = stamp.hDib.to_png()
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    pixels = uao.PageImage.decode(png).to_numpy()
    assert pixels.shape == (3, 4, 3)
    assert (pixels == [255, 0, 0]).all()


def test_json_and_bytes_are_those_of_rir_dump_and_rir_build(tmp_path, every_kind_file, every_kind_json):
    doc = uao.read(every_kind_file)
    assert doc.to_json() == rir("dump", "--json", every_kind_file).rstrip("\n")
    built = uao.from_json(every_kind_json)
    assert built.to_bytes() == every_kind_file.read_bytes()
    assert uao.from_json(doc.to_json()).to_bytes() == every_kind_file.read_bytes()
    # The older versions as rir builds them.
    for version in (98, 1):
        (tmp_path / "v.json").write_text(every_kind_json if version == 98 else every_kind_json.replace(
            '"bNotified": 0', '"bNotified": 1'), encoding="utf-8")
        rir("build", tmp_path / "v.json", "--version", version, "-o", tmp_path / f"v{version}.rir")
        source = built if version == 98 else uao.from_json((tmp_path / "v.json").read_text(encoding="utf-8"))
        source.write(tmp_path / f"ours{version}.rir", version=version)
        assert (tmp_path / f"ours{version}.rir").read_bytes() == (tmp_path / f"v{version}.rir").read_bytes()


def test_changes_to_the_objects_are_written(tmp_path, every_kind_file):
    doc = uao.read(every_kind_file)
    doc.annotations[0].strText = "changed"
    doc.annotations[2].rcPos = (1, 2, 3, 4)
    del doc.annotations[4]
    doc.write(tmp_path / "changed.rir")
    again = uao.read(tmp_path / "changed.rir")
    assert again.annotations[0].strText == "changed"
    assert again.annotations[2].rcPos == (1, 2, 3, 4)
    assert len(again) == len(EVERY_KIND["annotations"]) - 1
    assert again.annotations[1:] == doc.annotations[1:]


def test_find_gives_the_matches_of_rir_find(tmp_path, every_kind_json):
    tree = tmp_path / "tree"
    (tree / "sub").mkdir(parents=True)
    for name, text in (("a.rir", "Hello world"), ("sub/b.rir", "say HELLO"), ("sub/c.rir", "nothing")):
        doc = json.loads(every_kind_json)
        doc["annotations"][0]["strText"] = text
        uao.from_json(json.dumps(doc)).write(tree / name)
    (tree / "sub" / "notes.txt").write_text("hello, not an annotation file")
    for ignore_case in (False, True):
        flags = ["-i"] if ignore_case else []
        expected = json.loads(rir("find", "--json", *flags, "hello", "sub", "a.rir", cwd=tree))["matches"]
        found = uao.find("hello", [tree / "sub", tree / "a.rir"], ignore_case=ignore_case, jobs=2)
        ours = [{"file": str(m.file), "annotations": [m.to_dict()]} for m in found]
        for entry in expected:
            entry["file"] = str(tree / entry["file"])
        assert ours == expected
        assert len(found) == (2 if ignore_case else 0)


def test_render_and_burn_give_the_pixels_of_rir(tmp_path, every_kind_file, page):
    doc = uao.read(every_kind_file)
    image = uao.PageImage.open(page)
    rir("render", every_kind_file, "--page", page, "--zoom", 150, "-o", tmp_path / "render.png")
    rendered = uao.render(doc, image, zoom=150)
    assert (rendered.width, rendered.height) == (600, 450)
    assert numpy.array_equal(rendered.to_numpy(), uao.PageImage.open(tmp_path / "render.png").to_numpy())
    rir("burn", every_kind_file, "--page", page, "-o", tmp_path / "burn.png")
    burned = uao.burn(doc, image)
    assert numpy.array_equal(burned.to_numpy(), uao.PageImage.open(tmp_path / "burn.png").to_numpy())
    # The page given stays as it was: white.
    assert (image.to_numpy() == 255).all()
    assert not (burned.to_numpy() == 255).all()


def test_pixels_come_out_top_row_first_in_red_green_blue(tmp_path):
    path = tmp_path / "two.bmp"
    import conftest
    dib = conftest.tiny_dib(2, 2, (10, 20, 30))
    # The bottom row (stored first) blue, the top one as given.
    stride = 8
    bottom = bytes([255, 0, 0]) * 2 + b"\0\0"
    data = dib[:40] + bottom + dib[40 + stride:]
    path.write_bytes(b"BM" + (14 + len(data)).to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little") + data)
    pixels = uao.PageImage.open(path).to_numpy()
    assert pixels.dtype == numpy.uint8 and pixels.shape == (2, 2, 3)
    assert pixels[0].tolist() == [[10, 20, 30]] * 2
    assert pixels[1].tolist() == [[0, 0, 255]] * 2


# Broken files and where the reader says they stop making sense.
BROKEN = [
    ("empty", lambda data: b"", 0, None),
    # The count is a 16-bit word; the first class tag follows it.
    ("count only", lambda data: data[:2], 2, 0),
    ("cut in the first record", lambda data: data[:30], None, 0),
    ("no version tag", lambda data: data[:data.index(b"Rir file version")] , None, None),
    ("unknown version", lambda data: data.replace(b"Rir file version 2003", b"Rir file version 2004"), None, None),
]


@pytest.mark.parametrize("name,damage,offset,index", BROKEN, ids=[b[0] for b in BROKEN])
def test_a_broken_file_raises_format_error_where_it_breaks(every_kind_file, name, damage, offset, index):
    data = damage(every_kind_file.read_bytes())
    with pytest.raises(uao.FormatError) as raised:
        uao.read(data)
    assert isinstance(raised.value, ValueError)
    message = str(raised.value)
    assert message.startswith("bytes: byte ")
    assert raised.value.offset is not None
    assert message.startswith(f"bytes: byte {raised.value.offset}: ")
    if offset is not None:
        assert raised.value.offset == offset
    if index is not None:
        assert raised.value.index == index


def test_files_that_cannot_be_read_or_written_raise_os_error(tmp_path, every_kind_file):
    with pytest.raises(FileNotFoundError):
        uao.read(tmp_path / "absent.rir")
    with pytest.raises(OSError):
        uao.read(tmp_path)
    with pytest.raises(OSError):
        uao.read(every_kind_file).write(tmp_path / "no" / "such" / "dir.rir")
    assert not (tmp_path / "no").exists()
    with pytest.raises(OSError):
        uao.PageImage.open(tmp_path / "absent.png")
    with pytest.raises(ValueError):
        uao.from_json('{"annotations": [{"class": "CUAONothing"}]}')


def test_two_threads_read_and_burn_at_once(every_kind_file, page):
    image = uao.PageImage.open(page)
    expected = uao.burn(uao.read(every_kind_file), image).to_numpy()
    results = [None, None]

    def work(slot):
        for _ in range(5):
            results[slot] = uao.burn(uao.read(every_kind_file), uao.PageImage.open(page)).to_numpy()

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert all(numpy.array_equal(r, expected) for r in results)


def test_the_installed_module_imports_from_the_prefix(tmp_path, every_kind_file):
    import os
    import subprocess
    import sys

    build = os.environ.get("UAO_BUILD_DIR")
    if not build:
        pytest.skip("UAO_BUILD_DIR names no build tree")
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_LIBRARY_PATH")}
    env["PYTHONPATH"] = str(prefix / os.environ["UAO_PYTHON_SITE"])
    shown = subprocess.run([sys.executable, "-c", "import sys, uao; print(uao.__file__, len(uao.read(sys.argv[1])))",
                            every_kind_file], env=env, capture_output=True, text=True, cwd=tmp_path)
    assert shown.returncode == 0, shown.stderr
    assert shown.stdout.startswith(str(prefix))
    assert shown.stdout.split()[-1] == str(len(EVERY_KIND["annotations"]))
