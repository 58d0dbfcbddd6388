// The harvest festival's dinner tables (see ac_htable.h).
#include "ac_htable.h"
#include "ac_structure_data.h"

#include "ac_structure_base.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player_records/m_pockets.h"

// The three tables' opaque and translucent models and their shadows come
// with the game data.
#define aHTBL_TABLE(t)                          \
    aSTR_DISC_MODEL(obj_e_htable_##t##_model);  \
    aSTR_DISC_MODEL(obj_e_htable_##t##_modelT); \
    aSTR_DISC_SHADOW(aHTBL_shadow_data_##t, 40.0f);
aHTBL_TABLE(a)
aHTBL_TABLE(b)
aHTBL_TABLE(c)
#undef aHTBL_TABLE
Gfx* aHTBL_model[3] = {obj_e_htable_a_model, obj_e_htable_b_model, obj_e_htable_c_model};
Gfx* aHTBL_xlu_model[3] = {obj_e_htable_a_modelT, obj_e_htable_b_modelT, obj_e_htable_c_modelT};
// The two model arrays above and this one are indexed by the table's variant, 0 to 2, so their
// order must follow the item names: 0x5847 is variant 1 and takes the b models and shadow.
Structure_shadow_data* const aHTBL_shadow[3] = {&aHTBL_shadow_data_a, &aHTBL_shadow_data_b, &aHTBL_shadow_data_c};

namespace {

// The last argument is 1 exactly in the units whose five values differ and 0 where they are all
// equal.
#define U(a, b, c, d, e, s) {100, {a, b, c, d, e}, s}
const struct mCoBG_unit_offset kGround0[9] = {
    U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 0, 1), U(0, 0, 0, 0, 0, 0), U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 2, 2, 0),
    U(2, 2, 2, 2, 0, 1), U(0, 0, 0, 0, 0, 0), U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 0, 2, 1),
};
const struct mCoBG_unit_offset kGround1[9] = {
    U(0, 0, 0, 0, 0, 0), U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 0, 1), U(2, 0, 2, 2, 2, 1), U(2, 2, 2, 2, 2, 0),
    U(2, 2, 2, 0, 2, 1), U(2, 2, 0, 2, 2, 1), U(2, 2, 2, 0, 2, 1), U(0, 0, 0, 0, 0, 0),
};
const struct mCoBG_unit_offset kGround2[6] = {
    U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 2, 0),
    U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 2, 0), U(2, 2, 2, 2, 2, 0),
};
#undef U

// One step for each sixteenth of a turn. Each of the eight directions fills two neighbouring
// sectors, so sectors 15 and 0 both give +z and sectors 3 and 4 both give +x.
const s8 unit_offset[16][2] = {{0, 1},  {1, 1},   {1, 1},   {1, 0},   {1, 0},   {1, -1},  {1, -1}, {0, -1},
                               {0, -1}, {-1, -1}, {-1, -1}, {-1, 0}, {-1, 0}, {-1, 1}, {-1, 1}, {0, 1}};
const s32 high_offset[3] = {0, 2, -2};

Structure_family families[3];

// Runs during static initialisation, so the families are filled before a constructor hands them
// out. Both table slots get the same heights. Variant 2 must have two rows, because kGround2 holds
// only six entries.
const bool ready = [] {
    const struct mCoBG_unit_offset* tables[3] = {kGround0, kGround1, kGround2};
    for (s32 v = 0; v < 3; v++) {
        Structure_family& f = families[v];
        f.ground.table[0] = tables[v];
        f.ground.table[1] = tables[v];
        f.ground.columns = 3;
        f.ground.rows = v == 2 ? 2 : 3;
        f.ground.x0 = -40;
        f.ground.z0 = v == 2 ? 0 : -40;
        f.ground.file = "src/actor/ac_htable";
        f.door_item = aHTBL_MARKER;
    }
    return true;
}();

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Init and draw index arrays with this, so a value outside 0 to 2 falls back to table 0.
s32 variant(const Structure_actor* s) { return s->ivalue2 >= 0 && s->ivalue2 < 3 ? s->ivalue2 : 0; }
Htable_clip* clip() { return static_cast<Htable_clip*>(CLIP(CLIP_HTABLE)); }

// A player who already has the fork gets no second one. With no current player that test is passed
// over and the fork is laid.
void set_fork(Structure_actor* s) {
    const Private_info* me = common_data.now_private;
    if (me != nullptr && mPr_GetPossessionItemIdxWithCond(me, aHTBL_FORK, 0) >= 0) return;
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, s->actor.world.position)) return;
    mFI_UtNumtoFGSet_common(aHTBL_FORK, ux + 1, uz + 1, 0);
}

// The slot holds one clip. If it is taken or the allocation fails, pvalue0 stays null, and
// aHTBL_actor_move and the clean-up in aHTBL_actor_dt then do nothing for this table.
void set_clip(Structure_actor* s) {
    if (clip() != nullptr) return;
    auto* c = static_cast<Htable_clip*>(brevik_malloc(sizeof(Htable_clip)));
    if (c == nullptr) return;
    c->search_pickup_item = aHTBL_SearchPickUpItemLayer2;
    // An offset of 40 is one unit, so this is the place where set_fork lays the fork, at ux + 1
    // and uz + 1.
    xyz_t top = {s->actor.world.position.x + 40.0f, 0.0f, s->actor.world.position.z + 40.0f};
    top.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, top, 0.0f);
    c->top_pos = top;
    c->countdown = 0;
    s->pvalue0 = c;
    CLIP(CLIP_HTABLE) = c;
}

}  // namespace

void aHTBL_GetPlayerLookAtUnit(s32* ux, s32* uz, s16 angle, s32 try_index) {
    if (try_index < 0 || try_index > 2) return;
    // The top four bits of the angle pick the sector and the mask wraps the sum. Angle 0x4000 is
    // sector 4, (1, 0); try 1 makes it 6, (1, -1), and try 2 makes it 2, (1, 1). From sector 0,
    // try 2 gives -2, which wraps to 14.
    const s32 sector = ((static_cast<u16>(angle) >> 12) + high_offset[try_index]) & 15;
    *ux += unit_offset[sector][0];
    *uz += unit_offset[sector][1];
}

u16 aHTBL_SearchPickUpItemLayer2(Game_play* play) {
    Player_actor* p = Player_actor_get(play);
    if (p == nullptr) return 0;
    const xyz_t pos = p->actor.world.position;
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, pos)) return 0;
    for (s32 t = 0; t < 3; t++) {
        aHTBL_GetPlayerLookAtUnit(&ux, &uz, p->actor.shape_info.rot.y, t);
        xyz_t c;
        if (!mFI_UtNum2CenterWpos(&c, ux, uz)) continue;
        const f32 dx = c.x - pos.x, dz = c.z - pos.z;
        // 3136 is 56 squared. From the middle of a unit, the next unit straight ahead is 40 away
        // and passes with 1600, while a diagonal one gives 3200 and is passed over.
        if (dx * dx + dz * dz > 3136.0f) continue;
        const u16* fg = mFI_GetUnitFG(c);
        if (fg != nullptr && *fg == aHTBL_FORK) return aHTBL_FORK;
    }
    return 0;
}

void aHTBL_actor_ct(Actor* actor, Game_play*) {
    Structure_actor* s = as(actor);
    const s32 v = actor->fg_name - aHTBL_NAME_FIRST;
    s->ivalue2 = v >= 0 && v < 3 ? v : 0;
    s->pvalue0 = nullptr;
    aSTR_set_bgOffset(s, &families[s->ivalue2], 0);
    if (s->ivalue2 == 2) {
        set_fork(s);
        set_clip(s);
        // Comes last, because set_fork and set_clip work out the fork's place from the unshifted
        // position.
        actor->world.position.z += 20.0f;
    }
}

void aHTBL_actor_dt(Actor* actor, Game_play*) {
    Structure_actor* s = as(actor);
    // Only the table that filled the slot empties it.
    if (s->pvalue0 != nullptr) {
        if (clip() == s->pvalue0) CLIP(CLIP_HTABLE) = nullptr;
        brevik_free(s->pvalue0);
        // Cleared so that a second call does not free the clip again.
        s->pvalue0 = nullptr;
    }
}

void aHTBL_actor_move(Actor* actor, Game_play*) {
    Structure_actor* s = as(actor);
    auto* c = static_cast<Htable_clip*>(s->pvalue0);
    // A countdown of 0 is idle. Set to 3, it only falls on the first two calls; the third finds 1,
    // writes 0xFFFF at the fork's place and reaches 0, so the write happens once.
    if (c == nullptr || c->countdown == 0) return;
    if (c->countdown == 1) mFI_SetFG_common(0xFFFF, c->top_pos, 0);
    c->countdown--;
}

void aHTBL_actor_init(Actor* actor, Game_play* play) {
    // The profile has no entry for aHTBL_actor_move; it is handed over here.
    aSTR_base_init(as(actor), play, &families[variant(as(actor))], aHTBL_actor_move);
}

void aHTBL_actor_draw(Actor* actor, Game_play* play) {
    const s32 v = variant(as(actor));
    Graph* graph = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    _texture_z_light_fog_prim_xlu(graph);
    _texture_z_light_fog_prim_shadow(graph);
    THA_GA* opa = gfx_buf_opaque(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(opa, aHTBL_model[v]);
    aSTR_call_model(xlu, aHTBL_xlu_model[v]);
    aSTR_draw_shadow(play, *aHTBL_shadow[v], 1);
}

Actor_profile actor_profile_244 = {
    aHTBL_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x800, aHTBL_NAME_FIRST, 3, {}, sizeof(Structure_actor),
    aHTBL_actor_ct,   aHTBL_actor_dt,  aHTBL_actor_init, aHTBL_actor_draw, nullptr,
};
extern Actor_profile Htable_Profile __attribute__((alias("actor_profile_244")));
