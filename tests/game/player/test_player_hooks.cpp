// What the dispatch puts in front of a requested action: putting away or
// taking out the hand's item (and giving the interrupted request back whole),
// knocking at doors that need it, and the music volume of the insect and
// fishing actions.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/demo_neighbours.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_scene.h"
#include "player_records/m_home.h"
#include "services/m_lib.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace player_rig;

// One log for both music actions, in call order; the two wrappers below add the start entries, and
// SetUp empties it so a test sees just its own calls.
extern std::vector<std::string> music_calls;

// The names follow the GNU linker's --wrap convention, which sends calls of a symbol to __wrap_
// plus that symbol. The symbol here is already C++-mangled, so extern "C" is needed to keep it
// from being mangled again. The real volume change does not run.
extern "C" void __wrap__Z39mBGMPsComp_volume_collect_insects_startv() { music_calls.push_back("insects_start"); }
extern "C" void __wrap__Z31mBGMPsComp_volume_fishing_startv() { music_calls.push_back("fishing_start"); }

namespace {

// Tests set the submenu item first and then call waiting(), so the new player already has the item
// in hand when a request is filed.
class PlayerHooks : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        Player_actor_Set_ItemNoSubmenu(0);
        music_calls.clear();
    }
    void TearDown() override {
        Player_actor_Set_ItemNoSubmenu(0);
        Rig::TearDown();
    }
    // Gives up after 8 frames and returns the player whatever its action, so a test that depends
    // on Wait has to check main_index itself.
    Player_actor* waiting() {
        Player_actor* p = make_player(0);
        for (s32 f = 0; f < 8 && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        return p;
    }
    // A request whose every byte says where it sits.
    static Player_request_pass marked() {
        Player_request_pass pass;
        u8* b = reinterpret_cast<u8*>(&pass);
        for (size_t i = 0; i < sizeof(pass); i++) b[i] = static_cast<u8>(0x40 + i);
        // The byte pattern would leave a wild pointer here, so the actor is the one field without
        // it.
        pass.actor = nullptr;
        return pass;
    }
};

TEST_F(PlayerHooks, PuttingTheAxeAwayForATalkGivesTheTalkBackWhole) {
    Player_actor_Set_ItemNoSubmenu(0x2201);  // an axe
    Player_actor* p = waiting();
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WAIT);
    ASSERT_EQ(p->held_item_kind, 0);
    const Player_request_pass talk = marked();
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, &talk, 19));
    Player_request_record filed;
    // Copied before the next frame, because that frame puts the put-away action in front of the
    // talk. The raw copy lets memcmp cover the whole record, not just named fields.
    std::memcpy(&filed, &p->request, sizeof(filed));
    frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_PUTIN_ITEM) << "the hand goes first";
    // The talk was filed at 19; the put-away runs at 37, and the talk comes back at 37 as well.
    EXPECT_EQ(p->request_priority, 37);
    // The item shrinks to nothing over 18 frames, then the animation plays out.
    std::vector<f32> scales;
    // Starts at 1 because the frame that set the action up has already run.
    s32 frames = 1;
    while (p->main_index == mPlayer_INDEX_PUTIN_ITEM && frames < 200) {
        scales.push_back(p->item_scale);
        // The talk is filed again while the put-away is still the current action, so it can be
        // compared here before the next frame sets it up.
        if (p->request_pending) {
            EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_TALK);
            EXPECT_EQ(p->request_priority, 37);
            EXPECT_EQ(std::memcmp(&p->request, &filed, sizeof(filed)), 0) << "every byte of the talk's request";
        }
        frame(p);
        frames++;
    }
    ASSERT_EQ(p->main_index, mPlayer_INDEX_TALK);
    // At least 19 samples means one exists past the shrink, so back() below shows that the scale
    // stays at zero.
    ASSERT_GE(scales.size(), 19u);
    for (s32 t = 1; t <= 18; t++) {
        // The first sample was taken after one frame, so scales[t - 1] belongs to timer t:
        // scales[0] is timer 1 and scales[17] is timer 18.
        EXPECT_EQ(scales[t - 1], 1.0f - get_percent_forAccelBrake(static_cast<f32>(t), 0.0f, 18.0f, 0.0f, 0.0f)) << t;
    }
    EXPECT_EQ(scales[17], 0.0f);
    EXPECT_EQ(scales.back(), 0.0f);
    EXPECT_EQ(p->main_data.talk.turn, talk.values[0]) << "Talk set up from the restored request";
    // putaway1 played once from frame 1 at 0.5 after its blend of 9 frames,
    // the end reported a frame late.
    const s32 length = rig_frames(14);
    // At half speed an animation frame lasts two game frames: 18 for the blend, 2 * (length - 1)
    // for the playback, and 2 at the end. A length of 21 would give 18 + 40 + 2 = 60.
    EXPECT_EQ(frames, 18 + 2 * (length - 1) + 2);
}

TEST_F(PlayerHooks, TakingTheAxeOutLastsFiftyFourFrames) {
    Player_actor_Set_ItemNoSubmenu(0x2201);
    Player_actor* p = waiting();
    // From a talk (hand out 1) back to Wait (0): the axe comes out first.
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, nullptr, 19));
    while (p->main_index != mPlayer_INDEX_TALK) frame(p);
    // The talk ends as the demo system ends it.
    ASSERT_TRUE(mPlib_request_main_talk_end_type1(&play_->game, 0, 0));
    s32 frames = 0;
    while (p->main_index != mPlayer_INDEX_TAKEOUT_ITEM && frames < 300) {
        frame(p);
        frames++;
    }
    ASSERT_EQ(p->main_index, mPlayer_INDEX_TAKEOUT_ITEM);
    std::vector<f32> scales;
    // The first sample is the frame that set the action up. The cap of 100 ends the loop if the
    // action never finishes, and the size check then fails.
    while (p->main_index == mPlayer_INDEX_TAKEOUT_ITEM && scales.size() < 100) {
        scales.push_back(p->item_scale);
        frame(p);
    }
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WAIT);
    // Frame n of the action ran the timer to n; Wait is filed at 54 and set up next.
    ASSERT_EQ(scales.size(), 54u);
    // The item stays invisible for timers 1 to 35 and grows from 36 to 54, so scales[35] is the
    // first sample of the growth.
    for (s32 t = 1; t < 36; t++) EXPECT_EQ(scales[t - 1], 0.0f) << t;
    for (s32 t = 36; t <= 54; t++) {
        EXPECT_EQ(scales[t - 1], get_percent_forAccelBrake(static_cast<f32>(t), 36.0f, 54.0f, 0.0f, 0.0f)) << t;
    }
    EXPECT_EQ(p->item_scale, 1.0f);
    EXPECT_EQ(p->held_item_kind, 0);
}

TEST_F(PlayerHooks, TheDetourNeverOverwritesAStrongerPendingRequest) {
    Player_actor_Set_ItemNoSubmenu(0x2201);
    Player_actor* p = waiting();
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, nullptr, 19));
    frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_PUTIN_ITEM);
    // A shock (priority 40) came in during the detour's last frame.
    const Player_request_pass shock = marked();
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_SHOCK, &shock, 40));
    Player_request_record pending;
    std::memcpy(&pending, &p->request, sizeof(pending));
    // Called directly, without a frame, so that only the refiling can have touched the record. The
    // shock's 40 beats the 37 at which the talk would return, so nothing may change.
    Player_actor_Refile_interrupted_request(p, play());
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_SHOCK);
    EXPECT_EQ(p->request_priority, 40);
    EXPECT_EQ(std::memcmp(&p->request, &pending, sizeof(pending)), 0);
    // A weaker one is replaced by the interrupted request at 37.
    p->request_priority = 20;
    // With the flag cleared and the priority down at 20, the shock can be filed again at 30. That
    // is below 37, so this time the talk takes its place.
    p->request_pending = 0;
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_SHOCK, &shock, 30));
    Player_actor_Refile_interrupted_request(p, play());
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_TALK);
    EXPECT_EQ(p->request_priority, 37);
}

TEST_F(PlayerHooks, NothingInHandOrNoChangeOfHandLeavesTheRequestAlone) {
    Player_actor* p = waiting();
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, nullptr, 19));
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_TALK) << "empty hand";
    // The player is deleted before waiting() makes the next one, which then starts with the newly
    // set item.
    Actor_info_delete(&play_->actor_info, &p->actor, play());
    // A flower (a toy) stays in hand for a talk without the hide flag.
    Player_actor_Set_ItemNoSubmenu(0x2263);
    p = waiting();
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, nullptr, 19));
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_TALK);
    Actor_info_delete(&play_->actor_info, &p->actor, play());
    // With the hide flag the toy is put away first.
    p = waiting();
    Player_request_pass hide{};
    // values[1] is the hide flag; values[0], the talk's turn, stays zero.
    hide.values[1] = 1;
    ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, &hide, 19));
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_PUTIN_ITEM);
}

TEST_F(PlayerHooks, DoorsOfOthersAreKnockedAt) {
    struct Case {
        const char* name;
        // 0 and 1 are not door numbers but offsets from the player's own house; larger values go
        // into the door as they are.
        u16 door;
        u8 player_no;
        s32 knock;
    };
    // Neighbouring values pin the limits: 0x5100 is knocked at and 0x5101 is not, 0x5851 is and
    // 0x5852 is not.
    const Case cases[] = {
        {"own house", 0, 1, 0},
        {"another player's house", 1, 1, 1},
        {"a villager's house", 0x5000, 0, 1},
        {"0x5100", 0x5100, 0, 1},
        {"0x5101", 0x5101, 0, 0},
        {"0x5851", 0x5851, 0, 1},
        {"a shop", 0x5852, 0, 0},
        {"not a structure", 0x4801, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common_data.player_no = c.player_no;
        Door_data door{};
        door.arg = c.door;
        // The player houses: the player's own, or the next one.
        if (c.door <= 1) door.arg = static_cast<u16>(0x5800 + ((mHS_get_arrange_idx(c.player_no) + c.door) & 3));
        // The check is asked directly first, then the same door goes through a whole frame to show
        // that the dispatch acts on the answer.
        EXPECT_EQ(Player_actor_Check_NecessaryDoorKnock(&door), c.knock);
        Player_actor* p = waiting();
        const xyz_t at = {120.0f, 0.0f, 140.0f};
        ASSERT_TRUE(mPlib_request_main_door_type1(play(), &at, 0x1234, 0, &door));
        frame(p);
        EXPECT_EQ(p->main_index, c.knock ? mPlayer_INDEX_KNOCK_DOOR : mPlayer_INDEX_DOOR);
        if (c.knock) {
            // The knock replaces the door request at its own priority, and must carry over the
            // position and angle given for the door.
            EXPECT_EQ(p->request_priority, 38);
            EXPECT_EQ(p->request.data.knock_door.knock_pos.x, 120.0f);
            EXPECT_EQ(p->request.data.knock_door.knock_pos.z, 140.0f);
            EXPECT_EQ(p->request.data.knock_door.knock_angle, 0x1234);
        }
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
    common_data.player_no = 0;
    EXPECT_EQ(Player_actor_Check_NecessaryDoorKnock(nullptr), 0);
}

TEST_F(PlayerHooks, MusicVolumeStartsTheNewBeforeEndingTheOld) {
    Player_actor* p = waiting();
    // Entering 43 logs insects_start and 44 adds nothing. 50 logs fishing_start before
    // insects_end, and leaving for 7 and 127 adds only fishing_end.
    Player_actor_Set_bgm_volume(p, 43);  // Ready_net
    Player_actor_Set_bgm_volume(p, 44);
    Player_actor_Set_bgm_volume(p, 50);  // Ready_rod
    Player_actor_Set_bgm_volume(p, 7);
    Player_actor_Set_bgm_volume(p, 127);
    EXPECT_EQ(music_calls,
              (std::vector<std::string>{"insects_start", "fishing_start", "insects_end", "fishing_end"}));
    mEv_SetTitleDemo(1);
    // During the title demo even an action that starts the insect volume must leave the log at
    // four entries.
    Player_actor_Set_bgm_volume(p, 43);
    mEv_SetTitleDemo(0);
    EXPECT_EQ(music_calls.size(), 4u);
}

std::vector<std::pair<s32, s16>> flashes;
// Stands in for the effect manager's make function, so its parameters must match that pointer's
// type. Only the effect kind and first argument are kept.
void record_flash(s32 kind, xyz_t, s32, s16, Game*, u16, s16 arg0, s16) { flashes.push_back({kind, arg0}); }

TEST_F(PlayerHooks, TakeOutFlashForAxesAndShovelsOnly) {
    Player_actor* p = waiting();
    Effect_clip clip{};
    clip.effect_make_proc = record_flash;
    CLIP(CLIP_EFFECT) = &clip;
    // Each pair is a held item kind and the expected effect argument, where 0 means no effect.
    // Kinds 9 and 52 sit just outside the kinds that flash.
    for (const auto& [kind, arg] : {std::pair{0, 1}, std::pair{8, 1}, std::pair{53, 2}, std::pair{54, 2},
                                    std::pair{9, 0}, std::pair{52, 0}, std::pair{-1, 0}}) {
        SCOPED_TRACE(kind);
        flashes.clear();
        p->held_item_kind = static_cast<s8>(kind);
        Player_actor_SetEffect_forTakeout_item(p, play());
        if (arg == 0) {
            EXPECT_TRUE(flashes.empty());
        } else {
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_EQ(flashes[0].first, 86);
            EXPECT_EQ(flashes[0].second, arg);
        }
    }
    CLIP(CLIP_EFFECT) = nullptr;
    p->held_item_kind = 0;
    Player_actor_SetEffect_forTakeout_item(p, play());  // no effect manager: nothing, no crash
}

TEST(PlayerScenes, SubmenuIsShutInItsEightScenes) {
    const s32 shut[] = {15, 16, 19, 27, 28, 33, 34, 49};
    // Runs one past each end of the valid scenes 0 to 52, so -1 and 53 must count as shut too.
    for (s32 scene = -1; scene <= 53; scene++) {
        Save_Set(scene_no, scene);
        const bool closed = scene < 0 || scene > 52 || std::find(std::begin(shut), std::end(shut), scene) != std::end(shut);
        EXPECT_EQ(Player_actor_CheckScene_AbleSubmenu(), closed ? 0 : 1) << scene;
    }
    Save_Set(scene_no, 0);
}

}  // namespace
