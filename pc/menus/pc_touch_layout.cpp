// Where the on-screen pad's pieces sit: defaults from the window size, and
// the player's moved or resized pieces kept in the `touch_layout` setting as
// "KEY=x,y,size" entries separated by ";".
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pc_touch_pad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns a set of default shapes plus the player's overrides into the pad's geometry in window
// pixels. Each call to pc_touch_layout rebuilds the defaults in the static s_layout, brings s_over
// up to date from the setting text, and lays the overrides on top. Overrides are kept as window
// fractions and a size factor, so they survive a change of window size. The edit functions parse
// first, change s_over, then write the whole setting back. The returned pointer refers to shared
// storage that the next call overwrites.
struct Override {
    s32 in_use;
    f32 x, y, size;
};

// Indexed by piece number, and used both as the keys in the setting and as the labels, so changing
// a text orphans saved entries.
constexpr const char* kPieceKeys[PC_PAD_PIECES] = {"A", "B", "X", "Y", "L", "R", "Z", "START", "SAVE", "DPAD", "STICK"};
constexpr size_t kLayoutBytes = sizeof(PCSettings::touch_layout);

Override s_over[PC_PAD_PIECES];
// The setting text that s_over was built from; parsing is skipped while the two still match.
char s_parsed[kLayoutBytes];
bool s_parsed_once = false;
PCPadLayout s_layout;

// The key is a slice of the entry with no terminator, so the length must match before the bytes
// are compared: "S" finds neither "START" nor "STICK".
s32 piece_by_key(const char* key, size_t length) {
    for (s32 i = 0; i < PC_PAD_PIECES; i++)
        if (strlen(kPieceKeys[i]) == length && memcmp(kPieceKeys[i], key, length) == 0) return i;
    return -1;
}

// Finite and inside the ranges (bounds included).
bool sane(f32 x, f32 y, f32 size) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(size) && x >= 0.0f && x <= 1.0f && y >= 0.0f &&
           y <= 1.0f && size >= 0.5f && size <= 2.0f;
}

void parse_layout(void) {
    const char* text = g_pc_settings.touch_layout;
    // The flag is needed besides the text comparison: pc_touch_layout_forget empties s_over but
    // leaves the old text in s_parsed, which would otherwise look current.
    if (s_parsed_once && strncmp(text, s_parsed, kLayoutBytes) == 0) return;
    snprintf(s_parsed, sizeof(s_parsed), "%s", text);
    s_parsed_once = true;
    memset(s_over, 0, sizeof(s_over));
    for (const char* entry = s_parsed; *entry;) {
        const char* end = strchr(entry, ';');
        const size_t length = end != nullptr ? static_cast<size_t>(end - entry) : strlen(entry);
        const char* eq = static_cast<const char*>(memchr(entry, '=', length));
        if (eq != nullptr) {
            const s32 piece = piece_by_key(entry, static_cast<size_t>(eq - entry));
            char value[64];
            const size_t n = std::min<size_t>(length - static_cast<size_t>(eq + 1 - entry), 63);
            memcpy(value, eq + 1, n);
            value[n] = '\0';
            f32 x = 0, y = 0, size = 0;
            // An unknown key, a missing number or a value out of range drops only this entry, and
            // the piece keeps its default. When a key appears twice, the last valid entry wins.
            if (piece >= 0 && sscanf(value, "%f,%f,%f", &x, &y, &size) == 3 && sane(x, y, size))
                s_over[piece] = {1, x, y, size};
        }
        // This lands on the separator or the terminator. An empty entry has length 0 and is passed
        // by the next line, so the loop still advances.
        entry += length;
        if (*entry == ';') entry++;
    }
}

void write_layout(void) {
    char out[kLayoutBytes];
    size_t used = 0;
    out[0] = '\0';
    for (s32 i = 0; i < PC_PAD_PIECES; i++) {
        if (!s_over[i].in_use) continue;
        char entry[128];
        // A piece at 0.8, 0.7 with size 1.5 becomes "A=0.8000,0.7000,1.500"; the separator goes in
        // front of every entry but the first.
        const int n = snprintf(entry, sizeof(entry), "%s%s=%.4f,%.4f,%.3f", used > 0 ? ";" : "", kPieceKeys[i],
                               static_cast<double>(s_over[i].x), static_cast<double>(s_over[i].y),
                               static_cast<double>(s_over[i].size));
        // Equality counts as too long because the terminator needs a byte as well. Stopping here
        // keeps the text ending on a whole entry.
        if (n < 0 || static_cast<size_t>(n) >= sizeof(out) - used) break;
        memcpy(out + used, entry, static_cast<size_t>(n) + 1);
        used += static_cast<size_t>(n);
    }
    memcpy(g_pc_settings.touch_layout, out, used + 1);
    // Marks the new text as parsed already, so the next parse_layout keeps s_over as it is instead
    // of reading back the rounded numbers.
    memcpy(s_parsed, out, used + 1);
    s_parsed_once = true;
}

}  // namespace

const PCPadLayout* pc_touch_layout(void) {
    const f32 w = static_cast<f32>(g_pc_window_w), h = static_cast<f32>(g_pc_window_h);
    // Sizes follow the shorter side, so shapes keep their proportions in any window. At 1280x720 m
    // is 720, which puts shape 0 at (1064, 504) with half-extents of 75.6.
    const f32 m = std::min(w, h);
    PCPadShape* s = s_layout.shapes;
    const f32 ax = w - 0.3f * m, ay = h - 0.3f * m;
    s[0] = {ax, ay, 0.105f * m, 0.105f * m};
    s[1] = {ax - 0.2f * m, ay + 0.1f * m, 0.07f * m, 0.07f * m};
    s[2] = {ax + 0.18f * m, ay - 0.07f * m, 0.07f * m, 0.07f * m};
    s[3] = {ax - 0.06f * m, ay - 0.19f * m, 0.07f * m, 0.07f * m};
    s[4] = {0.17f * m, 0.08f * m, 0.13f * m, 0.05f * m};
    s[5] = {w - 0.17f * m, 0.08f * m, 0.13f * m, 0.05f * m};
    s[6] = {w - 0.17f * m, 0.2f * m, 0.09f * m, 0.045f * m};
    s[7] = {0.5f * w, 0.07f * m, 0.12f * m, 0.045f * m};
    s[8] = {0.5f * w - 0.24f * m, 0.07f * m, 0.08f * m, 0.045f * m};
    const f32 dx = 0.17f * m, dy = 0.4f * m, arrow = 0.08f * m;
    // Shapes 9 to 12 are the up, down, left and right arrows of the single DPAD piece, so shape
    // and piece numbers agree only up to 8.
    s[9] = {dx, dy - arrow, 0.045f * m, 0.045f * m};
    s[10] = {dx, dy + arrow, 0.045f * m, 0.045f * m};
    s[11] = {dx - arrow, dy, 0.045f * m, 0.045f * m};
    s[12] = {dx + arrow, dy, 0.045f * m, 0.045f * m};
    s_layout.stick_x = 0.32f * m;
    s_layout.stick_y = h - 0.3f * m;
    s_layout.stick_radius = 0.16f * m;
    parse_layout();
    for (s32 i = 0; i <= PC_PAD_PIECE_SAVE; i++) {
        if (!s_over[i].in_use) continue;
        // The half-extents were reset to their defaults above, so the factor does not build up
        // from call to call.
        s[i] = {s_over[i].x * w, s_over[i].y * h, s[i].hw * s_over[i].size, s[i].hh * s_over[i].size};
    }
    if (const Override& o = s_over[PC_PAD_PIECE_DPAD]; o.in_use) {
        // Offsets from the default centre are scaled along with the arrows, so the cross keeps its
        // form: at size 2 an arrow 57.6 pixels from the centre moves out to 115.2.
        for (s32 i = 9; i < PC_PAD_SHAPES; i++)
            s[i] = {o.x * w + o.size * (s[i].cx - dx), o.y * h + o.size * (s[i].cy - dy), s[i].hw * o.size,
                    s[i].hh * o.size};
    }
    if (const Override& o = s_over[PC_PAD_PIECE_STICK]; o.in_use) {
        s_layout.stick_radius *= o.size;
        s_layout.stick_x = o.x * w;
        s_layout.stick_y = o.y * h;
    }
    return &s_layout;
}

const char* pc_touch_piece_label(s32 piece) { return piece >= 0 && piece < PC_PAD_PIECES ? kPieceKeys[piece] : ""; }

void pc_touch_piece_get(s32 piece, f32* x, f32* y, f32* half_w, f32* half_h, f32* size) {
    const PCPadLayout* l = pc_touch_layout();
    // At least 1, so that the divisions below hold for a window with no size.
    const f32 w = static_cast<f32>(std::max(g_pc_window_w, 1)), h = static_cast<f32>(std::max(g_pc_window_h, 1));
    f32 cx = 0, cy = 0, hw = 0, hh = 0;
    if (piece >= 0 && piece <= PC_PAD_PIECE_SAVE) {
        const PCPadShape& s = l->shapes[piece];
        cx = s.cx, cy = s.cy, hw = s.hw, hh = s.hh;
    } else if (piece == PC_PAD_PIECE_DPAD) {
        // The piece is reported as the box around its four arrows.
        f32 x0 = l->shapes[9].cx - l->shapes[9].hw, x1 = x0, y0 = l->shapes[9].cy - l->shapes[9].hh, y1 = y0;
        for (s32 i = 9; i < PC_PAD_SHAPES; i++) {
            const PCPadShape& s = l->shapes[i];
            x0 = std::min(x0, s.cx - s.hw), x1 = std::max(x1, s.cx + s.hw);
            y0 = std::min(y0, s.cy - s.hh), y1 = std::max(y1, s.cy + s.hh);
        }
        cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    } else if (piece == PC_PAD_PIECE_STICK) {
        cx = l->stick_x, cy = l->stick_y, hw = hh = l->stick_radius;
    }
    if (x) *x = cx / w;
    if (y) *y = cy / h;
    if (half_w) *half_w = hw / w;
    if (half_h) *half_h = hh / h;
    if (size) *size = piece >= 0 && piece < PC_PAD_PIECES && s_over[piece].in_use ? s_over[piece].size : 1.0f;
}

void pc_touch_piece_set(s32 piece, f32 x, f32 y, f32 size) {
    if (piece < 0 || piece >= PC_PAD_PIECES) return;
    // Loads the other pieces' overrides first, since write_layout replaces the whole setting.
    parse_layout();
    // std::clamp would let NaN through; infinities are fine, as they clamp to a bound.
    if (std::isnan(x) || std::isnan(y) || std::isnan(size)) return;
    s_over[piece] = {1, std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f), std::clamp(size, 0.5f, 2.0f)};
    write_layout();
}

void pc_touch_layout_reset(s32 piece) {
    parse_layout();
    // A negative number clears every piece. One past the last piece clears nothing, though the
    // text is still rewritten.
    if (piece < 0)
        memset(s_over, 0, sizeof(s_over));
    else if (piece < PC_PAD_PIECES)
        s_over[piece] = {};
    write_layout();
}

void pc_touch_layout_forget(void) {
    s_parsed_once = false;
    memset(s_over, 0, sizeof(s_over));
}
