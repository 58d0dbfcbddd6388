// The save menu scene.
#include "m_save_menu.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "frame/m_gfx_buf.h"
#include "frame/game_neighbours.h"
#include "scene_neighbours.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Offers two ways to save and then returns to the trademark scene. Each frame save_menu_main calls
// the handler for the current state through sub_proc, colours the selected line and draws. While
// choosing, A runs the save function under the cursor, and that function sets the next state. Both
// failure states lead back to choosing, and the finished state ends the scene.
const u64 game_save_menu_class_size = sizeof(Game_save_menu);

// Texts in the game's character set.
static const u8 l_save_title[] = {0x9E, 0x90, 0xDF, 0x20, 0xB2, 0xA6, 0x8D, 0x90};
static const u8 l_save_choice_0[] = {'F', 'l', 'a', 's', 'h', 'R', 'o', 'm', ' ', 0x15, 0x9E, 0x90, 0xDF};
static const u8 l_save_choice_1[] = {0xE2, 0x8F, 0x98, 0x20, 0x15, 0x9E, 0x90, 0xDF, ' ', ' ', ' ', ' ', ' '};
static const u8 l_push_a[] = "Push A Button";
static const u8 l_select_r[] = "Select R Button";
static const u8 l_push_b[] = "Push B Button to EXIT";

// Ten colours shown for four frames each make up the 40 of SAVE_MENU_BLINK_FRAMES; a larger frame
// count would index past this table.
static const s32 l_blink_color[10][3] = {
    {192, 120, 120}, {224, 130, 130}, {240, 150, 150}, {255, 180, 180}, {240, 150, 150},
    {224, 130, 130}, {192, 120, 120}, {128, 80, 80},   {64, 64, 64},    {128, 80, 80},
};
#define SAVE_MENU_DARK 40
#define SAVE_MENU_BLINK_FRAMES 40

typedef void (*Save_menu_proc)(Game_save_menu* sm);
static const Save_menu_proc save_proc[2] = {save_menu_data_save_from, save_menu_data_save_pak};
// Indexed by state, so the order must follow the SAVE_MENU_ values. Both failures share one
// handler.
static const Save_menu_proc sub_proc[4] = {save_menu_move_do_save, save_menu_move_err, save_menu_move_err,
                                           save_menu_move_finish};

static void set_colour(Game_save_menu* sm, s32 choice, s32 r, s32 g, s32 b) {
    sm->colour[choice][0] = r;
    sm->colour[choice][1] = g;
    sm->colour[choice][2] = b;
}

void save_menu_cleanup(Game*) {}

void save_menu_init(Game* game) {
    Game_save_menu* sm = reinterpret_cast<Game_save_menu*>(game);
    game->exec = save_menu_main;
    game->cleanup = save_menu_cleanup;
    initView(&sm->view, game->graph);
    sm->view.flags = 8;
    new_Matrix(game);
    SetGameFrame(1);
    sm->blink = 0;
    sm->cursor = 0;
    sm->state = SAVE_MENU_CHOOSING;
    set_colour(sm, 0, SAVE_MENU_DARK, SAVE_MENU_DARK, SAVE_MENU_DARK);
    set_colour(sm, 1, SAVE_MENU_DARK, SAVE_MENU_DARK, SAVE_MENU_DARK);
}

void save_menu_data_save_from(Game_save_menu* sm) {
    // A player number of PLAYER_NUM lies past the town's own slots, so this choice is refused for
    // that player.
    if (common_data.player_no == PLAYER_NUM) {
        sm->state = SAVE_MENU_FAILED;
        return;
    }
    if (common_data.now_private != nullptr) common_data.now_private->in_town = 1;
    sm->state = SAVE_MENU_FINISHED;
}

void save_menu_data_save_pak(Game_save_menu* sm) {
    Private_info* priv = common_data.now_private;
    // For a player outside the town's slots, a villager's id is stored in the record first, so
    // that it is already there when mCPk_SavePak gets the record.
    if (common_data.player_no == PLAYER_NUM && priv != nullptr) {
        Animal_info* villager = mNpc_GetOtherAnimalPersonalID(nullptr, 0);
        if (villager != nullptr) mNpc_CopyAnimalPersonalID(&priv->remember_animal, &villager->id);
    }
    mCPk_c* pak = mCPk_get_pkinfo();
    mCPk_PakOpen(pak, 0);
    if (mCPk_SavePak(priv, nullptr, pak) == 1) {
        // in_town is cleared only after the save succeeded, so a failed save leaves the player's
        // status as it was.
        if (!mLd_PlayerManKindCheck() && priv != nullptr) priv->in_town = 0;
        sm->state = SAVE_MENU_FINISHED;
    } else {
        sm->state = SAVE_MENU_PAK_FAILED;
    }
}

void save_menu_move_do_save(Game_save_menu* sm) {
    // When several buttons are triggered together, A wins over switching, and switching wins over
    // B.
    if (chkTrigger(BUTTON_A)) {
        save_proc[sm->cursor & 1](sm);
    } else if (chkTrigger(BUTTON_R) || chkTrigger(BUTTON_DUP) || chkTrigger(BUTTON_DDOWN)) {
        sm->blink = 0;
        // The old line has to be darkened before the cursor flips, because save_menu_main
        // recolours only the line under the cursor. Otherwise it would keep its last blink colour.
        set_colour(sm, sm->cursor, SAVE_MENU_DARK, SAVE_MENU_DARK, SAVE_MENU_DARK);
        sm->cursor ^= 1;
    } else if (chkTrigger(BUTTON_B)) {
        // Leaves without saving; the scene ends on the next frame, when save_menu_move_finish
        // runs.
        sm->state = SAVE_MENU_FINISHED;
    }
}

// A failure lasts one frame, in which no button is read, and then the choice is open again.
void save_menu_move_err(Game_save_menu* sm) { sm->state = SAVE_MENU_CHOOSING; }

void save_menu_move_finish(Game_save_menu* sm) {
    sm->game.doing = 0;
    sm->game.next_game_init = trademark_init;
    sm->game.next_game_class_size = game_trademark_class_size;
}

static void line(Game_save_menu* sm, const u8* text, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y, f32 scale) {
    mFont_SetLineStrings_AndSpace(&sm->game, text, count, r, g, b, x, y, scale, scale, 255);
}

static void save_menu_draw_main(Game_save_menu* sm) {
    Graph* graph = sm->game.graph;
    gfx_buf_append(gfx_buf_font(graph), 0xDB060000u, 0);
    DisplayList_initialize(graph, 0, 0, 0, &sm->game);
    showView(&sm->view, 15);
    line(sm, l_save_title, sizeof(l_save_title), 200, 50, 50, 110.0f, 30.0f, 1.1f);
    // The string literals end in a zero byte, which - 1 leaves out; the byte arrays have none and
    // use their full size.
    line(sm, l_push_a, sizeof(l_push_a) - 1, 200, 200, 200, 95.0f, 175.0f, 0.8f);
    line(sm, l_select_r, sizeof(l_select_r) - 1, 200, 200, 200, 76.0f, 185.0f, 0.8f);
    line(sm, l_push_b, sizeof(l_push_b) - 1, 200, 200, 200, 50.0f, 210.0f, 0.8f);
    line(sm, l_save_choice_0, sizeof(l_save_choice_0), sm->colour[0][0], sm->colour[0][1], sm->colour[0][2], 60.0f,
         85.0f, 1.2f);
    line(sm, l_save_choice_1, sizeof(l_save_choice_1), sm->colour[1][0], sm->colour[1][1], sm->colour[1][2], 100.0f,
         125.0f, 1.2f);
}

void save_menu_main(Game* game) {
    Game_save_menu* sm = reinterpret_cast<Game_save_menu*>(game);
    if (sm->state >= 0 && sm->state < 4) sub_proc[sm->state](sm);
    // Each row lasts four frames: blink 0 to 3 gives row 0, and blink 33 gives row 8, the darkest.
    // Because this follows the state handler, a moved cursor is highlighted in the same frame.
    const s32* c = l_blink_color[sm->blink / 4];
    set_colour(sm, sm->cursor, c[0], c[1], c[2]);
    sm->blink = (sm->blink + 1) % SAVE_MENU_BLINK_FRAMES;
    save_menu_draw_main(sm);
    game_debug_draw_last(game, game->graph);
    game_draw_last(game->graph);
}
