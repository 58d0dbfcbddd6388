"""The byte sources the fixture builders take on their command lines.

    hex:HEX     the bytes written in hex
    text:TEXT   the text in UTF-8
    zero:N      N zero bytes
    anything else names a host file, read whole

A builder adds forms of its own through `more`. Not a tool of its own.
"""

from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)


def parse(src, more=()):
    """The bytes src names; more is a list of (prefix, function) pairs whose
    function gets the text after the prefix."""
    if src.startswith("hex:"):
        return bytes.fromhex(src[4:])
    if src.startswith("text:"):
        return src[5:].encode("utf-8")
    if src.startswith("zero:"):
        return bytes(int(src[5:], 0))
    for prefix, make in more:
        if src.startswith(prefix):
            return make(src[len(prefix):])
    with open(src, "rb") as f:
        return f.read()
