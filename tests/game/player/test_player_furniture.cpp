// The player at furniture, in bed and on a seat, through whole frames on the
// rig: Hold turning the room manager's answers into actions, Push and Pull
// with the pull's shift blended in, Hold_lock filing itself again, turning,
// opening, waiting at and closing a storage piece, the let-go when no room
// manager can answer; lying down, the stick windows and the release rule in
// bed, getting out and standing up from a seat only with the spot free; and
// the pick-ups from a table or a furniture top flying into the hand.
#include "player_rig.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <cmath>
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {
// Sounds the player started, with the animation frame it stood at.
struct Heard {
    u16 sound;
    // Reads -1 when the sound started while no player was watched, for example during the
    // make_player call in SetUp. Comparisons such as "at least 20 and below 21" then fail instead
    // of passing by accident.
    f32 frame;
};
std::vector<Heard> heard;
Player_actor* watched = nullptr;
}  // namespace


namespace {

// A room manager whose answer the test sets frame by frame.
struct FakeRoom {
    // Answer 1 leaves the player standing in Hold, so a test that does not care about the
    // judgement needs no setup.
    s32 answer = 1;
    // Handed to the player through the two out parameters of the judgement. For a pull, b is the
    // place to end at and b minus a is the shift to blend in.
    xyz_t a{}, b{};
    s32 judged = 0;
    s32 judged_piece = -1;
    // In bed, 1 makes a sideways push roll the player over and 2 makes it get the player out.
    s32 bed_answer = 1;
    std::vector<s32> bed_sides;
    std::vector<xyz_t> sit_sounds;
    s32 leaf = 0;
    xyz_t leaf_start{};
    std::vector<std::pair<xyz_t, f32>> leaf_posts;
    s32 leaf_picked = 0;
};
// The clip holds plain function pointers that carry no state of their own, so the fakes below
// share this one object. SetUp replaces it whole, which clears the recorded calls between cases.
FakeRoom room;
My_Room_actor room_actor;

// Answers at once from what the test last stored. A change to room.answer therefore takes effect
// in the next frame stepped, and judged_piece shows which piece number the player asked about.
u8 judge(xyz_t* a, xyz_t* b, s32 piece) {
    room.judged++;
    room.judged_piece = piece;
    *a = room.a;
    *b = room.b;
    return static_cast<u8>(room.answer);
}
// The side is recorded before answering, so bed_sides also tells how often the player asked at
// all. An empty list means the push was turned down before it reached the room.
s32 bed_action(Actor*, s32 side) {
    room.bed_sides.push_back(side);
    return room.bed_answer;
}
void sit_sound(const xyz_t* pos) { room.sit_sounds.push_back(*pos); }
s32 set_leaf(const xyz_t* pos, f32 scale) {
    room.leaf_posts.push_back({*pos, scale});
    return 1;
}
s32 ftr2leaf() { return room.leaf; }
void leaf_start_pos(xyz_t* out) { *out = room.leaf_start; }
void leaf_pickuped() { room.leaf_picked++; }

const xyz_t kSpot = {220.0f, 0.0f, 220.0f};

// Many tests run TearDown and then SetUp at the top of each case. The framework has already called
// SetUp once, so the pair begins with TearDown, and the last SetUp is matched by the framework's
// own TearDown.
class PlayerFurniture : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        room = FakeRoom{};
        heard.clear();
        // Converted to a plain listener, so it captures nothing and reaches the list and the
        // player through the two file-level variables. The animation frame is read at the moment
        // the sound starts, which lets tests pin a sound to a frame.
        fx_sound_listener = [](u16 sound) {
            heard.push_back({sound, watched != nullptr ? watched->body_skeleton.frame_ctrl.current : -1.0f});
        };
        // Zeroing leaves msg_now at 0, the idle state. Tests that need a busy manager set it to 3
        // themselves.
        std::memset(&room_actor, 0, sizeof(room_actor));
        clip_ = {};
        clip_.room = &room_actor;
        clip_.judge_player_action = judge;
        // The clip keeps this entry as an untyped pointer, so the compiler cannot check the
        // signature. It has to match what the caller casts it back to: an actor and a side,
        // returning an s32.
        clip_.get_bed_action = reinterpret_cast<void*>(bed_action);
        clip_.call_sit_down_ongen_pos_se = sit_sound;
        clip_.set_leaf = set_leaf;
        clip_.ftr2leaf = ftr2leaf;
        clip_.leaf_start_pos = leaf_start_pos;
        clip_.leaf_pickuped = leaf_pickuped;
        CLIP(aMR_CLIP_SLOT) = &clip_;
        common_data.field_type = 0;
        play()->camera.angle_y = 0x4000;  // the stick's angle is then its world angle
        stick(0.0f, 0);
        player_ = make_player(0, kSpot);
        watched = player_;
        // A new player may need some frames to reach Wait, from which the requests in these tests
        // start. The loop gives up after 8 frames without failing, and a later assertion on the
        // action would show it.
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) step();
        // Taken after the player has settled. add_villager links in front of this head, and
        // putting it back removes the villager again.
        saved_npc_ = play_->actor_info.list[ACTOR_PART_NPC].head;
    }
    // The list head and the clip slots point into the fixture or at a test's locals, so they are
    // cleared before the rig is taken down. Forgetting the watched player keeps the sound listener
    // from reading an actor that is gone.
    void TearDown() override {
        play_->actor_info.list[ACTOR_PART_NPC].head = saved_npc_;
        CLIP(aMR_CLIP_SLOT) = nullptr;
        CLIP(CLIP_HTABLE) = nullptr;
        stick(0.0f, 0);
        watched = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    void step() { frame(player_); }
    // Sets polar and Cartesian values together so they agree. Angles are s16 with 32768 as half a
    // turn: stick(1, 16384) gives x near 0 and y = 1, and stick(1, -32768) gives x = -1 and y near
    // 0. A zero magnitude gives exact zeros.
    static void stick(f32 r, s16 a) {
        mCon& c = gamePT->mcon;
        c.magnitude = r;
        c.angle = a;
        c.x = r == 0.0f ? 0.0f : r * std::cos(a * 3.14159265f / 32768.0f);
        c.y = r == 0.0f ? 0.0f : r * std::sin(a * 3.14159265f / 32768.0f);
        if (r != 0.0f && c.x == 0.0f && c.y == 0.0f) c.y = r;
    }
    // There is a single villager, and its next pointer is the saved head, so a second call moves
    // it instead of adding another. The rest of the actor is zero.
    void add_villager(xyz_t at) {
        std::memset(&villager_, 0, sizeof(villager_));
        villager_.world.position = at;
        villager_.next = saved_npc_;
        play_->actor_info.list[ACTOR_PART_NPC].head = &villager_;
    }
    // Takes hold of piece 3 facing south (direction index 2) and stands in Hold.
    void hold() {
        // Set before the request because the first frame of Hold already asks the room. Another
        // answer left over from the test could move the player on at once.
        room.answer = 1;
        mPlib_request_main_hold_type1(play(), 3, 2, &kSpot);
        step();
        // A fatal assertion in a helper leaves the helper alone. The calling test carries on, so
        // one failure here can be followed by others that merely result from it.
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
    }
    // Steps until the action changes; the frames it took, -1 never.
    s32 until_change(s32 limit) {
        // Compared with the action at the time of the call, so two calls in a row walk through two
        // actions. The count includes the frame in which the new action first appears.
        const s32 from = player_->main_index;
        for (s32 f = 1; f <= limit; f++) {
            step();
            if (player_->main_index != from) return f;
        }
        return -1;
    }
    // The index is looked at only while a request is pending, so one left from an earlier request
    // reads as -1. Requests are filed in one frame and carried out in the next, which is why tests
    // check pending() first and main_index a step later.
    s32 pending() const { return player_->request_pending ? player_->requested_main_index : -1; }
    // Searches what was heard since SetUp, in order. A size of 1 therefore means once in the whole
    // test so far, not once in the current action.
    std::vector<Heard> heard_of(u16 sound) const {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.sound == sound) out.push_back(h);
        }
        return out;
    }

    std::unique_ptr<FieldBuilder> field_;
    My_Room_clip clip_{};
    Player_actor* player_ = nullptr;
    Actor villager_{};
    Actor* saved_npc_ = nullptr;
};

// ---- Hold and its answers -------------------------------------------------------------------

TEST_F(PlayerFurniture, HoldTurnsEachAnswerIntoItsAction) {
    struct Case {
        // Answers 9 and 10 change the pose within Hold and file nothing. 12 and 255 lie outside
        // the known answers and must behave like 1.
        s32 answer;
        s32 next;   // the action requested, -1 none
        s32 anime;  // the animation Hold then shows
        s32 code;   // the turn code or the opening animation requested
    } cases[] = {
        {0, mPlayer_INDEX_WAIT, 6, 0},
        {1, -1, 6, 0},
        {2, mPlayer_INDEX_PUSH, 6, 0},
        {3, mPlayer_INDEX_PULL, 6, 0},
        {4, mPlayer_INDEX_ROTATE_FURNITURE, 6, 4},
        {5, mPlayer_INDEX_ROTATE_FURNITURE, 6, 5},
        {6, mPlayer_INDEX_OPEN_FURNITURE, 6, 45},
        {7, mPlayer_INDEX_OPEN_FURNITURE, 6, 43},
        {8, mPlayer_INDEX_OPEN_FURNITURE, 6, 44},
        {9, -1, 63, 0},
        {10, -1, 62, 0},
        {11, mPlayer_INDEX_HOLD_LOCK, 6, 0},
        {12, -1, 6, 0},
        {255, -1, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh player for each answer, because most answers file a request that would otherwise
        // carry over into the next case.
        TearDown();
        SetUp();
        hold();
        EXPECT_EQ(player_->body_anime_index, 6) << "hold_wait1 from the library's flag";
        EXPECT_EQ(room.judged_piece, 3);
        room.answer = c.answer;
        room.a = {200.0f, 0.0f, 230.0f};
        room.b = {190.0f, 0.0f, 250.0f};
        // One frame is enough for Hold to ask, choose and file. The action itself does not change
        // until the frame after, so main_index must still be Hold here.
        step();
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
        EXPECT_EQ(pending(), c.next);
        EXPECT_EQ(player_->body_anime_index, c.anime);
        const Player_request_furniture& r = player_->request.data.furniture;
        if (c.next == mPlayer_INDEX_ROTATE_FURNITURE || c.next == mPlayer_INDEX_OPEN_FURNITURE) {
            EXPECT_EQ(r.code, c.code);
        }
        if (c.next == mPlayer_INDEX_PULL) {
            // With a = (200, 230) and b = (190, 250) in x and z, the end is b itself and the shift
            // is b minus a: 190 - 200 = -10 and 250 - 230 = 20.
            EXPECT_EQ(r.end_pos.x, 190.0f);
            EXPECT_EQ(r.end_pos.z, 250.0f);
            EXPECT_EQ(r.shift.x, -10.0f);
            EXPECT_EQ(r.shift.z, 20.0f);
            EXPECT_EQ(r.furniture, 3);
        }
        if (c.next == mPlayer_INDEX_WAIT) { EXPECT_EQ(player_->request_priority, 34); }
    }
}

TEST_F(PlayerFurniture, HoldEasesTheFacingAndPlaceTowardThePiece) {
    // Starts a quarter turn away from the facing asked for. Index 0 is -32768, which is 16384
    // further on from 0x4000, so the first step is 16384 * 0.29289323, cut to 4798, and stays
    // under the limit of 8192.
    player_->actor.shape_info.rot.y = 0x4000;
    player_->actor.world.angle.y = 0x4000;
    room.answer = 1;
    const xyz_t at = {230.0f, 0.0f, 210.0f};
    mPlib_request_main_hold_type1(play(), 3, 0, &at);  // index 0: facing north
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
    // One step of each easing: the turn by at most 8192, the place by 0.0513.
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0x4000 + static_cast<s16>(16384 * 0.29289323f));
    EXPECT_EQ(player_->actor.world.angle.y, player_->actor.shape_info.rot.y);
    // The place starts 10 units off on both axes, so the first frame covers about 0.513 of it,
    // toward larger x and smaller z.
    EXPECT_NEAR(player_->actor.world.position.x, 220.0f + 10.0f * 0.05131674f, 1e-3f);
    EXPECT_NEAR(player_->actor.world.position.z, 220.0f - 10.0f * 0.05131674f, 1e-3f);
    // Long enough for both easings to finish. The facing must land exactly on the target, while
    // the place only has to come within 0.6.
    for (s32 f = 0; f < 200; f++) step();
    EXPECT_EQ(player_->actor.shape_info.rot.y, static_cast<s16>(-32768));
    EXPECT_NEAR(player_->actor.world.position.x, at.x, 0.6f);
    EXPECT_NEAR(player_->actor.world.position.z, at.z, 0.6f);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
}

TEST_F(PlayerFurniture, RequestsOnlyFromTheActionsThatAllowThem) {
    const xyz_t zero = {0.0f, 0.0f, 0.0f};
    // From Wait, even at the top priority.
    EXPECT_FALSE(Player_actor_request_main_push(play(), 3, 0, &kSpot, 45));
    // Priority cannot help here. Each of these requests is refused because of the action the
    // player is in, whatever rank it is given.
    EXPECT_FALSE(Player_actor_request_main_pull(play(), 3, 0, &kSpot, &kSpot, &zero, 45));
    EXPECT_FALSE(Player_actor_request_main_rotate_furniture(play(), 3, 0, &kSpot, 4, 45));
    EXPECT_FALSE(Player_actor_request_main_open_furniture(play(), 0, &kSpot, 43, 45));
    EXPECT_FALSE(Player_actor_request_main_close_furniture(play(), 45));
    EXPECT_FALSE(Player_actor_request_main_wait_bed(play(), 45));
    EXPECT_FALSE(Player_actor_request_main_roll_bed(play(), 1, 45));
    EXPECT_FALSE(Player_actor_request_main_standup_bed(play(), 1, 45));
    // A refusal must leave nothing behind. A request filed in spite of a false return would start
    // in the next frame.
    EXPECT_EQ(pending(), -1);
    // In Hold: no seat and no bed.
    hold();
    EXPECT_FALSE(Player_actor_request_main_sitdown(play(), 0, &kSpot, 1, 45));
    EXPECT_FALSE(Player_actor_request_main_lie_bed(play(), 1, &kSpot, 1, 5, 45));
    // In Open_furniture the piece cannot be closed yet; in Wait_open it can.
    room.answer = 7;
    // The first step files the opening and the second starts it.
    step();
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_OPEN_FURNITURE);
    // The library's entry is tried beside the direct request because it returns nothing. Whether
    // it was refused shows in pending() alone.
    mPlib_request_main_close_furniture_type1(play());
    EXPECT_FALSE(Player_actor_request_main_close_furniture(play(), 45));
    EXPECT_EQ(pending(), -1);
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_OPEN_FURNITURE);
    mPlib_request_main_close_furniture_type1(play());
    EXPECT_EQ(pending(), mPlayer_INDEX_CLOSE_FURNITURE);
}

TEST_F(PlayerFurniture, NoHoldFromASeat) {
    mPlib_request_main_sitdown_type1(play(), 2, &kSpot, 7);
    // The first wait covers the request being taken up, the second the whole sitting animation.
    // Without the second, the refusals below would be tested in Sitdown and not in the seated
    // wait.
    ASSERT_GT(until_change(5), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_SITDOWN);
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_SITDOWN_WAIT);
    EXPECT_FALSE(Player_actor_request_main_hold(play(), 3, 2, &kSpot, -5.0f, 1, 45));
    EXPECT_FALSE(Player_actor_request_main_lie_bed(play(), 1, &kSpot, 1, 5, 45));
    EXPECT_EQ(pending(), -1);
}

// ---- Push, Pull -----------------------------------------------------------------------------

TEST_F(PlayerFurniture, PullBlendsItsShiftInOverFramesSixToThirtyFour) {
    // The same pull twice, without and with a shift: the difference of the
    // two paths is the blended shift alone, whatever the root motion does.
    auto run = [this](const xyz_t& b, xyz_t* end) {
        // Each run starts from a fresh rig so the two paths begin at the same place and animation
        // frame. Anything left from the first run would show up in the difference.
        TearDown();
        SetUp();
        hold();
        room.answer = 3;
        room.a = kSpot;
        room.b = b;
        step();
        // Put back to 1 before the pull starts, so that when the pull hands over to Hold the
        // player stays there and does not pull again.
        room.answer = 1;
        step();
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_PULL);
        EXPECT_EQ(player_->body_anime_index, 5);
        // The first entry is the position after the pull's first frame, which is why index i below
        // stands for timer i + 1.
        std::vector<xyz_t> path = {player_->actor.world.position};
        while (player_->main_index == mPlayer_INDEX_PULL && path.size() < 200) {
            step();
            // The step that leaves the pull already belongs to Hold. Its position goes to the end
            // value and not into the path, where it would break the blend formula.
            if (player_->main_index == mPlayer_INDEX_PULL) path.push_back(player_->actor.world.position);
        }
        *end = player_->actor.world.position;
        return path;
    };
    xyz_t end_still, end_shifted;
    const std::vector<xyz_t> still = run(kSpot, &end_still);
    // The shift is 28 and -56 over 28 frames, so it grows by 1 in x and by -2 in z per frame,
    // which makes a timer that is off by one easy to see.
    const std::vector<xyz_t> shifted = run({kSpot.x + 28.0f, 0.0f, kSpot.z - 56.0f}, &end_shifted);
    ASSERT_EQ(still.size(), shifted.size());
    // The path has to run past timer 34, or the part where the shift stays complete would never be
    // compared.
    ASSERT_GT(still.size(), 40u);
    for (size_t i = 0; i < still.size(); i++) {
        // Frame i of the action: the timer is i + 1.
        const f32 timer = static_cast<f32>(i + 1);
        // Nothing up to timer 6, everything from 34 on, and a straight line between. At timer 20
        // it is 14 / 28 = 0.5, a shift of 14 in x and -28 in z.
        f32 f = timer < 6.0f ? 0.0f : ((timer > 34.0f ? 34.0f : timer) - 6.0f) / 28.0f;
        EXPECT_NEAR(shifted[i].x - still[i].x, 28.0f * f, 1e-3f) << i;
        EXPECT_NEAR(shifted[i].z - still[i].z, -56.0f * f, 1e-3f) << i;
    }
    // Settling snaps to the end position the manager named; Hold's first
    // frame then eases by at most its least step (0.5) toward where the
    // pull's last frame stood, further off than that.
    EXPECT_GT(std::fabs(shifted.back().z - (kSpot.z - 56.0f)) + std::fabs(shifted.back().x - (kSpot.x + 28.0f)), 1.5f);
    // The last frame of the pull was still more than 1.5 away in total, so coming this close takes
    // the snap to the named end and cannot come from Hold's easing.
    EXPECT_NEAR(end_shifted.x, kSpot.x + 28.0f, 0.5f);
    EXPECT_NEAR(end_shifted.z, kSpot.z - 56.0f, 0.5f);
    EXPECT_NEAR(end_still.x, kSpot.x, 0.5f);
    EXPECT_NEAR(end_still.z, kSpot.z, 0.5f);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD) << "back to Hold at the end";
}

TEST_F(PlayerFurniture, PushPlaysOnceAndReturnsToHold) {
    hold();
    room.answer = 2;
    step();
    room.answer = 1;
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PUSH);
    EXPECT_EQ(player_->body_anime_index, 4);
    // hold() asks for direction index 2, which is angle 0.
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0);
    // At half speed, going from animation frame 1 to 34 takes 2 * 33 = 66 steps, and one more
    // shows the new action: 67 in all.
    const s32 frames = until_change(200);
    // push1 has 34 frames at speed 0.5.
    EXPECT_EQ(frames, 2 * (rig_frames(4) - 1) + 1);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
    EXPECT_EQ(player_->main_data.furniture.furniture, 3);
    EXPECT_EQ(player_->body_anime_index, 6);
    EXPECT_LT(player_->body_skeleton.frame_ctrl.current, 2.0f) << "hold_wait1 restarted by the flag";
}

// ---- Hold_lock ------------------------------------------------------------------------------

TEST_F(PlayerFurniture, HoldLockFilesItselfEachFrame) {
    struct Case {
        // Answers 10 and 9 first put Hold into another pose, and the lock must keep that pose.
        // With 1 the player is in hold_wait1, the one pose the lock starts over.
        s32 pose_answer;  // the answer that sets the pose before the lock, 1 none
        s32 anime;
        bool restarts;
    } cases[] = {{1, 6, true}, {10, 62, false}, {9, 63, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anime);
        TearDown();
        SetUp();
        hold();
        room.answer = c.pose_answer;
        step();
        ASSERT_EQ(player_->body_anime_index, c.anime);
        room.answer = 11;
        step();
        ASSERT_EQ(pending(), mPlayer_INDEX_HOLD_LOCK);
        // The flag travels with the request and tells the lock whether to start hold_wait1 from
        // its beginning. In the other poses it is 0, so their animation continues across the
        // repeated requests.
        EXPECT_EQ(player_->request.data.furniture.anime_flag, c.restarts ? 1 : 0);
        // Negative until one frame has been seen, since the first frame in the lock has nothing to
        // be compared with.
        f32 last = -1.0f;
        for (s32 f = 0; f < 6; f++) {
            step();
            ASSERT_EQ(player_->main_index, mPlayer_INDEX_HOLD_LOCK) << f;
            EXPECT_EQ(pending(), mPlayer_INDEX_HOLD_LOCK) << "filed again in frame " << f;
            EXPECT_EQ(player_->body_anime_index, c.anime);
            const f32 now = player_->body_skeleton.frame_ctrl.current;
            if (c.restarts) {
                EXPECT_LT(now, 2.0f) << "hold_wait1 from frame 1 each time";
            } else if (last >= 0.0f) {
                EXPECT_GT(now, last) << "the other pose runs on";
            }
            last = now;
        }
        // The move answers are refused in the lock; 0 lets go.
        for (s32 answer : {2, 3, 4, 6}) {
            room.answer = answer;
            step();
            // Nothing is pending, so the lock has not filed itself again either. The player still
            // stays in it, because an action runs on until a request replaces it.
            EXPECT_EQ(pending(), -1) << answer;
            EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD_LOCK);
        }
        room.answer = 0;
        step();
        EXPECT_EQ(pending(), mPlayer_INDEX_WAIT);
    }
}

// ---- Rotate_furniture ----------------------------------------------------------------------

TEST_F(PlayerFurniture, RotateTurnsUntilTheAnswerChanges) {
    struct Case {
        s32 code;
        s32 anime;
        // True stays 20 frames beyond the end of the turn, false breaks it off after 10 frames.
        // The flag passed on to Hold differs between the two.
        bool wait_past_end;
    } cases[] = {{4, 9, true}, {5, 8, true}, {4, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.wait_past_end);
        TearDown();
        SetUp();
        hold();
        room.answer = c.code;
        step();
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_ROTATE_FURNITURE);
        EXPECT_EQ(player_->body_anime_index, c.anime);
        // The same half speed reckoning as for the push: two steps for each animation frame after
        // the first.
        const s32 turn_frames = 2 * (rig_frames(c.anime) - 1);
        const s32 stay = c.wait_past_end ? turn_frames + 20 : 10;
        for (s32 f = 0; f < stay; f++) {
            step();
            ASSERT_EQ(player_->main_index, mPlayer_INDEX_ROTATE_FURNITURE) << f;
            ASSERT_EQ(pending(), -1) << f;
        }
        if (c.wait_past_end) {
            EXPECT_EQ(player_->body_anime_index, 6) << "hold_wait1 once the turn is over";
            // Restarting hold_wait1 in each frame would hold it near its first frame, so a value
            // above 5 shows that it was started once and left to run.
            EXPECT_GT(player_->body_skeleton.frame_ctrl.current, 5.0f) << "started once, not each frame";
        } else {
            EXPECT_EQ(player_->body_anime_index, c.anime);
        }
        room.answer = 1;
        step();
        ASSERT_EQ(pending(), mPlayer_INDEX_HOLD);
        // After the turn hold_wait1 is already playing and Hold must not start it over. Broken off
        // in mid-turn, the player still shows the turning animation, so Hold has to start its own.
        EXPECT_EQ(player_->request.data.furniture.anime_flag, c.wait_past_end ? 0 : 1);
        EXPECT_EQ(player_->request_priority, 22);
    }
}

// ---- Open, Wait_open, Close -----------------------------------------------------------------

TEST_F(PlayerFurniture, OpeningStylesRunThroughAsOne) {
    struct Case {
        // The opening style picks three matching animations. Only the opening one is named in the
        // request, so the wait and the closing must be derived from it, and a mix of styles would
        // fail here.
        s32 answer, open, wait, close;
    } cases[] = {{6, 45, 56, 53}, {7, 43, 54, 51}, {8, 44, 55, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TearDown();
        SetUp();
        hold();
        room.answer = c.answer;
        step();
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_OPEN_FURNITURE);
        EXPECT_EQ(player_->body_anime_index, c.open);
        EXPECT_EQ(until_change(400), 2 * (rig_frames(c.open) - 1) + 1);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_OPEN_FURNITURE);
        EXPECT_EQ(player_->body_anime_index, c.wait);
        room_actor.msg_now = 3;  // the storage menu is up: the player waits
        // Three times the limit, to show that the count toward letting go does not run while the
        // manager is busy.
        for (s32 f = 0; f < 3 * mPlayer_ROOM_UNANSWERED_LIMIT; f++) step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_OPEN_FURNITURE);
        mPlib_request_main_close_furniture_type1(play());
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_CLOSE_FURNITURE);
        EXPECT_EQ(player_->body_anime_index, c.close);
        ASSERT_GT(until_change(400), 0);
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    }
}

// ---- a room manager that cannot answer ------------------------------------------------------

TEST_F(PlayerFurniture, LetsGoWhenNoRoomManagerCanAnswer) {
    struct Case {
        const char* name;
        s32 answer;   // the answer that brings the player to the action
        bool no_clip;  // else the clip is there without its judgement
    } cases[] = {
        {"Hold without the clip", 1, true},
        {"Hold without the judgement", 1, false},
        {"Hold_lock without the clip", 11, true},
        {"Rotate_furniture without the clip", 4, true},
        {"Wait_open_furniture without the clip", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        hold();
        room.answer = c.answer;
        // Busy from the start so that the wait at the open piece cannot let go for idleness. What
        // is measured below is the missing answer alone.
        room_actor.msg_now = 3;  // a busy manager, until it is taken away
        step();
        step();
        // Answer 7 leads through the opening animation first, and the action under test is the
        // wait after it. The other answers have reached their action after the two steps above.
        if (c.answer == 7) { ASSERT_GT(until_change(400), 0); }
        const s32 action = player_->main_index;
        if (c.no_clip) {
            CLIP(aMR_CLIP_SLOT) = nullptr;
        } else {
            // The clip is still there but its function is null. Both have to be checked before the
            // call, and both must lead to the same let-go.
            clip_.judge_player_action = nullptr;
        }
        // One frame short of the limit, with nothing filed and no change of action. The step after
        // the loop is the unanswered frame that reaches the limit and files Wait.
        for (s32 f = 1; f < mPlayer_ROOM_UNANSWERED_LIMIT; f++) {
            step();
            ASSERT_EQ(pending(), -1) << f;
            ASSERT_EQ(player_->main_index, action);
        }
        step();
        EXPECT_EQ(pending(), mPlayer_INDEX_WAIT);
        step();
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    }
}

TEST_F(PlayerFurniture, AnAnsweringManagerKeepsThePlayerHolding) {
    hold();
    // Answer 1 is still an answer, so the count must not build up however long the player holds
    // on.
    for (s32 f = 0; f < 3 * mPlayer_ROOM_UNANSWERED_LIMIT; f++) step();
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_HOLD);
    EXPECT_EQ(pending(), -1);
    // An idle manager never closes an open piece: the player lets go.
    room.answer = 8;
    step();
    step();
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_OPEN_FURNITURE);
    // The clip is still present, but an idle manager counts as unanswered at an open piece. One
    // frame of this action already ran in the until_change above, so LIMIT - 1 further steps file
    // the let-go and one more carries it out, which makes LIMIT steps.
    room_actor.msg_now = 0;
    // Counted from its first frame: the let-go is filed in frame LIMIT.
    EXPECT_EQ(until_change(2 * mPlayer_ROOM_UNANSWERED_LIMIT), mPlayer_ROOM_UNANSWERED_LIMIT);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
}

// ---- bed ------------------------------------------------------------------------------------

TEST_F(PlayerFurniture, BedSideWindowsAroundTheRightAngles) {
    struct Case {
        // Each window reaches 2729 units, about 15 degrees, to either side of its direction. The
        // cases come in pairs at the edge: 30039 is 32768 - 2729 and counts, 30038 does not; 13655
        // is 16384 - 2729 and 19113 is 16384 + 2729, and both count.
        s16 stick;
        s16 facing;
        s32 side;
    } cases[] = {
        // Lying along x: only a push along z counts.
        {30039, 16384, 3}, {30038, 16384, 0}, {-30039, 16384, 3}, {-30038, 16384, 0},
        {static_cast<s16>(-32768), -16384, 3}, {2729, 16384, 4}, {2730, 16384, 0},
        {-2729, -16384, 4}, {-2730, -16384, 0}, {16384, 16384, 0}, {-16384, -16384, 0},
        // Lying along z, or at an odd facing: only a push along x counts.
        {13655, 0, 1}, {13654, 0, 0}, {19113, 0, 1}, {19114, 0, 0},
        {-13655, -32768, 2}, {-13654, -32768, 0}, {-19113, 0, 2}, {-19114, 0, 0},
        {0, 0, 0}, {static_cast<s16>(-32768), 0, 0}, {16384, 1000, 1}, {30039, 1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Player_actor_Get_BedSide_fromStick(c.stick, c.facing), c.side) << c.stick << " " << c.facing;
    }
}

TEST_F(PlayerFurniture, LyingDownRollingAndGettingOut) {
    // The approach from the north (code 3), head code 2: inbed_L1 by the table.
    const xyz_t bed = {240.0f, 0.0f, 200.0f};
    mPlib_request_main_lie_bed_type1(play(), 3, &bed, 2, 17);
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_LIE_BED);
    EXPECT_EQ(player_->body_anime_index, 40);
    EXPECT_EQ(heard_of(1066).size(), 1u) << "the jump onto the bed";
    stick(1.0f, 0);  // pushed across the bed all along
    // The pitch eases toward -16384 sqrt(p) and the turn toward the world
    // angle minus 16384 sqrt(p), p rising from frame 4 to 19.
    s16 pitch = player_->actor.shape_info.rot.x, turn = player_->actor.shape_info.rot.y;
    // Read after the first frame, when the request has already set the facing for approach code 3.
    // The turn is reckoned from this angle.
    const s16 world = player_->actor.world.angle.y;
    ASSERT_EQ(world, static_cast<s16>(-32768));
    // The expected angles are eased along beside the player's, each frame starting from the last
    // result, so a single wrong step shows up at once. With p = 0.25 the root is 0.5, giving a
    // pitch target of -8192 and a turn target 8192 below the world angle.
    for (s32 f = 0; f < 400 && player_->main_index == mPlayer_INDEX_LIE_BED; f++) {
        step();
        // This frame already belongs to Wait_bed, which has settled the angles, so the easing no
        // longer describes it.
        if (player_->main_index != mPlayer_INDEX_LIE_BED) break;
        const f32 root = std::sqrt(get_percent_forAccelBrake(player_->body_skeleton.frame_ctrl.current, 4.0f, 19.0f,
                                                             0.0f, 0.0f));
        add_calc_short_angle2(&pitch, static_cast<s16>(-16384.0f * root), 0.29289323f, 1820, 50);
        // The subtraction runs in 32 bits and is then cut to 16: -32768 - 16384 = -49152 wraps to
        // 16384, the facing in bed.
        add_calc_short_angle2(&turn, static_cast<s16>(world - static_cast<s32>(16384.0f * root)), 0.29289323f, 1820,
                              50);
        ASSERT_EQ(player_->actor.shape_info.rot.x, pitch) << f;
        ASSERT_EQ(player_->actor.shape_info.rot.y, turn) << f;
    }
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_BED);
    const auto bed_in = heard_of(1045);
    ASSERT_EQ(bed_in.size(), 1u);
    EXPECT_GE(bed_in[0].frame, 20.0f);
    EXPECT_LT(bed_in[0].frame, 21.0f);
    EXPECT_EQ(player_->actor.shape_info.rot.x, -16384) << "lying flat";
    EXPECT_EQ(player_->actor.shape_info.rot.y, static_cast<s16>(-32768 - 16384)) << "turned a quarter onto the bed";
    EXPECT_EQ(player_->eye_pattern, 2);
    // The push held since lying down does not count.
    for (s32 f = 0; f < 5; f++) step();
    EXPECT_EQ(pending(), -1);
    // The room was not even asked. The held stick is stopped before the side is passed on.
    EXPECT_TRUE(room.bed_sides.empty());
    // Facing 16384 (code 1): a push toward 16384 runs along the body: it
    // does nothing but counts as letting go.
    stick(1.0f, 16384);
    for (s32 f = 0; f < 3; f++) step();
    EXPECT_EQ(pending(), -1);
    EXPECT_TRUE(room.bed_sides.empty());
    stick(1.0f, 0);
    step();
    // Stick 0 with facing 16384 falls in the window of side 4. The list holds one entry because
    // neither the earlier held push nor the push along the body reached the room.
    ASSERT_EQ(room.bed_sides, std::vector<s32>{4});
    EXPECT_EQ(pending(), mPlayer_INDEX_ROLL_BED);
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_ROLL_BED);
    EXPECT_EQ(player_->body_anime_index, 46) << "facing 16384, side 4: negaeri_L1";
    EXPECT_EQ(heard_of(1046).size(), 1u);
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_BED);
    for (s32 f = 0; f < 5; f++) step();
    EXPECT_EQ(room.bed_sides.size(), 1u) << "the held stick must be let go again";
    // The manager says get out; a villager there keeps the player in bed.
    room.bed_answer = 2;
    stick(0.5f, 0);  // deflection 0.5 still reads as let go
    step();
    // A reference, so it follows the player. The villager is placed 40 ahead in z, on the side the
    // player would get out to.
    const xyz_t& p = player_->actor.world.position;
    add_villager({p.x + 5.0f, p.y, p.z + 40.0f});
    stick(1.0f, 0);
    step();
    step();
    EXPECT_EQ(pending(), -1);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT_BED);
    // The stick has stayed pushed all along. A push blocked by the villager is not used up, so the
    // player gets out as soon as the spot is free, without letting go first.
    play_->actor_info.list[ACTOR_PART_NPC].head = saved_npc_;
    step();
    EXPECT_EQ(pending(), mPlayer_INDEX_STANDUP_BED);
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STANDUP_BED);
    EXPECT_EQ(player_->body_anime_index, 48) << "facing 16384, side 4: outbed_L1";
    ASSERT_GT(until_change(400), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(heard_of(1047).size(), 1u);
    const auto landing = heard_of(1067);
    // The landing must sound once, while the animation is within frame 23.
    ASSERT_EQ(landing.size(), 1u);
    EXPECT_GE(landing[0].frame, 23.0f);
    EXPECT_LT(landing[0].frame, 24.0f);
    EXPECT_EQ(player_->actor.shape_info.rot.x, 0);
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0) << "outbed_L1 turns a quarter back off the bed";
    EXPECT_EQ(player_->actor.world.angle.y, player_->actor.shape_info.rot.y);
    EXPECT_EQ(player_->actor.shape_info.shadow_size_rate, 1.0f);
}

TEST_F(PlayerFurniture, TheLibrarysEntriesPassTheirPlaceAndPiece) {
    // The height differs from that of the passed place, 7 against 99, so the test can tell which
    // of the two an entry hands on.
    player_->actor.world.position.y = 7.0f;
    const xyz_t at = {231.0f, 99.0f, 212.0f};
    struct Case {
        const char* name;
        void (*file)(Game_play*, const xyz_t*);
        s32 index;
        // Hold and the seat take a direction index, the bed a direction code, and the numbers do
        // not agree: 2 is angle 0 as an index but -16384 as a code. Passing one for the other
        // turns the player wrongly.
        s16 angle;
        f32 y;
        s32 furniture, code;
    } cases[] = {
        {"hold", [](Game_play* g, const xyz_t* p) { mPlib_request_main_hold_type1(g, 6, 1, p); },
         mPlayer_INDEX_HOLD, -16384, 99.0f, 6, 0},
        {"lie_bed", [](Game_play* g, const xyz_t* p) { mPlib_request_main_lie_bed_type1(g, 2, p, 3, 8); },
         mPlayer_INDEX_LIE_BED, -16384, 7.0f, 8, 3},
        {"sitdown", [](Game_play* g, const xyz_t* p) { mPlib_request_main_sitdown_type1(g, 3, p, 5); },
         mPlayer_INDEX_SITDOWN, 16384, 7.0f, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame is run between the cases, so the last request is still on file. Its priority
        // has to go as well, or it could keep out the next one.
        player_->request_pending = 0;
        player_->request_priority = 0;
        c.file(play(), &at);
        ASSERT_EQ(pending(), c.index);
        const Player_request_furniture& r = player_->request.data.furniture;
        EXPECT_EQ(r.pos.x, at.x);
        EXPECT_EQ(r.pos.y, c.y) << "seat and bed take the player's own height";
        EXPECT_EQ(r.pos.z, at.z);
        EXPECT_EQ(r.angle, c.angle);
        EXPECT_EQ(r.furniture, c.furniture);
        EXPECT_EQ(r.code, c.code);
    }
}

TEST_F(PlayerFurniture, RollAndGetOutLeftOrRightBySide) {
    struct Case {
        s32 approach;  // gives the facing in bed with head code 1
        s32 side;
        s32 roll, out;
    } cases[] = {
        // approach 4 (0) with head 1: inbed_L1, lying at -16384.
        {4, 3, 46, 48}, {4, 4, 47, 49},
        // approach 2 (-16384) with head 1: inbed_R1, lying at 0.
        {2, 2, 46, 48}, {2, 1, 47, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approach * 10 + c.side);
        // Answer 1 rolls and answer 2 gets out. Both use the same side, so the left or right
        // choice is checked for both animations.
        for (s32 answer : {1, 2}) {
            TearDown();
            SetUp();
            mPlib_request_main_lie_bed_type1(play(), c.approach, &kSpot, 1, 1);
            step();
            ASSERT_GT(until_change(400), 0);
            ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_BED);
            const f32 frame = player_->body_skeleton.frame_ctrl.current;
            step();
            step();
            // Shows that the waiting animation advances and is not started over in each frame.
            EXPECT_GT(player_->body_skeleton.frame_ctrl.current, frame) << "bed_wait1 runs";
            room.bed_answer = answer;
            // Indexed by side: for each of sides 1 to 4, the stick angle in the middle of its
            // window. Entry 0 is a filler, as no case uses side 0.
            static const s16 kStick[5] = {0, 16384, -16384, -32768, 0};
            stick(1.0f, kStick[c.side]);
            step();
            step();
            ASSERT_EQ(player_->main_index, answer == 1 ? mPlayer_INDEX_ROLL_BED : mPlayer_INDEX_STANDUP_BED);
            EXPECT_EQ(player_->body_anime_index, answer == 1 ? c.roll : c.out);
        }
    }
}

TEST_F(PlayerFurniture, LeftOrRightByFacingAndCode) {
    struct Case {
        // Neither number decides alone: head code 2 gives 41 from approach 4 but 40 from approach
        // 3.
        s32 approach;  // direction code of the approach, giving the angle
        s32 head;
        s32 anime;
    } cases[] = {
        {4, 1, 40}, {4, 2, 41}, {1, 3, 40}, {1, 1, 41}, {3, 2, 40}, {3, 4, 41}, {2, 4, 40}, {2, 3, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approach * 10 + c.head);
        TearDown();
        SetUp();
        mPlib_request_main_lie_bed_type1(play(), c.approach, &kSpot, c.head, 1);
        step();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_LIE_BED);
        EXPECT_EQ(player_->body_anime_index, c.anime);
    }
}

TEST_F(PlayerFurniture, WithoutTheRoomEverySidewaysPushRolls) {
    mPlib_request_main_lie_bed_type1(play(), 4, &kSpot, 1, 1);
    step();
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT_BED);
    // Taken away after the player has lain down, and only one frame follows, so this checks the
    // answer assumed for a missing room and not the let-go after a count.
    CLIP(aMR_CLIP_SLOT) = nullptr;
    // Lying along x, so the push toward -32768 below falls in the window of side 3, the code
    // expected in the request.
    EXPECT_EQ(player_->actor.world.angle.y, -16384);
    stick(1.0f, static_cast<s16>(-32768));
    step();
    EXPECT_EQ(pending(), mPlayer_INDEX_ROLL_BED);
    EXPECT_EQ(player_->request.data.furniture.code, 3);
}

// ---- sitting --------------------------------------------------------------------------------

TEST_F(PlayerFurniture, SittingDownAndStandingUpWithTheSeatsSounds) {
    const xyz_t seat = {230.0f, 12.0f, 240.0f};
    mPlib_request_main_sitdown_type1(play(), 3, &seat, 9);  // index 3: facing east
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_SITDOWN);
    EXPECT_EQ(player_->body_anime_index, 35);
    EXPECT_EQ(player_->actor.world.angle.y, 16384);
    EXPECT_EQ(heard_of(1066).size(), 1u);
    ASSERT_GT(until_change(400), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_SITDOWN_WAIT);
    const auto sit = heard_of(1056);
    ASSERT_EQ(sit.size(), 1u) << "a seat without its own sound sounds as any";
    EXPECT_GE(sit[0].frame, 18.0f);
    EXPECT_LT(sit[0].frame, 19.0f);
    // The piece number given to the sitting request is carried over into the seated action's own
    // data.
    EXPECT_EQ(player_->main_data.rest.furniture, 9);
    // Seated: the room keeps the seat's sound going at the player's place.
    room.sit_sounds.clear();
    for (s32 f = 0; f < 4; f++) step();
    // Four frames, four calls: the room is told once per frame while the player sits.
    ASSERT_EQ(room.sit_sounds.size(), 4u);
    EXPECT_EQ(room.sit_sounds.back().x, player_->actor.world.position.x);
    // A villager 35 ahead keeps the player seated, however the stick goes.
    const xyz_t& p = player_->actor.world.position;
    add_villager({p.x + 35.0f, p.y, p.z});
    stick(1.0f, 0);
    for (s32 f = 0; f < 5; f++) step();
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_SITDOWN_WAIT);
    EXPECT_EQ(pending(), -1);
    // The stick is centred together with removing the villager, so the next frame tests a free
    // spot without a push.
    play_->actor_info.list[ACTOR_PART_NPC].head = saved_npc_;
    stick(0.0f, 0);
    step();
    EXPECT_EQ(pending(), -1) << "a still stick does not stand up";
    // A deflection of 0.2 is enough to stand up, while in bed even 0.5 still counts as letting go.
    stick(0.2f, 0x8000);
    step();
    EXPECT_EQ(pending(), mPlayer_INDEX_STANDUP);
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STANDUP);
    EXPECT_EQ(player_->body_anime_index, 37);
    EXPECT_EQ(heard_of(1059).size(), 1u);
    ASSERT_GT(until_change(400), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    const auto landing = heard_of(1067);
    ASSERT_EQ(landing.size(), 1u);
    EXPECT_GE(landing[0].frame, 17.0f);
    EXPECT_LT(landing[0].frame, 18.0f);
    EXPECT_EQ(player_->actor.shape_info.shadow_size_rate, 1.0f);
}

// ---- pick-ups in the house ------------------------------------------------------------------

// The flight of a reached-for piece by animation frame, transcribed.
struct Flight {
    // The first three are animation frames: leaving the start, arriving at the hand, and shrunk to
    // nothing. The last is the scale on arrival.
    f32 start, reach, gone, middle;
};
// With the table's numbers 11, 16, 30 and 0.0075 the scale is 0.01 up to frame 11, 0.00875 at
// 13.5, 0.0075 at 16, 0.00375 at 23 and 0 after 30. Where reach and gone are equal, the third
// branch is never entered, so its division by zero cannot happen.
f32 flight_scale(const Flight& r, f32 t) {
    f32 s;
    if (t <= r.start) s = 0.01f;
    else if (t <= r.reach) s = 0.01f - (t - r.start) * (0.01f - r.middle) / (r.reach - r.start);
    else if (t <= r.gone) s = r.middle - (t - r.reach) * r.middle / (r.gone - r.reach);
    else s = 0.0f;
    return s < 0.0f ? 0.0f : s;
}

TEST_F(PlayerFurniture, TableItemFliesByFramesElevenSixteenThirty) {
    Htable_clip table{};
    table.top_pos = {240.0f, 30.0f, 240.0f};
    CLIP(CLIP_HTABLE) = &table;
    ASSERT_TRUE(Player_actor_request_main_pickup_jump(play(), 2, 0x2A00, &table.top_pos, 0, 1));
    player_->left_hand_pos = {220.0f, 20.0f, 220.0f};
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_JUMP);
    EXPECT_EQ(player_->body_anime_index, 77);
    EXPECT_EQ(table.countdown, 2);
    // The item is in its pocket from the first frame. The flight that follows is for show and does
    // not decide whether the player gets it.
    EXPECT_EQ(priv_->pockets[2], 0x2A00);
    EXPECT_EQ(heard_of(1072).size(), 1u);
    const Flight f = {11.0f, 16.0f, 30.0f, 0.0075f};
    const Player_main_pickup& d = player_->main_data.pickup;
    // Table top minus hand: 240 - 220, 30 - 20 and 240 - 220.
    xyz_t offset = {20.0f, 10.0f, 20.0f};
    f32 last = player_->body_skeleton.frame_ctrl.current;
    for (s32 i = 0; i < 200 && player_->main_index == mPlayer_INDEX_PICKUP_JUMP; i++) {
        // The hand moves half a unit per step, so a flight measured from the hand can be told from
        // one aimed at a fixed place.
        const xyz_t hand = {220.0f + i * 0.5f, 20.0f, 220.0f};
        player_->left_hand_pos = hand;
        step();
        if (player_->main_index != mPlayer_INDEX_PICKUP_JUMP) break;
        const f32 t = player_->body_skeleton.frame_ctrl.current;
        if (t == last) continue;  // the flight moves with the animation only
        last = t;
        EXPECT_NEAR(d.shown.item_scale, flight_scale(f, t), 1e-6f) << t;
        if (t <= 11.0f) {
            // Taken anew while the item still lies on the table. The last value before frame 11 is
            // passed stays in use for the flight, even though the hand moves on.
            offset = {240.0f - hand.x, 10.0f, 240.0f - hand.z};
            EXPECT_EQ(d.shown.item_pos.x, 240.0f) << t;
        } else if (t <= 16.0f) {
            // The offset shrinks by a fifth per animation frame over the five frames from 11 to
            // 16. At 13.5 the factor is 0.5 and the item is halfway between its start and the
            // hand.
            const f32 k = 1.0f - (t - 11.0f) * 0.2f;
            EXPECT_NEAR(d.shown.item_pos.x, hand.x + k * offset.x, 1e-3f) << t;
            EXPECT_NEAR(d.shown.item_pos.y, hand.y + k * offset.y, 1e-3f) << t;
            EXPECT_NEAR(d.shown.item_pos.z, hand.z + k * offset.z, 1e-3f) << t;
        } else {
            EXPECT_EQ(d.shown.item_pos.x, hand.x) << t;
        }
    }
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0x2000) << "turned to the table top, north-east of the player";
    EXPECT_EQ(room.leaf_picked, 1) << "settling tells the room the leaf was picked up";
    EXPECT_TRUE(room.leaf_posts.empty()) << "only a furniture piece is a leaf";
}

TEST_F(PlayerFurniture, FurniturePieceFliesAsALeafByFramesTenToTwenty) {
    room.leaf = 1;
    room.leaf_start = {250.0f, 40.0f, 230.0f};
    priv_->pockets[0] = 0x2A01;
    ASSERT_TRUE(Player_actor_request_main_pickup_furniture(play(), 1, 0x1000, &kSpot));
    player_->left_hand_pos = {220.0f, 20.0f, 220.0f};
    step();
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PICKUP_FURNITURE);
    EXPECT_EQ(player_->body_anime_index, 7);
    // Arrival and vanishing fall on the same frame, so the leaf shrinks from 0.01 straight to 0
    // over the ten frames of its flight.
    const Flight f = {10.0f, 20.0f, 20.0f, 0.0f};
    f32 last = player_->body_skeleton.frame_ctrl.current;
    while (player_->main_index == mPlayer_INDEX_PICKUP_FURNITURE) {
        const size_t before = room.leaf_posts.size();
        step();
        if (player_->main_index != mPlayer_INDEX_PICKUP_FURNITURE) break;
        const f32 t = player_->body_skeleton.frame_ctrl.current;
        // The leaf is posted once when the animation has moved on and not at all when it stands
        // still. A repeated post in an unchanged frame would fail here.
        ASSERT_EQ(room.leaf_posts.size(), before + (t != last ? 1 : 0)) << t;
        if (t == last) continue;
        last = t;
        const auto& post = room.leaf_posts.back();
        EXPECT_NEAR(post.second, flight_scale(f, t), 1e-6f) << t;
        if (t <= 10.0f) {
            EXPECT_EQ(post.first.x, 250.0f) << "from where the leaf starts";
        } else if (t <= 20.0f) {
            const f32 k = 1.0f - (t - 10.0f) * 0.1f;
            // The hand stays still here, so the offset is a constant (30, 20, 10). At frame 15 the
            // factor is 0.5 and the leaf is at 235, 30, 225.
            EXPECT_NEAR(post.first.x, 220.0f + k * 30.0f, 1e-3f) << t;
            EXPECT_NEAR(post.first.y, 20.0f + k * 20.0f, 1e-3f) << t;
            EXPECT_NEAR(post.first.z, 220.0f + k * 10.0f, 1e-3f) << t;
        } else {
            EXPECT_EQ(post.first.x, 220.0f) << t;
        }
    }
    const auto got = heard_of(64);
    const auto rustle = heard_of(105);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(rustle.size(), 1u);
    EXPECT_GE(got[0].frame, 10.0f);
    EXPECT_LT(got[0].frame, 11.0f);
    EXPECT_GE(rustle[0].frame, 20.0f);
    EXPECT_LT(rustle[0].frame, 21.0f);
    EXPECT_EQ(room.leaf_picked, 1);
}

TEST_F(PlayerFurniture, FullPocketsOfferAnExchangeExceptForTheTwoRanges) {
    struct Case {
        // The ranges are 0x1BA8 to 0x1BC7 and 0x1DC8 to 0x1DE7, 32 items each, and the cases stand
        // on their first and last items. 0x1BC8 is the first one past the lower range and gets the
        // exchange again.
        u16 item;
        bool furniture_action;
        s32 next;
    } cases[] = {
        {0x1000, true, mPlayer_INDEX_PICKUP_EXCHANGE},
        {0x1BA8, true, mPlayer_INDEX_WAIT},
        {0x1BC7, false, mPlayer_INDEX_WAIT},
        {0x1DC8, true, mPlayer_INDEX_WAIT},
        {0x1DE7, false, mPlayer_INDEX_WAIT},
        {0x1BC8, false, mPlayer_INDEX_PICKUP_EXCHANGE},
        {0x2A00, false, mPlayer_INDEX_PICKUP_EXCHANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TearDown();
        SetUp();
        if (c.furniture_action) {
            // A pocket of -1 means there is no free one, so the outcome depends on the item.
            ASSERT_TRUE(Player_actor_request_main_pickup_furniture(play(), -1, c.item, &kSpot));
        } else {
            ASSERT_TRUE(Player_actor_request_main_pickup_jump(play(), -1, c.item, &kSpot, 0, 0));
        }
        // The first wait goes from Wait into the pick-up, the second to whatever follows it.
        // Without the first, the second would stop at the pick-up itself.
        ASSERT_GT(until_change(3), 0);
        ASSERT_GT(until_change(400), 0);
        EXPECT_EQ(player_->main_index, c.next);
    }
}

}  // namespace
