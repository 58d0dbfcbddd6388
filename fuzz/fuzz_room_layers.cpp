// The room manager over arbitrary room layers and profile rows: the four
// item layers, the switch and step bytes and a few profile rows come from
// the input, then the room is built, run for some frames (with requests to
// place and pick up pieces in between), drawn and torn down. Afterwards the
// arena holds nothing of the room, no moving collision is left registered
// and clip slot 32 is empty.
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

// This heap lives across inputs, so a block one input left behind would still be taken in the
// next.
std::vector<u8> arena(8u << 20);
std::vector<u8> state_arena(64u << 10);
Game_play* play = nullptr;

void quiet_sound(u16, const xyz_t*) {}

// Runs once per process. The play object comes from calloc, outside the arena, so it never counts
// in the arena's free size. The return value only serves to initialise a static.
bool setup() {
    play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    brevik_InitArena(arena.data(), (u32)arena.size());
    THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
    play->game.graph = &graph_class;
    graph_setup_double_buffer(&graph_class);
    new_Matrix(&play->game);
    gamePT = &play->game;
    aMR_sound_trg = quiet_sound;
    return true;
}

// A cursor over the input that yields zeros once the bytes run out, so a short input still goes
// through every step.
struct Input {
    const u8* p;
    size_t n;
    u8 byte() {
        if (n == 0) return 0;
        n--;
        return *p++;
    }
    u16 half() { return (u16)(byte() | byte() << 8); }
};

const s32 kScenes[] = {20, 21, 22, 40, 41, 42, 47, 6, 9, 19, 37, 48};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static makes setup run on the first input only. Later inputs reuse the same play object
    // and arena, which is why the clips, moving collision and profile rows are reset below.
    static bool ready = setup();
    (void)ready;
    Input in{data, size};
    clip_clear();
    mCoBG_InitMoveBgData();
    std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
    // Eight profile rows on indices the input names, with any numbers.
    for (s32 i = 0; i < 8; i++) {
        // The remainder keeps the index inside the table. Two of the eight may name the same row,
        // and the later one then overwrites these fields.
        const u16 index = (u16)(in.half() % aMR_FTR_INDEX_NUM);
        aMR_profile_row& r = aMR_profile_rows[index];
        r.collision_height = (f32)(in.byte());
        r.scale = 0.01f;
        r.shape = in.byte() % 7;
        r.col_shape = in.byte() % 6;  // the data's moving-collision kinds
        r.sit_kind = in.byte();
        r.layer_set = in.byte() % 3;
        r.flags = in.half();
    }
    aMR_RefreshProfiles(-1);
    const s32 scene = kScenes[in.byte() % (sizeof(kScenes) / sizeof(kScenes[0]))];
    common_data.save.save.scene_no = scene;
    common_data.field_type = in.byte() & 1 ? 1 : 3;
    common_data.emu_status = in.byte();

    auto field = std::make_unique<terrain_test::FieldBuilder>(1, 1);
    // The low two bits give a house from 0 to 3, taken back below to index the homes.
    field->id((u16)(0x6000 + (in.byte() & 3)));
    std::memset(common_data.save.save.homes, 0, sizeof(common_data.save.save.homes));
    const s32 house = mFI_GetFieldId() & 3;
    const s32 floor = mFI_GetPlayerHouseFloorNo(scene) < 0 ? 0 : mFI_GetPlayerHouseFloorNo(scene);
    Player_room& room = common_data.save.save.homes[house].room[floor];
    // A short input fills only the front of the room and the rest stays zero from the memset.
    // Nothing is then left for later reads, so the player stands at x = 20 + 40 * 1 = 60 and
    // frames is 0: the room is only built and torn down.
    std::memcpy(&room, in.p, in.n < sizeof(room) ? in.n : sizeof(room));
    const size_t took = in.n < sizeof(room) ? in.n : sizeof(room);
    in.p += took;
    in.n -= took;
    // The layers point straight into the saved room, not at copies.
    Item_no* upper[3] = {room.layer[1].items, room.layer[2].items, room.layer[3].items};
    field->block_info(0, 0).fg_top = room.layer[0].items;
    field->info().layer = upper;

    Actor player{};
    player.part = ACTOR_PART_PLAYER;
    player.world.position = {20.0f + 40.0f * (1 + in.byte() % 14), 0.0f, 20.0f + 40.0f * (1 + in.byte() % 14)};
    player.shape_info.rot.y = (s16)in.half();
    play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};

    // Measured before the room is built. The actor itself is calloc'd, so it does not affect the
    // figure.
    const u32 free_before = brevik_GetTotalFreeSize();
    My_Room_actor* r = static_cast<My_Room_actor*>(std::calloc(1, sizeof(My_Room_actor)));
    r->actor.id = aMR_PROFILE_ID;
    My_Room_Actor_ct(&r->actor, play);
    const s32 frames = in.byte() % 64;
    for (s32 f = 0; f < frames; f++) {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        // Value 5 requests nothing. After the input ends, each remaining frame takes case 0 with
        // index 0.
        switch (in.byte() % 6) {
        case 0: {
            s32 x = 0, z = 0, sq = 0, base = 0;
            u16 d = 0;
            const u16 index = (u16)(in.half() % 1400);
            const s32 slot = aMR_JudgeBreedNewFurniture(play, index, &x, &z, &d, &sq, &base);
            // A negative slot means there is no place to reserve.
            if (slot >= 0) aMR_ReserveFurniture(play, index, slot, x, z, d, sq, base);
            break;
        }
        case 1:
            if (aMR_SearchPickupFurniture(0, play) != 0) aMR_Furniture2ItemBag(play);
            break;
        case 2: aMR_FtrID2ExtinguishFurniture(in.byte() % 70); break;
        case 3: aMR_LeafPickuped(); break;
        case 4: player.shape_info.rot.y = (s16)in.half(); break;
        default: break;
        }
        // Set to 1 only when the low three bits are all zero, one byte value in eight.
        play->submenu.process_status = in.byte() & 7 ? 0 : 1;
        My_Room_Actor_move(&r->actor, play);
        My_Room_Actor_draw(&r->actor, play);
        play->frame_counter++;
        play->game.frame_counter++;
    }
    My_Room_Actor_dt(&r->actor, play);
    std::free(r);
    // The player is a local of this call, so the list must drop its pointer before returning.
    play->actor_info.list[ACTOR_PART_PLAYER] = {0, nullptr};
    // The free size must match exactly.
    if (brevik_GetTotalFreeSize() != free_before) __builtin_trap();
    for (s32 i = 0; i < mCoBG_MOVE_BG_MAX; i++)
        if (mCoBG_Idx2RegistPointer(i) != nullptr) __builtin_trap();
    if (CLIP(aMR_CLIP_SLOT) != nullptr) __builtin_trap();
    return 0;
}
