// The input-script harness: loads a script of frame-indexed events and
// plays them. The script clock is the hub's frame counter less the frames a
// wait held it; inputs and walking act in the pad read, everything else at
// its frame in the hub's step.
#include "pc_input_script_internal.h"
#include "pc_ko_codec.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_input_script_hooks.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

// Turns the lines of a text script into a growable array of events and replays them against the
// running game. Two entry points drive playback: pc_input_script_frame advances the script clock
// and performs the one-off events, and pc_input_script_pad_read lays held buttons, walking and the
// presses of waits over the pad's values. Both consult first_waiting, which times waits and
// retires finished ones, so the frame step can freeze the clock while one is due. The game is
// reached mostly through a replaceable PCScriptWorld table. Events must be loaded before playback,
// since growing the array moves them.
s32 g_pc_skip_draw = 0;

namespace {

// The array belongs to this module and is released by pc_input_script_reset. Code elsewhere here
// keeps bare pointers into it (s_ev, first_waiting's result, pc_input_script_event's result), so
// they go stale whenever append enlarges it or a reset frees it.
PCScriptEvent* s_events = nullptr;
s32 s_count = 0;
s32 s_room = 0;

// s_real is the frame number passed in, s_held the frames spent waiting, and s_frame their
// difference, which is what the frame numbers in a script are compared with. With s_real 130 and
// s_held 30, events written for frame 100 are due.
u32 s_real = 0;
u32 s_held = 0;
u32 s_frame = 0;
// The script frame of the previous step; a step that finds the same value again is a held one and
// performs no events. It starts at -1 so that script frame 0 is not mistaken for a repeat.
s32 s_last = -1;
s32 s_fast = 0;
s32 s_click_pending = 0;
// Where the pending click lands: the window system's own pointer position
// follows the warp only when its motion arrives, which a busy machine delays.
s32 s_click_x = 0, s_click_y = 0;
s32 s_axis_rest = -1;  // a PAD axis pushed at the last step, returned to rest at this one

// Walking state shared by every SEEK.
const PCScriptEvent* s_ev = nullptr;
s32 s_still = 0;
s32 s_detour = 0;
s32 s_side = 1;
f32 s_last_x = 0, s_last_z = 0;

// Borrowed, not owned: the table must outlive its use here. Null selects the real game's table.
const PCScriptWorld* s_world = nullptr;

const PCScriptWorld& world() { return s_world ? *s_world : *pc_input_script_real_world(); }

// ---------------------------------------------------------------- loading

bool is_wait(s32 kind) {
    // The range test rests on the order of the PC_SCRIPT_ enumerators. A kind inserted between
    // CHOOSE and TALKEND would count as a wait and hold the script clock until its count ran out.
    return (kind >= PC_SCRIPT_CHOOSE && kind <= PC_SCRIPT_TALKEND) || kind == PC_SCRIPT_WAITUPDATE ||
           kind == PC_SCRIPT_WAITKOPATCH || kind == PC_SCRIPT_WAITFILE || kind == PC_SCRIPT_WAITPLAY;
}

// Adds a copy of the event, growing the room from 64 to 128, 256 and so on. When realloc fails the
// old array and its count stay as they were, so the caller can still report the error and the list
// remains usable.
bool append(const PCScriptEvent& ev) {
    if (s_count == s_room) {
        const s32 room = s_room ? s_room * 2 : 64;
        void* grown = realloc(s_events, static_cast<size_t>(room) * sizeof(PCScriptEvent));
        if (!grown) return false;
        s_events = static_cast<PCScriptEvent*>(grown);
        s_room = room;
    }
    s_events[s_count++] = ev;
    return true;
}

// Limits to -127..127, so both directions have the same reach and -128 is not produced. SU twice
// gives 80 + 80 = 160, stored as 127.
s8 saturate(s32 v) { return static_cast<s8>(v > 127 ? 127 : v < -127 ? -127 : v); }

// "a+su+cl" into buttons, stick and C stick; false on an unknown piece.
bool parse_inputs(const char* word, u16* buttons, s8* sx, s8* sy, s8* cx, s8* cy) {
    static const struct {
        const char* name;
        u16 bit;
        s8 dx, dy;   // the main stick
        s8 cdx, cdy;  // the C stick
    } kInputs[] = {
        {"A", 0x0100, 0, 0, 0, 0},     {"B", 0x0200, 0, 0, 0, 0},    {"X", 0x0400, 0, 0, 0, 0},
        {"Y", 0x0800, 0, 0, 0, 0},     {"START", 0x1000, 0, 0, 0, 0}, {"Z", 0x0010, 0, 0, 0, 0},
        {"L", 0x0040, 0, 0, 0, 0},     {"R", 0x0020, 0, 0, 0, 0},    {"UP", 0x0008, 0, 0, 0, 0},
        {"DOWN", 0x0004, 0, 0, 0, 0},  {"LEFT", 0x0001, 0, 0, 0, 0}, {"RIGHT", 0x0002, 0, 0, 0, 0},
        {"SU", 0, 0, 80, 0, 0},        {"SD", 0, 0, -80, 0, 0},      {"SL", 0, -80, 0, 0, 0},
        {"SR", 0, 80, 0, 0, 0},        {"CU", 0, 0, 0, 0, 80},       {"CD", 0, 0, 0, 0, -80},
        {"CL", 0, 0, 0, -80, 0},       {"CR", 0, 0, 0, 80, 0},
    };
    // The sums are gathered in locals and handed out after the whole word has been read, so an
    // unknown piece leaves the caller's values untouched. "SU+SR+A" ends with x = 80, y = 80 and
    // buttons 0x0100.
    s32 x = 0, y = 0, c_x = 0, c_y = 0;
    u16 b = 0;
    const char* p = word;
    while (*p) {
        const char* end = strchr(p, '+');
        const size_t n = end ? static_cast<size_t>(end - p) : strlen(p);
        // Empty pieces are skipped, so "A++B" reads as "A+B" and a lone "+" as no input at all.
        if (n) {
            bool known = false;
            for (const auto& in : kInputs) {
                // The length must match as well: strncasecmp compares just n characters, so "S"
                // alone would otherwise match START, the first name that begins with it.
                if (strlen(in.name) == n && strncasecmp(in.name, p, n) == 0) {
                    b |= in.bit;
                    // Stick pieces add up but stop at full deflection.
                    x = saturate(x + in.dx);
                    y = saturate(y + in.dy);
                    c_x = saturate(c_x + in.cdx);
                    c_y = saturate(c_y + in.cdy);
                    known = true;
                    break;
                }
            }
            if (!known) return false;
        }
        p += n;
        if (*p == '+') p++;
    }
    *buttons = b;
    *sx = static_cast<s8>(x);
    *sy = static_cast<s8>(y);
    *cx = static_cast<s8>(c_x);
    *cy = static_cast<s8>(c_y);
    return true;
}

// Accepts a listed name or a decimal number. The names must be in capitals, because the loader
// raises the keyword to upper case but leaves the arguments as written; a word that is neither
// yields 0.
s32 menu_type(const char* name) {
    static const struct {
        const char* name;
        s32 menu;
    } kMenus[] = {{"HBOARD", 2},  {"TIMEIN", 3},   {"NOTICE", 6},        {"WARNING", 16}, {"CALENDAR", 28},
                  {"PASSWORDMAKE", 29}, {"PASSWORDCHK", 30}, {"ALARMIN", 31}, {"FILM", 33},   {"DIARY", 27},
                  {"BOARD", 12},  {"MAP", 5},  {"HANIWA", 14}};
    for (const auto& m : kMenus) {
        if (strcmp(m.name, name) == 0) return m.menu;
    }
    return static_cast<s32>(strtol(name, nullptr, 10));
}

// These three readers stop at the first character that is no digit and return 0 when there is
// none, so they report no errors. Keywords that must refuse bad numbers call strtol themselves and
// check where it ended.
s32 dec(const char* s) { return static_cast<s32>(strtol(s, nullptr, 10)); }
u32 udec(const char* s) { return static_cast<u32>(strtoul(s, nullptr, 10)); }
u32 hex(const char* s) { return static_cast<u32>(strtoul(s, nullptr, 16)); }

// Two floats "x,y" and nothing else, far within what the game's integer
// coordinates hold: "nan" or "1e30" would make no unit, door or log value.
bool pair(const char* s, f32* a, f32* b) {
    // %n is not counted in sscanf's result, so success is still 2. It records where reading
    // stopped, and the test for the terminator there refuses trailing characters such as "10,20x".
    // The outputs may already have been written when false is returned.
    int used = -1;
    if (sscanf(s, "%f,%f%n", a, b, &used) != 2 || used < 0 || s[used] != 0) return false;
    constexpr f32 kFar = 1.0e6f;
    return std::isfinite(*a) && std::isfinite(*b) && std::fabs(*a) <= kFar && std::fabs(*b) <= kFar;
}

// The output needs room for 128 bytes: up to 127 are copied and a terminator follows. Script words
// are split at blanks, so with `blanks` set an underscore stands for one, as in "left_ctrl" for
// the key name "left ctrl".
void copy_text(char* out, const char* in, bool blanks) {
    const size_t n = strnlen(in, 127);
    memcpy(out, in, n);
    out[n] = 0;
    if (blanks) {
        for (char* c = out; *c; c++) {
            if (*c == '_') *c = ' ';
        }
    }
}

// Screenshot names stay inside "shots" and fit their path whole.
bool shot_name_ok(const char* name) {
    if (!*name || strstr(name, "..")) return false;
    for (const char* c = name; *c; c++) {
        if (!isalnum(static_cast<u8>(*c)) && *c != '.' && *c != '_' && *c != '-') return false;
    }
    // The prefix takes 6 bytes and the suffix 4, so a name may have up to 85 characters. The limit
    // also applies to WAITFILE names, which go through this same check.
    return strlen("shots/") + strlen(name) + strlen(".ppm") < 96;
}

// kError means the reason has already been printed, so the loader just closes the file and fails.
// kInputsWord is no error yet: the loader tries the word as buttons and sticks next.
enum ParseResult { kOk, kInputsWord, kError };

// Reads the arguments of a keyword; kInputsWord when the keyword is none
// (or lacks arguments), so the word is read as inputs.
ParseResult parse_keyword(const char* kw, int args, char arg[4][128], PCScriptEvent* ev, const char* path,
                          int line) {
    // Used in the branch conditions themselves, so a keyword with too few arguments matches no
    // branch and falls out as kInputsWord. "10 SEEK" is therefore reported as an unknown input
    // rather than a missing argument.
    auto need = [&](int n) { return args >= n; };
    const char* a1 = arg[0];
    if (strcmp(kw, "SHOT") == 0) {
        ev->kind = PC_SCRIPT_SHOT;
        copy_text(ev->text, args >= 1 ? a1 : "shot", false);
        if (!shot_name_ok(ev->text)) {
            char shown[256];
            fprintf(stderr, "[INPUT] %s:%d: bad screenshot name '%s' (letters, digits, '.', '_', '-')\n", path, line,
                    pc_ini_shown(ev->text, shown, sizeof shown));
            return kError;
        }
    } else if (strcmp(kw, "QUIT") == 0) {
        ev->kind = PC_SCRIPT_QUIT;
    } else if (strcmp(kw, "POS") == 0) {
        ev->kind = PC_SCRIPT_POS;
    } else if (strcmp(kw, "SEEK") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_SEEK;
        // A word that is not a coordinate pair is taken as a hexadecimal id cut to 16 bits. The
        // failed pair may have left a number in world_x, which does not matter because seek looks
        // at a non-zero name_id first.
        if (!pair(a1, &ev->world_x, &ev->world_z)) ev->name_id = static_cast<u16>(hex(a1));
        ev->count = args >= 2 ? dec(arg[1]) : 600;
    } else if (strcmp(kw, "TALK") == 0 || strcmp(kw, "WAITMENU") == 0) {
        ev->kind = kw[0] == 'T' ? PC_SCRIPT_TALK : PC_SCRIPT_WAITMENU;
        ev->count = args >= 1 ? dec(a1) : 600;
    } else if (strcmp(kw, "WAITUPDATE") == 0 && need(1)) {
        // Until the updater's worker reaches the state (its own thread's
        // time is no frame count).
        ev->kind = PC_SCRIPT_WAITUPDATE;
        ev->a = dec(a1);
        ev->count = args >= 2 ? dec(arg[1]) : 600;
    } else if (strcmp(kw, "WAITPLAY") == 0) {
        // Until a play scene begun since the wait began has run a frame with
        // the player in it: a scene change may first wait for its music to
        // fade, for as long as the music takes.
        ev->kind = PC_SCRIPT_WAITPLAY;
        ev->count = args >= 1 ? dec(a1) : 900;
    } else if (strcmp(kw, "WAITKOPATCH") == 0 && need(1)) {
        // Until the Korean patch installer's worker reaches the state.
        ev->kind = PC_SCRIPT_WAITKOPATCH;
        ev->a = dec(a1);
        ev->count = args >= 2 ? dec(arg[1]) : 600;
    } else if (strcmp(kw, "WAITFILE") == 0 && need(1)) {
        // Until a file of that name appears in the working folder: what
        // drives two programs at once (a host and its guest) tells one that
        // the other got somewhere.
        ev->kind = PC_SCRIPT_WAITFILE;
        // The leading dot is refused on top of the shared check, which would let "." through; stat
        // finds the working folder itself under that name, so the wait would end at once.
        if (!shot_name_ok(a1) || a1[0] == '.') {
            char shown[256];
            fprintf(stderr, "[INPUT] %s:%d: bad file name '%s' (letters, digits, '.', '_', '-')\n", path, line,
                    pc_ini_shown(a1, shown, sizeof shown));
            return kError;
        }
        copy_text(ev->text, a1, false);
        // Unlike the counts of the other waits this one is in seconds, so first_waiting times this
        // kind by the system clock.
        ev->count = args >= 2 ? dec(arg[1]) : 120;  // seconds
    } else if (strcmp(kw, "TALKEND") == 0) {
        ev->kind = PC_SCRIPT_TALKEND;
        ev->count = args >= 1 ? dec(a1) : 600;
        // How many pad reads in a row must find the message window hidden before the talk counts
        // as over. The count before it is the overall limit in frames.
        ev->a = args >= 2 ? dec(arg[1]) : 30;
    } else if (strcmp(kw, "CHOOSE") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_CHOOSE;
        ev->a = dec(a1);
        ev->count = args >= 2 ? dec(arg[1]) : 600;
    } else if ((strcmp(kw, "GIVE") == 0 || strcmp(kw, "EQUIP") == 0 || strcmp(kw, "BGM") == 0) && need(1)) {
        ev->kind = kw[0] == 'G' ? PC_SCRIPT_GIVE : kw[0] == 'E' ? PC_SCRIPT_EQUIP : PC_SCRIPT_BGM;
        ev->a = static_cast<s32>(hex(a1));
    } else if (strcmp(kw, "LEDIT") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_LEDIT;
        ev->a = dec(a1);
        ev->b = args >= 2 ? static_cast<s32>(hex(arg[1])) : 0;
    } else if ((strcmp(kw, "RESETS") == 0 || strcmp(kw, "BELLS") == 0) && need(1)) {
        ev->kind = kw[0] == 'R' ? PC_SCRIPT_RESETS : PC_SCRIPT_BELLS;
        ev->a = dec(a1);
    } else if ((strcmp(kw, "PLAYER") == 0 || strcmp(kw, "CARDDESIGN") == 0) && need(1)) {
        ev->kind = kw[0] == 'P' ? PC_SCRIPT_PLAYER : PC_SCRIPT_CARDDESIGN;
        ev->a = dec(a1);
    } else if (strcmp(kw, "CATCH") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_CATCH;
        ev->a = static_cast<s32>(hex(a1));
    } else if (strcmp(kw, "MENU") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_MENU;
        ev->a = menu_type(a1);
        ev->b = args >= 2 ? static_cast<s32>(udec(arg[1])) : 0;
        ev->c = args >= 3 ? static_cast<s32>(udec(arg[2])) : 0;
    } else if (strcmp(kw, "VOICELOG") == 0) {
        ev->kind = PC_SCRIPT_VOICELOG;
        ev->a = args >= 1 ? dec(a1) : 1;
    } else if (strcmp(kw, "ITEM") == 0) {
        ev->kind = PC_SCRIPT_ITEM;
    } else if (strcmp(kw, "SOUND") == 0 && need(3)) {
        ev->kind = PC_SCRIPT_SOUND;
        char kind[128];
        copy_text(kind, a1, false);
        for (char* c = kind; *c; c++) *c = static_cast<char>(toupper(static_cast<u8>(*c)));
        // Any word other than BGM, SE or HANIWA becomes 3. The comparison works on an upper-case
        // copy, so these names may be written in either case, unlike the menu names.
        ev->a = strcmp(kind, "BGM") == 0 ? 0 : strcmp(kind, "SE") == 0 ? 1 : strcmp(kind, "HANIWA") == 0 ? 2 : 3;
        ev->b = static_cast<s32>(hex(arg[1]));
        ev->c = dec(arg[2]);
        ev->count = args >= 4 ? dec(arg[3]) : 120;
    } else if (strcmp(kw, "NAMES") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_NAMES;
        ev->a = static_cast<s32>(hex(a1));
        ev->b = args >= 2 ? dec(arg[1]) : 1;
    } else if (strcmp(kw, "LETTERS") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_LETTERS;
        ev->a = dec(a1);
        ev->b = args >= 2 ? dec(arg[1]) : 0;
    } else if (strcmp(kw, "NOJOB") == 0 || strcmp(kw, "UNSAVED") == 0 || strcmp(kw, "JOBDONE") == 0) {
        ev->kind = kw[0] == 'N' ? PC_SCRIPT_NOJOB : kw[0] == 'U' ? PC_SCRIPT_UNSAVED : PC_SCRIPT_JOBDONE;
    } else if (strcmp(kw, "WARP") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_WARP;
        if (!pair(a1, &ev->world_x, &ev->world_z)) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'WARP x,z [direction]'\n", path, line);
            return kError;
        }
        ev->a = args >= 2 ? dec(arg[1]) : 4;
    } else if (strcmp(kw, "CLOCK") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_CLOCK;
        u32 h = 0, m = 0, s = 0;
        sscanf(a1, "%u:%u:%u", &h, &m, &s);
        // Parts left out stay 0 and parts out of range wrap: "6:30" gives 6 * 3600 + 30 * 60 =
        // 23400 seconds, and "25:61:0" becomes 1:01:00, which is 3660.
        ev->a = static_cast<s32>((h % 24) * 3600 + (m % 60) * 60 + s % 60);
    } else if (strcmp(kw, "FG") == 0 && need(2)) {
        ev->kind = PC_SCRIPT_FG;
        if (!pair(a1, &ev->world_x, &ev->world_z)) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'FG x,z item'\n", path, line);
            return kError;
        }
        ev->a = static_cast<s32>(hex(arg[1]));
    } else if (strcmp(kw, "SPEVENT") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_SPEVENT;
        ev->a = dec(a1);
        int a = 0, b = 0, c = 0, d = 0;
        if (args >= 2 && sscanf(arg[1], "%d,%d,%d,%d", &a, &b, &c, &d) == 4 && a >= 1 && a <= 5 && b >= 1 && b <= 6 &&
            c >= 0 && c <= 15 && d >= 0 && d <= 15) {
            // Four small numbers share one field, a byte each: "1,2,3,4" is stored as 0x01020304.
            // The first is at least 1, so a packed value is never 0, and b stays 0 when the
            // argument is absent or out of range.
            ev->b = a << 24 | b << 16 | c << 8 | d;
        }
    } else if (strcmp(kw, "EVENT") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_EVENT;
        char* end = nullptr;
        const long type = strtol(a1, &end, 10);
        ev->a = static_cast<s32>(type);
        // The whole word must be a number from 0 to 255. Comparing `end` with the start catches a
        // word without digits, and the terminator test catches one such as "12x".
        if (end == a1 || *end != '\0' || type < 0 || type > 255) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'EVENT type'\n", path, line);
            return kError;
        }
    } else if (strcmp(kw, "WEATHER") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_WEATHER;
        ev->a = dec(a1);
        ev->b = args >= 2 ? dec(arg[1]) : 2;
    } else if (strcmp(kw, "DESIGN") == 0 && need(2)) {
        ev->kind = PC_SCRIPT_DESIGN;
        ev->a = dec(a1) % 8;
        ev->b = dec(arg[1]) % 256;
    } else if (strcmp(kw, "HANIWA") == 0 && need(3)) {
        ev->kind = PC_SCRIPT_HANIWA;
        ev->a = dec(a1) % 4;
        ev->b = static_cast<s32>(hex(arg[1]));
        ev->c = dec(arg[2]);
    } else if (strncmp(kw, "MP", 2) == 0 && (strcmp(kw + 2, "HOST") == 0 || strcmp(kw + 2, "JOIN") == 0 ||
                                             strcmp(kw + 2, "LEAVE") == 0 || strcmp(kw + 2, "KICK") == 0 ||
                                             strcmp(kw + 2, "CHAT") == 0 || strcmp(kw + 2, "LAN") == 0 ||
                                             strcmp(kw + 2, "DELAY") == 0 || strcmp(kw + 2, "DESIGNS") == 0)) {
        ev->kind = PC_SCRIPT_MP;
        char argument[128];
        // The words after the keyword, one blank apart ('_' stands for a
        // blank inside a word).
        size_t have = 0;
        // Rebuilds one argument string from the split words. "MPCHAT good_day all" arrives as two
        // words and leaves as "good day all", with the keyword put in front of it below.
        for (int i = 0; i < args; i++) {
            char word[128];
            copy_text(word, arg[i], true);
            if (i > 0 && have + 1 < sizeof argument) argument[have++] = ' ';
            for (const char* c = word; *c && have + 1 < sizeof argument; c++) argument[have++] = *c;
        }
        argument[have] = 0;
        const size_t k = strlen(kw);
        memcpy(ev->text, kw, k);
        ev->text[k] = ' ';
        size_t n = strlen(argument);
        // The two bytes taken off are the blank after the keyword and the terminator. An argument
        // that does not fit is shortened through pc_utf8_whole rather than at a raw byte count,
        // because it may hold characters of several bytes.
        if (n > sizeof ev->text - k - 2) n = pc_utf8_whole(argument, sizeof ev->text - k - 2);
        memcpy(ev->text + k + 1, argument, n);
        ev->text[k + 1 + n] = 0;
    } else if (strcmp(kw, "BLOCK") == 0 || strcmp(kw, "MAP") == 0) {
        ev->kind = kw[0] == 'B' ? PC_SCRIPT_BLOCK : PC_SCRIPT_MAP;
    } else if (strcmp(kw, "FGDUMP") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_FGDUMP;
        if (!pair(a1, &ev->world_x, &ev->world_z)) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'FGDUMP x,z'\n", path, line);
            return kError;
        }
    } else if (strcmp(kw, "BALL") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_BALL;
        if (!pair(a1, &ev->world_x, &ev->world_z)) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'BALL x,z'\n", path, line);
            return kError;
        }
    } else if (strcmp(kw, "TYPE") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_TYPE;
        copy_text(ev->text, a1, false);
    } else if (strcmp(kw, "TOUCH") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_TOUCH;
        f32 v[4];
        int used = -1;
        // Tries the swipe form first. For plain "50,50" this scan stops after two numbers and
        // never reaches %n, so `used` stays -1 and the two-number form is tried with its own end
        // marker.
        const int n = sscanf(a1, "%f,%f:%f,%f%n", &v[0], &v[1], &v[2], &v[3], &used);
        int used2 = -1;
        if (n == 4 && used >= 0 && a1[used] == 0) {
            ev->swipe = 1;
        } else if (sscanf(a1, "%f,%f%n", &v[0], &v[1], &used2) == 2 && used2 >= 0 && a1[used2] == 0) {
            // The loop below divides four values whichever form was read, so the two that a plain
            // touch lacks must be given a value.
            v[2] = v[3] = 0;
        } else {
            fprintf(stderr, "[INPUT] %s:%d: expected 'TOUCH x,y[:x2,y2] [frames]'\n", path, line);
            return kError;
        }
        // Script positions are percentages of the window and are kept as fractions: "50,50:80,50"
        // becomes a swipe from (0.5, 0.5) to (0.8, 0.5). TOUCHW stores world coordinates in the
        // same fields undivided, and `target` tells touch_step which it has.
        for (int i = 0; i < 4; i++) ev->point[i] = v[i] / 100.0f;
        ev->count = args >= 2 ? dec(arg[1]) : 6;
    } else if (strcmp(kw, "TOUCHW") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_TOUCH;
        ev->target = 1;
        if (!pair(a1, &ev->point[0], &ev->point[1])) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'TOUCHW x,z [frames]'\n", path, line);
            return kError;
        }
        ev->count = args >= 2 ? dec(arg[1]) : 6;
    } else if (strcmp(kw, "TOUCHNPC") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_TOUCH;
        ev->target = 2;
        ev->name_id = static_cast<u16>(hex(a1));
        ev->count = args >= 2 ? dec(arg[1]) : 6;
    } else if (strcmp(kw, "CLICK") == 0 && need(1)) {
        ev->kind = PC_SCRIPT_CLICK;
        f32 x, y;
        if (!pair(a1, &x, &y)) {
            fprintf(stderr, "[INPUT] %s:%d: expected 'CLICK x,y'\n", path, line);
            return kError;
        }
        ev->point[0] = x / 100.0f;
        ev->point[1] = y / 100.0f;
    } else if ((strcmp(kw, "KEY") == 0 || strcmp(kw, "PAD") == 0) && need(1)) {
        ev->kind = kw[0] == 'K' ? PC_SCRIPT_KEY : PC_SCRIPT_PAD;
        copy_text(ev->text, a1, true);
        // KEY name frames: the key stays down for that many frames.
        if (ev->kind == PC_SCRIPT_KEY && args >= 2) {
            char* end = nullptr;
            const long hold = strtol(arg[1], &end, 10);
            if (end == arg[1] || *end != '\0' || hold < 1 || hold > 36000) {
                char shown[256];
                fprintf(stderr, "[INPUT] %s:%d: bad hold '%s' for KEY (frames, 1 to 36000)\n", path, line,
                        pc_ini_shown(arg[1], shown, sizeof shown));
                return kError;
            }
            // A count above 0 marks a held key, whose release comes in a later step. Without the
            // argument it stays 0, and push_key_or_pad sends press and release together.
            ev->count = static_cast<s32>(hold);
        }
    } else if (strcmp(kw, "EDIT") == 0 || strcmp(kw, "TEXT") == 0) {
        ev->kind = kw[0] == 'E' ? PC_SCRIPT_EDIT : PC_SCRIPT_TEXT;
        copy_text(ev->text, args >= 1 ? a1 : "", false);
    } else {
        return kInputsWord;
    }
    return kOk;
}

// ---------------------------------------------------------------- playback

const PCScriptEvent* first_waiting() {
    // More than a query: it starts timers, marks finished waits done and logs them. Waits are
    // taken in the order of the script's lines, and the scan stops at the first one still open, so
    // a second wait due at the same frame starts its own timer once the first has ended.
    for (s32 i = 0; i < s_count; i++) {
        PCScriptEvent& ev = s_events[i];
        if (!is_wait(ev.kind) || ev.done || ev.frame > s_frame) continue;
        // Stored one too high so that 0 can mean "not started". The time waited is therefore
        // s_real - start + 1: a wait begun at real frame 500 stores 501 and has waited 0 frames
        // then, 60 at frame 560.
        if (!ev.start) ev.start = s_real + 1;
        if (ev.kind == PC_SCRIPT_WAITUPDATE && pc_update_state() == ev.a) {
            ev.done = 1;
            printf("[INPUT] frame %u: update state %d\n", s_frame, ev.a);
            continue;
        }
        if (ev.kind == PC_SCRIPT_WAITPLAY) {
            // The scene running when the wait began has run longer than
            // the wait; a new one has run fewer frames.
            const s32 ran = world().play_frames();
            f32 x = 0, z = 0;
            // After 60 frames of waiting, a scene that has run 20 frames must have begun since,
            // while the old one has run at least 60. The player must also be found, as a new scene
            // may run before the player exists in it.
            if (ran >= 1 && static_cast<u32>(ran) < s_real - ev.start + 1 && world().player_xz(&x, &z)) {
                ev.done = 1;
                printf("[INPUT] frame %u: a new play scene\n", s_frame);
                continue;
            }
        }
        if (ev.kind == PC_SCRIPT_WAITKOPATCH && pc_ko_patch_state() == ev.a) {
            ev.done = 1;
            printf("[INPUT] frame %u: Korean patch state %d\n", s_frame, ev.a);
            continue;
        }
        if (ev.kind == PC_SCRIPT_WAITFILE) {
            // The other program's time is no frame count of this one's: the
            // wait is bounded in seconds, and a waiting frame sleeps a
            // little so the two share the processor.
            struct stat st;
            if (stat(ev.text, &st) == 0) {
                ev.done = 1;
                printf("[INPUT] frame %u: %s is there\n", s_frame, ev.text);
                continue;
            }
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            const u32 now = static_cast<u32>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
            // b keeps the start time in milliseconds, with 0 meaning not yet set; a clock that
            // happens to read 0 is stored as 1 so the timer is not started again.
            if (ev.b == 0) ev.b = static_cast<s32>(now != 0 ? now : 1u);
            // The subtraction is unsigned, so the elapsed time stays right when the 32-bit
            // millisecond value wraps past its end.
            if (now - static_cast<u32>(ev.b) >= static_cast<u32>(ev.count) * 1000u) {
                ev.done = 1;
                printf("[INPUT] frame %u: gave up waiting for %s (line %d)\n", s_frame, ev.text, i);
                continue;
            }
            SDL_Delay(4);
            // Returns before the general limit below, which would take the count as frames: the
            // default of 120 seconds would run out after 120 frames.
            return &ev;
        }
        // The comparison is signed, so a count of 0 or less gives up on the first look instead of
        // turning into a huge unsigned limit.
        if (static_cast<s32>(s_real - ev.start + 1) >= ev.count) {
            ev.done = 1;
            printf("[INPUT] frame %u: gave up waiting (line %d, started %u, now %u)\n", s_frame, i, ev.start, s_real);
            continue;
        }
        return &ev;
    }
    return nullptr;
}

// A screenshot reads the pixels in the step of its own frame, so the picture it needs is the one
// drawn in the frame before, f. While a wait is due the clock will not move on to f + 1, so the
// answer is no until the wait ends.
bool shot_next(u32 f) {
    for (s32 i = 0; i < s_count; i++) {
        if (s_events[i].kind == PC_SCRIPT_SHOT && s_events[i].frame == f + 1) return first_waiting() == nullptr;
    }
    return false;
}

// Runs from the pad read and may press A (0x0100) on behalf of the wait. It just sets `done`; the
// clock is released by the next frame step, when first_waiting no longer returns the event.
void wait_step(PCScriptEvent* ev, u16* buttons) {
    const PCScriptWorld& w = world();
    const u32 t = s_real - ev->start + 1;
    // A is down for 4 frames in every 20, counted from the start of the wait: 0 to 3, 20 to 23 and
    // so on. The gaps make separate presses; a button held without a break would be one long
    // press.
    const bool press = t % 20 < 4;
    switch (ev->kind) {
        case PC_SCRIPT_TALK: {
            const s32 state = w.choice_state();
            if (state == 1 || state == 2) {
                // c records that no choice has been open at some moment since the wait began. A
                // choice already on screen at the start is thus pressed through, and the next one
                // ends the wait. The return skips the press, so that new choice is left
                // unanswered.
                if (ev->c) {
                    ev->done = 1;
                    printf("[INPUT] frame %u: talk to a choice\n", s_frame);
                    return;
                }
            } else {
                ev->c = 1;
            }
            if (press) *buttons |= 0x0100;
            break;
        }
        case PC_SCRIPT_WAITMENU:
            if (w.in_play() && w.submenu_open()) {
                ev->done = 1;
                printf("[INPUT] frame %u: menu open\n", s_frame);
                return;
            }
            if (press) *buttons |= 0x0100;
            break;
        case PC_SCRIPT_TALKEND:
            if (w.message_hidden()) {
                // b counts hidden reads in a row and goes back to 0 whenever the message shows
                // again, so a short gap between two messages does not end the wait. A is not
                // pressed while the message is hidden, which could start another talk.
                if (++ev->b >= ev->a) {
                    ev->done = 1;
                    printf("[INPUT] frame %u: talk over\n", s_frame);
                }
            } else {
                ev->b = 0;
                if (press) *buttons |= 0x0100;
            }
            break;
        case PC_SCRIPT_CHOOSE: {
            const s32 state = w.choice_state();
            if (state == 2) {
                const s32 n = w.choice_count();
                if (!ev->c) {
                    ev->c = 1;
                    printf("[INPUT] frame %u: choice %u of %d\n", s_frame, static_cast<u32>(ev->a), n);
                }
                // The selection is set again on each read while the choice is open. An index past
                // the end takes the last entry: 9 with three choices selects 2.
                w.choice_select(ev->a < n ? ev->a : n - 1);
                // Presses are timed by b, which starts when the choice opens, rather than by t.
                // The first four reads of an open choice are therefore pressed ones, however long
                // the wait had to run before it. Until then this wait presses nothing.
                if (ev->b % 20 < 4) *buttons |= 0x0100;
                ev->b++;
            } else if (ev->c) {
                // c shows that the choice has been open, so leaving state 2 now means it was
                // answered. Without that flag the wait would end before the choice had appeared.
                ev->done = 1;
            }
            break;
        }
        default: break;
    }
}

// Steers towards the target on each pad read within the event's frames, writing the stick only
// while there is somewhere to go. When the player or the target cannot be found, or the target has
// been reached, the pad's own stick values are left alone.
void seek(const PCScriptEvent* ev, s8* stick_x, s8* stick_y) {
    const PCScriptWorld& w = world();
    f32 px, pz;
    if (!w.in_play() || !w.player_xz(&px, &pz)) return;
    f32 tx, tz;
    bool actor = false;
    if (ev->name_id) {
        f32 pos[3];
        // A character that is present is followed at its current position, asked anew on each read
        // as it may move. Otherwise the walk heads for the position villager_home gives.
        if (w.npc_pos(ev->name_id, pos)) {
            tx = pos[0];
            tz = pos[2];
            actor = true;
        } else if (!w.villager_home(ev->name_id, &tx, &tz)) {
            return;
        }
    } else {
        tx = ev->world_x;
        tz = ev->world_z;
    }
    f32 dx = tx - px, dz = tz - pz;
    const f32 d = sqrtf(dx * dx + dz * dz);
    // Besides deciding when the walk has arrived, this keeps d well above 0 for the divisions at
    // the end.
    if (d < (actor ? 45.0f : 4.0f)) return;
    // The stuck counters belong to one SEEK at a time. Another event starts afresh, so the last
    // position of the earlier walk is not compared with this one's first.
    if (ev != s_ev) {
        s_ev = ev;
        s_still = 0;
        s_detour = 0;
        s_side = 1;
    } else if (fabsf(px - s_last_x) + fabsf(pz - s_last_z) < 0.5f) {
        s_still++;
    } else {
        s_still = 0;
    }
    s_last_x = px;
    s_last_z = pz;
    // Nine reads in a row with less than 0.5 units of movement count as stuck. The next 40 reads
    // go sideways, and the side flips each time. Stillness is counted during a detour too, so a
    // blocked side gives way to the other one early.
    if (s_still > 8) {
        s_still = 0;
        s_detour = 40;
        s_side = -s_side;
    }
    if (s_detour > 0) {
        s_detour--;
        // Turns the direction by a right angle, to one side or the other by the sign of s_side.
        // The length does not change, so d still fits the division below. A target at dx 100, dz 0
        // with side -1 becomes dx 0, dz -100, which is full stick up.
        const f32 ndx = static_cast<f32>(s_side) * -dz, ndz = static_cast<f32>(s_side) * dx;
        dx = ndx;
        dz = ndz;
    }
    *stick_x = static_cast<s8>(static_cast<s32>(80.0f * dx / d));
    *stick_y = static_cast<s8>(static_cast<s32>(-80.0f * dz / d));
}

void save_shot(const char* name) {
    const s32 w = g_pc_window_w, h = g_pc_window_h;
    // Without a drawable size there is nothing to read, and the shot is skipped without a message.
    if (w <= 0 || h <= 0) return;
    u8* pixels = static_cast<u8*>(malloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 3));
    char path[160];  // the load kept names whose path fits 95 bytes
    snprintf(path, sizeof path, "shots/%s.ppm", name);
    if (!pixels) {
        pc_warn("[INPUT] frame %u: screenshot %s failed: out of memory\n", s_frame, path);
        return;
    }
    world().read_pixels(w, h, pixels);
    // The result is ignored because the folder usually exists already after the first shot. If it
    // really cannot be made, fopen fails next and that error is the one reported.
    mkdir("shots", 0755);
    FILE* f = fopen(path, "wb");
    bool ok = f != nullptr;
    // errno is saved at the point of each failure, since the calls that follow, fclose and remove
    // among them, may overwrite it before the warning is printed.
    int error = ok ? 0 : errno;
    if (f) {
        ok = fprintf(f, "P6\n%d %d\n255\n", w, h) > 0;
        const size_t row = static_cast<size_t>(w) * 3;
        // The rows are written from the last in the buffer to the first: read_pixels delivers the
        // bottom row first, while a PPM picture starts at the top.
        for (s32 y = h - 1; ok && y >= 0; y--) ok = fwrite(pixels + static_cast<size_t>(y) * row, 1, row, f) == row;
        if (!ok) error = errno;
        // Buffered bytes may reach the disk as late as the close, so a full disk can show up here
        // first. An error already noted from a write is kept.
        if (fclose(f) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) remove(path);  // no cut-short picture is left behind
    }
    if (ok) printf("[INPUT] frame %u: saved %s\n", s_frame, path);
    else pc_warn("[INPUT] frame %u: screenshot %s failed: %s\n", s_frame, path, strerror(error));
    free(pixels);
}

// Feeds the text to the game's editor unit by unit. Plain bytes are sent as they are and names in
// braces as codes from the table, so "A{BS}" sends 65 and then 256. A brace that begins no listed
// name is typed as an ordinary character.
void type_keys(const char* text) {
    static const struct {
        const char* name;
        s32 unit;
    } kKeys[] = {{"{SP}", 32},   {"{BS}", 256},  {"{ENTER}", 261}, {"{END}", 262}, {"{LEFT}", 257},
                 {"{RIGHT}", 258}, {"{UP}", 259}, {"{DOWN}", 260},  {"{HAN}", -1}};
    const PCScriptWorld& w = world();
    for (const char* p = text; *p;) {
        s32 unit = static_cast<u8>(*p);
        size_t len = 1;
        for (const auto& k : kKeys) {
            const size_t n = strlen(k.name);
            if (strncmp(p, k.name, n) == 0) {
                unit = k.unit;
                len = n;
                break;
            }
        }
        p += len;
        // The negative code is no key but a marker for the switch of the Korean typing mode, so it
        // must not reach typing_key.
        if (unit < 0) {
            w.typing_toggle_korean();
            continue;
        }
        if (!w.typing_key(unit)) {
            printf("[INPUT] frame %u: no text editor to type into\n", s_frame);
            return;
        }
    }
}

Uint32 window_id() { return g_pc_window ? SDL_GetWindowID(g_pc_window) : 0; }

// The key event of a KEY line, false for a name SDL does not know.
bool key_event(const PCScriptEvent& ev, SDL_Event* e) {
    // Fills in the window and key fields and leaves the type, state and modifiers to the caller.
    // The event should come in zeroed, as the callers here do, because it is pushed with whatever
    // the other fields hold.
    const SDL_Keycode key = SDL_GetKeyFromName(ev.text);
    if (key == SDLK_UNKNOWN) return false;
    e->key.windowID = window_id();
    e->key.keysym.sym = key;
    e->key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // Before the keyboard's layout is known the key's name is the scan
    // code's name.
    if (e->key.keysym.scancode == SDL_SCANCODE_UNKNOWN) e->key.keysym.scancode = SDL_GetScancodeFromName(ev.text);
    return true;
}

// The modifiers the script holds down, carried by the key events it pushes
// as the keyboard's would ("KEY left_ctrl 10" then "KEY s" is Ctrl+S).
Uint16 held_mods() {
    static const struct {
        SDL_Scancode code;
        Uint16 mod;
    } kMods[] = {{SDL_SCANCODE_LCTRL, KMOD_LCTRL}, {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
                 {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
                 {SDL_SCANCODE_LALT, KMOD_LALT}, {SDL_SCANCODE_RALT, KMOD_RALT}};
    // Whether a key is held is worked out from the script's frames and not from events already
    // pushed. A modifier whose hold starts on the same frame as another key therefore counts for
    // that key, whichever line comes first.
    Uint16 mods = 0;
    for (const auto& m : kMods)
        if (pc_input_script_key_held(m.code)) mods = static_cast<Uint16>(mods | m.mod);
    return mods;
}

void push_key_up(const PCScriptEvent& ev) {
    SDL_Event e{};
    if (!key_event(ev, &e)) return;
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void push_key_or_pad(const PCScriptEvent& ev) {
    SDL_Event e{};
    if (ev.kind == PC_SCRIPT_KEY) {
        // Names follow SDL's own key names, with the script's underscores already turned into
        // blanks. An unknown name is logged and skipped, and the run goes on.
        if (!key_event(ev, &e)) {
            printf("[INPUT] unknown key '%s'\n", ev.text);
            return;
        }
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.mod = held_mods();
        SDL_PushEvent(&e);
        // A held key is let go when its frames are over.
        if (ev.count > 0) return;
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        return;
    }
    // Button names are tried before axis names. A button is pressed and released within one step,
    // whereas an axis is pushed to its full positive end and brought back by the next step.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(ev.text);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        e.cbutton.which = 0;
        e.cbutton.button = static_cast<Uint8>(button);
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        return;
    }
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(ev.text);
    if (axis != SDL_CONTROLLER_AXIS_INVALID) {
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 0;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = 32767;
        SDL_PushEvent(&e);
        // The axis goes back to rest at the next step, as a released stick
        // would, instead of staying deflected for the rest of the run.
        s_axis_rest = axis;
        return;
    }
    printf("[INPUT] unknown gamepad input '%s'\n", ev.text);
}

// The caller must check that s_axis_rest is not negative. Clearing it here makes the return to
// rest happen once.
void push_axis_rest() {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(s_axis_rest);
    e.caxis.value = 0;
    SDL_PushEvent(&e);
    s_axis_rest = -1;
}

// Text-input events carry at most 31 bytes; pieces end between characters.
void push_text(const char* text) {
    // The event's text field has 32 bytes including the terminator, so long text goes out as
    // several events. Twelve Hangul syllables are 36 bytes: byte 31 lies inside a syllable, the
    // cut moves back to 30, and the remaining 6 follow in a second event.
    size_t left = strlen(text);
    while (left) {
        size_t n = left < 31 ? left : 31;
        while (n < left && n > 0 && (static_cast<u8>(text[n]) & 0xC0) == 0x80) n--;
        // Backing up reaches 0 only for a run of continuation bytes, which is not valid UTF-8.
        // Cutting such text anywhere keeps the loop moving instead of repeating forever with
        // nothing sent.
        if (n == 0) n = left < 31 ? left : 31;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_id();
        memcpy(e.text.text, text, n);
        e.text.text[n] = 0;
        SDL_PushEvent(&e);
        text += n;
        left -= n;
    }
}

// Takes fractions of the window, moves the pointer there and leaves the button for the next step,
// so that whatever lies under the pointer gets a frame to notice it first.
void push_click(f32 x, f32 y) {
    const s32 px = static_cast<s32>(x * static_cast<f32>(g_pc_window_w));
    const s32 py = static_cast<s32>(y * static_cast<f32>(g_pc_window_h));
    if (g_pc_window) SDL_WarpMouseInWindow(g_pc_window, px, py);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id();
    e.motion.x = px;
    e.motion.y = py;
    SDL_PushEvent(&e);
    s_click_x = px;
    s_click_y = py;
    s_click_pending = 1;
}

void push_click_button() {
    s_click_pending = 0;
    SDL_Event e{};
    e.button.windowID = window_id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = s_click_x;
    e.button.y = s_click_y;
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void touch_step(PCScriptEvent& ev, s32 index) {
    const PCScriptWorld& w = world();
    // The event's index makes each touch a finger of its own, so overlapping touches stay apart
    // and the move and release reach the finger that went down.
    const s64 id = 0x5C000 + index;
    if (ev.frame == s_frame) {
        if (ev.target == 0) {
            w.finger_down(id, ev.point[0], ev.point[1]);
            // For touches `done` means that the finger is down, not that the event is over. A
            // touch that found no target leaves it 0, so no move or release is sent for a finger
            // that never landed.
            ev.done = 1;
        } else {
            f32 pos[3];
            bool found = false;
            if (w.in_play()) {
                if (ev.target == 2) {
                    found = w.npc_pos(ev.name_id, pos) != 0;
                    pos[1] += 18.0f;
                } else {
                    pos[0] = ev.point[0];
                    pos[2] = ev.point[1];
                    pos[1] = w.ground_y(pos[0], pos[2]);
                    found = std::isfinite(pos[1]);
                }
            }
            f32 x, y;
            // The position must exist and also convert to a window position. This is tried at the
            // event's own frame alone; a target that is missing then is not looked for again.
            if (!found || !w.world_to_window(pos, &x, &y)) {
                printf("[INPUT] frame %u: nothing to touch\n", s_frame);
            } else {
                printf("[INPUT] frame %u: touch at %.1f%%, %.1f%%\n", s_frame, x * 100.0f, y * 100.0f);
                w.finger_down(id, x, y);
                ev.done = 1;
            }
        }
    }
    // With a swipe at frame 100 and the default count of 6, the finger goes down at 100, jumps to
    // its end point at 101 and lifts at 106. The move stands before the release so that a count of
    // 1 still moves before it lifts.
    if (ev.swipe && ev.done && s_frame == ev.frame + 1) w.finger_move(id, ev.point[2], ev.point[3]);
    if (ev.done && s_frame == ev.frame + static_cast<u32>(ev.count)) {
        w.finger_up(id);
        ev.done = 0;
    }
}

// One event at its frame; true after QUIT.
bool act(PCScriptEvent& ev) {
    const PCScriptWorld& w = world();
    switch (ev.kind) {
        case PC_SCRIPT_SHOT: save_shot(ev.text); break;
        case PC_SCRIPT_TYPE: type_keys(ev.text); break;
        case PC_SCRIPT_EDIT: w.typing_system_editing(ev.text); break;
        case PC_SCRIPT_TEXT:
            // Text goes to whichever side is listening: as SDL text events when the GUI wants the
            // keyboard, else straight to the game's own text editor.
            if (w.gui_wants_keyboard()) push_text(ev.text);
            else w.typing_system_text(ev.text);
            break;
        case PC_SCRIPT_KEY:
        case PC_SCRIPT_PAD: push_key_or_pad(ev); break;
        case PC_SCRIPT_CLICK: push_click(ev.point[0], ev.point[1]); break;
        case PC_SCRIPT_QUIT:
            printf("[INPUT] frame %u: quit\n", s_frame);
            // The quit save is asked for before the caller learns that the run should end.
            w.autosave_quit();
            return true;
        case PC_SCRIPT_MAP: w.minimap_request_toggle(); break;
        case PC_SCRIPT_MP: pc_script_mp_command(ev.text, s_frame); break;
        case PC_SCRIPT_POS: pc_script_log_positions(s_frame); break;
        case PC_SCRIPT_BLOCK: pc_script_log_block(s_frame); break;
        case PC_SCRIPT_FGDUMP: pc_script_fg_dump(&ev, s_frame); break;
        default:
            // The range GIVE to BGM depends on the order of the enumerators, as in is_wait. Kinds
            // that match nothing here, such as inputs, walking and waits, are left alone because
            // the pad read and first_waiting handle them.
            if ((ev.kind >= PC_SCRIPT_GIVE && ev.kind <= PC_SCRIPT_BGM) || ev.kind == PC_SCRIPT_BALL ||
                ev.kind == PC_SCRIPT_EVENT || ev.kind == PC_SCRIPT_PLAYER || ev.kind == PC_SCRIPT_CARDDESIGN)
                pc_script_debug_command(&ev, s_frame);
            break;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- interface

s32 pc_input_script_load(const char* path) {
    // Only a regular file: a FIFO would hold the start, a folder reads as nothing.
    FILE* f = pc_fopen_regular(path, "rb");
    if (!f) {
        // errno is copied before stat runs, which may change it.
        const int error = errno;
        struct stat st;
        const char* why = strerror(error);
        if (stat(path, &st) == 0 && !S_ISREG(st.st_mode))
            why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        fprintf(stderr, "[INPUT] cannot open script %s: %s\n", path, why);
        return 0;
    }
    char buf[256];
    int line = 0;
    while (fgets(buf, sizeof buf, f)) {
        line++;
        const size_t len = strlen(buf);
        // The buffer is full, has no newline at its end and the file goes on, so the line did not
        // fit. With 256 bytes that leaves 254 characters, the newline and the terminator.
        if (len == sizeof buf - 1 && buf[len - 1] != '\n' && !feof(f)) {
            // A longer line would otherwise be read on as further lines.
            fprintf(stderr, "[INPUT] %s:%d: line longer than %d bytes\n", path, line, static_cast<int>(sizeof buf - 2));
            fclose(f);
            return 0;
        }
        if (char* hash = strchr(buf, '#')) *hash = 0;
        u32 frame = 0;
        char kw[64] = "";
        char arg[4][128] = {};
        // The widths are limits on the words, each leaving room for a terminator. The first
        // argument gets 127 characters because it carries names and text; the other three get 31.
        // Words after the fourth argument are not read.
        const int n = sscanf(buf, "%u %63s %127s %31s %31s %31s", &frame, kw, arg[0], arg[1], arg[2], arg[3]);
        // Covers blank lines and those emptied by cutting at '#', as well as any line that does
        // not begin with a number.
        if (n <= 0) continue;
        if (n == 1) {
            fprintf(stderr, "[INPUT] %s:%d: expected '<frame> <inputs>'\n", path, line);
            fclose(f);
            return 0;
        }
        // Just the keyword is raised to upper case. Arguments keep their case because they may be
        // file names or text to type.
        for (char* c = kw; *c; c++) *c = static_cast<char>(toupper(static_cast<u8>(*c)));
        PCScriptEvent ev{};
        ev.frame = frame;
        const ParseResult r = parse_keyword(kw, n - 2, arg, &ev, path, line);
        if (r == kError) {
            fclose(f);
            return 0;
        }
        if (r == kInputsWord) {
            // The event is rebuilt from zero, so nothing parse_keyword may have set carries over
            // into an inputs event. The count defaults to 6 frames.
            ev = PCScriptEvent{};
            ev.frame = frame;
            ev.kind = PC_SCRIPT_INPUTS;
            if (!parse_inputs(kw, &ev.buttons, &ev.stick_x, &ev.stick_y, &ev.sub_x, &ev.sub_y)) {
                char shown[256];
                fprintf(stderr, "[INPUT] %s:%d: unknown input in '%s'\n", path, line, pc_ini_shown(kw, shown, sizeof shown));
                fclose(f);
                return 0;
            }
            ev.count = n >= 3 ? dec(arg[0]) : 6;
        }
        if (!append(ev)) {
            fprintf(stderr, "[INPUT] %s:%d: out of memory\n", path, line);
            fclose(f);
            return 0;
        }
    }
    fclose(f);
    printf("[INPUT] loaded %d events from %s\n", s_count, path);
    return 1;
}

void pc_input_script_set_fast(s32 on) { s_fast = on; }

s32 pc_input_script_active(void) { return s_count > 0; }

// Called with the running frame number; returns 0 when the script asks to quit, else 1. The sound
// sweep comes before the check for events, so it advances even without a script.
s32 pc_input_script_frame(u32 real) {
    pc_script_sound_sweep_frame();
    if (!s_count) return 1;
    s_real = real;
    s_frame = real - s_held;
    const bool repeat = static_cast<s32>(s_frame) == s_last;
    s_last = static_cast<s32>(s_frame);
    // Freezes the clock by growing s_held along with the real frame. A wait at frame 100 met at
    // real frame 100 makes s_held 1, so real frame 101 is again script frame 100. Once the wait
    // ends s_held stands still and the next step is 101.
    if (first_waiting()) s_held++;
    // The leftovers of the previous step go out before this step's events run. After them, a click
    // made now would get its button at once and an axis pushed now would be reset at once. They
    // also go out on held frames.
    if (s_click_pending) push_click_button();
    if (s_axis_rest >= 0) push_axis_rest();
    bool quit = false;
    // Events act on the first step at their frame, including those that share it with a wait. The
    // steps held there afterwards must skip this loop, or a click or a screenshot would be
    // repeated for as long as the wait lasts.
    if (!repeat) {
        for (s32 i = 0; i < s_count; i++) {
            PCScriptEvent& ev = s_events[i];
            if (ev.kind == PC_SCRIPT_KEY && ev.count > 0 && s_frame == ev.frame + static_cast<u32>(ev.count)) {
                push_key_up(ev);
            }
            if (ev.kind == PC_SCRIPT_TOUCH) {
                touch_step(ev, i);
            } else if (ev.frame == s_frame && act(ev)) {
                // The loop goes on after a quit, so events on later lines for the same frame are
                // still performed.
                quit = true;
            }
        }
    }
    // In fast mode a frame is drawn just when the next one takes a screenshot. This comes after
    // the events and the wait check, so it reflects the clock as this step leaves it.
    if (s_fast) g_pc_skip_draw = shot_next(s_frame) ? 0 : 1;
    return quit ? 0 : 1;
}

// Answers from the script's own frames: "50 KEY s 10" is held from 50 to 59 and released at 60. A
// wait inside that span freezes the clock, so the key stays held for longer in real time.
s32 pc_input_script_key_held(s32 scancode) {
    if (scancode <= 0) return 0;
    for (s32 i = 0; i < s_count; i++) {
        const PCScriptEvent& ev = s_events[i];
        if (ev.kind != PC_SCRIPT_KEY || ev.count <= 0 || s_frame < ev.frame ||
            s_frame >= ev.frame + static_cast<u32>(ev.count))
            continue;
        SDL_Event e{};
        if (key_event(ev, &e) && e.key.keysym.scancode == scancode) return 1;
    }
    return 0;
}

// Gives the same answer as the fast mode's check but does not depend on that mode being on.
s32 pc_input_script_draws_next(void) { return s_count > 0 && shot_next(s_frame); }

// Weak: the pad layer's tests put a recording fake in its place.
__attribute__((weak)) void pc_input_script_apply(u16* buttons, s8* stick_x, s8* stick_y, s8* sub_x, s8* sub_y) {
    pc_input_script_pad_read(buttons, stick_x, stick_y, sub_x, sub_y);
}

void pc_input_script_pad_read(u16* buttons, s8* stick_x, s8* stick_y, s8* sub_x, s8* sub_y) {
    if (!s_count) return;
    for (s32 i = 0; i < s_count; i++) {
        const PCScriptEvent& ev = s_events[i];
        // The first test guards the second: before the event's frame the unsigned difference would
        // wrap to a huge value. A wait that holds the clock within these frames also prolongs the
        // input or walk.
        const bool within = s_frame >= ev.frame && s_frame - ev.frame < static_cast<u32>(ev.count);
        if (!within) continue;
        if (ev.kind == PC_SCRIPT_INPUTS) {
            *buttons |= ev.buttons;
            // A stick value of 0 means that the script does not touch that axis, so the pad's own
            // value stays. Where events overlap, buttons add up, while for a stick axis the later
            // line wins.
            if (ev.stick_x) *stick_x = ev.stick_x;
            if (ev.stick_y) *stick_y = ev.stick_y;
            if (ev.sub_x) *sub_x = ev.sub_x;
            if (ev.sub_y) *sub_y = ev.sub_y;
        } else if (ev.kind == PC_SCRIPT_SEEK) {
            seek(&ev, stick_x, stick_y);
        }
    }
    // Comes last so that the wait's A press is added to the other inputs. The cast is sound
    // because the event lives in the array s_events, which is not const.
    if (const PCScriptEvent* wait = first_waiting()) wait_step(const_cast<PCScriptEvent*>(wait), buttons);
}

void pc_input_script_set_world(const PCScriptWorld* w) { s_world = w; }

// Returns playback to its state before loading, for a new script to be loaded. s_ev must be
// cleared along with the array, as a new one may get the same address and be taken for the old
// walk. The world set for tests is kept.
void pc_input_script_reset(void) {
    free(s_events);
    s_events = nullptr;
    s_count = s_room = 0;
    s_real = s_held = s_frame = 0;
    s_last = -1;
    s_fast = 0;
    s_click_pending = 0;
    s_axis_rest = -1;
    s_ev = nullptr;
    s_still = s_detour = 0;
    s_side = 1;
    s_last_x = s_last_z = 0;
    g_pc_skip_draw = 0;
}

s32 pc_input_script_count(void) { return s_count; }
// Null for an index outside the list. The pointer holds until the next load or reset.
const PCScriptEvent* pc_input_script_event(s32 index) {
    return index >= 0 && index < s_count ? &s_events[index] : nullptr;
}
// `held` may be null when just the script frame is wanted. Adding the two gives the real frame of
// the last step, except that s_held already counts the coming hold while a wait is due.
u32 pc_input_script_clock(u32* held) {
    if (held) *held = s_held;
    return s_frame;
}
