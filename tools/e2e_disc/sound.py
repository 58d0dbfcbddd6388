"""Sound data: the synthetic audio ROM and the tables of it the program
reads. The disc's ROM has the real effect sequence (make_audiorom.py's
--effects): the boat's mooring sound plays, where it happens."""
import make_audiorom

from .relocation import FixtureError

AUDIO_ROM_SIZE = 0x10000
AUDIO_TOC_OBJECTS = (("AudioseqHeaderStart", 24 + 353 * 24), ("AudiobankHeaderStart", 24 + 176 * 24),
                     ("AudiowaveHeaderStart", 24 + 4 * 24), ("AudiodataHeaderStart", 24 + 3 * 24),
                     ("AudiomapHeaderStart", 1424))


def audio_toc_objects():
    """The synthetic ROM's table of contents as the engine's own tables (the
    builder writes them in the program's layout)."""
    _, toc = make_audiorom.build(effects=True)
    out, at = [], 0
    for name, size in AUDIO_TOC_OBJECTS:
        out.append((name, toc[at:at + size], None))
        at += size
    if at != len(toc):
        raise FixtureError("the audio table of contents holds %d bytes, the program's tables %d" % (len(toc), at))
    return out


def sound_files(res, extra):
    """The files with the synthetic audio ROM (its tables: audio_toc_objects)."""
    rom, _ = make_audiorom.build(effects=True)
    return res, [(name, rom if name == "audiorom.img" else data) for name, data in extra]


def with_sound(objects_of):
    """A variant's objects with the synthetic audio ROM's tables."""
    return lambda objs: objects_of(objs) + audio_toc_objects()
