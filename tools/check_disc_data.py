#!/usr/bin/env python3
"""Checks that every piece of game data the program draws or reads can
receive the disc's bytes.

The relocation map writes the disc's bytes only into the program's
registered data objects, and what an object points at into the shared
stores of inner data. This check reads the program users run (its symbols,
by nm, and its registry of data objects, which it writes before anything
else when PC_DATA_OBJECTS_FILE names a file) and the game's sources, which
say of what kind each object is, and names each case it finds with its
file, line and symbol:

  unregistered  a global display list, vertex table, texture, palette,
                joint table, material-animation record, skeleton,
                animation, material animation or shadow record that no
                registration covers and that the program does not build
                itself
  null pointer  a global pointer to such data, null at start, that no
                registration covers and that nothing in the program sets
  weak          a weak placeholder of such data
  no room       a store of inner data (joint tables, lists, vertices, keys,
                material-animation records, textures, palettes) missing
                from the registry, so that what a registered skeleton,
                animation or material animation points at has no room
  shadow        a shadow record built by the program whose vertex count is
                0 or whose vertices or list are missing
  shared        two names a map would name that share one object, or one
                name for two objects
  no lead       a display list registered as no list: a longer list the
                disc gives it could not lead there (docs/relocation_map.md)
  null entry    a table of pointers to such data, not all zero, with
                entries left null (written so, or left out) that nothing
                sets and no registration covers; a one-dimensional table's
                last entry, when null, is its end
  unset data    a pointer to text or a table the game reads, null at
                start, that no registration covers and nothing sets

The objects the program builds itself (its own empty list, the lists it
writes each frame), the tables whose empty entries are the game's own and
the pointers it leaves null by design are listed, each with its reason, in
tools/disc_data_own.txt.

  check_disc_data.py PROGRAM [--source DIR]... [--own FILE]

--source DIR (repeatable; default the game's folders of the checkout:
src/game, src/actor, src/bg_item, src/effect) is where the game's sources
are read. Exit status: 0 when nothing is found, 1 when a case is
(each on a line of its own, then their count), 2 when the inputs cannot be
read.
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from tool_help import answer_help  # noqa: E402

answer_help(__name__, __doc__)

CHECKOUT = os.path.dirname(HERE)
OWN_FILE = os.path.join(HERE, "disc_data_own.txt")
# The game's folders: its data objects live there (the framework's and the
# port's buffers are their own).
GAME_FOLDERS = ("game", "actor", "bg_item", "effect")
ANCHOR = "pc_rel_overlay_anchor"

# The kinds of drawn data by the type an object is declared with.
LEAF_KINDS = {
    "Gfx": "display list",
    "Vtx": "vertex table",
    "cKF_Joint_R": "joint table",
    "EVW_ANIME_SCROLL": "material-animation record",
    "EVW_ANIME_COLREG": "material-animation record",
    "EVW_ANIME_COLREG_MANUAL_DATA": "material-animation record",
    "EVW_ANIME_TEXANIME": "material-animation record",
    "EVW_ANIME_COL_PRIM": "material-animation record",
    "EVW_ANIME_COL_ENV": "material-animation record",
}
RECORD_KINDS = {
    "cKF_Skeleton_R": "skeleton",
    "cKF_Animation_R": "animation",
    "Evw_Anime": "material animation",
}
SHADOW_KINDS = {"Structure_shadow_data": "shadow record", "bIT_shadow_data": "shadow record"}
# Textures and palettes are arrays of plain numbers: their names tell them.
NUMBER_TYPES = {"u8", "u16", "u32", "u64", "uint8_t", "uint16_t", "uint32_t", "uint64_t"}
TEXTURE_NAME = re.compile(r"(?:^|_)(?:tex|texture|txt|TEX|TXT|tlut|ci4|ci8|ia4|ia8|rgba\d*|rgb5a3|i4|i8)(?:_|$|\d)")
PALETTE_NAME = re.compile(r"(?:^|_)(?:pal|PAL|palette)(?:_|$|\d)")
# A table of numbers about textures (which of them to take, how many) is
# not one: its name ends in such a word.
NUMBERS_NAME = re.compile(r"(?:^|_)(?:idx|indx|index|num|no|cnt|count|size)$", re.I)
# What a pointer of each kind leads to.
POINTER_KINDS = dict(LEAF_KINDS, **RECORD_KINDS, **SHADOW_KINDS)

# The stores that hold what registered records point at.
STORES = {
    "disc_gfx_store": "display lists",
    "disc_vtx_store": "vertices",
    "disc_joint_store": "joint tables",
    "disc_skeleton_store": "skeletons",
    "disc_animation_store": "animations",
    "disc_anime_flag_store": "animations' channel flags",
    "disc_key_store": "keys, key counts and constants",
    "disc_evw_store": "material-animation records",
    "disc_texture_store": "textures",
    "disc_palette_store": "palettes",
}

STORAGE_WORDS = {"static", "const", "constexpr", "inline", "volatile", "thread_local", "extern", "mutable",
                 "struct", "typename", "unsigned", "signed"}
SANITIZER_PREFIXES = ("__odr_asan", "__asan_", "__ubsan_", "__sancov", ".L")


class InputError(Exception):
    pass


Definition = collections.namedtuple("Definition", "path line name kind pointer weak init statement")


# ---- the sources -------------------------------------------------------------

def strip_code(text):
    """The text without comments, string and character literals (each kept
    as an empty pair of its quotes) and with preprocessor lines blanked;
    newlines stay, so lines keep their numbers. Also the #define lines,
    joined, by the line they start on."""
    out, defines = [], []
    i, n = 0, len(text)
    at_line_start = True
    line = 1
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # A preprocessor line and its continuations.
            j, start_line, body = i, line, []
            while j < n:
                k = text.find("\n", j)
                k = n if k < 0 else k
                piece = text[j:k]
                body.append(piece.rstrip("\\"))
                if not piece.endswith("\\") or k >= n:
                    j = k
                    break
                j = k + 1
                line += 1
                out.append("\n")
            defines.append((start_line, strip_comments(" ".join(body))))
            i = j
            continue
        if c == "\n":
            out.append(c)
            line += 1
            at_line_start = True
            i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            line += text.count("\n", i, k)
            out.append("\n" * text.count("\n", i, k))
            i = k
            continue
        if c in "\"'":
            if c == "'" and i > 0 and (text[i - 1].isalnum()):
                out.append(c)  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            line += text.count("\n", i, j)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out), defines


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text)
    return re.sub(r"//.*", "", text)


IDENT = r"[A-Za-z_]\w*"
MACRO_DEF = re.compile(r"#\s*define\s+(" + IDENT + r")\(([^)]*)\)\s*(.*)")
ALIAS_DEF = re.compile(r"#\s*define\s+(" + IDENT + r")\s+(" + IDENT + r")\s*$")
UNDEF = re.compile(r"#\s*undef\s+(" + IDENT + r")\s*$")


def file_scope_statements(code):
    """(line, text, anonymous) of each statement at file scope (inside
    namespaces and extern blocks too), initialisers included."""
    stack = []  # "ns", "anon", "init", "skip"
    stmt, stmt_line = [], None
    line = 1
    i, n = 0, len(code)
    statements = []

    def at_file_scope():
        return all(s in ("ns", "anon") for s in stack)

    while i < n:
        c = code[i]
        if c == "\n":
            line += 1
        if c == "{":
            if at_file_scope():
                head = "".join(stmt).strip()
                if re.search(r"(^|\s)namespace(\s+" + IDENT + r")?(\s*::\s*" + IDENT + r")*\s*$", head) \
                        or re.search(r"extern\s*\"\"\s*$", head):
                    anon = re.search(r"namespace\s*$", head) is not None
                    stack.append("anon" if anon else "ns")
                    stmt, stmt_line = [], None
                elif re.search(r"=\s*$", head) or (head and re.search(r"(" + IDENT + r"|\])\s*$", head)
                                                    and "(" not in head and not re.search(
                                                        r"\b(struct|class|union|enum)\b", head)):
                    stack.append("init")
                    stmt.append(c)
                else:
                    stack.append("skip")
            elif stack and stack[-1] == "init" or "init" in stack and "skip" not in stack:
                stack.append("init")
                stmt.append(c)
            else:
                stack.append("skip")
            i += 1
            continue
        if c == "}":
            kind = stack.pop() if stack else "skip"
            if kind == "init":
                stmt.append(c)
            elif kind == "skip" and at_file_scope():
                # A function or a type's body ends what stood before it; a
                # type's variables after the brace are not read.
                stmt, stmt_line = [], None
            i += 1
            continue
        if not at_file_scope() and not (stack and "init" in stack and "skip" not in stack):
            i += 1
            continue
        if c == ";" and at_file_scope():
            text = "".join(stmt).strip()
            if text:
                statements.append((stmt_line, text, "anon" in stack))
            stmt, stmt_line = [], None
            i += 1
            continue
        if stmt_line is None and not c.isspace():
            stmt_line = line
        stmt.append(c)
        i += 1
    return statements


def split_top(text, sep=","):
    """`text` split at `sep` outside brackets of any kind."""
    parts, depth, cur = [], 0, []
    for c in text:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        if c == sep and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append("".join(cur))
    return parts


def kind_of(type_name, name, pointer):
    if type_name in LEAF_KINDS:
        return LEAF_KINDS[type_name]
    if type_name in RECORD_KINDS:
        return RECORD_KINDS[type_name]
    if type_name in SHADOW_KINDS:
        return SHADOW_KINDS[type_name]
    if type_name in NUMBER_TYPES or (pointer and type_name == "void"):
        if NUMBERS_NAME.search(name):
            return None
        if PALETTE_NAME.search(name):
            return "palette"
        if TEXTURE_NAME.search(name):
            return "texture"
    return None


ATTRIBUTE = re.compile(r"__attribute__\s*\(\((?:[^()]|\([^()]*\))*\)\)|\[\[[^\]]*\]\]|alignas\s*\([^)]*\)")


def declaration(text):
    """(type, declarators, weak, extern) of a declaration statement, or None;
    declarators are (name, pointer depth, initialiser text)."""
    weak = bool(re.search(r"\bweak\b", text))
    body = ATTRIBUTE.sub(" ", text)
    # The initialisers come after the first top-level '='.
    tokens = body.strip()
    m = re.match(r"((?:\s*\b(?:" + "|".join(STORAGE_WORDS) + r")\b)*)\s*((?:" + IDENT + r"\s*::\s*)*" + IDENT +
                 r")\b(.*)$", tokens, re.S)
    if not m:
        return None
    words = m.group(1).split()
    type_name = m.group(2).split("::")[-1].strip()
    if type_name in STORAGE_WORDS or type_name in ("using", "typedef", "template", "return", "operator",
                                                   "namespace", "friend", "static_assert", "enum", "class",
                                                   "union", "struct"):
        return None
    rest = m.group(3)
    declarators = []
    for part in split_top(rest):
        init = None
        if "=" in part:
            eq = part.index("=")
            part, init = part[:eq], part[eq + 1:]
        elif "{" in part:
            brace = part.index("{")
            part, init = part[:brace], part[brace:]
        dm = re.match(r"\s*((?:\*|&|\bconst\b|\s)*)\s*(" + IDENT + r")\s*((?:\[[^\]]*\]\s*)*)$", part, re.S)
        if not dm:
            return None
        if "(" in part:
            return None
        declarators.append((dm.group(2), dm.group(1).count("*"), init))
    return type_name, declarators, weak, "extern" in words


def object_macros(defines):
    """Macros that define an object of a drawn kind from their arguments:
    name -> (parameters, body)."""
    macros = {}
    for _, text in defines:
        m = MACRO_DEF.match(text.strip())
        if not m:
            continue
        params = [p.strip() for p in m.group(2).split(",") if p.strip()]
        macros[m.group(1)] = (params, m.group(3))
    return macros


def expand(params, body, args):
    """The macro's body with its arguments in place (## pasting done)."""
    subs = dict(zip(params, args))

    def repl(mt):
        return subs.get(mt.group(0), mt.group(0))
    text = re.sub(IDENT, repl, body)
    return re.sub(r"\s*##\s*", "", text)


def expand_calls(code, macros, passes=6):
    """The code with each call of the file's own function-like macros
    replaced by its body (arguments in place, ## pasted, # strings empty),
    so that records and rows a macro writes read as written out. The bodies
    are one line, so line numbers stay."""
    if not macros:
        return code
    call = re.compile(r"\b(" + "|".join(re.escape(m) for m in sorted(macros, key=len, reverse=True)) + r")\s*\(")
    for _ in range(passes):
        out, i, changed = [], 0, False
        for m in call.finditer(code):
            if m.start() < i:
                continue
            # The arguments up to the matching bracket.
            depth, j = 1, m.end()
            while j < len(code) and depth:
                depth += {"(": 1, ")": -1}.get(code[j], 0)
                j += 1
            if depth:
                break
            args = [a.strip() for a in split_top(code[m.end():j - 1])]
            params, body = macros[m.group(1)]
            if params and params[-1] == "...":
                fixed = len(params) - 1
                args = args[:fixed] + [", ".join(args[fixed:])]
                params = params[:fixed] + ["__VA_ARGS__"]
            body = re.sub(r"(?<!#)#\s*(" + IDENT + r")", '""', body)
            out.append(code[i:m.start()])
            out.append(" " + expand(params, body, args) + " ")
            i, changed = j, True
        if not changed:
            break
        out.append(code[i:])
        code = "".join(out)
    return code


class Types:
    """What the sources say of their types: aliases (typedef, using) and the
    fields of structs, by which an object's kind is found."""

    def __init__(self):
        self.aliases = {}   # name -> (type, pointer depth)
        self.structs = {}   # name -> [(field, type, pointer depth)]
        self.where = {}     # struct -> "path:line"
        self.records = []   # (type, name, initialiser) of the objects at file scope
        self.data_pointers = []  # definitions of the pointers to text and tables at file scope

    def read(self, code, rel="?"):
        for m in re.finditer(r"\btypedef\s+(?:struct\s+|const\s+)*(" + IDENT + r")\s*(\**)\s*(" + IDENT +
                             r")\s*(?:\[[^;\]]*\]\s*)*;", code):
            if m.group(1) != m.group(3):
                self.aliases[m.group(3)] = (m.group(1), len(m.group(2)))
        for m in re.finditer(r"\busing\s+(" + IDENT + r")\s*=\s*(?:const\s+)?(" + IDENT + r")\s*(\**)[^;]*;", code):
            self.aliases[m.group(1)] = (m.group(2), len(m.group(3)))
        for m in re.finditer(r"\b(?:typedef\s+)?(?:struct|class)\s+(" + IDENT + r")?\s*(?::[^{;()]*)?\{", code):
            depth, j = 1, m.end()
            while j < len(code) and depth:
                depth += {"{": 1, "}": -1}.get(code[j], 0)
                j += 1
            body = code[m.end():j - 1]
            name = m.group(1)
            tail = re.match(r"\s*(" + IDENT + r")\s*;", code[j:]) if code[m.start():m.start() + 7] == "typedef" \
                else None
            if tail:
                if name:
                    self.aliases[tail.group(1)] = (name, 0)
                else:
                    name = tail.group(1)
            if not name:
                continue
            fields = []
            for piece in split_top(body, ";"):
                if "(" in piece or "{" in piece:
                    piece = re.sub(r"\{[^{}]*\}", "", piece)
                    if "(" in piece:
                        continue
                d = declaration(piece.strip())
                if d is None:
                    continue
                type_name, declarators, _, _ = d
                fields += [(n, type_name, p) for n, p, _ in declarators]
            if fields and name not in self.structs:
                self.structs[name] = fields
                self.where[name] = "%s:%d" % (rel, code.count("\n", 0, m.start()) + 1)

    def kind(self, type_name, name, pointer=0, depth=0):
        """The drawn kind of an object of `type_name` named `name`, or None."""
        k = kind_of(type_name, name, pointer)
        if k is not None or depth > 6:
            return k
        if type_name in self.aliases:
            base, more = self.aliases[type_name]
            return self.kind(base, type_name if base in NUMBER_TYPES else name, pointer + more, depth + 1) or (
                self.kind(base, name, pointer + more, depth + 1))
        if not pointer and type_name in self.structs:
            for field, t, p in self.structs[type_name]:
                if p:
                    continue
                # Plain numbers are a texture or palette by the struct's own name.
                k = self.kind(t, type_name if t in NUMBER_TYPES else field, 0, depth + 1)
                if k is not None:
                    return k
        return None

    def pointer_fields(self):
        """(struct, field, kind) of every field that points at drawn data."""
        for name, fields in sorted(self.structs.items()):
            for field, t, p in fields:
                if p:
                    k = self.kind(t, field, p)
                    if k is not None:
                        yield name, field, k


def definitions_of_code(code, defines, rel, macros=None, types=None, records=None, data_pointers=None):
    """The definitions of drawn data at file scope; `records`, when given,
    collects (type, name, initialiser) of every other object there, and
    `data_pointers` the definitions of the other pointers to data (text and
    tables the game reads, kind "text" or "table")."""
    macros = macros if macros is not None else {}
    macros = dict(macros, **object_macros(defines))
    types = types if types is not None else Types()
    out = []
    for line, stmt, anon in file_scope_statements(code):
        for offset, piece in expand_statement(stmt, macros):
            d = declaration(piece)
            if d is None:
                continue
            type_name, declarators, weak, extern = d
            for name, pointer, init in declarators:
                if extern and init is None:
                    continue
                if records is not None and not pointer:
                    records.append((type_name, name, init))
                kind = types.kind(type_name, name, pointer)
                if kind is None:
                    if pointer and data_pointers is not None:
                        data_pointers.append(Definition(rel, line + offset, name, data_kind(types, type_name),
                                                        pointer, weak, init, piece))
                    continue
                out.append(Definition(rel, line + offset, name, kind, pointer, weak, init, piece))
    return out


TEXT_TYPES = {"char", "u8", "s8", "uint8_t", "int8_t", "char8_t"}


def data_kind(types, type_name, depth=0):
    """"text" for a pointer to characters, else "table"."""
    if type_name in TEXT_TYPES:
        return "text"
    if type_name in types.aliases and depth < 6:
        base, more = types.aliases[type_name]
        if not more:
            return data_kind(types, base, depth + 1)
    return "table"


def macro_calls(stmt, macros):
    """[(macro, argument text, lines before it)] when the statement is one
    call or more of object macros in a row (a macro whose body ends with its
    own semicolon is called without one), else None."""
    calls, i, n = [], 0, len(stmt)
    call = re.compile(r"\s*(" + IDENT + r")\s*\(")
    while True:
        m = call.match(stmt, i)
        if not m or m.group(1) not in macros:
            return None
        depth, j = 1, m.end()
        while j < n and depth:
            depth += {"(": 1, ")": -1}.get(stmt[j], 0)
            j += 1
        if depth:
            return None
        calls.append((m.group(1), stmt[m.end():j - 1], stmt.count("\n", 0, m.start(1))))
        if not stmt[j:].strip():
            return calls
        i = j


def expand_statement(stmt, macros, depth=0):
    """[(lines into the statement, piece)]: the statement, or what the
    object macros it calls expand to, split into statements."""
    calls = macro_calls(stmt, macros) if depth <= 4 else None
    if not calls:
        return [(0, stmt)]
    out = []
    for name, arg_text, lines in calls:
        params, body = macros[name]
        args = [a.strip() for a in split_top(arg_text)]
        for piece in split_top(expand(params, body, args), ";"):
            if piece.strip():
                out += [(lines, p) for _, p in expand_statement(piece.strip(), macros, depth + 1)]
    return out


def source_files(roots):
    for root in roots:
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h", ".inc", ".def")):
                    yield os.path.join(folder, name)


def tree_of(path):
    """The folder a source's path is told from: the one that holds its
    src/ folder."""
    folder = os.path.dirname(os.path.abspath(path))
    while os.path.basename(folder) != "src":
        parent = os.path.dirname(folder)
        if parent == folder:
            return CHECKOUT
        folder = parent
    return os.path.dirname(folder)


def read_sources(roots):
    """Every definition of drawn data in the sources, the #define aliases,
    and the text of every file (for the writes to a pointer)."""
    files = list(source_files(roots))
    # Object macros are often defined in a header and used elsewhere.
    all_defines = {}
    texts = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code, defines = strip_code(text)
        texts[path] = expand_calls(code, object_macros(defines))
        all_defines[path] = defines
    macros = {}
    types = Types()
    for path in files:
        if path.endswith(".h"):
            macros.update(object_macros(all_defines[path]))
        types.read(texts[path], os.path.relpath(path, tree_of(path)))
    definitions, aliases, records, data_pointers = [], [], [], []
    for path in files:
        rel = os.path.relpath(path, tree_of(path))
        definitions += definitions_of_code(texts[path], all_defines[path], rel, macros, types, records, data_pointers)
        # A shorthand the file undefines again is no name a map would use.
        undefined = {m.group(1) for _, text in all_defines[path]
                     for m in [UNDEF.match(text.strip())] if m}
        for line, text in all_defines[path]:
            m = ALIAS_DEF.match(text.strip())
            if m and m.group(1) not in undefined:
                aliases.append((rel, line, m.group(1), m.group(2)))
    types.records = records
    types.data_pointers = data_pointers
    return definitions, aliases, texts, types


def write_counts(texts, names):
    """How often code writes or hands on each of `names`: an assignment to
    it or to an element of it (its own initialiser among them), its address
    taken, or a copy into it."""
    counts = collections.Counter()
    if not names:
        return counts
    pattern = re.compile(r"(&\s*(?P<a>" + IDENT + r"))|(?<![.>\w])(?P<b>" + IDENT +
                         r")\s*(?:\[[^\]]*\]\s*)*(?:=(?!=)|\+=|-=)"
                         r"|(?:memcpy|memmove|mem_copy|memset|mem_clear)\s*\(\s*(?P<c>" + IDENT + r")")
    for code in texts.values():
        for m in pattern.finditer(code):
            if m.group("a") in names:
                # An address taken, not a logical or a bitwise and.
                before = code[:m.start()].rstrip()
                if before.endswith("&") or not (before[-1:] in "(,={;:?" or before.endswith("return")):
                    continue
            for g in ("a", "b", "c"):
                if m.group(g) in names:
                    counts[m.group(g)] += 1
    return counts


def own_writes(d):
    """The writes a definition's own initialiser counts for."""
    return 1 if d.init is not None and re.search(r"\b" + re.escape(d.name) + r"\s*(?:\[[^\]]*\]\s*)*=",
                                                  d.statement) else 0


# ---- the program -------------------------------------------------------------

def read_symbols(program, nm="nm"):
    """name -> [(address, size, type)] of the program's data symbols, the
    names demangled to their last part."""
    try:
        text = subprocess.run([nm, "-P", "-S", "-C", "--defined-only", program], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise InputError("cannot list the symbols of %s: %s" % (program, e))
    symbols = collections.defaultdict(list)
    for line in text.splitlines():
        m = re.match(r"(.+?) ([A-Za-z]) ([0-9a-fA-F]+)(?: ([0-9a-fA-F]+))?$", line)
        if not m:
            continue
        name, kind, address, size = m.group(1), m.group(2), m.group(3), m.group(4)
        if kind.lower() not in "bdgrsv" and kind not in "VW":
            continue
        if name.startswith(SANITIZER_PREFIXES):
            continue
        base = re.sub(r"^.*::", "", name)
        symbols[base].append((int(address, 16), int(size or "0", 16), kind))
    return symbols


def read_registry(program, listing=None):
    """(anchor address, sorted [(address, size, flags)]) of the program's
    registry, as the program writes it."""
    if listing is None:
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "objects.txt")
            env = dict(os.environ, PC_DATA_OBJECTS_FILE=path)
            try:
                subprocess.run([os.path.abspath(program), "--help"], env=env, cwd=tmp, capture_output=True, timeout=120, check=False)
                with open(path, encoding="ascii") as f:
                    listing = f.read()
            except (OSError, subprocess.SubprocessError) as e:
                raise InputError("%s wrote no registry of its data objects: %s" % (program, e))
    anchor, objects = None, []  # objects: (address, size, flags)
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "anchor":
            anchor = int(parts[1], 16)
        elif len(parts) in (3, 4):
            objects.append((int(parts[0], 16), int(parts[1], 16), int(parts[2], 0)))
    if anchor is None:
        raise InputError("%s's registry names no anchor" % program)
    objects.sort()
    return anchor, objects


# The registry's flag of an object registered as a display list.
LIST_FLAG = 2


class Registry:
    def __init__(self, objects, bias):
        objects = [o if len(o) == 3 else (o[0], o[1], 0) for o in objects]
        self.starts = [a - bias for a, _, _ in objects]
        self.objects = [(a - bias, s, f) for a, s, f in objects]
        ends, top = [], 0
        for a, s, _ in self.objects:
            top = max(top, a + s)
            ends.append(top)
        self.max_end = ends

    def holder(self, address, size):
        """(address, size, flags) of an object that holds the range, or None."""
        i = bisect.bisect_right(self.starts, address)
        while i > 0:
            i -= 1
            if self.max_end[i] < address + size:
                return None
            a, s, f = self.objects[i]
            if a <= address and address + size <= a + s:
                return a, s, f
        return None

    def covers(self, address, size):
        return self.holder(address, size) is not None


def read_own(path):
    own = {}
    if not os.path.exists(path):
        return own
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, reason = line.partition(" ")
            if not reason.strip():
                raise InputError("%s:%d: %s has no reason" % (path, number, name))
            own[name] = reason.strip()
    return own


# ---- the rules ---------------------------------------------------------------

def zero_init(init):
    """Whether an initialiser leaves the object all zero (none, {}, 0,
    nullptr, or braces of those)."""
    if init is None:
        return True
    text = re.sub(r"static_cast<[^>]*>|\b(?:nullptr|NULL|0|0x0+|0\.0*f?)\b", " ", init)
    return re.sub(r"[\s{}(),]", "", text) == ""


def shadow_complete(init):
    """Whether a shadow record's initialiser gives a vertex count, its
    vertices and its list."""
    if init is None:
        return False
    fields = [f.strip() for f in split_top(init.strip().strip("{}"))]
    if len(fields) < 5:
        return False
    count, vertices, model = fields[0], fields[3], fields[4]
    return count not in ("0", "") and vertices not in ("nullptr", "NULL", "0") and model not in ("nullptr", "NULL",
                                                                                                   "0")


def field_written(texts, field):
    """Whether some code writes the field: an assignment through . or ->
    (a designated initialiser among them), or to one of its elements."""
    pattern = re.compile(r"(?:\.|->)\s*" + re.escape(field) + r"\s*(?:\[[^\]]*\]\s*)*(?:=(?!=)|\+=)")
    return any(pattern.search(code) for code in texts.values())


def initialiser_values(init):
    """The top-level values of a braced initialiser."""
    text = init.strip()
    if text.startswith("{") and text.endswith("}"):
        text = text[1:-1]
    return [v.strip() for v in split_top(text) if v.strip()]


NULL_VALUES = ("", "nullptr", "NULL", "0", "{}")


def field_initialised(types, struct, field, located, registry):
    """Whether a record of the struct at file scope is registered (the disc
    fills it) or gives the field a value in its initialiser (a row of an
    array of them included)."""
    names = [n for n, _, _ in types.structs[struct]]
    index = names.index(field)
    for type_name, name, init in types.records:
        if type_name != struct and types.aliases.get(type_name, (None,))[0] != struct:
            continue
        places = located(name)
        if places and all(registry.covers(a, max(s, 1)) for a, s in places):
            return True
        if init is None:
            continue
        values = initialiser_values(init)
        rows = [initialiser_values(v) for v in values if v.startswith("{")] if values and all(
            v.startswith("{") for v in values) else [values]
        for row in rows:
            if any(v.startswith(".") for v in row):
                continue  # designated: seen by the writes
            if index < len(row) and row[index] not in NULL_VALUES:
                return True
    return False


def findings(definitions, aliases, texts, types, symbols, registry, own):
    out = []

    def located(name):
        return [(a, s) for a, s, _ in symbols.get(name, [])]

    pointers = {d.name for d in definitions if d.pointer and zero_init(d.init)}
    writes = write_counts(texts, pointers)
    own_inits = collections.Counter()
    for d in definitions:
        if d.name in pointers:
            own_inits[d.name] += own_writes(d)
    by_name = collections.defaultdict(list)
    for d in definitions:
        by_name[d.name].append(d)
    for d in definitions:
        where = "%s:%d: %s" % (d.path, d.line, d.name)
        if d.name in own:
            continue
        places = located(d.name)
        if not places:
            continue  # not in the program users run
        covered = all(registry.covers(a, max(s, 1)) for a, s in places)
        if d.weak:
            out.append("%s: a weak placeholder %s" % (where, ("of a " + d.kind) if not d.pointer else
                                                       "pointer to a " + d.kind))
            continue
        if d.pointer:
            if not covered and zero_init(d.init) and writes[d.name] <= own_inits[d.name]:
                out.append("%s: a pointer to a %s, null at start, that no registration covers and nothing sets" %
                           (where, d.kind))
            continue
        if covered:
            continue
        if d.kind == "shadow record":
            if not shadow_complete(d.init):
                out.append("%s: a shadow record whose vertex count, vertices or list is missing" % where)
            continue
        out.append("%s: a %s no registration covers" % (where, d.kind))
    # One name for two objects, and two names for one.
    for name, defs in sorted(by_name.items()):
        places = {(a, s) for a, s in located(name)}
        files = sorted({d.path for d in defs})
        # Only a registered object has a name a map would give.
        if len(places) > 1 and name not in own and any(registry.covers(a, max(s, 1)) for a, s in places):
            out.append("%s:%d: %s: one name for %d objects (%s)" % (defs[0].path, defs[0].line, name, len(places),
                                                                   ", ".join(files)))
    drawn = {d.name for d in definitions}
    at = collections.defaultdict(set)
    for name in drawn:
        for a, s in located(name):
            if s > 0:
                at[a].add(name)
    for address, names in sorted(at.items()):
        if len(names) > 1 and registry.covers(address, 1):
            first = sorted(names)
            d = by_name[first[0]][0]
            out.append("%s:%d: %s: one object under the names %s" % (d.path, d.line, first[0], ", ".join(first)))
    for path, line, name, target in aliases:
        if target in drawn and name not in own:
            out.append("%s:%d: %s: a second name for %s's object" % (path, line, name, target))
    # A field that points at drawn data, in records no registration covers,
    # that no code ever writes (nor any record's initialiser at its place).
    for struct, field, kind in types.pointer_fields():
        if "%s::%s" % (struct, field) in own or struct in LEAF_KINDS or types.kind(struct, struct) is not None:
            continue
        if field_written(texts, field) or field_initialised(types, struct, field, located, registry):
            continue
        out.append("%s: %s::%s: a pointer to a %s that nothing sets" % (types.where.get(struct, "?"), struct, field,
                                                                       kind))
    out += lead_findings(definitions, located, registry, own)
    out += null_entry_findings(definitions, writes_of(texts, definitions), own_inits_of(definitions), located,
                               registry, own)
    out += data_pointer_findings(types.data_pointers, texts, located, registry, own)
    for store, what in STORES.items():
        places = located(store)
        if not places or not all(registry.covers(a, max(s, 1)) for a, s in places):
            out.append("%s: no registered store of %s: what registered records point at has no room" %
                       (store, what))
    return out


def lead_findings(definitions, located, registry, own):
    """A display list the relocation map cannot lead: when the data the disc
    gives a list object is longer than the object, the map leads the object
    to its copy in the store of lists by a branch it writes as the object's
    first command, which the program makes only in an object registered as a
    list (flag 2, which its type gives it)."""
    out = []
    for d in definitions:
        if d.kind != "display list" or d.pointer or d.name in own:
            continue
        decl = declaration(d.statement)
        if decl is None or decl[0] != "Gfx":
            continue
        for address, size in located(d.name):
            held = registry.holder(address, max(size, 1))
            if held is not None and not held[2] & LIST_FLAG:
                out.append("%s:%d: %s: a display list registered as no list, which the map cannot lead" %
                           (d.path, d.line, d.name))
    return out


def writes_of(texts, definitions):
    return write_counts(texts, {d.name for d in definitions if d.pointer})


def own_inits_of(definitions):
    counts = collections.Counter()
    for d in definitions:
        if d.pointer:
            counts[d.name] += own_writes(d)
    return counts


def array_dims(statement, name):
    """The declared dimensions of `name` in its statement (None for one that
    is not a number)."""
    m = re.search(r"\b" + re.escape(name) + r"\s*((?:\[[^\]]*\]\s*)+)", statement)
    if not m:
        return []
    dims = []
    for d in re.findall(r"\[([^\]]*)\]", m.group(1)):
        d = d.strip()
        dims.append(int(d, 0) if re.fullmatch(r"(?:0x[0-9a-fA-F]+|\d+)", d) else None)
    return dims


def null_leaves(init, dims, top=True):
    """How many entries of an array of pointers its initialiser leaves null
    (written so, or left out where the dimensions tell); designated
    initialisers are not read (0). The last entry of a one-dimensional
    table, when null, is the table's end."""
    values = initialiser_values(init) if init.strip().startswith("{") else [init.strip()]
    if any(v.startswith((".", "[")) for v in values):
        return 0
    size = dims[0] if dims else None
    if len(dims) > 1 and values and all(v.startswith("{") for v in values):
        nulls = sum(null_leaves(v, dims[1:], False) for v in values)
        rest = dims[1:]
        if size is not None and all(r is not None for r in rest):
            per = 1
            for r in rest:
                per *= r
            nulls += max(size - len(values), 0) * per
        return nulls
    total = None
    if dims and all(x is not None for x in dims):
        total = 1
        for x in dims:
            total *= x
    leaves = [v.strip("{} ") for v in values]
    if top and len(dims) == 1 and leaves and leaves[-1] in NULL_VALUES and (total is None or len(leaves) == total):
        leaves = leaves[:-1]  # a table ended by a null entry: the end, no entry
    nulls = sum(1 for v in leaves if v in NULL_VALUES)
    if total is not None:
        nulls += max(total - len(leaves) - (len(values) - len(leaves)), 0)
    return nulls


def null_entry_findings(definitions, writes, own_inits, located, registry, own):
    """A table of pointers to drawn data, not all zero, with entries left
    null that nothing sets: what the game draws from those entries has no
    place the disc can fill."""
    out = []
    for d in definitions:
        if not d.pointer or d.name in own or d.init is None or zero_init(d.init):
            continue
        dims = array_dims(d.statement, d.name)
        if not dims:
            continue
        places = located(d.name)
        if not places or all(registry.covers(a, max(s, 1)) for a, s in places):
            continue
        if writes[d.name] > own_inits[d.name]:
            continue
        nulls = null_leaves(d.init, dims)
        if nulls:
            out.append("%s:%d: %s: a table of pointers to a %s with %d entr%s left null that nothing sets" %
                       (d.path, d.line, d.name, d.kind, nulls, "y" if nulls == 1 else "ies"))
    return out


def data_pointer_findings(pointers, texts, located, registry, own):
    """A pointer to text or a table the game reads, null at start, that no
    registration covers and nothing sets: the game reads through null, or
    finds nothing where the disc's text or table should be."""
    # An array whose size its initialiser gives holds what the initialiser
    # writes, even when the preprocessor wrote it (an included table).
    candidates = [d for d in pointers if zero_init(d.init) and d.name not in own and
                  None not in array_dims(d.statement, d.name)]
    writes = write_counts(texts, {d.name for d in candidates})
    own_inits = own_inits_of(candidates)
    out = []
    for d in candidates:
        places = located(d.name)
        if not places or all(registry.covers(a, max(s, 1)) for a, s in places):
            continue
        if writes[d.name] > own_inits[d.name]:
            continue
        out.append("%s:%d: %s: a pointer to %s, null at start, that no registration covers and nothing sets" %
                   (d.path, d.line, d.name, "text" if d.kind == "text" else "a table"))
    return out


def run(program, sources, own_path, listing=None, nm="nm"):
    definitions, aliases, texts, types = read_sources(sources)
    symbols = read_symbols(program, nm)
    anchor_runtime, objects = read_registry(program, listing)
    if ANCHOR not in symbols:
        raise InputError("%s: no %s in the program" % (program, ANCHOR))
    bias = anchor_runtime - symbols[ANCHOR][0][0]
    registry = Registry(objects, bias)
    return findings(definitions, aliases, texts, types, symbols, registry, read_own(own_path))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("--source", action="append", help="where the game's sources are (default: src/)")
    ap.add_argument("--own", default=OWN_FILE, help="the objects the program builds itself")
    ap.add_argument("--registry", help="the registry as the program wrote it (else the program is run)")
    a = ap.parse_args(argv)
    sources = a.source or [os.path.join(CHECKOUT, "src", part) for part in GAME_FOLDERS]
    listing = None
    try:
        if a.registry:
            with open(a.registry, encoding="ascii") as f:
                listing = f.read()
        cases = run(a.program, sources, a.own, listing)
    except (InputError, OSError) as e:
        print("check_disc_data: %s" % e, file=sys.stderr)
        return 2
    for case in cases:
        print(case)
    if cases:
        print("%d case%s of game data the disc cannot fill" % (len(cases), "" if len(cases) == 1 else "s"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
