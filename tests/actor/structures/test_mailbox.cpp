// The house mailbox on the structure bench: the flag from the first frame
// and as letters come and go, the delivery's frame-exact lid sounds, who may
// open the box and from where, the player's way to the letters through the
// inventory, and the chime of the waving flag.
#include "building_rig.h"

#include "actor/structures/ac_mailbox.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include <utility>
#include <vector>
#include "player_records/m_home_info_types.h"

using namespace structure_bench;

// The test program's player library answers the running action so.
extern s32 mPlib_fake_main_index;

extern cKF_Animation_R cKF_ba_r_obj_post_rest, cKF_ba_r_obj_post_delivery, cKF_ba_r_obj_post_open,
    cKF_ba_r_obj_post_flag_on, cKF_ba_r_obj_post_flag_on_wait, cKF_ba_r_obj_post_flag_off;
extern cKF_Skeleton_R cKF_bs_r_obj_s_post, cKF_bs_r_obj_w_post;
extern Gfx obj_post_flag_model[4], obj_post_flag_wave_model[4];

namespace {

std::vector<Sound>& heard() {
    static std::vector<Sound> v;
    return v;
}
void hear(u16 se, const xyz_t* pos) { heard().push_back({se, *pos}); }
// The player's requests and queries go nowhere.
s32 no_answer() { return 0; }

class Mailbox : public StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        heard().clear();
        aMBX_sound_trg = hear;
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        common_data.player_no = 0;
        mPlib_fake_main_index = 0;
        // The boxes stand in the town, where the menus may open: a scene an
        // earlier test left (a room without menus) would refuse the press.
        kept_scene_ = Save_Get(scene_no);
        Save_Set(scene_no, 7);
        // Each animation as long as its table row asks.
        cKF_Animation_R* animes[] = {&cKF_ba_r_obj_post_rest,    &cKF_ba_r_obj_post_delivery,
                                     &cKF_ba_r_obj_post_open,    &cKF_ba_r_obj_post_flag_on,
                                     &cKF_ba_r_obj_post_flag_on_wait, &cKF_ba_r_obj_post_flag_off};
        const s16 lengths[] = {2, 98, 31, 17, 31, 17};
        for (s32 i = 0; i < 6; i++) {
            kept_[i] = *animes[i];
            *animes[i] = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, lengths[i]};
        }
        add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
        player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 0.0f, 0.0f));
        for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(no_answer);
        common_data.player_present = 1;
    }
    void TearDown() override {
        common_data.player_present = 0;
        common_data.reset_scold_flag = 0;
        common_data.reset_scold_reason = 0;
        common_data.now_private = nullptr;
        mPlib_fake_main_index = 0;
        aMBX_sound_trg = sAdo_OngenTrgStart;
        play()->submenu.menu_kind = 0;
        StructureBench::TearDown();
        cKF_Animation_R* animes[] = {&cKF_ba_r_obj_post_rest,    &cKF_ba_r_obj_post_delivery,
                                     &cKF_ba_r_obj_post_open,    &cKF_ba_r_obj_post_flag_on,
                                     &cKF_ba_r_obj_post_flag_on_wait, &cKF_ba_r_obj_post_flag_off};
        for (s32 i = 0; i < 6; i++) *animes[i] = kept_[i];
        std::memset(Save_Get(homes), 0, sizeof(Save_Get(homes)));
        for (Home_info& h : Save_Get(homes)) mPr_ClearPersonalID(&h.personal_id);
        Save_Set(scene_no, kept_scene_);
    }

    void letters(s32 house, s32 n) {
        for (s32 i = 0; i < 10; i++) {
            Mail& m = Save_Get(homes)[house].mailbox[i];
            std::memset(&m, 0, sizeof(m));
            mMl_clear_mail(&m);
        }
        for (s32 i = 0; i < n; i++) Save_Get(homes)[house].mailbox[i].type = 0;
    }
    // Mailbox of house k, its first frame run.
    MailBox_actor* box(s32 k, f32 x = 300.0f, f32 z = 300.0f) {
        auto* m = reinterpret_cast<MailBox_actor*>(
            make(aMBX_PROFILE_ID, (u16)(aMBX_NAME_FIRST + k), -1, -1, x, z));
        if (m != nullptr) m->actor.move(&m->actor, play());
        return m;
    }
    void move(MailBox_actor* m, s32 n = 1) {
        for (s32 i = 0; i < n; i++) m->actor.move(&m->actor, play());
    }
    // (move number, sound) over some moves.
    std::vector<std::pair<s32, u16>> trace(MailBox_actor* m, s32 moves) {
        std::vector<std::pair<s32, u16>> out;
        for (s32 k = 1; k <= moves; k++) {
            heard().clear();
            move(m);
            for (const Sound& s : heard()) out.push_back({k, s.num});
        }
        return out;
    }

    Player_actor* player_ = nullptr;
    cKF_Animation_R kept_[6];
    s32 kept_scene_ = 0;
};

TEST_F(Mailbox, TheFlagShowsTheLetterCountFromTheFirstFrame) {
    struct Case {
        s32 letters;
        s32 want;
    };
    for (const Case& c : {Case{0, aMBX_ANIME_FLAG_LOWER}, Case{1, aMBX_ANIME_FLAG_WAVE}, Case{10, aMBX_ANIME_FLAG_WAVE}}) {
        letters(2, c.letters);
        heard().clear();
        MailBox_actor* m = box(2);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->flag_anime, c.want) << c.letters;
        EXPECT_EQ(m->house_idx, 2);
        EXPECT_EQ(m->actor.shape_info.rot.y, 16384);
        EXPECT_EQ(m->action, aMBX_ACTION_WAIT);
        if (c.want == aMBX_ANIME_FLAG_LOWER) {
            EXPECT_EQ(m->flag_keyframe.frame_ctrl.current, 17.0f) << "down at once, not lowered";
            move(m, 40);
            EXPECT_TRUE(heard().empty());
        }
        Actor_info_delete(info(), &m->actor, play());
    }
    MailBox_actor* odd = box(3);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->actor.shape_info.rot.y, 0);
    EXPECT_EQ(item_at(300 / 40, 300 / 40), 0xF004);
}

TEST_F(Mailbox, LettersRaiseTheFlagAndAnEmptyBoxLowersIt) {
    letters(0, 0);
    MailBox_actor* m = box(0);
    ASSERT_NE(m, nullptr);
    letters(0, 1);
    // Raise: 17 frames at 0.5; the sound as frame 15 is passed, then waving.
    auto t = trace(m, 40);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_WAVE);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].second, 1075);
    letters(0, 0);
    t = trace(m, 40);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_LOWER);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].second, 1076);
}

// The post's own tables as a disc fills them: every joint still but the
// flag's (joint 3), which the raise turns from level (900 tenths of a
// degree) to upright and the lowering back; the waving holds it upright.
class MailboxFlagPose : public Mailbox {
protected:
    void SetUp() override {
        Mailbox::SetUp();
        std::memcpy(kept_flags_, aMBX_anime_flags, sizeof(kept_flags_));
        std::memcpy(kept_keys_, aMBX_anime_keys, sizeof(kept_keys_));
        std::memcpy(kept_counts_, aMBX_anime_key_counts, sizeof(kept_counts_));
        std::memcpy(kept_consts_, aMBX_anime_consts, sizeof(kept_consts_));
        std::memset(aMBX_anime_flags, 0, sizeof(aMBX_anime_flags));
        std::memset(aMBX_anime_keys, 0, sizeof(aMBX_anime_keys));
        std::memset(aMBX_anime_key_counts, 0, sizeof(aMBX_anime_key_counts));
        std::memset(aMBX_anime_consts, 0, sizeof(aMBX_anime_consts));
        const s16 raise[6] = {1, 900, 0, 17, 0, 0}, lower[6] = {1, 0, 0, 17, 900, 0};
        for (auto [row, keys] : {std::pair{3, raise}, std::pair{5, lower}}) {
            aMBX_anime_flags[row][3] = 0x04;  // joint 3 turned about x
            aMBX_anime_key_counts[row][0] = 2;
            std::memcpy(aMBX_anime_keys[row], keys, sizeof(raise));
        }
        // The post's animations play its own tables again (the bench gave
        // them tables of its own).
        cKF_Animation_R* animes[] = {&cKF_ba_r_obj_post_rest,    &cKF_ba_r_obj_post_delivery,
                                     &cKF_ba_r_obj_post_open,    &cKF_ba_r_obj_post_flag_on,
                                     &cKF_ba_r_obj_post_flag_on_wait, &cKF_ba_r_obj_post_flag_off};
        for (s32 i = 0; i < 6; i++) animes[i]->flag_table = aMBX_anime_flags[i];
        for (s32 i = 0; i < 6; i++) animes[i]->key_table = aMBX_anime_keys[i];
        for (s32 i = 0; i < 6; i++) animes[i]->key_count_table = aMBX_anime_key_counts[i];
        for (s32 i = 0; i < 6; i++) animes[i]->const_value_table = aMBX_anime_consts[i];
    }
    void TearDown() override {
        std::memcpy(aMBX_anime_flags, kept_flags_, sizeof(kept_flags_));
        std::memcpy(aMBX_anime_keys, kept_keys_, sizeof(kept_keys_));
        std::memcpy(aMBX_anime_key_counts, kept_counts_, sizeof(kept_counts_));
        std::memcpy(aMBX_anime_consts, kept_consts_, sizeof(kept_consts_));
        Mailbox::TearDown();
    }
    // The flag joint's drawn turn about x (the pose's entry after the
    // root's place).
    static s16 flag_turn(const MailBox_actor* m) { return m->work[1 + 3].x; }

    u8 kept_flags_[aMBX_POST_ANIMES][aMBX_POST_JOINTS];
    s16 kept_keys_[aMBX_POST_ANIMES][aMBX_POST_KEYS * 3];
    s16 kept_counts_[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];
    s16 kept_consts_[aMBX_POST_ANIMES][aMBX_POST_CHANNELS];
};

TEST_F(MailboxFlagPose, TheFlagJointRisesWithLettersAndLiesDownWithout) {
    building_rig::FilledShapes filled({&cKF_bs_r_obj_s_post, &cKF_bs_r_obj_w_post});
    constexpr s16 kLevel = 16384;
    letters(0, 0);
    MailBox_actor* m = box(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(flag_turn(m), kLevel) << "an empty box's flag lies level from the first frame";
    letters(0, 2);
    move(m, 6);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_RAISE);
    const s16 rising = flag_turn(m);
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, kLevel);
    move(m, 40);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_WAVE);
    EXPECT_EQ(flag_turn(m), 0);
    move(m, 70);
    EXPECT_EQ(flag_turn(m), 0) << "waving, it stays up";
    letters(0, 0);
    move(m, 40);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_LOWER);
    EXPECT_EQ(flag_turn(m), kLevel);
    // The lid's joints stay as they were.
    EXPECT_EQ(m->work[1 + 2].x, 0);
    Actor_info_delete(info(), &m->actor, play());
    // A box built over letters shows its flag up at once.
    letters(0, 3);
    m = box(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(flag_turn(m), 0);
    Actor_info_delete(info(), &m->actor, play());
}

TEST_F(Mailbox, TheDeliveryOpensAndShutsTheLidOnExactFrames) {
    letters(1, 0);
    MailBox_actor* m = box(1);
    ASSERT_NE(m, nullptr);
    move(m, 5);  // the rest animation has ended
    m->open_request = aMBX_REQUEST_DELIVERY;
    move(m);
    EXPECT_EQ(m->action, aMBX_ACTION_OPEN_AND_CLOSE);
    letters(1, 2);  // the carrier's letters are in; the flag waits for frame 88
    std::vector<std::pair<s32, u16>> got;
    s32 raised_at = -1;
    for (s32 k = 1; k <= 200 && m->action == aMBX_ACTION_OPEN_AND_CLOSE; k++) {
        heard().clear();
        move(m);
        for (const Sound& s : heard()) got.push_back({k, s.num});
        if (raised_at < 0 && m->flag_anime == aMBX_ANIME_FLAG_RAISE) raised_at = k;
    }
    // Each move plays first: the lid is at frame 1 + k / 2 when move k tests
    // it (14 on move 26, 80 on move 158, 88 on move 174).
    using Trace = std::vector<std::pair<s32, u16>>;
    ASSERT_GE(got.size(), 2u);
    const Trace first_two(got.begin(), got.begin() + 2);
    EXPECT_EQ(first_two, (Trace{{26, 326}, {158, 327}}));
    EXPECT_EQ(raised_at, 174);
    EXPECT_EQ(m->action, aMBX_ACTION_WAIT);
    EXPECT_EQ(m->open_request, 0);
}

struct Press {
    const char* what;
    s16 angle_off;  // from the box's front
    s32 a;
    u8 player_no;
    u16 forward;
    bool owner;
    u8 scold, resets;
    s32 want_request;
    u8 want_reason;
};

TEST_F(Mailbox, OnlyTheOwnersPressInFrontOpensIt) {
    const Press cases[] = {
        {"the owner in front", 0, 1, 0, 0xF001, true, 0, 0, aMBX_REQUEST_PLAYER, 0},
        {"at the sector's edge", 6960, 1, 0, 0xF001, true, 0, 0, aMBX_REQUEST_PLAYER, 0},
        {"past it", 6961, 1, 0, 0xF001, true, 0, 0, 0, 0},
        {"past it the other way", -6961, 1, 0, 0xF001, true, 0, 0, 0, 0},
        {"no press", 0, 0, 0, 0xF001, true, 0, 0, 0, 0},
        {"another player", 0, 1, 1, 0xF001, true, 0, 0, 0, 0},
        {"another box ahead", 0, 1, 0, 0xF002, true, 0, 0, 0, 0},
        {"no owner", 0, 1, 0, 0xF001, false, 0, 0, 0, 0},
        {"the scolding visit due", 0, 1, 0, 0xF001, true, 1, 4, 0, 5},
        {"due but scolded enough", 0, 1, 0, 0xF001, true, 1, 5, aMBX_REQUEST_PLAYER, 0},
    };
    for (const Press& c : cases) {
        SCOPED_TRACE(c.what);
        mHS_house_init();
        Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(0)];
        const s32 k = mHS_get_arrange_idx(0);
        mPr_ClearPersonalID(&home.personal_id);
        if (c.owner) {
            home.personal_id.player_name[0] = 'A';
            home.personal_id.land_id = 0x3000;
        }
        MailBox_actor* m = box(k);
        ASSERT_NE(m, nullptr);
        move(m, 5);
        Private_info priv{};
        priv.reset_count = c.resets;
        common_data.now_private = &priv;
        common_data.reset_scold_flag = c.scold;
        common_data.reset_scold_reason = 0;
        common_data.player_no = c.player_no;
        m->actor.player_angle_y = (s16)(m->actor.shape_info.rot.y - 8192 + c.angle_off);
        player_->a_pressed = c.a;
        player_->a_consumed = 0;
        player_->forward_item = (u16)(c.forward + k);
        aMBX_check_take_mail(m, play());
        EXPECT_EQ(m->open_request, c.want_request);
        EXPECT_EQ(common_data.reset_scold_reason, c.want_reason);
        EXPECT_EQ(player_->a_consumed, c.want_request != 0 ? 1 : 0);
        common_data.now_private = nullptr;
        Actor_info_delete(info(), &m->actor, play());
    }
}

TEST_F(Mailbox, TheOwnerTakesMailThroughTheInventory) {
    const s32 k = 1;
    Save_Get(homes)[k].personal_id.player_name[0] = 'A';
    Save_Get(homes)[k].personal_id.land_id = 0x3000;
    letters(k, 3);
    common_data.now_private = &Save_Get(private_info)[0];  // the inventory opens for a player
    MailBox_actor* m = box(k);
    ASSERT_NE(m, nullptr);
    move(m, 5);
    m->open_request = aMBX_REQUEST_PLAYER;
    move(m);
    EXPECT_EQ(m->action, aMBX_ACTION_PL_WAIT);
    move(m, 3);
    EXPECT_EQ(m->action, aMBX_ACTION_PL_WAIT) << "until the player jumps to the box";
    mPlib_fake_main_index = aMBX_PLAYER_MAIL_JUMP;
    move(m);
    EXPECT_EQ(m->action, aMBX_ACTION_PL_OPEN);
    auto t = trace(m, 62);
    EXPECT_EQ(m->action, aMBX_ACTION_PL_CLOSE);
    EXPECT_EQ(play()->submenu.menu_kind, 1);
    EXPECT_EQ(play()->submenu.param1, 1);
    EXPECT_EQ(play()->submenu.param2, 0);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].second, 326);
    // The player took every letter: the flag goes down once the lid is shut.
    letters(k, 0);
    t = trace(m, 70);
    ASSERT_GE(t.size(), 1u);
    EXPECT_EQ(t[0].second, 327);
    EXPECT_EQ(m->action, aMBX_ACTION_WAIT);
    EXPECT_EQ(m->open_request, 0);
    EXPECT_EQ(m->flag_anime, aMBX_ANIME_FLAG_LOWER);
}

TEST_F(Mailbox, TheWavingFlagChimesAtTheCurrentPlayersOwnBox) {
    mHS_house_init();
    const s32 own = mHS_get_arrange_idx(0);
    const s32 other = (own + 1) & 3;
    struct Case {
        s32 house;
        s32 letters;
        u32 frame;
        bool want;
    };
    for (const Case& c : {Case{own, 1, 120, true}, Case{own, 1, 121, false}, Case{other, 1, 120, false},
                          Case{own, 0, 120, false}}) {
        letters(c.house, c.letters);
        MailBox_actor* m = box(c.house);
        ASSERT_NE(m, nullptr);
        common_data.player_no = 0;
        play()->frame_counter = c.frame;
        heard().clear();
        m->actor.draw(&m->actor, play());
        bool chimed = false;
        for (const Sound& s : heard()) chimed |= s.num == aMBX_CHIME_SE;
        EXPECT_EQ(chimed, c.want) << c.house << " letters " << c.letters << " frame " << c.frame;
        Actor_info_delete(info(), &m->actor, play());
    }
}

// Without skeletons of their own from the game data the mailbox wears its
// plain shape, summer and winter, and its flag (down or waving over letters)
// the flag's, hung on the skeleton's fourth joint: once the disc fills the
// counts and makes the flag models branches, those two shapes are all it
// draws. A skeleton that stops short of the flag's joint draws no flag.
TEST_F(Mailbox, WearsItsShapeAndItsFlagsUntilTheDataGivesItsOwn) {
    building_rig::FilledShapes filled({&cKF_bs_r_obj_s_post, &cKF_bs_r_obj_w_post});
    const std::vector<s32> both = {aSTR_SHAPE_MAILBOX, aSTR_SHAPE_MAILBOX_FLAG};
    // The flag is the post's joint 3; its tips end at once until the data
    // gives them.
    EXPECT_EQ(aSTR_shape_joints[aSTR_SHAPE_MAILBOX][3].model, aSTR_shape_model[aSTR_SHAPE_MAILBOX_FLAG]);
    EXPECT_EQ(obj_post_flag_model[0].w0, (u64)0xDF000000);
    EXPECT_EQ(obj_post_flag_wave_model[0].w0, (u64)0xDF000000);
    for (u8 season : {0, 3}) {
        for (s32 n : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "season " << static_cast<int>(season) << " letters " << n);
            common_data.time.season = season;
            letters(0, n);
            MailBox_actor* m = box(0);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->flag_anime, n > 0 ? aMBX_ANIME_FLAG_WAVE : aMBX_ANIME_FLAG_LOWER);
            EXPECT_EQ(building_rig::shapes_drawn(&m->actor, play()), both);
            Actor_info_delete(info(), &m->actor, play());
        }
    }
    common_data.time.season = 0;
    cKF_bs_r_obj_s_post.num_joints = 3;
    MailBox_actor* m = box(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(building_rig::shapes_drawn(&m->actor, play()), std::vector<s32>{aSTR_SHAPE_MAILBOX});
    Actor_info_delete(info(), &m->actor, play());
    // The pose tables hold the root's place and six joints: a seventh
    // joint's skeleton is not played (its pose would run past them) and
    // draws nothing.
    cKF_bs_r_obj_s_post.num_joints = aMBX_JOINT_NUM;
    m = box(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->keyframe.skeleton, nullptr);
    EXPECT_TRUE(building_rig::shapes_drawn(&m->actor, play()).empty());
    Actor_info_delete(info(), &m->actor, play());
}

}  // namespace
