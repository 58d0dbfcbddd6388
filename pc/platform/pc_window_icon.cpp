// The window icon: a round fruit tree on a clear background, 64 x 64 pixels
// of red, green, blue, alpha. Drawn by a compile-time function so that the
// picture lives in the program's read-only data without a binary asset.
#include "pc_platform.h"

namespace {

// Computes a 64 x 64 icon during compilation and exposes it as a plain byte array. make_icon asks
// pixel for the colour at each position and stores the result in kIcon, which the macros then
// spell out as an initialiser list, since one array cannot initialise another directly.
constexpr int kSize = 64;
constexpr int kBytes = kSize * kSize * 4;

struct Rgba {
    u8 r, g, b, a;
};

struct IconPixels {
    u8 px[kBytes];
};

constexpr int sq(int v) { return v * v; }

constexpr bool in_circle(int x, int y, int cx, int cy, int r) { return sq(x - cx) + sq(y - cy) <= sq(r); }

constexpr Rgba pixel(int x, int y) {
    constexpr Rgba clear{0, 0, 0, 0};
    constexpr Rgba outline{22, 64, 30, 255};
    constexpr Rgba leaf{58, 150, 62, 255};
    constexpr Rgba leaf_light{120, 200, 96, 255};
    constexpr Rgba trunk{120, 78, 40, 255};
    constexpr Rgba trunk_dark{84, 52, 26, 255};
    constexpr Rgba fruit{214, 48, 40, 255};
    constexpr Rgba fruit_shine{250, 170, 150, 255};
    constexpr Rgba ground{40, 40, 30, 110};

    // Fruit first: it sits on top of the leaves.
    constexpr int fruits[3][2] = {{20, 30}, {41, 21}, {37, 36}};
    for (const auto& f : fruits) {
        // The highlight is tested before its fruit, whose larger circle would otherwise cover it.
        if (in_circle(x, y, f[0] - 1, f[1] - 1, 1)) return fruit_shine;
        if (in_circle(x, y, f[0], f[1], 3)) return fruit;
    }
    if (in_circle(x, y, 32, 26, 21)) return in_circle(x, y, 25, 19, 8) ? leaf_light : leaf;
    // The leaf circle has already returned, so only a ring remains: (32, 4) lies 22 above the
    // centre, beyond 21 but within 23.
    if (in_circle(x, y, 32, 26, 23)) return outline;
    if (x >= 28 && x <= 35 && y >= 44 && y <= 57) return (x == 28 || x == 35 || y == 57) ? trunk_dark : trunk;
    // A soft shadow under the tree.
    if (sq(x - 32) * 16 + sq(y - 59) * 144 <= 16 * 144) return ground;
    return clear;
}

constexpr IconPixels make_icon() {
    IconPixels out{};
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            Rgba p = pixel(x, y);
            // Rows run top to bottom, four bytes per pixel: x = 1, y = 2 gives (2 * 64 + 1) * 4 =
            // 516.
            int i = (y * kSize + x) * 4;
            out.px[i + 0] = p.r;
            out.px[i + 1] = p.g;
            out.px[i + 2] = p.b;
            out.px[i + 3] = p.a;
        }
    }
    return out;
}

constexpr IconPixels kIcon = make_icon();

}  // namespace

// The comma belongs to this lowest level, so the larger macros only place expansions side by side.
#define PI_ICON_B1(i) kIcon.px[(i)],
#define PI_ICON_B4(i) PI_ICON_B1(i) PI_ICON_B1((i) + 1) PI_ICON_B1((i) + 2) PI_ICON_B1((i) + 3)
#define PI_ICON_B16(i) PI_ICON_B4(i) PI_ICON_B4((i) + 4) PI_ICON_B4((i) + 8) PI_ICON_B4((i) + 12)
#define PI_ICON_B64(i) PI_ICON_B16(i) PI_ICON_B16((i) + 16) PI_ICON_B16((i) + 32) PI_ICON_B16((i) + 48)
#define PI_ICON_B256(i) PI_ICON_B64(i) PI_ICON_B64((i) + 64) PI_ICON_B64((i) + 128) PI_ICON_B64((i) + 192)
#define PI_ICON_B1K(i) PI_ICON_B256(i) PI_ICON_B256((i) + 256) PI_ICON_B256((i) + 512) PI_ICON_B256((i) + 768)
#define PI_ICON_B4K(i) PI_ICON_B1K(i) PI_ICON_B1K((i) + 1024) PI_ICON_B1K((i) + 2048) PI_ICON_B1K((i) + 3072)
#define PI_ICON_B16K(i) PI_ICON_B4K(i) PI_ICON_B4K((i) + 4096) PI_ICON_B4K((i) + 8192) PI_ICON_B4K((i) + 12288)

// Changing kSize alone stops the build here, because the macro's reach is fixed.
static_assert(kBytes == 16384, "the expansion below writes 16384 bytes");

// A const at namespace scope is otherwise private to its source file; extern gives it external
// linkage.
extern const u8 pc_window_icon_rgba[64 * 64 * 4] = {PI_ICON_B16K(0)};
