// The shop building in its four sizes. The small shop works its hinged door
// itself; the three larger sizes share one automatic door.
#include "ac_shop.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"
#include "services/m_lib.h"
#include "ac_structure_data.h"
#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"

// Runs four shop buildings with one set of actor functions: the actor's id gives a size, and the
// size picks a row in the tables of distances, ground, shadows, doors and lights. A static
// initialiser joins those rows into aSHOP_family, which the constructor, the move and the draw
// read through family_of. Each frame the door's current action looks at the shop's state and the
// player's place, then opens or closes the door, walks the player in or starts a talk at a shut
// door. The smallest size has its own move function, while the others use the shared one. Drawing
// goes through two joint callbacks that tint the frame and the window by the light level.
s32 (*aSHOP_shop_state)(void) = mSP_ShopOpen;
// These three hooks may be null. Without a shop state the shop counts as shut, without a lottery
// hook no day is a lottery day, and without a first-job hook the ordinary light rule applies.
s32 (*aSHOP_lottery_day)(void) = mSP_CheckFukubikiDay;
s32 (*aSHOP_first_job)(void) = mEv_CheckArbeit;

Door_data aSHOP_entry_door[aSHOP_SIZE_NUM] = {
    {9, 4, 0, 0, {160, 0, 300}, 0, 1},
    {23, 4, 0, 0, {320, 0, 300}, 0, 1},
    {24, 4, 0, 0, {320, 0, 460}, 0, 1},
    {25, 4, 0, 0, {320, 0, 540}, 0, 1},
};

namespace {

constexpr s16 LIGHT_FULL = 0x3FFF;
// Added or taken per frame: from dark to LIGHT_FULL (16383) takes about 52 frames, or about 103
// with the step for a knock.
constexpr s16 LIGHT_STEP = 320;
constexpr s16 LIGHT_STEP_KNOCKED = 160;
// Halfway between 0x4000 and 0x8000, the limits within which the player counts as facing the door.
constexpr s16 DOOR_WALK_ANGLE = 0x6000;
constexpr s32 TALK_SHUT_DOOR = mDemo_TYPE_TALK;

// Per size: the points from the world position and the distances.
struct Size {
    f32 check_x, check_z;      // door hit check point
    f32 approach_x, approach_z;
    f32 in_position;           // squared distances
    // Measured from the same approach point as in_position, but without regard to where the player
    // faces.
    f32 near;                  // 0: the size has no near range
    f32 walk_x, walk_z;
};
// The limits are squared: 550 is a radius of about 23.5, 260 about 16 and 800 about 28. Rows
// follow the size numbers.
const Size kSize[aSHOP_SIZE_NUM] = {
    {-40.0f, 40.0f, -38.0f, 42.0f, 550.0f, 0.0f, -50.0f, 50.0f},
    {-20.0f, 60.0f, -14.0f, 76.0f, 260.0f, 800.0f, -25.0f, 82.5f},
    {-40.0f, 80.0f, -38.0f, 96.0f, 240.0f, 820.0f, -45.0f, 102.5f},
    {-40.0f, 80.0f, -38.0f, 96.0f, 240.0f, 820.0f, -45.0f, 102.5f},
};

// ---- raised ground: explicit unit lists, from the unit centre -------------------------

#define FLAT(h) {100, {h, h, h, h, h}, 0}
// One corner is given as 0 where the raised ground runs down to its surroundings: SLOPE(12, 12, 0,
// 12, 12) lowers only b.
#define SLOPE(c, a, b, d, e) {100, {c, a, b, d, e}, 1}

// Row for row the partner of kSmallGround: row 3, {-40, 40}, is FLAT(12). A row added or moved in
// one must be added or moved in the other, and the lengths are repeated in FamilyInit's count
// table.
const s16 kSmallUnits[12][2] = {
    {-40, 80}, {0, 80}, {-80, 40}, {-40, 40}, {0, 40}, {40, 40},
    {-80, 0},  {-40, 0}, {0, 0},   {40, 0},   {-40, -40}, {0, -40},
};
const struct mCoBG_unit_offset kSmallGround[12] = {
    SLOPE(12, 12, 0, 12, 12), SLOPE(12, 12, 12, 0, 12), SLOPE(12, 12, 0, 12, 12), FLAT(12),
    FLAT(12),                 SLOPE(12, 12, 12, 0, 12), SLOPE(12, 0, 12, 12, 12), FLAT(12),
    FLAT(12),                 SLOPE(12, 12, 12, 12, 0), SLOPE(12, 0, 12, 12, 12), SLOPE(12, 12, 12, 12, 0),
};

const s16 kConveniUnits[17][2] = {
    {-40, 80},  {0, 80},   {-80, 40},   {-40, 40},  {0, 40},   {40, 40},   {-120, 0},   {-80, 0}, {-40, 0},
    {0, 0},     {40, 0},   {-120, -40}, {-80, -40}, {-40, -40}, {0, -40},  {-80, -80}, {-40, -80},
};
// Pairs with kConveniUnits. Row 1, the unit at {0, 80}, stands at 20 while the floor behind it is
// 12.
const struct mCoBG_unit_offset kConveniGround[17] = {
    SLOPE(12, 12, 0, 12, 12), FLAT(20),  SLOPE(12, 12, 0, 12, 12), FLAT(12), FLAT(12),
    SLOPE(12, 12, 12, 0, 12), SLOPE(12, 12, 0, 12, 12), FLAT(12), FLAT(12), FLAT(12),
    SLOPE(12, 12, 12, 12, 0), SLOPE(12, 0, 12, 12, 12), FLAT(12), FLAT(12),
    SLOPE(12, 12, 12, 12, 0), SLOPE(12, 0, 12, 12, 12), SLOPE(12, 12, 12, 12, 0),
};

// The supermarket and the department store stand on the same 24 units.
const s16 kLargeUnits[24][2] = {
    {-40, 80},  {0, 80},    {-80, 40},  {-40, 40},  {0, 40},    {40, 40},  {-120, 0},  {-80, 0},
    {-40, 0},   {0, 0},     {40, 0},    {80, 0},    {-120, -40}, {-80, -40}, {-40, -40}, {0, -40},
    {40, -40},  {80, -40},  {-80, -80}, {-40, -80}, {0, -80},   {40, -80}, {-40, -120}, {0, -120},
};
// The units from x = 0 to 80 in the rows at z = 0 and -40 stand at 18, the rest at 12. Those at
// {0, 0} and {0, -40} join the two levels with one corner at 12, so they are written out instead
// of using a macro.
const struct mCoBG_unit_offset kSuperGround[24] = {
    SLOPE(12, 12, 0, 12, 12), SLOPE(12, 12, 12, 0, 12), SLOPE(12, 12, 0, 12, 12), FLAT(12), FLAT(12),
    SLOPE(12, 12, 12, 0, 12), SLOPE(12, 12, 0, 12, 12), FLAT(12), FLAT(12),
    {100, {18, 18, 12, 18, 18}, 0}, FLAT(18), SLOPE(18, 18, 18, 0, 18), SLOPE(12, 0, 12, 12, 12), FLAT(12),
    FLAT(12), {100, {18, 12, 18, 18, 18}, 0}, FLAT(18), SLOPE(18, 18, 18, 18, 0), SLOPE(12, 0, 12, 12, 12),
    FLAT(12), FLAT(12), SLOPE(12, 12, 12, 12, 0), SLOPE(12, 0, 12, 12, 12), SLOPE(12, 12, 12, 12, 0),
};
// Same units as the table above. The part at x = -40 and 0 from z = 80 back to 0 stands at 20 and
// the rest at 15; {-40, 0} and {0, 0} each drop one corner to 15 where the levels meet.
const struct mCoBG_unit_offset kDepartGround[24] = {
    SLOPE(20, 20, 0, 20, 20), SLOPE(20, 20, 20, 0, 20), SLOPE(15, 15, 0, 15, 15), FLAT(20), FLAT(20),
    SLOPE(15, 15, 15, 0, 15), SLOPE(15, 15, 0, 15, 15), FLAT(15), {100, {20, 15, 20, 20, 20}, 0},
    {100, {20, 20, 20, 20, 15}, 0}, FLAT(15), SLOPE(15, 15, 15, 0, 15), SLOPE(15, 0, 15, 15, 15), FLAT(15),
    FLAT(15), FLAT(15), FLAT(15), SLOPE(15, 15, 15, 15, 0), SLOPE(15, 0, 15, 15, 15), FLAT(15), FLAT(15),
    SLOPE(15, 15, 15, 15, 0), SLOPE(15, 0, 15, 15, 15), SLOPE(15, 15, 15, 15, 0),
};

#undef FLAT
#undef SLOPE

// One flag per shadow vertex, in vertex order. The length must agree with the count in kShadow and
// with the vertex array below.
const u8 kShadowSmall[8] = {1, 0, 1, 0, 1, 0, 0, 1};
const u8 kShadowConveni[12] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0};
const u8 kShadowSuper[8] = {1, 0, 0, 1, 1, 0, 1, 0};
const u8 kShadowDepart[12] = {0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0};
}  // namespace

// The shadows' vertices and lists, as many vertices as each shadow moves.
alignas(16) Vtx obj_shop1_shadow_v[8];
alignas(16) Vtx obj_shop2_shadow_v[12];
alignas(16) Vtx obj_shop3_shadow_v[8];
alignas(16) Vtx obj_shop4_shadow_v[12];
PC_DATA_OBJECT(obj_shop1_shadow_v);
PC_DATA_OBJECT(obj_shop2_shadow_v);
PC_DATA_OBJECT(obj_shop3_shadow_v);
PC_DATA_OBJECT(obj_shop4_shadow_v);
aSTR_DISC_MODEL(obj_shop1_shadowT_model);
aSTR_DISC_MODEL(obj_shop2_shadowT_model);
aSTR_DISC_MODEL(obj_shop3_shadowT_model);
aSTR_DISC_MODEL(obj_shop4_shadowT_model);

namespace {

const Structure_shadow_data kShadow[aSHOP_SIZE_NUM] = {
    {8, kShadowSmall, 60.0f, obj_shop1_shadow_v, obj_shop1_shadowT_model},
    {12, kShadowConveni, 60.0f, obj_shop2_shadow_v, obj_shop2_shadowT_model},
    {8, kShadowSuper, 60.0f, obj_shop3_shadow_v, obj_shop3_shadowT_model},
    {12, kShadowDepart, 60.0f, obj_shop4_shadow_v, obj_shop4_shadowT_model},
};

// The families keep pointers into these rows, so they have to live as long as the program.
aSTR_door_row door_rows[aSHOP_SIZE_NUM][aSTR_ACTION_DOOR7_NUM];

// The player only while it exists.
Actor* player_of(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? &player->actor : nullptr;
}

// A sale counts as open, through aSHOP_is_open_state.
s32 shop_open() { return aSHOP_shop_state != nullptr ? aSHOP_is_open_state(aSHOP_shop_state()) : 0; }

s32 knocked() { return common_data.shop_door_knocked != 0 ? 1 : 0; }
// Used for closing, where an earlier knock counts as well; opening looks at the current knock
// alone.
s32 knocked_or_before() { return (common_data.shop_door_knocked | common_data.shop_door_knocked_before) != 0 ? 1 : 0; }

void play_se(Structure_actor* s, u16 se) {
    if (aSTR_sound_trg != nullptr) aSTR_sound_trg(se, &s->actor.world.position);
}

// An unknown id falls back to the small shop's row, so the result is never null.
const Structure_family* family_of(const Structure_actor* s) {
    const s32 size = aSHOP_size_of(s);
    return size >= 0 ? &aSHOP_family[size] : &aSHOP_family[aSHOP_SIZE_SMALL];
}

void setup(Structure_actor* s, s32 action) { aSTR_setup_action(s, family_of(s), action); }

// Handed to mDemo_Request as the talk's setup. It reads the state, the lottery day and the clock
// when it runs, not when the talk was requested.
void talk_setup(Actor* actor) {
    const auto* s = reinterpret_cast<const Structure_actor*>(actor);
    const s32 size = aSHOP_size_of(s);
    const s32 state = aSHOP_shop_state != nullptr ? aSHOP_shop_state() : mSP_STATE_NOT_OPEN;
    const s32 lottery = aSHOP_lottery_day != nullptr ? aSHOP_lottery_day() : 0;
    // Static so that the array outlives this call.
    static const u8 colour[4] = {145, 60, 40, 255};
    mDemo_Set_msg_num(aSHOP_close_message(size < 0 ? 0 : size, state, lottery, common_data.time.now_sec));
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(colour);
}

void request_talk(Structure_actor* s) { mDemo_Request(TALK_SHUT_DOOR, &s->actor, talk_setup); }

// The target takes the player's own height, so only x and z come from the table. Without a player
// neither the shop status nor the walk is touched.
void request_walk(Structure_actor* s, Game_play* play) {
    Actor* player = player_of(play);
    if (player == nullptr) return;
    mSP_SetTanukiShopStatus();
    const xyz_t target = aSHOP_door_walk_target(s, player->world.position.y);
    aSTR_request_door_walk(s, play, family_of(s), &target, DOOR_WALK_ANGLE);
}

// ---- the small shop -----------------------------------------------------------------------

void small_close_wait(Structure_actor* s, Game_play* play) {
    // Nothing changes while the talk at the door is running, so the door cannot open in the middle
    // of it.
    if (mDemo_Check(TALK_SHUT_DOOR, &s->actor)) return;
    if (shop_open()) {
        // The small shop opens as soon as its state allows, whether or not the player is near. A
        // sound is played here only when the player has knocked.
        if (knocked()) {
            play_se(s, aSHOP_SE_KNOCK_OPEN);
            setup(s, aSTR_ACTION_OPEN_DOOR_SLOW);
        } else {
            setup(s, aSTR_ACTION_OPEN_DOOR);
        }
        return;
    }
    if (aSHOP_check_player(s, play)) request_talk(s);
}

void small_open_wait(Structure_actor* s, Game_play* play) {
    // While the player is moving through the door the state is held, so the door does not shut on
    // him.
    if (mPlib_check_player_actor_main_index_OutDoorMove(play)) return;
    if (shop_open()) {
        // Both tests are needed: the first for place and facing, the second for actually walking.
        // Standing at the open door does not take the player in.
        if (aSHOP_check_player(s, play) && aSHOP_check_player2(play)) request_walk(s, play);
        return;
    }
    if (knocked_or_before()) {
        play_se(s, aSHOP_SE_KNOCK_CLOSE);
        setup(s, aSTR_ACTION_CLOSE_DOOR_SLOW);
    } else {
        play_se(s, aSHOP_SE_CLOSE);
        setup(s, aSTR_ACTION_CLOSE_DOOR);
    }
}

void small_close_door(Structure_actor* s, Game_play*) {
    // Waits until the animation reports 1. shop_move stores that result before it calls the
    // process, so the value is this frame's own.
    if (s->keyframe_result != 1) return;
    play_se(s, aSHOP_SE_SHUT);
    setup(s, aSTR_ACTION_CLOSE_WAIT);
}

// ---- the larger sizes ------------------------------------------------------------------------

void large_close_wait(Structure_actor* s, Game_play* play) {
    if (mDemo_Check(TALK_SHUT_DOOR, &s->actor)) return;
    // Taken before the state test because both branches use it: the door opens for a player who is
    // near or in position, while the talk needs him in position and so facing the door.
    const s32 at = aSHOP_check_player(s, play);
    if (shop_open()) {
        // Unlike the small shop, an open shop of these sizes keeps its door shut until somebody
        // comes.
        if (at != aSHOP_PLAYER_AWAY) setup(s, knocked() ? aSTR_ACTION_OPEN_DOOR_SLOW : aSTR_ACTION_OPEN_DOOR);
        return;
    }
    if (at == aSHOP_PLAYER_IN_POSITION) request_talk(s);
}

void large_request_close(Structure_actor* s) {
    setup(s, knocked_or_before() ? aSTR_ACTION_CLOSE_DOOR_SLOW : aSTR_ACTION_CLOSE_DOOR);
}

void large_open_wait(Structure_actor* s, Game_play* play) {
    if (mPlib_check_player_actor_main_index_OutDoorMove(play)) return;
    if (shop_open()) {
        const s32 at = aSHOP_check_player(s, play);
        // In position but standing still leaves the door open, as does being near. Going out of
        // range, or the shop shutting, falls through to the close below.
        if (at == aSHOP_PLAYER_IN_POSITION) {
            if (aSHOP_check_player2(play)) request_walk(s, play);
            return;
        }
        if (at == aSHOP_PLAYER_NEAR) return;
    }
    large_request_close(s);
}

// ---- both ------------------------------------------------------------------------------------

void close_door(Structure_actor* s, Game_play* play) {
    if (aSHOP_size_of(s) == aSHOP_SIZE_SMALL) {
        small_close_door(s, play);
    } else {
        aSTR_door_moving(s, family_of(s), aSTR_ACTION_CLOSE_WAIT);
    }
}
void open_door(Structure_actor* s, Game_play*) { aSTR_door_moving(s, family_of(s), aSTR_ACTION_OPEN_WAIT); }
void into_wait(Structure_actor* s, Game_play* play) { aSTR_into_wait(s, play, family_of(s)); }

s32 small_is_open(Structure_actor*, Game_play*) { return shop_open(); }

// Lit only at night. The light also stays on while the player is being taken in, except when the
// first-job check gives 1; then only an open shop is lit.
s32 small_light(Structure_actor* s, Game_play*) {
    const s32 night = aSTR_is_night(common_data.time.now_sec);
    if (aSHOP_first_job != nullptr && aSHOP_first_job() == 1) return night && shop_open();
    return night && (shop_open() || s->action == aSTR_ACTION_INTO_WAIT);
}
// No test for night here: these sizes are lit by day too while they are open.
s32 large_light(Structure_actor* s, Game_play*) { return shop_open() || s->action == aSTR_ACTION_INTO_WAIT; }

// The point tested for a knock lies beside the building's centre: for the small shop at x - 40 and
// z + 40.
void start_door_check(Structure_actor* s, Game_play*) {
    const Size& z = kSize[aSHOP_size_of(s) < 0 ? 0 : aSHOP_size_of(s)];
    const xyz_t door = {s->actor.world.position.x + z.check_x, s->actor.world.position.y,
                        s->actor.world.position.z + z.check_z};
    mSP_start_check_door(&s->actor, &door);
}
void run_door_check(Structure_actor* s, Game_play* play) { mSP_checking_door(&play->game, &s->actor); }
void end_door_check(Structure_actor*, Game_play*) { mSP_end_check_door(); }

// Builds the four families from parallel tables indexed by size, so a new size needs a value in
// each of them. The models are not set here; families_ready adds them afterwards.
struct FamilyInit {
    Structure_family families[aSHOP_SIZE_NUM];
    FamilyInit() {
        // Ordered by action number, since the table is indexed that way. The last two entries are
        // the slow doors and reuse the normal handlers.
        static const aSTR_PROCESS_PROC small[aSTR_ACTION_DOOR7_NUM] = {
            small_close_wait, small_open_wait, close_door, open_door, into_wait, open_door, close_door};
        static const aSTR_PROCESS_PROC large[aSTR_ACTION_DOOR7_NUM] = {
            large_close_wait, large_open_wait, close_door, open_door, into_wait, open_door, close_door};
        aSTR_door7_table(door_rows[aSHOP_SIZE_SMALL], small, 0.0875f);
        // Must follow the table call, which fills the row this changes.
        door_rows[aSHOP_SIZE_SMALL][aSTR_ACTION_CLOSE_DOOR_SLOW].speed = 0.125f;
        for (s32 k = aSHOP_SIZE_CONVENI; k < aSHOP_SIZE_NUM; k++) {
            aSTR_door7_table(door_rows[k], large, 0.2125f);
            // These sizes take their door sounds from the rows; the small shop plays its own from
            // its handlers through play_se.
            door_rows[k][aSTR_ACTION_CLOSE_DOOR].se = aSHOP_SE_SLIDE_CLOSE;
            door_rows[k][aSTR_ACTION_OPEN_DOOR].se = aSHOP_SE_SLIDE_OPEN;
            door_rows[k][aSTR_ACTION_OPEN_DOOR_SLOW].se = aSHOP_SE_SLIDE_KNOCK_OPEN;
            door_rows[k][aSTR_ACTION_CLOSE_DOOR_SLOW].se = aSHOP_SE_SLIDE_KNOCK_CLOSE;
        }
        static const f32 offset[aSHOP_SIZE_NUM][2] = {{-20, 20}, {-40, 0}, {-20, -20}, {-20, -20}};
        static const f32 exit_point[aSHOP_SIZE_NUM][2] = {
            {-68.29f, 68.29f}, {-42.0f, 98.57f}, {-62.0f, 118.57f}, {-62.0f, 118.57f}};
        static const f32 cull[aSHOP_SIZE_NUM] = {550, 550, 600, 600};
        static const f32 talk[aSHOP_SIZE_NUM] = {80, 100, 120, 120};
        static const u16 door_item[aSHOP_SIZE_NUM] = {0xF10A, 0xF10B, 0xF10C, 0xF10D};
        static const s16 pal[aSHOP_SIZE_NUM] = {37, 38, 39, 40};
        static const s32 frame_joint[aSHOP_SIZE_NUM] = {5, 1, 1, 5};
        static const s32 window_joint[aSHOP_SIZE_NUM] = {6, 6, 7, 8};
        for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
            Structure_family& f = families[k];
            // Clears the row first, so fields not set below hold zero or null.
            f = Structure_family{};
            f.door_table = door_rows[k];
            f.door_num = aSTR_ACTION_DOOR7_NUM;
            f.offset_x = offset[k][0];
            f.offset_z = offset[k][1];
            f.cull_width = cull[k];
            f.cull_radius = cull[k];
            f.talk_distance = talk[k];
            f.is_open = k == aSHOP_SIZE_SMALL ? small_is_open : nullptr;
            f.ctrl_light = k == aSHOP_SIZE_SMALL ? small_light : large_light;
            f.float_light = k == aSHOP_SIZE_SMALL ? 0 : 1;
            f.start_door_check = start_door_check;
            f.run_door_check = run_door_check;
            f.end_door_check = end_door_check;
            f.door_item = door_item[k];
            // The exit point is given from the moved position.
            f.exit_x = offset[k][0] + exit_point[k][0];
            // The small shop's exit is at x = -20 - 68.29 = -88.29 and z = 20 + 68.29 = 88.29 from
            // the place given to the actor.
            f.exit_z = offset[k][1] + exit_point[k][1];
            f.exit_direction = 7;
            f.exit_arg = 3;
            f.exit_music_wipe = 1;
            f.entry_door = &aSHOP_entry_door[k];
            f.pal_no = pal[k];
            f.frame_joint = frame_joint[k];
            f.frame_env = k == aSHOP_SIZE_SMALL ? 1 : 0;
            f.frame_alpha = 0;
            f.light_rgb[0] = 255;
            f.light_rgb[1] = 255;
            // The same colours are written out again in shop_draw_before and shop_draw_after, so a
            // change of tint has to be made there too.
            f.light_rgb[2] = k == aSHOP_SIZE_SMALL ? 150 : 220;
            f.round_light = k == aSHOP_SIZE_SMALL ? 0 : 1;
            f.window_joint = window_joint[k];
            f.window_xlu = k == aSHOP_SIZE_SMALL ? 0 : 1;
            f.shadow = &kShadow[k];
            f.shadow_flag = 0;
        }
        const char* file[aSHOP_SIZE_NUM] = {"src/actor/ac_shop_move", "src/actor/ac_conveni_move",
                                             "src/actor/ac_super_move", "src/actor/ac_depart_move"};
        const struct mCoBG_unit_offset* table[aSHOP_SIZE_NUM] = {kSmallGround, kConveniGround, kSuperGround,
                                                                  kDepartGround};
        const s16(*list[aSHOP_SIZE_NUM])[2] = {kSmallUnits, kConveniUnits, kLargeUnits, kLargeUnits};
        // The lengths of the unit lists above, which the pointers no longer carry.
        const s32 count[aSHOP_SIZE_NUM] = {12, 17, 24, 24};
        for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
            // Both slots get the same table, so the ground is the same whichever one is used.
            families[k].ground.table[0] = table[k];
            families[k].ground.table[1] = table[k];
            families[k].ground.list = list[k];
            families[k].ground.count = count[k];
            families[k].ground.file = file[k];
        }
    }
};

// ---- the actor functions ---------------------------------------------------------------------

Structure_actor* as_shop(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

// Moves ivalue2 towards full or dark by a fixed step, through an s16 because chase_s works on one.
// The slow step applies only while lighting up after a knock; going dark uses the normal one.
void small_light_chase(Structure_actor* s, Game_play* play) {
    const bool lit = small_light(s, play) != 0;
    s16 value = (s16)s->ivalue2;
    chase_s(&value, lit ? LIGHT_FULL : 0, lit && knocked() ? LIGHT_STEP_KNOCKED : LIGHT_STEP);
    s->ivalue2 = value;
}

void shop_move(Actor* a, Game_play* play) {
    Structure_actor* s = as_shop(a);
    const Structure_family* f = family_of(s);
    if (aSHOP_size_of(s) != aSHOP_SIZE_SMALL) {
        aSTR_base_move(s, play, f);
        return;
    }
    // The order matters: the process reads the animation's result, and the light looks at the
    // action the process may just have changed.
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    if (s->process != nullptr) s->process(s, play);
    small_light_chase(s, play);
    run_door_check(s, play);
}

void shop_ct(Actor* a, Game_play* play) { aSTR_base_ct(as_shop(a), play, family_of(as_shop(a))); }
void shop_dt(Actor* a, Game_play* play) { aSTR_base_dt(as_shop(a), play, family_of(as_shop(a))); }
// This stands in the move slot of the profiles and passes shop_move on as the function for the
// later frames.
void shop_init(Actor* a, Game_play* play) { aSTR_base_init(as_shop(a), play, family_of(as_shop(a)), shop_move); }
// ---- drawing: the windows' colours differ between the small shop and the
// larger sizes, so the shops draw with their own joint callbacks.

u32 rgba(u32 r, u32 g, u32 b, u32 al) { return (r << 24) | (g << 16) | (b << 8) | al; }

// Carries both pointers through the single argument the joint callbacks get. It lives on
// shop_draw's stack, so nothing may keep it after the draw.
struct DrawContext {
    Structure_actor* shop;
    Game_play* play;
};

int shop_draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    Structure_actor* s = c->shop;
    const Structure_family* f = family_of(s);
    // The light level scales the colours below; at 0 the shop is dark.
    const f32 l = aSTR_light_level(s, f);
    Graph* graph = c->play->game.graph;
    if (joint == f->frame_joint) {
        if (aSHOP_size_of(s) == aSHOP_SIZE_SMALL) {
            // The small shop scales the colour itself: a level of 0.5 gives 127, 127, 75.
            const u32 rg = (u32)(255.0f * l), b = (u32)(150.0f * l);
            gfx_buf_append(gfx_buf_opaque(graph), 0xFB000000u, rgba(rg, rg, b, 0));
        } else {
            // The larger sizes keep the colour fixed and put the level in the low bits of the
            // command, rounded: 0.5 gives 128.
            gfx_buf_append(gfx_buf_opaque(graph), 0xFA000000u | (u32)(255.0f * l + 0.5f), rgba(255, 255, 220, 0));
        }
    }
    // The department store's highlight follows its frame joint.
    if (joint == 1 && aSHOP_size_of(s) == aSHOP_SIZE_DEPART) {
        xyz_t at;
        Matrix_Position_Zero(&at);
        Setpos_HiliteReflect_xlu_init(&at, c->play);
    }
    // Keeps the skeleton from drawing its own window; shop_draw_after draws the family's window
    // model for the season instead.
    if (joint == f->window_joint) *model = nullptr;
    return 1;
}

void shop_draw_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    Structure_actor* s = c->shop;
    const Structure_family* f = family_of(s);
    if (joint != f->window_joint) return;
    Graph* graph = c->play->game.graph;
    // Taken here because the current matrix is still the window joint's.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    const f32 l = aSTR_light_level(s, f);
    const bool lit = l > 0.0f;
    THA_GA* buf;
    if (aSHOP_size_of(s) == aSHOP_SIZE_SMALL) {
        buf = gfx_buf_shadow(graph);
        _texture_z_light_fog_prim_shadow(graph);
        // The small shop's window goes into the shadow list. A level of 0.5 puts 60 in the
        // command; unlit, the colour is black with full alpha, while the larger sizes use zero
        // alpha.
        gfx_buf_append(buf, 0xFA000000u | (lit ? (u32)(120.0f * l) : 0u), lit ? rgba(255, 255, 150, 255) : 255u);
    } else {
        buf = gfx_buf_translucent(graph);
        _texture_z_light_fog_prim_xlu(graph);
        gfx_buf_append(buf, 0xFA000000u | (lit ? (u32)(120.0f * l + 0.5f) : 0u), lit ? rgba(255, 255, 220, 0) : 0u);
    }
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    // Season 3 is winter, whose model is in slot 1; the other seasons share slot 0.
    Gfx* window = f->window_model[s->season == 3 ? 1 : 0];
    if (disc_list_fits(window)) gfx_buf_append(buf, 0xDE000000u, gfx_addr(window));
}

void shop_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as_shop(a);
    const Structure_family* f = family_of(s);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;  // tried again next frame
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(f->pal_no) : nullptr;
    _texture_z_light_fog_prim_npc(graph);
    // The department store's highlight is written to the translucent list while its joints are
    // drawn, so that list has to be set up first.
    if (aSHOP_size_of(s) == aSHOP_SIZE_DEPART) _texture_z_light_fog_prim_xlu(graph);
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    DrawContext context = {s, play};
    // The calls set up above, palette included, must be in the list before the joints that use
    // them.
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, shop_draw_before, shop_draw_after, &context);
    // The small shop sets the shadow list up in shop_draw_after, where its window goes; the larger
    // windows use the translucent list, so it is done here before the shadow.
    if (aSHOP_size_of(s) != aSHOP_SIZE_SMALL) _texture_z_light_fog_prim_shadow(graph);
    if (f->shadow != nullptr) aSTR_draw_shadow(play, *f->shadow, f->shadow_flag);
}

}  // namespace

// Empty until families_ready, further down, has run. Static initialisers in other source files
// cannot count on its contents.
Structure_family aSHOP_family[aSHOP_SIZE_NUM];

// The four shops' skeletons, door animations and window models, summer and
// winter, come with the game data.
#define aSHOP_MODELS(season, n)                           \
    aSTR_DISC_SKELETON(cKF_bs_r_obj_##season##_shop##n); \
    aSTR_DISC_ANIME(cKF_ba_r_obj_##season##_shop##n);    \
    aSTR_DISC_MODEL(obj_##season##_shop##n##_window_model);
aSHOP_MODELS(s, 1)
aSHOP_MODELS(w, 1)
aSHOP_MODELS(s, 2)
aSHOP_MODELS(w, 2)
aSHOP_MODELS(s, 3)
aSHOP_MODELS(w, 3)
aSHOP_MODELS(s, 4)
aSHOP_MODELS(w, 4)
#undef aSHOP_MODELS

namespace {
// Runs once at start-up, and its value only gives the lambda a reason to run. In each pair of
// models slot 0 is summer and slot 1 winter.
const bool families_ready = [] {
    static FamilyInit init;
    cKF_Skeleton_R* const skeletons[aSHOP_SIZE_NUM][2] = {{&cKF_bs_r_obj_s_shop1, &cKF_bs_r_obj_w_shop1},
                                                            {&cKF_bs_r_obj_s_shop2, &cKF_bs_r_obj_w_shop2},
                                                            {&cKF_bs_r_obj_s_shop3, &cKF_bs_r_obj_w_shop3},
                                                            {&cKF_bs_r_obj_s_shop4, &cKF_bs_r_obj_w_shop4}};
    cKF_Animation_R* const doors[aSHOP_SIZE_NUM][2] = {{&cKF_ba_r_obj_s_shop1, &cKF_ba_r_obj_w_shop1},
                                                        {&cKF_ba_r_obj_s_shop2, &cKF_ba_r_obj_w_shop2},
                                                        {&cKF_ba_r_obj_s_shop3, &cKF_ba_r_obj_w_shop3},
                                                        {&cKF_ba_r_obj_s_shop4, &cKF_ba_r_obj_w_shop4}};
    Gfx* const windows[aSHOP_SIZE_NUM][2] = {{obj_s_shop1_window_model, obj_w_shop1_window_model},
                                             {obj_s_shop2_window_model, obj_w_shop2_window_model},
                                             {obj_s_shop3_window_model, obj_w_shop3_window_model},
                                             {obj_s_shop4_window_model, obj_w_shop4_window_model}};
    for (s32 k = 0; k < aSHOP_SIZE_NUM; k++) {
        // The whole row is copied first; copying it after the loop below would wipe the model
        // pointers.
        aSHOP_family[k] = init.families[k];
        for (s32 w = 0; w < 2; w++) {
            aSHOP_family[k].skeleton[w] = skeletons[k][w];
            aSHOP_family[k].door_anime[w] = doors[k][w];
            aSHOP_family[k].window_model[w] = windows[k][w];
        }
    }
    return true;
}();
}  // namespace

// The four profiles share their functions, so the id is what tells the sizes apart at run time
// through aSHOP_size_of.
Actor_profile actor_profile_42 = {aSHOP_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5804, 3, {}, sizeof(Structure_actor),
                                  shop_ct, shop_dt, shop_init, shop_draw, nullptr};
Actor_profile actor_profile_95 = {aCNV_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5805, 3, {}, sizeof(Structure_actor),
                                  shop_ct, shop_dt, shop_init, shop_draw, nullptr};
Actor_profile actor_profile_96 = {aSPR_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5806, 3, {}, sizeof(Structure_actor),
                                  shop_ct, shop_dt, shop_init, shop_draw, nullptr};
Actor_profile actor_profile_97 = {aDPT_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5807, 3, {}, sizeof(Structure_actor),
                                  shop_ct, shop_dt, shop_init, shop_draw, nullptr};
extern Actor_profile Shop_Profile __attribute__((alias("actor_profile_42")));
extern Actor_profile Conveni_Profile __attribute__((alias("actor_profile_95")));
extern Actor_profile Super_Profile __attribute__((alias("actor_profile_96")));
extern Actor_profile Depart_Profile __attribute__((alias("actor_profile_97")));

// Gives -1 for an id that is not a shop. Callers must handle that before using it as an index, and
// here they fall back to the small shop.
s32 aSHOP_size_of(const Structure_actor* s) {
    switch (s->actor.id) {
        case aSHOP_PROFILE:
            return aSHOP_SIZE_SMALL;
        case aCNV_PROFILE:
            return aSHOP_SIZE_CONVENI;
        case aSPR_PROFILE:
            return aSHOP_SIZE_SUPER;
        case aDPT_PROFILE:
            return aSHOP_SIZE_DEPART;
        default:
            return -1;
    }
}

s32 aSHOP_is_open_state(s32 state) { return (state == mSP_STATE_OPEN || state == mSP_STATE_SALE) ? 1 : 0; }

s32 aSHOP_close_message(s32 size, s32 state, s32 lottery_day, s32 now_sec) {
    static const s32 closed[aSHOP_SIZE_NUM] = {1997, 1998, 1999, 2000};
    static const s32 sale_soon[aSHOP_SIZE_NUM] = {2001, 2002, 2003, 2004};
    // An out-of-range size gets the small shop's messages.
    if (size < 0 || size >= aSHOP_SIZE_NUM) size = aSHOP_SIZE_SMALL;
    if (lottery_day) {
        // 21599 is 5:59:59, so even on a lottery day the shop gives its ordinary closed message
        // before 6:00. From then on the size no longer matters: at 8:00 a shop not yet open
        // answers 2006, one in another state 2007.
        if (now_sec <= 21599) return closed[size];
        return state == mSP_STATE_NOT_OPEN ? 2006 : 2007;
    }
    switch (state) {
        case mSP_STATE_RENEWAL:
            return 2008;
        case mSP_STATE_SALE_SOON:
            // The sale notice differs by size, 2002 for size 1 for example, while the renewal and
            // sale-over messages are shared.
            return sale_soon[size];
        case mSP_STATE_SALE_OVER:
            return 2009;
        default:
            // Every other state, open ones included, is the size's own closed message.
            return closed[size];
    }
}

s32 aSHOP_check_player(Structure_actor* s, Game_play* play) {
    Actor* player = player_of(play);
    if (player == nullptr) return aSHOP_PLAYER_AWAY;
    const s32 size = aSHOP_size_of(s) < 0 ? 0 : aSHOP_size_of(s);
    const Size& z = kSize[size];
    const f32 dx = player->world.position.x - (s->actor.world.position.x + z.approach_x);
    const f32 dz = player->world.position.z - (s->actor.world.position.z + z.approach_z);
    const f32 d2 = dx * dx + dz * dz;
    // Read as unsigned, the angles between 0x4000 and 0x8000 form one range; both ends are
    // excluded.
    const u16 facing = (u16)player->shape_info.rot.y;
    const bool facing_door = facing > 0x4000 && facing < 0x8000;
    // With a size 1 shop at the origin the approach point is (-14, 76). A player at (-14, 60) has
    // a squared distance of 256, under 260, so he is in position if he faces the door; if not, 256
    // is still under 800 and he is near.
    if (facing_door && d2 < z.in_position) return size == aSHOP_SIZE_SMALL ? 1 : aSHOP_PLAYER_IN_POSITION;
    if (size != aSHOP_SIZE_SMALL && d2 < z.near) return aSHOP_PLAYER_NEAR;
    return aSHOP_PLAYER_AWAY;
}

s32 aSHOP_check_player2(Game_play* play) {
    Actor* player = player_of(play);
    if (player == nullptr) return 0;
    // Uses the direction of movement, where aSHOP_check_player uses the way the body faces, and
    // also asks for some speed.
    const u16 angle = (u16)player->world.angle.y;
    return (angle > 0x4000 && angle < 0x8000 && player->speed > 0.0f) ? 1 : 0;
}

// A small shop at x = 400, z = 600 gives a target of x = 350, z = 650 at the height passed in.
xyz_t aSHOP_door_walk_target(const Structure_actor* s, f32 y) {
    const Size& z = kSize[aSHOP_size_of(s) < 0 ? 0 : aSHOP_size_of(s)];
    return {s->actor.world.position.x + z.walk_x, y, s->actor.world.position.z + z.walk_z};
}
