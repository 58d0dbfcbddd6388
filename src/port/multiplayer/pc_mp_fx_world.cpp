// The effect relay's side in the game: the entries of the effect clip, the
// background-effect slot and the bg-item clip that it catches (its own
// functions put in their place, the published ones kept and called), the
// positional-sound hook, and what a replay reads and moves: the play scene,
// the local player, the current field's item grid and buried rows.
#include "pc_mp_fx.h"
#include "pc_mp_players.h"
#include "pc_mp_world_hooks.h"

#include "actors/actor_neighbours.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "sound/s_audio.h"

#include <cstring>

// Puts catching functions in the place of the game's effect and item entries, so that what the
// player sets off is also sent to the session. A caught call first offers itself to
// pc_mp_fx_begin, is packed into a PcMpFx and sent if accepted, and then runs the saved function
// in either case. Replays go the other way: call unpacks a PcMpFx and uses the saved functions
// directly, so the replayed call does not itself pass through its catcher. Both directions share
// the s_ pointers, which catch_entries must have filled first. pc_mp_fx_world_install publishes
// all this as one table.
u16* mFI_GetDepositP(s32 bx, s32 bz);

namespace {

using MakeEffect = void (*)(s32, xyz_t, s32, s16, Game*, u16, s16, s16);
using MakeBg = void (*)(Game_play*, s32, s32, const xyz_t*);
using DigHole = s32 (*)(u16, xyz_t, s32, s32);
using BuryHole = s32 (*)(u16, xyz_t, s32);
using Fly = s32 (*)(u16, xyz_t, s16);
using FruitDrop = void (*)(u16, s32, s32, xyz_t*);
using PlayerDrop = s32 (*)(Game_play*, u16, s32, s32, s16);
using DropV1 = s32 (*)(u16, xyz_t, xyz_t);

// The published functions, as they were before this relay took their place.
MakeEffect s_make_effect = nullptr;
// Null, like the other saved pointers, until catch_entries has found the entry filled; until then
// call answers false for this type.
MakeBg s_make_bg = nullptr;
DigHole s_dig = nullptr;
BuryHole s_bury = nullptr;
Fly s_fly = nullptr;
FruitDrop s_fruit = nullptr;
PlayerDrop s_player_drop = nullptr;
DropV1 s_drop = nullptr;

// Slot 0 holds the place of the event; slot 1 is used only by the drop, for its target.
void set_p(PcMpFx* fx, s32 i, const xyz_t& p) {
    fx->p[i][0] = p.x;
    fx->p[i][1] = p.y;
    fx->p[i][2] = p.z;
}
xyz_t get_p(const PcMpFx& fx, s32 i) { return xyz_t{fx.p[i][0], fx.p[i][1], fx.p[i][2]}; }

// Calls of a caught entry made while it runs are its own work, not a
// second thing the player did.
struct Depth {
    // The guard is created after pc_mp_fx_begin has been asked: created earlier, it would make the
    // player's own call look like a nested one. Its destructor runs once the saved function has
    // returned, so enter and leave stay paired on every way out.
    Depth() { pc_mp_fx_enter(); }
    ~Depth() { pc_mp_fx_leave(); }
};

void catch_make_effect(s32 kind, xyz_t pos, s32 prio, s16 angle, Game* game, u16 name, s16 a0, s16 a1) {
    PcMpFx fx;
    // Kinds 112 and 30 still run here but are not sent, and for them pc_mp_fx_begin is not even
    // asked. The fields of fx are filled only after it has accepted.
    if (kind != 112 && kind != 30 && pc_mp_fx_begin(&fx, PC_MP_FX_EFFECT)) {
        fx.v[0] = static_cast<u16>(kind);
        set_p(&fx, 0, pos);
        // The priority travels in one byte, so only values from 0 to 255 arrive as they were.
        fx.b = static_cast<u8>(prio);
        // Signed values are stored as 16 bits and turned back by the casts in call: an angle of
        // -100 is sent as 65436 and read as -100 again.
        fx.v[1] = static_cast<u16>(angle);
        fx.v[2] = name;
        fx.v[3] = static_cast<u16>(a0);
        fx.v[4] = static_cast<u16>(a1);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    if (s_make_effect != nullptr) s_make_effect(kind, pos, prio, angle, game, name, a0, a1);
}

void catch_make_bg(Game_play* play, s32 type, s32 kind, const xyz_t* pos) {
    PcMpFx fx;
    // A call without a position has nothing to send, but it still reaches the saved function with
    // its null pointer.
    if (pos != nullptr && pc_mp_fx_begin(&fx, PC_MP_FX_BG)) {
        fx.v[0] = static_cast<u16>(type);
        fx.v[1] = static_cast<u16>(kind);
        set_p(&fx, 0, *pos);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    if (s_make_bg != nullptr) s_make_bg(play, type, kind, pos);
}

// The digger gets the saved function's own result, whether or not the event was sent; 0 is
// returned only in place of a missing function.
s32 catch_dig(u16 item, xyz_t pos, s32 frames, s32 delay) {
    PcMpFx fx;
    if (pc_mp_fx_begin(&fx, PC_MP_FX_DIG)) {
        fx.v[0] = item;
        set_p(&fx, 0, pos);
        fx.v[1] = static_cast<u16>(frames);
        fx.v[2] = static_cast<u16>(delay);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    return s_dig != nullptr ? s_dig(item, pos, frames, delay) : 0;
}

s32 catch_bury(u16 item, xyz_t pos, s32 frames) {
    PcMpFx fx;
    if (pc_mp_fx_begin(&fx, PC_MP_FX_BURY)) {
        fx.v[0] = item;
        set_p(&fx, 0, pos);
        fx.v[1] = static_cast<u16>(frames);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    return s_bury != nullptr ? s_bury(item, pos, frames) : 0;
}

s32 catch_fly(u16 item, xyz_t pos, s16 angle) {
    PcMpFx fx;
    if (pc_mp_fx_begin(&fx, PC_MP_FX_FLY)) {
        fx.v[0] = item;
        set_p(&fx, 0, pos);
        fx.v[1] = static_cast<u16>(angle);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    return s_fly != nullptr ? s_fly(item, pos, angle) : 0;
}

void catch_fruit(u16 tree, s32 ux, s32 uz, xyz_t* out) {
    PcMpFx fx;
    // The tree is tested first, so one that drops no fruit does not reach pc_mp_fx_begin. The
    // units are sent, not the position written to out, which the replay works out again.
    if (pc_mp_fx_drops_fruit(tree) && pc_mp_fx_begin(&fx, PC_MP_FX_FRUIT)) {
        fx.v[0] = tree;
        fx.v[1] = static_cast<u16>(ux);
        fx.v[2] = static_cast<u16>(uz);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    if (s_fruit != nullptr) s_fruit(tree, ux, uz, out);
}

// The scene pointer means nothing on another machine and is not sent; call passes the scene it was
// given.
s32 catch_player_drop(Game_play* play, u16 item, s32 ux, s32 uz, s16 delay) {
    PcMpFx fx;
    if (pc_mp_fx_begin(&fx, PC_MP_FX_PLAYER_DROP)) {
        fx.v[0] = item;
        fx.v[1] = static_cast<u16>(ux);
        fx.v[2] = static_cast<u16>(uz);
        fx.v[3] = static_cast<u16>(delay);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    return s_player_drop != nullptr ? s_player_drop(play, item, ux, uz, delay) : 0;
}

s32 catch_drop(u16 item, xyz_t start, xyz_t target) {
    PcMpFx fx;
    if (pc_mp_fx_begin(&fx, PC_MP_FX_DROP)) {
        fx.v[0] = item;
        // Start and target both travel, because the flight cannot be rebuilt from one of them.
        set_p(&fx, 0, start);
        set_p(&fx, 1, target);
        pc_mp_fx_send(&fx);
    }
    Depth d;
    return s_drop != nullptr ? s_drop(item, start, target) : 0;
}

// Takes a published entry's place once: the entry rebuilt by its owner
// holds the owner's function again and is taken again.
template <typename F>
void take(F* entry, F* saved, F mine) {
    // An entry that is already ours must not be saved: saved would then point at the catching
    // function, which would call itself without end. An empty entry is left empty, so code that
    // tests for null still sees it so.
    if (*entry == nullptr || *entry == mine) return;
    *saved = *entry;
    *entry = mine;
}

// Can be run again and again: clips not yet published are passed over, and entries already taken
// stay as they are. It has to be repeated, since a rebuilt clip holds its owner's functions again.
void catch_entries() {
    if (auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT))) {
        take(&effect->effect_make_proc, &s_make_effect, catch_make_effect);
    }
    if (CLIP(CLIP_BG_EFFECT) != nullptr) {
        // This slot holds the function itself and not a struct of entries, so the exchange done by
        // take is written out here with the casts to and from void*.
        MakeBg bg = reinterpret_cast<MakeBg>(CLIP(CLIP_BG_EFFECT));
        if (bg != catch_make_bg) {
            s_make_bg = bg;
            CLIP(CLIP_BG_EFFECT) = reinterpret_cast<void*>(catch_make_bg);
        }
    }
    if (auto* clip = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM))) {
        take(&clip->dig_hole_effect_entry, &s_dig, catch_dig);
        take(&clip->bury_hole_effect_entry, &s_bury, catch_bury);
        take(&clip->fly_entry, &s_fly, catch_fly);
        take(&clip->tree_fruit_drop, &s_fruit, catch_fruit);
        take(&clip->player_drop_entry, &s_player_drop, catch_player_drop);
        take(&clip->drop_entry_v1, &s_drop, catch_drop);
    }
}

// Returns false when the function for this type has not been caught yet or the type is unknown,
// and true once it was called; the function's own result is not passed on. play_v must be a live
// play scene, as it is not tested.
bool call(void* play_v, const PcMpFx* fx) {
    Game_play* play = static_cast<Game_play*>(play_v);
    switch (fx->type) {
        case PC_MP_FX_EFFECT:
            if (s_make_effect == nullptr) return false;
            s_make_effect(fx->v[0], get_p(*fx, 0), fx->b, static_cast<s16>(fx->v[1]), &play->game, fx->v[2],
                          static_cast<s16>(fx->v[3]), static_cast<s16>(fx->v[4]));
            return true;
        case PC_MP_FX_BG: {
            if (s_make_bg == nullptr) return false;
            // The background effect takes a pointer, so the unpacked position needs a local that
            // lives through the call.
            const xyz_t p = get_p(*fx, 0);
            s_make_bg(play, static_cast<s16>(fx->v[0]), static_cast<s16>(fx->v[1]), &p);
            return true;
        }
        case PC_MP_FX_DIG:
            if (s_dig == nullptr) return false;
            s_dig(fx->v[0], get_p(*fx, 0), static_cast<s16>(fx->v[1]), static_cast<s16>(fx->v[2]));
            return true;
        case PC_MP_FX_BURY:
            if (s_bury == nullptr) return false;
            s_bury(fx->v[0], get_p(*fx, 0), static_cast<s16>(fx->v[1]));
            return true;
        case PC_MP_FX_FLY:
            if (s_fly == nullptr) return false;
            s_fly(fx->v[0], get_p(*fx, 0), static_cast<s16>(fx->v[1]));
            return true;
        case PC_MP_FX_FRUIT: {
            if (s_fruit == nullptr) return false;
            // The function wants somewhere to write a position; the replay has no use for it.
            xyz_t out;
            s_fruit(fx->v[0], fx->v[1], fx->v[2], &out);
            return true;
        }
        case PC_MP_FX_PLAYER_DROP:
            if (s_player_drop == nullptr) return false;
            s_player_drop(play, fx->v[0], fx->v[1], fx->v[2], static_cast<s16>(fx->v[3]));
            return true;
        case PC_MP_FX_DROP:
            if (s_drop == nullptr) return false;
            s_drop(fx->v[0], get_p(*fx, 0), get_p(*fx, 1));
            return true;
        case PC_MP_FX_SOUND: {
            const xyz_t p = get_p(*fx, 0);
            // Sounds need no saved function, so this type works even before catch_entries has run.
            sAdo_OngenTrgStart(fx->v[0], &p);
            return true;
        }
        default: return false;
    }
}

void* current_play() {
    Game* game = gamePT;
    return game != nullptr && game->exec == play_main ? game : nullptr;
}

Actor* player_actor() {
    void* p = current_play();
    return p != nullptr ? get_player_actor_withoutCheck(static_cast<Game_play*>(p)) : nullptr;
}

bool player_get(PcMpFxPlace* out) {
    const Actor* a = player_actor();
    if (a == nullptr) return false;
    out->pos[0] = a->world.position.x;
    out->pos[1] = a->world.position.y;
    out->pos[2] = a->world.position.z;
    out->shape_y = a->shape_info.rot.y;
    out->world_y = a->world.angle.y;
    return true;
}

// Writes the same five values that player_get reads, so a place taken earlier can be put back
// whole. The drawn turn and the actor's world angle are separate and may differ, so both are set.
// Without a player nothing happens.
void player_set(const PcMpFxPlace* place) {
    Actor* a = player_actor();
    if (a == nullptr) return;
    a->world.position = xyz_t{place->pos[0], place->pos[1], place->pos[2]};
    a->shape_info.rot.y = place->shape_y;
    a->world.angle.y = place->world_y;
}

bool bg_item_published() { return CLIP(CLIP_BG_ITEM) != nullptr; }
u16* grid(s32 bx, s32 bz) { return mFI_BkNumtoUtFGTop(bx, bz); }
// Asks whether the field has a cell at this point, not whether the cell is empty.
bool unit_at(const f32 pos[3]) { return mFI_GetUnitFG(xyz_t{pos[0], pos[1], pos[2]}) != nullptr; }
bool puppet(s32 slot) { return pc_mp_game_puppet_here(slot) != 0; }

}  // namespace

// Only fills the table, in the order of its fields; no entry is caught until catch_entries is
// called through it. The last entry is the address of mFI_pc_fx_visual, so a change made through
// it is seen by whatever reads that variable, such as replaying in the item sync.
void pc_mp_fx_world_install(void) {
    g_pc_mp_fx_world = PcMpFxWorld{current_play,
                                   player_get,
                                   player_set,
                                   catch_entries,
                                   call,
                                   bg_item_published,
                                   mFI_GetBlockXMax,
                                   mFI_GetBlockZMax,
                                   grid,
                                   mFI_GetDepositP,
                                   unit_at,
                                   mFI_SetFGUpData,
                                   puppet,
                                   &pc_mp_fx_player,
                                   &mFI_pc_fx_visual};
}

// Only reports the sound and does not play it, which is why no Depth guard is needed. A sound
// without a position is not sent.
void pc_mp_fx_sound(u16 sound, const xyz_t* pos) {
    PcMpFx fx;
    if (pos == nullptr || !pc_mp_fx_begin(&fx, PC_MP_FX_SOUND)) return;
    fx.v[0] = sound;
    set_p(&fx, 0, *pos);
    pc_mp_fx_send(&fx);
}
