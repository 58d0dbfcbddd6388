// The field signs (see ac_sign.h).
#include "ac_sign.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_controller.h"
#include "services/m_debug.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "libcq/qrand.h"
#include "submenu/m_needlework.h"
#include "submenu/m_submenu.h"
#include "submenu/submenu_neighbours.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include "player_records/m_private_types.h"

// Lets one actor stand for the signs lying in the field's item layer: it finds the one the player
// can read, runs the talk and the design menu, and draws the signs near the camera. Each move runs
// the current action, advances the slots that animate a sign going up or being taken, then marks
// in four block bitmaps which signs to draw. The draw step reads those marks, and so does the next
// move's search for a sign to read. Planting and taking come in from outside through the actor
// registered in the clip slot. A unit held by a slot is drawn from the slot and skipped by the
// marking, so the slot and the item layer must hand over in the same move.
void (*aSIGN_sound_trg)(u16 num, const xyz_t* pos) = sAdo_OngenTrgStart;

namespace {

// Starts out as a list holding just the end command, so calling it before the game data has filled
// it draws nothing.
struct Model {
    Gfx l[2];
    constexpr Model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};
// A display-list vertex as the lists hold it.
struct ShadowVtx {
    s16 x, y, z;
    u16 flag;
    s16 s, t;
    u8 cn[4];
};
// draw_shadow takes four display-list records from the buffer and writes four vertices into them;
// with another vertex size that count would be wrong.
static_assert(sizeof(ShadowVtx) == sizeof(Gfx), "a vertex takes one display-list record");

}  // namespace

// The posts of summer and winter, the board, the shadow and the blank
// board's texture come with the game data.
static Model obj_sign_s_model;
static Model obj_sign_w_model;
static Model write_model;
static Model obj_kanban_shadowT_model;
alignas(16) static ShadowVtx obj_kanban_shadow_v[4];
alignas(32) static u8 hakushi_tex[512];
alignas(32) static u16 hakushi_pal[16];
PC_DATA_OBJECT(obj_sign_s_model);
PC_DATA_OBJECT(obj_sign_w_model);
PC_DATA_OBJECT(write_model);
PC_DATA_OBJECT(obj_kanban_shadowT_model);
PC_DATA_OBJECT(obj_kanban_shadow_v);
PC_DATA_OBJECT(hakushi_tex);
PC_DATA_OBJECT(hakushi_pal);

Actor_profile actor_profile_194 = {
    aSIGN_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x30, 0, 411, {}, sizeof(Ac_Sign_actor),
    aSIGN_actor_ct,   aSIGN_actor_dt,  aSIGN_actor_move, aSIGN_actor_draw, nullptr,
};
// A second symbol for the same object, not a copy. The alias attribute needs its target defined in
// the same translation unit, so the two must stay together.
extern Actor_profile Ac_Sign_Profile __attribute__((alias("actor_profile_194")));

namespace {

constexpr u16 kButtonA = 0x8000;
constexpr s32 kMsgRead = 12388;
constexpr s32 kMsgVisitor = 12389;
constexpr u16 kRewriteSe = 1121;
constexpr u16 kPlantSe = 87;
constexpr s32 kDesignMenu = 23;
// Compared with a squared distance, so a sign can be read from less than 55 units away (55 * 55 =
// 3025).
constexpr f32 kTalkRange2 = 3025.0f;
const u8 kWindowColour[4] = {185, 60, 40, 255};
// Marks the shadow vertices that slide with the sun's shadow position; 1 and 2 stay put, so the
// shadow shears instead of moving as a whole. The order must match obj_kanban_shadow_v.
const u8 kShadowFlags[4] = {1, 0, 0, 1};

// A debug register overrides a default only while it is non-zero, so a register can't be used to
// set one of these values to 0.
s32 reg_or(s32 index, s32 fallback) {
    if (debug_mode == nullptr) return fallback;
    const s16 v = debug_mode->r[index];
    return v != 0 ? v : fallback;
}
s32 near_range() { return reg_or(2882, 5); }
s32 far_range() { return reg_or(2883, 7); }
f32 look_ahead() { return static_cast<f32>(reg_or(2884, 80)); }
f32 screen_margin() { return static_cast<f32>(reg_or(2885, 160)); }

Ac_Sign_actor* sign_actor() { return static_cast<Ac_Sign_actor*>(CLIP(aSIGN_CLIP_SLOT)); }

Msg_window* win() { return mMsg_Get_base_window_p(); }

// World position of a unit's centre, with the height taken from the ground there. The planting,
// reading and drawing code here all place a sign through this, so they agree on where it stands.
xyz_t unit_centre(s32 bx, s32 bz, s32 ux, s32 uz) {
    xyz_t c{};
    mFI_BkandUtNum2CenterWpos(&c, bx, bz, ux, uz);
    c.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(c, 0.0f);
    return c;
}

// Address of a unit's entry in the item layer, row by row: unit x 3, z 2 is entry 35. Null when
// the block has no item layer, which callers must check. Unit numbers must already lie in 0 to 15.
u16* unit_item(s32 bx, s32 bz, s32 ux, s32 uz) {
    Item_no* top = mFI_BkNumtoUtFGTop(bx, bz);
    return top != nullptr ? &top[uz * 16 + ux] : nullptr;
}

// Compares block and unit, unlike slot_on_unit_numbers, so planting or taking is refused only on
// the very unit a slot animates.
bool slot_on_unit(const Ac_Sign_actor* s, s32 bx, s32 bz, s32 ux, s32 uz) {
    for (const aSIGN_slot& sl : s->slots)
        if (sl.state != 0 && sl.block_x == bx && sl.block_z == bz && sl.unit_x == ux && sl.unit_z == uz) return true;
    return false;
}

// A slot with the same unit numbers in any block takes the unit over.
bool slot_on_unit_numbers(const Ac_Sign_actor* s, s32 ux, s32 uz) {
    for (const aSIGN_slot& sl : s->slots)
        if (sl.state != 0 && sl.unit_x == ux && sl.unit_z == uz) return true;
    return false;
}

// A slot's state is 0 when free, 1 while a new sign wobbles into place and 2 while a taken one
// shrinks. Null means that no slot is free.
aSIGN_slot* free_slot(Ac_Sign_actor* s) {
    for (aSIGN_slot& sl : s->slots)
        if (sl.state == 0) return &sl;
    return nullptr;
}

// Ends a planting by replacing the marker item, which single_birth laid down, with the real white
// sign.
void put_white(const aSIGN_slot& sl) {
    const xyz_t c = unit_centre(sl.block_x, sl.block_z, sl.unit_x, sl.unit_z);
    mFI_SetFG_common(aSIGN_WHITE, c, 1);
}

// Marks one block's signs for drawing: bit x of rows[z] stands for unit x, z. The centre cx, cz is
// counted from this block's own unit 0 and may lie outside 0 to 15 when the view is over a
// neighbouring block. The rows must have been cleared before, as bits are only added.
void draw_set(Ac_Sign_actor* s, aSIGN_area* area, Game_play* play, s32 bx, s32 bz, s32 cx, s32 cz) {
    area->block_x = bx;
    area->block_z = bz;
    Item_no* top = mFI_BkNumtoUtFGTop(bx, bz);
    if (top == nullptr) return;
    const s32 nr = near_range(), fr = far_range();
    for (s32 uz = 0; uz < 16; uz++) {
        for (s32 ux = 0; ux < 16; ux++) {
            if (!aSIGN_is_sign(top[uz * 16 + ux]) || slot_on_unit_numbers(s, ux, uz)) continue;
            const s32 dz = std::abs(uz - cz), dx = std::abs(ux - cx);
            const xyz_t c = unit_centre(bx, bz, ux, uz);
            // Within the near range (5 units by default) a sign is marked without a projection
            // test; from there to the far range (7) it must also pass the screen check. Both
            // ranges are square, so the larger of dx and dz decides: 6 across and 2 down needs the
            // test.
            bool draw = dz <= nr && dx <= nr;
            if (!draw && dz <= fr && dx <= fr) draw = aSIGN_no_cull_check(play, &c) != 0;
            // Applies to near signs too: while the camera's culling mode is on, a sign inside its
            // culling area loses its mark.
            if (draw && Camera2_CheckCullingMode() && Camera2_CheckEnterCullingArea(c.x, c.z, 65.0f)) draw = false;
            if (draw) area->rows[uz] |= static_cast<u16>(1u << ux);
        }
    }
}

// Reads the marks left by the previous move, since the action runs before aSIGN_actor_set_draw
// refills them. A sign that wasn't marked for drawing can't be read.
bool marked(const Ac_Sign_actor* s, s32 bx, s32 bz, s32 ux, s32 uz) {
    for (const auto& row : s->area)
        for (const aSIGN_area& a : row)
            if (a.block_x == bx && a.block_z == bz && (a.rows[uz] & (1u << ux))) return true;
    return false;
}

void set_talk_info(Actor*) {
    mDemo_Set_msg_num(aSIGN_talk_msg());
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(kWindowColour);
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
}

// Looks for a target each move while no talk is running. The target fields are written only from
// here, so they keep naming the same sign through the talk and the menu that follow.
void wait(Ac_Sign_actor* s, Game_play* play) {
    if (mDemo_Get_talk_actor() != nullptr) return;
    if (!aSIGN_actor_set_target(s, play)) return;
    if (!chkTrigger(kButtonA) || mDemo_Get_talk_actor() != nullptr || common_data.reset_scold_flag != 0) return;
    mDemo_Request(8, &s->actor, set_talk_info);
    aSIGN_setup_action(s, aSIGN_ACTION_TALK);
    pc_log("[PC] sign: read in block %d,%d unit %d,%d, message %d\n", (int)s->target_block_x,
           (int)s->target_block_z, (int)s->target_unit_x, (int)s->target_unit_z, (int)aSIGN_talk_msg());
}

// Falls back to waiting as soon as the request isn't the running one, whether it was not taken up
// or has ended. Until then the player is turned towards the sign a little each move.
void talk(Ac_Sign_actor* s, Game_play* play) {
    if (!mDemo_Check(8, &s->actor)) {
        aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
        return;
    }
    if (Player_actor* p = Player_actor_get(play)) {
        s_xyz angle = p->actor.shape_info.rot;
        add_calc_short_angle2(&angle.y, search_position_angleY(&p->actor.world.position, &s->target_pos), 0.3f,
                              4096, 256);
        Player_actor_Set_force_position_angle(p, nullptr, &angle, 32);
    }
    // The choice is read once the message is ready to continue. Choice 0 leads to the design menu
    // and every other answer just closes the talk; both next steps wait for the window to finish
    // leaving.
    if (mMsg_Check_MainNormalContinue(win())) {
        mMsg_request_main_disappear_wait_type1(win());
        const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
        aSIGN_setup_action(s, choice == 0 ? aSIGN_ACTION_MENU_OPEN_WAIT : aSIGN_ACTION_TALK_END);
    }
}

void talk_end(Ac_Sign_actor* s, Game_play*) {
    if (!mMsg_Check_main_wait(win())) return;
    mMsg_request_main_forceoff();
    aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
}

// The menu opens only after the window has reached its waiting state, and the talk is then forced
// off, so the menu and the message don't run over each other.
void menu_open_wait(Ac_Sign_actor* s, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    mSM_open_submenu(&play->submenu, kDesignMenu, 0, common_data.player_no);
    mMsg_request_main_forceoff();
    aSIGN_setup_action(s, aSIGN_ACTION_MENU_END_WAIT);
}

// Holds until the submenu has closed and the message window has left its waiting state, then
// rewrites the sign if a design was picked.
void menu_end_wait(Ac_Sign_actor* s, Game_play* play) {
    if (play->submenu.open_flag != 0 || mMsg_Check_main_wait(win())) return;
    const mSM_selected_item& chosen = play->submenu.selected_list[0];
    if (chosen.item == 0xFFFF) {
        // Designs are numbered across players, eight each: image 5 of player 2 gives 5 + 16 = 21.
        // A player number above 3 gives 32 or more, which aSIGN_change_my_original turns down.
        const s32 design = mNW_get_image_no(&play->submenu, chosen.slot) + 8 * common_data.player_no;
        aSIGN_change_my_original(s, design);
    }
    aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
}

// Carries out the request aSIGN_set_white_sign stored, one move later at the earliest when that
// call comes after this actor's action has run. It returns to waiting whether or not a slot was
// filled, so a request is tried once.
void single_birth(Ac_Sign_actor* s, Game_play*) {
    s32 bx, bz, ux, uz;
    if (mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, s->request_pos) && !slot_on_unit(s, bx, bz, ux, uz)) {
        if (aSIGN_slot* sl = free_slot(s)) {
            *sl = aSIGN_slot{bz, bx, uz, ux, aSIGN_WHITE, {0.0001f, 0.0001f, 0.0001f}, 0.005f, 0, 6000, 1};
            const xyz_t c = unit_centre(bx, bz, ux, uz);
            // The marker holds the unit while the sign grows; put_white swaps it for the sign when
            // the wobble dies out or the actor is destroyed.
            mFI_SetFG_common(aSIGN_MARKER, c, 0);
            mCoBG_RegistDecalCircle(&c, 36, 16.0f, 19.0f);
        }
    }
    aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
}

// Indexed by the action number, so the order must follow the aSIGN_ACTION values.
const aSIGN_PROC kProcess[6] = {wait, talk, talk_end, menu_open_wait, menu_end_wait, single_birth};

// Draws a board and its post with the current matrix. A design sign takes its texture and palette
// from the owning player's saved designs, any other item keeps the blank board, and a design
// without a palette keeps the blank board's palette. Nothing is appended when no matrix can be
// allocated.
void draw_one(Game_play* play, u16 item, bool winter) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    s32 player = 0, design = 0;
    const void* tex = hakushi_tex;
    const void* pal = hakushi_pal;
    if (aSIGN_board_of(item, &player, &design) == 0) {
        const auto* d = reinterpret_cast<const Original_data*>(Save_Get(private_info)[player].design[design]);
        tex = d->texture;
        const u16* palette = mNW_PaletteIdx2Palette(d->palette);
        if (palette != nullptr) pal = palette;
    }
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    // Display lists run in order, so palette, texture and matrix have to be recorded before the
    // board and post lists that use them.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(pal));
    gfx_buf_append(opa, 0xDB060024u, gfx_addr(tex));
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(write_model.l));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(winter ? obj_sign_w_model.l : obj_sign_s_model.l));
}

// Draws the shadow slightly behind the post, using the matrix the caller set up. The second
// translate undoes the first, so the caller's matrix comes back unchanged even when the allocation
// fails.
void draw_shadow(Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    Matrix_translate(0.0f, 0.0f, -1.0f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    Matrix_translate(0.0f, 0.0f, 1.0f, 1);
    if (m == nullptr) return;
    // The vertices are copied because the stretch depends on this frame's shadow position and the
    // shared originals must stay as loaded. Without room for a copy the unstretched originals are
    // drawn.
    auto* v = reinterpret_cast<ShadowVtx*>(gfx_buf_tail(opa, 4));
    const ShadowVtx* use = obj_kanban_shadow_v;
    if (v != nullptr) {
        const s16 stretch = static_cast<s16>(50.0f * play->kankyo.shadow_pos);
        for (s32 i = 0; i < 4; i++) {
            v[i] = obj_kanban_shadow_v[i];
            if (kShadowFlags[i]) v[i].x = static_cast<s16>(v[i].x + stretch);
        }
        use = v;
    }
    gfx_buf_append(opa, 0xE7000000u, 0);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDB060028u, gfx_addr(use));
    // Packs red, green, blue and alpha from the top byte down; the alpha comes from the overall
    // shadow strength, not from the colour.
    gfx_buf_append(opa, 0xFA000000u, (static_cast<u32>(play->kankyo.base_light.shadow_color[0]) << 24) |
                                         (static_cast<u32>(play->kankyo.base_light.shadow_color[1]) << 16) |
                                         (static_cast<u32>(play->kankyo.base_light.shadow_color[2]) << 8) |
                                         static_cast<u32>(play->kankyo.shadow_alpha));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(obj_kanban_shadowT_model.l));
}

}  // namespace

// Player numbers above 3 get the visitor's message; debug register 2970 forces it for testing.
s32 aSIGN_talk_msg(void) {
    const bool visitor = common_data.player_no > 3 || reg_or(2970, 0) != 0;
    return visitor ? kMsgVisitor : kMsgRead;
}

// True for 0x0900 to 0x09FF. The upper bound matters: 0x1905 has the same second digit but is not
// a sign.
s32 aSIGN_is_sign(u16 item) { return item < 0x1000 && ((item >> 8) & 0xF) == 9 ? 1 : 0; }

s32 aSIGN_board_of(u16 item, s32* player, s32* design) {
    // Only the 32 design signs name a design; the white board and any other
    // sign-looking item show the blank board.
    if (item < aSIGN_FIRST || item >= aSIGN_WHITE) return -1;
    *player = (item >> 3) & 3;
    *design = item & 7;
    return 0;
}

// Action number and process pointer are set together here, and an action out of range leaves both
// as they were.
void aSIGN_setup_action(Ac_Sign_actor* s, s32 action) {
    if (action < 0 || action > aSIGN_ACTION_SINGLE_BIRTH) return;
    s->action = action;
    s->process = kProcess[action];
}

void aSIGN_actor_ct(Actor* actor, Game_play*) {
    Ac_Sign_actor* s = reinterpret_cast<Ac_Sign_actor*>(actor);
    // The first actor to be made keeps the clip slot, and the destructor empties it only if the
    // slot still points to the actor going away.
    if (CLIP(aSIGN_CLIP_SLOT) == nullptr) CLIP(aSIGN_CLIP_SLOT) = s;
    // Read once, so the choice of post stays the same for as long as this actor lives.
    s->winter = common_data.time.season == 3 ? 1 : 0;
    for (aSIGN_slot& sl : s->slots) sl.state = 0;
    aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
}

void aSIGN_actor_dt(Actor* actor, Game_play*) {
    Ac_Sign_actor* s = reinterpret_cast<Ac_Sign_actor*>(actor);
    for (aSIGN_slot& sl : s->slots) {
        // A planting cut short is finished at once; otherwise the marker would stay in the field
        // instead of the sign. A shrinking slot has nothing to write and is just dropped.
        if (sl.state == 1) put_white(sl);
        sl.state = 0;
    }
    if (CLIP(aSIGN_CLIP_SLOT) == s) CLIP(aSIGN_CLIP_SLOT) = nullptr;
}

// Asks for a white sign at a position and answers 1 when the request is taken. Only the position
// is stored here; the field changes when single_birth runs.
s32 aSIGN_set_white_sign(Game_play* play, xyz_t* pos) {
    Ac_Sign_actor* s = sign_actor();
    if (s == nullptr || pos == nullptr) return 0;
    for (s32 part : {ACTOR_PART_NPC, ACTOR_PART_BG}) {
        for (Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            // Blocking actors are NPCs that have a draw function, and actors with id 88 from
            // either list. The 20 below is a squared distance, so the reach is about 4.5 units.
            const bool blocks = (part == ACTOR_PART_NPC && a->draw != nullptr) || a->id == 88;
            if (!blocks) continue;
            const f32 dx = a->world.position.x - pos->x, dz = a->world.position.z - pos->z;
            if (dx * dx + dz * dz < 20.0f) return 0;
        }
    }
    // The white sign leaves the pocket when this answers 1, so whatever would
    // keep the next frame's birth from making it is refused here: a unit off
    // the field, one a slot already animates, and a second request before
    // the first is made (it would take the first one's place).
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, *pos)) return 0;
    if (slot_on_unit(s, bx, bz, ux, uz) || s->action == aSIGN_ACTION_SINGLE_BIRTH) return 0;
    if (free_slot(s) == nullptr) return 0;
    s->request_pos = *pos;
    aSIGN_sound_trg(kPlantSe, pos);
    aSIGN_setup_action(s, aSIGN_ACTION_SINGLE_BIRTH);
    return 1;
}

// Starts the shrinking of a sign that is being taken. The item is copied into the slot so that it
// can still be drawn after its unit changes; the item layer itself isn't written here. Answers 0
// when the unit is off the field, already animated, or no slot is free.
s32 aSIGN_erase_white_sign(Game_play*, xyz_t* pos) {
    Ac_Sign_actor* s = sign_actor();
    if (s == nullptr || pos == nullptr) return 0;
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, *pos)) return 0;
    if (slot_on_unit(s, bx, bz, ux, uz)) return 0;
    aSIGN_slot* sl = free_slot(s);
    if (sl == nullptr) return 0;
    const u16* it = unit_item(bx, bz, ux, uz);
    *sl = aSIGN_slot{bz, bx, uz, ux, it != nullptr ? *it : static_cast<u16>(aSIGN_WHITE),
                     {0.0099f, 0.0099f, 0.0099f}, 0.0f, 0, 0, 2};
    aSIGN_setup_action(s, aSIGN_ACTION_WAIT);
    return 1;
}

void aSIGN_single_all_check(Ac_Sign_actor* s, Game_play*) {
    for (aSIGN_slot& sl : s->slots) {
        if (sl.state == 1) {
            const s16 old = sl.phase;
            sl.phase = static_cast<s16>(sl.phase + sl.phase_step);
            // The phase is a 16-bit angle that wraps by itself, 65536 to a turn. Height and width
            // move in opposite directions: at phase 6000 with amplitude 0.005, w is about 0.0027,
            // giving a height of 0.0127 and a width of 0.0073.
            const f32 w = sl.amplitude * std::sin(static_cast<f32>(sl.phase) * 6.2831855f / 65536.0f);
            sl.scale = {0.01f - w, 0.01f + w, 0.01f - w};
            // Going from negative to non-negative means a full turn has ended. The swing then
            // shrinks and speeds up: 0.005, 0.002, 0.0008, 0.00032, then 0.000128, which is below
            // the limit, so the sign settles after four turns, 38 moves in all.
            if (old < 0 && sl.phase >= 0) {
                sl.amplitude *= 0.4f;
                sl.phase_step = static_cast<s16>(sl.phase_step + 750);
            }
            if (std::fabs(sl.amplitude) < 0.0002f) {
                // Write the sign before freeing the slot: the marking later in this same move then
                // sees it in the field, and no frame passes without it being drawn.
                put_white(sl);
                sl.state = 0;
                pc_log("[PC] sign: a white sign stands in block %d,%d unit %d,%d\n", (int)sl.block_x, (int)sl.block_z,
                       (int)sl.unit_x, (int)sl.unit_z);
            }
        } else if (sl.state == 2) {
            add_calc(&sl.scale.x, 0.0f, 0.5f, 0.0006f, 0.001f);
            add_calc(&sl.scale.y, 0.0f, 0.5f, 0.0006f, 0.001f);
            add_calc(&sl.scale.z, 0.0f, 0.5f, 0.0006f, 0.001f);
            // x, y and z start equal and ease alike, so x alone tells when the sign is gone.
            if (sl.scale.x <= 0.0f) {
                sl.state = 0;
                pc_log("[PC] sign: the sign in block %d,%d unit %d,%d is taken\n", (int)sl.block_x, (int)sl.block_z,
                       (int)sl.unit_x, (int)sl.unit_z);
            }
        }
    }
}

// Answers 1 when a point 40 units above the sign's foot lies on the screen or within the margin
// around it.
s32 aSIGN_no_cull_check(Game_play* play, const xyz_t* c) {
    const xyz_t p = {c->x, c->y + 40.0f, c->z};
    xyz_t out;
    f32 w = 1.0f;
    Skin_Matrix_PrjMulVector(&play->projection_view_mtx, &p, &out, &w);
    const f32 m = screen_margin();
    // Multiplying by 1/w makes the test |x| < w + margin: at w = 400 and margin 160, x may reach
    // 560. Holding w at 1 or more avoids dividing by zero or by a negative depth.
    const f32 k = w < 1.0f ? 1.0f : 1.0f / w;
    return out.z > -m && (std::fabs(out.x) - m) * k < 1.0f && (std::fabs(out.y) - m) * k < 1.0f ? 1 : 0;
}

// Rebuilds the marks from nothing each move. Block -1 stands for an unused area, which is what
// remains when the camera has no centre or looks off the field.
void aSIGN_actor_set_draw(Ac_Sign_actor* s, Game_play* play) {
    for (auto& row : s->area)
        for (aSIGN_area& a : row) {
            a.block_x = a.block_z = -1;
            for (u16& r : a.rows) r = 0;
        }
    const xyz_t* cp = Camera2_getCenterPos_p(&play->game);
    if (cp == nullptr) return;
    xyz_t view = *cp;
    if (mPlib_get_player_actor_main_index(play) == mPlayer_INDEX_DOOR) view.z -= 40.0f;
    view.z -= look_ahead();
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, view)) return;
    s32 fz = bz, cz = uz, fx = bx, cx = ux;
    // Picks the two by two blocks around the view point: in the lower half of a block the one
    // before is included, otherwise the one after. With unit x 3 in block 2 it starts at block 1
    // with centre 19, so unit 15 there is 4 away. At the default far range of 7 no sign within
    // range falls outside the four blocks.
    if (uz <= 7) {
        fz = bz - 1;
        cz = uz + 16;
    }
    if (ux <= 7) {
        fx = bx - 1;
        cx = ux + 16;
    }
    for (s32 r = 0; r < 2; r++)
        for (s32 c = 0; c < 2; c++) {
            const s32 kx = fx + c, kz = fz + r;
            if (kx < 0 || kz < 0 || kx >= mFI_GetBlockXMax() || kz >= mFI_GetBlockZMax()) continue;
            draw_set(s, &s->area[r][c], play, kx, kz, cx - 16 * c, cz - 16 * r);
        }
}

// Finds the nearest readable sign in the player's row of units and the row behind it (smaller z),
// one unit to either side. The old target stays in place when none is found, so callers must go by
// the answer.
s32 aSIGN_actor_set_target(Ac_Sign_actor* s, Game_play* play) {
    Player_actor* p = Player_actor_get(play);
    if (p == nullptr) return 0;
    const xyz_t pp = p->actor.world.position;
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BkandUtNuminBlock(&bx, &bz, &ux, &uz, pp)) return 0;
    f32 best = kTalkRange2;
    bool found = false;
    for (s32 dz = -1; dz <= 0; dz++) {
        for (s32 dx = -1; dx <= 1; dx++) {
            s32 kx = bx, kz = bz, tx = ux + dx, tz = uz + dz;
            // Steps into the neighbouring block when the unit runs over an edge: x -1 becomes unit
            // 15 of the block before.
            if (tx < 0) { kx--; tx += 16; }
            if (tx > 15) { kx++; tx -= 16; }
            if (tz < 0) { kz--; tz += 16; }
            if (kx < 0 || kz < 0 || kx >= mFI_GetBlockXMax() || kz >= mFI_GetBlockZMax()) continue;
            if (!marked(s, kx, kz, tx, tz)) continue;
            const xyz_t c = unit_centre(kx, kz, tx, tz);
            // Signs are read from the front only: the player must be on the larger z side and
            // within about 45 degrees of straight ahead of the board.
            if (!(pp.z > c.z)) continue;
            const s16 dir = search_position_angleY(&c, &pp);
            if (dir > 0x1FFF || dir < -0x1FFF) continue;
            // Difference between the player's heading and the direction to the sign, wrapped to 16
            // bits. Straight in front dir is 0, so a heading of -0x8000 gives 0. The limit of
            // 12530 is about 69 degrees either way.
            const s16 facing = static_cast<s16>(p->actor.shape_info.rot.y - (dir + 0x8000));
            if (facing > 12530 || facing < -12530) continue;
            const f32 ex = pp.x - c.x, ey = pp.y - c.y, ez = pp.z - c.z;
            const f32 d2 = ex * ex + ey * ey + ez * ez;
            if (d2 >= best) continue;
            best = d2;
            found = true;
            s->target_block_x = kx;
            s->target_block_z = kz;
            s->target_unit_x = tx;
            s->target_unit_z = tz;
            s->target_pos = c;
            s->target_pos2 = c;
        }
    }
    // The actor stands at its target: the player's talk turns to face the
    // talk's partner and waits until she does, so a partner left elsewhere
    // would keep the talk from ever opening its window.
    if (found) s->actor.world.position = s->target_pos2;
    return found ? 1 : 0;
}

void aSIGN_change_my_original(Ac_Sign_actor* s, s32 design) {
    if (design < 0 || design > 31) return;
    u16* it = unit_item(s->target_block_x, s->target_block_z, s->target_unit_x, s->target_unit_z);
    // The unit is looked at again because the talk and menu took time; if it no longer holds a
    // design or white sign, nothing is overwritten.
    if (it == nullptr || *it < aSIGN_FIRST || *it > aSIGN_WHITE) return;
    *it = static_cast<u16>(aSIGN_FIRST + design);
    aSIGN_sound_trg(kRewriteSe, &s->target_pos);
}

namespace {

constexpr u16 kDebugSeedItem = 0x0804;
constexpr s32 kDebugOn = 2881;
constexpr s32 kDebugCommand = 2880;

// Keeps the top five bits of the 32-bit random number, 0 to 31, one for each design sign.
u16 random_design_sign() { return static_cast<u16>(aSIGN_FIRST + (qrand() >> 27)); }

// Calls fn(item, unit x, unit z) for every unit of the field's item layer.
template <typename Fn>
void each_field_unit(Fn fn) {
    const s32 bxs = mFI_GetBlockXMax(), bzs = mFI_GetBlockZMax();
    for (s32 bz = 0; bz < bzs; bz++) {
        for (s32 bx = 0; bx < bxs; bx++) {
            Item_no* top = mFI_BkNumtoUtFGTop(bx, bz);
            if (top == nullptr) continue;
            for (s32 uz = 0; uz < 16; uz++)
                for (s32 ux = 0; ux < 16; ux++) fn(top[uz * 16 + ux], ux, uz);
        }
    }
}

}  // namespace

// With a non-zero argument, fills empty units whose x and z are both odd, at most 64 in a block;
// with 0, replaces only the seed items already placed.
void aSIGN_random_set(s32 empty_units) {
    each_field_unit([empty_units](Item_no& item, s32 ux, s32 uz) {
        if (empty_units) {
            if (item == 0 && (ux & 1) != 0 && (uz & 1) != 0) item = random_design_sign();
        } else if (item == kDebugSeedItem) {
            item = random_design_sign();
        }
    });
}

// Clears the item layer only. A slot still growing a sign isn't touched and will write its white
// sign when it settles.
void aSIGN_all_clear() {
    each_field_unit([](Item_no& item, s32, s32) {
        if (item >= aSIGN_FIRST && item <= aSIGN_WHITE) item = 0;
    });
}

void aSIGN_debug_commands() {
    if (debug_mode == nullptr || debug_mode->r[kDebugOn] == 0) return;
    s16& command = debug_mode->r[kDebugCommand];
    switch (command) {
        case 1000: aSIGN_random_set(0); break;
        case 100: aSIGN_random_set(1); break;
        case 10: aSIGN_all_clear(); break;
        default: return;
    }
    // Cleared after running so that a command acts once; an unknown value returns above and stays
    // in the register.
    command = 0;
}

// The order matters: the action may fill a slot, the slots are then advanced, and the marking
// comes last so that it sees which units the slots hold or have just given back.
void aSIGN_actor_move(Actor* actor, Game_play* play) {
    Ac_Sign_actor* s = reinterpret_cast<Ac_Sign_actor*>(actor);
    if (s->process != nullptr) s->process(s, play);
    aSIGN_single_all_check(s, play);
    aSIGN_actor_set_draw(s, play);
    aSIGN_debug_commands();
}

void aSIGN_actor_draw(Actor* actor, Game_play* play) {
    Ac_Sign_actor* s = reinterpret_cast<Ac_Sign_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xD5020001u, 0);
    // Animated signs are drawn from the slot's own item and scale, since their unit may hold the
    // marker or nothing at all.
    for (const aSIGN_slot& sl : s->slots) {
        if (sl.state == 0) continue;
        const xyz_t c = unit_centre(sl.block_x, sl.block_z, sl.unit_x, sl.unit_z);
        Matrix_push();
        Matrix_translate(c.x, c.y, c.z - 1.0f, 0);
        Matrix_scale(sl.scale.x, sl.scale.y, sl.scale.z, 1);
        draw_one(play, sl.item, s->winter != 0);
        draw_shadow(play);
        Matrix_pull();
    }
    Matrix_translate(0.0f, 0.0f, 0.0f, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    for (const auto& row : s->area)
        for (const aSIGN_area& a : row) {
            if (a.block_x < 0) continue;
            for (s32 uz = 0; uz < 16; uz++) {
                if (a.rows[uz] == 0) continue;
                for (s32 ux = 0; ux < 16; ux++) {
                    if (!(a.rows[uz] & (1u << ux))) continue;
                    const u16* it = unit_item(a.block_x, a.block_z, ux, uz);
                    // The item is checked again because the field can change after the marking;
                    // the debug commands, for one, run later in the same move.
                    if (it == nullptr || !aSIGN_is_sign(*it)) continue;
                    const xyz_t c = unit_centre(a.block_x, a.block_z, ux, uz);
                    Matrix_push();
                    Matrix_translate(c.x, c.y, c.z, 0);
                    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
                    draw_one(play, *it, s->winter != 0);
                    draw_shadow(play);
                    Matrix_pull();
                }
            }
        }
    gfx_buf_append(opa, 0xD5020000u, 0);
}
