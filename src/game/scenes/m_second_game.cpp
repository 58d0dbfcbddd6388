// The second-game scene (sound restart and controller check after the first
// game) and the pre-reset scene (a fading line while a soft reset is due).
#include "m_second_game.h"

#include "frame/boot.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "frame/padmgr.h"
#include "frame/game_neighbours.h"
#include "frame/play_neighbours.h"

// Handles the way back after a soft reset in two scenes. The pre-reset scene draws a rising,
// fading line for 30 frames, clears the reset state and hands over to the second-game scene. That
// one restarts the sound, checks the controller and goes on to the trademark scene. Its progress
// lives in these file-level variables, not in the game object.
static u8 sound_ok;
static u8 contpad_ok;
static u8 second_game_frame;

const u64 game_prenmi_class_size = sizeof(Game_prenmi);

static void second_game_main(Game* game) {
    // sound_ok goes from 0 (not requested) to 1 (preparing) to 2 (ready), so the preparation is
    // requested only once.
    if (sound_ok == 0) {
        sound_ok = 1;
        Na_RestartPrepare();
    }
    if (Na_CheckRestartReady() == 1) sound_ok = 2;
    if (sound_ok == 2) Na_Restart();
    if (padmgr_isConnectedController(0)) contpad_ok = 1;
    // The sound must be ready however many frames have passed.
    if (sound_ok == 2 && (contpad_ok || second_game_frame > 3)) {
        game->doing = 0;
        game->next_game_init = trademark_init;
        game->next_game_class_size = game_trademark_class_size;
    }
    second_game_frame++;
    game_draw_last(game->graph);
}

void second_game_cleanup(Game*) { common_data.controller_connected = contpad_ok; }

void second_game_init(Game* game) {
    // These variables outlive the scene, so each entry has to reset them.
    sound_ok = 0;
    contpad_ok = 1;
    second_game_frame = 0;
    game->exec = second_game_main;
    game->cleanup = second_game_cleanup;
    init_rnd();
}

static void prenmi_move(Game_prenmi* prenmi) {
    // A ResetStatus of 2 cuts the countdown short.
    if (ResetStatus != 2 && prenmi->timer > 0) {
        prenmi->timer--;
        return;
    }
    prenmi->game.reset_handled = 0;
    ResetStatus = 0;
    ResetTime = 0;
    viBlack(1);
    prenmi->game.doing = 0;
    prenmi->game.next_game_init = second_game_init;
    // The plain Game size is enough because the second-game scene adds no fields of its own.
    prenmi->game.next_game_class_size = sizeof(Game);
}

void prenmi_line(s32 timer, f32* y, s32* alpha) {
    // Timer 30 gives y 127 and alpha 250, 15 gives 119.5 and 130, and 0 gives 112 and 10.
    const f32 t = 1.0f - (f32)timer / 30.0f;
    *y = 127.0f - 15.0f * t;
    *alpha = ((s32)(250.0f - 240.0f * t)) & 0xFF;
}

static void prenmi_draw(Game_prenmi* prenmi) {
    Graph* graph = prenmi->game.graph;
    DisplayList_initialize(graph, 0, 0, 0, &prenmi->game);
    f32 y;
    s32 alpha;
    prenmi_line(prenmi->timer, &y, &alpha);
    THA_GA* opaque = gfx_buf_opaque(graph);
    // Rectangle coordinates are in quarter pixels: y 127 becomes 508 and the bottom edge 512, a
    // line one pixel high.
    const u32 top = (u32)(s32)(y * 4.0f) & 0xFFF;
    const u32 bottom = (u32)(s32)((y + 1.0f) * 4.0f) & 0xFFF;
    gfx_buf_append(opaque, 0xE7000000u, 0);
    gfx_buf_append(opaque, 0xEF000C30u, 0x00504244u);
    gfx_buf_append(opaque, 0xFCFFFFFFu, 0xFFFDF6FBu);
    gfx_buf_append(opaque, 0xFA000000u, 0xFFFFFF00u | (u32)alpha);
    // The first word holds the lower right corner and the second the upper left.
    gfx_buf_append(opaque, 0xE4000000u | ((320u * 4) << 12) | bottom, (0u << 12) | top);
    gfx_buf_append(opaque, 0xE1000000u, 0);
    gfx_buf_append(opaque, 0xF1000000u, 0);
    gfx_buf_append(opaque, 0xE7000000u, 0);
    game_debug_draw_last(&prenmi->game, graph);
    game_draw_last(graph);
}

static void prenmi_main(Game* game) {
    Game_prenmi* prenmi = reinterpret_cast<Game_prenmi*>(game);
    // Set before prenmi_move, which clears it on the last frame; the other order would undo that.
    game->reset_handled = 1;
    prenmi_move(prenmi);
    prenmi_draw(prenmi);
}

void prenmi_cleanup(Game*) { SoftResetEnable = 1; }

void prenmi_init(Game* game) {
    Game_prenmi* prenmi = reinterpret_cast<Game_prenmi*>(game);
    game->exec = prenmi_main;
    game->cleanup = prenmi_cleanup;
    // Must match the 30 that prenmi_line divides by.
    prenmi->timer = 30;
    SetGameFrame(1);
}
