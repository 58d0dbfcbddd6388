// The player houses on the structure bench: what they take from the house
// record, the ground by side and size, the door's approach window, the way
// in by size, the player coming out, the save door to its scene, the
// intro's house choice, the per-house closed doors and the light switch.
#include "building_rig.h"
#include "structure_bench.h"

#include "actor/controls/ac_intro_demo.h"
#include "actor/structures/ac_my_house.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "player_records/m_room_type.h"

#include <array>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace structure_bench;

extern Actor_profile actor_profile_43;
extern cKF_Skeleton_R cKF_bs_r_obj_s_myhome1, cKF_bs_r_obj_s_myhome3;
extern cKF_Animation_R cKF_ba_r_obj_s_myhome1, cKF_ba_r_obj_s_myhome1_out, cKF_ba_r_obj_s_myhome3,
    cKF_ba_r_obj_s_myhome3_out;

namespace {

// Returned by the player's entry 36. While it is null a house stays in OPEN_DOOR_WAIT; a test
// stores the house's own actor here to let the door start, so the Door_data cast below only fits
// the signature.
void* label_answer = nullptr;
Door_data* door_label_answer(Game_play*) { return static_cast<Door_data*>(label_answer); }
Door_data* no_answer(Game_play*) { return nullptr; }

// Shared by all four door clips. At half a frame a move, its 51 frames take about 100 moves from
// frame 1, which is why the loops below allow 110 to 130.
cKF_Animation_R door51 = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 51};

class MyHouse : public StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aMHS_PROFILE_ID].profile = &actor_profile_43;
        // Copied before the overwriting below. TearDown restores by index, so both lists must keep
        // this order.
        kept_ = {cKF_bs_r_obj_s_myhome1, cKF_bs_r_obj_s_myhome3};
        kept_anime_ = {cKF_ba_r_obj_s_myhome1, cKF_ba_r_obj_s_myhome1_out, cKF_ba_r_obj_s_myhome3,
                       cKF_ba_r_obj_s_myhome3_out};
        for (cKF_Skeleton_R* s : {&cKF_bs_r_obj_s_myhome1, &cKF_bs_r_obj_s_myhome3}) *s = bench_skeleton[0];
        for (cKF_Animation_R* a : {&cKF_ba_r_obj_s_myhome1, &cKF_ba_r_obj_s_myhome1_out, &cKF_ba_r_obj_s_myhome3,
                                   &cKF_ba_r_obj_s_myhome3_out}) {
            *a = door51;
        }
        // The zero fill sets size and roof to 0; the IDs are then cleared by their own function,
        // as the no-owner state isn't taken to be all zeros.
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        common_data.fade_in_wipe_type = 255;
        common_data.room_owner = 0xFFFF;
        mRmTp_SetDefaultLightSwitchData(0);
        for (s32 i = 0; i < 8; i++) mRmTp_IndexLightSwitchOFF(i);
        manager();
        mDemo_Init(play());
        mEv_SetTitleDemo(0);
        add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
        player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 0.0f, 0.0f));
        // Every entry gets an answer first, so a house that asks through one of them finds a
        // function to call; slot 36 is replaced afterwards, and the reverse order would wipe it.
        for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(no_answer);
        player_->entry_table[36] = reinterpret_cast<Player_entry>(door_label_answer);
        common_data.player_present = 1;
        label_answer = nullptr;
    }
    void TearDown() override {
        common_data.player_present = 0;
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        common_data.fade_in_wipe_type = 255;
        label_answer = nullptr;
        mDemo_Init(nullptr);
        mEv_SetTitleDemo(-1);
        // The intro test points this at a clip on its own stack, which is gone by now.
        CLIP(CLIP_DEMO) = nullptr;
        // Undone here and not in the intro test, so that a failed assertion there can't leave the
        // intro on for the next test.
        mEv_UnSetFirstIntro();
        play()->change_request = 0;
        StructureBench::TearDown();
        actor_dlftbls[aMHS_PROFILE_ID].profile = &bench_profile;
        cKF_bs_r_obj_s_myhome1 = kept_[0];
        cKF_bs_r_obj_s_myhome3 = kept_[1];
        cKF_ba_r_obj_s_myhome1 = kept_anime_[0];
        cKF_ba_r_obj_s_myhome1_out = kept_anime_[1];
        cKF_ba_r_obj_s_myhome3 = kept_anime_[2];
        cKF_ba_r_obj_s_myhome3_out = kept_anime_[3];
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
        for (s32 i = 0; i < 8; i++) mRmTp_IndexLightSwitchOFF(i);
    }

    // House k at a unit; its first frame run.
    Structure_actor* house(s32 k, s32 ux = 5, s32 uz = 7) {
        Structure_actor* s = build((u16)(aMHS_ITEM_FIRST + k), ux, uz);
        if (s != nullptr) s->actor.move(&s->actor, play());
        return s;
    }
    void move(Structure_actor* s, s32 n = 1) {
        for (s32 i = 0; i < n; i++) s->actor.move(&s->actor, play());
    }
    // The player at an offset from the door point, facing an angle.
    void stand(const Structure_actor* s, f32 dx, f32 dz, u16 facing) {
        // fvalue0 and fvalue1 are the door point's x and z. For house 0 at unit (5, 7) that is
        // (260, 340), so dx = -40 puts the player at x 220.
        player_->actor.world.position = {s->fvalue0 + dx, 0.0f, s->fvalue1 + dz};
        player_->actor.shape_info.rot.y = (s16)facing;
    }
    void press(bool a) { play()->game.pads[0].pressed.button = a ? BUTTON_A : 0; }
    // The player at the door of a house, facing it, pressing A.
    void knock(const Structure_actor* s) {
        stand(s, 0.0f, 0.0f, (s->action & 1) == 0 ? 0xA000 : 0x6000);
        press(true);
    }

    Player_actor* player_ = nullptr;
    std::array<cKF_Skeleton_R, 2> kept_{};
    std::array<cKF_Animation_R, 4> kept_anime_{};
};

TEST_F(MyHouse, TakesItsPlaceAndLooksFromTheHouseRecord) {
    struct Case {
        s32 k;
        u8 size_info, roof;
        // The size comes from the low part of the byte and stops at 3: 0x12 gives 2, while 4 and 7
        // give 3. The palette is 25 plus the roof colour for 0 to 11, so 11 gives 36; 12 and 255
        // fall back to 25.
        s32 want_size, want_palette;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 25},  {1, 1, 11, 1, 36}, {2, 0x12, 5, 2, 30}, {3, 3, 7, 3, 32},
        {0, 4, 12, 3, 25}, {1, 7, 255, 3, 25},
    };
    for (const Case& c : cases) {
        Save_Get(homes)[c.k].size_info = c.size_info;
        Save_Get(homes)[c.k].roof_color = c.roof;
        Structure_actor* s = house(c.k);
        ASSERT_NE(s, nullptr);
        // Even houses are side 0. Unit (5, 7) is centred on (220, 300); the house stands 20
        // towards its side in x and 20 on in z, and the door point lies a further 20 both ways,
        // giving (260, 340) for side 0 and (180, 340) for side 1.
        const bool side0 = (c.k & 1) == 0;
        EXPECT_EQ(s->action, c.k);
        EXPECT_EQ(s->ivalue2, c.want_size) << c.k << " size byte " << int(c.size_info);
        EXPECT_EQ((s32)(intptr_t)s->pvalue0, c.want_palette) << "roof " << int(c.roof);
        EXPECT_FLOAT_EQ(s->actor.world.position.x, 220.0f + (side0 ? 20.0f : -20.0f));
        EXPECT_FLOAT_EQ(s->actor.world.position.z, 320.0f);
        EXPECT_FLOAT_EQ(s->fvalue0, 220.0f + (side0 ? 40.0f : -40.0f));
        EXPECT_FLOAT_EQ(s->fvalue1, 340.0f);
        EXPECT_EQ((u16)s->actor.shape_info.rot.y, side0 ? 0x4000 : 0);
        EXPECT_FLOAT_EQ(s->actor.cull_width, 450.0f);
        EXPECT_EQ(item_at(5, 7), 0xF106 + c.k);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(MyHouse, RaisesTheGroundOfItsSideAndSize) {
    // Side 0 at size 0 (roof 11) and side 1 at size 2 (roof 15), all 16 units.
    struct Unit {
        // Position, then the height at the centre and the four corners, then slate. Here slate is
        // 1 for every uneven unit, even where the lowest corner is 4, unlike the monuments' rule,
        // which needs a corner at 0.
        f32 x, z;
        s8 h[5];
        u8 slate;
    };
    // Four rows from high z to low z, each with x rising by 40. The first row lies 50 past the
    // second, while the others are 40 apart. 11 is the roof height of size 0.
    const Unit side0[16] = {
        {180, 390, {4, 4, 4, 4, 4}, 0},     {220, 390, {4, 4, 4, 0, 4}, 1},     {260, 390, {0, 0, 0, 0, 0}, 0},
        {300, 390, {0, 0, 0, 0, 0}, 0},     {180, 340, {11, 11, 4, 11, 11}, 1}, {220, 340, {11, 11, 11, 11, 11}, 0},
        {260, 340, {11, 11, 11, 0, 11}, 1}, {300, 340, {0, 0, 0, 0, 0}, 0},     {180, 300, {11, 4, 11, 11, 11}, 1},
        {220, 300, {11, 11, 11, 11, 11}, 0}, {260, 300, {11, 11, 11, 11, 11}, 0}, {300, 300, {4, 4, 4, 0, 4}, 1},
        {180, 260, {4, 4, 4, 4, 4}, 0},     {220, 260, {11, 4, 11, 11, 11}, 1}, {260, 260, {11, 11, 11, 11, 4}, 1},
        {300, 260, {4, 4, 4, 4, 4}, 0},
    };
    // The mirror image of side 0 in x, with 15 in place of 11. Mirroring swaps corner 1 with 4 and
    // 2 with 3: {11, 11, 4, 11, 11} at the left of side 0 becomes {15, 15, 15, 4, 15} at the right
    // here.
    const Unit side1[16] = {
        {140, 390, {0, 0, 0, 0, 0}, 0},     {180, 390, {0, 0, 0, 0, 0}, 0},     {220, 390, {4, 4, 0, 4, 4}, 1},
        {260, 390, {4, 4, 4, 4, 4}, 0},     {140, 340, {0, 0, 0, 0, 0}, 0},     {180, 340, {15, 15, 0, 15, 15}, 1},
        {220, 340, {15, 15, 15, 15, 15}, 0}, {260, 340, {15, 15, 15, 4, 15}, 1}, {140, 300, {4, 4, 0, 4, 4}, 1},
        {180, 300, {15, 15, 15, 15, 15}, 0}, {220, 300, {15, 15, 15, 15, 15}, 0}, {260, 300, {15, 15, 15, 15, 4}, 1},
        {140, 260, {4, 4, 4, 4, 4}, 0},     {180, 260, {15, 4, 15, 15, 15}, 1}, {220, 260, {15, 15, 15, 15, 4}, 1},
        {260, 260, {4, 4, 4, 4, 4}, 0},
    };
    Save_Get(homes)[1].size_info = 2;
    for (auto [k, want] : {std::pair<s32, const Unit*>{0, side0}, {1, side1}}) {
        rec().offsets.clear();
        Structure_actor* s = house(k);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(rec().offsets.size(), 16u) << k;
        for (s32 u = 0; u < 16; u++) {
            struct mCoBG_unit_offset r = {100, {}, want[u].slate};
            std::memcpy(r.height, want[u].h, 5);
            EXPECT_FLOAT_EQ(rec().offsets[u].pos.x, want[u].x) << k << " unit " << u;
            EXPECT_FLOAT_EQ(rec().offsets[u].pos.z, want[u].z) << k << " unit " << u;
            EXPECT_EQ(rec().offsets[u].value, aSTR_unit_offset_value(&r)) << k << " unit " << u;
        }
        Actor_info_delete(info(), &s->actor, play());
    }
    // The roof height of each size stands wherever the table says 11.
    for (auto [size, h] : {std::pair{0, 11}, {1, 14}, {2, 15}, {3, 14}}) {
        // Size 2 is the highest; size 3 goes back to the 14 of size 1. Unit (1, 1) on side 0 and
        // unit (2, 2) on side 1 are flat at the roof height, so slate is 0.
        struct mCoBG_unit_offset r = {100, {(s8)h, (s8)h, (s8)h, (s8)h, (s8)h}, 0};
        EXPECT_EQ(aMHS_ground_value(0, size, 1, 1), aSTR_unit_offset_value(&r)) << size;
        EXPECT_EQ(aMHS_ground_value(1, size, 2, 2), aSTR_unit_offset_value(&r)) << size;
    }
}

TEST_F(MyHouse, TheMarkIsTheOwnersDesignOrTheDefault) {
    Save_Get(private_info)[0].personal_id.player_id = 0x1234;
    Save_Get(private_info)[0].personal_id.land_id = 0x3000;
    Save_Get(private_info)[0].personal_id.player_name[0] = 'A';
    Save_Get(private_info)[0].personal_id.land_name[0] = 'T';
    // Player 0 owns house 2, so the design can only be found by matching the ID; going by the
    // house number would meet a cleared record.
    Save_Get(homes)[2].personal_id = Save_Get(private_info)[0].personal_id;
    struct Case {
        s32 house;
        u8 choice;
        s32 want;
    };
    // Choices 0 to 7 come back as they are, and 8 and above give -1. House 3 has a valid choice
    // but no owner, and so gives -1 too.
    for (const Case& c : {Case{2, 0, 0}, Case{2, 7, 7}, Case{2, 8, -1}, Case{2, 200, -1}, Case{2, 255, -1},
                          Case{3, 3, -1}}) {
        Save_Get(homes)[c.house].flag_design = c.choice;
        EXPECT_EQ(aMHS_mark_design(c.house), c.want) << c.house << " choice " << int(c.choice);
    }
    mPr_ClearPersonalID(&Save_Get(private_info)[0].personal_id);
}

TEST_F(MyHouse, TheDoorTakesAPressOnlyFromItsApproach) {
    struct Case {
        s32 k;
        // A press counts within 40 of the door point and short of a diagonal line. On side 0, (20,
        // 20) has squared distance 800, inside 1600, yet fails because 20 + 20 reaches 40; on side
        // 1 the same point passes, since -20 + 20 is 0.
        f32 dx, dz;
        u16 facing;
        bool a;
        s32 want;
    };
    const Case cases[] = {
        // side 0: facing strictly between 0x8000 and 0xC000
        {0, 0, 0, 0xA000, true, 1},
        {0, 0, 0, 0xA000, false, 0},
        {0, 0, 0, 0x8000, true, 0},
        {0, 0, 0, 0x8001, true, 1},
        {0, 0, 0, 0xBFFF, true, 1},
        {0, 0, 0, 0xC000, true, 0},
        {0, -39.9f, 0, 0xA000, true, 1},
        {0, -40, 0, 0xA000, true, 0},  // squared distance 1600
        {0, 20, 19.9f, 0xA000, true, 1},
        {0, 20, 20, 0xA000, true, 0},  // dx + dz = 40: the far side
        // side 1: facing strictly between 0x4000 and 0x8000; -dx + dz below 40
        {1, 0, 0, 0x6000, true, 1},
        {1, 0, 0, 0xA000, true, 0},
        {1, 0, 0, 0x4000, true, 0},
        {1, 0, 0, 0x7FFF, true, 1},
        {1, -20, 20, 0x6000, true, 0},
        {1, -20, 19.9f, 0x6000, true, 1},
        {1, 20, 20, 0x6000, true, 1},
    };
    Structure_actor* houses[2] = {house(0), house(1, 9, 7)};
    ASSERT_NE(houses[0], nullptr);
    ASSERT_NE(houses[1], nullptr);
    for (const Case& c : cases) {
        stand(houses[c.k], c.dx, c.dz, c.facing);
        press(c.a);
        EXPECT_EQ(aMHS_check_player_sub(houses[c.k], play()), c.want)
            << c.k << " (" << c.dx << "," << c.dz << ") " << std::hex << c.facing << " A " << c.a;
    }
}

TEST_F(MyHouse, WithTheScoldingVisitDueAPressOnlyNotesTheDoor) {
    Structure_actor* s = house(0);
    ASSERT_NE(s, nullptr);
    common_data.reset_scold_flag = 1;
    knock(s);
    move(s);
    press(false);
    // A demo that was asked for becomes the current one in this frame; without it the check on
    // kind would pass even if the door had asked.
    mDemo_frame(play());
    EXPECT_EQ(mDemo_Get_info()->kind, 0);
    EXPECT_EQ(common_data.reset_scold_reason, 1);
    EXPECT_EQ(s->ivalue0, aMHS_ACTION_WAIT);
}

TEST_F(MyHouse, ThePlayerGoesInToTheGroundFloorOfTheSize) {
    struct Case {
        s32 k;
        u8 size;
        s32 scene;
        s16 x, z;
        u8 direction;
        // The house stands at x 240 on side 0 and 200 on side 1. An offset between 48 and 49, cut
        // to a whole number after the sum, gives both +48 and -49: 240 + 48.5 becomes 288 and 200
        // - 48.5 becomes 151.
        s16 exit_x;
    };
    const Case cases[] = {
        {0, 0, 20, 120, 220, 1, 240 + 48}, {1, 1, 21, 160, 300, 7, 200 - 49},
        {2, 2, 22, 200, 380, 1, 240 + 48}, {3, 3, 40, 200, 380, 7, 200 - 49},
    };
    for (const Case& c : cases) {
        Save_Get(homes)[c.k].size_info = c.size;
        Structure_actor* s = house(c.k);
        ASSERT_NE(s, nullptr);
        knock(s);
        // The way in takes a fixed order: this move sees the press and asks for the door demo,
        // mDemo_frame makes it current, the next move starts waiting, and the label answer lets
        // the door open.
        move(s);
        press(false);
        mDemo_frame(play());
        EXPECT_EQ(mDemo_Get_info()->kind, mDemo_TYPE_DOOR) << c.k;
        EXPECT_EQ(mDemo_Get_info()->house_info[0], (c.k & 1) == 0 ? 3 : 5) << c.k;
        EXPECT_EQ(mDemo_Get_info()->camera, 7);
        move(s);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_OPEN_DOOR_WAIT) << c.k;
        label_answer = s;
        move(s);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_OPEN_DOOR) << c.k;
        for (s32 i = 0; i < 120 && s->ivalue0 == aMHS_ACTION_OPEN_DOOR; i++) move(s);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_INSIDE) << c.k;
        EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
        // The scene is stored plus one, so size 0 with scene 20 leaves 21.
        EXPECT_EQ(common_data.door_data.next_scene, c.scene + 1) << c.k;
        EXPECT_EQ(common_data.door_data.pos[0], c.x);
        EXPECT_EQ(common_data.door_data.pos[2], c.z);
        const Door_data& out = common_data.structure_exit_door_data;
        EXPECT_EQ(out.direction, c.direction) << c.k;
        EXPECT_EQ(out.pos[0], c.exit_x) << c.k;
        EXPECT_EQ(out.pos[2], 320 + 48) << c.k;
        EXPECT_EQ(out.arg, 2);
        EXPECT_EQ(out.door_actor, aMHS_ITEM_FIRST + c.k);
        EXPECT_EQ(common_data.room_owner, c.k);
        // These outlast the house, so the next case would otherwise start with a scene change
        // pending and a label naming a deleted actor.
        play()->change_request = 0;
        label_answer = nullptr;
        mDemo_Init(play());
        Actor_info_delete(info(), &s->actor, play());
    }
}

// (move number, sound) of the door sounds over some moves.
std::vector<std::pair<s32, u16>> door_trace(Structure_actor* s, Game_play* play, s32 moves) {
    std::vector<std::pair<s32, u16>> out;
    for (s32 k = 1; k <= moves; k++) {
        rec().sounds.clear();
        s->actor.move(&s->actor, play);
        for (const Sound& snd : rec().sounds) out.push_back({k, snd.num});
    }
    return out;
}

TEST_F(MyHouse, ThePlayerComingOutSeesTheOutDoor) {
    struct Case {
        s32 request;
        f32 start;
        // Sounds 8 and 9 fall on frames 33 and 40 in both cases: from 25, 2 * (33 - 25) + 2 = 18,
        // and from 1, 2 * (33 - 1) + 2 = 66. Only the clip started at 1 passes frames 2 and 8,
        // where 6 and 7 are heard.
        std::vector<std::pair<s32, u16>> sounds;
    };
    // The sounds come before the process plays: frame f at speed 0.5 from
    // `start` is heard on move 2 (f - start) + 2.
    const Case cases[] = {
        {aMHS_REQUEST_OUT, 25.0f, {{18, 8}, {32, 9}}},
        {aMHS_REQUEST_OUT2, 1.0f, {{4, 6}, {16, 7}, {66, 8}, {80, 9}}},
    };
    for (const Case& c : cases) {
        // With main_index 0 the player isn't coming out yet, and the request is held; 17 with
        // started set is what releases the door.
        player_->main_index = 0;
        Structure_actor* s = house(0);
        ASSERT_NE(s, nullptr);
        s->request = c.request;
        move(s, 3);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_WAIT) << "waits for the player to walk out";
        player_->main_index = 17;
        player_->main_data.outdoor.started = 1;
        auto trace = door_trace(s, play(), 110);
        EXPECT_EQ(trace, c.sounds) << c.request;
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_WAIT);
        EXPECT_EQ(s->request, 0);
        Actor_info_delete(info(), &s->actor, play());
    }
    (void)cKF_ba_r_obj_s_myhome1_out;
}

TEST_F(MyHouse, TheSaveDoorLeadsToTheSaveScene) {
    Structure_actor* s = house(0);
    ASSERT_NE(s, nullptr);
    s->request = aMHS_REQUEST_SAVE;
    move(s);
    mDemo_frame(play());
    EXPECT_EQ(mDemo_Get_info()->kind, mDemo_TYPE_DOOR2);
    move(s);
    EXPECT_EQ(s->ivalue0, aMHS_ACTION_OPEN_DOOR_WAIT);
    label_answer = s;
    move(s);
    EXPECT_EQ(s->keyframe.animation, &cKF_ba_r_obj_s_myhome1) << "the in-door";
    for (s32 i = 0; i < 120 && s->ivalue0 == aMHS_ACTION_OPEN_DOOR; i++) move(s);
    EXPECT_EQ(s->ivalue0, aMHS_ACTION_INSIDE);
    EXPECT_EQ(s->request, 0);
    // world.angle.z is used as a flag here: 1 asks for the scene change and -1 marks it taken, so
    // that later moves pass over it.
    EXPECT_EQ(s->actor.world.angle.z, -1) << "the scene change was asked and taken in the same move";
    EXPECT_EQ(common_data.door_data.next_scene, aMHS_SAVE_SCENE + 1);
    EXPECT_EQ(common_data.door_data.pos[0], 100);
    EXPECT_EQ(common_data.door_data.pos[2], 120);
    EXPECT_EQ(common_data.fade_in_wipe_type, 3);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
    // Taken once: a later move changes nothing.
    common_data.door_data = Door_data{};
    move(s);
    EXPECT_EQ(common_data.door_data.next_scene, 0);
}

TEST_F(MyHouse, ASceneChangeRequestIsTakenOnTheNextMove) {
    Structure_actor* s = house(1);
    ASSERT_NE(s, nullptr);
    // Set by hand, with the door shut and no demo running, to show that move acts on this value by
    // itself.
    s->actor.world.angle.z = 1;
    move(s);
    EXPECT_EQ(s->actor.world.angle.z, -1);
    EXPECT_EQ(common_data.door_data.next_scene, aMHS_SAVE_SCENE + 1);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_HOUSE_DOOR);
}

TEST_F(MyHouse, DoorClosedFlagsAreKeptPerHouse) {
    Structure_actor* a = house(0);
    Structure_actor* b = house(2, 9, 9);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->ivalue2, b->ivalue2) << "same size";
    EXPECT_EQ(aMHS_door_closed_flag[0], 1);
    EXPECT_EQ(aMHS_door_closed_flag[2], 1);
    knock(a);
    move(a);
    press(false);
    mDemo_frame(play());
    move(a);
    label_answer = a;
    move(a);
    move(a);
    EXPECT_EQ(aMHS_door_closed_flag[0], 0) << "open while the door moves";
    EXPECT_EQ(aMHS_door_closed_flag[2], 1) << "the other house of its size stays shut";
}

TEST_F(MyHouse, WindowsFollowTheRoomSwitchOnly) {
    Structure_actor* s = house(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.world.angle.x, 0);
    // Noon and 20:00 must give the same values, which shows that the time of day plays no part.
    for (s32 now : {12 * 3600, 20 * 3600}) {
        common_data.time.now_sec = now;
        // A house reads the switch at twice its number: 2 for house 1, 6 for house 3.
        mRmTp_IndexLightSwitchON(2);
        move(s);
        // One move raises the light by a step of 320; it then climbs to aMHS_LIGHT_FULL within 60
        // more and falls back to 0 in as many.
        EXPECT_EQ(s->actor.world.angle.x, 320) << now;
        move(s, 60);
        EXPECT_EQ(s->actor.world.angle.x, aMHS_LIGHT_FULL) << now;
        mRmTp_IndexLightSwitchOFF(2);
        mRmTp_IndexLightSwitchON(3);  // another room's switch
        move(s, 60);
        EXPECT_EQ(s->actor.world.angle.x, 0) << now;
        mRmTp_IndexLightSwitchOFF(3);
    }
    mRmTp_IndexLightSwitchON(2);
    Structure_actor* lit = house(3, 9, 9);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->actor.world.angle.x, 0) << "house 3 reads switch 6";
    mRmTp_IndexLightSwitchON(6);
    // Built with its switch already on, so it starts at the full value; fading in would show only
    // 320 after the one move that house() runs.
    Structure_actor* lit2 = house(3, 9, 11);
    ASSERT_NE(lit2, nullptr);
    EXPECT_EQ(lit2->actor.world.angle.x, aMHS_LIGHT_FULL) << "set at once at construction";
}

// ---- the first intro ------------------------------------------------------------------------

TEST_F(MyHouse, InTheIntroTheHouseTellsTheDemoWhetherItIsFree) {
    Intro_Demo_actor demo{};
    Demo_clip clip{&demo.actor, 1};
    CLIP(CLIP_DEMO) = &clip;
    mEv_SetFirstIntro();
    // Gives house 1 an owner, so it reports 2 for taken while house 0 reports 1 for free.
    Save_Get(homes)[1].personal_id.player_id = 0x1111;
    Save_Get(homes)[1].personal_id.player_name[0] = 'B';
    Save_Get(homes)[1].personal_id.land_id = 0x3000;
    struct Case {
        s32 k;
        s32 want_free;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        demo.house_free = 0;
        demo.house_no = -1;
        Structure_actor* s = house(c.k);
        ASSERT_NE(s, nullptr);
        // A press at the door asks the player to stand and wait there; no door demo.
        knock(s);
        move(s);
        press(false);
        mDemo_frame(play());
        EXPECT_EQ(mDemo_Get_info()->kind, 0) << c.k;
        EXPECT_EQ(demo.house_free, 0);
        // Standing in demo wait for this house: the demo hears about it.
        player_->main_index = 75;
        // The demo wait names the house it is for, and the house reports only then; the press
        // alone left house_free at 0.
        player_->main_data.demo_wait.data = &s->actor;
        move(s);
        EXPECT_EQ(demo.house_no, c.k);
        EXPECT_EQ(demo.house_free, c.want_free);
        EXPECT_EQ(s->fvalue3, 1.0f);
        // The demo lets the player in: the door opens and the flag is cleared.
        demo.may_enter = 1;
        move(s);
        mDemo_frame(play());
        EXPECT_EQ(mDemo_Get_info()->kind, mDemo_TYPE_DOOR2) << c.k;
        move(s);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_OPEN_DOOR_WAIT);
        label_answer = s;
        for (s32 i = 0; i < 130 && s->ivalue0 != aMHS_ACTION_INSIDE; i++) move(s);
        EXPECT_EQ(s->ivalue0, aMHS_ACTION_INSIDE);
        EXPECT_EQ(demo.may_enter, 0);
        EXPECT_EQ(common_data.door_data.next_scene, 20 + 1);
        player_->main_index = 0;
        label_answer = nullptr;
        play()->change_request = 0;
        mDemo_Init(play());
        Actor_info_delete(info(), &s->actor, play());
    }
}

// Filled as the disc fills it, the plain figure shows whatever the owner
// has collected: the house draws its first joint only once its owner has
// the insect collection complete (and the third and fifth for the fish),
// so the figure's body rides on a joint it always draws.
TEST_F(MyHouse, ItsPlainFigureShowsWithoutTheCollectionsRewards) {
    // SetUp keeps a copy of the skeleton, so TearDown undoes this too. It must come before
    // FilledShapes, which is given this skeleton, and before the house is built.
    cKF_bs_r_obj_s_myhome1 = {0, 0, aSTR_shape_joints[aSTR_SHAPE_MY_HOUSE]};
    building_rig::FilledShapes filled({&cKF_bs_r_obj_s_myhome1});
    Structure_actor* s = house(0);
    ASSERT_NE(s, nullptr);
    // gravity and speed hold the state of the rewards for a house, so 0 in both confirms that the
    // figure is drawn with neither.
    ASSERT_EQ(s->actor.gravity, 0.0f);  // no owner, so no insect reward
    ASSERT_EQ(s->actor.speed, 0.0f);    // nor the fish's
    EXPECT_EQ(building_rig::shapes_drawn(s, play()), std::vector<s32>{aSTR_SHAPE_MY_HOUSE});
}

}  // namespace
