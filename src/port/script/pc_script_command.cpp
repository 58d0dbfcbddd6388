// The input script's game commands: each goes to its group at its event's
// frame. VOICELOG and RESETS act in any game state; every other command
// needs the play scene and otherwise says it is not playing.
#include "pc_input_script.h"
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_script_game.h"
#include "pc_input_script_hooks.h"

#include "frame/game.h"
#include "frame/m_play.h"

#include <cstdio>

Game_play* pc_script_play(void) {
    Game* g = gamePT;
    return g != nullptr && g->exec == play_main ? reinterpret_cast<Game_play*>(g) : nullptr;
}

void pc_script_game_text_utf8(const u8* text, s32 length, char* out, size_t size) {
    if (size == 0) return;
    size_t n = 0;
    for (s32 i = 0; i < length && n + 1 < size; i++) {
        const s32 glyph = g_pc_ko_mode && i + 1 < length ? ko_charset_decode(text + i) : -1;
        if (glyph >= 0) {
            // Korean characters (all below U+10000 and above U+07FF): three
            // bytes, written whole or not at all.
            const u32 cp = ko_charset_unicode(glyph);
            if (n + 4 > size) break;
            out[n++] = static_cast<char>(0xE0 | cp >> 12);
            out[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
            i++;
            continue;
        }
        out[n++] = text[i] >= 0x20 && text[i] < 0x7F ? static_cast<char>(text[i]) : '?';
    }
    while (n > 0 && out[n - 1] == ' ') n--;
    out[n] = 0;
}

void pc_script_debug_command(const PCScriptEvent* ev, u32 frame) {
    if (ev->kind == PC_SCRIPT_VOICELOG) {
        g_pc_ko_voice_log = ev->a;
        return;
    }
    if (ev->kind == PC_SCRIPT_RESETS) {
        pc_script_resets(ev, frame);
        return;
    }
    if (pc_script_play() == nullptr) {
        printf("[INPUT] frame %u: not playing\n", frame);
        return;
    }
    if (pc_script_menu_command(ev, frame)) return;
    if (pc_script_field_command(ev, frame)) return;
    if (pc_script_player_command(ev, frame)) return;
    if (pc_script_event_command(ev, frame)) return;
    pc_script_sound_command(ev, frame);
}
