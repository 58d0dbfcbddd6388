// Fuzzes the effect manager as a peer's relayed requests reach it: the input
// is a script of 16-byte records, each a make by kind (kind, position,
// priority, angle, requester and two arguments taken from the bytes; every
// other record's kind is folded into the table), a kill, a kill-all, a shaken
// or struck tree through the background-effect actor's entry (type and kind
// from the bytes) or a frame (move and draw of both actors, at a clock time
// from the bytes). The town has a pool block, so the fireworks and the night
// sky run their full paths. Every kind's arguments are outside input here,
// so any table read past its end or any write past the pool is caught.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effect/ef_effect_control.h"
#include "effect/ef_effectbg.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

namespace {

template <typename T>
T take(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

struct Scene {
    Scene() {
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        arena.assign(64u << 10, 0);
        THA_ct(&play->game.tha, arena.data(), arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        Global_light_ct(&play->global_light);
        MtxF_clear(&play->billboard_mtxf);
        _MtxF_to_Mtx(&play->billboard_mtxf, &billboard);
        play->billboard_mtx = &billboard;
        std::memset(&player, 0, sizeof(player));
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    }
    std::unique_ptr<Game_play> play;
    std::vector<u8> arena;
    TarnMtx billboard{};
    Actor player{};
    Effect_Control control{};
    Effectbg_actor bg{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scene* scene = new Scene();
    Game_play* play = scene->play.get();
    clip_clear();
    std::memset(&scene->control, 0, sizeof(scene->control));
    common_data.time.season = size > 0 ? data[0] & 3 : 0;
    common_data.weather = size > 1 ? data[1] % 5 : 0;
    sqrand(size > 2 ? data[2] : 1);
    std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    mFI_town_block_kind[4 * 7 + 3] = 0x8000;
    common_data.spirit_shown = 0;
    eEC_actor_ct(&scene->control.actor, play);
    std::memset(&scene->bg, 0, sizeof(scene->bg));
    actor_profile_119.ct(&scene->bg.actor, play);
    auto bg_make = reinterpret_cast<void (*)(Game_play*, s32, s32, const xyz_t*)>(CLIP(CLIP_BG_EFFECT));
    for (size_t at = 3; at + 16 <= size; at += 16) {
        const uint8_t* r = data + at;
        const u8 op = r[0];
        const xyz_t pos = {static_cast<f32>(take<s16>(r + 2)), static_cast<f32>(take<s8>(r + 4)),
                           static_cast<f32>(take<s16>(r + 5))};
        if (op < 200) {
            Effect_clip* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
            const s16 raw = take<s16>(r + 7);
            const s16 kind = (op & 2) ? static_cast<s16>(static_cast<u16>(raw) % eEC_KIND_NUM) : raw;
            clip->effect_make_proc(kind, pos, r[1] % 4, take<s16>(r + 9), &play->game, take<u16>(r + 11),
                                   take<s16>(r + 13), static_cast<s16>(r[15] * (op & 1 ? 257 : 1)));
        } else if (op < 220) {
            eEC_Name2EffectKill(take<s16>(r + 7), take<u16>(r + 11));
        } else if (op < 225) {
            eEC_Name2EffectKillAll(take<u16>(r + 11));
        } else if (op < 232) {
            if (bg_make != nullptr) bg_make(play, take<s8>(r + 7), take<s8>(r + 8), &pos);
        } else {
            common_data.time.now_sec = take<u16>(r + 13) % 86400 + (r[15] & 1) * 65536 % 86400;
            scene->player.world.position = pos;
            graph_setup_double_buffer(&graph_class);
            eEC_actor_move(&scene->control.actor, play);
            eEC_actor_draw(&scene->control.actor, play);
            actor_profile_119.move(&scene->bg.actor, play);
            actor_profile_119.draw(&scene->bg.actor, play);
            play->frame_counter++;
        }
    }
    if (actor_profile_119.dt != nullptr) actor_profile_119.dt(&scene->bg.actor, play);
    CLIP(CLIP_BG_EFFECT) = nullptr;
    eEC_actor_dt(&scene->control.actor, play);
    return 0;
}
