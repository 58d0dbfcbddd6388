// The port's menus and touch controls as the platform shell, the frame hub,
// the pad layer and the game's scenes see them: pause and settings menus,
// chat box, minimap, on-screen and full-touch controls, typing support.
#pragma once
#include "pc_types.h"

union SDL_Event;
struct xyz_t;

// 1 while the pause menu is open.
extern s32 g_pc_paused;
// 1 while the 8-bit game state runs.
extern s32 g_pc_kestro_active;
// Set when the pause menu closes: pad input stays zeroed until every button
// has been let go, so the press that closed the menu does not reach the game.
extern s32 g_pc_pause_input_drain;

// Shows a short message to the player.
void pc_gui_notify(const char* text);
// Menus, notifications and overlays of this frame.
void pc_gui_frame(void);
// 1 when the menus take the event (the platform then drops it).
s32 pc_gui_handle_event(const SDL_Event* event);
// Non-zero while the menus are ready and the chat box is open.
s32 pc_gui_chat_active(void);
// Opens the chat box when the menus are ready, no menu is open and chat is allowed.
void pc_gui_chat_request(void);

// Drawn over the frame unless it is skipped, paused or hidden.
void pc_touch_draw(void);
// The minimap setting (1 on).
s32 pc_minimap_on(void);

// The port's per-game-frame services (minimap, multiplayer, autosave,
// full-touch input) for the running game state.
void pc_pause_menu_draw(void* game);
void pc_pause_menu_toggle(void);
// Opens the pause menu with the updater's popup over it.
void pc_pause_menu_open_update(void);
void pc_gui_menu_opened(void);
void pc_gui_menu_closed(void);
void pc_gui_menu_open_update(void);
// 1 when the menus speak Korean.
s32 pc_gui_korean(void);
// A finger for the menus (kind 0 down, 1 moved, else up; x and y window
// fractions); 1 when the menus take it.
s32 pc_gui_touch(s32 kind, s64 finger, f32 x, f32 y);
// Closing the window: when quitting would lose progress (loses), the first
// close opens the pause menu's quit popup instead and returns 1; a second
// close, or one that loses nothing, returns 0 and the program ends.
s32 pc_gui_quit_request(s32 loses);
// The routing of pc_gui_handle_event once the menus have started.
s32 pc_gui_route_event(const SDL_Event* event);
void pc_portrait_apply(void);
// 1 while the pause or settings menu is open.
s32 pc_settings_menu_active(void);

// Controller buttons hide the on-screen controls; fingers drive them.
void pc_touch_handle_event(const SDL_Event* event);
// Adds touch input to the pad's buttons, stick and C-stick; untouched
// controls leave the values as they were.
void pc_touch_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);

// Centre and half height of the game's message or choice window (placement
// PC_UI_PLACE_MESSAGE or the choice placement) as laid out on screen; returns
// the half height.
f32 pc_gx_ui_place_center(s32 place, f32* cx, f32* cy, f32* half_height);

// Typing support for the game's text editors.
void pc_typing_frame(void);
void pc_typing_handle_event(const SDL_Event* event);
// Non-zero when the bound key code (SDL scancode, 0x10000 + mouse button, or
// -1) takes part in typing text.
s32 pc_typing_key_types(s32 key);
// Non-zero while typing is on and a text editor takes input.
s32 pc_typing_takes_keys(void);
// The game's text editor opened (0 Korean composer, 1 Latin, 2 no typed
// text) or closed; both clear the queue and the composition.
void pc_typing_editor_open(s32 kind);
void pc_typing_editor_close(void);
// The next queued typing unit; false when none is left.
bool pc_typing_pop(s32* unit);
void pc_typing_commit_composition(void);
void pc_typing_preedit_rejected(void);
// 1 while a game text editor is open.
extern s32 g_pc_editor_active;
// 1 while keyboard typing is on (Tab flips it).
extern s32 g_pc_typing_mode;
// The open editor polled within the last 3 frames.
bool pc_typing_editor_listening(void);
// An editor is open and has not polled yet or is still listening.
bool pc_typing_editor_taking_input(void);
// Taking input and the editor takes typed text.
bool pc_typing_editor_takes_text(void);
// The system's input method is chosen (setting text_input 1).
bool pc_typing_system_ime(void);
// Korean mode with the composer in Hangul mode; pc_typing_korean also
// needs the built-in input.
bool pc_typing_ime_korean(void);
bool pc_typing_korean(void);
// A unit from the on-screen keyboard (any open editor); 0 when none is open.
s32 pc_typing_osk_key(s32 unit);
// The Hangul/Latin toggle of the on-screen keyboard (Korean mode, editor open).
void pc_typing_osk_toggle_korean(void);

// The actor culling depth scale: 2.25 in the upright far view, else 1.
f32 pc_portrait_cull_scale(void);
// The upright layout's camera: a closer, steeper view (distance and the
// direction's first angle, 65536 to the turn, adjusted in place).
void pc_portrait_camera(f32* distance, s16* angles, s32 indoors);
// 1 in the upright layout's long outdoor view (far plane 3,600).
s32 pc_portrait_far_view(void);
// 1 when the message window's answers are offered as touch buttons (the
// upright layout): the game does not draw its own choice window then.
s32 pc_portrait_choice_buttons(void);
// 1 when the menus take the keyboard (a text field, a key capture or the
// chat box).
s32 pc_gui_wants_keyboard(void);
// Fingers by id at window fractions, as the event pump's finger events.
void pc_touch_finger_down(s64 id, f32 x, f32 y);
void pc_touch_finger_move(s64 id, f32 x, f32 y);
void pc_touch_finger_up(s64 id);
// A world point of the play scene in window fractions; 0 when it lies
// behind or too close to the eye.
s32 pc_touch_world_to_window(void* play, const xyz_t* pos, f32* x, f32* y);
// A character (0-255) or editing key (256-262) as if typed; 0 when typing
// takes no keys.
s32 pc_typing_key(s32 unit);
void pc_typing_toggle_korean(void);
// The system input method's composition and committed text (UTF-8).
void pc_typing_system_editing(const char* text);
void pc_typing_system_text(const char* text);
