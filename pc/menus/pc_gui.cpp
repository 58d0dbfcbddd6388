// The menu layer's frame: opening and closing the pause menu and what the
// game does meanwhile, one ImGui frame per video frame (none while nothing is
// wanted), the events and fingers the menus take before the game, and the
// notification lines at the top of the window.
#include "pc_gui.h"

#include "sys_matrix_hooks.h"
#include "pc_autosave.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_input_script.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_minimap_hooks.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

s32 g_pc_paused = 0;
s32 g_pc_pause_input_drain = 0;
s32 g_pc_kestro_active = 0;

void pc_touch_preview(s32 on);
void pc_multiplayer_frame(void* game);
void pc_touch_game_frame(void* game);

namespace gui {

// ---------------------------------------------------------------- clock

namespace {
u32 (*s_clock)(void) = nullptr;
}

u32 now(void) {
    if (s_clock) return s_clock();
    // Deterministic runs count video frames, so two runs agree on every
    // deadline and fade.
    if (g_pc_deterministic) return static_cast<u32>(static_cast<u64>(pc_frame_counter) * 1000u / 60u);
    return SDL_GetTicks();
}

void set_clock(u32 (*clock)(void)) { s_clock = clock; }

// ---------------------------------------------------------------- notes

namespace {
struct Note {
    char text[768];
    u32 expiry;
};
Note s_notes[4];
s32 s_note_count = 0;
}  // namespace

void NotesReset(void) { s_note_count = 0; }
s32 NoteCount(void) { return s_note_count; }
const char* NoteText(s32 i) { return i >= 0 && i < s_note_count ? s_notes[i].text : nullptr; }
u32 NoteExpiry(s32 i) { return i >= 0 && i < s_note_count ? s_notes[i].expiry : 0; }

bool NotificationsWanted(void) {
    const u32 t = now();
    s32 gone = 0;
    while (gone < s_note_count && static_cast<s32>(s_notes[gone].expiry - t) <= 0) gone++;
    if (gone) {
        std::memmove(s_notes, s_notes + gone, sizeof(Note) * static_cast<size_t>(s_note_count - gone));
        s_note_count -= gone;
    }
    return s_note_count > 0;
}

s32 NoteAlpha(s32 i, u32 t) {
    if (i < 0 || i >= s_note_count) return 0;
    const s32 left = static_cast<s32>(s_notes[i].expiry - t);
    // A note whose time is up but which waits behind an older live one is
    // still shown whole: notes leave only from the front.
    if (left > 499 || (left <= 0 && i > 0)) return 255;
    if (left <= 0) return 0;
    return left * 255 / 500;
}

void DrawNotifications(void) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float s = g_scale, p = 10.0f * s;
    float y = vp->Pos.y + 14.0f * s;
    const u32 t = now();
    for (s32 i = 0; i < s_note_count; i++) {
        const float wrap = 0.85f * vp->Size.x - 2.0f * p;
        const ImVec2 ts = ImGui::CalcTextSize(s_notes[i].text, nullptr, false, wrap);
        const float x = vp->Pos.x + (vp->Size.x - ts.x) / 2.0f;
        const u32 a = static_cast<u32>(NoteAlpha(i, t));
        dl->AddRectFilled(ImVec2(x - p, y - 0.6f * p), ImVec2(x + ts.x + p, y + ts.y + 0.6f * p),
                          (a * 235 / 255) << 24 | 0x00E7F8FFu, 12.0f * s);
        dl->AddRect(ImVec2(x - p, y - 0.6f * p), ImVec2(x + ts.x + p, y + ts.y + 0.6f * p),
                    a << 24 | (ColAccent & 0xFFFFFF), 12.0f * s, 0, 2.0f * s);
        dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(x, y), a << 24 | (ColText & 0xFFFFFF),
                    s_notes[i].text, nullptr, wrap);
        y += ts.y + 2.0f * p;
    }
}

// ---------------------------------------------------------------- routing

bool IsChatKey(const SDL_Event* e, s32 binding) {
    if (binding < 0) return false;
    if (binding & PC_KEY_MOUSE_BASE)
        return e->type == SDL_MOUSEBUTTONDOWN && e->button.which != SDL_TOUCH_MOUSEID &&
               e->button.button == (binding & 0xFF);
    return e->type == SDL_KEYDOWN && e->key.keysym.scancode == binding &&
           (e->key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}

}  // namespace gui

// ---------------------------------------------------------------- state

namespace {
bool s_drew_last_frame = false;
bool s_backend = false;  // the platform back end runs (not in headless use)
s64 s_finger = 0;
bool s_finger_down = false;
bool s_finger_press_pending = false;
bool s_chat_drop_text = false;
bool s_chat_key_held = false;

bool ready(void) {
    if (!gui::init()) return false;
    s_backend = true;
    return true;
}
bool is_layer_ready(void) { return ImGui::GetCurrentContext() != nullptr && s_backend; }
}  // namespace

void pc_pause_menu_toggle(void) {
    if (!g_pc_paused && !pc_matrix_ready()) return;  // no game frame has run yet
    g_pc_paused = !g_pc_paused;
    if (g_pc_paused) {
        pc_gui_menu_opened();
    } else {
        pc_gui_menu_closed();
        g_pc_pause_input_drain = 1;
    }
    pc_log("[PAUSE] %s\n", g_pc_paused ? "opened" : "closed");
}

void pc_gui_menu_opened(void) { gui::MenuOpen(); }
void pc_gui_menu_closed(void) { gui::MenuClose(); }
void pc_gui_menu_open_update(void) { gui::MenuOpenUpdate(); }

void pc_pause_menu_open_update(void) {
    if (g_pc_paused) return;
    pc_pause_menu_toggle();
    if (g_pc_paused) pc_gui_menu_open_update();
}

s32 pc_settings_menu_active(void) { return g_pc_paused ? 1 : 0; }

void pc_pause_menu_draw(void* game) {
    pc_minimap_game_frame(static_cast<Game*>(game));
    pc_multiplayer_frame(game);
    pc_autosave_frame(game);
    pc_touch_game_frame(game);
}

void pc_gui_notify(const char* text) {
    using namespace gui;
    if (!text) text = "";
    if (s_note_count == 4) {
        std::memmove(s_notes, s_notes + 1, sizeof(s_notes[0]) * 3);
        s_note_count = 3;
    }
    auto& n = s_notes[s_note_count++];
    // Cut at 767 bytes without splitting a character.
    size_t len = strnlen(text, 767);
    if (len == 767) {
        while (len > 0 && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) len--;
    }
    std::memcpy(n.text, text, len);
    n.text[len] = 0;
    s32 ms = 4000;
    if (len > 120) ms = std::min(4000 + 30 * static_cast<s32>(len - 120), 15000);
    n.expiry = now() + static_cast<u32>(ms);
    pc_log("[GUI] %s\n", n.text);
}

s32 pc_gui_korean(void);

namespace {
bool s_close_asked = false;
}

s32 pc_gui_quit_request(s32 loses) {
    if (!loses || s_close_asked || !ImGui::GetCurrentContext()) return 0;
    s_close_asked = true;
    if (!g_pc_paused) pc_pause_menu_toggle();
    if (!g_pc_paused) return 0;  // no game frame yet: nothing to lose
    gui::OpenQuit();
    return 1;
}

s32 pc_gui_wants_keyboard(void) {
    if (!is_layer_ready()) return 0;
    if (g_pc_paused) return gui::MenuWantsKeyboard() ? 1 : 0;
    return gui::ChatIsOpen() ? 1 : 0;
}

// Weak, as are the chat request: the pad reader's tests put their own in place.
__attribute__((weak)) s32 pc_gui_chat_active(void) { return is_layer_ready() && !g_pc_paused && gui::ChatIsOpen() ? 1 : 0; }

__attribute__((weak)) void pc_gui_chat_request(void) {
    if (is_layer_ready() && !g_pc_paused && gui::ChatAllowed()) gui::ChatOpen();
}

// Back, or closing the pause menu when Back has nothing to close.
static void back_or_close(void) {
    if (!gui::MenuBack()) pc_pause_menu_toggle();
}

// ImGui 1.86 reads a key as held or not at each new frame, so a press and
// a release within one frame (as the input script sends them) would be
// lost: a key's second change in a frame waits for the next frame.
namespace {
bool s_key_changed[SDL_NUM_SCANCODES];
SDL_Event s_key_later[16];
s32 s_key_later_count = 0;
// The pointer as the last real mouse event put it; used when the back end
// cannot read the system's pointer (no focus, pushed events).
bool s_mouse_seen = false;
bool s_mouse_fresh = false;  // a mouse event came since the last frame
float s_mouse_x = 0.0f, s_mouse_y = 0.0f;
}  // namespace

static void to_imgui(const SDL_Event* e) {
    if (!s_backend) return;
    if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
        const s32 sc = e->key.keysym.scancode;
        if (sc > 0 && sc < SDL_NUM_SCANCODES) {
            if (s_key_changed[sc]) {
                if (s_key_later_count < 16) s_key_later[s_key_later_count++] = *e;
                return;
            }
            s_key_changed[sc] = true;
        }
    }
    if (e->type == SDL_MOUSEMOTION) {
        s_mouse_seen = s_mouse_fresh = true;
        s_mouse_x = static_cast<float>(e->motion.x);
        s_mouse_y = static_cast<float>(e->motion.y);
    } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
        s_mouse_seen = s_mouse_fresh = true;
        s_mouse_x = static_cast<float>(e->button.x);
        s_mouse_y = static_cast<float>(e->button.y);
    }
    ImGui_ImplSDL2_ProcessEvent(e);
}

// After a frame: the deferred key changes become this frame's first ones.
static void keys_next_frame(void) {
    memset(s_key_changed, 0, sizeof(s_key_changed));
    SDL_Event later[16];
    const s32 n = s_key_later_count;
    memcpy(later, s_key_later, sizeof(SDL_Event) * static_cast<size_t>(n));
    s_key_later_count = 0;
    for (s32 i = 0; i < n; i++) to_imgui(&later[i]);
}

static bool pointer_event(const SDL_Event* e, bool* touch_emulated) {
    switch (e->type) {
        case SDL_MOUSEMOTION: *touch_emulated = e->motion.which == SDL_TOUCH_MOUSEID; return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: *touch_emulated = e->button.which == SDL_TOUCH_MOUSEID; return true;
        case SDL_MOUSEWHEEL: *touch_emulated = e->wheel.which == SDL_TOUCH_MOUSEID; return true;
        default: return false;
    }
}

// Feeds a controller button of a pad SDL does not have open (the input
// script's) to ImGui's navigation as a press and a release: held for the
// next frame, as the back end clears the pad's part of ImGui's input when a
// frame starts.
namespace {
u32 s_nav_pending = 0;
}
static void nav_press(s32 nav) { s_nav_pending |= 1u << nav; }

namespace gui {
void nav_inputs(void) {
    ImGuiIO& io = ImGui::GetIO();
    for (s32 i = 0; i < ImGuiNavInput_COUNT && i < 32; i++)
        if (s_nav_pending & (1u << i)) io.NavInputs[i] = 1.0f;
    if (s_nav_pending) io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
    s_nav_pending = 0;
    // Enter chooses, as the main page's help says; ImGui 1.86 keeps Enter
    // for text fields, which still get it while one is active.
    if (!io.WantTextInput && (ImGui::IsKeyDown(io.KeyMap[ImGuiKey_Enter]) ||
                              ImGui::IsKeyDown(io.KeyMap[ImGuiKey_KeyPadEnter])))
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
}
}  // namespace gui

s32 pc_gui_route_event(const SDL_Event* e) {
    using namespace gui;
    const bool menu = g_pc_paused != 0;
    const bool chat = !menu && ChatIsOpen();
    // 1. A key-binding capture takes its kinds of event.
    if (menu && MenuCapturing()) {
        switch (e->type) {
            case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
                MenuCaptureEvent(e);
                return 1;
            default: break;
        }
    }
    // 2. The chat key opens the chat box.
    if (!menu && !chat && ChatAllowed() && IsChatKey(e, g_pc_keybindings.keys[PC_BIND_CHAT])) {
        if (e->type == SDL_KEYDOWN && e->key.repeat) return 0;
        ChatOpen();
        if (e->type == SDL_KEYDOWN) s_chat_drop_text = s_chat_key_held = true;
        return 1;
    }
    bool touch_emulated = false;
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool back_key = e->type == SDL_KEYDOWN && !e->key.repeat &&
                                  (e->key.keysym.sym == SDLK_ESCAPE || e->key.keysym.sym == SDLK_AC_BACK);
            if (chat) {
                if (back_key) {
                    ChatClose();
                    return 1;
                }
                const s32 bind = g_pc_keybindings.keys[PC_BIND_CHAT];
                if (s_chat_key_held && bind >= 0 && !(bind & PC_KEY_MOUSE_BASE) && e->key.keysym.scancode == bind) {
                    if (e->type == SDL_KEYUP) {
                        s_chat_key_held = false;
                    } else {
                        s_chat_drop_text = true;
                        return 1;
                    }
                }
                to_imgui(e);
                return 1;
            }
            if (menu) {
                if (back_key)
                    back_or_close();
                else
                    to_imgui(e);
                return 1;
            }
            if (e->type == SDL_KEYUP) to_imgui(e);
            return 0;
        }
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT:
            if (chat) {
                if (s_chat_drop_text) {
                    if (e->type == SDL_TEXTINPUT) s_chat_drop_text = false;
                    return 1;
                }
                to_imgui(e);
                return 1;
            }
            if (menu) {
                to_imgui(e);
                return 1;
            }
            return 0;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            pointer_event(e, &touch_emulated);
            // Fingers reach the menus through the touch layer; SDL's mouse
            // made from them would press twice.
            if (touch_emulated) return menu || chat ? 1 : 0;
            if (e->type != SDL_MOUSEWHEEL) g_touch = false;
            to_imgui(e);
            if (chat && e->type == SDL_MOUSEBUTTONDOWN &&
                !ChatWindowContains(static_cast<float>(e->button.x), static_cast<float>(e->button.y)))
                ChatClose();
            return menu || chat ? 1 : 0;
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONUP:
            return menu || chat ? 1 : 0;
        case SDL_CONTROLLERBUTTONDOWN: {
            if (!menu && !chat) return 0;
            const u8 b = e->cbutton.button;
            if (chat) {
                if (b == SDL_CONTROLLER_BUTTON_B) ChatClose();
                return 1;
            }
            if (b == SDL_CONTROLLER_BUTTON_B) {
                back_or_close();
            } else if (b == SDL_CONTROLLER_BUTTON_START) {
                pc_pause_menu_toggle();
            } else if (SDL_GameControllerFromInstanceID(e->cbutton.which) == nullptr && ImGui::GetCurrentContext()) {
                // ImGui reads open controllers itself; only a pad SDL does
                // not have (the input script's) is fed here.
                switch (b) {
                    case SDL_CONTROLLER_BUTTON_A: nav_press(ImGuiNavInput_Activate); break;
                    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: nav_press(ImGuiNavInput_FocusPrev); break;
                    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: nav_press(ImGuiNavInput_FocusNext); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP: nav_press(ImGuiNavInput_DpadUp); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: nav_press(ImGuiNavInput_DpadDown); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: nav_press(ImGuiNavInput_DpadLeft); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: nav_press(ImGuiNavInput_DpadRight); break;
                    default: break;
                }
            }
            return 1;
        }
        case SDL_WINDOWEVENT:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            to_imgui(e);
            return 0;
        default:
            return 0;
    }
}

s32 pc_gui_handle_event(const SDL_Event* e) {
    if (!e || !ready()) return 0;
    return pc_gui_route_event(e);
}

s32 pc_gui_touch(s32 kind, s64 finger, f32 x, f32 y) {
    if (!ready()) return 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_pc_window, &w, &h);
    const float px = x * static_cast<float>(w), py = y * static_cast<float>(h);
    const bool chat = !g_pc_paused && gui::ChatIsOpen();
    const bool active = g_pc_paused || chat;
    ImGuiIO& io = ImGui::GetIO();
    if (kind == 0) {
        if (!active) {
            if (!g_pc_paused && gui::ChatAllowed() && gui::ChatButtonHit(px, py)) {
                gui::ChatOpen();
                return 1;
            }
            return 0;
        }
        if (s_finger_down) return 1;  // a second finger is ignored
        if (chat && !gui::ChatWindowContains(px, py)) {
            gui::ChatClose();
            return 1;
        }
        s_finger = finger;
        s_finger_down = true;
        s_finger_press_pending = true;
        gui::g_touch = true;
        io.MousePos = ImVec2(px, py);
        return 1;
    }
    if (!s_finger_down || finger != s_finger) return active ? 1 : 0;
    if (kind == 1) {
        io.MousePos = ImVec2(px, py);
        return 1;
    }
    s_finger_press_pending = false;
    s_finger_down = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    return 1;
}

void pc_gui_frame(void) {
    if (!ready()) return;
    const bool m = g_pc_paused != 0;
    const bool n = gui::NotificationsWanted();
    const bool o = gui::MultiplayerOverlayWanted();
    const bool t = !m && gui::TouchHudWanted();
    if (gui::ChatIsOpen() && (m || !o)) gui::ChatClose();
    const bool any = m || n || o || t;
    if (!any && !s_drew_last_frame) {  // nothing wanted: no ImGui frame at all
        keys_next_frame();
        return;
    }
    s_drew_last_frame = any;
    gui::apply_scale();
    gui::fonts_for_frame(gui::g_scale);
    ImGuiIO& io = ImGui::GetIO();
    // Deterministic runs step ImGui's clock by whole video frames.
    if (g_pc_deterministic) io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplSDL2_NewFrame();
    if (g_pc_deterministic) io.DeltaTime = 1.0f / 60.0f;
    // The pointer's events are its truth: the system's pointer position
    // that the back end reads may lag a warp, or be unknown without focus.
    if (s_mouse_seen && !gui::g_touch && (s_mouse_fresh || io.MousePos.x == -FLT_MAX))
        io.MousePos = ImVec2(s_mouse_x, s_mouse_y);
    s_mouse_fresh = false;
    gui::nav_inputs();
    // The tracked finger is the mouse; the back end's read of the system
    // mouse does not overrule it.
    if (s_finger_down || s_finger_press_pending) {
        io.MouseDown[0] = s_finger_down;
        s_finger_press_pending = false;
    }
    ImGui::NewFrame();
    if (t) gui::TouchHud();
    if (o && !m) gui::MultiplayerOverlay();
    if (m) gui::MenuDraw();
    if (n) gui::DrawNotifications();
    ImGui::Render();
    gui::ime_frame();
    const bool draw = !g_pc_skip_draw && !g_pc_vi_skip;
    gui::pc_gui_render_draw(ImGui::GetDrawData(), g_pc_window_w, g_pc_window_h, draw);
    if (draw) pc_gx_restore_after_kestro();
    s_chat_drop_text = false;
    keys_next_frame();
}
