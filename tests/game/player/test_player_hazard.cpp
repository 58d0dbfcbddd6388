// Pitfalls (19 from the unit centre, only in the actions that can be caught,
// the pit set again when another request wins), the end of a bee sting, the
// mosquito's question and the villagers marked as pestered.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_record.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// One record for each call to either clip entry below. The item is the value as passed in, before
// the unit is rewritten, so an opening logs 42 where the closing of the same pit logs 67.
struct PitCall {
    u16 item;
    s32 ux, uz;
    bool stop;
};
// The clip takes plain function pointers, which can carry no fixture state, so the log and the
// field stand at file level. SetUp points pit_field at the fixture's field and empties the log.
std::vector<PitCall> pit_calls;
FieldBuilder* pit_field = nullptr;
// The bg item turns the pitfall into an open pit and back.
s32 pit_fall(u16 item, s32 ux, s32 uz, s16) {
    pit_calls.push_back({item, ux, uz, false});
    // The shift of 25 maps the closed pitfalls 42 to 66 one to one onto the open pits 67 to 91, so
    // 50 becomes 75 and pit_fall_stop can get 50 back by subtracting.
    pit_field->item(ux, uz, static_cast<u16>(item + 25));
    return 1;
}
s32 pit_fall_stop(u16 item, s32 ux, s32 uz, s16) {
    pit_calls.push_back({item, ux, uz, true});
    pit_field->item(ux, uz, static_cast<u16>(item - 25));
    return 1;
}

class PlayerHazard : public Rig {
protected:
    // The clip is registered before the player is made, so the settling frames already run against
    // the fakes. The start at (100, 100) lies in unit (2, 2), away from the unit (5, 5) that the
    // tests write to.
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        pit_field = field_.get();
        pit_calls.clear();
        clip_ = {};
        clip_.pit_fall = pit_fall;
        clip_.pit_fall_stop = pit_fall_stop;
        CLIP(CLIP_BG_ITEM) = &clip_;
        player_ = make_player(0, {100.0f, 0.0f, 100.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        // The clip is a member of the fixture, so the shared pointer to it must be cleared before
        // the fixture goes away, and pit_field before the field it points to is freed.
        CLIP(CLIP_BG_ITEM) = nullptr;
        pit_field = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    // One pitfall check from a place in unit (5, 5), centre (220, 220).
    bool caught_at(f32 x, f32 z, s32 main_index = mPlayer_INDEX_WAIT) {
        // Everything an earlier check may have left behind is reset here. A pending request or a
        // leftover priority of 26 would otherwise decide the next case. The action is written
        // straight into main_index without running its start.
        player_->actor.world.position = {x, 0.0f, z};
        player_->main_index = main_index;
        player_->request_pending = 0;
        player_->request_priority = 0;
        player_->pitfall_pending = 0;
        pit_calls.clear();
        Player_actor_check_pitfall(player_, play_.get());
        // Both halves are needed: requested_main_index isn't cleared above and may still name
        // Ready_pitfall from an earlier case, while request_pending was zeroed and so proves a
        // fresh request.
        return player_->request_pending && player_->requested_main_index == mPlayer_INDEX_READY_PITFALL;
    }
    bIT_clip clip_{};
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerHazard, SteppingOntoAPitfall) {
    // The distances sit on both sides of the limit: x 238.9 is 18.9 from the centre and is caught,
    // x 239 is exactly 19 and is not. Items 42 and 66 are the ends of the closed range, with 41
    // and 67 just outside it.
    struct Case {
        f32 x, z;
        u16 item;
        s32 main_index;
        bool caught;
    } cases[] = {
        {220.0f, 220.0f, 42, mPlayer_INDEX_WAIT, true},
        {238.9f, 220.0f, 66, mPlayer_INDEX_WALK, true},
        {239.0f, 220.0f, 42, mPlayer_INDEX_WAIT, false},  // 19 away
        {220.0f, 201.0f, 42, mPlayer_INDEX_RUN, false},
        {220.0f, 201.1f, 42, mPlayer_INDEX_DASH, true},
        {220.0f, 220.0f, 41, mPlayer_INDEX_WAIT, false},
        {220.0f, 220.0f, 67, mPlayer_INDEX_WAIT, false},  // already open
        {220.0f, 220.0f, 42, 13, true},                   // Turn_dash
        {220.0f, 220.0f, 42, 103, true},                  // Push_snowball
        {220.0f, 220.0f, 42, mPlayer_INDEX_TALK, false},
        {220.0f, 220.0f, 42, 19, false},                  // carrying furniture
        {220.0f, 220.0f, 42, 38, false},                  // swinging the axe
    };
    for (const Case& c : cases) {
        // Laid afresh for each case, because a caught case leaves the unit holding the open pit.
        field_->item(5, 5, c.item);
        const bool caught = caught_at(c.x, c.z, c.main_index);
        EXPECT_EQ(caught, c.caught) << c.x << "," << c.z << " item " << c.item << " action " << c.main_index;
        if (!caught) {
            EXPECT_TRUE(pit_calls.empty());
            EXPECT_EQ(player_->pitfall_pending, 0);
            continue;
        }
        EXPECT_EQ(player_->request_priority, 26);
        ASSERT_EQ(pit_calls.size(), 1u);
        EXPECT_EQ(pit_calls[0].item, c.item);
        EXPECT_EQ(pit_calls[0].ux, 5);
        EXPECT_EQ(pit_calls[0].uz, 5);
        EXPECT_EQ(player_->pitfall_pending, 1);
        // The stored place is the unit's centre and not the player's own position: the case at x
        // 238.9 also expects 220.
        EXPECT_EQ(player_->pitfall_pos.x, 220.0f);
        EXPECT_EQ(player_->pitfall_pos.z, 220.0f);
        EXPECT_EQ(player_->request.data.pass.floats[2], 220.0f) << "the request names the pit's centre";
    }
    // Without the bg item's entry nothing happens.
    field_->item(5, 5, 42);
    clip_.pit_fall = nullptr;
    EXPECT_FALSE(caught_at(220.0f, 220.0f));
    // A request that would not be accepted opens no pit.
    clip_.pit_fall = pit_fall;
    player_->actor.world.position = {220.0f, 0.0f, 220.0f};
    player_->main_index = mPlayer_INDEX_WAIT;
    // Set by hand with a direct call, since caught_at would zero the priority. 26 equals the
    // pitfall request's own priority, so a tie is already refused. The unit still holds 42, so an
    // empty log can't come from missing ground.
    player_->request_priority = 26;
    pit_calls.clear();
    Player_actor_check_pitfall(player_, play_.get());
    EXPECT_TRUE(pit_calls.empty());
    EXPECT_EQ(player_->pitfall_pending, 0);
}

TEST_F(PlayerHazard, APitNobodyFellIntoIsSetAgain) {
    // Through whole frames: the waiting player on a pitfall opens it; when
    // Ready_pitfall then starts, the pit stays open.
    field_->item(5, 5, 50);
    player_->actor.world.position = {220.0f, 0.0f, 220.0f};
    pit_calls.clear();
    // The first frame opens the pit and files the request; the action itself changes in the
    // second.
    frame(player_);
    ASSERT_EQ(pit_calls.size(), 1u);
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 220.0f}), 75);
    frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_READY_PITFALL);
    EXPECT_EQ(pit_calls.size(), 1u) << "no stop: the fall took the pit";
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 220.0f}), 75);

    // Another request wins in the frame the pit opened: set again next frame.
    field_->item(5, 5, 50);
    pit_calls.clear();
    EXPECT_TRUE(caught_at(220.0f, 220.0f));
    Player_request_pass talk{};
    // Talk at 30 outranks the pitfall's 26 and replaces it, while pitfall_pending stays 1 from the
    // opening. That flag is what lets the next frame know there is a pit to set again.
    ASSERT_EQ(Player_actor_request_main_pass(play_.get(), mPlayer_INDEX_TALK, &talk, 30), 1);
    player_->main_index = mPlayer_INDEX_WAIT;
    frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_TALK);
    ASSERT_EQ(pit_calls.size(), 2u);
    EXPECT_TRUE(pit_calls[1].stop);
    // The stop entry is handed what lies in the unit now, the open pit 75, and not the 50 that was
    // there first.
    EXPECT_EQ(pit_calls[1].item, 75);
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 220.0f}), 50);
    EXPECT_EQ(player_->pitfall_pending, 0);
    // Only an open pit is set again.
    struct Left {
        u16 item;
        bool stopped;
    } lefts[] = {{50, false}, {66, false}, {67, true}, {91, true}, {92, false}};
    // The open range is 67 to 91 with both ends included. The pending flag is dropped in every
    // case, even when the unit holds something that can't be set again.
    for (const Left& l : lefts) {
        field_->item(5, 5, l.item);
        player_->pitfall_pending = 1;
        player_->pitfall_pos = {220.0f, 0.0f, 220.0f};
        pit_calls.clear();
        Player_actor_reset_pitfall(player_);
        EXPECT_EQ(pit_calls.size(), l.stopped ? 1u : 0u) << l.item;
        EXPECT_EQ(player_->pitfall_pending, 0);
    }
}

TEST_F(PlayerHazard, BeesAndMosquitoes) {
    struct Case {
        s32 main_index;
        f32 timer;
        s32 ended;
    } stings[] = {{mPlayer_INDEX_STUNG_BEE, 0.0f, 0},
                  {mPlayer_INDEX_STUNG_BEE, 162.0f, 0},
                  {mPlayer_INDEX_STUNG_BEE, 162.5f, 1},
                  {mPlayer_INDEX_WAIT, 0.0f, 1}};
    // The sting ends only once its timer is past 162: exactly 162 is still running, 162.5 is over.
    // Outside the sting action the answer is 1 whatever the timer says.
    for (const Case& c : stings) {
        player_->main_index = c.main_index;
        player_->main_data.pass.timer = c.timer;
        EXPECT_EQ(mPlib_Check_end_stung_bee(), c.ended) << c.main_index << " " << c.timer;
    }
    player_->main_index = mPlayer_INDEX_WAIT;
    // The chase is noted twice, in the common data and on the player, and the reset must clear
    // both.
    common_data.bee_out = 1;
    player_->bee_chase = 1;
    Player_actor_Reset_bee_chase(player_);
    EXPECT_EQ(common_data.bee_out, 0);
    EXPECT_EQ(player_->bee_chase, 0);

    Actor mosquito{}, other{};
    // The pointer stays set for all the rows, so the Wait row shows that the action is checked as
    // well as the asking mosquito.
    player_->main_data.notice_sting.mosquito = &mosquito;
    struct Bite {
        s32 main_index;
        Actor* asker;
        s32 answer;
    } bites[] = {{mPlayer_INDEX_STUNG_MOSQUITO, &mosquito, 1},
                 {mPlayer_INDEX_NOTICE_MOSQUITO, &mosquito, 1},
                 {mPlayer_INDEX_STUNG_MOSQUITO, &other, 0},
                 {mPlayer_INDEX_WAIT, &mosquito, 0}};
    for (const Bite& b : bites) {
        player_->main_index = b.main_index;
        EXPECT_EQ(mPlib_Check_stung_mosquito(b.asker), b.answer) << b.main_index;
    }
    player_->main_index = mPlayer_INDEX_WAIT;
}

TEST_F(PlayerHazard, PesteredVillagers) {
    auto npc = std::make_unique<Npc_actor>();
    std::memset(npc.get(), 0, sizeof(Npc_actor));
    auto animal = std::make_unique<Animal_info>();
    std::memset(animal.get(), 0, sizeof(Animal_info));
    npc->actor.part = ACTOR_PART_NPC;
    npc->animal_info = animal.get();
    // The ids must not be zero: the memory slots are zeroed for each case, and a zero id would
    // match an empty slot and spoil the row with no acquaintance.
    priv_->personal_id.player_id = 0xF001;
    priv_->personal_id.land_id = 0x3001;
    Actor partner{};
    // knows: the memory slot that holds the player, -1 none.
    struct Case {
        // Marking needs an id from 0xE000 up to 0xEFFF, a memory of the player in some slot and
        // flag 0x8000 clear; the lower flag bits don't matter. A talk partner prevents it only
        // when uzai is 1, as the last three rows show.
        s32 knows;
        u16 npc_id;
        u32 flags;
        s32 uzai;
        Actor* talking_to;
        bool marked;
    } cases[] = {
        {6, 0xE005, 0, 0, nullptr, true},
        {0, 0xEFFF, 0, 0, nullptr, true},
        {-1, 0xE005, 0, 0, nullptr, false},
        {6, 0xD005, 0, 0, nullptr, false},
        {6, 0xF005, 0, 0, nullptr, false},
        {6, 0xE005, 0x8000, 0, nullptr, false},
        {6, 0xE005, 0x7FFF, 0, nullptr, true},
        {6, 0xE005, 0, 1, &partner, false},
        {6, 0xE005, 0, 0, &partner, true},
        {6, 0xE005, 0, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        std::memset(animal->memory, 0, sizeof(animal->memory));
        if (c.knows >= 0) animal->memory[c.knows].player = priv_->personal_id;
        animal->id.npc_id = c.npc_id;
        npc->condition_flags = c.flags;
        npc->talk_partner = c.talking_to;
        // Starting from 3 shows that the count goes up by one to 4, and is not merely set to 1.
        npc->pestered_count = 3;
        npc->pestered_flag = 0;
        // The answer is 1 in every row, marked or not: it tells that the actor is a villager, not
        // that anything was changed.
        EXPECT_EQ(Player_actor_CheckAndSet_UZAI_forNpc(&npc->actor, c.uzai), 1);
        EXPECT_EQ(npc->pestered_count, c.marked ? 4 : 3) << c.npc_id << " flags " << c.flags;
        EXPECT_EQ(npc->pestered_flag, c.marked ? 1 : 0);
    }
    // Not a villager at all.
    Actor stone{};
    // Any other part, like a null actor, is answered with 0.
    stone.part = ACTOR_PART_NPC + 1;
    EXPECT_EQ(Player_actor_CheckAndSet_UZAI_forNpc(&stone, 0), 0);
    EXPECT_EQ(Player_actor_CheckAndSet_UZAI_forNpc(nullptr, 0), 0);
    // A special NPC without a villager record is answered but not marked.
    npc->animal_info = nullptr;
    npc->pestered_count = 0;
    EXPECT_EQ(Player_actor_CheckAndSet_UZAI_forNpc(&npc->actor, 0), 1);
    EXPECT_EQ(npc->pestered_count, 0);
}

}  // namespace
