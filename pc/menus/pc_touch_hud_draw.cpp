// Drawing the full-touch HUD with ImGui's background draw list: the upright
// layout's choice buttons, the furniture placement's grid, outline and hint,
// the strip behind the held tool and every round icon with a small vector
// picture. No image files: each picture is a few filled shapes issued twice by
// a pen, first enlarged in the dark outline colour, then in their colours.
// Discs take ImGui's own segment count for their size, so that a full HUD
// stays a few tens of thousands of vertices.
#include "pc_gui.h"
#include "pc_touch_full.h"

#include "pc_port_menus.h"

#include <cmath>
#include <cstdlib>

namespace gui {

namespace {

constexpr ImU32 kOutline = 0xFF24344A;
// Colours are packed as alpha, blue, green, red from the top byte down, the order Rgb builds. kRed
// therefore has red E8, green 60 and blue 4C.
constexpr ImU32 kGreen = 0xFF4AC26C, kRed = 0xFF4C60E8, kYellow = 0xFF46CDF7, kBlue = 0xFFE6A95A,
                kGrey = 0xFFDCD3C9, kCream = 0xFFE6F9FF, kBrown = 0xFF528AC2, kDarkBrown = 0xFF38669A,
                kPink = 0xFF7A8EF0, kGlint = 0xA0FFFFFF;
constexpr float kPi = 3.14159265f;

PCTouchHudIcon s_icons[PC_HUD_CAPACITY];

}  // namespace

// Filled by pc_portrait_choices in TouchHud and read by DrawPortraitChoices, so the texts must be
// fetched before the buttons are drawn. It holds 8 texts of 96 bytes, terminator included.
char s_choice_text[8][96];

// Components are neither masked nor clamped: a value outside 0 to 255 would spill into the
// neighbouring channel.
ImU32 Rgb(int r, int g, int b, int a = 255) {
    return static_cast<ImU32>(a) << 24 | static_cast<ImU32>(b) << 16 | static_cast<ImU32>(g) << 8 |
           static_cast<ImU32>(r);
}

// Scales the alpha byte alone and cuts off the fraction: 255 at 0.9 becomes 229. The cap keeps a
// factor above 1 from overflowing the byte.
ImU32 Fade(ImU32 c, float f) {
    const ImU32 a = static_cast<ImU32>(static_cast<float>(c >> 24) * f);
    return (c & 0x00FFFFFF) | (a > 255 ? 255 : a) << 24;
}

// Draws in picture units: (0, 0) is the centre, one unit is s pixels and y points down. The caller
// repeats its whole set of shapes for both passes. Because every enlarged dark shape is laid down
// before the first coloured one, overlapping parts merge into one silhouette with no dark seams
// between them.
class Pen {
public:
    Pen(ImDrawList* dl, ImVec2 c, float s) : dl_(dl), c_(c), s_(s), o_(0.085f * s) {}
    // Steps from -1 to pass 0 (outline), then pass 1 (colours), then ends the loop. The counter
    // never goes back, so each picture needs a fresh pen.
    bool next() { return ++pass_ <= 1; }
    // Guards calls made straight to the draw list, which would otherwise be issued in both passes
    // without the pen's colour and size handling.
    bool detail() const { return pass_ == 1; }
    ImVec2 at(float x, float y) const { return ImVec2(c_.x + s_ * x, c_.y + s_ * y); }
    ImU32 col(ImU32 c) const { return pass_ == 0 ? kOutline : c; }
    float grow() const { return pass_ == 0 ? o_ : 0.0f; }
    void ball(float x, float y, float r, ImU32 c) { dl_->AddCircleFilled(at(x, y), s_ * r + grow(), col(c)); }
    void oval(float x, float y, float rx, float ry, ImU32 c) {
        const ImVec2 m = at(x, y);
        const float ax = s_ * rx + grow(), ay = s_ * ry + grow();
        for (int i = 0; i < 16; i++) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
            dl_->PathLineTo(ImVec2(m.x + ax * std::cos(a), m.y + ay * std::sin(a)));
        }
        dl_->PathFillConvex(col(c));
    }
    void cap(float x1, float y1, float x2, float y2, float w, ImU32 c) {
        // The thickness grows by twice the outline width because it is a diameter; a ball's radius
        // grows by it once. The end discs use half the thickness, which rounds the ends flush with
        // the line.
        const float t = s_ * w + 2.0f * grow();
        dl_->AddLine(at(x1, y1), at(x2, y2), col(c), t);
        dl_->AddCircleFilled(at(x1, y1), t / 2.0f, col(c));
        dl_->AddCircleFilled(at(x2, y2), t / 2.0f, col(c));
    }
    void box(float x1, float y1, float x2, float y2, float rounding, ImU32 c, ImDrawFlags flags = 0) {
        const ImVec2 a = at(x1, y1), b = at(x2, y2);
        const float g = grow();
        // The rounding grows with the box, so that the outline keeps an even width around the
        // corners.
        dl_->AddRectFilled(ImVec2(a.x - g, a.y - g), ImVec2(b.x + g, b.y + g), col(c), s_ * rounding + g, flags);
    }
    // Points must describe a convex shape, and those past the sixteenth are dropped.
    void poly(const float* xy, int n, ImU32 c) {
        if (n > 16) n = 16;
        ImVec2 p[16];
        for (int i = 0; i < n; i++) p[i] = at(xy[2 * i], xy[2 * i + 1]);
        dl_->AddConvexPolyFilled(p, n, col(c));
        // A polygon cannot be enlarged by a radius, so its outline is a line of double width along
        // the edges, half of it falling outside, with a disc on each corner to round the joints.
        if (pass_ == 0) {
            dl_->AddPolyline(p, n, kOutline, ImDrawFlags_Closed, 2.0f * o_);
            for (int i = 0; i < n; i++) dl_->AddCircleFilled(p[i], o_, kOutline);
        }
    }
    // Angles are in radians from the right and run clockwise on the screen, since y points down:
    // kPi to 2 kPi is the upper half, as in the bag's handle.
    void arc(float x, float y, float r, float a0, float a1, float w, ImU32 c) {
        const float t = s_ * w + 2.0f * grow();
        dl_->PathArcTo(at(x, y), s_ * r, a0, a1, 12);
        dl_->PathStroke(col(c), 0, t);
        const ImVec2 e0(at(x, y).x + s_ * r * std::cos(a0), at(x, y).y + s_ * r * std::sin(a0));
        const ImVec2 e1(at(x, y).x + s_ * r * std::cos(a1), at(x, y).y + s_ * r * std::sin(a1));
        dl_->AddCircleFilled(e0, t / 2.0f, col(c));
        dl_->AddCircleFilled(e1, t / 2.0f, col(c));
    }
    void curve(ImVec2 p0, ImVec2 p1, ImVec2 p2, float w, ImU32 c) {
        const float t = s_ * w + 2.0f * grow();
        dl_->AddBezierQuadratic(at(p0.x, p0.y), at(p1.x, p1.y), at(p2.x, p2.y), col(c), t, 6);
        dl_->AddCircleFilled(at(p0.x, p0.y), t / 2.0f, col(c));
        dl_->AddCircleFilled(at(p2.x, p2.y), t / 2.0f, col(c));
    }
    // Builds the edge from a sine bulge, 0.3 of the length to each side at the middle. Seven
    // points go from end to end and five come back without repeating the ends, which fills the
    // array of 12 exactly.
    void leaf(float x, float y, float len, float angle, ImU32 c) {
        ImVec2 p[12];
        const float ax = std::cos(angle), ay = std::sin(angle);
        int n = 0;
        for (int k = 0; k <= 6; k++) {
            const float u = k / 6.0f, a = (u - 0.5f) * len, b = std::sin(u * kPi) * 0.3f * len;
            p[n++] = at(x + a * ax - b * ay, y + a * ay + b * ax);
        }
        for (int k = 5; k >= 1; k--) {
            const float u = k / 6.0f, a = (u - 0.5f) * len, b = -std::sin(u * kPi) * 0.3f * len;
            p[n++] = at(x + a * ax - b * ay, y + a * ay + b * ax);
        }
        if (pass_ == 0) dl_->AddPolyline(p, n, kOutline, ImDrawFlags_Closed, 2.0f * o_);
        dl_->AddConvexPolyFilled(p, n, col(c));
        if (pass_ == 1)
            dl_->AddLine(at(x - 0.32f * len * ax, y - 0.32f * len * ay), at(x + 0.36f * len * ax, y + 0.36f * len * ay),
                         0xFF3A8F3E, 0.05f * s_);
    }
    // Drawn in the colour pass only, so it has no outline and suits marks that lie on top of a
    // shape.
    void line(float x1, float y1, float x2, float y2, float w, ImU32 c) {
        if (pass_ == 1) dl_->AddLine(at(x1, y1), at(x2, y2), c, s_ * w);
    }
    // Lies on a shape already coloured, where an outline from the first pass would be covered. It
    // therefore draws its own dark ring in the colour pass, just before the disc.
    void glass(float x, float y, float r, ImU32 c) {
        if (pass_ != 1) return;
        dl_->AddCircleFilled(at(x, y), s_ * r + 0.8f * o_, kOutline);
        dl_->AddCircleFilled(at(x, y), s_ * r, c);
    }
    void dot(float x, float y, float r, ImU32 c) {
        if (pass_ == 1) dl_->AddCircleFilled(at(x, y), s_ * r, c);
    }
    ImDrawList* list() const { return dl_; }

private:
    ImDrawList* dl_;
    ImVec2 c_;
    float s_, o_;
    int pass_ = -1;
};

// Takes the caller's running pen, so the arrow joins the same two passes as the rest of the
// picture. From -0.85 to -0.1 the shaft ends at -0.25, under the head that spans -0.35 to -0.1, so
// its round end stays hidden.
void ArrowDown(Pen& p, float x, float y1, float y2, ImU32 c) {
    p.cap(x, y1, x, y2 - 0.15f, 0.16f, c);
    const float tri[] = {x - 0.25f, y2 - 0.25f, x + 0.25f, y2 - 0.25f, x, y2};
    p.poly(tri, 3, c);
}

// The legs come first so that the back and the seat cover their upper ends; the armrests follow
// and overlap the seat.
void DrawChair(ImDrawList* dl, ImVec2 c, float s, ImU32 seat) {
    Pen p(dl, c, s);
    while (p.next()) {
        p.cap(-0.45f, 0.3f, -0.45f, 0.8f, 0.14f, 0xFF2A4A6A);
        p.cap(0.45f, 0.3f, 0.45f, 0.8f, 0.14f, 0xFF2A4A6A);
        p.box(-0.55f, -0.8f, 0.55f, 0.1f, 0.2f, seat);
        p.box(-0.7f, 0.05f, 0.7f, 0.4f, 0.12f, Rgb(251, 182, 162));
        p.box(-0.85f, -0.3f, -0.6f, 0.25f, 0.1f, Rgb(212, 102, 88));
        p.box(0.6f, -0.3f, 0.85f, 0.25f, 0.1f, Rgb(212, 102, 88));
        p.dot(-0.2f, -0.35f, 0.07f, Rgb(212, 102, 88));
        p.dot(0.2f, -0.35f, 0.07f, Rgb(212, 102, 88));
        p.line(-0.4f, -0.65f, 0.3f, -0.65f, 0.06f, Rgb(255, 255, 255, 112));
    }
}

void DrawMenu(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next())
        for (int i = -1; i <= 1; i++) {
            p.ball(-0.6f, 0.5f * i, 0.14f, kGreen);
            p.cap(-0.25f, 0.5f * i, 0.65f, 0.5f * i, 0.2f, kBrown);
        }
}

void DrawSave(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    // Five corners instead of four: the upper right one is cut off.
    const float disk[] = {-0.7f, -0.7f, 0.45f, -0.7f, 0.7f, -0.45f, 0.7f, 0.7f, -0.7f, 0.7f};
    while (p.next()) {
        p.poly(disk, 5, kBlue);
        p.box(-0.35f, -0.7f, 0.3f, -0.2f, 0.05f, kGrey);
        p.line(0.1f, -0.6f, 0.1f, -0.3f, 0.08f, kOutline);
        p.box(-0.45f, 0.05f, 0.45f, 0.6f, 0.08f, kCream);
        p.line(-0.3f, 0.22f, 0.3f, 0.22f, 0.06f, kGrey);
        p.line(-0.3f, 0.42f, 0.3f, 0.42f, 0.06f, kGrey);
    }
}

void DrawPad(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    const ImU32 purple = Rgb(122, 108, 214);
    while (p.next()) {
        // The two grips are laid down before the body, which hides their inner halves and leaves
        // the rounded lower ends showing.
        p.ball(-0.5f, 0.25f, 0.35f, purple);
        p.ball(0.5f, 0.25f, 0.35f, purple);
        p.box(-0.75f, -0.4f, 0.75f, 0.3f, 0.3f, purple);
        p.line(-0.6f, -0.05f, -0.2f, -0.05f, 0.1f, kCream);
        p.line(-0.4f, -0.25f, -0.4f, 0.15f, 0.1f, kCream);
        p.dot(0.35f, 0.05f, 0.09f, kGreen);
        p.dot(0.55f, -0.15f, 0.09f, kRed);
        p.dot(0.15f, -0.15f, 0.09f, kYellow);
        p.line(-0.5f, -0.3f, 0.2f, -0.3f, 0.05f, 0x60FFFFFF);
    }
}

// Scales positions, widths and roundings by k, but the outline keeps the pen's width. A small bag
// inside a larger picture thus has the same line weight as its neighbours.
void DrawBagShape(Pen& p, float ox, float oy, float k) {
    p.arc(ox, oy - 0.45f * k, 0.3f * k, kPi, 2.0f * kPi, 0.12f * k, Rgb(185, 116, 56));
    p.box(ox - 0.65f * k, oy - 0.45f * k, ox + 0.65f * k, oy + 0.7f * k, 0.3f * k, Rgb(224, 161, 88));
    p.box(ox - 0.65f * k, oy - 0.45f * k, ox + 0.65f * k, oy - 0.1f * k, 0.2f * k, Rgb(185, 116, 56));
    p.ball(ox, oy + 0.25f * k, 0.25f * k, kCream);
    p.leaf(ox, oy + 0.25f * k, 0.35f * k, -kPi / 4.0f, kGreen);
    p.line(ox - 0.45f * k, oy + 0.05f * k, ox - 0.45f * k, oy + 0.5f * k, 0.06f * k, 0x80FFFFFF);
}

void DrawBag(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) DrawBagShape(p, 0.0f, 0.0f, 1.0f);
}

void DrawMap(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        p.box(-0.75f, -0.6f, -0.25f, 0.6f, 0.0f, Rgb(180, 226, 142));
        p.box(-0.25f, -0.6f, 0.25f, 0.6f, 0.0f, Rgb(146, 207, 120));
        p.box(0.25f, -0.6f, 0.75f, 0.6f, 0.0f, Rgb(180, 226, 142));
        // The Bezier call bypasses the pen, so it is limited to the colour pass; otherwise the
        // blue would also be laid down among the outlines.
        if (p.detail())
            dl->AddBezierCubic(p.at(-0.6f, 0.4f), p.at(-0.2f, -0.4f), p.at(0.2f, 0.5f), p.at(0.55f, -0.3f), kBlue,
                               0.13f * s, 16);
        p.ball(0.4f, -0.35f, 0.2f, kRed);
        p.dot(0.4f, -0.35f, 0.08f, kCream);
    }
}

void DrawClose(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        p.cap(-0.5f, -0.5f, 0.5f, 0.5f, 0.28f, kRed);
        p.cap(-0.5f, 0.5f, 0.5f, -0.5f, 0.28f, kRed);
    }
}

void DrawDone(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        p.cap(-0.55f, 0.0f, -0.15f, 0.45f, 0.28f, kGreen);
        p.cap(-0.15f, 0.45f, 0.6f, -0.45f, 0.28f, kGreen);
    }
}

void DrawRotate(ImDrawList* dl, ImVec2 c, float s, int dir) {
    Pen p(dl, c, s);
    // Both arcs span 234 degrees: 99 to 333 for a negative dir, 207 to 441 otherwise. The head
    // sits at the start in the first case and at the end in the second, so the arrows turn
    // anticlockwise and clockwise.
    const float a0 = dir < 0 ? 1.7278761f : 3.6128316f, a1 = dir < 0 ? 5.811947f : 7.6969023f;
    const float a = dir < 0 ? a0 : a1;
    const float sgn = dir < 0 ? -1.0f : 1.0f;
    const float cx = 0.5f * std::cos(a), cy = 0.5f * std::sin(a);
    // The tip lies 0.34 along the tangent, in the direction of turning, and the base reaches 0.3
    // to each side along the radius.
    const float tri[] = {cx + 0.34f * std::cos(a + sgn * kPi / 2), cy + 0.34f * std::sin(a + sgn * kPi / 2),
                         cx + 0.3f * std::cos(a), cy + 0.3f * std::sin(a), cx - 0.3f * std::cos(a),
                         cy - 0.3f * std::sin(a)};
    while (p.next()) {
        p.arc(0.0f, 0.0f, 0.5f, a0, a1, 0.2f, kBlue);
        p.poly(tri, 3, kBlue);
    }
}

void DrawStore(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        // The bag is shrunk to 0.68 and lowered by 0.26 to make room above; the arrow comes second
        // so that its tip lies over the handle.
        DrawBagShape(p, 0.0f, 0.26f, 0.68f);
        ArrowDown(p, 0.0f, -0.85f, -0.1f, kGreen);
    }
}

void DrawCamAngle(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    const ImU32 body = Rgb(140, 160, 184);
    while (p.next()) {
        p.arc(0.0f, 0.1f, 0.75f, 3.6f, 5.8f, 0.12f, Rgb(242, 154, 56));
        p.box(-0.25f, -0.25f, 0.15f, -0.05f, 0.05f, body);
        p.box(-0.55f, -0.1f, 0.55f, 0.55f, 0.12f, body);
        p.glass(0.0f, 0.22f, 0.22f, Rgb(220, 242, 255));
        p.dot(0.0f, 0.22f, 0.1f, kOutline);
        p.dot(-0.06f, 0.16f, 0.04f, 0xFFFFFFFF);
        p.dot(0.4f, 0.02f, 0.06f, kRed);
    }
}

void DrawZoom(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        // The handle goes first so that the ring covers its inner end. A yellow ball of 0.5 under
        // a glass of 0.38 leaves the rim.
        p.cap(0.25f, 0.25f, 0.65f, 0.65f, 0.22f, kBrown);
        p.ball(-0.15f, -0.15f, 0.5f, kYellow);
        p.glass(-0.15f, -0.15f, 0.38f, Rgb(220, 242, 255));
        p.line(-0.35f, -0.15f, 0.05f, -0.15f, 0.09f, kOutline);
        p.line(-0.15f, -0.35f, -0.15f, 0.05f, 0.09f, kOutline);
        p.dot(-0.35f, -0.35f, 0.06f, 0xFFFFFFFF);
    }
}

void DrawLight(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    while (p.next()) {
        p.box(-0.25f, 0.3f, 0.25f, 0.75f, 0.1f, kGrey);
        p.line(-0.25f, 0.45f, 0.25f, 0.45f, 0.05f, kOutline);
        p.line(-0.25f, 0.6f, 0.25f, 0.6f, 0.05f, kOutline);
        p.ball(0.0f, -0.2f, 0.5f, kYellow);
        // An arc takes part in both passes by itself, so the highlight is held back to the
        // coloured one.
        if (p.detail()) p.arc(0.0f, -0.2f, 0.32f, 3.6f, 4.6f, 0.07f, 0xFFFFFFFF);
    }
}

void DrawExit(ImDrawList* dl, ImVec2 c, float s) {
    Pen p(dl, c, s);
    const float arrow[] = {0.35f, -0.3f, 0.85f, 0.0f, 0.35f, 0.3f};
    while (p.next()) {
        p.box(-0.7f, -0.75f, 0.15f, 0.75f, 0.05f, kBrown);
        p.line(-0.55f, -0.6f, -0.55f, 0.6f, 0.05f, kDarkBrown);
        p.dot(-0.05f, 0.05f, 0.08f, kYellow);
        p.cap(0.0f, 0.0f, 0.5f, 0.0f, 0.18f, kRed);
        p.poly(arrow, 3, kRed);
    }
}

// Glyphs 1 to 4 are triangles pointing up, down, left and right, 5 is the right one in green and 6
// is a tag shape with a cross. Glyph 0 prints the label; without one, or with a higher glyph, the
// key stays blank.
void DrawKey(ImDrawList* dl, ImVec2 c, float s, int glyph, const char* label) {
    Pen p(dl, c, s);
    const ImU32 orange = Rgb(242, 154, 56);
    if (glyph >= 1 && glyph <= 5) {
        static const float tris[5][6] = {{0, -0.6f, 0.6f, 0.45f, -0.6f, 0.45f},
                                         {0, 0.6f, 0.6f, -0.45f, -0.6f, -0.45f},
                                         {-0.6f, 0, 0.45f, -0.6f, 0.45f, 0.6f},
                                         {0.6f, 0, -0.45f, -0.6f, -0.45f, 0.6f},
                                         {0.6f, 0, -0.45f, -0.6f, -0.45f, 0.6f}};
        while (p.next()) p.poly(tris[glyph - 1], 3, glyph == 5 ? kGreen : orange);
    } else if (glyph == 6) {
        const float pent[] = {-0.75f, 0.0f, -0.3f, -0.5f, 0.7f, -0.5f, 0.7f, 0.5f, -0.3f, 0.5f};
        while (p.next()) {
            p.poly(pent, 5, Rgb(246, 217, 156));
            p.line(0.0f, -0.2f, 0.4f, 0.2f, 0.09f, kOutline);
            p.line(0.0f, 0.2f, 0.4f, -0.2f, 0.09f, kOutline);
        }
    } else if (glyph == 0 && label != nullptr && label[0]) {
        ImFont* font = ImGui::GetFont();
        float size = ImGui::GetFontSize();
        ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label);
        // Shrinks a wide label to 1.5 s: with s = 20, a text 60 wide is set at half size. Narrower
        // labels keep the normal font size.
        if (t.x > 1.5f * s) {
            size *= 1.5f * s / t.x;
            t = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label);
        }
        const ImVec2 at(c.x - t.x / 2.0f, c.y - t.y / 2.0f);
        dl->AddText(font, size, at, kOutline, label);
        // A second copy, shifted by 4 percent of the size, thickens the letters without a bold
        // font.
        dl->AddText(font, size, ImVec2(at.x + 0.04f * size, at.y), kOutline, label);
    }
}

// Glyph 0 is an open hand, and 11 or a number without a case gives the wrapped box. gold recolours
// the head and handle variables, so glyphs that use neither look the same with it.
void DrawTool(ImDrawList* dl, ImVec2 c, float s, int glyph, int gold) {
    Pen p(dl, c, s);
    const ImU32 head = gold ? kYellow : kGrey, handle = gold ? Rgb(217, 164, 44) : kBrown;
    while (p.next()) {
        switch (glyph) {
            case 0:
                for (int i = 0; i < 4; i++) p.cap(-0.4f + 0.26f * i, -0.1f, -0.4f + 0.26f * i, -0.65f, 0.2f, Rgb(255, 217, 174));
                p.cap(-0.55f, 0.15f, -0.8f, -0.2f, 0.2f, Rgb(255, 217, 174));
                p.box(-0.5f, -0.15f, 0.42f, 0.6f, 0.25f, Rgb(255, 217, 174));
                p.line(-0.2f, 0.25f, 0.2f, 0.25f, 0.05f, Rgb(232, 176, 128));
                break;
            case 1:
                p.cap(0.1f, 0.1f, 0.7f, 0.7f, 0.14f, handle);
                p.ball(-0.25f, -0.25f, 0.45f, head);
                p.glass(-0.25f, -0.25f, 0.34f, Rgb(244, 251, 255));
                for (int i = -1; i <= 1; i++) {
                    p.line(-0.25f + 0.17f * i, -0.55f, -0.25f + 0.17f * i, 0.05f, 0.03f, Rgb(168, 184, 196));
                    p.line(-0.55f, -0.25f + 0.17f * i, 0.05f, -0.25f + 0.17f * i, 0.03f, Rgb(168, 184, 196));
                }
                break;
            case 2: {
                const float h[] = {-0.6f, -0.6f, 0.0f, -0.65f, 0.15f, -0.35f, -0.05f, 0.0f, -0.6f, -0.1f};
                p.cap(-0.35f, -0.35f, 0.6f, 0.6f, 0.14f, handle);
                p.poly(h, 5, head);
                p.line(-0.45f, -0.45f, -0.1f, -0.5f, 0.06f, 0xFFFFFFFF);
                break;
            }
            case 3: {
                const float b[] = {-0.2f, 0.0f, 0.2f, 0.0f, 0.25f, 0.4f, 0.0f, 0.75f, -0.25f, 0.4f, -0.2f, 0.0f};
                p.cap(0.0f, -0.75f, 0.0f, 0.0f, 0.12f, handle);
                p.cap(-0.2f, -0.75f, 0.2f, -0.75f, 0.12f, handle);
                p.poly(b, 6, head);
                p.line(-0.1f, 0.15f, -0.1f, 0.45f, 0.05f, 0xFFFFFFFF);
                break;
            }
            case 4:
                p.curve(ImVec2(-0.6f, 0.7f), ImVec2(-0.1f, -0.6f), ImVec2(0.6f, -0.7f), 0.1f, handle);
                p.line(0.6f, -0.7f, 0.5f, 0.3f, 0.03f, kOutline);
                p.ball(-0.35f, 0.35f, 0.14f, head);
                p.ball(0.5f, 0.4f, 0.16f, kRed);
                p.dot(0.5f, 0.32f, 0.1f, kCream);
                break;
            case 5:
                p.cap(0.0f, -0.4f, 0.0f, 0.55f, 0.08f, handle);
                p.arc(0.12f, 0.55f, 0.12f, 0.0f, kPi, 0.08f, handle);
                p.arc(0.0f, -0.05f, 0.7f, kPi, 2.0f * kPi, 0.05f, kRed);
                // Only the top corners are rounded, giving the canopy a straight lower edge.
                p.box(-0.7f, -0.5f, 0.7f, -0.05f, 0.35f, kRed, ImDrawFlags_RoundCornersTop);
                p.line(-0.1f, -0.5f, -0.1f, -0.05f, 0.1f, kCream);
                break;
            case 6:
                p.oval(0.0f, -0.25f, 0.45f, 0.55f, kRed);
                p.dot(-0.18f, -0.45f, 0.08f, kGlint);
                p.ball(0.0f, 0.32f, 0.08f, kRed);
                if (p.detail())
                    dl->AddBezierCubic(p.at(0.0f, 0.38f), p.at(0.2f, 0.5f), p.at(-0.2f, 0.65f), p.at(0.05f, 0.8f),
                                       kOutline, 0.04f * s, 10);
                break;
            case 7:
                p.cap(0.0f, 0.0f, 0.0f, 0.8f, 0.1f, handle);
                p.ball(-0.3f, -0.3f, 0.25f, kRed);
                p.ball(0.3f, -0.3f, 0.25f, kYellow);
                p.ball(0.3f, 0.3f, 0.25f, kBlue);
                p.ball(-0.3f, 0.3f, 0.25f, kGreen);
                p.ball(0.0f, 0.0f, 0.1f, kCream);
                break;
            case 8:
                p.cap(0.0f, 0.2f, 0.0f, 0.8f, 0.12f, handle);
                p.ball(0.0f, -0.2f, 0.5f, Rgb(142, 214, 192));
                for (int i = -1; i <= 1; i++) p.line(0.0f, 0.15f, 0.35f * i, -0.55f, 0.05f, Rgb(88, 168, 148));
                p.dot(0.0f, 0.15f, 0.08f, kRed);
                break;
            case 9:
                p.cap(0.0f, 0.0f, 0.0f, 0.8f, 0.08f, 0xFF2E7A2E);
                p.leaf(0.25f, 0.45f, 0.45f, -0.5f, kGreen);
                for (int i = 0; i < 5; i++) {
                    // Five petals 72 degrees apart, the first pointing straight up; the yellow
                    // centre then covers the point where they meet.
                    const float a = -kPi / 2.0f + i * 2.0f * kPi / 5.0f;
                    p.ball(0.3f * std::cos(a), -0.25f + 0.3f * std::sin(a), 0.2f, Rgb(255, 158, 194));
                }
                p.dot(0.0f, -0.25f, 0.13f, kYellow);
                break;
            case 10: {
                const float cone[] = {-0.6f, 0.6f, 0.1f, -0.25f, 0.35f, 0.0f};
                p.poly(cone, 3, kYellow);
                p.curve(ImVec2(0.2f, -0.15f), ImVec2(0.4f, -0.6f), ImVec2(0.7f, -0.5f), 0.06f, kRed);
                p.curve(ImVec2(0.25f, -0.1f), ImVec2(0.6f, -0.2f), ImVec2(0.7f, 0.1f), 0.06f, kRed);
                p.dot(0.5f, -0.75f, 0.06f, kRed);
                p.dot(0.75f, -0.25f, 0.06f, kBlue);
                p.dot(0.55f, 0.3f, 0.06f, kGreen);
                p.ball(0.22f, -0.12f, 0.1f, kPink);
                break;
            }
            // Draws nothing in either pass, because the chair brings its own pen and is drawn
            // after this loop has ended.
            case 12: break;
            default:
                p.box(-0.6f, -0.25f, 0.6f, 0.65f, 0.08f, Rgb(246, 217, 156));
                p.box(-0.7f, -0.45f, 0.7f, -0.15f, 0.08f, Rgb(251, 232, 190));
                p.box(-0.1f, -0.45f, 0.1f, 0.65f, 0.0f, kRed);
                p.ball(-0.2f, -0.55f, 0.15f, kRed);
                p.ball(0.2f, -0.55f, 0.15f, kRed);
                break;
        }
    }
    if (glyph == 12) DrawChair(dl, c, 0.9f * s, kPink);
}

// Kinds 7 to 9 share one routine and differ by glyph, and 10 and 19 share the tick. An unknown
// kind leaves the button without a picture.
void DrawPicture(ImDrawList* dl, const PCTouchHudIcon& icon, ImVec2 c, float s) {
    switch (icon.kind) {
        case 0: DrawMenu(dl, c, s); break;
        case 1: DrawSave(dl, c, s); break;
        case 2: DrawPad(dl, c, s); break;
        case 3: DrawBag(dl, c, s); break;
        case 4: DrawMap(dl, c, s); break;
        case 5: DrawChair(dl, c, s, kPink); break;
        case 6: DrawClose(dl, c, s); break;
        case 7:
        case 8:
        case 9: DrawTool(dl, c, s, icon.glyph, icon.gold); break;
        case 10:
        case 19: DrawDone(dl, c, s); break;
        case 11: DrawRotate(dl, c, s, -1); break;
        case 12: DrawRotate(dl, c, s, 1); break;
        case 13: DrawStore(dl, c, s); break;
        case 14: DrawChair(dl, c, 0.9f * s, kPink); break;
        case 15: DrawCamAngle(dl, c, s); break;
        case 16: DrawZoom(dl, c, s); break;
        case 17: DrawLight(dl, c, s); break;
        case 18: DrawExit(dl, c, s); break;
        case 20: DrawKey(dl, c, s, icon.glyph, icon.label); break;
        default: break;
    }
}

namespace {
// A roundness of 1 or more gives a disc; less gives a square whose corner radius is that share of
// r.
void shape(ImDrawList* dl, ImVec2 c, float r, float roundness, ImU32 col) {
    if (roundness >= 1.0f) dl->AddCircleFilled(c, r, col);
    else dl->AddRectFilled(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), col, roundness * r);
}
}  // namespace

// Layers are stacked from back to front: shadow, dark rim, coloured ring, pale centre. A pressed
// button moves down by 0.09 R while its shadow stays, 3.24 pixels at R = 36. The caller must add
// the returned offset to the picture, or it would not follow the face.
float Button(ImDrawList* dl, ImVec2 c, float R, bool pressed, bool lit, float fade, float roundness) {
    const float off = pressed ? 0.09f * R : 0.0f;
    const ImVec2 f(c.x, c.y + off);
    const ImU32 face = lit ? Rgb(140, 216, 110) : Rgb(243, 206, 138);
    const ImU32 inner = pressed ? Rgb(246, 230, 192) : kCream;
    shape(dl, ImVec2(c.x, c.y + 0.13f * R), R, roundness, Fade(Rgb(58, 36, 20, 102), fade));
    shape(dl, f, R, roundness, Fade(kOutline, fade));
    shape(dl, f, 0.93f * R, roundness, Fade(face, fade));
    shape(dl, f, 0.8f * R, roundness, Fade(inner, fade));
    if (roundness >= 1.0f && !pressed) {
        // The glint runs from about 202 to 256 degrees, the upper left. It is left out when
        // pressed and on square buttons, whose edge it would not follow.
        dl->PathArcTo(f, 0.66f * R, 3.5185838f, 4.4610615f, 10);
        dl->PathStroke(Fade(Rgb(255, 255, 255, 208), fade), 0, 0.07f * R);
    }
    return off;
}

// Turns the stored fractions back into drawing units, so the display size given here may differ
// from the window's pixel size. m must be the shorter side, the measure the radius was divided by.
void DrawIcon(ImDrawList* dl, const PCTouchHudIcon& icon, float W, float H, float m) {
    const ImVec2 c(icon.x * W, icon.y * H);
    const float R = icon.radius * m;
    const float fade = icon.kind == 8 || icon.kind == 9 ? 0.9f : 1.0f;
    const float roundness = icon.kind == 14 ? 0.34f : 1.0f;
    const float off = Button(dl, c, R, icon.pressed != 0, icon.lit != 0, fade, roundness);
    // At 0.66 R the picture stays within the pale centre of 0.8 R. The fade of kinds 8 and 9
    // applies to the button only; the tool itself is drawn at full strength.
    DrawPicture(dl, icon, ImVec2(c.x, c.y + off), 0.66f * R);
}

void DrawPortraitChoices(ImDrawList* dl, int count, int selected, float W, float H) {
    for (int i = 0; i < count; i++) {
        f32 l, t, r, b;
        pc_portrait_button_rect(i, count, &l, &t, &r, &b);
        // All measures follow the button height. At h = 100 the corner radius is 50, and the inner
        // layers use 46.5 and 40.5, less by exactly their insets, so the rims keep an even width
        // around the ends.
        const float x0 = l * W, y0 = t * H, x1 = r * W, y1 = b * H, h = y1 - y0, o = 0.06f * h, rr = 0.5f * h;
        const float th = 0.035f * h;
        const bool sel = i == selected;
        dl->AddRectFilled(ImVec2(x0, y0 + 1.6f * o), ImVec2(x1, y1 + 1.6f * o), Rgb(58, 36, 20, 102), rr);
        dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), kOutline, rr);
        dl->AddRectFilled(ImVec2(x0 + th, y0 + th), ImVec2(x1 - th, y1 - th), sel ? 0xFF389AF2 : 0xFF8ACEF3, rr - th);
        dl->AddRectFilled(ImVec2(x0 + th + o, y0 + th + o), ImVec2(x1 - th - o, y1 - th - o),
                          sel ? 0xFFD2F0FF : kCream, rr - th - o);
        // The leaf marks the selected choice near the left end, in addition to the stronger
        // colours.
        if (sel) {
            Pen p(dl, ImVec2(x0 + 1.15f * rr, 0.5f * (y0 + y1)), 0.62f * rr);
            while (p.next()) p.leaf(0.0f, 0.0f, 1.3f, -kPi / 4.0f, kGreen);
        }
        const char* text = s_choice_text[i];
        ImFont* font = ImGui::GetFont();
        float size = 0.42f * h;
        ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
        // The rounded ends are kept free of text. A button 300 by 100 leaves 200, so a text 250
        // wide drops from size 42 to 33.6.
        const float room = x1 - x0 - 2.0f * rr;
        if (ts.x > room && ts.x > 0.0f) {
            size *= room / ts.x;
            ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
        }
        const ImVec2 at(0.5f * (x0 + x1 - ts.x), 0.5f * (y0 + y1 - ts.y));
        dl->AddText(font, size, at, kOutline, text);
        dl->AddText(font, size, ImVec2(at.x + 0.04f * size, at.y), kOutline, text);
    }
}

// Draws a fixed table of samples instead of the game's icons, to show the kinds, glyphs and states
// side by side. The count 42 also stands in the row calculation and the loop, so all three must
// change with the table.
void IconSheet(ImDrawList* dl, float W, float H) {
    struct Sample {
        int kind, glyph, gold, pressed, lit;
    };
    static const Sample kItems[42] = {
        {0, 0, 0, 0, 0},  {1, 0, 0, 0, 0},  {2, 0, 0, 0, 0},  {2, 0, 0, 0, 1},  {3, 0, 0, 0, 0},  {4, 0, 0, 0, 0},
        {5, 0, 0, 0, 0},  {6, 0, 0, 0, 0},  {19, 0, 0, 0, 0}, {11, 0, 0, 0, 0}, {12, 0, 0, 0, 0}, {13, 0, 0, 0, 0},
        {14, 0, 0, 0, 0}, {14, 0, 0, 0, 1}, {15, 0, 0, 0, 0}, {16, 0, 0, 0, 0}, {17, 0, 0, 0, 0}, {18, 0, 0, 0, 0},
        {20, 1, 0, 0, 0}, {20, 2, 0, 0, 0}, {20, 3, 0, 0, 0}, {20, 4, 0, 0, 0}, {20, 5, 0, 0, 0}, {20, 6, 0, 0, 0},
        {20, 0, 0, 0, 0}, {3, 0, 0, 1, 0},  {7, 0, 0, 0, 0},  {7, 1, 0, 0, 0},  {7, 2, 0, 0, 0},  {7, 3, 0, 0, 0},
        {7, 4, 0, 0, 0},  {7, 5, 0, 0, 0},  {7, 6, 0, 0, 0},  {7, 7, 0, 0, 0},  {7, 8, 0, 0, 0},  {7, 9, 0, 0, 0},
        {7, 10, 0, 0, 0}, {7, 11, 0, 0, 0}, {7, 1, 1, 0, 0},  {7, 2, 1, 0, 0},  {7, 3, 1, 0, 0},  {7, 4, 1, 0, 0},
    };
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(W, H), Rgb(125, 184, 106));
    // The row count is rounded up: nine columns need 5 rows and six need 7. The smaller of the two
    // possible cell sizes is taken, so the whole table fits.
    const int cols = W > H ? 9 : 6, rows = (42 + cols - 1) / cols;
    const float cell = std::fmin(H / rows, W / cols);
    for (int i = 0; i < 42; i++) {
        PCTouchHudIcon ic = {};
        ic.kind = kItems[i].kind;
        ic.glyph = kItems[i].glyph;
        ic.gold = kItems[i].gold;
        ic.pressed = kItems[i].pressed;
        ic.lit = kItems[i].lit;
        ic.label = "OK";
        const float m = std::fmin(W, H);
        ic.x = (0.5f + i % cols) * cell / W;
        ic.y = (0.5f + i / cols) * cell / H;
        ic.radius = 0.4f * cell / m;
        DrawIcon(dl, ic, W, H, m);
    }
}

bool SheetWanted(void) {
    // -1 means not yet asked. The environment is read once, so later changes to the variable have
    // no effect, and only its first character counts.
    static int wanted = -1;
    if (wanted < 0) {
        const char* v = std::getenv("PC_TOUCH_ICON_SHEET");
        wanted = v != nullptr && v[0] == '1';
    }
    return wanted != 0;
}

bool TouchHudWanted(void) {
    if (SheetWanted()) return true;
    if (!pc_touch_full_on()) return false;
    // Four entries are enough, since only the question of any icon at all matters here and the
    // list stops at its capacity.
    PCTouchHudIcon scratch[4];
    if (pc_touch_full_hud(scratch, 4) > 0) return true;
    char texts[1][96];
    s32 cursor = 0;
    return pc_portrait_choices(texts, 1, &cursor) > 0;
}

// Draws from back to front: choice buttons, furniture grid and outline, hint, tool strip, icons.
// The icon sheet, when asked for, replaces all of it.
void TouchHud(void) {
    const int n = pc_touch_full_hud(s_icons, PC_HUD_CAPACITY);
    s32 selected = 0;
    const int choices = pc_portrait_choices(s_choice_text, 8, &selected);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    const float W = size.x, H = size.y, m = std::fmin(W, H);
    if (SheetWanted()) {
        IconSheet(dl, W, H);
        return;
    }
    if (n == 0 && choices == 0) return;
    if (choices > 0) DrawPortraitChoices(dl, choices, selected, W, H);
    if (pc_touch_full_furniture_mode()) {
        f32 c[8];
        s32 gw = 0, gd = 0, ok = 0;
        // The size test keeps the divisions by gw and gd below from dividing by zero. The grid
        // must be drawn before the outline is fetched, because both use the array c.
        if (pc_touch_full_furniture_floor(c, &gw, &gd) && gw > 0 && gd > 0) {
            auto P = [&](int k) { return ImVec2(c[2 * k] * W, c[2 * k + 1] * H); };
            auto lerp = [](ImVec2 a, ImVec2 b, float t) { return ImVec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); };
            // One line more than there are columns, to close both edges. Each joins equal
            // fractions of the sides 0-1 and 3-2, so the corners have to come in order around the
            // floor.
            for (int i = 0; i <= gw; i++)
                dl->AddLine(lerp(P(0), P(1), float(i) / gw), lerp(P(3), P(2), float(i) / gw), 0x50FFFFFF, 1.5f);
            for (int j = 0; j <= gd; j++)
                dl->AddLine(lerp(P(0), P(3), float(j) / gd), lerp(P(1), P(2), float(j) / gd), 0x50FFFFFF, 1.5f);
        }
        if (pc_touch_full_furniture_outline(c, &ok)) {
            const ImVec2 q[4] = {ImVec2(c[0] * W, c[1] * H), ImVec2(c[2] * W, c[3] * H), ImVec2(c[4] * W, c[5] * H),
                                 ImVec2(c[6] * W, c[7] * H)};
            // A nonzero ok gives green and zero gives red, with a translucent fill and a solid
            // edge.
            dl->AddQuadFilled(q[0], q[1], q[2], q[3], ok ? 0x5080E060 : 0x605050F0);
            dl->AddQuad(q[0], q[1], q[2], q[3], ok ? 0xFF80E060 : 0xFF5050F0, 3.0f * g_scale);
        }
        const char* hint = pc_touch_full_furniture_hint(Korean() ? 1 : 0);
        if (hint != nullptr && hint[0]) {
            ImFont* font = ImGui::GetFont();
            const float fs = ImGui::GetFontSize();
            // Measured with the same wrap width of 0.6 W that the text is drawn with; a different
            // one would make the box miss the lines.
            const ImVec2 ts = font->CalcTextSizeA(fs, FLT_MAX, 0.6f * W, hint);
            const ImVec2 tl((W - ts.x) / 2.0f, 0.17f * m);
            const float p = 8.0f * g_scale, g = 2.5f * g_scale;
            const ImVec2 a(tl.x - 1.4f * p, tl.y - 0.8f * p), b(tl.x + ts.x + 1.4f * p, tl.y + ts.y + 0.8f * p);
            dl->AddRectFilled(ImVec2(a.x - g, a.y - g), ImVec2(b.x + g, b.y + g), kOutline, 14.0f * g_scale + g);
            dl->AddRectFilled(a, b, kCream, 14.0f * g_scale);
            dl->AddText(font, fs, tl, kOutline, hint, nullptr, 0.6f * W);
        }
    }
    bool strip = false;
    // The strip belongs to the neighbouring tools, so a held tool without neighbours is drawn
    // without it.
    for (int i = 0; i < n; i++) strip = strip || s_icons[i].kind == 8 || s_icons[i].kind == 9;
    if (strip) {
        for (int i = 0; i < n; i++) {
            if (s_icons[i].kind != 7) continue;
            const ImVec2 c(s_icons[i].x * W, s_icons[i].y * H);
            // With a shorter side of 720, r is about 42 and the strip reaches 148 to each side.
            // The neighbours' icons end at 119 and the arrowheads are centred at 126. The half
            // height of 31 lets the held tool stand out above and below.
            const float r = s_icons[i].radius * m, hw = 3.55f * r, hh = 0.74f * r, in = 0.06f * r;
            dl->AddRectFilled(ImVec2(c.x - hw, c.y - hh + 0.13f * r), ImVec2(c.x + hw, c.y + hh + 0.13f * r),
                              Rgb(58, 36, 20, 102), hh);
            dl->AddRectFilled(ImVec2(c.x - hw, c.y - hh), ImVec2(c.x + hw, c.y + hh), kOutline, hh);
            dl->AddRectFilled(ImVec2(c.x - hw + in, c.y - hh + in), ImVec2(c.x + hw - in, c.y + hh - in), kBrown,
                              hh - in);
            dl->AddLine(ImVec2(c.x - hw + hh, c.y - hh + 2.6f * in), ImVec2(c.x + hw - hh, c.y - hh + 2.6f * in),
                        Rgb(255, 255, 255, 80), 1.2f * in);
            // Runs for -1 and 1 only; multiplying x by side mirrors the arrowhead so that each
            // points outwards.
            for (int side = -1; side <= 1; side += 2) {
                Pen p(dl, ImVec2(c.x + side * 3.02f * r, c.y), 0.36f * r);
                const float tri[] = {side * 0.55f, 0.0f, -side * 0.35f, -0.62f, -side * 0.35f, 0.62f};
                while (p.next()) p.poly(tri, 3, kCream);
            }
        }
    }
    // The icons come last, so that they cover the strip beneath them.
    for (int i = 0; i < n; i++) DrawIcon(dl, s_icons[i], W, H, m);
}

}  // namespace gui
