// The boat demo's trip with a scripted boat and boatman in the frame order of
// the play scene (the boat and the boatman run before the control), the
// synthetic message archive's song in a real window, the song's rule over
// many trips, the season switch each way, and a partner lost in every state.
#include "actor_fixture.h"
#include "field_builder.h"
#include "msg_rig.h"
#include "actor/event_ctrl/ac_boat_demo.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "field/m_field_make.h"
#include "field/m_field_move.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player_records/m_private.h"
#include "services/m_time.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_schedule.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

struct Script {
    // What the doubles saw and did.
    std::vector<s32> boat_saw;  // the demo's state at each boat frame
    s32 boat_legs = 0;          // frames the boat has moved
    s32 arrive_wait = 0;
    bool opened = false;
    std::vector<std::pair<u16, xyz_t>> sounds;
    s32 player_waits = 0;
} S;

Boat_demo_actor* parent_demo(Actor* a) { return reinterpret_cast<Boat_demo_actor*>(a->parent); }

// The boat: seats the player on state 2 (2), moves on seeing 4, reaches
// the last leg 20 frames into state 9 (4), arrives 250 frames into state
// 10 (5), and anchors on 12 (7).
void boat_move(Actor* a, Game_play*) {
    Boat_demo_actor* d = parent_demo(a);
    if (d == nullptr) return;
    S.boat_saw.push_back(d->action);
    if (d->action == aBTD_ACT_SEAT_WAIT && d->command < 2) d->command = 2;
    if (d->action >= aBTD_ACT_DEPART) S.boat_legs++;
    if (d->action == aBTD_ACT_LAST_LEG_WAIT && ++S.arrive_wait == 20) d->command = 4;
    if (d->action == aBTD_ACT_DRAW_UP && ++S.arrive_wait == 20 + 250) d->command = 5;
    if (d->action == aBTD_ACT_ANCHOR_WAIT && d->command < 7) d->command = 7;
}

// The boatman: the player gets on (1), the song begins on seeing 3 (3), he
// sings the demo's first message on 6, and the player gets off on 11 (6).
void boatman_move(Actor* a, Game_play*) {
    Boat_demo_actor* d = parent_demo(a);
    if (d == nullptr) return;
    if (d->action == aBTD_ACT_RIDE_WAIT && d->command < 1) d->command = 1;
    if (d->action == aBTD_ACT_SONG_WAIT && d->command < 3) d->command = 3;
    if (d->action == aBTD_ACT_WORDS_WAIT && !S.opened) {
        S.opened = mMsg_request_main_appear(mMsg_Get_base_window_p(), a, d->song_msg) == 1;
    }
    if (d->action == aBTD_ACT_ARRIVE_WAIT && d->command < 6) d->command = 6;
}

void record_sound(u16 se, const xyz_t* pos) { S.sounds.push_back({se, *pos}); }
void record_wait(Game_play*) { S.player_waits++; }

bool quiet_field_requested() {
    const Bgm_pscomp& ps = M_bgm.Bgm_pscomp;
    for (s32 i = 0; i < ps.ps_num; i++) {
        if (ps.ps[i].kategorie == 8 && (ps.ps[i].flags & mBGM_FLAG_SILENT) && !(ps.ps[i].flags & mBGM_FLAG_DELETE))
            return true;
    }
    return false;
}
// The demo music that sounds, -1 none.
s32 demo_music() {
    const Bgm_pscomp& ps = M_bgm.Bgm_pscomp;
    for (s32 i = 0; i < ps.ps_num; i++) {
        if (ps.ps[i].kategorie == 3 && !(ps.ps[i].flags & mBGM_FLAG_DELETE)) return ps.ps[i].element.bgm_num;
    }
    return -1;
}

class BoatDemoTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        S = Script{};
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        field_->kind(3, 8, aBTD_ISLAND_BLOCK_KIND);
        // The doubles move every frame wherever they stand.
        actor_dlftbls[FAKE_ITEM].profile->move = boat_move;
        actor_dlftbls[FAKE_ITEM].profile->flags |= ACTOR_STATE_NO_MOVE_WHILE_CULLED;
        actor_dlftbls[FAKE_NPC].profile->move = boatman_move;
        actor_dlftbls[FAKE_NPC].profile->flags |= ACTOR_STATE_NO_MOVE_WHILE_CULLED;
        npc_clip_ = {};
        npc_clip_.setupActor_proc = make_boatman;
        CLIP(CLIP_NPC) = &npc_clip_;
        aBTD_sound_trg = record_sound;
        aBTD_player_wait = record_wait;
        mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        for (Home_info& h : common_data.save.save.homes) h.island.host_house = -1;
        common_data.save.save.homes[0].island.host_house = 0;
        common_data.save.save.homes[0].island.spare[0] = common_data.save.save.homes[0].island.spare[1] = 255;
        w_ = rig.open();
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override {
        rig.close();
        aBTD_sound_trg = sAdo_OngenTrgStart;
        aBTD_player_wait = mPlib_request_main_wait_type3;
        common_data.now_private = nullptr;
        common_data.island_home = nullptr;
        for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};
        mFI_SetClimate(0);
        PlayFixture::TearDown();
        field_.reset();
    }
    static s32 make_boatman(Game_play* p, u16 id, s32, s16, s16, s32, s32, s32, s32) {
        return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, -1, -1, -1, id, 0, -1, -1) !=
               nullptr;
    }
    // The boat at the town's pier (block 3, 6) or the island's (3, 8).
    Actor* make_boat(bool island) {
        return make(FAKE_ITEM, aBTD_BOAT_ITEM, -1, -1, 3 * 640 + 300, (island ? 8 : 6) * 640 + 300);
    }
    Boat_demo_actor* make_demo() {
        return reinterpret_cast<Boat_demo_actor*>(
            Actor_info_make_actor(info(), play(), aBTD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    void frame(u16 trigger = 0) {
        Actor_info_call_actor(play(), info());
        mMsg_window_frame(w_, trigger);
    }
    // Runs a trip, pressing A now and then while the song shows, until the
    // demo has reached the state or the frame limit; returns the frames.
    s32 run_to(Boat_demo_actor* d, s32 action, s32 limit = 3000) {
        s32 n = 0;
        while (d->action < action && n < limit) {
            frame(S.opened && n % 8 == 7 ? BUTTON_A : 0);
            n++;
        }
        return n;
    }
    bool alive(const Actor* a) {
        for (s32 part = 0; part < ACTOR_PART_NUM; part++)
            for (Actor* x = info()->list[part].head; x != nullptr; x = x->next)
                if (x == a) return true;
        return false;
    }

    Npc_clip npc_clip_;
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    MsgRig rig;
    Msg_window* w_ = nullptr;
};

TEST_F(BoatDemoTest, HandshakeFrameByFrameWithTheBoatAndBoatman) {
    // The trip goes to house 0's island, where a villager lives.
    Animal_info& islander = common_data.save.save.homes[0].island.animal;
    islander.id.npc_id = 0xE001;
    islander.id.looks = 1;
    common_data.island_home = &common_data.save.save.homes[0];
    mNpc_SetIslandCheckFtrMsg(1);
    Actor* boat = make_boat(false);
    Boat_demo_actor* d = make_demo();
    ASSERT_NE(nullptr, d);
    Demo_clip* slot = static_cast<Demo_clip*>(CLIP(CLIP_DEMO2));
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(&d->actor, slot->actor);
    EXPECT_EQ(aBTD_DEMO_KIND, slot->kind);

    // The first frames, one change of state a frame in the list order
    // boat, boatman, control.
    struct Row {
        s32 action, command;
    } const first[] = {
        {1, 0},  // 1: the boatman is made, the boat found; both belong to the demo
        {2, 1},  // 2: the boatman: the player gets on
        {3, 2},  // 3: the boat seats him; the town's music goes quiet
        {4, 3},  // 4: the boatman starts the song
        {5, 3},  // 5: the boat has seen 4 (moving); the song is chosen
    };
    for (size_t i = 0; i < sizeof(first) / sizeof(first[0]); i++) {
        frame();
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(first[i].action, d->action);
        EXPECT_EQ(first[i].command, d->command);
        if (i == 0) {
            EXPECT_EQ(d->boat, boat);
            ASSERT_NE(nullptr, d->boatman);
            EXPECT_EQ(aBTD_BOATMAN_ID, d->boatman->fg_name);
            EXPECT_EQ(&d->actor, boat->parent);
            EXPECT_EQ(&d->actor, d->boatman->parent);
            EXPECT_EQ(0, d->return_flag);
        }
    }
    EXPECT_TRUE(quiet_field_requested());
    // The boat, running before the control, saw state 4 in exactly one frame.
    EXPECT_EQ(1, std::count(S.boat_saw.begin(), S.boat_saw.end(), (s32)aBTD_ACT_DEPART));
    EXPECT_EQ(1, S.boat_legs);
    // A male player on the way out: the first verse and its music.
    ASSERT_GE(d->song_msg, 12433);
    ASSERT_LE(d->song_msg, 12437);
    EXPECT_EQ(92 + (d->song_msg - 12433), demo_music());

    // The first verse's music plays 930 frames before the words are awaited.
    const s32 song_frames = run_to(d, aBTD_ACT_WORDS_WAIT);
    EXPECT_EQ(aBTD_SONG_WAIT, song_frames);
    // The boatman sings; the dialogue follows as continue message and the
    // field turns to the island's.
    run_to(d, aBTD_ACT_DIALOGUE, 200);
    ASSERT_EQ(aBTD_ACT_DIALOGUE, d->action);
    EXPECT_EQ(d->song_msg, mMsg_Get_msg_num(w_));
    EXPECT_GE(d->dialogue_msg, 12443);
    EXPECT_LE(d->dialogue_msg, 12452);
    EXPECT_EQ(d->dialogue_msg, w_->continue_msg_num);
    EXPECT_EQ(1, mFI_GetClimate());
    run_to(d, aBTD_ACT_SECOND_VERSE, 400);
    ASSERT_EQ(aBTD_ACT_SECOND_VERSE, d->action);
    EXPECT_EQ(d->dialogue_msg, mMsg_Get_msg_num(w_));
    EXPECT_GE(d->second_msg, 12463);
    EXPECT_LE(d->second_msg, 12472);
    EXPECT_EQ(112 + (d->second_msg - 12463), demo_music());
    run_to(d, aBTD_ACT_LAST_LEG_WAIT, 400);
    ASSERT_EQ(aBTD_ACT_LAST_LEG_WAIT, d->action);
    EXPECT_EQ(d->second_msg, mMsg_Get_msg_num(w_));

    // The last leg (4), the drawing up: the sound at the boat 190 frames in.
    run_to(d, aBTD_ACT_DRAW_UP, 100);
    ASSERT_EQ(aBTD_ACT_DRAW_UP, d->action);
    for (s32 f = 1; f < aBTD_WHARF_SE_DELAY; f++) frame();
    EXPECT_TRUE(S.sounds.empty());
    frame();
    ASSERT_EQ(1u, S.sounds.size());
    EXPECT_EQ(aBTD_WHARF_SE, S.sounds[0].first);
    EXPECT_EQ(boat->world.position.x, S.sounds[0].second.x);
    EXPECT_EQ(boat->world.position.z, S.sounds[0].second.z);

    // Arrival (5), the player gets off (6), anchored (7): the music is back.
    run_to(d, aBTD_ACT_ANCHORED, 400);
    EXPECT_EQ(aBTD_ACT_ANCHORED, d->action);
    EXPECT_EQ(7, d->command);
    EXPECT_FALSE(quiet_field_requested());
    EXPECT_EQ(-1, demo_music());
    EXPECT_EQ(1u, S.sounds.size());
    EXPECT_EQ(0, S.player_waits);
    // The verse sung is remembered for this direction only.
    EXPECT_EQ(d->song_msg - 12433, common_data.save.save.homes[0].island.spare[0]);
    EXPECT_EQ(255, common_data.save.save.homes[0].island.spare[1]);
    // On the island: the visit is set up (its talk states fresh, the
    // villager's schedule there for its cottage).
    EXPECT_EQ(0, mNpc_GetIslandCheckFtrMsg());
    EXPECT_EQ(&islander, common_data.npc_schedule[mNPS_ISLAND_RECORD].villager);
}

TEST_F(BoatDemoTest, FromTheIslandPierTheTripIsTheReturnAndTheSongFollowsThePattern) {
    common_data.now_private->sex = 1;
    make_boat(true);
    Boat_demo_actor* d = make_demo();
    run_to(d, aBTD_ACT_SONG, 20);
    ASSERT_EQ(aBTD_ACT_SONG, d->action);
    EXPECT_EQ(1, d->return_flag);
    // Pattern 3: back, a girl.
    EXPECT_GE(d->song_msg, 12648);
    EXPECT_LE(d->song_msg, 12652);
    EXPECT_EQ(92 + 15 + (d->song_msg - 12648), demo_music());
    EXPECT_EQ(d->song_msg - 12648, common_data.save.save.homes[0].island.spare[1]);
    mFI_SetClimate(1);
    run_to(d, aBTD_ACT_SECOND_VERSE, 1200);
    ASSERT_EQ(aBTD_ACT_SECOND_VERSE, d->action);
    EXPECT_GE(d->dialogue_msg, 12663);
    EXPECT_LE(d->dialogue_msg, 12672);
    EXPECT_GE(d->second_msg, 12673);
    EXPECT_LE(d->second_msg, 12682);
    EXPECT_EQ(0, mFI_GetClimate());  // back to the town's
    // Back at the town's pier the villager's schedule goes with the visit.
    Animal_info& islander = common_data.save.save.homes[0].island.animal;
    islander.id.npc_id = 0xE001;
    mNPS_set_island_schedule_area(&islander);
    mNpc_SetIslandGetLetter(1);
    run_to(d, aBTD_ACT_ANCHORED, 1200);
    ASSERT_EQ(aBTD_ACT_ANCHORED, d->action);
    EXPECT_EQ(nullptr, common_data.npc_schedule[mNPS_ISLAND_RECORD].villager);
    EXPECT_EQ(0, mNpc_GetIslandGetLetter());
}

TEST_F(BoatDemoTest, TenThousandTripsNeverRepeatTheLastVersePerDirection) {
    sqrand(77);
    struct Seen {
        std::set<s32> verses, msgs, bgms;
    } seen[4];
    u8 last[2] = {255, 7};  // a byte outside 0-4 remembers nothing
    s32 previous[2] = {-1, -1};
    for (s32 trip = 0; trip < 10000; trip++) {
        const s32 ret = trip % 2;
        const s32 pattern = ret * 2 + (trip / 2) % 2;
        const aBTD_song s = aBTD_decide_song(pattern, &last[ret]);
        ASSERT_GE(s.verse, 0);
        ASSERT_LE(s.verse, 4);
        ASSERT_NE(previous[ret], s.verse) << "trip " << trip;
        EXPECT_EQ(s.verse, last[ret]);
        static const s32 base[4] = {12433, 12643, 12438, 12648};
        EXPECT_EQ(base[pattern] + s.verse, s.msg);
        EXPECT_EQ(92 + 5 * pattern + s.verse, s.bgm);
        previous[ret] = s.verse;
        seen[pattern].verses.insert(s.verse);
        seen[pattern].msgs.insert(s.msg);
        seen[pattern].bgms.insert(s.bgm);
    }
    std::set<s32> all_bgms;
    for (const Seen& s : seen) {
        EXPECT_EQ(5u, s.verses.size());
        EXPECT_EQ(5u, s.msgs.size());
        all_bgms.insert(s.bgms.begin(), s.bgms.end());
    }
    EXPECT_EQ(20u, all_bgms.size());
    EXPECT_EQ(92, *all_bgms.begin());
    EXPECT_EQ(111, *all_bgms.rbegin());

    // Bytes on the card: none of 5-255 is taken as a verse, and the last
    // verse 4 and 0 are never drawn again next time.
    for (u8 byte : {u8(0), u8(4), u8(5), u8(200)}) {
        for (s32 i = 0; i < 200; i++) {
            u8 b = byte;
            const aBTD_song s = aBTD_decide_song(0, &b);
            if (byte <= 4) { ASSERT_NE(byte, s.verse); }
            ASSERT_LE(s.verse, 4);
        }
    }
}

TEST_F(BoatDemoTest, DialogueAndSecondVerseDrawTheirTenEach) {
    sqrand(2077);
    static const s32 dialogue[4] = {12443, 12653, 12453, 12663};
    static const s32 second[4] = {12463, 12673, 12463, 12673};
    for (s32 pattern = 0; pattern < 4; pattern++) {
        SCOPED_TRACE(pattern);
        std::set<s32> lines, verses;
        for (s32 i = 0; i < 10000; i++) {
            const s32 line = aBTD_decide_dialogue(pattern);
            ASSERT_GE(line, dialogue[pattern]);
            ASSERT_LE(line, dialogue[pattern] + 9);
            lines.insert(line);
            const aBTD_song s = aBTD_decide_second_verse(pattern);
            ASSERT_GE(s.verse, 0);
            ASSERT_LE(s.verse, 9);
            ASSERT_EQ(second[pattern] + s.verse, s.msg);
            ASSERT_EQ(112 + s.verse, s.bgm);
            verses.insert(s.verse);
        }
        EXPECT_EQ(10u, lines.size());
        EXPECT_EQ(10u, verses.size());
    }
}

TEST_F(BoatDemoTest, ABoatOffTheFieldMakesNoBoatman) {
    Actor* boat = make(FAKE_ITEM, aBTD_BOAT_ITEM, -1, -1, -100.0f, 300.0f);
    ASSERT_NE(nullptr, boat);
    Boat_demo_actor* d = make_demo();
    for (s32 i = 0; i < 5; i++) frame();
    EXPECT_EQ(aBTD_ACT_BIRTH, d->action);
    EXPECT_EQ(nullptr, d->boatman);
    EXPECT_EQ(nullptr, Actor_info_fgName_search(info(), aBTD_BOATMAN_ID, ACTOR_PART_NPC));
}

TEST_F(BoatDemoTest, TheSeasonSwitchEachWay) {
    Actor_profile* const real = actor_dlftbls[79].profile;
    add_profile(79, ACTOR_PART_ITEM, 0);
    // A date whose term is not the island's.
    common_data.time.now_time = {0, 0, 12, 15, 1, 1, 2026};
    const s32 town_term = mTM_get_termIdx();
    ASSERT_NE(7, town_term);
    mTM_set_season();
    for (s32 way : {0, 1}) {
        SCOPED_TRACE(way);
        Actor* items = make(79);
        ASSERT_EQ(items, mBI_search_bg_item(info()));
        aBTD_change_season(play(), way);
        EXPECT_EQ(way == 0 ? 1 : 0, mFI_GetClimate());
        EXPECT_EQ(way == 0 ? 7 : town_term, common_data.time.term_idx);
        // The item layer's actor is made again for the new season.
        EXPECT_EQ(nullptr, items->move);
        EXPECT_EQ((s16)common_data.time.bg_item_profile, common_data.bg_item_profile);
        frame();
    }
    actor_dlftbls[79].profile = real;
}

// A partner that disappears: in states 1 and 13 the demo and the other go
// quietly; from 2 to 12 the trip ends with the player and the music given back.
TEST_F(BoatDemoTest, APartnerGoneInEveryStateEndsTheTrip) {
    for (s32 state = aBTD_ACT_RIDE_WAIT; state <= aBTD_ACT_ANCHORED; state++) {
        for (bool lose_boat : {true, false}) {
            SCOPED_TRACE(std::to_string(state) + (lose_boat ? " boat" : " boatman"));
            S = Script{};
            mMsg_request_main_forceoff();
            mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
            Actor* boat = make_boat(false);
            Boat_demo_actor* d = make_demo();
            run_to(d, state, 3000);
            ASSERT_EQ(state, d->action);
            Actor* boatman = d->boatman;
            Actor_delete(lose_boat ? boat : boatman);
            frame();
            frame();
            EXPECT_EQ(nullptr, CLIP(CLIP_DEMO2));
            EXPECT_FALSE(alive(&d->actor));
            EXPECT_FALSE(alive(boat));
            EXPECT_FALSE(alive(boatman));
            const bool mid = state != aBTD_ACT_RIDE_WAIT && state != aBTD_ACT_ANCHORED;
            EXPECT_EQ(mid ? 1 : 0, S.player_waits);
            EXPECT_FALSE(quiet_field_requested());
            EXPECT_EQ(-1, demo_music());
        }
    }
}

}  // namespace
