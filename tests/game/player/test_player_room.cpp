// The player and the room manager together, frame by frame, as a house room
// runs them: holding and pushing a table with a cup on it, sitting down,
// lying down, and picking up a piece with full pockets.
#include "player_rig.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field_builder.h"
#include "frame/m_common_data.h"

#include <cmath>
#include <map>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

constexpr u16 TABLE = 110;  // one unit, a base for things on top
constexpr u16 CHAIR = 112;  // one unit, sit from the front
constexpr u16 BED = 113;    // two units, the pillow at the anchor
constexpr u16 BOX = 114;    // one unit, nothing special

// Packs an index and d into one item number, with d in the low two bits. TABLE is 110, so it gives
// 0x1000 + 440 = 0x11B8, and d = 1 would give 0x11B9. The mask keeps a larger d from running into
// the next index.
u16 item_of(u16 index, s32 d = 0) { return static_cast<u16>(0x1000 + 4 * index + (d & 3)); }

// Keyed by x + 16 * z + 256 * layer, which stays unique while x and z are 0 to 15: x 5, z 5 on
// layer 1 is 5 + 80 + 256 = 341. A unit with no entry reads as 0, and reading it adds none.
std::map<s32, s16> angles;
s16 get_angle(s32 z, s32 x, s32 layer) {
    auto it = angles.find(x + 16 * z + 256 * layer);
    return it != angles.end() ? it->second : 0;
}
void set_angle(s32 z, s32 x, s32 layer, s16 a) { angles[x + 16 * z + 256 * layer] = a; }

// The whole row is cleared first, so a field not named here is zero. Shape 4 gets col_shape 0 and
// any other shape 1, which here only BED takes. The rows are written before aMR_RefreshProfiles
// runs.
void set_row(u16 index, u8 shape, u8 layer_set, u8 sit, f32 height) {
    aMR_profile_row& r = aMR_profile_rows[index];
    r = {};
    r.collision_height = height;
    r.scale = 0.01f;
    r.shape = shape;
    r.col_shape = shape == 4 ? 0 : 1;
    r.layer_set = layer_set;
    r.sit_kind = sit;
}

class PlayerRoom : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        field_->id(0x6000);
        std::memset(&common_data.save.save.homes[0], 0, sizeof(Home_info));
        room_ = &common_data.save.save.homes[0].room[0];
        // The field gets pointers into the saved room, not copies: layer 0 through fg_top, layers
        // 1 to 3 through upper_. What a test writes with cell() is therefore what the field's
        // tables show, and a move made through them shows up in cell().
        field_->block_info(0, 0).fg_top = room_->layer[0].items;
        for (s32 k = 0; k < 3; k++) upper_[k] = room_->layer[k + 1].items;
        field_->info().layer = upper_;
        Save_Set(scene_no, 22);
        common_data.field_type = 1;
        common_data.player_no = 0;
        mCoBG_InitMoveBgData();
        actor_dlftbls[aMR_PROFILE_ID].profile = &My_Room_Profile;
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        set_row(TABLE, 4, 1, 0, 30.0f);
        set_row(CHAIR, 4, 0, 0x01, 40.0f);
        set_row(BED, 3, 0, 0x08, 40.0f);
        set_row(BOX, 4, 0, 0, 40.0f);
        aMR_RefreshProfiles(-1);
        angles.clear();
        // These hooks are global, so the old ones are kept before they are replaced, and TearDown
        // puts them back for whatever runs next.
        kept_get_ = aMR_goods_angle_get;
        kept_set_ = aMR_goods_angle_set;
        aMR_goods_angle_get = get_angle;
        aMR_goods_angle_set = set_angle;
        play()->camera.angle_y = 0x4000;
    }
    void TearDown() override {
        // The pointer is null when no room was made, as when the pick-up test calls TearDown
        // before its first make_room. The actor is deleted while play_ still exists, ahead of
        // Rig::TearDown.
        if (room_actor_ != nullptr) Actor_info_delete(&play_->actor_info, &room_actor_->actor, play_.get());
        room_actor_ = nullptr;
        aMR_goods_angle_get = kept_get_;
        aMR_goods_angle_set = kept_set_;
        std::memset(aMR_profile_rows, 0, sizeof(aMR_profile_rows));
        aMR_RefreshProfiles(-1);
        mCoBG_InitMoveBgData();
        stick(0.0f, 0);
        buttons(0, 0);
        Rig::TearDown();
        field_.reset();
    }
    Game_play* play() { return play_.get(); }
    void make_room() {
        Actor* a = Actor_info_make_actor(&play_->actor_info, play(), aMR_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0,
                                         0, -1, -1);
        room_actor_ = reinterpret_cast<My_Room_actor*>(a);
        ASSERT_NE(room_actor_, nullptr);
    }
    // The stick by its angle; with the camera at 0x4000 the player walks
    // the heading of that angle (sine along x, cosine along z).
    static void stick(f32 r, s16 a) {
        // Sets the same stick position in polar and in x, y form, so that readers of either agree.
        // 32768 stands for half a turn: 0xC000 as an s16 is -16384, minus a quarter turn, which
        // gives x near 0 and y = -r. A zero r gives exact zeros.
        mCon& c = gamePT->mcon;
        c.magnitude = r;
        c.angle = a;
        c.x = r == 0.0f ? 0.0f : r * std::cos(a * 3.14159265f / 32768.0f);
        c.y = r == 0.0f ? 0.0f : r * std::sin(a * 3.14159265f / 32768.0f);
    }
    static void buttons(u16 now, u16 pressed) {
        gamePT->pads[0].now.button = now;
        gamePT->pads[0].pressed.button = pressed;
    }
    // One frame: the room (a background actor) before the player.
    void step() {
        My_Room_Actor_move(&room_actor_->actor, play());
        frame(player_);
        play()->frame_counter++;
        play()->game.frame_counter++;
        // A press lasts one frame while the held buttons stay down, so buttons(0x8000, 0x8000)
        // acts as one press followed by a hold.
        if (gamePT->pads[0].pressed.button != 0) buttons(gamePT->pads[0].now.button, 0);
    }
    // Steps before it looks, so the count starts at 1 even if the player is already in that state.
    // Running out of frames gives -1, which is why callers compare with a number of 0 or more.
    s32 until(s32 index, s32 limit) {
        for (s32 f = 1; f <= limit; f++) {
            step();
            if (player_->main_index == index) return f;
        }
        return -1;
    }
    // Takes the furniture index, not the item number. Slots not in use are skipped because their
    // records mean nothing, and of two equal pieces the first is returned.
    Ftr_record* piece(u16 index) {
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (l_aMR_work.used[i] && l_aMR_work.records[i].name == index) return &l_aMR_work.records[i];
        return nullptr;
    }
    // A reference into the saved layer, in the order layer, x, z. Units are 40 wide, so x 5 covers
    // 200 to 240 with its centre at 220.
    u16& cell(s32 layer, s32 x, s32 z) { return room_->layer[layer].items[x + 16 * z]; }
    void settle(xyz_t at, s16 facing) {
        player_ = make_player(0, at);
        player_->actor.shape_info.rot.y = facing;
        player_->actor.world.angle.y = facing;
        // Gives up after 8 frames without failing, so a test that depends on the waiting state has
        // to check it itself.
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
    }

    std::unique_ptr<FieldBuilder> field_;
    Player_room* room_ = nullptr;
    Item_no* upper_[3] = {};
    My_Room_actor* room_actor_ = nullptr;
    Player_actor* player_ = nullptr;
    s16 (*kept_get_)(s32, s32, s32) = nullptr;
    void (*kept_set_)(s32, s32, s32, s16) = nullptr;
};

}  // namespace

TEST_F(PlayerRoom, HoldAndPushATableWithACupOnIt) {
    cell(0, 5, 5) = item_of(TABLE);
    cell(1, 5, 5) = 0x2203;
    set_angle(5, 5, 1, 0x2000);
    make_room();
    settle({220.0f, 0.0f, 180.0f}, 0);  // against the table's -z face, facing it
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    buttons(0x8000, 0x8000);
    ASSERT_GT(until(mPlayer_INDEX_HOLD, 30), 0);
    ASSERT_EQ(room_actor_->player_action, 6);
    stick(1.0f, (s16)0xC000);  // stick down: the push wedge of the -z face
    ASSERT_GT(until(mPlayer_INDEX_PUSH, 40), 0);
    // 6 is the action seen while holding, so its return marks the end of the push. The limit of
    // 120 keeps a stuck push from hanging the test.
    for (s32 f = 0; f < 120 && room_actor_->player_action != 6; f++) step();
    Ftr_record* t = piece(TABLE);
    ASSERT_NE(t, nullptr);
    // One unit on from z 5: the centre of z 6 is 6 * 40 + 20 = 260. The comparison is exact, so
    // the table must end right on the centre.
    EXPECT_EQ(t->position.z, 260.0f);
    EXPECT_EQ(cell(0, 5, 6), item_of(TABLE));
    EXPECT_EQ(cell(0, 5, 5), 0);
    EXPECT_EQ(cell(1, 5, 6), 0x2203) << "the cup rode one unit";
    EXPECT_EQ(cell(1, 5, 5), 0);
    // The angle functions take z before x, the other way round from cell(): this is the same unit
    // as cell(1, 5, 6).
    EXPECT_EQ(get_angle(6, 5, 1), 0x2000) << "its facing kept";
    EXPECT_EQ(room_actor_->fit_ftr, -1);
}

TEST_F(PlayerRoom, WalkingIntoAChairSitsDown) {
    cell(0, 5, 5) = item_of(CHAIR);
    make_room();
    settle({220.0f, 0.0f, 262.0f}, (s16)0x8000);  // before its front, facing it
    stick(1.0f, (s16)0x8000);                      // heading -z
    // One bound catches two failures: sitting down within 14 frames, and never sitting, which
    // gives -1.
    EXPECT_GT(until(mPlayer_INDEX_SITDOWN, 60), 14);
    EXPECT_EQ(room_actor_->hold_pos.x, 220.0f);
}

TEST_F(PlayerRoom, WalkingIntoABedsLongSideLiesDown) {
    cell(0, 5, 5) = item_of(BED);  // (5, 5) and (6, 5)
    make_room();
    settle({245.0f, 0.0f, 178.0f}, 0);  // before its -z side, facing it
    stick(1.0f, 0);                     // heading +z
    EXPECT_GT(until(mPlayer_INDEX_LIE_BED, 60), 14);
    EXPECT_EQ(room_actor_->bed_ftr, 0);
    // The bed spans x 200 to 280, so 240 is the middle of its long side, although the player
    // walked in at 245. The z of 180 is 20 short of the bed's edge at 200.
    EXPECT_EQ(room_actor_->hold_pos.x, 240.0f);
    EXPECT_EQ(room_actor_->hold_pos.z, 180.0f);
}

TEST_F(PlayerRoom, APickUpNeverDuplicatesThePiece) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full pockets" : "a free pocket");
        // Both cases run inside one test, so the fixture is rebuilt by hand to give each a new
        // room, player and pockets.
        TearDown();
        SetUp();
        cell(0, 5, 5) = item_of(BOX);
        make_room();
        for (Item_no& it : priv_->pockets) it = 0x2201;
        if (!full) priv_->pockets[7] = 0;
        settle({220.0f, 0.0f, 180.0f}, 0);
        buttons(0x4000, 0x4000);  // the pick-up button
        for (s32 f = 0; f < 200; f++) {
            step();
            if (f == 0) buttons(0, 0);
        }
        s32 in_pockets = 0;
        for (Item_no it : priv_->pockets) in_pockets += it == item_of(BOX) ? 1 : 0;
        // Both the record and the cell must still hold the piece. If only one did, the piece would
        // count as gone from the room, and the sum below would show it as lost unless a pocket had
        // it.
        const bool in_room = piece(BOX) != nullptr && cell(0, 5, 5) == item_of(BOX);
        EXPECT_EQ(in_pockets + (in_room ? 1 : 0), 1) << "the piece is in exactly one place";
        EXPECT_EQ(in_room, full);
        if (in_room) {
            for (Item_no it : priv_->pockets) EXPECT_EQ(it, 0x2201) << "the pockets as they were";
        }
    }
}
