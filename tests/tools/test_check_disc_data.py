"""The check of what the disc can fill: a small program, compiled here, with
its registry and its sources, passes when every piece of drawn data it
holds has a registered place; each planted case of the kinds the check
knows makes it fail, naming the file, the line and the symbol."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools")
SCRIPT = os.path.join(TOOLS, "check_disc_data.py")

CXX = os.environ.get("PI_CXX", "g++")

# The program's frame: the drawn types, a registry that writes itself as the
# program does when PC_DATA_OBJECTS_FILE names a file, and the stores.
TYPES_H = r"""
#pragma once
#include <cstdint>
#include <type_traits>
typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
struct Gfx { u64 w0, w1; };
struct Vtx { short x, y, z, f, s, t; u8 c[4]; };
struct cKF_Joint_R { Gfx* model; u8 child_count, flags; short t[3]; };
struct cKF_Skeleton_R { u8 num_joints, num_dl_joints; cKF_Joint_R* joint_table; };
struct Structure_shadow_data { u32 vtx_num; const u8* vtx_fix; float size; Vtx* vtx; Gfx* dl; };
struct Family { Gfx* window_model; int rank; };
struct Sign { int kind; Gfx* board; };
void reg(const void* a, unsigned size, unsigned flags = 0);
// An array of commands registers as a list (flag 2), as the program's own.
template <class T> constexpr unsigned list_flag() {
    return std::is_same_v<std::remove_cv_t<std::remove_all_extents_t<T>>, Gfx> ? 2u : 0u;
}
#define PC_DATA_OBJECT(x) static const int x##_reg = (reg(&(x), sizeof(x), list_flag<decltype(x)>()), 0)
#define MODEL_OBJECT(name) alignas(16) Gfx name[4] = {{0xDF000000u, 0}}; PC_DATA_OBJECT(name)
"""

MAIN_CPP = r"""
#include "types.h"
#include <cstdio>
#include <cstdlib>
u32 pc_rel_overlay_anchor = 1;
static const void* s_addr[256];
static unsigned s_size[256], s_flags[256];
static int s_count;
void reg(const void* a, unsigned size, unsigned flags) {
    s_addr[s_count] = a;
    s_flags[s_count] = flags;
    s_size[s_count++] = size;
}
int use_all();
int main() {
    if (const char* path = getenv("PC_DATA_OBJECTS_FILE")) {
        FILE* f = fopen(path, "w");
        fprintf(f, "anchor %p\n", (void*)&pc_rel_overlay_anchor);
        for (int i = 0; i < s_count; i++) fprintf(f, "%p %#x %u\n", s_addr[i], s_size[i], s_flags[i]);
        fclose(f);
    }
    return use_all() == 12345;
}
"""

STORES_CPP = "\n".join(['#include "types.h"'] + [
    "alignas(16) u8 %s[64];\nPC_DATA_OBJECT(%s);" % (name, name) for name in (
        "disc_gfx_store", "disc_vtx_store", "disc_joint_store", "disc_skeleton_store", "disc_animation_store",
        "disc_anime_flag_store", "disc_key_store", "disc_evw_store", "disc_texture_store", "disc_palette_store")])

# A clean game: every drawn object registered or set by the program, the
# object the program builds itself in the list with its reason.
CLEAN = {
    "game/m_house.cpp": r"""
#include "types.h"
// The house's models and skeleton, filled by the disc.
MODEL_OBJECT(house_window_model);
alignas(16) Vtx house_shadow_vtx[8] = {};
PC_DATA_OBJECT(house_shadow_vtx);
alignas(16) Gfx house_shadow_dl[4] = {};
PC_DATA_OBJECT(house_shadow_dl);
Structure_shadow_data house_shadow = {8, nullptr, 1.0f, house_shadow_vtx, house_shadow_dl};
cKF_Skeleton_R cKF_bs_r_obj_house = {};
PC_DATA_OBJECT(cKF_bs_r_obj_house);
alignas(32) u8 house_wall_tex_txt[256];
PC_DATA_OBJECT(house_wall_tex_txt);
// Rows a macro of the file writes: the board is set there.
#define SIGN_ROW(model, kind) {(kind), model},
static const Sign house_signs[2] = {SIGN_ROW(house_window_model, (1 + 1)) SIGN_ROW(house_window_model, 3)};
// A shorthand for one model, undefined again: no second name.
#define HOUSE_PANE house_window_model
Gfx* const house_panes[2] = {HOUSE_PANE, HOUSE_PANE};
#undef HOUSE_PANE
// Which of the wall's textures each season takes: numbers, not a texture.
const u8 house_wall_tex_idx[4] = {0, 1, 1, 0};
// A pointer the program sets when the house is made.
Gfx* house_current_model;
void house_make() { house_current_model = house_window_model; }
static const Family house_family = {house_window_model, 2};
// The program's own empty list (in the list of its own).
alignas(16) Gfx house_empty[1] = {{0xDF000000u, 0}};
// A table ended by a null entry; one whose empty slot the program fills.
Gfx* const house_parts[3] = {house_window_model, house_window_model, nullptr};
Gfx* house_slots[3] = {house_window_model, nullptr, house_window_model};
// The house's sign text, which the program sets; its greeting, which its
// initialiser sets; a table the disc fills, and a pointer to another that
// the disc sets (its pointer record).
const u8* house_sign_text;
const char* house_greeting = "Welcome";
const u16* house_roof_table;
PC_DATA_OBJECT(house_roof_table);
alignas(4) u16 house_steps[4];
PC_DATA_OBJECT(house_steps);
const u16* house_step_table;
void house_fill() {
    house_slots[1] = house_window_model;
    house_sign_text = reinterpret_cast<const u8*>("Home");
    house_step_table = house_steps;
}
int house_use() {
    house_make();
    house_fill();
    return (int)(house_shadow.vtx_num + house_family.rank + (house_empty[0].w0 >> 24) + house_wall_tex_txt[0] + house_wall_tex_idx[1] + (int)(house_panes[1] != nullptr) + house_signs[1].kind +
                 cKF_bs_r_obj_house.num_joints + (int)(house_parts[2] != nullptr) + (int)(house_slots[1] != nullptr) +
                 house_sign_text[0] + house_step_table[1] + house_greeting[0] +
                 (int)(house_roof_table != nullptr));
}
""",
    "game/m_use.cpp": r"""
#include "types.h"
int house_use();
int planted_use();
int use_all() { return house_use() + planted_use(); }
""",
    "game/m_planted.cpp": "int planted_use() { return 0; }\n",
}

OWN = "# the program's own\nhouse_empty the end command the house binds where a model is missing\n"

# Each planted case: the file it replaces, its text, and what the check
# must say (file:line: symbol: ...).
PLANTED = [
    ("an unregistered list", "game/m_planted.cpp", r"""
#include "types.h"
alignas(16) Gfx planted_model[4] = {{0xDF000000u, 0}};
int planted_use() { return (int)planted_model[0].w1; }
""", "src/game/m_planted.cpp:3: planted_model: a display list no registration covers"),
    ("a null pointer nothing sets", "game/m_planted.cpp", r"""
#include "types.h"
cKF_Skeleton_R* planted_skeleton;
int planted_use() { return planted_skeleton != nullptr; }
""", "src/game/m_planted.cpp:3: planted_skeleton: a pointer to a skeleton, null at start, that no registration "
     "covers and nothing sets"),
    ("a weak placeholder", "game/m_planted.cpp", r"""
#include "types.h"
__attribute__((weak)) Gfx planted_clock_model[1] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(planted_clock_model);
int planted_use() { return (int)planted_clock_model[0].w1; }
""", "src/game/m_planted.cpp:3: planted_clock_model: a weak placeholder of a display list"),
    ("a shadow record without vertices", "game/m_planted.cpp", r"""
#include "types.h"
Structure_shadow_data planted_shadow = {0, nullptr, 1.0f, nullptr, nullptr};
int planted_use() { return (int)planted_shadow.vtx_num; }
""", "src/game/m_planted.cpp:3: planted_shadow: a shadow record whose vertex count, vertices or list is missing"),
    ("one name for two objects", "game/m_planted.cpp", r"""
#include "types.h"
static Gfx house_window_model[4] = {{0xDF000000u, 0}};
PC_DATA_OBJECT(house_window_model);
int planted_use() { return (int)house_window_model[0].w1; }
""", "house_window_model: one name for 2 objects (src/game/m_house.cpp, src/game/m_planted.cpp)"),
    ("a second name for one object", "game/m_planted.cpp", r"""
#include "types.h"
#define house_door_model house_window_model
int planted_use() { return 0; }
""", "src/game/m_planted.cpp:3: house_door_model: a second name for house_window_model's object"),
    ("a field nothing sets", "game/m_planted.cpp", r"""
#include "types.h"
struct Booth { int rank; Gfx* xlu_model; };
static Booth planted_booth = {3, nullptr};
int planted_use() { return planted_booth.rank; }
""", "src/game/m_planted.cpp:3: Booth::xlu_model: a pointer to a display list that nothing sets"),
    ("a list registered short of its end", "game/m_planted.cpp", r"""
#include "types.h"
alignas(16) Gfx planted_long_model[8] = {{0xDF000000u, 0}};
static const int planted_long_model_reg = (reg(planted_long_model, 4 * sizeof(Gfx)), 0);
int planted_use() { return (int)planted_long_model[0].w1 + planted_long_model_reg; }
""", "src/game/m_planted.cpp:3: planted_long_model: a display list no registration covers"),
    ("a store left out", "game/stores.cpp", STORES_CPP.replace("PC_DATA_OBJECT(disc_key_store);", ""),
     "disc_key_store: no registered store of keys, key counts and constants"),
    # Registered by its bytes, not its type: no list, so a longer list the
    # disc gives it cannot lead there.
    ("a list registered as no list", "game/m_planted.cpp", r"""
#include "types.h"
alignas(16) Gfx planted_short_model[1] = {{0xDF000000u, 0}};
static const int planted_reg = (reg(static_cast<const void*>(planted_short_model), sizeof planted_short_model), 0);
int planted_use() { return (int)planted_short_model[0].w1 + planted_reg; }
""", "src/game/m_planted.cpp:3: planted_short_model: a display list registered as no list, which the map cannot "
     "lead"),
    ("a null entry in a table of models", "game/m_planted.cpp", r"""
#include "types.h"
extern Gfx house_window_model[4];
Gfx* const planted_windows[2][2] = {{house_window_model, nullptr}, {house_window_model, house_window_model}};
int planted_use() { return (int)(planted_windows[0][1] != nullptr); }
""", "src/game/m_planted.cpp:4: planted_windows: a table of pointers to a display list with 1 entry left null that "
     "nothing sets"),
    ("entries left out of a table of models", "game/m_planted.cpp", r"""
#include "types.h"
extern Gfx house_window_model[4];
Gfx* const planted_frames[4] = {house_window_model, house_window_model};
int planted_use() { return (int)(planted_frames[3] != nullptr); }
""", "src/game/m_planted.cpp:4: planted_frames: a table of pointers to a display list with 2 entries left null "
     "that nothing sets"),
    ("a text pointer nothing sets", "game/m_planted.cpp", r"""
#include "types.h"
const u8* planted_notice_line;
int planted_use() { return planted_notice_line != nullptr ? planted_notice_line[0] : 0; }
""", "src/game/m_planted.cpp:3: planted_notice_line: a pointer to text, null at start, that no registration covers "
     "and nothing sets"),
    ("a table pointer nothing sets", "game/m_planted.cpp", r"""
#include "types.h"
static const u16* planted_rows = nullptr;
int planted_use() { return planted_rows != nullptr ? planted_rows[0] : 0; }
""", "src/game/m_planted.cpp:3: planted_rows: a pointer to a table, null at start, that no registration covers and "
     "nothing sets"),
]


def build(folder, files):
    src = os.path.join(folder, "src")
    for rel, text in files.items():
        path = os.path.join(src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    with open(os.path.join(src, "game", "types.h"), "w") as f:
        f.write(TYPES_H)
    with open(os.path.join(folder, "main.cpp"), "w") as f:
        f.write(MAIN_CPP)
    sources = [os.path.join(folder, "main.cpp")] + [os.path.join(src, rel) for rel in files if rel.endswith(".cpp")]
    program = os.path.join(folder, "program")
    subprocess.run([CXX, "-std=c++20", "-O0", "-w", "-I", os.path.join(src, "game"), "-o", program] + sources,
                   check=True)
    own = os.path.join(folder, "own.txt")
    with open(own, "w") as f:
        f.write(OWN)
    return program, src, own


def check(folder, files):
    program, src, own = build(folder, files)
    return subprocess.run([sys.executable, SCRIPT, program, "--source", os.path.join(src, "game"), "--own", own],
                          capture_output=True, text=True, cwd=folder)


class CheckDiscData(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def files(self, **changes):
        files = dict(CLEAN, **{"game/stores.cpp": STORES_CPP})
        files.update(changes)
        return files

    def test_a_program_whose_drawn_data_all_has_a_place_passes(self):
        r = check(self.tmp.name, self.files())
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))

    def test_each_planted_case_fails_naming_its_file_and_symbol(self):
        for what, rel, text, said in PLANTED:
            with self.subTest(what):
                folder = tempfile.mkdtemp(dir=self.tmp.name)
                r = check(folder, self.files(**{rel: text}))
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                lines = r.stdout.splitlines()
                self.assertTrue(any(said in line for line in lines), "%r not in %r" % (said, lines))
                # Only the planted case: the rest of the program stays clean.
                self.assertEqual(len(lines), 2, lines)
                self.assertEqual(lines[-1], "1 case of game data the disc cannot fill")

    def test_the_list_of_the_programs_own_needs_a_reason_for_each(self):
        program, src, own = build(self.tmp.name, self.files())
        with open(own, "w") as f:
            f.write("house_empty\n")
        r = subprocess.run([sys.executable, SCRIPT, program, "--source", os.path.join(src, "game"), "--own", own],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 2)
        self.assertIn("house_empty has no reason", r.stderr)
        # Without it, the program's own list is a case.
        os.remove(own)
        r = subprocess.run([sys.executable, SCRIPT, program, "--source", os.path.join(src, "game"), "--own", own],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("house_empty: a display list no registration covers", r.stdout)


if __name__ == "__main__":
    unittest.main()
