// The menu layer's start, its language, its look and its widgets.
#include "pc_gui.h"

#include "pc_gfx_backend.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gui {

// Apart from this start value, apply_scale sets it together with the live style. Widgets multiply
// by it the pixel sizes they work out themselves; font size and style metrics are scaled already
// and must not be multiplied again.
float g_scale = 1.0f;
bool g_touch = false;

namespace {
// Scale the live style was last built at. 0 means none yet: wanted_scale never returns less than
// 0.6, so the next apply_scale is sure to rebuild.
float s_style_scale = 0.0f;
// Unscaled master copy. Each rescale starts from it, because ScaleAllSizes multiplies in place and
// scaling an already scaled style would compound.
ImGuiStyle s_base_style;
// Decided automatic language: -1 undecided, 1 Korean, 2 English, where 1 and 2 match the values of
// the ui_language setting.
s32 s_lang = -1;
bool s_ready = false;
// Set when the platform backend fails to start; init then returns false at once, without trying or
// warning again.
bool s_failed = false;
// True while text input runs on this layer's behalf, so that it stops only what it started itself.
bool s_ime_on = false;
// Where ImGui last put the text cursor, as its input-method hook says.
int s_ime_x = 0;
int s_ime_y = 0;
}  // namespace

// ---------------------------------------------------------------- language

void reset_language(void) { s_lang = -1; }

// The setting is looked at on each call and beats the cached choice, so a change shows on the next
// label drawn. The system is asked once, then s_lang answers until reset_language.
bool Korean(void) {
    if (g_pc_settings.ui_language == 1) return true;
    if (g_pc_settings.ui_language == 2) return false;
    if (s_lang < 0) {
        bool ko = g_pc_ko_mode != 0;
        if (!ko) {
            SDL_Locale* locales = SDL_GetPreferredLocales();
            // Only the first preferred locale counts: a Korean one further
            // down the list does not make the menus Korean.
            if (locales && locales[0].language && strcmp(locales[0].language, "ko") == 0) ko = true;
            SDL_free(locales);
        }
        s_lang = ko ? 1 : 2;
    }
    return s_lang == 1;
}

// Hands back one of the two pointers, without a copy. ImGui derives a widget's ID from its label,
// so a translated label also gives the widget another ID when the language changes.
const char* T(const char* english, const char* korean) { return Korean() ? korean : english; }

// ---------------------------------------------------------------- look

ImVec4 Vec(u32 c) {
    // Red is the lowest byte and alpha the highest, the order draw lists take by default.
    // ColAccent 0xFF5CA84C gives 0x4C, 0xA8, 0x5C, or about 0.30, 0.66, 0.36: the green of
    // build_base_style.
    return ImVec4(static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 24) & 0xFF) / 255.0f);
}

float wanted_scale(s32 w, s32 h, s32 ui_scale) {
    // Without a usable window size the scale is worked out for 1280 x 720, which gives 1.0.
    if (w <= 0 || h <= 0) {
        w = 1280;
        h = 720;
    }
    // The tighter side decides, so a menu fits both ways: 1920 x 1080 gives min(1.92, 1.5) = 1.5.
    float s = std::min(static_cast<float>(w) / 1000.0f, static_cast<float>(h) / 720.0f);
    // The setting is a percentage on top of the automatic scale, and 0 or less leaves that scale
    // alone. The limits come after it: 800 x 600 at 50 gives 0.4, raised to 0.6.
    if (ui_scale > 0) s = s * static_cast<float>(ui_scale) / 100.0f;
    return std::clamp(s, 0.6f, 4.0f);
}

void build_base_style(ImGuiStyle* st) {
    *st = ImGuiStyle();
    // Fills every colour first, so entries not named below keep ImGui's dark theme values.
    ImGui::StyleColorsDark(st);
    st->WindowPadding = ImVec2(18, 16);
    st->FramePadding = ImVec2(12, 7);
    st->ItemSpacing = ImVec2(10, 9);
    st->ItemInnerSpacing = ImVec2(8, 6);
    st->ScrollbarSize = 16;
    st->GrabMinSize = 18;
    st->WindowRounding = 16;
    st->ChildRounding = st->PopupRounding = 12;
    st->FrameRounding = st->ScrollbarRounding = st->GrabRounding = st->TabRounding = 10;
    st->WindowBorderSize = st->PopupBorderSize = 2;
    st->TabBorderSize = 2;
    st->FrameBorderSize = 0;
    st->WindowTitleAlign = ImVec2(0.5f, 0.5f);
    st->ButtonTextAlign = ImVec2(0.5f, 0.5f);
    st->SelectableTextAlign = ImVec2(0.0f, 0.5f);
    ImVec4* c = st->Colors;
    const ImVec4 green(0.30f, 0.66f, 0.36f, 1), frame(0.94f, 0.89f, 0.78f, 1), tab(0.92f, 0.86f, 0.72f, 1),
        sep(0.78f, 0.69f, 0.52f, 0.70f), hover(0.68f, 0.87f, 0.62f, 1);
    c[ImGuiCol_Text] = Vec(ColText);
    c[ImGuiCol_TextDisabled] = Vec(ColMuted);
    c[ImGuiCol_WindowBg] = ImVec4(1.00f, 0.973f, 0.906f, 0.97f);
    // Fully transparent, so child areas and plain table rows show the page's own background.
    c[ImGuiCol_ChildBg] = c[ImGuiCol_BorderShadow] = c[ImGuiCol_TableRowBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = ImVec4(1.00f, 0.98f, 0.925f, 0.99f);
    c[ImGuiCol_Border] = ImVec4(0.70f, 0.60f, 0.42f, 0.70f);
    c[ImGuiCol_FrameBg] = frame;
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.91f, 0.85f, 0.71f, 1);
    c[ImGuiCol_FrameBgActive] = ImVec4(0.87f, 0.80f, 0.64f, 1);
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = c[ImGuiCol_SliderGrab] = green;
    // PlotHistogram is the fill of ImGui's progress bar, so this also colours Progress.
    c[ImGuiCol_TabActive] = c[ImGuiCol_PlotHistogram] = c[ImGuiCol_TabUnfocusedActive] = green;
    c[ImGuiCol_ScrollbarBg] = ImVec4(0.94f, 0.89f, 0.78f, 0.60f);
    c[ImGuiCol_ScrollbarGrab] = ImVec4(0.72f, 0.63f, 0.47f, 1);
    c[ImGuiCol_ScrollbarGrabHovered] = ImVec4(0.64f, 0.55f, 0.40f, 1);
    c[ImGuiCol_ScrollbarGrabActive] = ImVec4(0.55f, 0.47f, 0.33f, 1);
    c[ImGuiCol_CheckMark] = ImVec4(0.18f, 0.55f, 0.27f, 1);
    c[ImGuiCol_SliderGrabActive] = ImVec4(0.22f, 0.55f, 0.28f, 1);
    c[ImGuiCol_Button] = c[ImGuiCol_Header] = ImVec4(0.80f, 0.92f, 0.74f, 1);
    c[ImGuiCol_ButtonHovered] = c[ImGuiCol_HeaderHovered] = c[ImGuiCol_TabHovered] = hover;
    c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = ImVec4(0.55f, 0.80f, 0.50f, 1);
    c[ImGuiCol_Separator] = c[ImGuiCol_SeparatorHovered] = c[ImGuiCol_SeparatorActive] = sep;
    c[ImGuiCol_Tab] = c[ImGuiCol_TabUnfocused] = c[ImGuiCol_TableHeaderBg] = tab;
    c[ImGuiCol_TableBorderStrong] = ImVec4(0.78f, 0.69f, 0.52f, 1);
    c[ImGuiCol_TableBorderLight] = ImVec4(0.86f, 0.79f, 0.64f, 1);
    c[ImGuiCol_TableRowBgAlt] = ImVec4(0.94f, 0.89f, 0.78f, 0.45f);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.55f, 0.80f, 0.50f, 0.55f);
    c[ImGuiCol_NavHighlight] = ImVec4(0.93f, 0.55f, 0.15f, 1);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0.10f, 0.08f, 0.05f, 0.45f);
}

// Needs a live ImGui context and a filled s_base_style. A change under 0.01 is skipped: going from
// 1280 x 720 to 1290 x 725 moves the scale from 1.0 to about 1.007 and rebuilds nothing.
void apply_scale(void) {
    const float want = wanted_scale(g_pc_window_w, g_pc_window_h, g_pc_settings.ui_scale);
    if (std::fabs(want - s_style_scale) < 0.01f) return;
    ImGuiStyle st = s_base_style;
    st.ScaleAllSizes(want);
    // Replaces the whole live style, so a value written straight into ImGui::GetStyle() is lost at
    // the next rescale; lasting changes belong in build_base_style.
    ImGui::GetStyle() = st;
    // Does nothing while the fonts are deferred; fonts_for_frame then bakes them for the scale it
    // is given.
    fonts_for_scale(want);
    s_style_scale = want;
    g_scale = want;
}

// ---------------------------------------------------------------- start

void set_ime_data(bool want_visible, int x, int y, float line_height) {
    if (want_visible) {
        SDL_Rect r{x, y, 1, static_cast<int>(line_height)};
        // Sent on every call, also when input already runs, so the input-method window follows the
        // cursor. Starting happens only on the change from off to on.
        SDL_SetTextInputRect(&r);
        if (!s_ime_on) {
            s_ime_on = true;
            SDL_StartTextInput();
        }
        return;
    }
    if (!s_ime_on) return;
    // Cleared before the editor check: when the game's editor keeps the input running, this layer
    // has given up its claim and later calls leave it alone.
    s_ime_on = false;
    // The game's own text editor typing through the system's input method
    // keeps text input running for itself.
    if (g_pc_editor_active && pc_typing_system_ime()) return;
    SDL_StopTextInput();
}

// This ImGui calls its hook with the cursor's place only (on its first frame
// and whenever the place moves), never with whether a field takes text: the
// place is kept for ime_frame.
static void set_ime_pos(int x, int y) {
    s_ime_x = x;
    s_ime_y = y;
}

// Has to follow the frame's widgets, because an active text field sets WantTextInputNextFrame to 1
// while it is being built.
void ime_frame(void) {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    // A text field active in the frame just built asks for text input.
    const bool want = g != nullptr && g->WantTextInputNextFrame == 1;
    set_ime_data(want, s_ime_x, s_ime_y, ImGui::GetFontSize());
}

bool init(void) {
    if (s_ready) return true;
    if (s_failed) return false;
    // Not counted as a failure: a later call, once the window exists, can still succeed.
    if (!g_pc_window) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The menus keep no window state between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    bool ok = false;
    // The SDL backend must match the graphics interface in use. The OpenGL case takes the context
    // current at this moment, so init must run where that context is current.
    if (g_pc_gfx_api == PC_GFX_API_OPENGL)
        ok = ImGui_ImplSDL2_InitForOpenGL(g_pc_window, SDL_GL_GetCurrentContext());
    else if (g_pc_gfx_api == PC_GFX_API_VULKAN)
        ok = ImGui_ImplSDL2_InitForVulkan(g_pc_window);
    else
        ok = ImGui_ImplSDL2_InitForD3D(g_pc_window);
    if (!ok) {
        s_failed = true;
        ImGui::DestroyContext();
        pc_warn("[GUI] The menus could not start; the game runs without them\n");
        return false;
    }
    io.ImeSetInputScreenPosFn = set_ime_pos;
    pc_gui_render_init();
    // The atlas and its texture come before the first frame that shows a
    // menu, which needs them (pc_gui_frame).
    defer_fonts();
    build_base_style(&s_base_style);
    // Forces the apply_scale below to run in full; the base style has to be built before it, as
    // that is what gets scaled.
    s_style_scale = 0.0f;
    apply_scale();
    s_ready = true;
    pc_log("[GUI] Dear ImGui %s ready (scale %.2f)\n", ImGui::GetVersion(), static_cast<double>(g_scale));
    return true;
}

// ---------------------------------------------------------------- widgets

float ButtonHeight(void) {
    // With the 20 pixel font at scale 1 this is 20 + 2 * 7 + 4 = 38, or 44 after a finger's input.
    return ImGui::GetFontSize() + 2.0f * ImGui::GetStyle().FramePadding.y + (g_touch ? 10.0f : 4.0f) * g_scale;
}

// A negative width takes the rest of the line and 0 lets ImGui fit the label. The highlight pushes
// four colours, and the pop after the button must match that count.
bool BigButton(const char* label, float width, bool highlight) {
    if (highlight) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.30f, 0.66f, 0.36f, 1));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.36f, 0.73f, 0.42f, 1));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.24f, 0.56f, 0.30f, 1));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    }
    const float w = width < 0 ? ImGui::GetContentRegionAvail().x : width;
    const bool pressed = ImGui::Button(label, ImVec2(w, ButtonHeight()));
    if (highlight) ImGui::PopStyleColor(4);
    return pressed;
}

bool SmallButton(const char* label) {
    // A height of 0 is ImGui's usual frame height, 34 at scale 1; for touch it becomes 0.85 * 44 =
    // 37.4.
    return ImGui::Button(label, ImVec2(0, g_touch ? 0.85f * ButtonHeight() : 0.0f));
}

void RowLabel(const char* label, const char* help) {
    // Lowers the plain text to the baseline of a framed widget, so label and control line up on
    // one row.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    if (help && *help && ImGui::IsItemHovered() &&
        GImGui->HoveredIdTimer > 0.15f) ImGui::SetTooltip("%s", help);
}

// Any non-zero value counts as on, but a press stores only 0 or 1. Returns true just in the frame
// the value flips.
bool Switch(const char* label, s32* value, const char* help) {
    RowLabel(label, help);
    ImGui::SameLine();
    const float h = ImGui::GetFrameHeight(), w = 1.9f * h;
    const float right = ImGui::GetWindowContentRegionMax().x - 0.2f * ImGui::GetStyle().WindowPadding.x;
    // Right-aligned, except that a long label pushes the switch along instead of being covered by
    // it.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - w));
    // The button's own ID is the same in each switch, so the label tells them apart; two switches
    // with one label in the same window would clash.
    ImGui::PushID(label);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const bool pressed = ImGui::InvisibleButton("##switch", ImVec2(w, h));
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    // Flipped before drawing, so the new state shows in the same frame.
    if (pressed) *value = *value ? 0 : 1;
    const bool on = *value != 0;
    const u32 track = on ? (hovered ? 0xFF6BBA5Cu : ColAccent) : (hovered ? 0xFFA2BCC9u : 0xFFB2CAD6u);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), track, h / 2);
    // The knob's centre sits half a height from either end: with h = 34 and w = 64.6 that is 17
    // from the left when off and 47.6 when on.
    const float cx = on ? p.x + w - h / 2 : p.x + h / 2;
    dl->AddCircleFilled(ImVec2(cx, p.y + h / 2), h / 2 - 3.0f * g_scale, 0xFFFFFFFF);
    return pressed;
}

void Help(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, Vec(ColMuted));
    // 0 wraps at the window's content edge; a negative value would turn wrapping off.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void Heading(const char* text) {
    // ImGui 1.86 has no separator with text: the heading line, then a rule.
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, Vec(ColHeading));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
    ImGui::Separator();
}

// Acts on the current window, so it is called between that window's Begin and End.
void TouchScroll(void) {
    if (!g_touch || !ImGui::IsMouseDown(0)) return;
    // A drag often starts on a widget, which then is the active item and would otherwise make the
    // window count as not hovered.
    if (!ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        return;
    const ImVec2 d = ImGui::GetMouseDragDelta(0, 0.0f);
    // Scrolling needs 12 scaled pixels of mostly vertical travel. At scale 1 a drag of (10, 20)
    // scrolls; (20, 20) does not, as 20 is under 1.2 * 20, which leaves sideways drags to sliders.
    if (std::fabs(d.y) < 12.0f * g_scale || std::fabs(d.y) < 1.2f * std::fabs(d.x)) return;
    // Drops the widget under the finger, so that lifting it after a scroll does not press that
    // widget.
    if (ImGui::IsAnyItemActive()) ImGui::ClearActiveID();
    // Uses this frame's movement, not the whole drag, which would be added again each frame.
    ImGui::SetScrollY(ImGui::GetScrollY() - ImGui::GetIO().MouseDelta.y);
}

void progress_text(s32 permille, char* out, size_t size) {
    permille = std::clamp(permille, 0, 1000);
    // Whole division rounds down: 999 shows 99%, and 100% appears only at 1000.
    snprintf(out, size, "%d%%", permille / 10);
}

void Progress(s32 permille) {
    char text[16];
    progress_text(permille, text, sizeof(text));
    permille = std::clamp(permille, 0, 1000);
    // The text is passed in because ImGui's own label rounds to nearest and would show 100% for
    // 999.
    ImGui::ProgressBar(static_cast<float>(permille) / 1000.0f, ImVec2(-1.0f, 0.0f), text);
}

void Link(const char* text, const char* url) {
    ImGui::PushStyleColor(ImGuiCol_Text, Vec(ColLink));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, b.y), b, ColLink, 1.0f);
        ImGui::SetTooltip("%s", url);
    }
    // Reacts when the button goes down, unlike ImGui's buttons, which answer on release.
    if (ImGui::IsItemClicked()) SDL_OpenURL(url);
}

void CenterNext(float width) {
    const float avail = ImGui::GetContentRegionAvail().x;
    // Content wider than the space left stays at the cursor instead of starting left of it.
    if (width < avail) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - width) / 2);
}

// Units are powers of 1024. Megabytes are cut to whole ones, so anything under 1 MiB reads 0 MB,
// while 1.5 GiB reads 1.5 GB.
void size_text(s64 bytes, char* buffer, size_t size) {
    const s64 gib = s64{1} << 30;
    if (bytes < gib)
        snprintf(buffer, size, "%lld MB", static_cast<long long>(bytes / (s64{1} << 20)));
    else
        snprintf(buffer, size, "%.1f GB", static_cast<double>(bytes) / static_cast<double>(gib));
}

// ---------------------------------------------------------------- frames

bool begin_page(const char* id, float width, float height, bool auto_size) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float w = std::min(width * g_scale, 0.94f * vp->Size.x);
    const float h = std::min(height * g_scale, 0.92f * vp->Size.y);
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    // An auto-sized page ignores the height asked for: its width is fixed and it grows with its
    // content up to 92% of the viewport.
    if (auto_size)
        ImGui::SetNextWindowSizeConstraints(ImVec2(w, 0), ImVec2(w, 0.92f * vp->Size.y));
    else
        ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (auto_size) flags |= ImGuiWindowFlags_AlwaysAutoResize;
    // ImGui::End must follow whatever this returns; false only says that the content need not be
    // drawn.
    return ImGui::Begin(id, nullptr, flags);
}

static void scaled_text(const char* text, float factor, bool centred, u32 colour) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize() * factor;
    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    if (centred) CenterNext(ts.x);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddText(font, size, p, colour, text);
    // Text put straight into the draw list takes no room in the layout; the dummy item reserves
    // its size, so what follows lands below it.
    ImGui::Dummy(ts);
}

void title(const char* text, const char* subtitle) {
    scaled_text(text, 1.45f, true, ColHeading);
    if (subtitle) {
        CenterNext(ImGui::CalcTextSize(subtitle).x);
        ImGui::TextDisabled("%s", subtitle);
    }
    ImGui::Spacing();
}

bool header(const char* text) {
    const bool back = SmallButton(T("< Back", "< 뒤로"));
    ImGui::SameLine();
    const float size = ImGui::GetFontSize() * 1.3f;
    const float tw = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x;
    const float left = ImGui::GetStyle().WindowPadding.x, right = ImGui::GetWindowContentRegionMax().x;
    // Centred in the window's content, not in the space right of the button: edges at 18 and 782
    // with a title 200 wide give 300. A long title starts after the button instead.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), left + (right - left - tw) / 2));
    ImGui::AlignTextToFramePadding();
    scaled_text(text, 1.3f, false, ColHeading);
    ImGui::Separator();
    return back;
}

namespace {
// X position where row puts its controls, set through set_label_column and shared by all rows
// until changed. 0 places the control right behind its label.
float s_label_column = 0.0f;
}
void set_label_column(float x);
void set_label_column(float x) { s_label_column = x; }

void row(const char* label, const char* help) {
    RowLabel(label, help);
    ImGui::SameLine(s_label_column);
    // Holds for the next widget only, so the control must come directly after row; -1 stretches it
    // to the right edge.
    ImGui::SetNextItemWidth(-1.0f);
}

bool begin_modal(const char* id, bool open) {
    if (!open) return false;
    // Opened only when not open yet, since this runs each frame. The caller's flag decides whether
    // it shows, and EndPopup is due only when this function returns true.
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float w = std::min(520.0f * g_scale, 0.92f * vp->Size.x);
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(w, 0), ImVec2(w, 0.9f * vp->Size.y));
    return ImGui::BeginPopupModal(id, nullptr,
                                  ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
}

// Returns the index pressed in this frame, or -1. The first null ends the list, so a null second
// label also drops the third.
s32 buttons(const char* first, const char* second, const char* third, s32 highlighted) {
    const char* labels[3] = {first, second, third};
    s32 n = 0;
    while (n < 3 && labels[n]) n++;
    if (n == 0) return -1;
    const float sp = ImGui::GetStyle().ItemSpacing.x;
    // The gaps come off before dividing: three buttons in 500 pixels with a spacing of 10 get (500
    // - 20) / 3 = 160 each.
    const float w = (ImGui::GetContentRegionAvail().x - sp * static_cast<float>(n - 1)) / static_cast<float>(n);
    s32 pressed = -1;
    for (s32 i = 0; i < n; i++) {
        if (i) ImGui::SameLine();
        if (BigButton(labels[i], w, i == highlighted)) pressed = i;
    }
    return pressed;
}

void centered_text(const char* text, u32 colour) {
    const float avail = ImGui::GetContentRegionAvail().x;
    const float w = ImGui::CalcTextSize(text, nullptr, false, avail).x;
    CenterNext(w);
    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, Vec(colour));
    // Wraps at the measured width; the extra pixel keeps a line that just fits from breaking
    // again. The position is relative to the window, hence the cursor's x.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w + 1.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    if (colour) ImGui::PopStyleColor();
}

// The size counts the closing zero. A null input gives an empty string, and the output never grows
// longer than the input.
void utf8_clean(const char* in, char* out, size_t size) {
    if (size == 0) return;
    size_t o = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(in ? in : "");
    while (*s && o + 1 < size) {
        const unsigned char c = *s;
        // Length by lead byte; 0 marks bytes that cannot start a character: stray continuation
        // bytes, 0xC0, 0xC1 and those above 0xF4.
        s32 len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        bool ok = len > 0;
        // Stops at the first byte that is no continuation. The closing zero is one such byte, so a
        // sequence cut off at the end is not read past.
        for (s32 i = 1; ok && i < len; i++) ok = (s[i] & 0xC0) == 0x80;
        // Overlong forms and surrogates are not characters.
        if (ok && len == 3 && ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))) ok = false;
        // The second test rejects values above U+10FFFF, the last code point.
        if (ok && len == 4 && ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))) ok = false;
        if (!ok) {
            out[o++] = '?';
            s++;
            continue;
        }
        if (o + static_cast<size_t>(len) >= size) break;  // no character cut in half
        for (s32 i = 0; i < len; i++) out[o++] = static_cast<char>(s[i]);
        s += len;
    }
    out[o] = 0;
}

}  // namespace gui

// The same answer outside the namespace, as exactly 1 or 0.
s32 pc_gui_korean(void) { return gui::Korean() ? 1 : 0; }
