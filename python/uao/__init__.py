"""uao from Python: annotation files, page images, rendering, burning and search.

    import uao
    doc = uao.read("page1.rir")
    for a in doc.annotations:
        print(type(a).__name__, a.rcPos)
    page = uao.PageImage.open("page1.png")
    uao.burn(doc, page).save("burned.png")
    matches = uao.find("invoice", ["archive/"], ignore_case=True)

Annotations are objects of one class per kind (CUAOSticker, CUAOLine, ...) whose attributes are
named as the fields of ``rir dump --json``: rcPos is a 4-tuple, colours are integers, texts are
str (bytes when the code page cannot show them unchanged), lfFont is a dict, arrPoint a list of
(x, y) and pictures uao.Picture. They are made when ``annotations`` is first read; a document
whose annotations were read is written from them, so changes to them are kept.

Reading, writing, drawing, burning and searching release the interpreter lock, so threads run
them in parallel (on different documents and pages).
"""

import base64
import json
import os

from . import _uao
from ._errors import FormatError
from ._uao import PageImage

__all__ = [
    "Annotation",
    "Document",
    "FormatError",
    "Match",
    "PageImage",
    "Picture",
    "burn",
    "export",
    "find",
    "from_json",
    "read",
    "render",
]

_CODE_PAGES = (1252, 932, 936, 949, 950, 65001)
_VERSION_TAGS = {2003: "Rir file version 2003", 98: "Rir file version 98", 1: "Rir file version 1"}


def _code_page(codepage):
    """The code page texts are shown in: the one given, else UAO_CODEPAGE's, else 1252."""
    if codepage is None:
        value = os.environ.get("UAO_CODEPAGE", "")
        codepage = int(value) if value.isdigit() else 1252
    if codepage not in _CODE_PAGES:
        raise ValueError(f"code page {codepage} is not one of {', '.join(map(str, _CODE_PAGES))}")
    return codepage


class Picture:
    """A bitmap stamp's picture: a packed device-independent bitmap."""

    __slots__ = ("width", "height", "bit_count", "dib")

    def __init__(self, width, height, bit_count, dib):
        self.width = width
        self.height = height
        self.bit_count = bit_count
        self.dib = dib

    def to_png(self):
        """The picture as the bytes of a PNG file."""
        return _uao.dib_to_png(self.dib)

    def __eq__(self, other):
        return isinstance(other, Picture) and self.dib == other.dib

    def __repr__(self):
        return f"Picture({self.width} x {self.height}, {self.bit_count} bits)"


def _from_json(value):
    if isinstance(value, list):
        items = [_from_json(v) for v in value]
        return tuple(items) if items and all(isinstance(v, int) for v in items) else items
    if isinstance(value, dict):
        if set(value) == {"base64"}:
            return base64.b64decode(value["base64"])
        if "dib" in value:
            return Picture(value["width"], value["height"], value["bitCount"], base64.b64decode(value["dib"]))
        return {k: _from_json(v) for k, v in value.items()}
    return value


def _to_json(value):
    if isinstance(value, (tuple, list)):
        return [_to_json(v) for v in value]
    if isinstance(value, (bytes, bytearray)):
        return {"base64": base64.b64encode(value).decode("ascii")}
    if isinstance(value, Picture):
        return {"width": value.width, "height": value.height, "bitCount": value.bit_count,
                "dib": base64.b64encode(value.dib).decode("ascii")}
    if isinstance(value, dict):
        return {k: _to_json(v) for k, v in value.items()}
    return value


class Annotation:
    """An annotation: its fields as attributes, named as ``rir dump --json`` names them."""

    def __init__(self, **fields):
        self.__dict__.update(fields)

    @classmethod
    def _of(cls, fields):
        name = fields.pop("class", cls.__name__)
        kind = _KINDS.get(name) or _kind(name)
        return kind(**{k: _from_json(v) for k, v in fields.items()})

    def to_dict(self):
        """The annotation as ``rir dump --json`` shows it, with its "class"."""
        return {"class": type(self).__name__, **{k: _to_json(v) for k, v in vars(self).items()}}

    def __eq__(self, other):
        return type(self) is type(other) and vars(self) == vars(other)

    def __repr__(self):
        rect = getattr(self, "rcPos", None)
        return f"{type(self).__name__}(rcPos={rect})"


_KINDS = {}


def _kind(name):
    kind = type(name, (Annotation,), {"__doc__": f"An annotation of class {name}."})
    _KINDS[name] = kind
    return kind


for _name in ("CUAOMark", "CUAOTextHighlight", "CUAOBookMark", "CUAOSticker", "CUAOText", "CUAOLine",
              "CUAOStroke", "CUAOTextStamp", "CUAOBmpStamp", "CUAOBmpStampWithMask"):
    globals()[_name] = _kind(_name)
    __all__.append(_name)


class Document:
    """An annotation file's contents: its version, notification flag, annotations and prototypes."""

    def __init__(self, file):
        self._file = file
        self._annotations = None
        self._prototypes = None
        self.version = file.version
        self.notified = file.notified

    @property
    def annotations(self):
        """The annotations, head (newest) first."""
        if self._annotations is None:
            self._annotations = [Annotation._of(a) for a in json.loads(self._file.annotations_json())]
        return self._annotations

    @annotations.setter
    def annotations(self, value):
        self._annotations = list(value)

    @property
    def prototypes(self):
        """The default-property prototypes the file stores, by member name ("rirLine", ...)."""
        if self._prototypes is None:
            self._prototypes = {member: Annotation._of(p) for member, p in json.loads(self._file.prototypes_json()).items()}
        return self._prototypes

    def __len__(self):
        return len(self._annotations) if self._annotations is not None else len(self._file)

    def _current(self):
        """The C++ file as the Python side holds it now."""
        touched = self._annotations is not None or self._prototypes is not None
        if touched or self.version != self._file.version or self.notified != self._file.notified:
            self._file = _uao.from_json(json.dumps(self._as_dict()), "document", self._file.code_page, str(self.version))
        return self._file

    def _as_dict(self):
        out = {"version": _VERSION_TAGS.get(self.version, str(self.version)), "bNotified": self.notified}
        if self._annotations is not None:
            out["annotations"] = [a.to_dict() for a in self._annotations]
        else:
            out["annotations"] = json.loads(self._file.annotations_json())
        if self._prototypes is not None:
            out["prototypes"] = {m: p.to_dict() for m, p in self._prototypes.items()}
        elif self.version == self._file.version:
            out["prototypes"] = json.loads(self._file.prototypes_json())
        return out

    def to_json(self):
        """The JSON that ``rir dump --json`` prints for the file."""
        return self._current().to_json()

    def to_bytes(self, version=None):
        """The annotation file's bytes, in version 2003, 98 or 1 (the document's own by default)."""
        return self._current().encode(str(version if version is not None else self.version))

    def write(self, path, version=2003):
        """Writes the annotation file in version 2003, 98 or 1 through a temporary file renamed over
        path, so that a failure leaves no partial file and an existing one untouched."""
        self._current().write(os.fspath(path), str(version))

    def __repr__(self):
        return f"Document(version={self.version}, {len(self)} annotations)"


def read(path_or_bytes, codepage=None):
    """Reads an annotation file from a path or from its bytes.

    Texts are shown in ``codepage`` (1252, 932, 936, 949, 950 or 65001; by default UAO_CODEPAGE's,
    else 1252). Raises FormatError (with offset and index) for a malformed file, OSError for a file
    that cannot be read.
    """
    if isinstance(path_or_bytes, (bytes, bytearray, memoryview)):
        data, name = bytes(path_or_bytes), "bytes"
    else:
        name = os.fspath(path_or_bytes)
        with open(name, "rb") as f:
            data = f.read()
    return Document(_uao.read(data, name, _code_page(codepage)))


def from_json(text, codepage=None):
    """The document that JSON as ``rir dump --json`` prints describes, as ``rir build`` makes it.
    Fields missing from the JSON keep the kinds' defaults; raises ValueError for JSON that does
    not describe an annotation file."""
    return Document(_uao.from_json(text, "json", _code_page(codepage)))


class Match:
    """An annotation whose text holds what was looked for, with the fields of ``rir find --json``:
    the file, the annotation's index (0 is the head), its class, rcPos and the matching fields
    (each a dict of field, before, match, after, moreBefore, moreAfter)."""

    __slots__ = ("file", "index", "class_name", "rcPos", "fields")

    def __init__(self, file, index, class_name, rcPos, fields):  # noqa: N803: the JSON's name
        self.file = file
        self.index = index
        self.class_name = class_name
        self.rcPos = rcPos
        self.fields = fields

    @classmethod
    def _of(cls, file, match):
        return cls(file, match["index"], match["class"], tuple(match["rcPos"]), match["fields"])

    def to_dict(self):
        """The annotation's entry as ``rir find --json`` prints it."""
        return {"index": self.index, "class": self.class_name, "rcPos": list(self.rcPos), "fields": self.fields}

    def __eq__(self, other):
        return isinstance(other, Match) and all(getattr(self, k) == getattr(other, k) for k in self.__slots__)

    def __repr__(self):
        return f"Match({self.file!r}, [{self.index}] {self.class_name})"


def _search_items(paths):
    """Files named are searched as they are; directories are walked (links to directories are not
    followed) and their files searched when they look like annotation files, in name order."""
    items = []
    for path in paths:
        path = os.fspath(path)
        if not os.path.isdir(path):
            items.append((path, False))
            continue
        found = []
        for root, _, files in os.walk(path):
            found.extend(os.path.join(root, f) for f in files if os.path.isfile(os.path.join(root, f)))
        items.extend((f, True) for f in sorted(found))
    return items


def find(text, paths, ignore_case=False, jobs=None, errors=None, codepage=None):
    """The annotations of the files (and of the annotation files in the directories) whose text
    holds ``text``, as ``rir find`` finds them, in file order; ``jobs`` files are searched at once
    (all cores by default).

    A file that cannot be read completely raises FormatError, after the search, unless ``errors``
    is a list: then (path, message) is appended to it for each such file and the matches found in
    what was read are kept.
    """
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    items = _search_items(paths)
    results = _uao.search(items, text, bool(ignore_case), jobs or os.cpu_count() or 1, _code_page(codepage))
    matches = []
    failed = []
    for (path, _), (_, found, error) in zip(items, results):
        matches.extend(Match._of(path, m) for m in json.loads(found))
        if error:
            failed.append((path, error))
    if errors is not None:
        errors.extend(failed)
    elif failed:
        raise FormatError(failed[0][1])
    return matches


def render(doc, page, zoom=100, dpi=None):
    """The page with the document's annotations over it, as ``rir render`` draws it: a new 24-bit
    PageImage at ``zoom`` percent of the page's printed size on a screen of ``dpi`` (by default
    the page's own)."""
    return _uao.render(doc._current(), page, zoom, dpi)


def burn(doc, page):
    """A copy of the page with the document's annotations burned in, as ``rir burn`` makes it."""
    return _uao.burn(doc._current(), page)


def export(doc, page, format="pdf", modified=None, skipped=None):
    """The document's annotations as PDF annotations over the page image (a PDF file's bytes), or
    as XFDF with format="xfdf", as ``rir export`` writes them. ``page`` is the page image's file
    (a JPEG, or a single-strip CCITT G4 TIFF page, goes into the PDF as it is); ``modified`` is
    the annotation file's time for the annotations' dates (seconds since 1970, by default 0).
    A line for each annotation that has no standard form is appended to ``skipped`` if given."""
    name = os.fspath(page)
    with open(name, "rb") as f:
        data = f.read()
    result, lines = _uao.export(doc._current(), data, name, format, int(modified or 0))
    if skipped is not None:
        skipped.extend(lines)
    return result
