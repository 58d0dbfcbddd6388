// The fishing float's life and looks (see ac_uki.h); its states, drift,
// bobbing and background check are in ac_uki_move.cpp.
#include "ac_uki.h"

#include "collision/m_actor_shadow.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "camera_events/m_event.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"
#include "player_records/m_private_types.h"

namespace {

// Creates the fishing float, turns it to suit its state and draws it. The constructor puts it in
// the carry state at the rod hand, and the move routine in ac_uki_move.cpp then changes state,
// position and colour and installs the draw. Each draw first places the collision pipe, then lets
// orient() ease the stored yaw and pitch toward what the state calls for, and finally builds the
// matrix and calls the held rod's model. Because the easing happens in the draw, the angles
// advance only on frames that are drawn.
struct Model {
    Gfx l[2];
    // Starts the list with an end command, so calling the model before its data has been loaded
    // draws nothing instead of running through zeroed commands.
    constexpr Model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};

}  // namespace

// The float of the first rod and of every other rod.
static Model tol_uki1_model;
static Model tol_uki2_model;
PC_DATA_OBJECT(tol_uki1_model);
PC_DATA_OBJECT(tol_uki2_model);

const Gfx* aUKI_float_model(s32 first_rod) { return first_rod ? tol_uki1_model.l : tol_uki2_model.l; }

namespace {

constexpr u16 kFirstRod = 0x2203;
constexpr f32 kCastEase = 0.025320589f;
constexpr f32 kSettleEase = 0.10557282f;
constexpr f32 kHitEase = 0.051316738f;
// Angles are 65536 to a turn, so this is about 910 units of swing for each unit of player speed.
constexpr f32 kSwingPerSpeed = 5.0f * 65536.0f / 360.0f;  // 5 degrees

const ClObjPipeData aUKI_CoInfoData = {{ClObj_OC_ON | 0x38, 0x38, 1}, 1, {8, 8, 0, {0, 0, 0}}};
const StatusData aUKI_StatusData = {0, 0, 8, 8, 0, 50};

// The title demo has its own controller data, so the rod comes from there while it runs. Returns 0
// when neither source exists, which the draw treats as not the first rod.
u16 held_rod() {
    if (mEv_CheckTitleDemo() > 0) {
        const mPlib_controller_data* d = mPlib_Get_controller_data_for_title_demo_p();
        return d != nullptr ? d->item : 0;
    }
    return common_data.now_private != nullptr ? common_data.now_private->equip : 0;
}

// The bias turns the float relative to the line toward the rod tip: 0x8000 is half a turn, 0x4000
// a quarter. The cast back to s16 lets the result wrap, as angles here must.
void turn_to_rod_tip(Uki_actor* u, s16 pitch_bias) {
    u->yaw = search_position_angleY(&u->actor.world.position, &u->rod_top_pos);
    u->pitch = static_cast<s16>(search_position_angleX(&u->actor.world.position, &u->rod_top_pos) - pitch_bias);
}

// States without a case here (touch, catch, get and force) keep the angles they last had.
void orient(Uki_actor* u, Game_play* play) {
    switch (u->proc) {
    case aUKI_STATE_CARRY: {
        Actor* player = get_player_actor_withoutCheck(play);
        const f32 speed = player != nullptr ? player->speed : 0.0f;
        if (player != nullptr) u->yaw = player->shape_info.rot.y;
        // Hangs half a turn over and swings about that. At speed 4 the swing reaches 20 degrees
        // each way, and a player standing still gives none.
        u->pitch = static_cast<s16>(0x8000 + static_cast<s32>(kSwingPerSpeed * speed * sin_s(u->swing_phase)));
        // 1024 per draw makes one full swing in 64 draws, and the s16 wraps cleanly at the end.
        u->swing_phase = static_cast<s16>(u->swing_phase + 1024);
        break;
    }
    case aUKI_STATE_READY:
    case aUKI_STATE_AIR: turn_to_rod_tip(u, static_cast<s16>(0x8000)); break;
    case aUKI_STATE_CAST:
        add_calc_short_angle2(&u->pitch, 0x4000, kCastEase, 1024, 0);
        u->yaw = search_position_angleY(&u->actor.world.position, &u->rod_top_pos);
        break;
    case aUKI_STATE_WAIT:
        // Lies at a quarter turn until the settle time runs out, then eases to pitch 0.
        if (u->settle_timer != 0) {
            add_calc_short_angle2(&u->pitch, 0x4000, kCastEase, 1024, 0);
        } else {
            add_calc_short_angle2(&u->pitch, 0, kSettleEase, 8192, 0);
        }
        break;
    case aUKI_STATE_HIT:
        // The return flight counts down from 52. The float follows the rod tip until 9 frames are
        // left, then levels out for its arrival at the hand.
        if (u->timer > 9) {
            turn_to_rod_tip(u, 0x4000);
        } else {
            u->yaw = search_position_angleY(&u->actor.world.position, &u->rod_top_pos);
            add_calc_short_angle2(&u->pitch, 0, kHitEase, 2048, 0);
        }
        break;
    case aUKI_STATE_BITE:
        // Tips a quarter turn the opposite way once the player pulls; a bite that is not yet being
        // fought keeps its pitch.
        if (u->for_fish == aUKI_FOR_FISH_FIGHT) {
            add_calc_short_angle2(&u->pitch, static_cast<s16>(0xC000), kCastEase, 1024, 0);
        }
        break;
    default: break;
    }
}

}  // namespace

u16 aUKI_get_fish_type(Uki_actor* uki) {
    static const u16 fish_data[aUKI_FISH_KIND_NUM] = {
        0x2300, 0x2301, 0x2302, 0x2303, 0x2304, 0x2305, 0x2306, 0x2307, 0x2308, 0x2309, 0x230A,
        0x230B, 0x230C, 0x230D, 0x230E, 0x230F, 0x2310, 0x2311, 0x2312, 0x2313, 0x2314, 0x2315,
        0x2316, 0x2317, 0x2318, 0x2319, 0x231A, 0x231B, 0x231C, 0x231D, 0x231E, 0x231F, 0x2320,
        0x2321, 0x2322, 0x2323, 0x2324, 0x2325, 0x2326, 0x2327, 0x2328, 0x2329, 0x232A, 0x232B,
        0x232C, 0x232D, 0x232E, 0x232F, 0x2327, 0x250E, 0x250F, 0x2510, 0x2327,
    };
    // A kind of -1, nothing hooked, gives 0 here and never indexes the table.
    if (uki == nullptr || uki->fish_kind < 0 || uki->fish_kind >= aUKI_FISH_KIND_NUM) return 0;
    return fish_data[uki->fish_kind];
}

void aUKI_actor_ct(Actor* actor, Game_play* play) {
    Uki_actor* u = reinterpret_cast<Uki_actor*>(actor);
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowEllipse, 4.5f, 8.5f);
    ClObjPipe_ct(play, &u->col_pipe);
    ClObjPipe_set5(play, &u->col_pipe, actor, &aUKI_CoInfoData);
    CollisionCheck_Status_set3(&actor->col_status, &aUKI_StatusData);
    actor->max_fall_speed = -20.0f;
    actor->gravity = 1.2f;
    actor->speed = 0.0f;
    actor->scale = {0.01f, 0.01f, 0.01f};
    actor->world.position = u->right_hand_pos;
    u->proc = aUKI_STATE_CARRY;
    // Set directly, not through aUKI_set_proc, so the first back swing begins on the second ready
    // frame; later returns to carry use 4.
    u->timer = 2;
    u->settle_timer = 0;
    u->bob_state = 0;
    u->touched = 0;
    u->splashed = 0;
    u->fish_kind = -1;
    u->color[0] = u->color[1] = u->color[2] = 255;
    u->fish_state = aUKI_FISH_NONE;
    u->for_fish = aUKI_FOR_FISH_IDLE;
    u->status = aUKI_STATUS_CARRIED;
    u->beached = 0;
    u->fish_actor = nullptr;
    // Lets a holder of the record ask for the caught item without calling this source by name.
    u->fish_item_proc = aUKI_get_fish_type;
    u->bg_range = 12.0f;
}

void aUKI_actor_dt(Actor* actor, Game_play* play) {
    ClObjPipe_dt(play, &reinterpret_cast<Uki_actor*>(actor)->col_pipe);
}

void aUKI_actor_draw(Actor* actor, Game_play* play) {
    Uki_actor* u = reinterpret_cast<Uki_actor*>(actor);
    // Done before the matrix work, so the pipe is placed even on a frame where no matrix can be
    // had.
    CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &u->col_pipe);
    orient(u, play);
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    const xyz_t& p = actor->world.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_RotateY(u->yaw, 1);
    Matrix_RotateX(u->pitch, 1);
    Matrix_RotateZ(u->roll, 1);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    _texture_z_light_fog_prim(graph);
    // Packs red, green and blue above a full alpha: the under-water colour 100, 100, 128 becomes
    // 0x646480FF.
    const u32 rgba = (static_cast<u32>(u->color[0] & 0xFF) << 24) | (static_cast<u32>(u->color[1] & 0xFF) << 16) |
                     (static_cast<u32>(u->color[2] & 0xFF) << 8) | 0xFF;
    // The colour must be in the list before the model that is tinted by it.
    gfx_buf_append(buf, 0xFA000080, rgba);
    gfx_buf_append(buf, 0xDA380003, gfx_addr(m));
    const Model& model = held_rod() == kFirstRod ? tol_uki1_model : tol_uki2_model;
    gfx_buf_append(buf, 0xDE000000, gfx_addr(model.l));
}

// The draw entry is null on purpose: aUKI_actor_move sets it while a rod is in use and clears it
// otherwise.
Actor_profile actor_profile_111 = {
    UKI_PROFILE, ACTOR_PART_BG, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0x8012, 48, {}, sizeof(Uki_actor),
    aUKI_actor_ct, aUKI_actor_dt, aUKI_actor_move, nullptr, nullptr,
};
