// What the insect behaviours share beyond the terrarium: the straight move,
// the scare counters a running player raises, the flap pulses that beat
// wings and jaws, and the small draw helpers.
#include "ac_museum_insect.h"

#include "actors/actor_neighbours.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"

namespace {

// A running player within radius R of the insect adds trunc(8 d / R): more
// at the edge of the radius than close by; a walking one adds nothing.
void check_player(Museum_insect* insect, Game_play* play, f32 radius, s16* counter) {
    const Actor* p = minsect_player(play);
    if (p == nullptr) return;
    const f32 d = search_position_distance(&insect->position, &p->world.position);
    if (d < radius && p->speed > 1.4f) *counter = static_cast<s16>(*counter + static_cast<s32>(8.0f * d / radius));
}

enum class After { Zero, Pause };

// One frame of a pulse: a count above 6 rests; otherwise the value steps
// toward the table's entry at the count and the count goes down on arrival.
void flap(f32* value, s16* count, f32 step, const f32 (&table)[7], After after, f32 pause_base, f32 pause_range) {
    if (*count > 6) {
        (*count)--;
        return;
    }
    if (*count < 0) *count = 0;
    const f32 target = (1.0f + 0.01f * minsect_reg(2881)) * table[*count];
    if (!chase_f(value, target, step)) return;
    (*count)--;
    if (*count >= 0) return;
    *count = after == After::Zero ? 0 : static_cast<s16>(pause_base + static_cast<s32>(fqrand() * pause_range));
}

const f32 semi_scaleX_table[7] = {1.15f, 1.0f, 1.15f, 1.0f, 1.15f, 1.0f, 1.15f};
const f32 suzumushi_scaleX_table[7] = {1.15f, 0.9f, 1.15f, 0.9f, 1.15f, 0.9f, 1.15f};
const f32 batta_scaleX_table[7] = {1.15f, 0.5f, 1.15f, 0.5f, 1.15f, 0.5f, 1.15f};
const f32 tentou_scaleX_table[7] = {1.0f, 0.95f, 1.15f, 0.95f, 1.15f, 0.95f, 1.15f};
const f32 hachi_scaleX_table[7] = {1.0f, 0.85f, 1.15f, 0.85f, 1.15f, 0.85f, 1.15f};

}  // namespace

void mID_insect_moveF(Museum_insect* insect) {
    insect->velocity.x = sin_s(insect->angle.y) * insect->speed;
    insect->velocity.z = cos_s(insect->angle.y) * insect->speed;
    insect->position.x += insect->velocity.x;
    insect->position.y += insect->velocity.y;
    insect->position.z += insect->velocity.z;
}

void mi_semi_check_player(Museum_insect* insect, Game_play* play) { check_player(insect, play, 120.0f, &insect->swork[3]); }
void mi_tonbo_check_player(Museum_insect* insect, Game_play* play) { check_player(insect, play, 80.0f, &insect->swork[9]); }
void mi_batta_check_player(Museum_insect* insect, Game_play* play) { check_player(insect, play, 60.0f, &insect->swork[7]); }
void mi_tentou_check_player(Museum_insect* insect, Game_play* play) { check_player(insect, play, 80.0f, &insect->swork[8]); }

void mi_semi_hane_anime(Museum_insect* insect) {
    flap(&insect->fwork[0], &insect->swork[0], 0.23f, semi_scaleX_table, After::Zero, 0, 0);
}
void mi_batta_suzumushi_hane_anime(Museum_insect* insect) {
    flap(&insect->fwork[0], &insect->swork[9], 0.23f, suzumushi_scaleX_table, After::Zero, 0, 0);
}
void mi_batta_hane_anime(Museum_insect* insect) {
    flap(&insect->fwork[0], &insect->swork[6], 0.23f, batta_scaleX_table, After::Zero, 0, 0);
}
void mi_tentou_kama_anime(Museum_insect* insect) {
    flap(&insect->fwork[1], &insect->swork[7], 0.115f, tentou_scaleX_table, After::Pause, 67.0f, 120.0f);
}
void mi_hachi_hane_anime(Museum_insect* insect) {
    flap(&insect->fwork[1], &insect->swork[4], 0.115f, hachi_scaleX_table, After::Pause, 187.0f, 180.0f);
}

// ---- draw helpers ------------------------------------------------------------------------------

Actor* minsect_player(Game_play* play) { return play != nullptr ? get_player_actor_withoutCheck(play) : nullptr; }

bool minsect_load_matrix(Game_play* play, THA_GA* list) {
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return false;
    return gfx_buf_append(list, 0xDA380003u, gfx_addr(m));
}

void minsect_call(THA_GA* list, const Gfx* dl) {
    if (dl != nullptr) gfx_buf_append(list, 0xDE000000u, gfx_addr(dl));
}

s32 minsect_model_count(const Museum_insect* insect) {
    if (insect->type < 0 || insect->type >= MINSECT_NUM || minsect_mdl[insect->type] == nullptr) return 0;
    s32 n = 0;
    while (minsect_mdl[insect->type][n] != nullptr) n++;
    return n;
}

const Gfx* minsect_model(const Museum_insect* insect, s32 n) {
    return n >= 0 && n < minsect_model_count(insect) ? minsect_mdl[insect->type][n] : nullptr;
}
