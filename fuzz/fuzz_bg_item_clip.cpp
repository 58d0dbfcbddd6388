// The bg-item clip's entries driven by arbitrary requests (items, units,
// positions, frames), some made as replays of another player's actions,
// on a 3 x 3-block town, with the item layer moved and drawn between them.
// When the actor is destroyed no unit may be left reserved.
#include "bg_item/bg_item.h"
#include "frame/brevik.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<u8> arena(4u << 20);
std::vector<u8> state_arena(64u << 10);
// Allocated once and kept for every input, so frame_counter runs on from one input to the next.
Game_play* play = nullptr;
Actor player_actor;

void quiet_sound(u16, const xyz_t*) {}
void quiet_loop(s32, u8, const xyz_t*) {}

bool setup() {
    play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    brevik_InitArena(arena.data(), (u32)arena.size());
    THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
    play->game.graph = &graph_class;
    graph_setup_double_buffer(&graph_class);
    new_Matrix(&play->game);
    gamePT = &play->game;
    bIT_sound_trg = quiet_sound;
    bIT_sound_pos = quiet_loop;
    return true;
}

// The four variants' actor functions.
struct Kind {
    s16 id;
    mActor_proc ct, dt, move, draw;
};
const Kind kKinds[4] = {{1, bIT_actor_ct, bIT_actor_dt, bIT_actor_move, bIT_actor_draw},
                        {79, bCI_actor_ct, bCI_actor_dt, bCI_actor_move, bCI_actor_draw},
                        {80, bWI_actor_ct, bWI_actor_dt, bWI_actor_move, bWI_actor_draw},
                        {81, bXI_actor_ct, bXI_actor_dt, bXI_actor_move, bXI_actor_draw}};

// The three draw lists are set up afresh first, because one request can run up to 56 frames and
// their output would otherwise pile up.
void run_frame(const Kind& k, Actor* a) {
    THA_init(&graph_class.polygon_opaque_thaga.tha);
    THA_init(&graph_class.polygon_translucent_thaga.tha);
    THA_init(&graph_class.shadow_thaga.tha);
    play->frame_counter++;
    k.move(a, play);
    k.draw(a, play);
}

// Items the requests name: the kinds the layer knows, plus anything.
u16 pick_item(const u8* b) {
    static const u16 kinds[] = {0x0000, 0x0008, 0x0011, 0x002D, 0x0046, 0x005C, 0x005D, 0x0062, 0x006A,
                                0x006F, 0x0800, 0x0804, 0x080C, 0x0069, 0x005E, 0x085B, 0x1088, 0x2100,
                                0x2103, 0x2202, 0x2512, 0x2800, 0x2807, 0x2902, 0x250E};
    // Any number but the reserved marker, which no caller passes.
    if (b[2] & 0x80) return (u16)((b[1] | (b[2] << 8)) == bIT_RESERVED ? 0 : (b[1] | (b[2] << 8)));
    // Reached when b[2] is below 0x80, so raw numbers start at 0x8000. The table has 25 kinds:
    // b[1] = 30 gives index 5, item 0x005C.
    return kinds[b[1] % (sizeof(kinds) / sizeof(kinds[0]))];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setup();
    (void)ready;
    if (size < 8) return 0;
    terrain_test::FieldBuilder field(3, 3);
    field.info().bg_disp[0] = {1, 1, 1};
    field.info().bg_disp[1] = {0, 1, 1};
    field.info().bg_disp[2] = {1, 0, 1};
    field.info().bg_disp[3] = {2, 2, 1};
    std::vector<std::vector<u16>> deposit(9, std::vector<u16>(16, 0));
    for (s32 b = 0; b < 9; b++) field.block_info(b % 3, b / 3).deposit_top = deposit[b].data();
    // The first bytes lay out items and ground shapes.
    size_t pos = 0;
    // Lays out at most 24 records, and pos then carries on into the requests. An input under 104
    // bytes makes no request, since fewer than 8 bytes are left after the layout.
    for (; pos + 4 <= size && pos < 96; pos += 4) {
        s32 ux = data[pos] % 48, uz = data[pos + 1] % 48;
        field.item(ux, uz, pick_item(data + pos + 1));
        if (data[pos + 3] & 1) field.set(ux, uz, mCoBG_MakeCol(data[pos + 3] >> 2, 1, 0, 0, 2, 2, 0));
    }
    std::memset(&player_actor, 0, sizeof(player_actor));
    player_actor.part = ACTOR_PART_PLAYER;
    // Unit 16 has its centre at 16 * 40 + 20 = 660, so the player stands in units 16 to 22 on both
    // axes, inside the middle block.
    player_actor.world.position = {660.0f + data[0], 0.0f, 660.0f + data[1]};
    play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player_actor};
    const Kind& kind = kKinds[data[2] & 3];
    Actor* a = static_cast<Actor*>(std::calloc(1, sizeof(bXI_actor)));
    a->id = kind.id;
    a->part = ACTOR_PART_ITEM;
    a->cull_width = 350.0f;
    a->cull_height = 700.0f;
    a->cull_distance = 1000.0f;
    a->cull_radius = 350.0f;
    Matrix_push();
    kind.ct(a, play);
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr) {
        for (; pos + 8 <= size; pos += 8) {
            const u8* b = data + pos;
            bool remote = (b[0] & 0x80) != 0;
            u16 item = pick_item(b);
            // Runs from -1 to 48 where the town has 0 to 47, so requests also name units just
            // outside each edge.
            s32 ux = b[3] % 50 - 1, uz = b[4] % 50 - 1;
            // x is the unit's centre moved by -16 to +15.875, which stays inside the 40-wide unit:
            // b[3] = 11 and b[5] = 0xF0 give 420 - 2 = 418.
            xyz_t at = {40.0f * ux + 20.0f + (s8)b[5] / 8.0f, (f32)(s8)b[6], 40.0f * uz + 20.0f};
            if (remote) {
                // Raised around the one call and lowered before the frames run. The counters are
                // global, so an unbalanced pair would carry over into later requests and inputs.
                mFI_pc_fx_visual++;
                mFI_pc_fg_hold++;
            }
            switch (b[0] & 15) {
            case 0: clip->player_drop_entry(play, item, ux, uz, b[7] % 8); break;
            case 1: clip->drop_entry_v1(item, {at.x + 30.0f, at.y + 50.0f, at.z}, at); break;
            case 2: clip->fly_entry(item, at, (s16)(b[7] << 8)); break;
            case 3: {
                xyz_t out;
                clip->tree_fruit_drop(item, ux, uz, &out);
                break;
            }
            case 4: clip->fruit_set(item, ux, uz, 1 + b[7] % 3, b[7] >> 7); break;
            case 5: clip->dig_hole_effect_entry(item, at, b[7] % 40, b[7] >> 6); break;
            case 6: clip->bury_hole_effect_entry(item, at, b[7] % 60); break;
            // Cases 7 to 9 make their item from b[1] and ignore pick_item's. Their ranges of 25
            // meet without overlap: 0x11-0x29 in case 9, 0x2A-0x42 here, 0x43-0x5B in case 8.
            case 7: clip->pit_fall((u16)(0x002A + b[1] % 25), ux, uz, (s16)b[7]); break;
            case 8: clip->pit_fall_stop((u16)(0x0043 + b[1] % 25), ux, uz, (s16)b[7]); break;
            case 9: clip->pit_exit((u16)(0x0011 + b[1] % 25), ux, uz, (s16)b[7]); break;
            case 10: clip->ten_coin_entry(at, (s16)(b[7] << 8)); break;
            case 11: clip->fade_entry(item, at); break;
            case 12: clip->tree_cutcount_check(play, ux, uz); break;
            case 13: {
                xyz_t out;
                clip->rand_pos_get(&out, at);
                clip->single_draw(play, item, &at, nullptr, nullptr, nullptr, 0.01f);
                break;
            }
            case 14: mFI_SetFGUpData(); break;
            default: mFI_BornItemON(); break;
            }
            if (remote) {
                mFI_pc_fx_visual--;
                mFI_pc_fg_hold--;
            }
            // b[7] sets the frame count as well as an argument of many entries: 0x85 in case 4
            // passes 2 and 1, then runs 40 frames. When its low three bits are 0, the next request
            // follows with no frame between.
            for (s32 f = 0; f < (b[7] & 7) * 8; f++) run_frame(kind, a);
        }
    }
    // Must come before the scan, as entries still under way may hold units until the actor is
    // destroyed. It runs even when there was no clip to send requests to.
    kind.dt(a, play);
    Matrix_pull();
    for (s32 uz = 0; uz < 48; uz++)
        for (s32 ux = 0; ux < 48; ux++)
            if (*mFI_UtNum2UtFG(ux, uz) == bIT_RESERVED) std::abort();
    std::free(a);
    // The slot outlives this input, so it is emptied before the next one constructs its actor.
    CLIP(CLIP_BG_ITEM) = nullptr;
    return 0;
}
