# Type stubs of the uao package.
import os
from typing import Any, Optional, Sequence, Union

import numpy
import numpy.typing

_Path = Union[str, os.PathLike[str]]

class FormatError(ValueError):
    offset: Optional[int]
    index: Optional[int]
    def __init__(self, message: str, offset: Optional[int] = ..., index: Optional[int] = ...) -> None: ...

class Picture:
    width: int
    height: int
    bit_count: int
    dib: bytes
    def __init__(self, width: int, height: int, bit_count: int, dib: bytes) -> None: ...
    def to_png(self) -> bytes: ...

class Annotation:
    rcPos: tuple[int, int, int, int]
    crColor: int
    crTextColor: int
    iPenWidth: int
    def __init__(self, **fields: Any) -> None: ...
    def to_dict(self) -> dict[str, Any]: ...
    def __getattr__(self, name: str) -> Any: ...

class CUAOMark(Annotation): ...
class CUAOTextHighlight(Annotation):
    posStart: str
    posEnd: str
class CUAOBookMark(Annotation):
    posStart: str
class CUAOSticker(Annotation):
    strText: Union[str, bytes]
    lfFont: dict[str, Any]
    bAutoAdjust: int
class CUAOText(Annotation):
    strText: Union[str, bytes]
    lfFont: dict[str, Any]
class CUAOLine(Annotation):
    iArrowStyle: int
class CUAOStroke(Annotation):
    arrPoint: list[tuple[int, int]]
class CUAOTextStamp(Annotation):
    strRawText: Union[str, bytes]
    strText: Union[str, bytes]
    lfFont: dict[str, Any]
    dwStampValue: int
class CUAOBmpStamp(Annotation):
    hDib: Optional[Picture]
    strName: Union[str, bytes]
    strFileName: Union[str, bytes]
class CUAOBmpStampWithMask(Annotation):
    hImage: Optional[Picture]
    hMask: Optional[Picture]
    strName: Union[str, bytes]
    strFileName: Union[str, bytes]

class Document:
    version: int
    notified: int
    annotations: list[Annotation]
    @property
    def prototypes(self) -> dict[str, Annotation]: ...
    def __len__(self) -> int: ...
    def to_json(self) -> str: ...
    def to_bytes(self, version: Optional[int] = ...) -> bytes: ...
    def write(self, path: _Path, version: int = ...) -> None: ...

class PageImage:
    @staticmethod
    def open(path: _Path) -> PageImage: ...
    @staticmethod
    def decode(data: bytes, name: str = ...) -> PageImage: ...
    @staticmethod
    def blank(width: int, height: int, bit_count: int = ..., dpi: int = ...) -> PageImage: ...
    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    @property
    def bit_count(self) -> int: ...
    @property
    def dpi(self) -> int: ...
    @property
    def name(self) -> str: ...
    def to_numpy(self) -> numpy.typing.NDArray[numpy.uint8]: ...
    def save(self, path: _Path, format: Optional[str] = ...) -> None: ...
    def encode(self, format: str = ...) -> bytes: ...

class Match:
    file: str
    index: int
    class_name: str
    rcPos: tuple[int, int, int, int]
    fields: list[dict[str, Any]]
    def to_dict(self) -> dict[str, Any]: ...

def read(path_or_bytes: Union[_Path, bytes, bytearray, memoryview], codepage: Optional[int] = ...) -> Document: ...
def from_json(text: str, codepage: Optional[int] = ...) -> Document: ...
def find(text: str, paths: Union[_Path, Sequence[_Path]], ignore_case: bool = ..., jobs: Optional[int] = ...,
         errors: Optional[list[tuple[str, str]]] = ..., codepage: Optional[int] = ...) -> list[Match]: ...
def render(doc: Document, page: PageImage, zoom: int = ..., dpi: Optional[int] = ...) -> PageImage: ...
def burn(doc: Document, page: PageImage) -> PageImage: ...
def export(doc: Document, page: _Path, format: str = ..., modified: Optional[float] = ...,
           skipped: Optional[list[str]] = ...) -> bytes: ...
