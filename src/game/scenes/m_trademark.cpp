// The trademark scene (the maker's logo on black, then one of five recorded
// title demos) and the title demo's playback inside the play scene.
#include "m_trademark.h"

#include "frame/boot.h"
#include "frame/data_objects.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "villagers/m_npc_default.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "player_records/m_home.h"
#include "m_reload_data.h"
#include "services/m_time.h"
#include "services/m_vibctl.h"
#include "actors/actor_neighbours.h"
#include "frame/game_neighbours.h"
#include "pc_port_menus.h"
#include "frame/play_neighbours.h"
#include "sdk/os.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

#include <cstring>
#include "save/m_flashrom_types.h"
#include "player_records/m_private_types.h"

// Shows the logo through a chain of stages, then sets up one of five demos and replays its
// recorded pad input during play. trademark_init chooses the demo and resets the timers;
// trademark_main then runs cancel, move and draw each frame until the fade to black is complete.
// At that point trademark_goto_demo_scene prepares the door, date, weather and villagers and names
// the reload state as the next one. In play, mTD_player_keydata_init has to reset the frame
// counter before title_demo_move feeds in samples. The demo number counts from 1, whereas the
// tables count from 0.
const u64 game_trademark_class_size = sizeof(Game_trademark);

// -1 until the first demo is picked, then 1 to 5.
s32 S_now_demono = -1;
// Counts frames, not samples; each recorded sample covers two frames.
s32 S_tdemo_frame;
u16 S_titledemo_to_play;

static Door_data demo_door(s16 x, s16 y, s16 z) {
    Door_data door{};
    door.next_scene = 33;
    door.direction = 4;
    door.exit_kind = 0;
    door.arg = 0;
    door.pos[0] = x;
    door.pos[1] = y;
    door.pos[2] = z;
    door.door_actor = 0;
    door.wipe_type = 3;
    return door;
}

const Door_data l_demo_door_data_table[TITLE_DEMO_NUM] = {
    demo_door(2180, 200, 824), demo_door(3218, 40, 3074), demo_door(2117, 160, 1488),
    demo_door(2899, 160, 1101), demo_door(1578, 40, 2472),
};

const Title_demo_day tradeday_table[TITLE_DEMO_NUM] = {
    {4, 6, 13, 3}, {6, 16, 13, 1}, {8, 1, 6, 0}, {11, 1, 16, 0}, {2, 1, 2, 2},
};

// Each row is the villager id, block x, block z, unit x and unit z, in the order
// set_npc_4_title_demo reads them.
const s32 demo_npc_list[15][5] = {
    {0xE000, 1, 2, 3, 7},   {0xE04C, 1, 2, 8, 11}, {0xE0AD, 1, 4, 12, 11}, {0xE048, 2, 3, 5, 6},
    {0xE0B9, 2, 3, 4, 12},  {0xE06F, 3, 5, 11, 5}, {0xE0AA, 4, 3, 3, 12},  {0xE08C, 4, 4, 3, 4},
    {0xE09B, 4, 4, 12, 13}, {0xE0C2, 4, 6, 5, 6},  {0xE07D, 5, 2, 12, 4},  {0xE061, 5, 2, 9, 11},
    {0xE0B6, 5, 4, 11, 4},  {0xE093, 5, 5, 5, 11}, {0, 0, 0, 0, 0},
};
// Must match the row count of demo_npc_list, including the row of zeros at its end.
const s32 demo_npc_num = 15;

// The demo town's villagers: their records from the rows above, then their
// placement entries.
static void set_npc_4_title_demo(void) {
    mNpc_title_demo_entry list[ANIMAL_NUM_MAX] = {};
    for (s32 i = 0; i < demo_npc_num && i < ANIMAL_NUM_MAX; i++) {
        list[i].npc_id = static_cast<u16>(demo_npc_list[i][0]);
        list[i].block_x = demo_npc_list[i][1];
        list[i].block_z = demo_npc_list[i][2];
        list[i].unit_x = demo_npc_list[i][3];
        list[i].unit_z = demo_npc_list[i][4];
    }
    // The three calls depend on their order: the list is initialised, the animals are filled from
    // the rows, and the placement entries are then made from those animals.
    mNpc_InitNpcList(common_data.npc_list, demo_npc_num);
    mNpc_SetAnimalTitleDemo(list, Save_Get(animals));
    mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), demo_npc_num, 0);
}

static const u16 s_titlebgm[TITLE_DEMO_NUM] = {83, 84, 85, 86, 87};

// The recorded data of each demo, with its size so that no read passes it.
struct Demo_data {
    // Six 16-bit words, which is why get_demo_header refuses a word above 5.
    const u8* head;
    const u8* keys;
    u32 key_bytes;
};
static const Demo_data pact_data[TITLE_DEMO_NUM] = {
    {pact0_head_table, pact0_key_data, sizeof(pact0_key_data)},
    {pact1_head_table, pact1_key_data, sizeof(pact1_key_data)},
    {pact2_head_table, pact2_key_data, sizeof(pact2_key_data)},
    {pact3_head_table, pact3_key_data, sizeof(pact3_key_data)},
    {pact4_head_table, pact4_key_data, sizeof(pact4_key_data)},
};

// Zero-based for table lookups; before any demo is picked it gives 0.
s32 mTD_get_titledemo_no(void) { return S_now_demono > 0 ? S_now_demono - 1 : 0; }
// Turns to 0 at frame 3530, 70 frames before title_demo_move ends the demo at 3600.
s32 mTD_tdemo_button_ok_check(void) { return S_tdemo_frame < 3530 ? 1 : 0; }
// Leaves a request that the next mTD_rtc_set call carries out and clears.
void mTD_rtc_reserve(void) { S_titledemo_to_play = 1; }

// Advances on every call, so it is called once per visit to the scene: the first call gives 1, and
// after 5 it returns to 1.
s32 mTD_demono_get(void) {
    if (S_now_demono == -1) {
        S_now_demono = 1;
    } else {
        S_now_demono++;
        if (S_now_demono > TITLE_DEMO_NUM) S_now_demono = 1;
    }
    return S_now_demono;
}

static u16 get_demo_header(s32 word) {
    const s32 demo = mEv_CheckTitleDemo() - 1;
    if (demo < 0 || demo >= TITLE_DEMO_NUM || word < 0 || word > 5) return 0;
    u16 value;
    // Copies the bytes, as the table is a byte array and a direct 16-bit read would break the
    // aliasing rules.
    std::memcpy(&value, pact_data[demo].head + word * 2, 2);
    return value;
}

// Sample i of the running demo; past the recording the last sample holds.
static u16 get_tdemo_keydata(s32 i) {
    const s32 demo = mEv_CheckTitleDemo() - 1;
    if (demo < 0 || demo >= TITLE_DEMO_NUM) return 0;
    const s32 count = (s32)(pact_data[demo].key_bytes / 2);
    // The limit comes from the recording's own size: 3662 bytes hold 1831 samples, so index 1900
    // reads sample 1830.
    if (i >= count) i = count - 1;
    if (i < 0) i = 0;
    u16 value;
    std::memcpy(&value, pact_data[demo].keys + i * 2, 2);
    return value;
}

// Extends a 7-bit two's complement value: 0x3F stays 63, 0x40 becomes -64 and 0x7F becomes -1.
static s32 signed7(u32 v) { return (v & 0x40) ? (s32)v - 128 : (s32)v; }

// From the lowest bit up, a word holds one bit for a, seven for stick_y, one for b and seven for
// stick_x. 0x0403 gives a = 1, stick_y = 1, b = 0 and stick_x = 2.
void mTD_decode_key(u16 word, s32* a, s32* b, s32* stick_x, s32* stick_y) {
    *a = word & 1;
    *stick_y = signed7((word >> 1) & 0x7F);
    *b = (word >> 8) & 1;
    *stick_x = signed7((word >> 9) & 0x7F);
}

// Clears clock_live and sets the demo's own date. A number outside 1 to 5 still sets the year and
// minute but leaves month, day, hour and weather as they were.
void mTM_demotime_set(s32 n) {
    Game_time* t = &common_data.time;
    t->clock_live = 0;
    t->now_time.year = 2001;
    t->now_time.min = 0;
    if (n >= 1 && n <= TITLE_DEMO_NUM) {
        const Title_demo_day& row = tradeday_table[n - 1];
        t->now_time.month = row.month;
        t->now_time.day = row.day;
        t->now_time.hour = row.hour;
        common_data.weather = row.weather;
    }
}

// Undoes mTM_demotime_set once a request from mTD_rtc_reserve is pending. With clock_trouble set,
// the time comes from time_entered and not from the clock. The season is set last because it has
// to follow the restored date.
void mTD_rtc_set(void) {
    if (S_titledemo_to_play != 1) return;
    S_titledemo_to_play = 0;
    Game_time* t = &common_data.time;
    if (t->clock_trouble == 1) {
        lbRTC_TimeCopy(&t->now_time, &common_data.time_entered);
    } else {
        lbRTC_GetTime(&t->now_time);
    }
    t->clock_live = 1;
    mTM_set_season();
}

void mTD_player_keydata_init(Game_play* play) {
    if (mEv_CheckTitleDemo() > 0) {
        mPlib_SetData2_controller_data_for_title_demo(get_demo_header(4));
        Actor* player = get_player_actor_withoutCheck(play);
        if (player != nullptr) {
            // The header word is unsigned while angles are signed 16-bit: 0xC000 becomes -16384.
            // Both angles are set so that the player's heading and the model agree from the first
            // frame.
            const s16 angle = (s16)get_demo_header(3);
            player->world.angle.y = angle;
            player->shape_info.rot.y = angle;
        }
    }
    // Reset even when no demo is running, so a later demo starts at its first sample.
    S_tdemo_frame = 0;
}

// Called again on each frame from 3600 on while title_demo_move keeps running, so it has to
// tolerate being repeated.
static void mTD_game_end_init(Game_play* play) {
    play->change_request = PLAY_REQUEST_DEMO_END;
    play->wipe_type = 3;
    mPlib_request_main_invade_type1(play);
    mBGMPsComp_make_ps_wipe(0x521C);
}

void title_demo_move(Game_play* play) {
    if (mEv_CheckTitleDemo() <= 0) return;
    if (pc_settings_menu_active()) {
        // Feeds in neutral input and returns before the counter moves, so the demo resumes at the
        // same sample once the menu closes.
        mPlib_SetData1_controller_data_for_title_demo(0, 0, 0.0f, 0.0f);
        return;
    }
    const s32 f = S_tdemo_frame;
    const s32 i = f / 2;
    s32 a, b, x, y;
    mTD_decode_key(get_tdemo_keydata(i), &a, &b, &x, &y);
    f32 stick_x = (f32)x, stick_y = (f32)y;
    // Odd frames take the stick halfway between two samples, while the buttons stay with the
    // earlier one. Frame 7 blends samples 3 and 4, so 10 and 13 give 11.5. Frame 3599 is on sample
    // 1799, the last one used, and is not blended.
    if ((f & 1) && i + 1 <= 1799) {
        s32 a2, b2, x2, y2;
        mTD_decode_key(get_tdemo_keydata(i + 1), &a2, &b2, &x2, &y2);
        stick_x = (f32)(x + x2) / 2.0f;
        stick_y = (f32)(y + y2) / 2.0f;
    }
    mPlib_SetData1_controller_data_for_title_demo(a, b, stick_x, stick_y);
    S_tdemo_frame++;
    if (S_tdemo_frame >= 3600) mTD_game_end_init(play);
}

// ---- the trademark scene ------------------------------------------------------

static void trademark_goto_demo_scene(Game_trademark* tm) {
    mCPk_InitPak();
    common_data.player_no = 0;
    // Without a usable save the whole image is zeroed first, and the check data, the four players
    // and the field identifiers are then cleared on top of it. Doing it the other way round would
    // wipe what those calls write.
    if (!mFRm_CheckSaveData()) {
        std::memset(&common_data.save, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        mFRm_ClearSaveCheckData(&Save_Get(save_check));
        for (s32 i = 0; i < 4; i++) mPr_ClearPrivateInfo(&Save_Get(private_info)[i]);
        common_data.save.image[26] = 1;
        mFI_ClearFieldIdentifiers();
    }
    mEv_ClearEventInfo();
    const s32 n = mEv_CheckTitleDemo();
    if (n >= 1 && n <= TITLE_DEMO_NUM) {
        common_data.door_data = l_demo_door_data_table[n - 1];
        // Changes the copy, so the shared table keeps 33 while the door in use holds 34.
        common_data.door_data.next_scene = l_demo_door_data_table[n - 1].next_scene + 1;
        mTM_demotime_set(n);
        mPr_RandomSetPlayerData_title_demo();
        set_npc_4_title_demo();
        common_data.fade_in_wipe_type = 3;
    }
    Save_Set(scene_no, 33);
    // Follows mTM_demotime_set, so that the season comes from the demo's date.
    mTM_set_season();
    common_data.submenu_first = 1;
    // Ends this state; the two lines below say which state follows and how large its record is.
    tm->game.doing = 0;
    tm->game.next_game_init = reload_data_init;
    tm->game.next_game_class_size = game_reload_data_class_size;
}

// START counts only while the logo is held at full brightness. The flag then drives the fade in
// trademark_move without waiting for hold_timer.
static void trademark_cancel(Game_trademark* tm) {
    if (tm->cancel == 0 && tm->stage == TRADEMARK_HOLD && common_data.controller_connected &&
        (tm->game.pads[0].pressed.button & BUTTON_START)) {
        tm->cancel = 1;
    }
}

static void trademark_move(Game_trademark* tm) {
    switch (tm->stage) {
        case TRADEMARK_START:
            // Uses the demo number picked in trademark_init, so the tune belongs to the demo that
            // follows.
            mBGMPsComp_make_ps_lost_fanfare(s_titlebgm[mTD_get_titledemo_no()], 360);
            tm->fade_level = 0;
            tm->stage = TRADEMARK_LEAD_IN;
            // The first frame already counts towards the lead-in, so a timer of 16 ends on the
            // 16th call.
            [[fallthrough]];
        case TRADEMARK_LEAD_IN:
            if (tm->lead_in_timer > 0) tm->lead_in_timer--;
            if (tm->lead_in_timer == 0) tm->stage = TRADEMARK_FADE_IN;
            break;
        default:
            break;
    }
    if (tm->stage == TRADEMARK_FADE_OUT || tm->cancel) {
        if (tm->fade_level <= 0xFEFF) tm->fade_level += 0x700;
        if (tm->fade_level > 0xFEFF) {
            // Levels keep their whole part in the high byte, so 0xFF00 draws as 255, full black.
            tm->fade_level = 0xFF00;
            tm->stage = TRADEMARK_DONE;
        }
    }
}

static void halvorsk_logo_move(Game_trademark* tm) {
    if (tm->stage == TRADEMARK_FADE_IN) {
        // The sum is tested before it is stored, so the level never passes 0xFF00. At 0x0C00 per
        // frame, 21 steps reach 0xFC00 and the 22nd is pinned to the top and starts the hold.
        if (tm->logo_level + 0x0C00 > 0xFEFF) {
            tm->logo_level = 0xFF00;
            tm->stage = TRADEMARK_HOLD;
        } else {
            tm->logo_level += 0x0C00;
        }
    } else if (tm->stage == TRADEMARK_HOLD) {
        if (tm->hold_timer > 0) tm->hold_timer--;
        if (tm->hold_timer == 0) tm->stage = TRADEMARK_FADE_OUT;
    }
}

// The room is given in display list commands and converted to bytes for the check. The draw
// function moves the cursor past what it wrote, and the list takes that as its new head.
static void draw_into(THA_GA* list, void (*draw)(Gfx**, u32), u32 value, u32 room) {
    if (list->tha.start == nullptr || THA_GA_getFreeBytes(list) < (s32)(room * sizeof(Gfx))) {
        gfx_buf_crash(list);
        return;
    }
    Gfx* cursor = THA_GA_getHeadPtr(list);
    draw(&cursor, value);
    THA_GA_setHeadPtr(list, cursor);
}

static void trademark_draw(Game_trademark* tm) {
    Graph* graph = tm->game.graph;
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060000u, 0);
    DisplayList_initialize(graph, 0, 0, 0, &tm->game);
    if (tm->stage > TRADEMARK_LEAD_IN) {
        // The logo's stages advance here, during drawing, after trademark_move has run for the
        // frame.
        halvorsk_logo_move(tm);
        draw_into(gfx_buf_opaque(graph), make_dl_halvorsk_logo, tm->logo_level >> 8, 64);
    }
    draw_into(gfx_buf_translucent(graph), fade_black_draw, tm->fade_level >> 8, 16);
}

static void trademark_main(Game* game) {
    Game_trademark* tm = reinterpret_cast<Game_trademark*>(game);
    (void)fqrand();
    trademark_cancel(tm);
    trademark_move(tm);
    trademark_draw(tm);
    game_debug_draw_last(game, game->graph);
    game_draw_last(game->graph);
    // Tested after drawing, so the frame that reaches full black is still shown before the
    // handover.
    if (tm->stage == TRADEMARK_DONE) {
        tm->stage = TRADEMARK_START;
        trademark_goto_demo_scene(tm);
    }
}

void trademark_cleanup(Game*) {
    for (s32 i = 0; i < 4; i++) mHm_ResetHomeForTitle(i);
    SoftResetEnable = 1;
}

// common_data_reinit comes first so that the values set below are not reset by it.
void trademark_init(Game* game) {
    Game_trademark* tm = reinterpret_cast<Game_trademark*>(game);
    OSReport("[PC] trademark_init: enter\n");
    common_data_reinit();
    mFI_SetClimate(0);
    game->exec = trademark_main;
    game->cleanup = trademark_cleanup;
    initView(&tm->view, game->graph);
    new_Matrix(game);
    tm->fade_level = 0xFF00;
    tm->logo_level = 0;
    tm->hold_timer = 112;
    tm->lead_in_timer = 16;
    tm->stage = TRADEMARK_START;
    tm->cancel = 0;
    SetGameFrame(1);
    viBlack(0);
    mMsg_aram_init();
    common_data.player_no = 0;
    // Means that no course is waiting to be started; select_move acts on any value from 0 up.
    common_data.start_kind = -1;
    mNpc_ClearCacheName();
    mNpc_ClearInAnimal();
    mNpc_FirstClearGoodbyMail();
    mQst_ClearGrabItemInfo();
    mNpc_ClearIslandNpcRoomData();
    mCD_InitAll();
    mISL_ClearKeepIsland();
    mBI_ct();
    mFI_InitClimate();
    mFont_ct();
    mBGMPsComp_scene_mode(0);
    mVibctl_init0();
    mFRm_clear_err_info();
    // Each entry to the scene moves on to the next demo and publishes its number, which the
    // header, sample and set-up code read back through mEv_CheckTitleDemo.
    mEv_SetTitleDemo(mTD_demono_get());
    mSD_static_clear();
    mCD_SD_static_clear();
}

// The title demos' headers and recorded pads, from the disc.
alignas(16) u8 pact0_head_table[12];
PC_DATA_OBJECT(pact0_head_table);
// Playback uses 1800 samples, or 3600 bytes. Each of the five recordings is a little longer than
// that, and their sizes differ, so pact_data takes them from sizeof.
alignas(16) u8 pact0_key_data[3662];
PC_DATA_OBJECT(pact0_key_data);
alignas(16) u8 pact1_head_table[12];
PC_DATA_OBJECT(pact1_head_table);
alignas(16) u8 pact1_key_data[3664];
PC_DATA_OBJECT(pact1_key_data);
alignas(16) u8 pact2_head_table[12];
PC_DATA_OBJECT(pact2_head_table);
alignas(16) u8 pact2_key_data[3698];
PC_DATA_OBJECT(pact2_key_data);
alignas(16) u8 pact3_head_table[12];
PC_DATA_OBJECT(pact3_head_table);
alignas(16) u8 pact3_key_data[3694];
PC_DATA_OBJECT(pact3_key_data);
alignas(16) u8 pact4_head_table[12];
PC_DATA_OBJECT(pact4_head_table);
alignas(16) u8 pact4_key_data[3680];
PC_DATA_OBJECT(pact4_key_data);
