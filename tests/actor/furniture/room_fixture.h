// A play scene in a player's house room: a one-block field whose four item
// layers are the first house's main floor in the save data, a dozen
// synthetic furniture profiles, a fake player actor, and recorders for the
// room's sounds and effects.
#pragma once
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/furniture/ac_my_room.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "sound/s_audio.h"
#include "player/m_player_lib.h"
#include "zaudio/sound.h"

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace room_test {

// Synthetic furniture indices.
enum : u16 {
    ONE = 100,      // one unit
    TWO = 101,      // two units
    BIG = 102,      // two by two
    RUG = 103,      // flat
    DRAWER = 104,   // keeps items
    MUSIC = 105,    // music player
    WOBBLET = 106,  // singing figure
    RADIO = 107,
    TV = 108,       // starts off when placed
    MINI = 109,     // miniature building
    TABLE = 110,    // second-layer base
    TOP = 111,      // stands on a base
    CHAIR = 112,    // a seat
};

// Indices below 1024 map from 0x1000 and the rest from 0x2000, four item numbers to an index, with
// the rotation in the low two bits. ONE (100) gives 0x1190, or 0x1191 for d = 1. Index 1023 ends
// at 0x1FFF and index 1024 starts at 0x3000, so the two ranges do not meet. A rotation outside 0
// to 3 wraps.
inline u16 item_of(u16 index, s32 d = 0) {
    return (u16)(index < 1024 ? 0x1000 + 4 * index + (d & 3) : 0x2000 + 4 * index + (d & 3));
}

struct Sound {
    u16 num;
    xyz_t pos;
};
struct Effect {
    s32 kind;
    xyz_t pos;
    s16 angle;
    s16 arg0;
};
// The list is one per process, not one per test, so SetUp has to empty it before a case can count
// from zero.
inline std::vector<Sound>& sounds() {
    static std::vector<Sound> v;
    return v;
}
inline std::vector<Effect>& effects() {
    static std::vector<Effect> v;
    return v;
}
// Stores the position by value, so a record keeps the place of the call even if the piece moves
// later. The pointer is read without a check and must not be null.
inline void rec_sound(u16 num, const xyz_t* pos) { sounds().push_back({num, *pos}); }
inline void rec_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16, s16 a0, s16) {
    effects().push_back({kind, pos, angle, a0});
}

inline void set_row(u16 index, u8 shape, u16 flags = 0, u8 layer_set = 0, u8 sit = 0, f32 height = 40.0f) {
    aMR_profile_row& r = aMR_profile_rows[index];
    // The row is emptied first, so a test that calls this again for an index keeps none of the
    // earlier flags or layer settings.
    r = {};
    r.collision_height = height;
    r.scale = 0.01f;
    r.shape = shape;
    // The collision shape follows from the piece's shape: 4 gives 0 (ONE), 3 gives 1 (TWO), and
    // other values give 5 (BIG).
    r.col_shape = shape == 4 ? 0 : (shape == 3 ? 1 : 5);
    r.flags = flags;
    r.layer_set = layer_set;
    r.sit_kind = sit;
}

class RoomFixture : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Leaving a room that starts an 8-bit game switches the sound's
        // sub-game mode on; the process's other tests get it back.
        kept_sub_game_ = sou_sub_game_flag;
        kept_boot_check_ = sou_VesmoBootCheck_ok;
        // make_room asks for this id, so the profile has to be in the table before a room is made.
        actor_dlftbls[aMR_PROFILE_ID].profile = &My_Room_Profile;
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        field_->id(0x6000);
        // The home is wiped before its layers are linked to the field, so a case starts with empty
        // cells whatever an earlier test stored there.
        std::memset(&common_data.save.save.homes[0], 0, sizeof(Home_info));
        room_ = &common_data.save.save.homes[0].room[0];
        // The field gets pointers into the save's own layers, not copies. A write through cell()
        // or put() is therefore at once what the field holds: layer 0 as the block's ground items,
        // layers 1 to 3 through upper_.
        field_->block_info(0, 0).fg_top = room_->layer[0].items;
        for (s32 k = 0; k < 3; k++) upper_[k] = room_->layer[k + 1].items;
        field_->info().layer = upper_;
        common_data.save.save.scene_no = 22;
        common_data.field_type = 1;
        common_data.player_no = 0;
        // Player 0 lives in house 0, whatever an earlier test arranged.
        common_data.save.save.house_arrange = 0;
        common_data.room_built = 0;
        common_data.emu_status = 0;
        common_data.goki_room_pending = 0;
        common_data.furniture_saved_tempo = 0;
        common_data.now_private = nullptr;
        mCoBG_InitMoveBgData();
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        set_row(ONE, 4);
        set_row(TWO, 3);
        set_row(BIG, 5);
        set_row(RUG, 4, aMR_FLAG_FLAT);
        set_row(DRAWER, 4, aMR_FLAG_DRAWER);
        set_row(MUSIC, 4, aMR_FLAG_MUSIC);
        set_row(WOBBLET, 4, aMR_FLAG_WOBBLET);
        set_row(RADIO, 4, aMR_FLAG_RADIO);
        set_row(TV, 4, aMR_FLAG_START_OFF);
        set_row(MINI, 4, aMR_FLAG_MINIATURE);
        set_row(TABLE, 4, 0, 1, 0, 30.0f);
        set_row(TOP, 4, 0, 2);
        set_row(CHAIR, 4, 0, 0, 1);
        // The refresh comes after the last row is written. TearDown repeats the pair, zeroing the
        // rows and then refreshing, so the synthetic profiles do not reach the next test.
        aMR_RefreshProfiles(-1);
        sounds().clear();
        effects().clear();
        aMR_sound_trg = rec_sound;
        std::memset(&effect_clip_, 0, sizeof(effect_clip_));
        effect_clip_.effect_make_proc = rec_effect;
        CLIP(CLIP_EFFECT) = &effect_clip_;
    }
    void TearDown() override {
        // The room goes first, because deleting it needs the actor info and the play that
        // PlayFixture::TearDown is about to take down.
        if (room_actor_ != nullptr) destroy_room();
        PlayFixture::TearDown();
        field_.reset();
        aMR_sound_trg = sAdo_OngenTrgStart;
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        aMR_RefreshProfiles(-1);
        mCoBG_InitMoveBgData();
        sou_sub_game_flag = kept_sub_game_;
        sou_VesmoBootCheck_ok = kept_boot_check_;
    }

    // Rows are 16 cells wide: x = 3, z = 2 is items[35]. Neither the layer nor the coordinates are
    // checked.
    u16& cell(s32 layer, s32 x, s32 z) { return room_->layer[layer].items[x + 16 * z]; }
    // Writes one cell whatever the shape, so a TWO or BIG is stored only at the cell given here.
    void put(u16 index, s32 x, s32 z, s32 d = 0, s32 layer = 0) { cell(layer, x, z) = item_of(index, d); }

    // The pointer is kept in room_actor_, which lets TearDown delete a room the test left
    // standing. A second call without destroy_room would lose the first one.
    My_Room_actor* make_room() {
        Actor* a = Actor_info_make_actor(info(), play(), aMR_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
        room_actor_ = reinterpret_cast<My_Room_actor*>(a);
        return room_actor_;
    }
    void destroy_room() {
        Actor_info_delete(info(), &room_actor_->actor, play());
        // Cleared so that TearDown does not delete the same actor again.
        room_actor_ = nullptr;
    }
    Ftr_record* rec(s32 slot) { return &l_aMR_work.records[slot]; }
    // The used table may be absent, which counts as no slot in use. rec() has no such check, so
    // ask this first when a slot may be empty.
    bool used(s32 slot) { return l_aMR_work.used != nullptr && l_aMR_work.used[slot] != 0; }
    Actor* player(f32 x, f32 z, s16 facing = 0) {
        Actor* p = make(actor_test::FAKE_PLAYER, 0, -1, -1, x, z);
        p->world.position = {x, 0.0f, z};
        p->shape_info.rot.y = facing;
        return p;
    }
    // Runs the room's move alone, not the whole actor list, so a player stays where the test put
    // it. Both counters advance together, as in a frame without a submenu.
    void frame() {
        My_Room_Actor_move(&room_actor_->actor, play());
        play()->frame_counter++;
        play()->game.frame_counter++;
    }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    Player_room* room_ = nullptr;
    Item_no* upper_[3] = {};
    My_Room_actor* room_actor_ = nullptr;
    Effect_clip effect_clip_{};
    u8 kept_sub_game_ = 0;
    u8 kept_boot_check_ = 0;
};

}  // namespace room_test
