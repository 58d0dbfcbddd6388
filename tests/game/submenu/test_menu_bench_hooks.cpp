// The menu bench's recorders: linker wrappers around the system sounds, the
// player library's submenu answers, the player's demo-wait request, the font
// lines and mark characters and the SD-card probe. Outside a bench every
// call reaches the real one.
#include "menu_bench.h"

#include <cstdio>

namespace menu_bench {
// Records or answers for a set of game calls through one shared pointer, which each wrapper tests
// first: null means nothing is stored and the call is only forwarded. While it is set, the
// wrappers fall into two groups. The sound, wide-line, mark, spec and music-pause ones append an
// entry and still run the real function, so the game behaves as usual. The submenu answer, demo
// wait, narrow font line, SD probe and tune ones stop there, and the caller sees only what the
// recorder holds or a fixed value.
Recorder* active = nullptr;
}

using menu_bench::active;

// With the linker's wrap option, calls to a symbol go to __wrap_ plus its name, and __real_ plus
// its name reaches the original. The names carry the C++ mangling, parameter types included, so a
// changed signature needs both names changed; extern "C" keeps them from being mangled again.
extern "C" void __real__Z16sAdo_SysTrgStartt(u16);
extern "C" void __wrap__Z16sAdo_SysTrgStartt(u16 sound) {
    if (active != nullptr) active->sounds.push_back(sound);
    __real__Z16sAdo_SysTrgStartt(sound);
}

extern "C" s32 __real__Z24mPlib_able_submenu_type1P9Game_play(Game_play*);
extern "C" s32 __wrap__Z24mPlib_able_submenu_type1P9Game_play(Game_play* play) {
    if (active != nullptr) return active->able_submenu;
    return __real__Z24mPlib_able_submenu_type1P9Game_play(play);
}

extern "C" void __real__Z41mPlib_request_main_demo_wait_from_submenuP5Actor(Actor*);
extern "C" void __wrap__Z41mPlib_request_main_demo_wait_from_submenuP5Actor(Actor* label) {
    if (active != nullptr) {
        // Stores the pointer itself, and the player is never asked to wait.
        active->demo_waits.push_back(label);
        return;
    }
    __real__Z41mPlib_request_main_demo_wait_from_submenuP5Actor(label);
}

extern "C" f32 __real__Z21mFont_SetLineStringsWP4GamePKtihhhffffhiii(Game*, const u16*, s32, u8, u8, u8, f32, f32,
                                                                      f32, f32, u8, s32, s32, s32);
extern "C" f32 __wrap__Z21mFont_SetLineStringsWP4GamePKtihhhffffhiii(Game* game, const u16* text, s32 count, u8 r,
                                                                      u8 g, u8 b, f32 x, f32 y, f32 sx, f32 sy,
                                                                      u8 alpha, s32 f0, s32 f1, s32 f2) {
    if (active != nullptr) {
        char line[96];
        // The wide text cannot go through %s, so only its length is kept: 5 characters at 12.5,40
        // in red give "5 @12.5,40 rgb 255,0,0".
        std::snprintf(line, sizeof(line), "%d @%g,%g rgb %d,%d,%d", count, x, y, r, g, b);
        active->wide_lines.push_back(line);
    }
    return __real__Z21mFont_SetLineStringsWP4GamePKtihhhffffhiii(game, text, count, r, g, b, x, y, sx, sy, alpha, f0,
                                                                 f1, f2);
}

extern "C" void __real__Z17mFont_SetMarkCharP4Gameihhhhffffii(Game*, s32, u8, u8, u8, u8, f32, f32, f32, f32, s32,
                                                               s32);
extern "C" void __wrap__Z17mFont_SetMarkCharP4Gameihhhhffffii(Game* game, s32 mark, u8 r, u8 g, u8 b, u8 alpha,
                                                               f32 x, f32 y, f32 sx, f32 sy, s32 f0, s32 f1) {
    if (active != nullptr) {
        char line[96];
        // Only the x scale is written; a differing sy leaves no trace in the entry.
        std::snprintf(line, sizeof(line), "mark %d @%g,%g rgb %d,%d,%d a%d s%g", mark, x, y, r, g, b, alpha, sx);
        active->marks.push_back(line);
    }
    __real__Z17mFont_SetMarkCharP4Gameihhhhffffii(game, mark, r, g, b, alpha, x, y, sx, sy, f0, f1);
}

extern "C" f32 __real__Z20mFont_SetLineStringsP4GamePKhihhhffffhiii(Game*, const u8*, s32, u8, u8, u8, f32, f32, f32,
                                                                     f32, u8, s32, s32, s32);
extern "C" f32 __wrap__Z20mFont_SetLineStringsP4GamePKhihhhffffhiii(Game* game, const u8* text, s32 count, u8 r, u8 g,
                                                                     u8 b, f32 x, f32 y, f32 sx, f32 sy, u8 alpha,
                                                                     s32 f0, s32 f1, s32 f2) {
    if (active != nullptr) {
        char line[160];
        // The precision stops the read after count bytes, so the text needs no terminator; entries
        // are cut at 159 characters.
        std::snprintf(line, sizeof(line), "%.*s @%g,%g rgb %d,%d,%d s%g", count, reinterpret_cast<const char*>(text),
                      x, y, r, g, b, sx);
        active->font_lines.push_back(line);
        // Nothing is drawn, and a caller that uses the result gets 0.
        return 0.0f;
    }
    return __real__Z20mFont_SetLineStringsP4GamePKhihhhffffhiii(game, text, count, r, g, b, x, y, sx, sy, alpha, f0,
                                                                f1, f2);
}

extern "C" s32 __real__Z21mCsd_sdcard_sweet_chkv(void);
extern "C" s32 __wrap__Z21mCsd_sdcard_sweet_chkv(void) {
    if (active != nullptr) return active->sd_card;
    return __real__Z21mCsd_sdcard_sweet_chkv();
}

extern "C" void __real__Z15sAdo_SpecChangei(s32);
extern "C" void __wrap__Z15sAdo_SpecChangei(s32 spec) {
    if (active != nullptr) active->specs.push_back(spec);
    __real__Z15sAdo_SpecChangei(spec);
}

extern "C" void __real__Z16mBGMPsComp_pausei(s32);
extern "C" void __wrap__Z16mBGMPsComp_pausei(s32 state) {
    if (active != nullptr) active->music_pauses.push_back(state);
    __real__Z16mBGMPsComp_pausei(state);
}

// Multiplayer's room state, as the bench sets it (no room outside a bench).
s32 pc_mp_room_open(void) { return active != nullptr ? active->room_open : 0; }

extern "C" void __real__Z7Na_InsttPh(u16, u8*);
extern "C" void __wrap__Z7Na_InsttPh(u16 melody, u8* notes) {
    if (active != nullptr) {
        // Copies 16 bytes, so the entry outlives the caller's buffer, which must hold at least
        // that many. The melody number is not kept.
        active->tunes.emplace_back(notes, notes + 16);
        return;
    }
    __real__Z7Na_InsttPh(melody, notes);
}

extern "C" u8 __real__Z15Na_InstCountGetv(void);
extern "C" u8 __wrap__Z15Na_InstCountGetv(void) {
    // 254 stands for no tune playing, so a tune_note of 254 would look the same to the caller.
    if (active != nullptr) return active->tune_playing ? active->tune_note : 254;
    return __real__Z15Na_InstCountGetv();
}
