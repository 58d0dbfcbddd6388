// Keyboard, mouse and game-controller bindings of the pad actions, kept in
// "keybindings.ini" next to "settings.ini".
#include "pc_main.h"
#include "pc_keybindings.h"
#include "pc_settings.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Keeps one table that gives each pad action one key or mouse button and up to two gamepad inputs.
// The table starts from built-in defaults; loading lays the file's lines over them, and the
// setters change it afterwards. Names and codes are converted in both directions by paired
// functions, so the text that saving writes is the text that loading understands. The setters swap
// a taken input instead of sharing it, whereas duplicates from the file are kept, except for two
// actions that give way once the whole file is read. Setters and saving fill in the defaults first
// if nothing has done so yet.
PCKeybindings g_pc_keybindings;

// Becomes 1 once the table holds real bindings, and stays so. Without it a setter or a save that
// ran before the load would work on a zero-filled table.
static s32 s_ready = 0;

static const char* const kFileName = "keybindings.ini";

struct ActionInfo {
    // Written to the file and matched exactly, case included, on reading. Renaming one makes the
    // line in an existing file an unknown binding, and the action falls back to its default.
    const char* file_key;
    const char* menu_name;
    s32 key;
    // The second gamepad input is used only when the first one is: the labels take an empty first
    // slot to mean that the action has no input at all.
    s32 pad0;
    s32 pad1;
};

// Indexed by action number, so the rows must stand in the order of the PC_BIND constants. A row
// left out would not stop the build: the last entry would be zero-filled, and its null file_key
// would reach strcmp in find_action.
static const ActionInfo kActions[PC_BIND_COUNT] = {
    {"A", "A", SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_A, PC_PAD_NONE},
    {"B", "B", SDL_SCANCODE_LSHIFT, SDL_CONTROLLER_BUTTON_B, PC_PAD_NONE},
    {"X", "X", SDL_SCANCODE_X, SDL_CONTROLLER_BUTTON_X, PC_PAD_NONE},
    {"Y", "Y", SDL_SCANCODE_Y, SDL_CONTROLLER_BUTTON_Y, PC_PAD_NONE},
    {"Start", "Start", SDL_SCANCODE_RETURN, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK},
    {"Z", "Z", SDL_SCANCODE_Z, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PC_PAD_NONE},
    {"L", "L", SDL_SCANCODE_Q, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PC_PAD_LEFT_TRIGGER},
    {"R", "R", SDL_SCANCODE_E, PC_PAD_RIGHT_TRIGGER, PC_PAD_NONE},
    {"Stick_Up", "Stick Up", SDL_SCANCODE_W, PC_PAD_NONE, PC_PAD_NONE},
    {"Stick_Down", "Stick Down", SDL_SCANCODE_S, PC_PAD_NONE, PC_PAD_NONE},
    {"Stick_Left", "Stick Left", SDL_SCANCODE_A, PC_PAD_NONE, PC_PAD_NONE},
    {"Stick_Right", "Stick Right", SDL_SCANCODE_D, PC_PAD_NONE, PC_PAD_NONE},
    {"CStick_Up", "C-Stick Up", SDL_SCANCODE_UP, PC_PAD_NONE, PC_PAD_NONE},
    {"CStick_Down", "C-Stick Down", SDL_SCANCODE_DOWN, PC_PAD_NONE, PC_PAD_NONE},
    {"CStick_Left", "C-Stick Left", SDL_SCANCODE_LEFT, PC_PAD_NONE, PC_PAD_NONE},
    {"CStick_Right", "C-Stick Right", SDL_SCANCODE_RIGHT, PC_PAD_NONE, PC_PAD_NONE},
    {"DPad_Up", "D-Pad Up", SDL_SCANCODE_I, SDL_CONTROLLER_BUTTON_DPAD_UP, PC_PAD_NONE},
    {"DPad_Down", "D-Pad Down", SDL_SCANCODE_K, SDL_CONTROLLER_BUTTON_DPAD_DOWN, PC_PAD_NONE},
    {"DPad_Left", "D-Pad Left", SDL_SCANCODE_J, SDL_CONTROLLER_BUTTON_DPAD_LEFT, PC_PAD_NONE},
    {"DPad_Right", "D-Pad Right", SDL_SCANCODE_L, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PC_PAD_NONE},
    {"Map", "Map", SDL_SCANCODE_M, PC_PAD_NONE, PC_PAD_NONE},
    {"Chat", "Chat", SDL_SCANCODE_T, PC_PAD_NONE, PC_PAD_NONE},
};

// Scancodes whose SDL names are empty or unhelpful get names of their own.
struct FixedKeyName {
    const char* name;
    s32 scancode;
};

// Searched before SDL's names both when a key is written and when it is read, so the two
// directions agree: 144 is saved as "Hangul" and "Hangul" is read as 144.
static const FixedKeyName kFixedNames[] = {
    {"Hangul", 144},         {"Hanja", 145},          {"Katakana", 146},       {"Hiragana", 147},
    {"Zenkaku", 148},        {"NonUSBackslash", 100}, {"International1", 135}, {"International2", 136},
    {"International3", 137}, {"International4", 138}, {"International5", 139},
};

struct MouseName {
    const char* name;
    s32 key;
};

static const MouseName kMouseNames[] = {
    {"Mouse1", PC_KEY_MOUSE_LEFT},
    {"Mouse2", PC_KEY_MOUSE_RIGHT},
    {"Mouse3", PC_KEY_MOUSE_MIDDLE},
};

// Text that does not fit is cut and still terminated; a null or zero-sized buffer is left alone.
static void copy_text(char* buf, u32 size, const char* text) {
    if (!buf || size == 0) return;
    snprintf(buf, size, "%s", text);
}

// Overwrites every binding, so it must run before the file's lines are applied, not after.
void pc_keybindings_reset(void) {
    for (s32 i = 0; i < PC_BIND_COUNT; i++) {
        g_pc_keybindings.keys[i] = kActions[i].key;
        g_pc_keybindings.pad[i][0] = kActions[i].pad0;
        g_pc_keybindings.pad[i][1] = kActions[i].pad1;
    }
    s_ready = 1;
}

static void ensure_ready(void) {
    if (!s_ready) pc_keybindings_reset();
}

// Tries mouse buttons, then the fixed names, then SDL's name, and last a numbered form. The result
// goes into the file as well as on screen, so a new kind of key needs a matching branch in
// pc_keybindings_parse_key.
void pc_keybindings_key_name(s32 key, char* buf, u32 size) {
    if (key == PC_KEY_NONE) {
        copy_text(buf, size, "none");
        return;
    }
    if (key >= PC_KEY_MOUSE_BASE) {
        for (const MouseName& m : kMouseNames) {
            if (m.key == key) {
                copy_text(buf, size, m.name);
                return;
            }
        }
        copy_text(buf, size, "Unknown");
        return;
    }
    for (const FixedKeyName& f : kFixedNames) {
        if (f.scancode == key) {
            copy_text(buf, size, f.name);
            return;
        }
    }
    if (key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES) {
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
        // Only a name that reads back as the same key is worth writing.
        if (name && name[0] && SDL_GetScancodeFromName(name) == key) {
            copy_text(buf, size, name);
            return;
        }
    }
    // Covers keys with no usable SDL name: 300 would become "Scancode300", which the parser turns
    // back into 300.
    if (buf && size) snprintf(buf, size, "Scancode%d", key);
}

// Returns 1 when the name is understood and 0 otherwise. The key is written only on success, so a
// caller must not read it after a 0; a null key pointer just tests the name. Letter case does not
// matter for the names compared here.
s32 pc_keybindings_parse_key(const char* name, s32* key) {
    if (!name || !name[0]) return 0;
    s32 code = PC_KEY_NONE;
    s32 found = 0;
    // "none" counts as found, with PC_KEY_NONE as its code, which lets the caller tell a
    // deliberate unbinding from a misspelt name.
    if (strcasecmp(name, "none") == 0) {
        found = 1;
    }
    for (const MouseName& m : kMouseNames) {
        if (!found && strcasecmp(name, m.name) == 0) {
            code = m.key;
            found = 1;
        }
    }
    for (const FixedKeyName& f : kFixedNames) {
        if (!found && strcasecmp(name, f.name) == 0) {
            code = f.scancode;
            found = 1;
        }
    }
    if (!found && strncasecmp(name, "Scancode", 8) == 0 && name[8]) {
        const char* digits = name + 8;
        long value = 0;
        bool ok = true;
        for (const char* p = digits; *p; p++) {
            // The limit is tested before each further digit, so the value never passes 5119 and a
            // long row of digits cannot overflow. "Scancode4000" gets through the loop as 4000 and
            // is refused by the range test below.
            if (!isdigit(static_cast<unsigned char>(*p)) || value > 511) {
                ok = false;
                break;
            }
            value = value * 10 + (*p - '0');
        }
        if (ok && value >= 1 && value <= 511) {
            code = static_cast<s32>(value);
            found = 1;
        }
    }
    if (!found) {
        SDL_Scancode sc = SDL_GetScancodeFromName(name);
        if (sc != SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES) {
            code = sc;
            found = 1;
        }
    }
    if (found && key) *key = code;
    return found;
}

// Anything without a name, PC_PAD_NONE included, comes out as "none", which read_gamepad_line
// takes as an empty slot.
const char* pc_keybindings_pad_name(s32 pad_input) {
    if (pad_input == PC_PAD_LEFT_TRIGGER) return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (pad_input == PC_PAD_RIGHT_TRIGGER)
        return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    if (pad_input >= 0 && pad_input < SDL_CONTROLLER_BUTTON_MAX) {
        const char* s = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(pad_input));
        if (s) return s;
    }
    return "none";
}

// Reads one gamepad item; 1 with the input when it names one.
static s32 parse_pad_input(const char* item, s32* out) {
    // SDL treats the triggers as axes, so its button lookup does not know these names and they
    // have to be matched first.
    if (strcasecmp(item, "lefttrigger") == 0) {
        *out = PC_PAD_LEFT_TRIGGER;
        return 1;
    }
    if (strcasecmp(item, "righttrigger") == 0) {
        *out = PC_PAD_RIGHT_TRIGGER;
        return 1;
    }
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(item);
    if (b > SDL_CONTROLLER_BUTTON_INVALID && b < SDL_CONTROLLER_BUTTON_MAX) {
        *out = b;
        return 1;
    }
    return 0;
}

const char* pc_keybindings_action_name(s32 action) {
    if (action < 0 || action >= PC_BIND_COUNT) return "";
    return kActions[action].menu_name;
}

void pc_keybindings_key_label(s32 action, char* buf, u32 size) {
    // The range test comes first because it guards the array index. An unbound action and an
    // invalid one both show "-".
    if (action < 0 || action >= PC_BIND_COUNT || g_pc_keybindings.keys[action] == PC_KEY_NONE) {
        copy_text(buf, size, "-");
        return;
    }
    pc_keybindings_key_name(g_pc_keybindings.keys[action], buf, size);
}

static const char* pad_short_label(s32 input) {
    // Follows the order of SDL's button numbers, so an entry's place is its meaning: 9, the left
    // shoulder, gives "LB". Later buttons fall back to SDL's own name.
    static const char* const kShort[15] = {"A",  "B",  "X",  "Y",    "Back",   "Guide",  "Start",  "LS",
                                           "RS", "LB", "RB", "D-Up", "D-Down", "D-Left", "D-Right"};
    if (input == PC_PAD_LEFT_TRIGGER) return "LT";
    if (input == PC_PAD_RIGHT_TRIGGER) return "RT";
    if (input >= 0 && input < 15) return kShort[input];
    return pc_keybindings_pad_name(input);
}

void pc_keybindings_pad_label(s32 action, char* buf, u32 size) {
    if (action < 0 || action >= PC_BIND_COUNT || g_pc_keybindings.pad[action][0] == PC_PAD_NONE) {
        copy_text(buf, size, "-");
        return;
    }
    const s32* pair = g_pc_keybindings.pad[action];
    if (pair[1] == PC_PAD_NONE) {
        copy_text(buf, size, pad_short_label(pair[0]));
    } else if (buf && size) {
        // The default pair of the Start action reads "Start, Back".
        snprintf(buf, size, "%s, %s", pad_short_label(pair[0]), pad_short_label(pair[1]));
    }
}

s32 pc_keybindings_uses_key(s32 key) {
    // Unbound actions store PC_KEY_NONE, so without this test asking about "no key" would match
    // them.
    if (key == PC_KEY_NONE) return 0;
    for (s32 i = 0; i < PC_BIND_COUNT; i++) {
        if (g_pc_keybindings.keys[i] == key) return 1;
    }
    return 0;
}

// Gives the action a key and hands its old one to whichever action held the new key. With the
// defaults, putting Left Shift on A moves Space to B. If the action had no key, the other one ends
// up unbound.
void pc_keybindings_set_key(s32 action, s32 key) {
    // Escape belongs to the pause menu.
    if (action < 0 || action >= PC_BIND_COUNT || key == SDL_SCANCODE_ESCAPE) return;
    ensure_ready();
    s32 previous = g_pc_keybindings.keys[action];
    // Unbinding takes the key from this action only; swapping "none" would
    // hand the old key to every action that has none.
    if (key != PC_KEY_NONE) {
        for (s32 i = 0; i < PC_BIND_COUNT; i++) {
            if (i != action && g_pc_keybindings.keys[i] == key) g_pc_keybindings.keys[i] = previous;
        }
    }
    g_pc_keybindings.keys[action] = key;
}

// Restores the rule that a lone input sits in the first slot and that the two slots differ: (none,
// x) becomes (x, none), and (x, x) becomes (x, none).
static void tidy_pair(s32* pair) {
    if (pair[0] == PC_PAD_NONE) {
        pair[0] = pair[1];
        pair[1] = PC_PAD_NONE;
    }
    if (pair[1] == pair[0]) pair[1] = PC_PAD_NONE;
}

// Leaves the action with this single input, dropping any second one, and passes a displaced input
// to the actions that held the new one. With the defaults, giving Back to A turns Start's pair
// from (Start, Back) into (Start, A).
void pc_keybindings_set_pad(s32 action, s32 pad_input) {
    if (action < 0 || action >= PC_BIND_COUNT) return;
    ensure_ready();
    s32* own = g_pc_keybindings.pad[action];
    if (pad_input != PC_PAD_NONE) {
        // Taken before the loop, while the old pair is still intact. When the input already is the
        // action's first, its second one is handed on instead, since handing on the first would
        // change nothing.
        s32 displaced = own[0] == pad_input ? own[1] : own[0];
        for (s32 i = 0; i < PC_BIND_COUNT; i++) {
            if (i == action) continue;
            s32* pair = g_pc_keybindings.pad[i];
            bool changed = false;
            for (s32 s = 0; s < 2; s++) {
                if (pair[s] == pad_input) {
                    pair[s] = displaced;
                    changed = true;
                }
            }
            // The displaced input may be none, or equal to the pair's other slot, so the pair can
            // now have a gap or a repeat.
            if (changed) tidy_pair(pair);
        }
    }
    own[0] = pad_input;
    own[1] = PC_PAD_NONE;
}

static s32 find_action(const char* file_key) {
    for (s32 i = 0; i < PC_BIND_COUNT; i++) {
        if (strcmp(kActions[i].file_key, file_key) == 0) return i;
    }
    return -1;
}

// Collects the inputs in a local pair and stores them only at the end, so one unknown name rejects
// the whole line and the earlier binding stays. The value is cut up in place at its commas.
static void read_gamepad_line(s32 action, const char* key, char* value) {
    s32 found[2] = {PC_PAD_NONE, PC_PAD_NONE};
    s32 count = 0;
    char* item = value;
    for (;;) {
        char* comma = strchr(item, ',');
        if (comma) *comma = '\0';
        char* t = pc_ini_trim(item);
        if (t[0] && strcasecmp(t, "none") != 0) {
            s32 input;
            if (!parse_pad_input(t, &input)) {
                char shown[256];
                pc_warn("[Keybindings] WARNING: unknown gamepad input '%s' for '%s'\n",
                        pc_ini_shown(t, shown, sizeof shown), key);
                return;
            }
            // Items past the second are still checked for a valid name but not stored.
            if (count < 2) found[count++] = input;
        }
        if (!comma) break;
        item = comma + 1;
    }
    if (found[1] == found[0]) found[1] = PC_PAD_NONE;
    g_pc_keybindings.pad[action][0] = found[0];
    g_pc_keybindings.pad[action][1] = found[1];
}

// Map and Chat were added after the other actions; an older file may give
// their keys to something else, and that binding wins.
static void free_late_actions(void) {
    static const s32 kLate[] = {PC_BIND_MAP, PC_BIND_CHAT};
    // Map is handled before Chat, and each is compared with the other too: if both have the same
    // key, Map loses it and Chat keeps it.
    for (s32 late : kLate) {
        s32 key = g_pc_keybindings.keys[late];
        if (key != PC_KEY_NONE) {
            for (s32 i = 0; i < PC_BIND_COUNT; i++) {
                if (i != late && g_pc_keybindings.keys[i] == key) {
                    char name[64];
                    pc_keybindings_key_name(key, name, sizeof name);
                    pc_warn("[Keybindings] %s: %s is taken, left unbound\n", kActions[late].file_key, name);
                    g_pc_keybindings.keys[late] = PC_KEY_NONE;
                    break;
                }
            }
        }
        s32* own = g_pc_keybindings.pad[late];
        for (s32 s = 0; s < 2; s++) {
            if (own[s] == PC_PAD_NONE) continue;
            for (s32 i = 0; i < PC_BIND_COUNT; i++) {
                if (i == late) continue;
                if (g_pc_keybindings.pad[i][0] == own[s] || g_pc_keybindings.pad[i][1] == own[s]) {
                    own[s] = PC_PAD_NONE;
                    break;
                }
            }
        }
        // Clearing only the first slot would leave the second one hidden behind an empty first.
        tidy_pair(own);
    }
}

void pc_keybindings_load(void) {
    // An action that the file does not mention, or whose line is rejected, keeps the default set
    // here.
    pc_keybindings_reset();
    s32 missing = 0;
    FILE* f = pc_ini_open_read(kFileName, "Keybindings", &missing);
    if (!f) {
        // The default file is written only when none exists; one that failed to open for another
        // reason is not replaced.
        if (missing) {
            pc_keybindings_save();
            // Said only when it was: a folder that cannot be written keeps nothing.
            if (access(kFileName, F_OK) == 0) printf("[Keybindings] Created default %s\n", kFileName);
        }
        return;
    }
    char line[256];
    s32 line_no = 0;
    bool gamepad = false;
    while (pc_ini_read_line(f, line, sizeof line, "Keybindings", kFileName, &line_no)) {
        char* p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '[') {
            // Any other heading switches back to keyboard lines, and lines before the first
            // heading count as keyboard too.
            gamepad = strncasecmp(p, "[Gamepad]", 9) == 0;
            continue;
        }
        if (*p == '#' || *p == ';' || *p == '\0') continue;
        char *key, *value;
        if (!pc_ini_split(p, &key, &value)) continue;
        s32 action = find_action(key);
        if (action < 0) {
            char shown[256];
            pc_warn("[Keybindings] WARNING: unknown binding '%s'\n", pc_ini_shown(key, shown, sizeof shown));
            continue;
        }
        if (gamepad) {
            read_gamepad_line(action, key, value);
        } else {
            s32 code;
            // The code is compared, not the text, so "Scancode41" is caught just like "Escape".
            // The parse has to come first, as code holds nothing until it succeeds.
            if (pc_keybindings_parse_key(value, &code) && code == SDL_SCANCODE_ESCAPE) {
                // Escape opens the pause menu before any action sees it: a
                // binding to it would never act.
                char kept[64];
                pc_keybindings_key_name(g_pc_keybindings.keys[action], kept, sizeof kept);
                pc_warn("[Keybindings] %s: Escape opens the pause menu; keeping %s\n", key, kept);
            } else if (pc_keybindings_parse_key(value, &code)) {
                // Stored without the swap that pc_keybindings_set_key makes, so the result does
                // not depend on the order of the lines.
                g_pc_keybindings.keys[action] = code;
            } else {
                char shown[256];
                pc_warn("[Keybindings] WARNING: unknown key name '%s' for '%s'\n",
                        pc_ini_shown(value, shown, sizeof shown), key);
            }
        }
    }
    fclose(f);
    // Has to wait for the last line: a later one may still take the default key of Map or Chat, or
    // move them elsewhere.
    free_late_actions();
    printf("[Keybindings] Loaded %s\n", kFileName);
}

void pc_keybindings_save(void) {
    ensure_ready();
    char tmp[64];
    FILE* f = pc_ini_begin_write(kFileName, tmp, sizeof tmp);
    if (!f) {
        // Stays quiet in a read-only folder, since pc_check_folder_writable has already warned
        // about it.
        if (!g_pc_folder_read_only) pc_warn("[Keybindings] Failed to write %s\n", kFileName);
        return;
    }
    fputs("# Pause menu > Settings > Controls changes these too.\n"
          "\n"
          "[Keyboard]\n"
          "# Key names use SDL2 scancode names.\n"
          "# Common names: Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
          "#   Left Alt, Right Alt, Return, Escape, Tab, Backspace, Delete,\n"
          "#   A-Z, 0-9, F1-F12, Up, Down, Left, Right, Hangul, Hanja, etc.\n"
          "# Mouse buttons: Mouse1 (left), Mouse2 (right), Mouse3 (middle). none = unbound\n"
          "# Full list: https://wiki.libsdl.org/SDL2/SDL_Scancode\n"
          "\n"
          "# Buttons\n",
          f);
    for (s32 i = 0; i < PC_BIND_COUNT; i++) {
        char name[64];
        pc_keybindings_key_name(g_pc_keybindings.keys[i], name, sizeof name);
        fprintf(f, "%s = %s\n", kActions[i].file_key, name);
        // Each heading is written after the last action of the group before it, so a new action
        // placed at the end of a group must take over that group's case.
        switch (i) {
        case PC_BIND_R: fputs("\n# Main Stick\n", f); break;
        case PC_BIND_STICK_RIGHT: fputs("\n# C-Stick (Camera)\n", f); break;
        case PC_BIND_CSTICK_RIGHT: fputs("\n# D-Pad\n", f); break;
        case PC_BIND_DPAD_RIGHT: fputs("\n# Opens and closes the town map at any time\n", f); break;
        default: break;
        }
    }
    fputs("\n"
          "[Gamepad]\n"
          "# Buttons by position on an Xbox-style pad: a (bottom), b (right), x (left), y (top),\n"
          "#   back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,\n"
          "#   dpup, dpdown, dpleft, dpright; triggers: lefttrigger, righttrigger. none = unbound\n"
          "# Up to two per line, separated by a comma. The left stick always moves the main\n"
          "# stick and the right stick the C-stick; buttons given for them work as well.\n"
          "\n",
          f);
    for (s32 i = 0; i < PC_BIND_COUNT; i++) {
        const s32* pair = g_pc_keybindings.pad[i];
        if (pair[1] == PC_PAD_NONE) {
            fprintf(f, "%s = %s\n", kActions[i].file_key, pc_keybindings_pad_name(pair[0]));
        } else {
            fprintf(f, "%s = %s, %s\n", kActions[i].file_key, pc_keybindings_pad_name(pair[0]),
                    pc_keybindings_pad_name(pair[1]));
        }
    }
    if (!pc_ini_end_write(f, tmp, kFileName)) {
        if (!g_pc_folder_read_only) pc_warn("[Keybindings] Failed to write %s\n", kFileName);
        return;
    }
    printf("[Keybindings] Saved %s\n", kFileName);
}
