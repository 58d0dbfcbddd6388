// The painting gallery (see ac_museum_picture.h).
#include "ac_museum_picture.h"

#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player_records/m_museum.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "pc_main.h"
#include "player_records/m_private_types.h"

// The paintings and their placeholder frames come with the game data; until
// they are in, their lists only end. Each has a vertex block beside it,
// whose address the list's first word keeps, for data that gives a model
// its own vertices.
#define aMP_MODEL(name)                                                                                  \
    alignas(16) Vtx name##_v[16] = {};                                                                   \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)
aMP_MODEL(obj_art01_model);
aMP_MODEL(obj_art02_model);
aMP_MODEL(obj_art03_model);
aMP_MODEL(obj_art04_model);
aMP_MODEL(obj_art05_model);
aMP_MODEL(obj_art06_model);
aMP_MODEL(obj_art07_model);
aMP_MODEL(obj_art08_model);
aMP_MODEL(obj_art09_model);
aMP_MODEL(obj_art10_model);
aMP_MODEL(obj_art11_model);
aMP_MODEL(obj_art12_model);
aMP_MODEL(obj_art13_model);
aMP_MODEL(obj_art14_model);
aMP_MODEL(obj_art15_model);
// Eight placeholders serve fifteen paintings, so the table below names some of them more than
// once; obj_art_dummy08_model, for one, stands in for three paintings.
aMP_MODEL(obj_art_dummy01_model);
aMP_MODEL(obj_art_dummy02_model);
aMP_MODEL(obj_art_dummy03_model);
aMP_MODEL(obj_art_dummy04_model);
aMP_MODEL(obj_art_dummy05_model);
aMP_MODEL(obj_art_dummy06_model);
aMP_MODEL(obj_art_dummy07_model);
aMP_MODEL(obj_art_dummy08_model);

// Indexed by painting number, 0 to 14, the same number that picks the donation record and the item
// name, so the order of the rows matters. The two numbers in a row are floor cells 40 units wide.
const aMP_art_data aMP_art_data_table[MUSEUM_PICTURE_NUM] = {
    {obj_art01_model, obj_art_dummy01_model, 7, 1},   {obj_art02_model, obj_art_dummy03_model, 1, 9},
    {obj_art03_model, obj_art_dummy01_model, 11, 5},  {obj_art04_model, obj_art_dummy04_model, 9, 1},
    {obj_art05_model, obj_art_dummy02_model, 5, 9},   {obj_art06_model, obj_art_dummy05_model, 3, 1},
    {obj_art07_model, obj_art_dummy07_model, 3, 9},   {obj_art08_model, obj_art_dummy06_model, 1, 5},
    {obj_art09_model, obj_art_dummy04_model, 3, 5},   {obj_art10_model, obj_art_dummy06_model, 11, 9},
    {obj_art11_model, obj_art_dummy07_model, 11, 1},  {obj_art12_model, obj_art_dummy04_model, 13, 5},
    {obj_art13_model, obj_art_dummy08_model, 13, 9},  {obj_art14_model, obj_art_dummy08_model, 9, 5},
    {obj_art15_model, obj_art_dummy08_model, 5, 1},
};
// Turns a facing angle, cut into 16 sectors of 0x1000, into a direction from 0 to 3. Two
// neighbouring sectors share each direction: 7 and 8, on either side of 0x8000, give 0. The -1
// sectors are the diagonals, which match no direction.
const s32 direct_table[16] = {2, -1, -1, 3, 3, -1, -1, 0, 0, -1, -1, 1, 1, -1, -1, 2};
const u8 aMP_window_color[4] = {255, 255, 205, 255};

namespace {

// These are the same message numbers as the LAST_PLAYER, LAST_GONE and NONE lines in
// ac_museum_sign_talk.h.
enum : s32 { MSG_PLAYER = 12191, MSG_GONE = 12192, MSG_NONE = 12193 };
constexpr u16 ART_ITEM_FIRST = 4780;

// The cast relies on Actor being the first member of Museum_picture_actor.
Museum_picture_actor* mp(Actor* a) { return reinterpret_cast<Museum_picture_actor*>(a); }

// A card's nibble beyond 5 has no player to name: it reads as one who has
// left, shown but unnamed.
s32 display_state(s32 art) {
    const s32 v = mMmd_ArtInfo(art);
    return v > 5 ? 5 : v;
}

void Museum_Picture_Actor_ct(Actor*, Game_play*) {}
void Museum_Picture_Actor_dt(Actor*, Game_play*) {}

void aMP_DrawOneArt(Game_play* play, s32 art, Gfx* list) {
    Graph* g = play->game.graph;
    const xyz_t at = aMP_art_position(art);
    // The translation starts a fresh matrix and the scale multiplies onto it, so one painting's
    // place does not carry over to the next.
    Matrix_translate(at.x, at.y, at.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    // Without a matrix nothing has been appended yet, so the painting is simply left out of this
    // frame.
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(g);
    // The matrix goes in ahead of the model's list, which is drawn with it.
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(list));
}

}  // namespace

// Gives the centre of the painting's cell: painting 0, at cell 7, 1, hangs at x 300, z 60. The
// number is not range-checked.
xyz_t aMP_art_position(s32 art) {
    const aMP_art_data& d = aMP_art_data_table[art];
    return {20.0f + 40.0f * d.cell_x, 40.0f, 20.0f + 40.0f * d.cell_z};
}

// The point lies 40 units further in x and 20 in z than the painting itself: 340, 80 for painting
// 0.
xyz_t aMP_talk_position(s32 art) {
    const aMP_art_data& d = aMP_art_data_table[art];
    return {60.0f + 40.0f * (d.cell_x & 0xF), 40.0f, 40.0f + 40.0f * (d.cell_z & 0xF)};
}

s32 aMP_CheckTalkAble(const xyz_t* point, s32 direction, Game_play* play, f32 distance) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    // Unsigned, so that a negative angle still gives an index from 0 to 15: -1 becomes 65535 and
    // falls in sector 15.
    const u16 facing = static_cast<u16>(player->shape_info.rot.y);
    if (direct_table[facing / 4096] != (direction & 3)) return 0;
    const f32 dx = point->x - player->world.position.x;
    const f32 dz = point->z - player->world.position.z;
    // Compares squares to spare a root; height is ignored, and a player exactly at the limit
    // passes.
    return dx * dx + dz * dz <= distance * distance ? 1 : 0;
}

s32 aMP_CheckTalkAbleDist(s32 art, Game_play* play) {
    const xyz_t point = aMP_talk_position(art);
    // Direction 0 asks for a facing near 0x8000, the angle the talk then turns the player to. Talk
    // points are at least 80 units apart, so circles of 33 never overlap and at most one painting
    // passes.
    return aMP_CheckTalkAble(&point, 0, play, 33.0f);
}

// Handed to mDemo_Request as a callback; it reads the msg_no that the move function stored
// beforehand.
void aMP_SetTalkInfo(Actor* actor) {
    pc_log("[PC] gallery: talk %d\n", (int)mp(actor)->msg_no);
    mDemo_Set_msg_num(mp(actor)->msg_no);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
    mDemo_Set_talk_window_color(aMP_window_color);
    mMsg_Set_continue_msg_num(mMsg_Get_base_window_p(), -1);
}

void Museum_Picture_Actor_move(Actor* actor, Game_play* play) {
    Museum_picture_actor* room = mp(actor);
    // While this actor's talk runs, the player is eased round to 0x8000 a step per frame, and the
    // early return keeps a press from requesting another talk.
    if (mDemo_Check(8, actor)) {
        if (auto* p = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play))) {
            s_xyz angle = p->actor.shape_info.rot;
            add_calc_short_angle2(&angle.y, static_cast<s16>(0x8000), 0.16333997f, 0x800, 0);
            Player_actor_Set_force_position_angle(p, nullptr, &angle, 0x20);
        }
        return;
    }
    if (!chkTrigger(0x8000) || mDemo_Get_talk_actor() != nullptr) return;
    for (s32 i = 0; i < MUSEUM_PICTURE_NUM; i++) {
        if (!aMP_CheckTalkAbleDist(i, play)) continue;
        const s32 v = display_state(i);
        // Set before the request, since the callback takes its message from here.
        room->msg_no = v == 0 ? MSG_NONE : (v == 5 ? MSG_GONE : MSG_PLAYER);
        if (!mDemo_Request(8, actor, aMP_SetTalkInfo)) continue;
        // State 0 has no donated painting, so its message gets no strings.
        if (v >= 1) {
            Msg_window* win = mMsg_Get_base_window_p();
            // Each painting spans four item numbers: painting 2 gives 4780 + 8 = 4788.
            const Item_no item = static_cast<Item_no>(ART_ITEM_FIRST + 4 * i);
            u8 name[10];
            mIN_copy_name_str(name, item);
            mMsg_Set_item_str_art(win, 0, name, 10, mIN_get_item_article(item));
            // States 1 to 4 are players 0 to 3 in the save; state 5 has no name to fill in.
            if (v <= 4) mMsg_Set_free_str(win, 0, Save_Get(private_info)[(v - 1) & 3].personal_id.player_name, 6);
        }
        return;
    }
}

void Museum_Picture_Actor_draw(Actor*, Game_play* play) {
    for (s32 i = 0; i < MUSEUM_PICTURE_NUM; i++) {
        // Read afresh each frame, so a new donation replaces its placeholder without any reset of
        // the actor.
        const s32 v = display_state(i);
        aMP_DrawOneArt(play, i, v >= 1 ? aMP_art_data_table[i].model : aMP_art_data_table[i].dummy);
    }
}

// The size given is that of the whole Museum_picture_actor, which leaves room for msg_no behind
// the base Actor.
Actor_profile actor_profile_184 = {
    MUSEUM_PICTURE_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 405, {}, sizeof(Museum_picture_actor),
    Museum_Picture_Actor_ct, Museum_Picture_Actor_dt, Museum_Picture_Actor_move, Museum_Picture_Actor_draw, nullptr,
};
