// The pause menu's pad layout page: the on-screen pad's pieces dragged where
// they are drawn over the game, and a small tools window to size them. The
// pad's layout does the clamping and keeps the text form in the settings.
#include "pc_gui.h"

#include "pc_settings.h"
#include "pc_touch_pad.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace gui {

namespace {

// Index of the picked piece, -1 for none. A press in draw_pieces sets it, and draw_tools and
// pad_layout_picked read it.
s32 s_pad_sel = -1;
// Offset in pixels from the piece's centre to the pointer at the press, kept for the whole drag.
ImVec2 s_pad_grab(0.0f, 0.0f);

void save(void) { pc_settings_save(); }

// The outline of an ellipse (ImGui 1.86 draws none).
void ellipse(ImDrawList* list, ImVec2 c, ImVec2 r, ImU32 colour, float thickness) {
    // 40 points step by 9 degrees, from 0 to 351. The start isn't repeated at the end, since the
    // closed flag draws the last side.
    constexpr int kPoints = 40;
    ImVec2 points[kPoints];
    for (int i = 0; i < kPoints; i++) {
        const float a = 6.2831853f * static_cast<float>(i) / kPoints;
        points[i] = ImVec2(c.x + r.x * std::cos(a), c.y + r.y * std::sin(a));
    }
    list->AddPolyline(points, kPoints, colour, ImDrawFlags_Closed, thickness);
}

// The piece as the layout has it, in pixels of the viewport.
struct Placed {
    // Centre and half extents in pixels; size stays the layout's own factor, so it can be handed
    // back unchanged.
    ImVec2 c, r;
    f32 size;
};
// The layout holds fractions of the viewport: x = 0.25 in a viewport 800 wide starting at 100
// gives 100 + 200 = 300. Half extents are lengths, so they scale but take no offset.
Placed place(const ImGuiViewport* v, s32 i) {
    f32 x = 0, y = 0, hw = 0, hh = 0, size = 1;
    pc_touch_piece_get(i, &x, &y, &hw, &hh, &size);
    return {ImVec2(v->Pos.x + x * v->Size.x, v->Pos.y + y * v->Size.y), ImVec2(hw * v->Size.x, hh * v->Size.y), size};
}

// The setter takes position and size together, so the position is read first and written back as
// it was.
void set_size(s32 i, f32 size) {
    f32 x = 0, y = 0;
    pc_touch_piece_get(i, &x, &y, nullptr, nullptr, nullptr);
    pc_touch_piece_set(i, x, y, size);
}

void draw_pieces(const ImGuiViewport* v) {
    const float s = g_scale;
    ImGui::SetNextWindowPos(v->Pos);
    ImGui::SetNextWindowSize(v->Size);
    // The window covers the whole viewport, so it has no background to hide the game, and a press
    // on it must not raise it over the tools window.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    if (ImGui::Begin("##padlayout", nullptr, flags)) {
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImGuiIO& io = ImGui::GetIO();
        for (s32 i = 0; i < PC_PAD_PIECES; i++) {
            const Placed p = place(v, i);
            // Small pieces still get a box at least 44 scaled pixels on a side to press; the
            // outline below keeps the true extents.
            const ImVec2 h(std::max(p.r.x, 22.0f * s), std::max(p.r.y, 22.0f * s));
            ImGui::PushID(i);
            ImGui::SetCursorScreenPos(ImVec2(p.c.x - h.x, p.c.y - h.y));
            ImGui::InvisibleButton("##piece", ImVec2(2.0f * h.x, 2.0f * h.y));
            if (ImGui::IsItemActivated()) {
                s_pad_sel = i;
                // Without this offset the piece would jump to centre itself under the pointer.
                // Pressed at 510 on a centre of 500, it keeps 10; with the pointer at 560 the
                // centre goes to 550, or 0.55 in a viewport 1000 wide starting at 0.
                s_pad_grab = ImVec2(io.MousePos.x - p.c.x, io.MousePos.y - p.c.y);
            }
            // A press that doesn't move only picks the piece and leaves its position alone.
            if (ImGui::IsItemActive() && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)) {
                const f32 x = (io.MousePos.x - s_pad_grab.x - v->Pos.x) / v->Size.x;
                const f32 y = (io.MousePos.y - s_pad_grab.y - v->Pos.y) / v->Size.y;
                pc_touch_piece_set(i, x, y, p.size);
            }
            // Settings are written once on release, not on every frame of a drag.
            if (ImGui::IsItemDeactivated()) save();
            ImGui::PopID();

            // Drawn where the piece is now, after this frame's drag.
            const Placed q = place(v, i);
            const bool picked = i == s_pad_sel;
            // ImGui packs colours as alpha, blue, green, red: the picked piece is opaque amber,
            // the others white at 0x90 / 0xFF, about 56 percent.
            const ImU32 colour = picked ? 0xFF40D0FFu : 0x90FFFFFFu;
            const float thickness = picked ? 3.0f * s : 1.5f * s;
            const float m = 4.0f * s;
            if (i == PC_PAD_PIECE_DPAD)
                list->AddRect(ImVec2(q.c.x - q.r.x - m, q.c.y - q.r.y - m), ImVec2(q.c.x + q.r.x + m, q.c.y + q.r.y + m),
                              colour, 8.0f * s, 0, thickness);
            else
                ellipse(list, q.c, ImVec2(q.r.x + m, q.r.y + m), colour, thickness);
            if (i == PC_PAD_PIECE_DPAD || i == PC_PAD_PIECE_STICK) {
                const char* name = pad_piece_name(i);
                const ImVec2 ts = ImGui::CalcTextSize(name);
                float top = q.c.y - q.r.y - m - ts.y - 2.0f * s;
                // A name that would start above the viewport goes under the piece instead.
                if (top < v->Pos.y) top = q.c.y + q.r.y + m + 2.0f * s;
                const float left = q.c.x - ts.x * 0.5f;
                list->AddText(ImVec2(left + 1.0f, top + 1.0f), 0xC0000000u, name);
                list->AddText(ImVec2(left, top), colour, name);
            }
        }
    }
    // ImGui wants End even when Begin returned false, and the two style pushes are undone on that
    // path too.
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void draw_tools(const ImGuiViewport* v) {
    const float s = g_scale;
    // Centred only when it appears, so it can then be dragged off a piece it covers.
    ImGui::SetNextWindowPos(ImVec2(v->Pos.x + v->Size.x * 0.5f, v->Pos.y + v->Size.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(300.0f * s, 0.0f), ImVec2(0.6f * v->Size.x, 0.8f * v->Size.y));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##padtools", nullptr, flags)) {
        Heading(T("Pad layout", "패드 배치"));
        Help(T("Drag a button, the D-pad or the stick to move it; pick one to change its size.",
               "버튼, 십자키, 스틱을 끌어서 옮기고, 하나를 골라 크기를 바꿉니다."));
        if (s_pad_sel < 0 || s_pad_sel >= PC_PAD_PIECES) {
            ImGui::TextDisabled("%s", T("Nothing picked", "고른 것 없음"));
        } else {
            f32 size = 1.0f;
            pc_touch_piece_get(s_pad_sel, nullptr, nullptr, nullptr, nullptr, &size);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(pad_piece_name(s_pad_sel));
            ImGui::SameLine();
            ImGui::SetNextItemWidth(-FLT_MIN);
            float percent = size * 100.0f;
            // The slider works in percent and the layout in factors: 150 is stored as 1.5. The
            // piece follows during the drag, and the save waits for its end.
            if (ImGui::SliderFloat("##size", &percent, 50.0f, 200.0f, "%.0f%%")) set_size(s_pad_sel, percent / 100.0f);
            if (ImGui::IsItemDeactivatedAfterEdit()) save();
            if (SmallButton(T("Smaller", "작게"))) {
                // Steps from the size read at the top of this branch: 1.0 becomes 0.9.
                set_size(s_pad_sel, size - 0.1f);
                save();
            }
            ImGui::SameLine();
            if (SmallButton(T("Bigger", "크게"))) {
                set_size(s_pad_sel, size + 0.1f);
                save();
            }
            ImGui::SameLine();
            if (SmallButton(T("Reset this", "이것만 되돌리기"))) {
                pc_touch_layout_reset(s_pad_sel);
                save();
            }
        }
        ImGui::Spacing();
        if (SmallButton(T("Reset all", "모두 되돌리기"))) {
            // Here -1 stands for all pieces, not for an empty pick; the pick is then cleared as
            // well.
            pc_touch_layout_reset(-1);
            s_pad_sel = -1;
            save();
        }
        ImGui::SameLine();
        // Nothing is saved here because each edit above has already saved itself.
        if (BigButton(T("Done", "완료"), 0.0f, true)) MenuSetPage(1);
    }
    ImGui::End();
}

}  // namespace

// Only these two names are translated here; other pieces use the label the touch pad gives them.
const char* pad_piece_name(s32 piece) {
    if (piece == PC_PAD_PIECE_DPAD) return T("D-pad", "십자키");
    if (piece == PC_PAD_PIECE_STICK) return T("Stick", "스틱");
    return pc_touch_piece_label(piece);
}

s32 pad_layout_picked(void) { return s_pad_sel; }
// Drops the pick without touching the layout or the settings.
void pad_layout_forget(void) {
    s_pad_sel = -1;
    s_pad_grab = ImVec2(0.0f, 0.0f);
}

// Pieces go first, so a press shows in the tools in the same frame; a size changed in the tools
// reaches the outline on the next one.
void draw_pad_layout(void) {
    const ImGuiViewport* v = ImGui::GetMainViewport();
    draw_pieces(v);
    draw_tools(v);
}

}  // namespace gui
