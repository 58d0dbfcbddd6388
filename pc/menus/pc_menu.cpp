// The pause menu's pages and popups: the main page, the settings in eight
// tabs (with the key-binding capture), the quit, town-deletion, display,
// Korean-patch and update popups, the HD textures tab, and the Back action.
#include "pc_gui.h"

#include "pc_autosave.h"
#include "pc_file_picker.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_keybindings.h"
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_texture_pack.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>

// Draws the pause menu once per frame from a single set of file-wide state: MenuDraw picks the
// page by s_page, then runs the popups, which can lie over any page. A button does its work by
// changing that state or calling one of the answer functions, so the result shows from the
// following draw at the latest. Settings are edited in place in g_pc_settings and written by
// save(). MenuBack unwinds the same state one layer per call, and MenuOpen must have run before
// the settings page can tell what needs a restart.
void pc_touch_preview(s32 on);

// The texture packs are referred to weakly: the port's unit-test program
// links the GX texture cache against stand-ins of the packs, and the menus
// must not drag the real ones in beside them. The program names them in its
// main.cpp, so it always has them.
#pragma weak pc_texture_pack_info
#pragma weak pc_texture_pack_set_enabled
#pragma weak pc_texture_pack_reload
#pragma weak pc_texture_pack_install_start
#pragma weak pc_texture_pack_install_poll
#pragma weak pc_texture_pack_install_state
#pragma weak pc_texture_pack_install_progress
#pragma weak pc_texture_pack_install_message
#pragma weak pc_texture_pack_install_cancel
#pragma weak pc_texture_pack_install_reset
#pragma weak pc_texture_pack_remove
static bool packs_linked(void) { return &pc_texture_pack_info != nullptr && &pc_texture_pack_install_state != nullptr; }

namespace gui {
void set_label_column(float x);

namespace {
// 0 is the main page, 1 the settings, 2 multiplayer and 3 the pad layout editor. Page 3 is entered
// from the gameplay tab, so leaving it goes back to 1, not to 0.
s32 s_page = 0;
// One-shot: set whenever the main page is entered, and cleared by draw_main_page once it has given
// the focus to Resume. Left set, it would pull the focus back to Resume on every frame.
bool s_focus_first = false;
// The tab drawn last. It outlives leaving the settings page, so the Settings button can open the
// same tab again.
s32 s_tab = 0;
// One-shot request to select a tab, -1 for none. draw_settings clears it after the tab bar; if it
// stayed, the player could not move to another tab.
s32 s_tab_request = -1;
bool s_quit_open = false, s_town_open = false, s_res_open = false, s_patch_open = false, s_update_open = false;
// True when the update popup was opened by MenuOpenUpdate and not by a button inside the menu.
// Closing the popup then leaves the pause menu as well, instead of showing the page behind it.
bool s_update_resume = false;
// The action that waits for a new key or button, -1 when nothing is being captured. The column
// beside it is 0 for the keyboard and 1 for the gamepad.
s32 s_capture = -1;
s32 s_capture_col = 0;
u32 s_capture_deadline = 0;
// Copy of the settings from the first MenuOpen after a reset. restart_needed and the graphics API
// notes compare against it, so it must not follow later edits.
PCSettings s_startup;
bool s_startup_taken = false;
// The display mode from before the last ChooseDisplay, which res_revert puts back.
s32 s_res_old_w = 0, s_res_old_h = 0, s_res_old_fullscreen = 0;
u32 s_res_deadline = 0;
// What OpenTownDelete found on the two cards. The popup draws from these copies, so the cards are
// not read again on every frame.
bool s_town_have[2] = {false, false};
char s_town_name[2][64];
char s_town_players[2][160];
// Also the stage of the town popup: -1 shows the list of towns, 0 or 1 asks to confirm the
// deletion on that card.
s32 s_town_chan = -1;
s32 s_pending = 100;
bool s_install_open = false, s_remove_open = false;
// The name exactly as the pack list gave it. Only the text on screen is cleaned, because the
// removal has to get the unchanged name.
char s_remove_name[128];
}  // namespace

// Puts the menu back to its first state. The town names, the old display mode and the name to
// remove are left as they are, since each is filled again before its popup opens. Clearing
// s_startup_taken makes the next MenuOpen take a fresh copy of the settings.
void MenuReset(void) {
    s_page = 0;
    s_focus_first = false;
    s_tab = 0;
    s_tab_request = -1;
    s_quit_open = s_town_open = s_res_open = s_patch_open = s_update_open = s_update_resume = false;
    s_capture = -1;
    s_capture_col = 0;
    s_startup_taken = false;
    s_res_deadline = 0;
    s_town_chan = -1;
    s_install_open = s_remove_open = false;
    pad_layout_forget();
}

s32 MenuPage(void) { return s_page; }
// The number is not checked here. MenuDraw turns a page it does not know into page 1.
void MenuSetPage(s32 page) { s_page = page; }
s32 SettingsTab(void) { return s_tab; }
// Does not open the settings page; the request waits until that page is next drawn. A number
// outside 0 to 7 matches no tab and is dropped then.
void SettingsRequestTab(s32 tab) { s_tab_request = tab; }
// Meaningful only once MenuOpen has taken the copy.
const PCSettings& StartupSettings(void) { return s_startup; }

bool PopupOpen(Popup which) {
    switch (which) {
        case POPUP_QUIT: return s_quit_open;
        case POPUP_TOWN: return s_town_open;
        case POPUP_RES: return s_res_open;
        case POPUP_PATCH: return s_patch_open;
        case POPUP_UPDATE: return s_update_open;
        case POPUP_TEX_INSTALL: return s_install_open;
        case POPUP_TEX_REMOVE: return s_remove_open;
    }
    return false;
}

static void save(void) { pc_settings_save(); }

// True while a setting that is read at the start differs from its startup value, so changing it
// back clears the warning: MSAA 4 at the start, then 2, gives true, and 4 again gives false.
// Before the copy is taken the settings are compared with themselves, and only a changed disc
// folder can make it true.
bool restart_needed(void) {
    const PCSettings& a = g_pc_settings;
    const PCSettings& b = s_startup_taken ? s_startup : g_pc_settings;
    return a.msaa != b.msaa || a.preload_textures != b.preload_textures || a.renderer != b.renderer ||
           a.korean != b.korean || strcmp(a.ko_image, b.ko_image) != 0 || pc_rom_dir_changed();
}

// ---------------------------------------------------------------- open, close

void MenuOpen(void) {
    // Taken at the first open only. A new copy at each open would hide a change made on an earlier
    // visit that still waits for the restart.
    if (!s_startup_taken) {
        s_startup = g_pc_settings;
        s_startup_taken = true;
    }
    s_page = 0;
    s_focus_first = true;
    // The update flag is not cleared here, so a popup asked for by MenuOpenUpdate before the menu
    // opens still appears. The patch and texture install flags are kept too, and those popups come
    // back with the menu.
    s_quit_open = s_town_open = false;
    s_capture = -1;
}

// Ends what must not outlast the menu: the pad preview, a running capture and the unanswered quit,
// town and update popups.
void MenuClose(void) {
    pc_touch_preview(0);
    if (s_page == 3) s_page = 1;
    s_capture = -1;
    s_quit_open = s_town_open = s_update_open = false;
    // Cleared directly and not through update_close, which could toggle the pause menu while it is
    // already being closed.
    s_update_resume = false;
    // Closing the menu answers the display popup with "keep".
    if (s_res_open) res_keep();
}

// Opens the update popup from outside the menu's own buttons. It sets only the flags; the popup
// shows once MenuDraw runs.
void MenuOpenUpdate(void) {
    s_update_open = true;
    s_update_resume = true;
}

bool MenuCapturing(void) { return s_capture >= 0; }
// True while a binding is captured or an ImGui text field is being typed in. The context is tested
// first because ImGui::GetIO may not be called without one.
bool MenuWantsKeyboard(void) {
    return MenuCapturing() || (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput);
}

// ---------------------------------------------------------------- popups' answers

void OpenQuit(void) { s_quit_open = true; }

// The autosave gets its turn before the running flag is cleared. The popup's flag goes last, which
// lets popup_quit close the popup in the same frame.
void QuitConfirm(void) {
    pc_log("[PAUSE] Quit confirmed\n");
    pc_autosave_quit();
    g_pc_running = 0;
    s_quit_open = false;
}

// Reads both cards once and opens the popup at its list stage. The buffers start empty, so a card
// without a town leaves empty names, which the popup skips by s_town_have.
void OpenTownDelete(void) {
    for (s32 c = 0; c < 2; c++) {
        char name[64] = "", players[160] = "";
        s_town_have[c] = pc_autosave_town_info(c, name, sizeof(name), players, sizeof(players)) != 0;
        // Names come from the card; the menu shows only valid UTF-8.
        utf8_clean(name, s_town_name[c], sizeof(s_town_name[c]));
        utf8_clean(players, s_town_players[c], sizeof(s_town_players[c]));
    }
    s_town_chan = -1;
    s_town_open = true;
}

s32 TownChosen(void) { return s_town_chan; }
// Any value but 0 or 1 becomes -1, which takes the popup back to the list and keeps the index
// inside the two-entry arrays.
void TownChoose(s32 card) { s_town_chan = card == 0 || card == 1 ? card : -1; }

// Does nothing until a card is chosen. On success a restart is requested, on failure a notice is
// shown, and in both cases the popup closes and the choice is forgotten.
void TownDelete(void) {
    if (s_town_chan < 0) return;
    const char letter = static_cast<char>('A' + s_town_chan);
    pc_log("[PAUSE] delete the town on card %c\n", letter);
    if (pc_autosave_delete_town(s_town_chan)) {
        pc_request_restart();
    } else {
        pc_gui_notify(T("Could not delete the town file", "마을 파일을 지우지 못했습니다"));
    }
    s_town_open = false;
    s_town_chan = -1;
}

// Tries a display mode and asks the player to confirm it. A negative fullscreen keeps the current
// mode and a size that is not positive keeps the current size: (1, -1, -1) changes the mode alone,
// (-1, 1280, 720) the size alone. save() is left to the answer, res_keep or res_revert.
void ChooseDisplay(s32 fullscreen, s32 width, s32 height) {
    // Recorded before anything is changed, or there would be nothing to go back to.
    s_res_old_w = g_pc_settings.window_width;
    s_res_old_h = g_pc_settings.window_height;
    s_res_old_fullscreen = g_pc_settings.fullscreen;
    if (fullscreen >= 0) g_pc_settings.fullscreen = fullscreen;
    if (width > 0 && height > 0) {
        g_pc_settings.window_width = width;
        g_pc_settings.window_height = height;
    }
    pc_settings_apply();
    s_res_open = true;
    // The answer is due within 15 seconds, in the milliseconds of now(). A player who cannot see
    // the picture in the new mode gets the old one back without pressing anything.
    s_res_deadline = now() + 15000u;
}

void res_keep(void) {
    s_res_open = false;
    s_res_deadline = 0;
    save();
}

// Puts all three old values back before applying, so the window changes once. It serves the Revert
// button, the Back action and the timeout alike.
void res_revert(void) {
    g_pc_settings.window_width = s_res_old_w;
    g_pc_settings.window_height = s_res_old_h;
    g_pc_settings.fullscreen = s_res_old_fullscreen;
    pc_settings_apply();
    save();
    s_res_open = false;
    s_res_deadline = 0;
}

// Whole seconds until the deadline, rounded up, so the countdown shows 0 only when time is up:
// 14001 ms gives 15, 1 ms gives 1.
static s32 seconds_left(u32 deadline) {
    // The unsigned difference is read as signed, which stays right when the millisecond counter
    // wraps: a deadline of 500 at time 4294966796 gives 1000 ms left. Comparing the two values
    // directly would call it long past.
    const s32 left = static_cast<s32>(deadline - now());
    return left <= 0 ? 0 : (left + 999) / 1000;
}

s32 DisplaySecondsLeft(void) { return s_res_open ? seconds_left(s_res_deadline) : 0; }

// Reverts once when the time is up; res_revert clears s_res_open, so later calls do nothing.
void DisplayStep(void) {
    if (s_res_open && static_cast<s32>(s_res_deadline - now()) <= 0) res_revert();
}

// Closes the popup and, if it was opened from outside the menu, leaves the pause menu too. The
// flag is cleared before the toggle, so a second call cannot toggle again.
void update_close(void) {
    s_update_open = false;
    if (s_update_resume) {
        s_update_resume = false;
        if (g_pc_paused) pc_pause_menu_toggle();
    }
}

// 0 stands for the automatic size, any other value is a percentage.
void SetUiScale(s32 value) {
    g_pc_settings.ui_scale = value;
    save();
}

// ---------------------------------------------------------------- capture

void CaptureStart(s32 action, s32 column) {
    // An action out of range is ignored and a capture already running goes on, so s_capture is
    // always -1 or a valid index for the binding calls.
    if (action < 0 || action >= PC_BIND_COUNT) return;
    s_capture = action;
    s_capture_col = column ? 1 : 0;
    // Six seconds to press something. controls_tab shows the rest as a countdown in the cell.
    s_capture_deadline = now() + 6000u;
}

s32 CaptureAction(void) { return s_capture; }

// Gives up a capture whose time is over and leaves the old binding as it was. controls_tab calls
// it after drawing its table, so the time is checked while that tab is on screen.
void CaptureExpire(void) {
    if (s_capture >= 0 && static_cast<s32>(s_capture_deadline - now()) <= 0) s_capture = -1;
}

// Needs a running capture, because s_capture is the action that is bound. It is therefore cleared
// last, after the new key is set and saved.
static void bind_key(s32 key) {
    pc_keybindings_set_key(s_capture, key);
    pc_keybindings_save();
    s_capture = -1;
}

static void bind_pad(s32 input) {
    pc_keybindings_set_pad(s_capture, input);
    pc_keybindings_save();
    s_capture = -1;
}

// Turns the next fitting SDL event into the new binding. Input that does not fit the column is
// mostly ignored and the capture waits on; Escape, Back and a gamepad button in the keyboard
// column end it without binding.
void MenuCaptureEvent(const SDL_Event* e) {
    if (s_capture < 0 || !e) return;
    const bool keyboard = s_capture_col == 0;
    switch (e->type) {
        case SDL_KEYDOWN: {
            // Key repeats are skipped, or the Enter that is still held from choosing the cell
            // would be bound at once.
            if (keyboard && e->key.repeat) return;
            const SDL_Keycode sym = e->key.keysym.sym;
            // Escape and the Android Back key cancel in both columns, so neither can be bound
            // here.
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
                s_capture = -1;
                return;
            }
            // In the gamepad column other keys are ignored. Scancode 0 is SDL's unknown key, which
            // could not be told apart later, so the capture keeps waiting.
            if (!keyboard || e->key.keysym.scancode == 0) return;
            // The scancode is stored, which is the place of the key on the keyboard. The binding
            // stays on the same key when the layout changes.
            bind_key(e->key.keysym.scancode);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse clicks with this id. Without the test a tap on the
            // screen would be bound as the left mouse button.
            if (!keyboard || e->button.which == SDL_TOUCH_MOUSEID) return;
            // Other mouse buttons are ignored. The button number is added to PC_KEY_MOUSE_BASE to
            // keep it apart from scancodes; SDL numbers left as 1 and middle as 2.
            if (e->button.button == SDL_BUTTON_LEFT || e->button.button == SDL_BUTTON_MIDDLE)
                bind_key(PC_KEY_MOUSE_BASE + e->button.button);
            return;
        case SDL_CONTROLLERAXISMOTION:
            // Axis values go up to 32767, so a trigger counts from about half its travel and light
            // pressure binds nothing. Stick axes get past this test but match neither trigger and
            // are ignored.
            if (keyboard || e->caxis.value <= 16384) return;
            if (e->caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                bind_pad(PC_PAD_LEFT_TRIGGER);
            else if (e->caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                bind_pad(PC_PAD_RIGHT_TRIGGER);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            // A gamepad button cannot go in the keyboard column, so it cancels there. This gives a
            // player without a keyboard a way out before the time is over.
            if (keyboard)
                s_capture = -1;
            else
                bind_pad(e->cbutton.button);
            return;
        default:
            return;
    }
}

// ---------------------------------------------------------------- Back

bool TexturePackBack(void) {
    // Returns true when it used up the Back action. The remove popup is asked before the install
    // popup, and without the linked packs neither can be open.
    if (!packs_linked()) return false;
    if (s_remove_open) {
        s_remove_open = false;
        return true;
    }
    if (s_install_open) {
        // During the copy Back only asks for the cancel and leaves the popup up to show how it
        // ended. The next Back, in any other state, resets the install and closes it.
        if (pc_texture_pack_install_state() == PC_TEXTURE_PACK_INSTALL_COPYING) {
            pc_texture_pack_install_cancel();
        } else {
            pc_texture_pack_install_reset();
            s_install_open = false;
        }
        return true;
    }
    return false;
}

// Undoes one layer per call and returns true if there was one. The order is the rule: captures and
// popups come before the page under them. False means the main page with nothing open, and what
// happens then is up to the caller.
bool MenuBack(void) {
    if (s_page == 3) {
        s_page = 1;
        return true;
    }
    if (s_capture >= 0) {
        s_capture = -1;
        return true;
    }
    if (s_res_open) {
        // Back means "no" to the new display mode, unlike closing the whole menu, which keeps it.
        res_revert();
        return true;
    }
    if (s_quit_open) {
        s_quit_open = false;
        return true;
    }
    // The town popup is closed before the page under it changes: first its
    // confirming stage, then the popup.
    if (s_town_open) {
        if (s_town_chan >= 0)
            s_town_chan = -1;
        else
            s_town_open = false;
        return true;
    }
    if (s_patch_open) {
        // State 1 is a running install: Back cancels it and the popup stays to show the result. A
        // later Back resets the state and closes.
        if (pc_ko_patch_state() == 1) {
            pc_ko_patch_cancel();
        } else {
            pc_ko_patch_reset();
            s_patch_open = false;
        }
        return true;
    }
    if (s_update_open) {
        // State 4 is the download, which is cancelled while the popup stays open. In every other
        // state Back closes the popup.
        if (pc_update_state() == 4)
            pc_update_cancel();
        else
            update_close();
        return true;
    }
    // Multiplayer is asked only if the texture popups had nothing to close. Both come before the
    // page change, so their own layers close before page 2 is left.
    if (TexturePackBack() || MultiplayerBack()) return true;
    if (s_page != 0) {
        s_page = 0;
        s_focus_first = true;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- main page

static void draw_main_page(void) {
    if (begin_page("##pause", 460, 0, true)) {
        char sub[64];
        snprintf(sub, sizeof(sub), "ostrel-port v%s", pc_update_version());
        title(T("Paused", "일시 정지"), sub);
        if (s_focus_first) {
            // ImGui gives the focus to the next item submitted, so this has to stand right before
            // the Resume button.
            ImGui::SetKeyboardFocusHere();
            s_focus_first = false;
        }
        if (BigButton(T("Resume", "계속하기"), -1, true)) pc_pause_menu_toggle();
        char label[128];
        // ImGui takes a label's identity from the part after "###". The button therefore stays the
        // same item, and keeps its focus, while the status text in it changes.
        const char* status = MultiplayerStatus();
        if (status)
            snprintf(label, sizeof(label), "%s  (%s)###mp", T("Multiplayer", "멀티플레이"), status);
        else
            snprintf(label, sizeof(label), "%s###mp", T("Multiplayer", "멀티플레이"));
        if (BigButton(label, -1, false)) s_page = 2;
        if (BigButton(T("Settings", "설정"), -1, false)) {
            s_page = 1;
            // Asks for the tab seen last, so the settings open where the player left them.
            s_tab_request = s_tab;
        }
        const s32 ust = pc_update_state();
        // States 3 to 5 are a new version found, its download and the finished download waiting
        // for a restart. In the others there is nothing to offer and the button is left out.
        if (ust >= 3 && ust <= 5) {
            snprintf(label, sizeof(label), ust == 5 ? T("Restart for %s###upd", "%s(으)로 다시 시작###upd")
                                                    : T("Update to %s###upd", "%s(으)로 업데이트###upd"),
                     pc_update_new_version());
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.98f, 0.86f, 0.55f, 1));
            if (BigButton(label, -1, false)) {
                s_update_open = true;
                // Opened from inside the menu, so "Later" comes back to this page and does not
                // resume the game.
                s_update_resume = false;
            }
            ImGui::PopStyleColor();
        }
        if (BigButton(T("Quit game", "게임 끝내기"), -1, false)) s_quit_open = true;
        ImGui::Spacing();
        Help(g_touch ? T("Tap outside to go back to the game? Use Resume.", "게임으로 돌아가려면 계속하기를 누르세요.")
                     : T("Esc or B: back   Enter or A: choose", "Esc 또는 B: 뒤로   Enter 또는 A: 선택"));
    }
    // ImGui wants End after every Begin, also when the window's contents were skipped. The popups
    // differ: EndPopup may follow only a begin that returned true.
    ImGui::End();
}

// ---------------------------------------------------------------- settings tabs

static void video_tab(void) {
    // Packs the APIs in this build into the front of the array. With 0 and 2 built it holds {0, 2}
    // and n is 2, so the list below has no gaps. With fewer than two there is no choice to show.
    s32 apis[3], n = 0;
    for (s32 a = 0; a < 3; a++)
        if (pc_gfx_api_built(a)) apis[n++] = a;
    // What draws now, which may differ from the saved choice: a --renderer
    // option or a fallback chose it for this run, or the choice was changed
    // and waits for a restart.
    row(T("Graphics API", "그래픽 API"), nullptr);
    ImGui::Text("%s: %s (%s)", T("In use", "사용 중"), pc_gfx_api_name(g_pc_gfx_api), pc_gfx_device_name());
    if (n >= 2) {
        row(T("At the next start", "다음 시작 때"), T("Takes effect after a restart", "다시 시작하면 적용됩니다"));
        if (ImGui::BeginCombo("##api", pc_gfx_api_name(g_pc_settings.renderer))) {
            for (s32 i = 0; i < n; i++)
                if (ImGui::Selectable(pc_gfx_api_name(apis[i]), apis[i] == g_pc_settings.renderer) &&
                    apis[i] != g_pc_settings.renderer) {
                    g_pc_settings.renderer = apis[i];
                    save();
                }
            ImGui::EndCombo();
        }
        if (g_pc_renderer_override >= 0 && g_pc_renderer_override == g_pc_gfx_api &&
            g_pc_gfx_api != g_pc_settings.renderer)
            Help(T("Chosen for this run by --renderer.", "이번 실행은 --renderer로 골랐습니다."));
        // What this run was meant to use: the command-line choice if there is one, else the
        // setting from the startup copy. The current setting would be wrong here, since the player
        // may have just changed it for the next start.
        const s32 asked = g_pc_renderer_override >= 0 ? g_pc_renderer_override : s_startup.renderer;
        if (asked != g_pc_gfx_api)
            Help(T("The chosen API could not start on this device, so OpenGL is used.",
                   "고른 API를 이 장치에서 시작할 수 없어 OpenGL을 씁니다."));
    }
    const char* modes[3] = {T("Windowed", "창 모드"), T("Fullscreen", "전체 화면"), T("Borderless", "테두리 없는 창")};
    // A value outside 0 to 2, as a hand-edited settings file could hold, is shown as windowed and
    // keeps modes[fs] inside the array.
    const s32 fs = g_pc_settings.fullscreen >= 0 && g_pc_settings.fullscreen <= 2 ? g_pc_settings.fullscreen : 0;
    row(T("Display", "화면"), nullptr);
    if (ImGui::BeginCombo("##display", modes[fs])) {
        for (s32 i = 0; i < 3; i++)
            if (ImGui::Selectable(modes[i], i == fs) && i != fs) ChooseDisplay(i, -1, -1);
        ImGui::EndCombo();
    }
    char cur[32];
    snprintf(cur, sizeof(cur), "%d x %d", g_pc_settings.window_width, g_pc_settings.window_height);
    row(T("Resolution", "해상도"), nullptr);
    if (ImGui::BeginCombo("##res", cur)) {
        for (s32 i = 0; i < pc_settings_resolution_count(); i++) {
            s32 w = 0, h = 0;
            pc_settings_resolution_at(i, &w, &h);
            char item[32];
            snprintf(item, sizeof(item), "%d x %d", w, h);
            // A window size that is not in the list marks no entry; the closed combo still shows
            // it, because its text comes from the settings.
            const bool selected = w == g_pc_settings.window_width && h == g_pc_settings.window_height;
            // Gives each row its own ImGui identity by index, so two entries with the same text
            // would not clash.
            ImGui::PushID(i);
            if (ImGui::Selectable(item, selected) && !selected) ChooseDisplay(-1, w, h);
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // VSync is applied at once and needs no confirmation, as a wrong choice cannot make the
    // picture disappear.
    if (Switch(T("VSync", "수직 동기화"), &g_pc_settings.vsync, nullptr)) {
        pc_settings_apply();
        save();
    }
    static const s32 kMsaa[4] = {0, 2, 4, 8};
    const char* msaa_names[4] = {T("Off", "끔"), "2x", "4x", "8x"};
    // A sample count not in the table is shown as Off. The stored value stays until the player
    // picks an entry.
    s32 mi = 0;
    for (s32 i = 0; i < 4; i++)
        if (kMsaa[i] == g_pc_settings.msaa) mi = i;
    row(T("Anti-aliasing (MSAA)", "안티에일리어싱 (MSAA)"), T("Takes effect after a restart", "다시 시작하면 적용됩니다"));
    if (ImGui::BeginCombo("##msaa", msaa_names[mi])) {
        for (s32 i = 0; i < 4; i++)
            if (ImGui::Selectable(msaa_names[i], i == mi)) {
                g_pc_settings.msaa = kMsaa[i];
                save();
            }
        ImGui::EndCombo();
    }
    Help(T("The graphics API and anti-aliasing take effect after a restart. HD textures are under \"HD textures\".",
           "그래픽 API와 안티에일리어싱은 다시 시작하면 적용됩니다. HD 텍스처는 \"HD 텍스처\"에 있습니다."));
}

static void audio_tab(void) {
    row(T("Master volume", "전체 음량"), nullptr);
    ImGui::SliderInt("##vol", &g_pc_settings.master_volume, 0, 100, "%d%%");
    // Saves once, when the slider is let go after a change. The volume itself is written at every
    // step of the drag, and saving then would write the file over and over.
    if (ImGui::IsItemDeactivatedAfterEdit()) save();
}

// Drop-down over a numbered setting; names must hold count entries. Returns true only if the value
// changed, so callers save only then.
static bool combo(const char* id, s32* value, const char* const* names, s32 count) {
    // An out-of-range value shows the first name, but the choice below is compared with the real
    // value. With 7 stored and 3 names, entry 0 looks selected, and picking it still writes 0 and
    // returns true.
    const s32 cur = *value >= 0 && *value < count ? *value : 0;
    bool changed = false;
    if (ImGui::BeginCombo(id, names[cur])) {
        for (s32 i = 0; i < count; i++)
            if (ImGui::Selectable(names[i], i == cur) && i != *value) {
                *value = i;
                changed = true;
            }
        ImGui::EndCombo();
    }
    return changed;
}

static void gameplay_tab(void) {
    if (Switch(T("Autosave", "자동 저장"), &g_pc_settings.autosave,
               T("Saves by itself when you go in or out of a building, every minute outside and when you quit",
                 "건물에 드나들 때, 밖에서 1분마다, 끝낼 때 저절로 저장합니다")))
        save();
    // The setting says "disabled" and the switch says "on", so the value is turned round here and
    // back again when it is stored.
    s32 grumbolt = g_pc_settings.disable_grumbolt ? 0 : 1;
    if (Switch(T("Mr. Grumbolt", "그럼볼트 씨"), &grumbolt,
               T("He comes when the game was turned off without saving (off by default: there is the autosave)",
                 "저장하지 않고 껐을 때 찾아옵니다 (자동 저장이 있어 기본은 꺼짐)"))) {
        g_pc_settings.disable_grumbolt = grumbolt ? 0 : 1;
        save();
    }
    if (Switch(T("Minimap", "미니맵"), &g_pc_settings.minimap,
               T("The town map in the corner outside; M opens the full map", "밖에서 구석에 보이는 마을 지도; M은 전체 지도를 엽니다")))
        save();
    if (Switch(T("Seamless acres", "끊김 없는 구역"), &g_pc_settings.seamless_blocks,
               T("Outside, you walk on into the next acre and the camera follows you, with no stop at its edge (off: as on the Vantor)",
                 "밖에서 구역 끝에서 멈추지 않고 다음 구역으로 걸어가며 카메라가 따라옵니다 (끔: 반토르와 같음)")))
        save();
    const char* kestro[2] = {T("Stretch", "늘이기"), "4:3"};
    row(T("Kestro games", "케스트로 게임"), nullptr);
    if (combo("##kestro", &g_pc_settings.kestro_aspect, kestro, 2)) save();
    const char* touch[3] = {T("Off", "끔"), T("On-screen pad", "화면 패드"), T("Full touch", "전체 터치")};
    row(T("Touch controls", "터치 조작"),
        T("On-screen pad: a Vantor pad drawn over the game. Full touch: tap where to walk (hold or drag to run), tap villagers and things to use them, icons for the pockets and the map, tools at the top.",
          "화면 패드: 게임 위에 반토르 패드를 그립니다. 전체 터치: 걸어갈 곳을 누르고(길게 누르거나 끌면 달리기), 주민과 물건을 눌러 쓰고, 주머니와 지도 아이콘, 위쪽의 도구."));
    if (combo("##touch", &g_pc_settings.touch_controls, touch, 3)) {
        save();
        pc_portrait_apply();
    }
    // Only touch mode 1 draws the pad, so its layout can be edited only in that mode.
    if (g_pc_settings.touch_controls == 1) {
        row(T("Pad layout", "패드 배치"), T("Move the pad's buttons, the D-pad and the stick, and make them bigger or smaller",
                                        "패드의 버튼, 십자키, 스틱을 옮기고 크기를 바꿉니다"));
        if (SmallButton(T("Edit pad layout...", "패드 배치 편집..."))) s_page = 3;
    }
    const char* ime[2] = {T("Built-in Hangul (dubeolsik)", "내장 한글 (두벌식)"), T("System input method", "시스템 입력기")};
    row(T("Typing", "입력 방식"), nullptr);
    if (combo("##ime", &g_pc_settings.text_input, ime, 2)) save();
    if (Switch(T("Check for updates at start", "시작할 때 업데이트 확인"), &g_pc_settings.auto_update, nullptr)) save();
    row(T("Version", "버전"), nullptr);
    char label[96];
    snprintf(label, sizeof(label), "%s (v%s)", T("Check now", "지금 확인"), pc_update_version());
    if (SmallButton(label)) {
        // The check is started before the popup opens; the popup then follows its state from frame
        // to frame.
        pc_update_check_now();
        s_update_open = true;
        s_update_resume = false;
    }
    row(T("Town data", "마을 데이터"),
        T("Deletes a town from the memory card to start a new game. The autosave keeps every town, so this is the way to start over.",
          "새 게임을 하려면 메모리 카드에서 마을을 지웁니다. 자동 저장이 모든 마을을 지키므로 처음부터 하려면 이렇게 합니다."));
    if (SmallButton(T("Delete town...", "마을 지우기..."))) OpenTownDelete();
}

static void controls_tab(void) {
    Help(T("Click a cell (or press Enter on it), then press the key or button. Esc cancels.",
           "칸을 누르고 (또는 Enter) 키나 버튼을 누르세요. Esc는 취소합니다."));
    if (ImGui::BeginTable("##binds", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) {
        ImGui::TableSetupColumn(T("Button", "버튼"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn(T("Keyboard", "키보드"), ImGuiTableColumnFlags_WidthStretch, 1.1f);
        ImGui::TableSetupColumn(T("Gamepad", "게임패드"), ImGuiTableColumnFlags_WidthStretch, 1.1f);
        ImGui::TableHeadersRow();
        for (s32 a = 0; a < PC_BIND_COUNT; a++) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // Map and Chat get translated names here, the other actions take the name the key
            // bindings module gives.
            const char* name = a == PC_BIND_MAP ? T("Map", "지도")
                               : a == PC_BIND_CHAT ? T("Chat (multiplayer)", "채팅 (멀티플레이)")
                                                   : pc_keybindings_action_name(a);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(name);
            for (s32 col = 0; col < 2; col++) {
                ImGui::TableNextColumn();
                char label[96];
                // Numbers the cells across both columns, so action 3 on the gamepad is cell 7. It
                // goes after "###", so the cell keeps its identity while the countdown or the
                // binding changes its text.
                const s32 cell = a * 2 + col;
                // Fixed once per cell. The button below may start a capture in this cell, and
                // testing s_capture again afterwards would pop two style colours that were never
                // pushed.
                const bool capturing = s_capture == a && s_capture_col == col;
                if (capturing) {
                    snprintf(label, sizeof(label), "%s %d###c%d", T("Press...", "누르세요..."), seconds_left(s_capture_deadline),
                             cell);
                    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.98f, 0.80f, 0.45f, 1));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.98f, 0.80f, 0.45f, 1));
                } else {
                    char b[64];
                    if (col == 0)
                        pc_keybindings_key_label(a, b, sizeof(b));
                    else
                        pc_keybindings_pad_label(a, b, sizeof(b));
                    // Actions 8 to 15 are the stick directions: with no gamepad binding they show
                    // the stick that moves them, 8 to 11 the left and 12 to 15 the right.
                    if (col == 1 && g_pc_keybindings.pad[a][0] == PC_PAD_NONE && a >= 8 && a <= 15)
                        snprintf(b, sizeof(b), "%s", a <= 11 ? T("(L stick)", "(왼쪽 스틱)") : T("(R stick)", "(오른쪽 스틱)"));
                    snprintf(label, sizeof(label), "%s###c%d", b, cell);
                }
                if (ImGui::Button(label, ImVec2(-1.0f, 0.0f)) && !capturing) CaptureStart(a, col);
                if (capturing) ImGui::PopStyleColor(2);
            }
        }
        ImGui::EndTable();
    }
    if (SmallButton(T("Reset to defaults", "기본값으로"))) {
        pc_keybindings_reset();
        pc_keybindings_save();
    }
    CaptureExpire();
}

static void disc_tab(void) {
    Heading(T("Disc image", "디스크 이미지"));
    row(T("Folder", "폴더"), nullptr);
    char desc[512];
    pc_rom_dir_describe(desc, sizeof(desc));
    char clean[512];
    // A folder path can hold bytes that are not valid UTF-8, so it is cleaned before ImGui draws
    // it. An empty result shows the default folder.
    utf8_clean(desc, clean, sizeof(clean));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(clean[0] ? clean : T("(rom folder next to the game)", "(게임 옆의 rom 폴더)"));
    ImGui::PopTextWrapPos();
    if (pc_rom_dir_can_pick()) {
        if (SmallButton(T("Choose folder...", "폴더 고르기..."))) pc_rom_dir_pick();
    } else {
        Help(T("Put the image in the rom folder, or set rom_dir in settings.ini.",
               "이미지를 rom 폴더에 넣거나 settings.ini의 rom_dir을 설정하세요."));
    }
    Heading(T("Korean patch", "한국어 패치"));
    // The switch appears only with an installed patch, as there must be two discs to choose
    // between. Without it the page just tells whether the running game is Korean.
    if (pc_ko_patch_installed()) {
        s32 ko = g_pc_settings.korean;
        if (Switch(T("Play in Korean", "한국어로 하기"), &ko,
                   T("Switches between the Korean disc and the original from the next start",
                     "다음 시작부터 한국어 디스크와 원본을 바꿉니다"))) {
            g_pc_settings.korean = ko;
            save();
        }
    } else if (g_pc_ko_mode) {
        ImGui::TextColored(Vec(ColGood), "%s", T("On (the disc is patched)", "켜짐 (디스크가 패치됨)"));
    } else {
        ImGui::TextDisabled("%s", T("Not installed", "설치되지 않음"));
    }
    const char* install = pc_ko_patch_installed() ? T("Install again...", "다시 설치...") : T("Install...", "설치...");
    // The start is tried only on a click, and the popup opens only if it reports success. A start
    // that came to nothing leaves the page as it was.
    if (SmallButton(install) && pc_ko_patch_start()) s_patch_open = true;
    if (pc_rom_dir_can_pick())
        Help(T("Choose the downloaded patch zip as it is (or the .xdelta in it).",
               "받은 패치 zip을 그대로 (또는 그 안의 .xdelta를) 고르세요."));
    else
        Help(T("Put the patch zip in the patch folder next to the game first.",
               "먼저 패치 zip을 게임 옆의 patch 폴더에 넣으세요."));
    Help(T("The Korean patch is a separate fan work by its own author; this program only reads it.",
           "한국어 패치는 그 제작자의 별도 팬 작업이며, 이 프로그램은 읽기만 합니다."));
}

static void interface_tab(void) {
    const char* langs[3] = {T("Automatic", "자동"), "한국어", "English"};
    row(T("Language", "언어"), nullptr);
    if (combo("##lang", &g_pc_settings.ui_language, langs, 3)) save();
    s32 automatic = g_pc_settings.ui_scale == 0 ? 1 : 0;
    // Turning the automatic size off starts from 100%, since 0 is not a size the slider could
    // show.
    if (Switch(T("Automatic menu size", "자동 메뉴 크기"), &automatic, nullptr)) SetUiScale(automatic ? 0 : 100);
    if (g_pc_settings.ui_scale != 0) {
        // The value under the slider while it is dragged; the menus change
        // size only when it is let go, so it does not move under the pointer.
        if (!ImGui::IsAnyItemActive()) s_pending = g_pc_settings.ui_scale;
        row(T("Menu size", "메뉴 크기"), nullptr);
        ImGui::SliderInt("##uiscale", &s_pending, 50, 250, "%d%%");
        if (ImGui::IsItemDeactivated()) SetUiScale(s_pending);
    }
}

static void about_tab(void) {
    char line[64];
    snprintf(line, sizeof(line), "ostrel-port v%s", pc_update_version());
    ImGui::TextUnformatted(line);
    Heading(T("Credits", "만든 사람들"));
    Help(T("Game code, platform layer and 8-bit emulator: the Pellavine Ivra developers.",
           "게임 코드, 플랫폼 계층, 8비트 에뮬레이터: Pellavine Ivra 개발자들."));
    Help(T("Menus: Dear ImGui (MIT licence).", "메뉴: Dear ImGui (MIT 라이선스)."));
    Help(T("Menu fonts: subsets of the system's Korean and Japanese Gothic fonts (SIL Open Font License 1.1, "
           "IPA Font License 1.0); their licences are in fonts/FONT-LICENCES.txt beside the program.",
           "메뉴 글꼴: 시스템의 한국어·일본어 고딕 글꼴의 일부 (SIL Open Font License 1.1, IPA Font License 1.0). "
           "라이선스는 프로그램 옆 fonts/FONT-LICENCES.txt에 있습니다."));
    Help(T("HD texture decoders: the stb libraries (public domain).", "HD 텍스처 디코더: stb 라이브러리 (퍼블릭 도메인)."));
    Help(T("The game's name is a trademark of its maker; this program is an unofficial fan project.",
           "게임 이름은 그 제작사의 상표이며, 이 프로그램은 비공식 팬 프로젝트입니다."));
}

static void draw_settings(void) {
    if (begin_page("##settings", 820, 600, false)) {
        if (header(T("Settings", "설정"))) {
            s_page = 0;
            s_focus_first = true;
        }
        if (restart_needed())
            ImGui::TextColored(Vec(ColWarn), "%s", T("Restart the game to apply all changes", "모든 변경을 적용하려면 게임을 다시 시작하세요"));
        // Labels get 42% of the page width. It is measured on every draw, so it follows the window
        // and menu size.
        set_label_column(0.42f * ImGui::GetContentRegionAvail().x);
        const char* names[8] = {T("Video", "화면"),    T("Audio", "소리"),       T("Gameplay", "게임"),
                                T("Controls", "조작"), T("Disc", "디스크"),      T("HD textures", "HD 텍스처"),
                                T("Interface", "메뉴"), T("About", "정보")};
        if (ImGui::BeginTabBar("##tabs", ImGuiTabBarFlags_FittingPolicyScroll | ImGuiTabBarFlags_NoTooltip)) {
            for (s32 i = 0; i < 8; i++) {
                char label[64];
                snprintf(label, sizeof(label), "%s###tab%d", names[i], i);
                // The identity after "###" is the tab's number, so the open tab stays open when
                // the language changes its name. The request selects a tab for one draw.
                if (ImGui::BeginTabItem(label, nullptr, i == s_tab_request ? ImGuiTabItemFlags_SetSelected : 0)) {
                    // BeginTabItem returns true for the open tab, so this records the player's
                    // choice however it was made.
                    s_tab = i;
                    // A child window lets the content scroll while the tab bar stays in place. The
                    // NavFlattened flag lets keyboard and gamepad navigation cross its border.
                    ImGui::BeginChild("##content", ImVec2(0, 0), false, ImGuiWindowFlags_NavFlattened);
                    TouchScroll();
                    ImGui::Spacing();
                    switch (i) {
                        case 0: video_tab(); break;
                        case 1: audio_tab(); break;
                        case 2: gameplay_tab(); break;
                        case 3: controls_tab(); break;
                        case 4: disc_tab(); break;
                        case 5: TexturePackTab(); break;
                        case 6: interface_tab(); break;
                        default: about_tab(); break;
                    }
                    ImGui::EndChild();
                    ImGui::EndTabItem();
                }
            }
            ImGui::EndTabBar();
        }
        // Cleared after all the tabs have been compared with it.
        s_tab_request = -1;
    }
    ImGui::End();
}

// ---------------------------------------------------------------- popups

// Quitting saves the town where the autosave can (its default): the popup
// says so, and warns of the loss only where the quit will not save.
const char* QuitPopupLine(void) {
    if (pc_autosave_quit_saves()) return T("The town is saved before the game closes.", "게임을 닫기 전에 마을을 저장합니다.");
    return T("Progress since the last save is lost.", "마지막 저장 뒤의 진행은 사라집니다.");
}

static void popup_quit(void) {
    // The pattern of all the popups here: the flag decides whether it is open, the answers change
    // the flag, and CloseCurrentPopup follows inside the popup, before EndPopup. A false return
    // means nothing was begun, so nothing may be ended.
    if (!begin_modal("##quit", s_quit_open)) return;
    title(T("Quit the game?", "게임을 끝낼까요?"), nullptr);
    centered_text(QuitPopupLine(), ColMuted);
    const s32 b = buttons(T("Cancel", "취소"), T("Quit", "끝내기"), nullptr, 0);
    if (b == 0) s_quit_open = false;
    if (b == 1) QuitConfirm();
    if (!s_quit_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// Two stages in one popup, told apart by s_town_chan: the list of towns, then the question about
// the chosen one. Deleting takes an answer in both.
static void popup_town(void) {
    if (!begin_modal("##town", s_town_open)) return;
    if (s_town_chan < 0) {
        title(T("Delete a town", "마을 지우기"), nullptr);
        bool any = false;
        for (s32 c = 0; c < 2; c++) {
            if (!s_town_have[c]) continue;
            any = true;
            char line[300];
            snprintf(line, sizeof(line), T("Card %c: %s (%s)", "카드 %c: %s (%s)"), 'A' + c,
                     s_town_name[c][0] ? s_town_name[c] : "?", s_town_players[c][0] ? s_town_players[c] : "-");
            centered_text(line, 0);
            // The delete buttons have the same label, so the card number has to tell them apart
            // for ImGui.
            ImGui::PushID(c);
            if (BigButton(T("Delete this town", "이 마을 지우기"), -1, true)) s_town_chan = c;
            ImGui::PopID();
            ImGui::Spacing();
        }
        if (!any)
            centered_text(T("There is no town on the memory cards. A new game starts from the title screen.",
                            "메모리 카드에 마을이 없습니다. 새 게임은 타이틀 화면에서 시작합니다."),
                          ColMuted);
        if (BigButton(T("Cancel", "취소"), -1, true)) s_town_open = false;
    } else {
        char line[200];
        const char* name = s_town_name[s_town_chan][0] ? s_town_name[s_town_chan] : T("the town", "마을");
        // The two sentences name the card and the town in opposite order, so they cannot share one
        // call with the same arguments.
        if (Korean())
            snprintf(line, sizeof(line), "카드 %c의 %s을(를) 지울까요?", 'A' + s_town_chan, name);
        else
            snprintf(line, sizeof(line), "Delete %s on card %c?", name, 'A' + s_town_chan);
        title(line, nullptr);
        centered_text(T("Its players, houses, villagers and everything in it are deleted. This cannot be undone.",
                        "플레이어, 집, 주민과 그 안의 모든 것이 지워집니다. 되돌릴 수 없습니다."),
                      ColWarn);
        centered_text(T("The game then restarts; start a new game from the title screen.",
                        "게임이 다시 시작됩니다. 타이틀 화면에서 새 게임을 시작하세요."),
                      ColMuted);
        const s32 b = buttons(T("Cancel", "취소"), T("Delete and restart", "지우고 다시 시작"), nullptr, 0);
        // Cancel goes back one stage to the list, as Back does; the popup stays open.
        if (b == 0) s_town_chan = -1;
        if (b == 1) TownDelete();
    }
    if (!s_town_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

static void popup_resolution(void) {
    // Checked before the popup is begun, so a revert by timeout is already in the flag when
    // begin_modal reads it.
    DisplayStep();
    if (!begin_modal("##res", s_res_open)) return;
    title(T("Keep this display setting?", "이 화면 설정을 유지할까요?"), nullptr);
    char line[64];
    snprintf(line, sizeof(line), T("Going back in %d s", "%d초 뒤 되돌립니다"), DisplaySecondsLeft());
    centered_text(line, ColWarn);
    const s32 b = buttons(T("Keep", "유지"), T("Revert", "되돌리기"), nullptr, 0);
    if (b == 0) res_keep();
    if (b == 1) res_revert();
    if (!s_res_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

static void popup_patch(void) {
    // The install moves on by being polled, so this runs on each frame while the popup is open,
    // and before the state is read below.
    if (s_patch_open) pc_ko_patch_poll();
    if (!begin_modal("##kopatch", s_patch_open)) return;
    title(T("Korean patch", "한국어 패치"), nullptr);
    // 1 is a running install and 2 a finished one; anything else is shown as a failure with its
    // message. Leaving the last two resets the state, so the next install starts afresh.
    const s32 st = pc_ko_patch_state();
    if (st == 1) {
        centered_text(pc_ko_patch_message(), 0);
        Progress(pc_ko_patch_progress());
        if (BigButton(T("Cancel", "취소"), -1, true)) pc_ko_patch_cancel();
    } else if (st == 2) {
        centered_text(T("Installed. It runs from the next start.", "설치했습니다. 다음 시작부터 적용됩니다."), ColGood);
        centered_text(pc_ko_patch_detail(), ColMuted);
        centered_text(T("Progress since the last save is lost.", "마지막 저장 뒤의 진행은 사라집니다."), ColMuted);
        const s32 b = buttons(T("Restart now", "지금 다시 시작"), T("Later", "나중에"), nullptr, 0);
        if (b == 0) pc_request_restart();
        if (b == 1) {
            pc_ko_patch_reset();
            s_patch_open = false;
        }
    } else {
        centered_text(pc_ko_patch_message(), ColWarn);
        centered_text(pc_ko_patch_detail(), 0);
        if (BigButton("OK", -1, true)) {
            pc_ko_patch_reset();
            s_patch_open = false;
        }
    }
    if (!s_patch_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// One popup for the whole update, drawn by its state. "Update now" does not close it: the state
// moves on to the download and the next frame draws that.
static void popup_update(void) {
    if (!begin_modal("##update", s_update_open)) return;
    title(T("Update", "업데이트"), nullptr);
    const s32 st = pc_update_state();
    char line[160];
    switch (st) {
        // The check has no button of its own, but Back still closes the popup.
        case 1: centered_text(pc_update_message(), 0); break;
        case 3: {
            snprintf(line, sizeof(line), T("Version %s is out (you have v%s)", "버전 %s이(가) 나왔습니다 (지금 v%s)"),
                     pc_update_new_version(), pc_update_version());
            centered_text(line, ColGood);
            centered_text(T("Saves, settings and the disc stay as they are.", "저장, 설정, 디스크는 그대로 남습니다."), ColMuted);
            const s32 b = buttons(T("Update now", "지금 업데이트"), T("Later", "나중에"), T("Skip this version", "이 버전 건너뛰기"), 0);
            if (b == 0) pc_update_start_download();
            if (b == 1) update_close();
            // Skipping is told to the updater first, then the popup closes the same way as with
            // "Later".
            if (b == 2) {
                pc_update_skip();
                update_close();
            }
            break;
        }
        case 4:
            centered_text(pc_update_message(), 0);
            Progress(pc_update_progress());
            if (buttons(T("Cancel", "취소"), nullptr, nullptr, 0) == 0) pc_update_cancel();
            break;
        case 5: {
            centered_text(pc_update_message(), ColGood);
            centered_text(T("It runs from the next start. Progress since the last save is lost.",
                            "다음 시작부터 적용됩니다. 마지막 저장 뒤의 진행은 사라집니다."),
                          ColMuted);
            const s32 b = buttons(T("Restart now", "지금 다시 시작"), T("Later", "나중에"), nullptr, 0);
            if (b == 0) pc_request_restart();
            if (b == 1) update_close();
            break;
        }
        case 6: {
            centered_text(pc_update_message(), ColWarn);
            // Where the player can fetch the release by hand.
            char page[300];
            if (pc_update_releases_page(page, sizeof page)) Link(page, page);
            if (buttons("OK", nullptr, nullptr, 0) == 0) update_close();
            break;
        }
        default:
            centered_text(pc_update_message(), 0);
            if (buttons("OK", nullptr, nullptr, 0) == 0) update_close();
            break;
    }
    if (!s_update_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// ---------------------------------------------------------------- HD textures

void TexturePackAskRemove(const char* zip_name) {
    // Copied, because the caller's name lies in the pack list, which is filled again on every draw
    // while the popup waits for an answer. Null becomes an empty name.
    snprintf(s_remove_name, sizeof(s_remove_name), "%s", zip_name ? zip_name : "");
    s_remove_open = true;
}

void TexturePackTab(void) {
    if (!packs_linked()) return;
    // Filled anew on each draw, so a pack that was installed or removed shows up without further
    // work.
    static PCTexturePackInfo info;
    pc_texture_pack_info(&info);
    Heading(T("Installed packs", "설치된 팩"));
    if (info.source_count <= 0) ImGui::TextDisabled("%s", T("None yet.", "아직 없습니다."));
    char buf[320], size[32], name[128], title_text[96], second[64];
    // Bounded by the array as well as by the count, so a count above the array's size cannot read
    // past its end.
    for (s32 i = 0; i < info.source_count && i < PC_TEXTURE_PACK_MAX_SOURCES; i++) {
        const PCTexturePackSourceInfo& s = info.sources[i];
        // Every pack has a "Delete" button with the same label; the index keeps them apart.
        ImGui::PushID(i);
        // Names and titles come from the folder and the zips: only valid
        // UTF-8 reaches ImGui.
        utf8_clean(s.name, name, sizeof(name));
        utf8_clean(s.title, title_text, sizeof(title_text));
        utf8_clean(s.second_line, second, sizeof(second));
        ImGui::BeginGroup();
        ImGui::TextUnformatted(title_text[0] ? title_text : name);
        if (second[0]) ImGui::TextDisabled("%s", second);
        // Kind 1 is a pack read from a zip. Only those show a file size and can be deleted from
        // here; loose folders are just listed.
        if (s.kind == 1) {
            size_text(s.size, size, sizeof(size));
            snprintf(buf, sizeof(buf), T("%s - %d textures, %s (read from the zip)", "%s - 텍스처 %d개, %s (zip에서 읽음)"), name,
                     s.texture_count, size);
        } else {
            snprintf(buf, sizeof(buf), T("%s - %d textures (folders)", "%s - 텍스처 %d개 (폴더)"), name, s.texture_count);
        }
        Help(buf);
        ImGui::EndGroup();
        if (s.kind == 1) {
            const char* del = T("Delete", "지우기");
            // Puts the button at the right edge: the edge less the text, the padding on both sides
            // and a small gap. With the edge at 800, text 40 wide and padding 8 it starts at 740.
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(del).x -
                            2.0f * ImGui::GetStyle().FramePadding.x - 4.0f);
            if (SmallButton(del)) TexturePackAskRemove(s.name);
        }
        ImGui::Separator();
        ImGui::PopID();
    }
    if (BigButton(T("Install a texture pack (zip)...", "텍스처 팩 설치 (zip)..."), -1, false)) {
        // The popup opens only if the install really started.
        if (pc_texture_pack_install_start()) s_install_open = true;
    }
    if (!pc_pick_file_available())
        Help(T("No file picker here: put the zip as it is into the texture_pack folder next to the game, then press Read again.",
               "파일 선택기가 없습니다: zip을 그대로 게임 옆 texture_pack 폴더에 넣고 다시 읽기를 누르세요."));
    if (SmallButton(T("Read the folder again", "폴더 다시 읽기"))) pc_texture_pack_reload();
    Heading(T("Use", "사용"));
    // The switch edits a copy, since the new value goes in through pc_texture_pack_set_enabled and
    // not by a direct write here.
    s32 on = g_pc_settings.hd_textures;
    if (Switch(T("HD textures", "HD 텍스처"), &on, nullptr)) {
        pc_texture_pack_set_enabled(on);
        save();
    }
    const char* loading[2] = {T("While playing (no wait)", "하면서 (기다림 없음)"),
                              T("All at start (needs a lot of memory)", "시작할 때 모두 (메모리 많이 씀)")};
    row(T("Loading", "불러오기"), nullptr);
    if (combo("##preload", &g_pc_settings.preload_textures, loading, 2)) save();
    const char* sizes[2] = {T("Full (as in the pack)", "원래 크기 (팩 그대로)"), T("Half (less memory)", "절반 (메모리 적게)")};
    row(T("Size", "크기"), nullptr);
    if (combo("##quality", &g_pc_settings.hd_quality, sizes, 2)) {
        save();
        pc_texture_pack_reload();
    }
    if (info.entries > 0) {
        char gpu[32], budget[32];
        size_text(info.gpu_bytes, gpu, sizeof(gpu));
        // With a budget the line also shows the limit, and that textures are still loading if some
        // are pending. Without one it gives just the memory in use.
        if (info.budget > 0) {
            size_text(info.budget, budget, sizeof(budget));
            snprintf(buf, sizeof(buf), T("%d textures replaced so far, %d in memory (%s of %s)%s", "지금까지 %d개 바꿈, 메모리에 %d개 (%s / %s)%s"),
                     info.replaced, info.loaded, gpu, budget, info.pending > 0 ? T(", loading...", ", 불러오는 중...") : "");
        } else {
            snprintf(buf, sizeof(buf), T("%d textures replaced so far, %d in memory (%s)", "지금까지 %d개 바꿈, 메모리에 %d개 (%s)"),
                     info.replaced, info.loaded, gpu);
        }
        Help(buf);
        if (!info.bc7)
            Help(T("This GPU cannot take BC7: textures are decoded on the CPU (slower, more memory).",
                   "이 GPU는 BC7을 쓸 수 없어 CPU에서 풉니다 (느리고 메모리를 더 씀)."));
    }
    Help(T("Loading mode and size take effect after a restart.", "불러오기 방식과 크기는 다시 시작하면 적용됩니다."));
    Heading(T("Korean patch", "한국어 패치"));
    if (g_pc_ko_mode) {
        snprintf(buf, sizeof(buf),
                 T("The game runs in Korean. Textures the patch changed (logo, name plates, text) never match the pack, so they stay as the patch made them. %d textures of other languages (Localisation) are left out.",
                   "게임이 한국어로 실행 중입니다. 패치가 바꾼 텍스처(로고, 이름표, 글자)는 팩과 맞지 않아 패치 그대로 남습니다. 다른 언어의 텍스처 %d개는 빠집니다."),
                 info.korean_left_out);
        Help(buf);
    } else {
        Help(T("With the Korean patch, textures the patch changed are never replaced: packs match textures by the hash of their exact data.",
               "한국어 패치를 쓰면 패치가 바꾼 텍스처는 바뀌지 않습니다: 팩은 데이터의 해시로 텍스처를 맞춥니다."));
    }
    Heading(T("Where the pack comes from", "팩의 출처"));
    Help(T("The port reads HD texture packs made for the Selkor emulator; a pack is not part of this program, which only reads it.",
           "이 포트는 Selkor 에뮬레이터용 HD 텍스처 팩을 읽습니다. 팩은 이 프로그램의 일부가 아니며 읽기만 합니다."));
}

// Called on every page, so an install begun in the settings goes on while another page is shown.
void TexturePackPopups(void) {
    if (!packs_linked()) return;
    // Moves the copy forward once per frame. It comes before the message and the state are read,
    // so the popup shows the newest ones.
    if (s_install_open) pc_texture_pack_install_poll();
    if (begin_modal("##texinstall", s_install_open)) {
        Heading(T("HD texture pack", "HD 텍스처 팩"));
        char msg[512], clean[512];
        pc_texture_pack_install_message(msg, sizeof(msg));
        utf8_clean(msg, clean, sizeof(clean));
        const s32 st = pc_texture_pack_install_state();
        if (st == PC_TEXTURE_PACK_INSTALL_COPYING) {
            ImGui::TextWrapped("%s", clean);
            Progress(pc_texture_pack_install_progress());
            // The popup stays open after a cancel; the next state that is not copying brings the
            // OK button, which resets the install.
            if (BigButton(T("Cancel", "취소"), -1, false)) pc_texture_pack_install_cancel();
        } else {
            if (st == PC_TEXTURE_PACK_INSTALL_DONE) {
                ImGui::TextColored(Vec(ColGood), "%s", T("Installed and turned on.", "설치하고 켰습니다."));
                ImGui::TextWrapped("%s", clean);
                Help(T("Textures change as the game draws them; no restart needed.", "게임이 그릴 때 텍스처가 바뀝니다. 다시 시작할 필요 없습니다."));
            } else {
                ImGui::TextColored(Vec(ColWarn), "%s", T("Could not install it", "설치하지 못했습니다"));
                ImGui::TextWrapped("%s", clean);
            }
            if (BigButton("OK", -1, true)) {
                pc_texture_pack_install_reset();
                s_install_open = false;
            }
        }
        if (!s_install_open) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (begin_modal("##texremove", s_remove_open)) {
        char line[200], clean[128];
        utf8_clean(s_remove_name, clean, sizeof(clean));
        snprintf(line, sizeof(line), T("Delete %s from texture_pack?", "texture_pack에서 %s을(를) 지울까요?"), clean);
        ImGui::TextWrapped("%s", line);
        // Half the width less the gap, so two buttons fill one row: 400 wide with a gap of 8 gives
        // 196 each.
        const float w = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
        if (BigButton(T("Cancel", "취소"), w, false)) s_remove_open = false;
        ImGui::SameLine();
        if (BigButton(T("Delete", "지우기"), w, true)) {
            // Gets the stored name and not the cleaned one, which may differ from the name on
            // disk.
            pc_texture_pack_remove(s_remove_name);
            s_remove_open = false;
        }
        if (!s_remove_open) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// ---------------------------------------------------------------- drawing

void MenuDraw(void) {
    // Set on every frame from the page number, so the preview goes off whichever way page 3 was
    // left. Closing the menu stops these draws, which is why MenuClose turns it off itself.
    pc_touch_preview(s_page == 3);
    if (s_page != 3) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        // Dims the game behind all ImGui windows; the top byte, 0x90, is the alpha, 144 of 255.
        // The layout editor goes without it, so the pad is seen as it looks in play.
        ImGui::GetBackgroundDrawList()->AddRectFilled(vp->Pos, ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y),
                                                      0x90060C10u);
    }
    switch (s_page) {
        case 0: draw_main_page(); break;
        case 1: draw_settings(); break;
        case 2:
            // The page returns true when it wants to be left, and the main page then takes the
            // focus again.
            if (DrawMultiplayerPage()) {
                s_page = 0;
                s_focus_first = true;
            }
            break;
        case 3: draw_pad_layout(); break;
        // A page number without a page leads to the settings on the next frame; this one draws
        // just the popups.
        default: s_page = 1; break;
    }
    // The popups come after the page and outside the switch, because their flags do not depend on
    // which page is open.
    popup_quit();
    popup_town();
    popup_resolution();
    popup_patch();
    popup_update();
    TexturePackPopups();
    MultiplayerPopups();
}

}  // namespace gui
