// menus/: the port's own menu layer drawn with Dear ImGui over the game (the
// pause menu, its settings pages and popups, the notification lines), full
// touch and the on-screen pad; the town minimap and full touch's reads of the
// game are above the game, in src/port/menus/.
//
// The menu layer's inner interface: its start, language, look, widgets and
// clock, the pause menu's pages and popups, the notes, and the multiplayer
// pieces the layer draws (chat box, overlay, page), which the port's other
// files do not call.
#pragma once
#include "pc_types.h"
#include "pc_settings.h"

#include <imgui.h>

union SDL_Event;

namespace gui {

// ---- state shared by the layer's files
extern float g_scale;  // the menu scale in use
extern bool g_touch;   // the last pointer input came from a finger

// ---- clock: SDL_GetTicks, or 1000/60 ms a video frame in deterministic runs
u32 now(void);
// Puts another clock in place (null: the usual one).
void set_clock(u32 (*clock)(void));

// ---- start, language and look
bool init(void);
bool Korean(void);
const char* T(const char* english, const char* korean);
// Forgets the decided automatic language (a new run, a test).
void reset_language(void);
float wanted_scale(s32 width, s32 height, s32 ui_scale);
void apply_scale(void);
// ImGui's wish for the system's input-method window: text input started,
// its window at (x, y) one line high, while a menu text field takes text;
// stopped when none does, unless the game's text editor is open and types
// through the system's input method.
void set_ime_data(bool want_visible, int x, int y, float line_height);
// Once per menu frame, after its widgets: set_ime_data with whether a text
// field of that frame takes text, at the cursor's last place.
void ime_frame(void);
// ImGui's style for the layer at scale 1.
void build_base_style(ImGuiStyle* style);
ImVec4 Vec(u32 packed);

// ---- fonts
// The atlas is baked at 20 pixels times the font scale: the menu scale
// rounded up to eighths (a window being resized rebakes now and then, not
// every frame), at most 1.5, where the atlas of both fonts reaches
// 2048 x 4096; FontGlobalScale makes up the rest.
constexpr float kFontPixels = 20.0f;
constexpr float kFontScaleCap = 1.5f;
float font_scale_for(float scale);
// Where the fonts are read from (null: fonts/ beside the program); the next
// load reads them again.
void set_font_dir(const char* dir);
// Adds the menu font at that size with the Japanese font merged into it, or
// ImGui's own font when the menu font cannot be read (said once on standard
// error); true when the menu font is in.
bool load_fonts(ImFontAtlas* atlas, float pixels);
// The layer's own atlas: baked at start, rebaked when the font scale moves,
// its texture renewed; FontGlobalScale set for the menu scale.
void start_fonts(float scale);
void fonts_for_scale(float scale);
// The layer's own atlas, its files read now (a missing one is said at once)
// but baked only by fonts_for_frame, before the first frame that shows a
// menu: baking every glyph is most of the menus' start-up, which a run
// that never opens one need not pay. fonts_for_scale waits for it.
void defer_fonts(void);
void fonts_for_frame(float scale);

constexpr u32 ColAccent = 0xFF5CA84C;
constexpr u32 ColText = 0xFF2A3B4A;
constexpr u32 ColMuted = 0xFF667B8A;
constexpr u32 ColWarn = 0xFF1E6AD0;
constexpr u32 ColGood = 0xFF458B2E;
constexpr u32 ColHeading = 0xFF3E7D2E;
constexpr u32 ColLink = 0xFFB56F1F;

// ---- widgets
float ButtonHeight(void);
bool BigButton(const char* label, float width, bool highlight);
bool SmallButton(const char* label);
void RowLabel(const char* label, const char* help);
bool Switch(const char* label, s32* value, const char* help);
void Help(const char* text);
void Heading(const char* text);
void TouchScroll(void);
void Progress(s32 permille);
void Link(const char* text, const char* url);
void CenterNext(float width);
// The text of Progress for a per-mille value ("%d%%").
void progress_text(s32 permille, char* out, size_t size);
// "%lld MB" below 1 GiB, else "%.1f GB".
void size_text(s64 bytes, char* buffer, size_t size);

// Page and popup frames of the pause menu.
bool begin_page(const char* id, float width, float height, bool auto_size);
void title(const char* text, const char* subtitle);
bool header(const char* text);
void row(const char* label, const char* help);
bool begin_modal(const char* id, bool open);
s32 buttons(const char* first, const char* second, const char* third, s32 highlighted);
void centered_text(const char* text, u32 colour);

// ---- the pause menu
void MenuOpen(void);
void MenuClose(void);
void MenuOpenUpdate(void);
bool MenuBack(void);
bool MenuCapturing(void);
bool MenuWantsKeyboard(void);
void MenuCaptureEvent(const SDL_Event* event);
void MenuDraw(void);
// The page shown (0 main, 1 settings, 2 multiplayer, 3 pad layout) and the
// settings tab.
s32 MenuPage(void);
void MenuSetPage(s32 page);
s32 SettingsTab(void);
void SettingsRequestTab(s32 tab);
// The pad layout page (3): its drawing, the names it gives the pieces, the
// piece picked (-1 none) and forgetting it (a new run, a test).
void draw_pad_layout(void);
const char* pad_piece_name(s32 piece);
s32 pad_layout_picked(void);
void pad_layout_forget(void);
// The settings as they stood at the first opening of the run.
const PCSettings& StartupSettings(void);
bool restart_needed(void);
// Forgets every menu state (a new run, a test).
void MenuReset(void);

// Popups and their answers, as the buttons and Back use them.
enum Popup { POPUP_QUIT, POPUP_TOWN, POPUP_RES, POPUP_PATCH, POPUP_UPDATE, POPUP_TEX_INSTALL, POPUP_TEX_REMOVE };
bool PopupOpen(Popup which);
void OpenQuit(void);
void QuitConfirm(void);
// The quit popup's line under its title: what quitting now does to the town.
const char* QuitPopupLine(void);
void OpenTownDelete(void);
s32 TownChosen(void);
void TownChoose(s32 card);
void TownDelete(void);
// Display mode or size chosen on the video tab (-1 keeps that part).
void ChooseDisplay(s32 fullscreen, s32 width, s32 height);
void DisplayStep(void);
void res_keep(void);
void res_revert(void);
s32 DisplaySecondsLeft(void);
void update_close(void);
// Key-binding capture of an action in a column (0 keyboard, 1 pad).
void CaptureStart(s32 action, s32 column);
s32 CaptureAction(void);
void CaptureExpire(void);
void SetUiScale(s32 value);

// The HD textures tab.
void TexturePackTab(void);
void TexturePackPopups(void);
bool TexturePackBack(void);
void TexturePackAskRemove(const char* zip_name);

// Text a menu shows that came from a file: bytes that are not valid UTF-8
// become '?', so ImGui never reads past a broken sequence.
void utf8_clean(const char* in, char* out, size_t size);

// ---- notes
void NotesReset(void);
bool NotificationsWanted(void);
void DrawNotifications(void);
s32 NoteCount(void);
const char* NoteText(s32 index);
u32 NoteExpiry(s32 index);
// Opacity 0-255 of a note at a time (a note behind a live one stays whole).
s32 NoteAlpha(s32 index, u32 time);

// ---- multiplayer pieces the layer draws
bool MultiplayerOverlayWanted(void);
void MultiplayerOverlay(void);
const char* MultiplayerStatus(void);
bool DrawMultiplayerPage(void);  // true when the page wants to leave
bool MultiplayerBack(void);
void MultiplayerPopups(void);
bool ChatAllowed(void);
bool ChatIsOpen(void);
void ChatOpen(void);
void ChatClose(void);
bool ChatButtonHit(float x, float y);
bool ChatWindowContains(float x, float y);
bool TouchHudWanted(void);
void TouchHud(void);

// ---- the routing's pieces
// Before ImGui's new frame: the navigation presses of the frame's events.
void nav_inputs(void);
// The event is the chat binding's key or mouse button.
bool IsChatKey(const SDL_Event* event, s32 binding);

}  // namespace gui
