// The event booths and field props: one family, a table of what differs and
// the little behaviour of the dump and the designer's car.
#include "ac_booth.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"

// The stalls', the dump's, the groundhog stage's, the mats' and the
// designer's car's models and shadows come with the game data.
aSTR_DISC_MODEL(obj_e_yatai_l_modelT);
aSTR_DISC_MODEL(obj_e_yatai_l_model);
aSTR_DISC_MODEL(obj_e_yatai_r_modelT);
aSTR_DISC_MODEL(obj_e_yatai_r_model);
aSTR_DISC_MODEL(dump_s_DL_model);
aSTR_DISC_MODEL(dump_w_DL_model);
aSTR_DISC_MODEL(obj_e_ghog_modelT);
aSTR_DISC_MODEL(obj_e_ghog_model);
aSTR_DISC_MODEL(obj_e_hanami_a_model);
aSTR_DISC_MODEL(obj_e_hanami_a_modelT);
aSTR_DISC_MODEL(obj_e_hanami_b_model);
aSTR_DISC_MODEL(obj_e_hanami_b_modelT);
aSTR_DISC_MODEL(s_car_DL_model);
aSTR_DISC_SHADOW(aYAT_shadow_data_l, 40.0f);
aSTR_DISC_SHADOW(aYAT_shadow_data_r, 40.0f);
aSTR_DISC_SHADOW(aDUM_shadow_data, 60.0f);
aSTR_DISC_SHADOW(aGhog_shadow_data, 40.0f);
aSTR_DISC_SHADOW(aGOZ_shadow_dataB, 40.0f);
aSTR_DISC_SHADOW(aGOZ_shadow_dataA, 40.0f);
aSTR_DISC_SHADOW(aSCR_shadow_data, 40.0f);
Gfx* aYAT_model[2][2] = {{obj_e_yatai_l_modelT, obj_e_yatai_l_model}, {obj_e_yatai_r_modelT, obj_e_yatai_r_model}};
Gfx* aDUM_model[2] = {dump_s_DL_model, dump_w_DL_model};
Gfx* aGHOG_model[2] = {obj_e_ghog_modelT, obj_e_ghog_model};
// The mats put the plain model first and the T model second, the reverse of the stall and the
// stage. goza_draw sends slot 1 to the translucent buffer, so swapping a pair would put each model
// in the wrong buffer.
Gfx* aGOZ_model[2][2] = {{obj_e_hanami_a_model, obj_e_hanami_a_modelT}, {obj_e_hanami_b_model, obj_e_hanami_b_modelT}};
Gfx* aSCR_model = s_car_DL_model;

namespace {

// The cast holds because each profile at the end gives sizeof(Structure_actor) as its instance
// size, so the whole structure is there behind the Actor.
Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

Structure_shadow_data* const yatai_shadow[2] = {&aYAT_shadow_data_l, &aYAT_shadow_data_r};
Structure_shadow_data* const goza_shadow[2] = {&aGOZ_shadow_dataB, &aGOZ_shadow_dataA};

u16* palette(s16 pal_no) {
    return aSTR_clip_pal_segment(pal_no);
}

void call(THA_GA* buf, Gfx* model) { aSTR_call_model(buf, model); }


// One unit's ground entry: c is the first height, a, b, d and e the four after it. In these tables
// sl is 1 just where exactly one of those four is 0. A peak such as the car's 6 over four 3s keeps
// sl at 0. Both macros are undefined again once the tables are done.
#define U(c, a, b, d, e, sl) {100, {c, a, b, d, e}, sl}
#define FLAT U(0, 0, 0, 0, 0, 0)

// ---- food stall ----

const struct mCoBG_unit_offset kYataiLeft[9] = {
    FLAT, U(8, 0, 8, 8, 8, 1), U(8, 8, 8, 8, 0, 1), U(8, 0, 8, 8, 8, 1), U(8, 8, 8, 8, 8, 0),
    U(8, 8, 8, 0, 8, 1), U(8, 8, 0, 8, 8, 1), U(8, 8, 8, 0, 8, 1), FLAT,
};
// The left stall's table mirrored in x: each row of three is reversed, so the flat corners move
// from entries 0 and 8 to entries 2 and 6.
const struct mCoBG_unit_offset kYataiRight[9] = {
    U(8, 0, 8, 8, 8, 1), U(8, 8, 8, 8, 0, 1), FLAT, U(8, 8, 0, 8, 8, 1), U(8, 8, 8, 8, 8, 0),
    U(8, 8, 8, 8, 0, 1), FLAT, U(8, 8, 0, 8, 8, 1), U(8, 8, 8, 0, 8, 1),
};
// For each kind, the indices of the FLAT entries in its nine-unit table. They have to follow the
// tables: moving a FLAT corner means changing the index here too.
const u8 kYataiSkip[2][2] = {{0, 8}, {2, 6}};

// Both table slots get the same heights. The grid begins at z 0 where the mats' begins at -40, so
// it lies one 40-unit step further along z from the home position.
Structure_family make_yatai_family(s32 kind) {
    Structure_family r{};
    r.ground.table[0] = r.ground.table[1] = kind == 0 ? kYataiLeft : kYataiRight;
    r.ground.columns = 3;
    r.ground.rows = 3;
    r.ground.x0 = -40;
    r.ground.z0 = 0;
    r.ground.skip = kYataiSkip[kind];
    r.ground.skip_num = 2;
    r.ground.file = "src/actor/ac_yatai_move";
    r.door_item = aYAT_DOOR_ITEM;
    return r;
}
// Both kinds are built once, on the first call, and live until the program ends, so the address
// that yatai_init passes on stays valid. The mask keeps the index within the two entries.
const Structure_family& yatai_family(s32 kind) {
    static const Structure_family f[2] = {make_yatai_family(0), make_yatai_family(1)};
    return f[kind & 1];
}

// Reads what yatai_ct stored, so it gives the right side only once the constructor has set
// ivalue2; init and draw both rely on that.
s32 yatai_kind(const Structure_actor* s) { return s->ivalue2 & 1; }

void yatai_move(Actor* a, Game_play* play) { aEVS_leave_with_block(as(a), play); }
void yatai_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &yatai_family(yatai_kind(as(a))), yatai_move); }

void yatai_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    // The kind comes from a comparison, not from the item's low bit as with the mats: the left
    // stall's 0x582D is odd but must give kind 0. Item 0x582E gives 1 and everything else 0. This
    // has to come before the next line, which picks the ground by kind.
    s->ivalue2 = a->fg_name == aYAT_ITEM + 1 ? 1 : 0;
    aSTR_set_bgOffset(s, &yatai_family(yatai_kind(s)), 1);
}

void yatai_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // The matrix is taken from the graph's memory and can fail, so it is tested before anything is
    // appended; a failed frame draws no stall at all.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (opa == nullptr || m == nullptr) return;
    const s32 kind = yatai_kind(s);
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette(aYAT_PAL)));
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aYAT_model[kind][0]);
    call(opa, aYAT_model[kind][1]);
    aSTR_draw_shadow(play, *yatai_shadow[kind], 0);
}

// ---- dump ----

// Rows d = 0..5 of the 6 x 6 pen, columns b = 0..5: a raised wall open at
// two units of its first row.
const u8 kDumpWall[6][6] = {
    {1, 1, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1},
};

// Raises the wall units of the pen one by one, counting from the home unit towards -x and -z.
// Entry d = 0, b = 2 is the first open unit, 80 to the -x side of home, and d = 5, b = 5 is the
// far corner at -200, -200. It reads the home position, which the shift of the world position in
// dump_ct leaves alone.
void dump_set_bgOffset(Structure_actor* s) {
    const xyz_t& h = s->actor.home.position;
    for (s32 d = 0; d < 6; d++) {
        for (s32 b = 0; b < 6; b++) {
            if (!kDumpWall[d][b]) continue;
            const xyz_t at = {h.x - 40.0f * b, h.y, h.z - 40.0f * d};
            mCoBG_SetPlussOffset(at, 4, 100);
        }
    }
}

// Handed to mDemo_Request by dump_wait as the set-up of the talk: message, camera, what the player
// may hold and the window's colour.
void dump_talk_info(Actor*) {
    static const u8 window[4] = {185, 60, 40, 255};
    mDemo_Set_msg_num(aDUM_MSG);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(window);
}

// The first test stops the dump from asking again while demo 7 is already its own. After that it
// asks only if there is a player, nobody else is being talked to and the player stands in front.
void dump_wait(Structure_actor* s, Game_play* play) {
    if (mDemo_Check(7, &s->actor)) return;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || mDemo_Get_talk_actor() != nullptr) return;
    if (aDUM_player_in_front(&s->actor, player)) mDemo_Request(7, &s->actor, dump_talk_info);
}

void dump_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // A nonzero result ends the frame's work here, so the process doesn't run for a dump that is
    // leaving.
    if (aEVS_leave_with_block(s, play)) return;
    if (s->process != nullptr) s->process(s, play);
}

// The ground part stays zeroed because the dump doesn't use the family's table for its heights;
// dump_set_bgOffset raises the pen instead.
const Structure_family& dump_family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aDUM_DOOR_ITEM;
        return r;
    }();
    return f;
}

void dump_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    dump_set_bgOffset(s);
    s->process = dump_wait;
    s->action = 0;
    // Moves the actor one unit to the -x side for as long as it lives. dump_dt adds the same 40
    // back, so the two amounts must stay equal. The front test compares only z and the angle, so
    // the shift doesn't affect it.
    a->world.position.x -= 40.0f;
}
void dump_dt(Actor* a, Game_play*) { a->world.position.x += 40.0f; }
void dump_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &dump_family(), dump_move); }

void dump_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    if (opa == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette(aDUM_PAL)));
    // Has to come before _Matrix_to_Mtx_new, which takes the matrix as it stands at that moment;
    // moved below it, the model would be drawn without the offset.
    Matrix_translate(-6000.0f, 0.0f, -10000.0f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    // Season 3 takes the winter model. The season was stored by dump_ct, so a change of season
    // shows only when the dump is made again.
    call(opa, aDUM_model[s->season == 3 ? 1 : 0]);
    aSTR_draw_shadow(play, aDUM_shadow_data, 0);
}

// ---- groundhog stage ----

const struct mCoBG_unit_offset kGhogGround[2] = {U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 2, 0)};
const s16 kGhogUnits[2][2] = {{0, 0}, {40, 0}};

// Uses a list of units instead of a grid: kGhogUnits[i] gives the x and z offset for
// kGhogGround[i], here the home unit and the one 40 to its +x side. The count must match both
// arrays.
const Structure_family& ghog_family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.ground.table[0] = r.ground.table[1] = kGhogGround;
        r.ground.list = kGhogUnits;
        r.ground.count = 2;
        r.ground.file = "src/actor/ac_ghog_move";
        r.door_item = aGHOG_DOOR_ITEM;
        return r;
    }();
    return f;
}

void ghog_move(Actor*, Game_play*) {}
void ghog_ct(Actor* a, Game_play*) { aSTR_set_bgOffset(as(a), &ghog_family(), 1); }
void ghog_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &ghog_family(), ghog_move); }

void ghog_draw(Actor*, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim_npc(graph);
    _texture_z_light_fog_prim_shadow(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (opa == nullptr || m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aGHOG_model[0]);
    call(opa, aGHOG_model[1]);
    aSTR_draw_shadow(play, aGhog_shadow_data, 1);
}

// ---- straw mats ----

// Rows i = -1, 0, 1 (by z), columns j = -1, 0, 1 (by x).
const struct mCoBG_unit_offset kGozaGround[2][9] = {
    {FLAT, U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 0, 1), U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 0, 2, 1),
     U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 0, 2, 1), FLAT},
    {U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 0, 1), FLAT, U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 0, 1),
     FLAT, U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 0, 2, 1)},
};

// Unlike the stall, this names no units to skip, so the flat corners stay part of the grid.
Structure_family make_goza_family(s32 kind) {
    Structure_family r{};
    r.ground.table[0] = r.ground.table[1] = kGozaGround[kind];
    r.ground.columns = 3;
    r.ground.rows = 3;
    r.ground.x0 = -40;
    r.ground.z0 = -40;
    r.ground.file = "src/actor/ac_goza_move";
    r.door_item = aGOZ_DOOR_ITEM;
    return r;
}
const Structure_family& goza_family(s32 kind) {
    static const Structure_family f[2] = {make_goza_family(0), make_goza_family(1)};
    return f[kind & 1];
}

// pvalue0 holds a number here, not an address, and must not be dereferenced. goza_ct stores the
// item's low bit in it: 0x582A gives 0 and 0x582B gives 1.
s32 goza_kind(const Structure_actor* s) { return (s32)(uintptr_t)s->pvalue0 & 1; }

void goza_wait(Structure_actor*, Game_play*) {}
void goza_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (aEVS_leave_with_block(s, play)) return;
    if (s->process != nullptr) s->process(s, play);
}
void goza_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->pvalue0 = reinterpret_cast<void*>((uintptr_t)(a->fg_name & 1));
    s->process = goza_wait;
    s->action = 0;
    // Comes after pvalue0 is set, since goza_kind reads it to choose the ground table.
    aSTR_set_bgOffset(s, &goza_family(goza_kind(s)), 1);
}
void goza_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &goza_family(goza_kind(as(a))), goza_move); }

void goza_draw(Actor* a, Game_play* play) {
    const s32 kind = goza_kind(as(a));
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    if (opa == nullptr || xlu == nullptr) return;
    _texture_z_light_fog_prim_shadow(graph);
    _texture_z_light_fog_prim_xlu(graph);
    _texture_z_light_fog_prim_npc(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aGOZ_model[kind][0]);
    // The translucent buffer gets a matrix of its own. If this second one can't be had, the opaque
    // part is already queued and is still drawn, but the translucent part and the shadow are left
    // out for that frame.
    TarnMtx* m2 = _Matrix_to_Mtx_new(graph);
    if (m2 == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m2));
    call(xlu, aGOZ_model[kind][1]);
    aSTR_draw_shadow(play, *goza_shadow[kind], 0);
}

// ---- designer's car ----

const struct mCoBG_unit_offset kCarGround[7] = {
    U(3, 3, 0, 3, 3, 1), U(3, 3, 3, 0, 3, 1), U(3, 0, 3, 3, 3, 1), U(6, 3, 3, 3, 3, 0),
    U(3, 3, 3, 0, 3, 1), U(3, 0, 3, 3, 3, 1), U(3, 3, 3, 3, 0, 1),
};
// Rows from +z to -z, the right column of the first row and the left of
// the last left out.
const s16 kCarUnits[7][2] = {{-40, 40}, {0, 40}, {-40, 0}, {0, 0}, {40, 0}, {0, -40}, {40, -40}};

// kCarGround and kCarUnits run in parallel, so an entry moved in one must move in the other. Entry
// 3, for example, pairs the home unit (0, 0) with the peak of height 6.
const Structure_family& car_family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.ground.table[0] = r.ground.table[1] = kCarGround;
        r.ground.list = kCarUnits;
        r.ground.count = 7;
        r.ground.file = "src/actor/ac_s_car_move";
        r.door_item = aSCR_DOOR_ITEM;
        return r;
    }();
    return f;
}

void car_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (aEVS_leave_with_block(s, play)) return;
    const aSCR_event_area* area = aSCR_area();
    // Nothing sparkles below a polish of 100, and the countdown stands still meanwhile. car_ct
    // leaves it at 0, so the first sparkle comes on the very frame the polish is seen to be full.
    if (area == nullptr || area->polish <= 99) return;
    // The countdown runs down first: the sparkle comes on the frame it
    // reaches 0, 48, 64 or 80 frames after the last.
    if (s->action > 0) s->action--;
    if (s->action <= 0) {
        auto* effects = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        if (effects != nullptr && effects->effect_make_proc != nullptr) {
            effects->effect_make_proc(aSCR_SPARKLE_EFFECT, a->world.position, 1, 0, &play->game, a->fg_name,
                                      area->state != 0 ? 1 : 0, 0);
        }
        // The cast drops the fraction: a draw of 0.5 gives 1.5, then 1, and so (1 + 3) * 16 = 64
        // frames. The wait is set even when the effect clip was absent, so the next try comes only
        // after it.
        s->action = ((s32)(fqrand() * 3.0f) + 3) * 16;
    }
}
void car_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->action = 0;
    aSTR_set_bgOffset(s, &car_family(), 0);
}
// The event's area outlives the car, so the polish is kept for the next car unless the state is 2,
// when it goes back to 0. The count of chosen items is tested separately, even without an area; at
// 3 or more the event is marked as sold out.
void car_dt(Actor*, Game_play*) {
    aSCR_event_area* area = aSCR_area();
    if (area != nullptr && area->state == 2) area->polish = 0;
    if (*aSCR_chosen_count() >= aSCR_CHOSEN_MAX) mEv_special_event_soldout(aSCR_EVENT);
}
void car_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &car_family(), car_move); }

void car_draw(Actor*, Game_play* play) {
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (opa == nullptr || m == nullptr) return;
    u8 rgb[3];
    aSCR_colour(aSCR_area(), rgb);
    _texture_z_light_fog_prim_npc(graph);
    // Packs red, green, blue and a full alpha into one word: the dull colour 150, 120, 100 becomes
    // 0x967864FF. The casts to u32 come before the shifts because a red of 128 or more shifted by
    // 24 would overflow a signed int. The word must be queued ahead of the model it colours.
    gfx_buf_append(opa, 0xFA000080u, ((u32)rgb[0] << 24) | ((u32)rgb[1] << 16) | ((u32)rgb[2] << 8) | 0xFFu);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    call(opa, aSCR_model);
    aSTR_draw_shadow(play, aSCR_shadow_data, 0);
}

#undef FLAT
#undef U

// Fills the destructor slot of the stall, the stage and the mats, whose constructors leave nothing
// to undo.
void none(Actor*, Game_play*) {}

}  // namespace

// The result can be null, and each user here allows for it: car_move does nothing, car_dt leaves
// the polish alone and aSCR_colour falls back to the dull colour.
aSCR_event_area* aSCR_area(void) {
    return reinterpret_cast<aSCR_event_area*>(mEv_get_common_area(aSCR_EVENT, 0));
}

s32* aSCR_chosen_count(void) {
    // The same word of the special event's record that counts a visitor's
    // sales; one special visitor comes at a time.
    return reinterpret_cast<s32*>(Save_Get(event_save).special_event.data + 40);
}

void aSCR_colour(const aSCR_event_area* area, u8 rgb[3]) {
    static const u8 kDull[3] = {150, 120, 100};
    if (area == nullptr) {
        for (s32 i = 0; i < 3; i++) rgb[i] = kDull[i];
        return;
    }
    // Blends each channel from dull to 255 by the polish. At 50 the red is 127.5 + 75 = 202.5, cut
    // to 202, and the whole colour is 202, 187, 177. The clamp below matters only for a polish
    // outside 0 to 100: 120 would give a red of about 276, which is held at 255.
    const f32 p = (f32)area->polish / 100.0f;
    for (s32 i = 0; i < 3; i++) {
        const s32 c = (s32)(255.0f * p + (1.0f - p) * (f32)kDull[i]);
        rgb[i] = (u8)(c < 0 ? 0 : c > 255 ? 255 : c);
    }
}

// A player exactly on the dump's z line counts as in front. Angles are 16-bit with 65536 to the
// full turn, so 8192 is 45 degrees and the limit of 8191 lies just inside it on both sides.
s32 aDUM_player_in_front(const Actor* dump, const Actor* player) {
    if (player->world.position.z < dump->world.position.z) return 0;
    const s32 dir = dump->player_angle_y;
    return (dir >= -8191 && dir <= 8191) ? 1 : 0;
}

// One profile serves both stalls. It names the left item, and yatai_ct tells the sides apart by
// the actor's own fg_name.
Actor_profile actor_profile_126 = {aYAT_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aYAT_ITEM, 3, {}, sizeof(Structure_actor),
                                   yatai_ct, none, yatai_init, yatai_draw, nullptr};
// A second name for the same object, not a copy. The alias attribute needs its target defined in
// this same source file, so the two must stay together.
extern Actor_profile Yatai_Profile __attribute__((alias("actor_profile_126")));
Actor_profile actor_profile_166 = {aDUM_PROFILE, ACTOR_PART_ITEM, 0, 0x830, aDUM_ITEM, 3, {}, sizeof(Structure_actor),
                                   dump_ct, dump_dt, dump_init, dump_draw, nullptr};
extern Actor_profile Dump_Profile __attribute__((alias("actor_profile_166")));
Actor_profile actor_profile_241 = {aGHOG_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aGHOG_ITEM, 3, {}, sizeof(Structure_actor),
                                   ghog_ct, none, ghog_init, ghog_draw, nullptr};
extern Actor_profile Ghog_Profile __attribute__((alias("actor_profile_241")));
Actor_profile actor_profile_124 = {aGOZ_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aGOZ_ITEM, 3, {}, sizeof(Structure_actor),
                                   goza_ct, none, goza_init, goza_draw, nullptr};
extern Actor_profile Goza_Profile __attribute__((alias("actor_profile_124")));
Actor_profile actor_profile_99 = {aSCR_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aSCR_ITEM, 3, {}, sizeof(Structure_actor),
                                  car_ct, car_dt, car_init, car_draw, nullptr};
extern Actor_profile S_Car_Profile __attribute__((alias("actor_profile_99")));
