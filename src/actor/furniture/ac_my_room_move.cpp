// Booking a push, a pull or a quarter turn of the piece the owner holds: the
// tests of the destination, of the player's path and of the units a turn
// sweeps, the piece's new units, its animation and sound, the refusal puff
// and where a cockroach runs out from under it.
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "sound/s_audio.h"

// Decides whether the held piece can be pulled, pushed or turned, and books the movement. Each
// request checks the player's action, the contact and the stick, then tests the destination
// against the place table and foreground layer. A piece that changes units is first lifted out of
// both, so that it cannot block itself, and is then put back either at its new units or at its old
// ones. On success the new units are occupied at once, while the record keeps its old position and
// receives a target and a state. A refusal shows the puff and resets the hold timers.
void mMkRm_ReportChangePlayerRoom(void);


namespace {

struct Step {
    s32 x, z;
};
struct Offset {
    f32 x, z;
};

// By the held face's direction: the pull brings the piece toward the
// player, the push moves it away.
const Step move_table[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
// World distance for the same step; one unit is 40.
const Offset target_table[4] = {{0, -40}, {-40, 0}, {0, 40}, {40, 0}};
// Each entry is the opposite of the one in move_table, so push_move_table[d] equals
// move_table[aMR_PullDirect2PushDirect(d)].
const Step push_move_table[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
const Offset push_target_table[4] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};

// The stick direction that turns left (+90) and right (-90), by face.
const s32 rotate_left_stick[4] = {1, 2, 3, 0};
const s32 rotate_right_stick[4] = {3, 0, 1, 2};
// The shape number after a quarter turn. Left runs 0, 1, 2, 3 and back to 0, and right runs the
// other way.
const u8 lt_place_tbl[4] = {1, 2, 3, 0};
const u8 rt_place_tbl[4] = {3, 0, 1, 2};

// Describes the same two units from their other end: a new shape number and the shift of the base
// by one unit. Shape 0 lies on its base and the unit at z - 1, so it equals shape 2 based 40 lower
// in z.
struct Rebase {
    u8 shape;
    Offset offset;
};
// [shape][face][held half: 0 ratio >= 0.5, 1 below].
const Rebase type_target_table[4][4][2] = {
    {{{2, {0, -40}}, {2, {0, -40}}}, {{2, {0, -40}}, {0, {0, 0}}}, {{0, {0, 0}}, {0, {0, 0}}}, {{0, {0, 0}}, {2, {0, -40}}}},
    {{{1, {0, 0}}, {3, {-40, 0}}}, {{3, {-40, 0}}, {3, {-40, 0}}}, {{3, {-40, 0}}, {1, {0, 0}}}, {{1, {0, 0}}, {1, {0, 0}}}},
    {{{2, {0, 0}}, {2, {0, 0}}}, {{2, {0, 0}}, {0, {0, 40}}}, {{0, {0, 40}}, {0, {0, 40}}}, {{0, {0, 40}}, {2, {0, 0}}}},
    {{{1, {40, 0}}, {3, {0, 0}}}, {{3, {0, 0}}, {3, {0, 0}}}, {{3, {0, 0}}, {1, {40, 0}}}, {{1, {40, 0}}, {1, {40, 0}}}},
};

// [shape][0 left, 1 right]: the units a turn sweeps, and those it rubs.
const Step rotate_forbid_table[4][2][2] = {
    {{{-1, -1}, {-1, 0}}, {{1, -1}, {1, 0}}},
    {{{-1, 1}, {0, 1}}, {{-1, -1}, {0, -1}}},
    {{{1, 0}, {1, 1}}, {{-1, 0}, {-1, 1}}},
    {{{0, -1}, {1, -1}}, {{0, 1}, {1, 1}}},
};
// The neighbours on the sides away from the sweep, which matter just for pieces with a friction
// kind.
const Step rotate_forbid_friction_table[4][2][2] = {
    {{{0, 1}, {1, 0}}, {{0, 1}, {-1, 0}}},
    {{{1, 0}, {0, -1}}, {{1, 0}, {0, 1}}},
    {{{0, -1}, {-1, 0}}, {{0, -1}, {1, 0}}},
    {{{-1, 0}, {0, 1}}, {{-1, 0}, {0, -1}}},
};
// The four neighbours of a one-unit piece.
const Step l_next_place_typeA[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
// The eight units bordering a two-by-two piece whose base is its corner with the lowest x and z.
const Step l_next_place_typeC[8] = {{0, -1}, {-1, 0}, {-1, 1}, {0, 2}, {1, 2}, {2, 1}, {2, 0}, {1, -1}};

// Binary angles with 0x10000 to a full turn: 180, 270, 0 and 90 degrees.
const s16 face_facing[4] = {(s16)0x8000, (s16)0xC000, 0, 0x4000};

bool built(s32 slot) {
    return l_aMR_work.used != nullptr && slot >= 0 && slot < l_aMR_work.len && l_aMR_work.used[slot];
}

bool in_grid(s32 x, s32 z) { return x >= 0 && x <= 15 && z >= 0 && z <= 15; }

const Ftr_profile* profile_of(const Ftr_record* r) { return aMR_GetFurnitureProfile(r->name); }

// The held piece, when the contact is one a placer may act on.
Ftr_record* held_piece(const aMR_contact* c) {
    // The contact must be found, have range 2 and point at a slot in use. The slot is checked
    // before it indexes the records.
    if (!c->found || c->range != 2 || !built(c->slot)) return nullptr;
    return &l_aMR_work.records[c->slot];
}

s32 base_unit(s32* x, s32* z, const Ftr_record* r) { return aMR_Wpos2PlaceNumber(x, z, r->shape, r->position.x, r->position.z); }

// Frees the piece's units using its present shape and position, so it must run before either is
// changed. Every path that calls it must end in put_on, or the piece would stay missing from both
// tables.
void take_off(Ftr_record* r, s32 unit) {
    aMR_SetInfoFurnitureTable(r->shape, unit, aMR_PLACE_FREE, r->layer);
    aMR_SetFurniture2FG(r, 0, r->position.x, r->position.z);
}

// Takes shape and position separately from the record because a moving piece is entered at its
// target while it still stands at its old position.
void put_on(Ftr_record* r, s32 shape, s32 unit, f32 x, f32 z) {
    aMR_SetInfoFurnitureTable(shape, unit, (u8)r->own_index, r->layer);
    aMR_SetFurniture2FG(r, 1, x, z);
}

bool blocks_player(u16 item) { return item == 0xFFFE || item == 0xFE1F || (item >> 12) == 4; }

// A piece of layer 0 at the unit that rubs when turned beside another.
bool rubbing_piece_at(s32 x, s32 z) {
    if (!in_grid(x, z)) return false;
    const u8 v = aMR_place_table[0][x + 16 * z];
    // The table byte is either a slot number or one of the two marks, so the marks must be ruled
    // out before it is used as a slot.
    if (v == aMR_PLACE_FREE || v == aMR_PLACE_WALL || !built(v)) return false;
    return profile_of(&l_aMR_work.records[v])->friction_kind != 0;
}

void make_goki(const xyz_t* point, Game_play* play) { aMR_MakeGokiburi(point, play, 0); }

}  // namespace

// The opposite direction, two steps round: 0 gives 2, and 3 gives 1.
s32 aMR_PullDirect2PushDirect(s32 d) {
    static const s32 push[4] = {2, 3, 0, 1};
    return push[d & 3];
}

void aMR_SetBubu(Actor* player, My_Room_actor* room, Game_play* play, s16* flag) {
    Effect_clip* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip != nullptr && clip->effect_make_proc != nullptr && player != nullptr)
        clip->effect_make_proc(46, player->world.position, 2, 0, play != nullptr ? &play->game : nullptr, 0xFFFF, 0,
                               0);
    // Both timers restart even when no puff could be shown, so the player has to hold on again for
    // the full time before the next try.
    room->pull_timer = 0;
    room->push_timer = 0;
    if (flag != nullptr) *flag = 1;
}

// Reads piece->state to tell a push (1) from a pull (5), so the state must be set before this is
// called.
void aMR_SetMoveSE(My_Room_actor* room, Ftr_record* piece) {
    const aMR_contact& c = room->contact[0];
    if (piece->name == 1046) {
        if (piece->state >= 1 && piece->state <= 7) aMR_sound_trg((c.part == 1 || c.part == 3) ? 125 : 126, &piece->position);
        return;
    }
    const u8 floor = common_data.floor_se_idx;
    // On these two floors, piece 1272 sounds just when pushed with part 0 held and is otherwise
    // silent. On other floors it makes the ordinary floor sound.
    if (piece->name == 1272 && (floor == 26 || floor == 48)) {
        if (piece->state >= 1 && piece->state <= 4 && c.part == 0) aMR_sound_trg(375, &piece->position);
        return;
    }
    sAdo_FloorTrgStart(floor, &piece->position);
}

void aMR_SetRotateSE(Ftr_record* piece) {
    if ((mFI_GetFieldId() >> 12) == 6) aMR_sound_trg(1050, &piece->position);
}

static void start_move_anime(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c, bool pull) {
    room->move_angle = c->normal != nullptr ? face_facing[aMR_GetPlayerDirect(c->normal) & 3] : 0;
    cKF_SkeletonInfo_R& k = room->move_keyframe;
    // The stop animation is set up and played first, so that the movement base is taken from the
    // piece's present position before the push or pull animation replaces it.
    cKF_SkeletonInfo_R_init_standard_stop(&k, aMR_MoveAnimation(&cKF_ba_r_furniture_stop), nullptr);
    cKF_SkeletonInfo_R_play(&k);
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&k, 0, 0, 0, 0.0f, 0.0f, 0.0f);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&piece->position, nullptr, 0, 0, &k, cKF_ANIMATION_TRANS_XZ, 0.0f);
    // The pull is morphed in from the stop pose, while the push starts without a morph.
    if (pull)
        cKF_SkeletonInfo_R_init_standard_stop_morph(&k, aMR_MoveAnimation(&cKF_ba_r_furniture_pull), nullptr, -3.0f);
    else
        cKF_SkeletonInfo_R_init_standard_stop(&k, aMR_MoveAnimation(&cKF_ba_r_furniture_push), nullptr);
    cKF_SkeletonInfo_R_play(&k);
}

void aMR_SetPullMoveAnime(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c) {
    start_move_anime(room, piece, c, true);
}
void aMR_SetPushMoveAnime(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c) {
    start_move_anime(room, piece, c, false);
}

s32 aMR_GokiburiPos_Common(xyz_t* out, const Ftr_record* piece, const xyz_t* player, s32 mode) {
    // A one-unit piece needs no choice of side, so its own position serves.
    if (profile_of(piece)->shape == 4) {
        *out = piece->position;
        return 1;
    }
    xyz_t k[4];
    aMR_GetFtrShape4Position(k, piece);
    f32 d2[4];
    for (s32 i = 0; i < 4; i++) d2[i] = aMR_PointDist2(&k[i], player);
    s32 a = -1, b = -1;
    // Finds the corner nearest the player, then the second nearest below. Corners 1000 or more
    // away (1000000 squared) are not considered, and without two candidates the function returns
    // 0.
    for (s32 i = 0; i < 4; i++)
        if (d2[i] < 1000000.0f && (a == -1 || d2[i] < d2[a])) a = i;
    if (a == -1) return 0;
    for (s32 i = 0; i < 4; i++)
        if (i != a && d2[i] < 1000000.0f && (b == -1 || d2[i] < d2[b])) b = i;
    if (b == -1) return 0;
    // Corners are numbered round the piece, so a's neighbours are a + 1 and a - 1. The one that is
    // not b lies on the edge leading away from the player.
    s32 side = (a + 1) & 3;
    if (side == b) side = (a - 1) & 3;
    if (side == b) return 0;
    const f32 mx = (k[a].x + k[side].x) * 0.5f, mz = (k[a].z + k[side].z) * 0.5f;
    // The point lies halfway between the middle of that edge and one more corner. With corners
    // (0,0), (40,0), (40,40), (0,40) and the player at (10,-30), a is 0, b is 1 and side is 3.
    // Mode 1 then gives (20,30), in the far half, and mode 0 gives (20,10), in the near half.
    const xyz_t& far = mode == 1 ? k[(a + 2) & 3] : k[b];
    *out = {(mx + far.x) * 0.5f, k[a].y, (mz + far.z) * 0.5f};
    return 1;
}

// A pulled piece comes toward the player and uncovers the floor behind it, hence the far half.
void aMR_GokiburiPos_Pull(const Ftr_record* piece, const xyz_t* player, Game_play* play) {
    xyz_t p;
    if (aMR_GokiburiPos_Common(&p, piece, player, 1)) make_goki(&p, play);
}
// A pushed piece uncovers the floor on the player's side, hence the near half.
void aMR_GokiburiPos_Push(const Ftr_record* piece, const xyz_t* player, Game_play* play) {
    xyz_t p;
    if (aMR_GokiburiPos_Common(&p, piece, player, 0)) make_goki(&p, play);
}
void aMR_GokiburiPos_Rotate(const Ftr_record* piece, const xyz_t* player, Game_play* play) {
    const u8 shape = profile_of(piece)->shape;
    // These shapes turn within their own units and uncover no floor.
    if (shape == 4 || shape == 5) return;
    xyz_t p;
    if (aMR_GokiburiPos_Common(&p, piece, player, 1)) make_goki(&p, play);
}

// ---- pull

s32 aMR_CheckPullPlayerObstacle(My_Room_actor* room, const aMR_contact* c, Actor* player) {
    // Returns 1 when the player cannot step back. The unit tested is the one next to the player in
    // the pull direction, not the one the piece moves to.
    const s32 d = c->direct & 3;
    const Item_no* fg = aMR_GetLayerTopFg(0);
    if (fg == nullptr) return 1;
    s32 x, z;
    if (!aMR_Wpos2PlaceNumber(&x, &z, 0, player->world.position.x, player->world.position.z)) return 1;
    aMR_Direct2PlussUnit(&x, &z, d);
    if (!in_grid(x, z)) return 1;
    const u16 item = fg[x + 16 * z];
    if (blocks_player(item)) return 1;
    if (aMR_IsFurnitureItem(item) || item == aMR_FILLER) {
        u16 it;
        s32 slot;
        // Furniture in the way stops the player unless its profile is flagged as flat.
        if (aMR_UnitNum2FtrItemNoFtrID(&it, &slot, x, z, 0) && built(slot) &&
            !(profile_of(&l_aMR_work.records[slot])->flags & aMR_FLAG_FLAT))
            return 1;
    }
    const xyz_t& p = player->world.position;
    room->pull_player_pos = {p.x + target_table[d].x, p.y, p.z + target_table[d].z};
    room->pull_player_pos2 = room->pull_player_pos;
    return 0;
}

// Tells whether the player may be shifted sideways to fit during a pull: with shape 5 from any
// part, with shape 3 just when part 0 or 2 is held.
s32 aMR_CheckSlidePullJudgeType(const Ftr_record* piece, const aMR_contact* c) {
    const u8 shape = profile_of(piece)->shape;
    if (shape == 5) return 1;
    return shape == 3 && (c->part == 0 || c->part == 2);
}

void aMR_GetPullSlip(xyz_t* pos2, const xyz_t* end, s32 d) {
    // The cast truncates toward zero, so a negative coordinate would land on the wrong unit
    // centre; such positions are left unchanged.
    if (end->x < 0.0f || end->z < 0.0f) return;
    // Directions 1 and 3 move along x, so z is the axis that gets centred. A z of 95 gives 95 / 40
    // = 2 and becomes 100, the middle of unit 2.
    if (d == 1 || d == 3)
        pos2->z = 20.0f + 40.0f * (f32)(s32)(end->z / 40.0f);
    else
        pos2->x = 20.0f + 40.0f * (f32)(s32)(end->x / 40.0f);
}

s32 aMR_CheckPullPlayerObstacle2(My_Room_actor* room, const aMR_contact* c, Actor* player) {
    if (!c->found || c->range != 2 || !built(c->slot)) return 1;
    const Ftr_record* piece = &l_aMR_work.records[c->slot];
    if (profile_of(piece) == &iam_dummy) return 1;
    const s32 d = c->direct & 3;
    const xyz_t& p0 = player->world.position;
    const xyz_t end = {p0.x + target_table[d].x, p0.y, p0.z + target_table[d].z};
    room->pull_player_pos = end;
    room->pull_player_pos2 = end;
    if (!aMR_CheckSlidePullJudgeType(piece, c) || aMR_GetLayerTopFg(0) == nullptr) return 0;
    // If the wide test of 18 is clear, the player steps straight back. If even the narrow test of
    // 0.5 hits, the pull is refused. In between, the second position is moved to the unit's centre
    // line while the first keeps the straight path.
    if (!aMR_FtrColCheck(end.x, end.z, 18.0f)) return 0;
    if (aMR_FtrColCheck(end.x, end.z, 0.5f)) return 1;
    aMR_GetPullSlip(&room->pull_player_pos2, &end, d);
    return 0;
}

void aMR_PlacePullFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play) {
    Ftr_record* r = held_piece(c);
    if (r == nullptr || player == nullptr || room->player_action != 8 || room->pull_timer < 17) return;
    if (mPlib_check_player_actor_main_index_Furniture_Move(play) || r->state != 0) return;
    const s32 d = c->direct & 3;
    s32 x, z;
    if (!base_unit(&x, &z, r)) return;
    const s32 nx = x + move_table[d].x, nz = z + move_table[d].z;
    // A stick not fully tilted ends the attempt quietly, without a puff or a timer reset.
    if (!aMR_JudgeStickFull(d)) return;
    if (aMR_CheckPullPlayerObstacle(room, c, player) || aMR_CheckPullPlayerObstacle2(room, c, player)) {
        aMR_SetBubu(player, room, play, &room->pull_refused);
        return;
    }
    const s32 old_unit = x + 16 * z;
    take_off(r, old_unit);
    // Runs with the piece lifted, as its new units may overlap its old ones. The item request
    // comes last, so it is not made for a destination that has already failed.
    if (in_grid(nx, nz) && aMR_JudgeFurnitureMove(r->shape, nx + 16 * nz) && aMR_RequestItemToFitFurniture(room, r)) {
        room->player_action = 3;
        r->state = 5;
        r->move_direct = d;
        r->target_position = {r->position.x + target_table[d].x, r->position.y, r->position.z + target_table[d].z};
        // The destination is occupied before the animation starts. With d = 0, a piece at unit (5,
        // 6) leaves number 101 and is entered at 85.
        put_on(r, r->shape, nx + 16 * nz, r->target_position.x, r->target_position.z);
        aMR_SetPullMoveAnime(room, r, c);
        aMR_SetMoveSE(room, r);
        room->pull_timer = 0;
        mMkRm_ReportChangePlayerRoom();
        room->pull_moved = 1;
        aMR_GokiburiPos_Pull(r, &player->world.position, play);
        return;
    }
    // Neither position nor shape has changed at this point, so this restores exactly what take_off
    // removed.
    put_on(r, r->shape, old_unit, r->position.x, r->position.z);
    aMR_SetBubu(player, room, play, &room->pull_refused);
}

// ---- push

void aMR_PlacePushFurniture(My_Room_actor* room, aMR_contact* c, const xyz_t* player_pos, Actor* player,
                            Game_play* play) {
    if (room->player_action != 7 || player == nullptr) return;
    Ftr_record* r = held_piece(c);
    // The push must have been held for a count of 17, the same as for a pull.
    if (r == nullptr || room->push_timer < 17) return;
    if (mPlib_check_player_actor_main_index_Furniture_Move(play) || r->state != 0) return;
    const s32 d = c->direct & 3;
    s32 x, z;
    if (!base_unit(&x, &z, r)) return;
    const s32 nx = x + push_move_table[d].x, nz = z + push_move_table[d].z;
    // c->direct is the pull direction of the held face, so a push needs the stick the opposite
    // way. This value is also what is stored as the piece's direction of movement.
    const s32 e = aMR_PullDirect2PushDirect(d);
    if (!aMR_JudgeStickFull(e)) return;
    const s32 old_unit = x + 16 * z;
    take_off(r, old_unit);
    if (!in_grid(nx, nz) || !aMR_JudgeFurnitureMove(r->shape, nx + 16 * nz) || !aMR_RequestItemToFitFurniture(room, r)) {
        put_on(r, r->shape, old_unit, r->position.x, r->position.z);
        aMR_SetBubu(player, room, play, &room->push_refused);
        return;
    }
    // A push uses action 2 and state 1 where a pull uses 3 and 5; aMR_SetMoveSE relies on the
    // difference.
    room->player_action = 2;
    r->state = 1;
    r->move_direct = e;
    r->target_position = {r->position.x + push_target_table[d].x, r->position.y, r->position.z + push_target_table[d].z};
    put_on(r, r->shape, nx + 16 * nz, r->target_position.x, r->target_position.z);
    aMR_SetPushMoveAnime(room, r, c);
    aMR_SetMoveSE(room, r);
    mMkRm_ReportChangePlayerRoom();
    room->push_moved = 1;
    aMR_GokiburiPos_Push(r, player_pos, play);
}

// ---- turn

s32 aMR_DecideKurukuruDirect(My_Room_actor* room, Ftr_record* piece, s32 d) {
    // Returns 8 for a left turn, 10 for a right turn and 0 for none. On face 0, stick direction 1
    // turns left and 3 turns right.
    if (!room->turn_armed) return 0;
    s32 state = 0;
    if (aMR_JudgeStickFull(rotate_left_stick[d & 3]))
        state = 8;
    else if (aMR_JudgeStickFull(rotate_right_stick[d & 3]))
        state = 10;
    if (state != 0) piece->rotate_wait = 3;
    return state;
}

void aMR_SetTargetAngle(Ftr_record* piece, s32 state) {
    piece->target_angle_y = piece->angle_y + (state == 8 ? 90.0f : -90.0f);
}

// Makes the held end of a two-unit piece its base, since the turn pivots on the base. Shape 0 held
// on face 1 becomes shape 2 with z lowered by 40 at ratio 0.7, and stays as it is at 0.3. The two
// units covered remain the same.
void aMR_ResetFurnitureType(Ftr_record* piece, s32 d, f32 ratio) {
    if (piece->shape > 3) return;
    const Rebase& e = type_target_table[piece->shape][d & 3][ratio >= 0.5f ? 0 : 1];
    if (e.shape == piece->shape) return;
    piece->shape = e.shape;
    piece->position.x += e.offset.x;
    piece->position.z += e.offset.z;
    aMR_MoveShapeCenter(piece);
}

// Changes the shape but not the position, so the base unit stays put and the other unit swings
// round it.
void aMR_TypeChangeByRotate(Ftr_record* piece, s32 state) {
    if (piece->shape > 3) return;
    piece->shape = state == 8 ? lt_place_tbl[piece->shape] : rt_place_tbl[piece->shape];
}

// The two units a turn of a two-unit piece sweeps (or rubs), from its base.
void aMR_GetRotateForbidData(s32* units, s32 shape, s32 state, s32 bx, s32 bz, s32 friction) {
    const Step* s = (friction ? rotate_forbid_friction_table : rotate_forbid_table)[shape & 3][state == 8 ? 0 : 1];
    for (s32 i = 0; i < 2; i++) {
        const s32 x = bx + s[i].x, z = bz + s[i].z;
        // A unit outside the room becomes -1. For shape 0 at base (5, 5) turning left, the swept
        // units are 68 and 84.
        units[i] = in_grid(x, z) ? x + 16 * z : -1;
    }
}

s32 aMR_SearchCompleteObstacle(const s32* units, s32 player_unit) {
    const Item_no* fg = aMR_GetLayerTopFg(0);
    if (fg == nullptr) return 1;
    for (s32 i = 0; i < 2; i++) {
        const s32 u = units[i];
        // Off the grid counts as blocked, and testing for it first protects the table lookups. The
        // player's unit is refused too, as the piece would sweep through the player.
        if (u < 0 || u == player_unit || aMR_place_table[0][u] != aMR_PLACE_FREE || fg[u] != 0) return 1;
    }
    return 0;
}

s32 aMR_SearchFrictionObstacle(const s32* units) {
    for (s32 i = 0; i < 2; i++)
        if (units[i] >= 0 && rubbing_piece_at(units[i] & 15, units[i] >> 4)) return 1;
    return 0;
}

// Must run after the piece was lifted and rebased: the units are worked out from its current shape
// and position, and its own entries would otherwise count as obstacles.
s32 aMR_RotatePermission(Ftr_record* piece, s32 state, s32 player_unit) {
    s32 bx, bz;
    if (!base_unit(&bx, &bz, piece)) return 0;
    s32 units[2];
    aMR_GetRotateForbidData(units, piece->shape, state, bx, bz, 0);
    if (aMR_SearchCompleteObstacle(units, player_unit)) return 0;
    // Rubbing matters just when both pieces have a friction kind, so a piece without one may turn
    // beside anything.
    if (profile_of(piece)->friction_kind == 0) return 1;
    aMR_GetRotateForbidData(units, piece->shape, state, bx, bz, 1);
    return !aMR_SearchFrictionObstacle(units);
}

// Serves pieces that turn within their own units: nothing is swept, so just the neighbours that
// could rub are tested.
s32 aMR_SearchNextSituation(const Ftr_record* piece) {
    const Ftr_profile* p = profile_of(piece);
    if (p->friction_kind == 0) return 1;
    s32 bx, bz;
    if (!base_unit(&bx, &bz, piece)) return 0;
    const Step* list = piece->shape == 5 ? l_next_place_typeC : l_next_place_typeA;
    const s32 n = piece->shape == 5 ? 8 : 4;
    for (s32 i = 0; i < n; i++)
        if (rubbing_piece_at(bx + list[i].x, bz + list[i].z)) return 0;
    return 1;
}

void aMR_PlaceKurukuruFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play) {
    if (room->player_action != 6 || !room->turn_armed || player == nullptr) return;
    Ftr_record* r = held_piece(c);
    if (r == nullptr || r->state != 0) return;
    const s32 d = c->direct & 3;
    const s32 state = aMR_DecideKurukuruDirect(room, r, d);
    if (state == 0) return;
    s32 bx, bz;
    if (!base_unit(&bx, &bz, r)) return;
    s32 px, pz;
    // An unknown player position gives -1, which matches no swept unit.
    const s32 player_unit =
        aMR_Wpos2PlaceNumber(&px, &pz, 0, player->world.position.x, player->world.position.z) ? px + 16 * pz : -1;
    if (r->shape <= 3) {
        const s32 old_shape = r->shape, old_unit = bx + 16 * bz;
        // Must come before the rebase, because it clears the entries by the old shape and
        // position.
        take_off(r, old_unit);
        aMR_ResetFurnitureType(r, d, c->ratio);
        if (aMR_RotatePermission(r, state, player_unit) && aMR_RequestItemToFitFurniture(room, r)) {
            r->state = (s16)state;
            room->player_action = 4;
            aMR_SetTargetAngle(r, state);
            room->turn_armed = 0;
            // The shape changes after the permission test, which needs the shape before the turn,
            // and before put_on, which enters the units after it.
            aMR_TypeChangeByRotate(r, state);
            s32 nx, nz;
            base_unit(&nx, &nz, r);
            put_on(r, r->shape, nx + 16 * nz, r->position.x, r->position.z);
            aMR_SetRotateSE(r);
            mMkRm_ReportChangePlayerRoom();
            aMR_GokiburiPos_Rotate(r, &player->world.position, play);
            return;
        }
        // The old shape and unit cover the same two units as the rebased record, so the place
        // table gets back what was freed.
        put_on(r, old_shape, old_unit, r->position.x, r->position.z);
        aMR_SetBubu(player, room, play, nullptr);
        // Disarmed after a refusal as well as after a turn, so one arming gives one attempt.
        room->turn_armed = 0;
        return;
    }
    // A one-unit or square piece covers the same units after the turn, so neither a lift nor a
    // change of shape is needed.
    if (aMR_SearchNextSituation(r) && aMR_RequestItemToFitFurniture(room, r)) {
        r->state = (s16)state;
        room->player_action = 4;
        aMR_SetTargetAngle(r, state);
        room->turn_armed = 0;
        aMR_SetRotateSE(r);
        put_on(r, r->shape, bx + 16 * bz, r->position.x, r->position.z);
        mMkRm_ReportChangePlayerRoom();
        return;
    }
    aMR_SetBubu(player, room, play, nullptr);
    room->turn_armed = 0;
}
