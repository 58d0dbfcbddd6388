// The console pad made from the host's input: the keyboard and mouse as bound
// in "keybindings.ini", the first SDL game controller (buttons as bound,
// sticks and triggers analogue), then the port's own input sources on top.
// Pads 1-3 read as connected and idle.
#include "sdk/pad.h"
#include "pc_minimap_hooks.h"

#include "pc_input_script.h"
#include "pc_keybindings.h"
#include "pc_pad_internal.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "sdk/vi.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Null while no controller is open. The button and axis readers below don't test it, so their
// callers must.
SDL_GameController* g_controller = nullptr;

// Actions whose keys went to text typing and are still held.
u32 s_typed_held = 0;
// Keys and buttons pressed between two frames: a tap that starts and ends
// between two frames is held for every read of the next frame, however
// often and by whom the pad is read in it (the framework's pads and the pad
// manager both read it once a frame). Presses wait in `s_pending` until
// the first read of a new frame takes them over into `s_taps`; later reads
// of that frame see the same taps, the first read of the frame after drops
// them.
struct Taps {
    // Indexed by scancode; 1 means pressed since the last takeover.
    u8 keys[SDL_NUM_SCANCODES];
    // SDL_BUTTON mask, so button 1 is bit 0.
    u32 mouse;
    u32 pad;  // SDL game-controller buttons 0-20
};
Taps s_pending = {};
Taps s_taps = {};
bool s_taps_valid = false;
u32 s_taps_frame = 0;
// State at the previous keyboard read; it stretches the typing rules over one more read after
// typing ends.
bool s_typing_prev = false;
bool s_chat_prev = false;

constexpr u32 bit(s32 action) { return 1u << action; }
constexpr u32 kStickBits = 0xFF00u;  // actions 8-15: stick directions

// Console button of each action that has one (0: none).
constexpr u16 kActionButton[PC_BIND_COUNT] = {
    PAD_BUTTON_A,    PAD_BUTTON_B,    PAD_BUTTON_X, PAD_BUTTON_Y, PAD_BUTTON_START, PAD_TRIGGER_Z, PAD_TRIGGER_L,
    PAD_TRIGGER_R,   0,               0,            0,            0,                0,             0,
    0,               0,               PAD_BUTTON_UP, PAD_BUTTON_DOWN, PAD_BUTTON_LEFT, PAD_BUTTON_RIGHT, 0,
    0,
};

// Deflection one direction key stands for. After PADClamp takes off the dead zone of 15, a main
// stick at 80 reads 65.
constexpr s32 kStickStep = 80;
// In raw axis units. The first value to pass, 4001, becomes 15 after the shift by 8, which
// PADClamp still turns into 0.
constexpr s32 kAxisDeadZone = 4000;
// A trigger counts as a pressed button from 12928 up, the point where trigger_axis starts to give
// 101.
constexpr s32 kTriggerHeld = 12927;

const u8* sdl_keyboard_state(int* count) { return SDL_GetKeyboardState(count); }
u32 sdl_mouse_buttons(void) { return SDL_GetMouseState(nullptr, nullptr); }

const PCPadInputHooks kSdlHooks = {sdl_keyboard_state, sdl_mouse_buttons, pc_typing_takes_keys, pc_typing_key_types,
                                   pc_gui_chat_active};
// No member is ever null, because pc_pad_set_input_hooks fills the gaps; the wrappers below
// therefore call without a test.
PCPadInputHooks hooks = kSdlHooks;

s32 typing_takes_keys(void) { return hooks.typing_takes_keys(); }
s32 typing_key_types(s32 key) { return hooks.typing_key_types(key); }
s32 chat_active(void) { return hooks.chat_active(); }

void open_controller(void) {
    // Before SDL's controller subsystem is up this does nothing; PADRead tries again at each read
    // while none is open.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; i++) {
        if (!SDL_IsGameController(i)) continue;
        g_controller = SDL_GameControllerOpen(i);
        if (g_controller) return;
    }
}

// One step per read: a detached controller is closed in this read, and a replacement is looked for
// in the next.
void controller_upkeep(void) {
    if (!g_controller) {
        open_controller();
    } else if (!SDL_GameControllerGetAttached(g_controller)) {
        SDL_GameControllerClose(g_controller);
        g_controller = nullptr;
    }
}

bool key_held(s32 key, const u8* keys, int count, u32 mouse) {
    if (key == PC_KEY_NONE) return false;
    if (key >= PC_KEY_MOUSE_BASE) {
        const s32 button = key - PC_KEY_MOUSE_BASE;
        // The range check keeps the shift inside SDL_BUTTON between 0 and 31.
        return button >= 1 && button <= 32 && ((mouse | s_taps.mouse) & SDL_BUTTON(button)) != 0;
    }
    // A zero or negative key fails this test and the two after it, so it never indexes either
    // array.
    if (key > 0 && key < count && keys && keys[key]) return true;
    if (key > 0 && key < SDL_NUM_SCANCODES && s_taps.keys[key]) return true;
    // A script's held key counts as the keyboard's.
    return key > 0 && pc_input_script_key_held(key) != 0;
}

u32 keyboard_actions(void) {
    int count = 0;
    const u8* keys = hooks.keyboard_state(&count);
    const u32 mouse = hooks.mouse_buttons();
    u32 held = 0;
    for (s32 a = 0; a < PC_BIND_COUNT; a++) {
        if (key_held(g_pc_keybindings.keys[a], keys, count, mouse)) held |= bit(a);
    }
    // The chat action never comes from here: PADRead opens the chat on the controller's bits
    // alone.
    held &= ~bit(PC_BIND_CHAT);

    // Ctrl+S is the save shortcut, Alt+Return the window's and the desktop's:
    // the actions on S, or on Return, stay dead until that key is let go.
    const bool ctrl = key_held(SDL_SCANCODE_LCTRL, keys, count, 0) || key_held(SDL_SCANCODE_RCTRL, keys, count, 0);
    const bool alt = key_held(SDL_SCANCODE_LALT, keys, count, 0) || key_held(SDL_SCANCODE_RALT, keys, count, 0);
    for (s32 a = 0; a < PC_BIND_COUNT; a++) {
        const s32 key = g_pc_keybindings.keys[a];
        // Marking an action that isn't held does no harm: the first read without typing drops
        // every mark whose key is up.
        if (ctrl && key == SDL_SCANCODE_S) s_typed_held |= bit(a);
        if (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)) s_typed_held |= bit(a);
    }

    const bool takes_keys = typing_takes_keys() != 0;
    const bool typing = takes_keys || chat_active() != 0;
    // The read after typing ends still comes through here, with nothing passed on. A Return that
    // closed the text field is thus recorded as typed and doesn't also press a game button.
    if (typing || s_typing_prev) {
        u32 pass = 0;
        if (takes_keys) {
            // While typing takes the keys, actions up to the D-pad still work if their key types
            // nothing. Later actions stay blocked, and with only the chat active `pass` remains 0.
            for (s32 a = 0; a <= PC_BIND_DPAD_RIGHT; a++) {
                if ((held & bit(a)) && !typing_key_types(g_pc_keybindings.keys[a])) pass |= bit(a);
            }
        }
        s_typed_held |= held & ~pass;
        held = pass;
    } else {
        // Released keys must leave the set before it masks `held`; otherwise an action swallowed
        // once would stay dead for good.
        s_typed_held &= held;
        held &= ~s_typed_held;
    }
    s_typing_prev = typing;
    return held;
}

// The first read of a frame takes over the taps since the frame before.
void taps_for_frame(void) {
    // A press that arrives after the first read of frame 11 waits in `s_pending` for frame 12. The
    // valid flag forces a takeover after a reset, even if the frame number matches the stored one.
    if (s_taps_valid && s_taps_frame == pc_frame_counter) return;
    s_taps = s_pending;
    s_pending = Taps{};
    s_taps_valid = true;
    s_taps_frame = pc_frame_counter;
}

bool pad_input_held(s32 input) {
    // The limit of 20 matches pc_pad_button_pressed, so live state and taps cover the same
    // buttons.
    if (input >= 0 && input <= 20)
        return SDL_GameControllerGetButton(g_controller, static_cast<SDL_GameControllerButton>(input)) != 0 ||
               (s_taps.pad & (1u << input)) != 0;
    if (input == PC_PAD_LEFT_TRIGGER)
        return SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerHeld;
    if (input == PC_PAD_RIGHT_TRIGGER)
        return SDL_GameControllerGetAxis(g_controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerHeld;
    return false;
}

u32 controller_actions(void) {
    if (!g_controller) return 0;
    u32 held = 0;
    for (s32 a = 0; a < PC_BIND_COUNT; a++) {
        if (pad_input_held(g_pc_keybindings.pad[a][0]) || pad_input_held(g_pc_keybindings.pad[a][1])) held |= bit(a);
    }
    return held;
}

// An analogue axis replaces the value only outside the dead zone.
void stick_axis(SDL_GameControllerAxis axis, bool invert, s32* value) {
    s32 v = SDL_GameControllerGetAxis(g_controller, axis);
    // Inside the dead zone the value from the direction keys stands, so a resting stick doesn't
    // cancel the keyboard. Each axis decides for itself.
    if (std::abs(v) <= kAxisDeadZone) return;
    // SDL's Y axis grows downwards, the console's upwards. Negating in 32 bits matters: -32768
    // becomes 32768, then 128 after the shift, and is limited to 127.
    if (invert) v = -v;
    v >>= 8;
    *value = v > 127 ? 127 : (v < -128 ? -128 : v);
}

u8 trigger_axis(SDL_GameControllerAxis axis) {
    const s32 v = SDL_GameControllerGetAxis(g_controller, axis);
    // Maps 0..32767 to 0..255: 32767 >> 7 is 255.
    return static_cast<u8>(v <= 0 ? 0 : (v >> 7 > 255 ? 255 : v >> 7));
}

// The console's octagon: magnitude beyond the dead zone, limited so that
// max_diag x |minor| + ... stays inside the gate.
void clamp_stick(s8* px, s8* py, s32 max, s32 diag, s32 dead) {
    // Widened first, since the magnitude of -128 doesn't fit in an s8.
    s32 x = *px;
    s32 y = *py;
    const bool neg_x = x < 0;
    const bool neg_y = y < 0;
    x = neg_x ? -x : x;
    y = neg_y ? -y : y;
    x = x > dead ? x - dead : 0;
    y = y > dead ? y - dead : 0;
    if (x == 0 && y == 0) {
        *px = *py = 0;
        return;
    }
    // The larger component is weighted by `diag`, the smaller by `max - diag`. This gives an edge
    // that meets each axis at `max` and the diagonal at `diag`.
    const s32 measure = diag * y > diag * x ? diag * y + (max - diag) * x : diag * x + (max - diag) * y;
    // With 72/40/15, a stick at (80, 80) is (65, 65) here and measures 4680 against 2880, so both
    // scale to 40. At (80, 0) it measures 2600 and stays 65.
    if (diag * max < measure) {
        x = static_cast<s8>(x * diag * max / measure);
        y = static_cast<s8>(y * diag * max / measure);
    }
    *px = static_cast<s8>(neg_x ? -x : x);
    *py = static_cast<s8>(neg_y ? -y : y);
}

void clamp_circle(s8* px, s8* py, s32 radius, s32 dead) {
    s32 x = *px;
    s32 y = *py;
    x = (x > -dead && x < dead) ? 0 : (x > 0 ? x - dead : x + dead);
    y = (y > -dead && y < dead) ? 0 : (y > 0 ? y - dead : y + dead);
    const s32 sq = x * x + y * y;
    if (sq > radius * radius) {
        // Never zero here, as `sq` exceeds the squared radius. For (80, 80) with radius 56 the
        // length is 91, and 65 * 56 / 91 gives 40 on each axis.
        const s32 length = static_cast<s32>(std::sqrt(static_cast<double>(sq)));
        x = x * radius / length;
        y = y * radius / length;
    }
    *px = static_cast<s8>(x);
    *py = static_cast<s8>(y);
}

void clamp_trigger(u8* t) {
    // Output runs from 0 to 150: 30 gives 0, 31 gives 1, and 180 or more gives 150.
    const s32 v = *t;
    *t = static_cast<u8>(v <= 30 ? 0 : (v > 180 ? 180 : v) - 30);
}

}  // namespace

// Reports success without a controller too; one plugged in later is picked up by PADRead.
s32 PADInit(void) {
    if (!g_controller) open_controller();
    return 1;
}

u32 PADRead(PADStatus* status) {
    controller_upkeep();
    if (!status) return PAD_CHAN0_BIT;
    // The caller must supply PAD_MAX_CONTROLLERS entries. Only entry 0 is filled below; the others
    // keep these zeros.
    memset(status, 0, sizeof(PADStatus) * PAD_MAX_CONTROLLERS);
    // Must come before the two action readers, which both look at `s_taps`.
    taps_for_frame();

    const u32 pad_held = controller_actions();
    const u32 held = keyboard_actions() | pad_held;

    u16 buttons = 0;
    for (s32 a = 0; a < PC_BIND_COUNT; a++) {
        if (held & bit(a)) buttons = static_cast<u16>(buttons | kActionButton[a]);
    }
    s32 sx = 0, sy = 0, cx = 0, cy = 0;
    if (held & kStickBits) {
        // Opposite directions held together cancel to 0.
        if (held & bit(PC_BIND_STICK_UP)) sy += kStickStep;
        if (held & bit(PC_BIND_STICK_DOWN)) sy -= kStickStep;
        if (held & bit(PC_BIND_STICK_LEFT)) sx -= kStickStep;
        if (held & bit(PC_BIND_STICK_RIGHT)) sx += kStickStep;
        if (held & bit(PC_BIND_CSTICK_UP)) cy += kStickStep;
        if (held & bit(PC_BIND_CSTICK_DOWN)) cy -= kStickStep;
        if (held & bit(PC_BIND_CSTICK_LEFT)) cx -= kStickStep;
        if (held & bit(PC_BIND_CSTICK_RIGHT)) cx += kStickStep;
    }
    u8 trig_l = 0, trig_r = 0;
    // Runs after the keys so that a deflected stick overrides them.
    if (g_controller) {
        stick_axis(SDL_CONTROLLER_AXIS_LEFTX, false, &sx);
        stick_axis(SDL_CONTROLLER_AXIS_LEFTY, true, &sy);
        stick_axis(SDL_CONTROLLER_AXIS_RIGHTX, false, &cx);
        stick_axis(SDL_CONTROLLER_AXIS_RIGHTY, true, &cy);
        trig_l = trigger_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        trig_r = trigger_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }

    const bool chat_now = (pad_held & bit(PC_BIND_CHAT)) != 0;
    // Requested on the press edge only, so holding the button asks once.
    if (chat_now && !s_chat_prev) pc_gui_chat_request();
    s_chat_prev = chat_now;

    s8 stick_x = static_cast<s8>(sx), stick_y = static_cast<s8>(sy);
    s8 sub_x = static_cast<s8>(cx), sub_y = static_cast<s8>(cy);
    // Each source edits the result of the ones before it, so their order decides who has the last
    // word.
    pc_touch_read(&buttons, &stick_x, &stick_y, &sub_x, &sub_y);
    pc_input_script_apply(&buttons, &stick_x, &stick_y, &sub_x, &sub_y);
    s32 map_held = (held & bit(PC_BIND_MAP)) ? 1 : 0;
    pc_minimap_pad(map_held, &buttons);
    pc_ko_osk_pad(&buttons, &stick_x, &stick_y);

    // Comes after every source, so an active chat silences touch and script input as well.
    if (chat_active()) {
        buttons = 0;
        stick_x = stick_y = sub_x = sub_y = 0;
        trig_l = trig_r = 0;
    }

    PADStatus& p = status[0];
    p.button = buttons;
    p.stickX = stick_x;
    p.stickY = stick_y;
    p.substickX = sub_x;
    p.substickY = sub_y;
    p.triggerLeft = trig_l;
    p.triggerRight = trig_r;
    p.err = PAD_ERR_NONE;
    return PAD_CHAN0_BIT;
}

// Works in place and must run once per read: a second pass would take the dead zone off again,
// turning 65 into 50.
void PADClamp(PADStatus* status) {
    if (!status) return;
    for (s32 i = 0; i < PAD_MAX_CONTROLLERS; i++) {
        PADStatus& p = status[i];
        if (p.err != PAD_ERR_NONE) continue;
        clamp_stick(&p.stickX, &p.stickY, 72, 40, 15);
        clamp_stick(&p.substickX, &p.substickY, 59, 31, 15);
        clamp_trigger(&p.triggerLeft);
        clamp_trigger(&p.triggerRight);
    }
}

void PADClampCircle(PADStatus* status) {
    if (!status) return;
    for (s32 i = 0; i < PAD_MAX_CONTROLLERS; i++) {
        PADStatus& p = status[i];
        if (p.err != PAD_ERR_NONE) continue;
        clamp_circle(&p.stickX, &p.stickY, 56, 15);
        clamp_circle(&p.substickX, &p.substickY, 44, 15);
        clamp_trigger(&p.triggerLeft);
        clamp_trigger(&p.triggerRight);
    }
}

void PADCleanup(void) {
    // A later PADRead opens a controller again.
    if (g_controller) SDL_GameControllerClose(g_controller);
    g_controller = nullptr;
}

void PADControlMotor(s32 channel, u32 command) {
    if (channel != 0 || !g_controller) return;
    const u16 strength = command == PAD_MOTOR_RUMBLE ? 0xFFFF : 0;
    // The rumble lasts 200 ms unless renewed; any command but PAD_MOTOR_RUMBLE sends strength 0,
    // which stops it.
    SDL_GameControllerRumble(g_controller, strength, strength, 200);
}

void PADControlAllMotors(const u32* commands) {
    if (commands) PADControlMotor(0, commands[0]);
}

BOOL PADReset(u32) { return 1; }
void PADSetSpec(u32) {}
void PADSetAnalogMode(u32) {}

// ---------------------------------------------------------------- seams

void pc_pad_set_input_hooks(const PCPadInputHooks* h) {
    // The table is copied, so the caller's may go away. Null restores the SDL set, and null
    // members fall back one by one.
    hooks = h ? *h : kSdlHooks;
    if (!hooks.keyboard_state) hooks.keyboard_state = kSdlHooks.keyboard_state;
    if (!hooks.mouse_buttons) hooks.mouse_buttons = kSdlHooks.mouse_buttons;
    if (!hooks.typing_takes_keys) hooks.typing_takes_keys = kSdlHooks.typing_takes_keys;
    if (!hooks.typing_key_types) hooks.typing_key_types = kSdlHooks.typing_key_types;
    if (!hooks.chat_active) hooks.chat_active = kSdlHooks.chat_active;
}

void pc_pad_key_pressed(s32 scancode) {
    if (scancode > 0 && scancode < SDL_NUM_SCANCODES) s_pending.keys[scancode] = 1;
}

void pc_pad_mouse_pressed(s32 button) {
    if (button >= 1 && button <= 32) s_pending.mouse |= SDL_BUTTON(button);
}

void pc_pad_button_pressed(s32 which, s32 button) {
    if (!g_controller || button < 0 || button > 20) return;
    // `which` is compared as SDL's joystick instance id, not a device index; presses from other
    // controllers are ignored.
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_controller)) != which) return;
    s_pending.pad |= 1u << button;
}

// Forgets key and typing history only; the open controller and the hooks stay.
void pc_pad_reset_state(void) {
    s_pending = Taps{};
    s_taps = Taps{};
    s_taps_valid = false;
    s_typed_held = 0;
    s_typing_prev = false;
    s_chat_prev = false;
}

s32 pc_pad_controller_open(void) { return g_controller != nullptr; }
