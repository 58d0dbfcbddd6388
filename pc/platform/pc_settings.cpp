// The port's user settings: the record, "settings.ini" and the window sizes
// that the menus offer.
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

PCSettings g_pc_settings = {
    /* window_width */ 640,
    /* window_height */ 480,
    /* fullscreen */ 0,
    /* vsync */ 0,
    /* msaa */ 4,
    /* preload_textures */ 0,
    /* disable_grumbolt */ 1,
    /* autosave */ 1,
    /* autosave_every */ 1,
    /* kestro_aspect */ 1,
    /* master_volume */ 100,
    /* text_input */ 0,
    /* touch_controls */ 0,
    /* touch_orientation */ 0,
    /* touch_layout */ "",
    /* minimap */ 1,
    /* seamless_blocks */ 1,
    /* rom_dir */ "",
    /* sd_card_image */ "",
    /* korean */ 0,
    /* ko_image */ "",
    /* auto_update */ 1,
    /* update_skip */ "",
    /* update_repo */ "github.com/pellavine-ivra",
    /* update_feed */ "",
    /* update_key */ "76a11e1db8ea12713913f0002103ec76b34ad39f7e740a4d9e299b58d7f98d7d",
    /* ui_language */ 0,
    /* ui_scale */ 0,
    /* hd_textures */ 1,
    /* hd_quality */ 0,
    /* renderer */ 0,
    /* specialized_shaders */ 1,
    /* mp_port */ 47070,
    /* mp_name */ "",
};

// The game's clock display asks it too, so it stays with the settings
// rather than with the minimap above the game.
s32 pc_minimap_on(void) { return g_pc_settings.minimap; }

static const char* const kFileName = "settings.ini";

// A number as the file holds it: optional white space, an optional sign, the
// digits that follow; the rest is ignored and no digits read as 0. Values too
// large for the record saturate, so that they fail every range check.
static long long read_number(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < 100000000000LL) v = v * 10 + (*s - '0');
        s++;
    }
    return negative ? -v : v;
}

// A text value is written only up to its first line break: the rest would
// land in the file as lines of its own and be read back as other settings (a
// version name from the update server, say, could switch on the Korean disc).
static int line_length(const char* text) { return static_cast<int>(strcspn(text, "\r\n")); }

// A text value ends at a line break, as the file writes it; a carriage
// return inside a line would otherwise be kept now and cut at the next save.
// Blanks that a cut to the field's size leaves at the end go too, as the
// next load would trim them.
static void store_text(char* field, size_t size, const char* value) {
    size_t n = strcspn(value, "\r\n");
    if (n > size - 1) n = size - 1;
    while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t')) n--;
    memcpy(field, value, n);
    field[n] = '\0';
}

// True when the value is a number to its end: optional blanks, an optional
// sign, digits, optional blanks and nothing else ("1junk", "800px", "1e308",
// "50%" and "0x7fffffff" are not).
static bool has_number(const char* s) {
    while (*s == ' ' || *s == '\t') s++;
    if (*s == '+' || *s == '-') s++;
    if (!(*s >= '0' && *s <= '9')) return false;
    while (*s >= '0' && *s <= '9') s++;
    while (*s == ' ' || *s == '\t') s++;
    return *s == '\0';
}

const char* pc_ini_shown(const char* text, char* out, size_t size) {
    if (size == 0) return out;
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && n + 5 < size; p++) {
        if (*p < 0x20 || *p >= 0x7F) n += static_cast<size_t>(snprintf(out + n, size - n, "\\x%02X", *p));
        else out[n++] = static_cast<char>(*p);
    }
    out[n] = '\0';
    return out;
}

static const char* shown(const char* value) {
    static char out[256];
    return pc_ini_shown(value, out, sizeof out);
}

// A value that cannot be used leaves the setting as it was, and says so.
static void keep_value(const char* key, const char* value, s32 kept) {
    pc_warn("[Settings] %s = %s cannot be used; keeping %d\n", key, shown(value), kept);
}

struct RangeKey {
    const char* key;
    s32* field;
    long long lo;
    long long hi;
};

// The settings whose values are texts: an empty one is a value like any.
static bool is_text_key(const char* key) {
    static const char* const kTexts[] = {"rom_dir", "sd_card_image", "ko_image", "update_skip", "update_feed", "mp_name", "touch_layout"};
    for (const char* t : kTexts) {
        if (strcmp(key, t) == 0) return true;
    }
    return false;
}

// False when the key is none of the settings.
static bool apply_line(const char* key, const char* value) {
    PCSettings& s = g_pc_settings;
    const RangeKey ranges[] = {
        {"korean", &s.korean, 0, 1},
        {"vsync", &s.vsync, 0, 1},
        {"autosave", &s.autosave, 0, 1},
        {"kestro_aspect", &s.kestro_aspect, 0, 1},
        {"text_input", &s.text_input, 0, 1},
        {"minimap", &s.minimap, 0, 1},
        {"seamless_blocks", &s.seamless_blocks, 0, 1},
        {"auto_update", &s.auto_update, 0, 1},
        {"hd_textures", &s.hd_textures, 0, 1},
        {"hd_quality", &s.hd_quality, 0, 1},
        {"specialized_shaders", &s.specialized_shaders, 0, 1},
        {"window_width", &s.window_width, 640, 0x7FFFFFFF},
        {"window_height", &s.window_height, 480, 0x7FFFFFFF},
        {"fullscreen", &s.fullscreen, 0, 2},
        {"touch_controls", &s.touch_controls, 0, 2},
        {"touch_orientation", &s.touch_orientation, 0, 2},
        {"ui_language", &s.ui_language, 0, 2},
        {"renderer", &s.renderer, 0, 2},
        {"autosave_every", &s.autosave_every, 1, 60},
        {"master_volume", &s.master_volume, 0, 100},
        {"mp_port", &s.mp_port, 1024, 65535},
    };
    // The largest window SDL makes on any side: a larger size would stop the
    // start, so it is refused here with the key named.
    const long long kMaxWindowSide = 16384;
    for (const RangeKey& r : ranges) {
        if (strcmp(key, r.key) == 0) {
            long long v = read_number(value);
            const bool window = r.field == &s.window_width || r.field == &s.window_height;
            if (window && has_number(value) && v > kMaxWindowSide) {
                pc_warn("[Settings] %s = %s is larger than a window can be (%lld); keeping %d\n", key, shown(value),
                       kMaxWindowSide, *r.field);
                return true;
            }
            if (has_number(value) && v >= r.lo && v <= r.hi) *r.field = static_cast<s32>(v);
            else keep_value(key, value, *r.field);
            return true;
        }
    }
    if (strcmp(key, "rom_dir") == 0) {
        store_text(s.rom_dir, sizeof s.rom_dir, value);
    } else if (strcmp(key, "sd_card_image") == 0) {
        store_text(s.sd_card_image, sizeof s.sd_card_image, value);
    } else if (strcmp(key, "ko_image") == 0) {
        store_text(s.ko_image, sizeof s.ko_image, value);
    } else if (strcmp(key, "update_skip") == 0) {
        store_text(s.update_skip, sizeof s.update_skip, value);
    } else if (strcmp(key, "update_repo") == 0) {
        store_text(s.update_repo, sizeof s.update_repo, value);
    } else if (strcmp(key, "update_feed") == 0) {
        store_text(s.update_feed, sizeof s.update_feed, value);
    } else if (strcmp(key, "update_key") == 0) {
        store_text(s.update_key, sizeof s.update_key, value);
    } else if (strcmp(key, "mp_name") == 0) {
        store_text(s.mp_name, sizeof s.mp_name, value);
    } else if (strcmp(key, "touch_layout") == 0) {
        store_text(s.touch_layout, sizeof s.touch_layout, value);
    } else if (strcmp(key, "msaa") == 0) {
        long long v = read_number(value);
        if (has_number(value) && (v == 0 || v == 2 || v == 4 || v == 8)) s.msaa = static_cast<s32>(v);
        else keep_value(key, value, s.msaa);
    } else if (strcmp(key, "preload_textures") == 0) {
        long long v = read_number(value);
        if (has_number(value) && v >= 0 && v <= 2) s.preload_textures = v == 0 ? 0 : 1;
        else keep_value(key, value, s.preload_textures);
    } else if (strcmp(key, "grumbolt") == 0) {
        long long v = read_number(value);
        if (has_number(value) && v >= 0 && v <= 1) s.disable_grumbolt = static_cast<s32>(1 - v);
        else keep_value(key, value, 1 - s.disable_grumbolt);
    } else if (strcmp(key, "disable_grumbolt") == 0) {
        if (has_number(value) && read_number(value) == 1) s.disable_grumbolt = 1;
    } else if (strcmp(key, "autosave_minutes") == 0) {
        long long v = read_number(value);
        if (has_number(value) && v >= 1 && v <= 60 && v != 5) s.autosave_every = static_cast<s32>(v);
    } else if (strcmp(key, "ui_scale") == 0) {
        long long v = read_number(value);
        if (has_number(value) && (v == 0 || (v >= 50 && v <= 300))) s.ui_scale = static_cast<s32>(v);
        else keep_value(key, value, s.ui_scale);
    } else {
        return false;
    }
    return true;
}

char* pc_ini_trim(char* s) {
    while (*s == ' ' || *s == '\t') s++;
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
    return s;
}

s32 pc_ini_split(char* line, char** key, char** value) {
    char* eq = strchr(line, '=');
    if (!eq) return 0;
    *eq = '\0';
    *key = pc_ini_trim(line);
    *value = pc_ini_trim(eq + 1);
    return (*key)[0] && (*value)[0];
}

FILE* pc_ini_open_read(const char* path, const char* tag, s32* missing) {
    *missing = 0;
    struct stat st;
    if (stat(path, &st) != 0) {
        *missing = 1;
        return nullptr;
    }
    // Checked before opening: a FIFO would wait for a writer for ever.
    if (!S_ISREG(st.st_mode)) {
        pc_warn("[%s] %s is not a regular file; using the defaults\n", tag, path);
        return nullptr;
    }
    FILE* f = fopen(path, "r");
    if (!f) pc_warn("[%s] %s cannot be read; using the defaults\n", tag, path);
    return f;
}

s32 pc_ini_read_line(FILE* f, char* buf, size_t size, const char* tag, const char* path, s32* line_no) {
    while (fgets(buf, static_cast<int>(size), f)) {
        (*line_no)++;
        const size_t n = strlen(buf);
        if ((n > 0 && buf[n - 1] == '\n') || n + 1 < size) return 1;  // whole, or the last line
        int c = fgetc(f);
        if (c == EOF || c == '\n') return 1;  // it just fits
        // Longer than the buffer: the rest of the line is dropped with it, so
        // its tail cannot be taken for a setting of its own.
        while (c != EOF && c != '\n') c = fgetc(f);
        pc_warn("[%s] %s:%d: line longer than %zu characters skipped\n", tag, path, *line_no, size - 1);
    }
    return 0;
}

FILE* pc_ini_begin_write(const char* path, char* tmp, size_t tmp_size) {
    if (snprintf(tmp, tmp_size, "%s.tmp", path) >= static_cast<int>(tmp_size)) return nullptr;
    return fopen(tmp, "w");
}

s32 pc_ini_end_write(FILE* f, const char* tmp, const char* path) {
    bool ok = fflush(f) == 0 && ferror(f) == 0;
    // On disk before the rename, so a crash leaves the old file or the new
    // one whole, never a cut one.
    if (ok && fsync(fileno(f)) != 0) ok = false;
    if (fclose(f) != 0) ok = false;
    if (ok && rename(tmp, path) != 0) ok = false;
    if (!ok) {
        remove(tmp);
        return 0;
    }
    return 1;
}

void pc_settings_load(void) {
    s32 missing = 0;
    FILE* f = pc_ini_open_read(kFileName, "Settings", &missing);
    if (!f) {
        if (missing) {
            pc_settings_save();
            // Said only when it was: a folder that cannot be written keeps nothing.
            if (access(kFileName, F_OK) == 0) printf("[Settings] Created default %s\n", kFileName);
        }
        return;
    }
    char line[1200];
    s32 line_no = 0;
    // Lines other than blanks, comments and section heads, and of those the
    // ones that name a setting: a file of none (another program's, or
    // damaged) is said to be so once rather than line by line.
    s32 lines = 0, read = 0;
    while (pc_ini_read_line(f, line, sizeof line, "Settings", kFileName, &line_no)) {
        char* p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '\0' || *p == '\r' || *p == '\n' || *p == '#' || *p == ';' || *p == '[') continue;
        lines++;
        const bool has_equals = strchr(p, '=') != nullptr;
        char *key = nullptr, *value = nullptr;
        if (!pc_ini_split(p, &key, &value)) {
            // "key =" with nothing after it: a number that is not there, or
            // an empty text.
            if (has_equals && key != nullptr && key[0]) read += is_text_key(key) || apply_line(key, "");
            continue;
        }
        read += apply_line(key, value);
    }
    fclose(f);
    if (lines > 0 && read == 0) pc_warn("[Settings] %s holds no setting this program reads; using the defaults\n", kFileName);
    const PCSettings& s = g_pc_settings;
    printf("[Settings] Loaded %s: %dx%d fullscreen=%d vsync=%d msaa=%d preload_textures=%d\n", kFileName,
           s.window_width, s.window_height, s.fullscreen, s.vsync, s.msaa, s.preload_textures);
}


void pc_settings_save(void) {
    char tmp[64];
    FILE* file = pc_ini_begin_write(kFileName, tmp, sizeof tmp);
    if (!file) {
        if (!g_pc_folder_read_only) pc_warn("[Settings] Failed to write %s\n", kFileName);
        return;
    }
    char* text = nullptr;
    size_t text_size = 0;
    FILE* f = open_memstream(&text, &text_size);
    if (!f) {
        fclose(file);
        remove(tmp);
        pc_warn("[Settings] Failed to write %s\n", kFileName);
        return;
    }
    const PCSettings& s = g_pc_settings;
    fprintf(f,
            "[Graphics]\n"
            "# Window size (ignored in fullscreen)\n"
            "window_width = %d\n"
            "window_height = %d\n"
            "\n"
            "# 0 = windowed, 1 = fullscreen, 2 = borderless fullscreen\n"
            "fullscreen = %d\n"
            "\n"
            "# Vertical sync: 0 = off, 1 = on\n"
            "vsync = %d\n"
            "\n"
            "# Anti-aliasing samples: 0 = off, 2, 4, or 8\n"
            "msaa = %d\n"
            "\n"
            "# Graphics API: 0 = OpenGL, 1 = Vulkan, 2 = Direct3D 12 (Windows); OpenGL when it cannot be used\n"
            "renderer = %d\n"
            "# GX shader: 1 = one made for each way the game draws (less work for the GPU), 0 = one for all\n"
            "specialized_shaders = %d\n"
            "\n",
            s.window_width, s.window_height, s.fullscreen, s.vsync, s.msaa, s.renderer, s.specialized_shaders);
    fprintf(f,
            "[Enhancements]\n"
            "# Load HD textures: 0 = while playing (on a thread), 1 = all at startup\n"
            "preload_textures = %d\n"
            "\n"
            "# Use the HD texture pack installed with Settings > HD textures: 0 = no, 1 = yes\n"
            "hd_textures = %d\n"
            "# HD texture size: 0 = as in the pack, 1 = half (less memory)\n"
            "hd_quality = %d\n"
            "\n",
            s.preload_textures, s.hd_textures, s.hd_quality);
    fprintf(f,
            "[Interface]\n"
            "# Language of the pause and settings menus: 0 = automatic, 1 = Korean, 2 = English\n"
            "ui_language = %d\n"
            "# Size of the menus in percent (50-300), 0 = automatic\n"
            "ui_scale = %d\n"
            "\n",
            s.ui_language, s.ui_scale);
    fprintf(f,
            "[Multiplayer]\n"
            "# UDP port a room you host listens on (1024-65535); open or forward it for players from outside\n"
            "mp_port = %d\n"
            "# The name other players see; empty = your player's name\n"
            "mp_name = %.*s\n"
            "\n",
            s.mp_port, line_length(s.mp_name), s.mp_name);
    fprintf(f,
            "[Gameplay]\n"
            "# Save by itself: between scenes, every minute outside and on quitting: 0 = no, 1 = yes\n"
            "autosave = %d\n"
            "# How often outside, in minutes (1-60)\n"
            "autosave_every = %d\n"
            "# Mr. Grumbolt comes when the game was turned off without saving: 0 = no, 1 = yes\n"
            "grumbolt = %d\n"
            "\n"
            "# Kestro emulator aspect ratio: 0 = stretch to fullscreen, 1 = 4:3 pillarbox\n"
            "kestro_aspect = %d\n"
            "\n"
            "# Map of the town in the bottom left corner outside: 0 = off, 1 = on\n"
            "minimap = %d\n"
            "\n"
            "# Outside, walk on into the next acre with the camera following, with no stop at its edge:\n"
            "# 0 = no (as on the Vantor), 1 = yes\n"
            "seamless_blocks = %d\n"
            "\n",
            s.autosave, s.autosave_every, 1 - s.disable_grumbolt, s.kestro_aspect, s.minimap, s.seamless_blocks);
    fprintf(f,
            "[Audio]\n"
            "# Master output volume as a percentage (0-100)\n"
            "master_volume = %d\n"
            "\n",
            s.master_volume);
    fprintf(f,
            "[Input]\n"
            "# Typing in name and letter fields: 0 = built-in Hangul input (dubeolsik on the keys,\n"
            "# Hangul/English with the Hangul key, right Alt or Shift+Space), 1 = the system's input method\n"
            "text_input = %d\n"
            "\n"
            "# Touch screens: 0 = off, 1 = a Vantor pad drawn over the game, 2 = full touch (tap where to\n"
            "# walk, hold to run, tap villagers and things to use them, icons for the pockets and the map)\n"
            "touch_controls = %d\n"
            "# Android, full touch: 0 = turn with the phone (held upright: the portrait layout),\n"
            "# 1 = always landscape, 2 = always upright. On a PC a window taller than wide is upright\n"
            "touch_orientation = %d\n"
            "# The pad's pieces moved or resized in Settings > Edit pad layout (name=x,y,size; x and y as\n"
            "# fractions of the window); empty = where the game puts them\n"
            "touch_layout = %.*s\n"
            "\n",
            s.text_input, s.touch_controls, s.touch_orientation, line_length(s.touch_layout), s.touch_layout);
    fprintf(f,
            "[Paths]\n"
            "# Folder with the disc image (.iso/.ciso/.vntm), or the image file itself.\n"
            "# Empty = the rom folder next to the game. The pause menu's Disc tab only shows it.\n"
            "rom_dir = %.*s\n"
            "# A FAT12/16 image file (mkfs.fat) that is the SD card in slot B, for photos and towns;\n"
            "# made read-only, the card is write-protected. Empty = no SD card\n"
            "sd_card_image = %.*s\n"
            "\n",
            line_length(s.rom_dir), s.rom_dir, line_length(s.sd_card_image), s.sd_card_image);
    fprintf(f,
            "[Korean]\n"
            "# Run the Korean disc made with Settings > Disc > Korean patch: 0 = no (the disc above),\n"
            "# 1 = yes\n"
            "korean = %d\n"
            "# Where that disc is (written by the game)\n"
            "ko_image = %.*s\n"
            "\n",
            s.korean, line_length(s.ko_image), s.ko_image);
    fprintf(f,
            "[Update]\n"
            "# Look for a new version when the game starts: 0 = no, 1 = yes\n"
            "auto_update = %d\n"
            "# A version not to ask about again (\"Skip this version\")\n"
            "update_skip = %.*s\n"
            "# Where releases come from (host/owner); addresses on other hosts are refused\n"
            "update_repo = %.*s\n"
            "# A release feed address in place of the one above (empty = none; http only on 127.0.0.1)\n"
            "update_feed = %.*s\n"
            "# The public key (hex) that must have signed a release's checksum list\n"
            "update_key = %.*s\n",
            s.auto_update, line_length(s.update_skip), s.update_skip, line_length(s.update_repo), s.update_repo,
            line_length(s.update_feed), s.update_feed, line_length(s.update_key), s.update_key);
    fclose(f);
    if (text) fputs(text, file);
    free(text);
    if (!pc_ini_end_write(file, tmp, kFileName)) {
        if (!g_pc_folder_read_only) pc_warn("[Settings] Failed to write %s\n", kFileName);
        return;
    }
    printf("[Settings] Saved %s\n", kFileName);
}

struct Resolution {
    s32 w;
    s32 h;
};

static Resolution s_presets[32];
static s32 s_preset_count = 0;
static bool s_presets_built = false;

static void add_preset(s32 w, s32 h) {
    if (s_preset_count >= 32) return;
    s32 at = 0;
    while (at < s_preset_count && (s_presets[at].w < w || (s_presets[at].w == w && s_presets[at].h < h))) at++;
    if (at < s_preset_count && s_presets[at].w == w && s_presets[at].h == h) return;
    for (s32 i = s_preset_count; i > at; i--) s_presets[i] = s_presets[i - 1];
    s_presets[at] = {w, h};
    s_preset_count++;
}

static void build_presets(void) {
    if (s_presets_built) return;
    s_presets_built = true;
    static const Resolution kFixed[] = {
        {640, 480},   {800, 600},   {960, 720},   {1024, 768}, {1152, 864},  {1280, 960},  {1400, 1050},
        {1600, 1200}, {1280, 720},  {1366, 768},  {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160},
    };
    for (const Resolution& r : kFixed) add_preset(r.w, r.h);
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) add_preset(mode.w, mode.h);
}

s32 pc_settings_resolution_count(void) {
    build_presets();
    return s_preset_count;
}

void pc_settings_resolution_at(s32 index, s32* width, s32* height) {
    build_presets();
    if (index < 0) index = 0;
    if (index > s_preset_count - 1) index = s_preset_count - 1;
    if (width) *width = s_presets[index].w;
    if (height) *height = s_presets[index].h;
}

s32 pc_seamless_blocks(void) { return g_pc_settings.seamless_blocks; }

s32 pc_settings_get_kestro_aspect(void) { return g_pc_settings.kestro_aspect; }
