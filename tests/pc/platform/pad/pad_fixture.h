// Test support for the pad tests: pad reads through a test's fake input,
// and an SDL virtual game controller.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "pc_keybindings.h"
#include "pc_pad_internal.h"
#include "pc_types.h"

namespace pad_test {

// Pad reads see the test's keyboard, mouse and typing state through hooks;
// key bindings and the pad's held-key state start and end at their defaults.
class HookedPad : public testing::Test {
protected:
    static void use_hooks(const PCPadInputHooks* hooks) {
        pc_keybindings_reset();
        pc_pad_set_input_hooks(hooks);
        pc_pad_reset_state();
    }
    void TearDown() override {
        pc_pad_set_input_hooks(nullptr);
        pc_pad_reset_state();
        pc_keybindings_reset();
    }
};

// SDL's default mapping of a virtual controller follows SDL's button and
// axis order, so a test drives SDL_GameController buttons and axes directly.

class VirtualController {
protected:
    // Starts SDL's controller support (no window needed) and plugs the
    // controller in.
    void open() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        attach();
    }
    void close() {
        detach();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Plugs the controller in with its triggers at rest.
    void attach() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.Rumble = rumble;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    // Unplugs it.
    void detach() {
        if (joy) SDL_JoystickClose(joy);
        joy = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }

    void axis(SDL_GameControllerAxis a, s16 v) {
        SDL_JoystickSetVirtualAxis(joy, a, v);
        SDL_JoystickUpdate();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    }

    // Where rumble requests go (none: the controller has no motor).
    int(SDLCALL* rumble)(void*, Uint16, Uint16) = nullptr;
    int index = -1;
    SDL_Joystick* joy = nullptr;
};

}  // namespace pad_test
