"""The exceptions of the uao package."""


class FormatError(ValueError):
    """An annotation file, or a picture, that is not what its format says it must be.

    ``offset`` is the byte offset of the element that could not be read and ``index`` the list
    entry (0 is the head, the newest annotation) being read, where they are known, else None.
    """

    def __init__(self, message, offset=None, index=None):
        super().__init__(message)
        self.offset = offset
        self.index = index
