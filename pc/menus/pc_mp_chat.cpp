// The multiplayer overlay drawn over the game while in a room: name tags
// with speech bubbles above the other players, the latest chat lines for a
// few seconds, the on-screen chat button with its unread dot, and the small
// chat box to type a line in. The menu layer's frame opens and closes the box.
#include "pc_mp_chat.h"

#include "pc_gui.h"
#include "pc_main.h"
#include "pc_mp_game.h"
#include "pc_multiplayer.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gui {

bool s_qc_open = false;
bool s_qc_focus = false;
char s_qc_line[160];
ImVec2 s_qc_min, s_qc_max;
u32 s_qc_seen = 0;
s32 s_qc_recent = 0;
u32 s_qc_recent_until = 0;
u32 s_qc_unread_until = 0;
s32 s_qc_own = 0;

namespace {

s32 (*s_tags)(PcMpTag*, s32) = nullptr;

constexpr u32 kRecentMs = 8000;

// A time of the clock that has not yet passed (0 is none).
bool ahead(u32 until, u32 t) { return until != 0 && static_cast<s32>(until - t) > 0; }

// Remote names and chat lines are shown as text only: control characters
// blanked, broken UTF-8 made '?'.
void shown(const char* in, char* out, size_t size) {
    char tmp[256];
    pc_mp_printable(in, tmp, sizeof tmp);
    utf8_clean(tmp, out, size);
}

ImVec2 display() { return ImGui::GetIO().DisplaySize; }
float smaller_side() { return std::min(display().x, display().y); }

ImVec2 text_size(float size, float wrap, const char* text) {
    return ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, wrap, text);
}

void draw_tag(ImDrawList* dl, const PcMpTag& tag, float sx, float sy) {
    const float s = g_scale, p = 5.0f * s, size = 0.9f * ImGui::GetFontSize();
    char name[sizeof tag.name + 8], said[sizeof tag.text + 8];
    shown(tag.name, name, sizeof name);
    shown(tag.text, said, sizeof said);
    const float tx = tag.x * sx, ty = tag.y * sy;
    if (!std::isfinite(tx) || !std::isfinite(ty)) return;
    const ImVec2 ts = text_size(size, 0.0f, name);
    const float x = tx - ts.x / 2.0f, y = ty - ts.y - p;
    dl->AddRectFilled(ImVec2(x - p, y - p / 2.0f), ImVec2(x + ts.x + p, y + ts.y + p / 2.0f),
                      IM_COL32(255, 248, 231, 216), 8.0f * s);
    dl->AddText(ImGui::GetFont(), size, ImVec2(x, y), IM_COL32(46, 107, 58, 255), name);
    if (said[0] == 0) return;
    const float wrap = 220.0f * s;
    const ImVec2 bs = text_size(size, wrap, said);
    const float left = tx - bs.x / 2.0f, y2 = y - 2.5f * p - bs.y;
    const ImU32 white = IM_COL32(255, 255, 255, 240);
    const float bottom = y2 + bs.y + p;
    dl->AddRectFilled(ImVec2(left - 1.5f * p, y2 - p), ImVec2(left + bs.x + 1.5f * p, bottom), white, 12.0f * s);
    dl->AddTriangleFilled(ImVec2(tx - p, bottom), ImVec2(tx + p, bottom), ImVec2(tx, bottom + 1.2f * p), white);
    dl->AddText(ImGui::GetFont(), size, ImVec2(left, y2), IM_COL32(74, 59, 42, 255), said, nullptr, wrap);
}

void draw_recent(u32 t) {
    char lines[8][192];
    const s32 got = pc_mp_game_chat_lines(lines, std::min(s_qc_recent, 3));
    if (got <= 0) return;
    const float s = g_scale, q = 8.0f * s, size = 0.9f * ImGui::GetFontSize(), wrap = 420.0f * s;
    const s32 left = static_cast<s32>(s_qc_recent_until - t);
    const u32 alpha = left >= 600 ? 255u : static_cast<u32>(std::max(left, 0)) * 255u / 600u;
    char clean[8][200];
    ImVec2 sizes[8];
    float w = 0.0f, h = 0.0f;
    for (s32 i = 0; i < got; i++) {
        shown(lines[i], clean[i], sizeof clean[i]);
        sizes[i] = text_size(size, wrap, clean[i]);
        w = std::max(w, sizes[i].x);
        h += sizes[i].y + (i > 0 ? 0.4f * q : 0.0f);
    }
    ImVec2 at;
    if (chat_button_wanted())
        at = ImVec2((display().x - w) / 2.0f, 0.15f * smaller_side());
    else
        at = ImVec2(14.0f * s + q, 14.0f * s + q);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddRectFilled(ImVec2(at.x - q, at.y - q), ImVec2(at.x + w + q, at.y + h + q),
                      IM_COL32(42, 36, 28, alpha * 176 / 255), 10.0f * s);
    float y = at.y;
    for (s32 i = 0; i < got; i++) {
        dl->AddText(ImGui::GetFont(), size, ImVec2(at.x, y), IM_COL32(255, 248, 231, alpha), clean[i], nullptr, wrap);
        y += sizes[i].y + 0.4f * q;
    }
}

void draw_chat_button(ImVec2 c, float r, bool unread) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->AddCircleFilled(c, r, IM_COL32(255, 255, 255, 112), 40);
    dl->AddCircle(c, r, IM_COL32(255, 255, 255, 192), 40, 2.0f * g_scale);
    const float bw = 1.15f * r, bh = 0.78f * r;
    const float cy = c.y - 0.08f * r, left = c.x - bw / 2.0f, top = cy - bh / 2.0f, bottom = cy + bh / 2.0f;
    const ImU32 green = IM_COL32(62, 154, 79, 240);
    dl->AddRectFilled(ImVec2(left, top), ImVec2(left + bw, bottom), green, 0.45f * bh);
    dl->AddTriangleFilled(ImVec2(left + 0.22f * bw, bottom - 1.0f), ImVec2(left + 0.46f * bw, bottom - 1.0f),
                          ImVec2(left + 0.16f * bw, bottom + 0.38f * bh), green);
    for (float k : {-0.25f, 0.0f, 0.25f})
        dl->AddCircleFilled(ImVec2(c.x + k * bw, cy), 0.09f * bh, IM_COL32(255, 255, 255, 255), 12);
    if (unread) dl->AddCircleFilled(ImVec2(c.x + 0.72f * r, c.y - 0.72f * r), 0.22f * r, IM_COL32(224, 75, 58, 255), 20);
}

float button_width(const char* label) {
    return ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

void chat_box() {
    const float s = g_scale;
    const bool button = chat_button_wanted();
    const bool roomy = !button && !g_touch;
    const float width = std::min(560.0f * s, display().x - 24.0f * s);
    const float top = button || g_touch ? 0.02f * smaller_side() : 14.0f * s;
    ImGui::SetNextWindowPos(ImVec2(display().x / 2.0f, top), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.94f);
    if (s_qc_focus) ImGui::SetNextWindowFocus();
    bool close = false, enter = false, send = false;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("##quickchat", nullptr, flags)) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(46 / 255.0f, 125 / 255.0f, 62 / 255.0f, 1.0f));
        ImGui::TextUnformatted(T("Chat", "채팅"));
        ImGui::PopStyleColor();
        if (roomy) {
            const char* hint = T("Enter: send   Esc: close", "Enter: 보내기   Esc: 닫기");
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(hint).x);
            ImGui::PushStyleColor(ImGuiCol_Text, Vec(ColMuted));
            ImGui::TextUnformatted(hint);
            ImGui::PopStyleColor();
        }
        char lines[8][192];
        const s32 n = pc_mp_game_chat_lines(lines, 5);
        if (n == 0) Help(T("Nothing said yet.", "아직 아무 말도 없어요."));
        for (s32 i = 0; i < n; i++) {
            char clean[200];
            shown(lines[i], clean, sizeof clean);
            ImGui::PushTextWrapPos(0.0f);
            ImGui::TextUnformatted(clean);
            ImGui::PopTextWrapPos();
        }
        const char* send_label = T("Send", "보내기");
        const char* close_label = T("Close", "닫기");
        const float gap = ImGui::GetStyle().ItemSpacing.x;
        float buttons = button_width(send_label) + gap;
        if (!roomy) buttons += button_width(close_label) + gap;
        ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - buttons, 40.0f * s));
        if (s_qc_focus) {
            ImGui::SetKeyboardFocusHere();
            s_qc_focus = false;
        }
        enter = ImGui::InputText("##qcline", s_qc_line, sizeof s_qc_line, ImGuiInputTextFlags_EnterReturnsTrue);
        ImGui::SameLine();
        send = SmallButton(send_label);
        if (!roomy) {
            ImGui::SameLine();
            close = SmallButton(close_label);
        }
        s_qc_min = ImGui::GetWindowPos();
        s_qc_max = ImVec2(s_qc_min.x + ImGui::GetWindowSize().x, s_qc_min.y + ImGui::GetWindowSize().y);
    }
    ImGui::End();
    if (!(close || enter || send)) return;
    const bool say = (enter || send) && s_qc_line[0] != 0;
    ChatClose();
    if (say) {
        s_qc_own++;
        pc_mp_game_chat(s_qc_line);
    }
    s_qc_line[0] = 0;
}

}  // namespace

bool MultiplayerOverlayWanted(void) {
    const PcMp* mp = pc_mp_game_mp();
    return mp != nullptr && (pc_mp_mode(mp) == PC_MP_HOSTING || pc_mp_mode(mp) == PC_MP_GUEST);
}

void set_tag_source(s32 (*source)(PcMpTag*, s32)) { s_tags = source; }

void MultiplayerOverlay(void) {
    PcMpTag tags[8];
    const s32 n = std::clamp((s_tags != nullptr ? s_tags : pc_mp_game_tags)(tags, 8), 0, 8);
    const ImVec2 d = display();
    const float sx = d.x / static_cast<float>(std::max(g_pc_window_w, 1));
    const float sy = d.y / static_cast<float>(std::max(g_pc_window_h, 1));
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (s32 i = 0; i < n; i++) {
        tags[i].name[sizeof tags[i].name - 1] = 0;
        tags[i].text[sizeof tags[i].text - 1] = 0;
        draw_tag(dl, tags[i], sx, sy);
    }
    QuickChat();
}

void qc_take_serial(u32 serial, u32 t) {
    if (serial == s_qc_seen) return;
    const u32 fresh = serial - s_qc_seen;
    const u32 own = std::min(fresh, static_cast<u32>(std::max(s_qc_own, 0)));
    s_qc_recent = ahead(s_qc_recent_until, t) ? s_qc_recent + static_cast<s32>(fresh) : static_cast<s32>(fresh);
    s_qc_recent_until = t + kRecentMs;
    if (fresh > own) s_qc_unread_until = t + kRecentMs;
    s_qc_own -= static_cast<s32>(own);
    s_qc_seen = serial;
}

void QuickChat(void) {
    const u32 serial = pc_mp_game_chat_serial();
    if (s_qc_open) {
        s_qc_seen = serial;
        chat_box();
        return;
    }
    const u32 t = now();
    qc_take_serial(serial, t);
    if (s_qc_recent > 0 && ahead(s_qc_recent_until, t))
        draw_recent(t);
    else
        s_qc_recent = 0;
    if (chat_button_wanted() && ChatAllowed()) {
        ImVec2 c;
        float r;
        chat_button_geometry(&c, &r);
        draw_chat_button(c, r, ahead(s_qc_unread_until, t));
    }
}

bool ChatIsOpen(void) { return s_qc_open; }

void ChatOpen(void) {
    if (s_qc_open) return;
    s_qc_open = true;
    s_qc_focus = true;
    s_qc_min = s_qc_max = ImVec2(0.0f, 0.0f);
    pc_log("[GUI] chat box opened\n");
}

void ChatClose(void) {
    if (!s_qc_open) return;
    s_qc_open = false;
    s_qc_seen = pc_mp_game_chat_serial();
    s_qc_recent = 0;
    s_qc_unread_until = 0;
    pc_log("[GUI] chat box closed\n");
}

bool ChatAllowed(void) {
    return MultiplayerOverlayWanted() && pc_typing_takes_keys() == 0 && !pc_typing_editor_taking_input();
}

bool ChatWindowContains(float x, float y) {
    // Not drawn yet: the tap that opened the box is inside it.
    if (s_qc_max.x <= s_qc_min.x) return true;
    return x >= s_qc_min.x && x <= s_qc_max.x && y >= s_qc_min.y && y <= s_qc_max.y;
}

bool chat_button_wanted(void) { return g_pc_settings.touch_controls != 0; }

void chat_button_geometry(ImVec2* centre, float* radius) {
    const ImVec2 d = display();
    const float m = std::min(d.x, d.y);
    if (g_pc_settings.touch_controls == 2) {
        *centre = ImVec2(0.08f * m, 0.205f * m);
        *radius = 0.045f * m;
    } else {
        *centre = ImVec2(d.x / 2.0f + 0.27f * m, 0.075f * m);
        *radius = 0.05f * m;
    }
}

bool ChatButtonHit(float x, float y) {
    if (!chat_button_wanted() || ImGui::GetCurrentContext() == nullptr) return false;
    ImVec2 c;
    float r;
    chat_button_geometry(&c, &r);
    const float dx = x - c.x, dy = y - c.y;
    return dx * dx + dy * dy <= (1.3f * r) * (1.3f * r);
}

void ChatReset(void) {
    s_qc_open = s_qc_focus = false;
    s_qc_line[0] = 0;
    s_qc_min = s_qc_max = ImVec2(0.0f, 0.0f);
    s_qc_seen = pc_mp_game_chat_serial();
    s_qc_recent = 0;
    s_qc_recent_until = s_qc_unread_until = 0;
    s_qc_own = 0;
    s_tags = nullptr;
}

}  // namespace gui
