// The tools manager: its clip and the umbrella bank it reserves once per
// scene, the props it makes as children of their holders (one umbrella in
// the player's bank at a time), mode changes only by the holder, and the
// attach method of every kind.
#include "actor_fixture.h"

#include "actor/field_actors/ac_tools.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"

using namespace actor_test;

namespace {

// Rows of the profile table: every umbrella kind, 0 to 39, resolves to 47, and 246 is the row of
// kind 68, the first event hat.
constexpr s16 kUmbrellaRow = 47;
constexpr s16 kHatRow = 246;

class Tools : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The bank table's next_free and end point into this vector, so it must not be resized
        // once they are set.
        exchange_area_.assign(64 << 10, 0);
        Object_Exchange& ex = play()->object_exchange;
        // Five banks count as taken before the manager exists, so the bank it reserves has to come
        // out at index 5.
        ex.num = 5;
        ex.next_free = exchange_area_.data();
        ex.end = exchange_area_.data() + exchange_area_.size();
        // Props of two kinds exist in this scene; the others are not built.
        add_profile(kUmbrellaRow, ACTOR_PART_BG, 0x30, sizeof(Tool_actor) + 64);
        // The instance size covers a whole Tool_actor because the tests cast the made props to
        // that type and read its fields.
        add_profile(kHatRow, ACTOR_PART_BG, 0x30, sizeof(Tool_actor) + 64);
        player_ = make(FAKE_PLAYER);
        npc_ = make(FAKE_NPC);
    }
    void TearDown() override { PlayFixture::TearDown(); }
    Tools_clip* start() {
        manager_ = make(TOOLS_PROFILE);
        EXPECT_NE(manager_, nullptr);
        return static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    }
    // A child of the holder that uses the given bank.
    Actor* child_in_bank(Actor* holder, s32 bank) {
        Actor* c = Actor_info_make_child_actor(info(), holder, play(), FAKE_BG, 0, 0, 0, 0, 0, 0, -1, 0, 0, -1);
        if (c != nullptr) c->bank_idx = static_cast<s16>(bank);
        return c;
    }

    std::vector<u8> exchange_area_;
    Actor* manager_ = nullptr;
    Actor* player_ = nullptr;
    Actor* npc_ = nullptr;
};

TEST_F(Tools, OneClipAndOneUmbrellaBankPerScene) {
    Tools_clip* clip = start();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->umbrella_bank, 5) << "the bank count before the reservation";
    EXPECT_EQ(play()->object_exchange.num, 6);
    EXPECT_EQ(play()->object_exchange.banks[5].size, 0xC00u);
    EXPECT_EQ(play()->object_exchange.banks[5].id, 0);
    Actor* second = make(TOOLS_PROFILE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CLIP(CLIP_TOOLS), clip);
    EXPECT_EQ(play()->object_exchange.num, 6) << "no second bank";
    // The later manager goes first: only the deletion of the one that set up the clip may clear
    // it.
    Actor_info_delete(info(), second, play());
    EXPECT_EQ(CLIP(CLIP_TOOLS), clip) << "the second manager going leaves the clip";
    Actor_info_delete(info(), manager_, play());
    EXPECT_EQ(CLIP(CLIP_TOOLS), nullptr);
}

TEST_F(Tools, AFullBankTableLeavesNoUmbrellaBank) {
    // The table is filled before start() because the manager reserves its bank while it is being
    // made.
    play()->object_exchange.num = OBJECT_EXCHANGE_BANK_NUM;
    Tools_clip* clip = start();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->umbrella_bank, -1);
    // Then no umbrella of the player is ever deleted.
    Actor* old = child_in_bank(player_, -1);
    ASSERT_NE(old, nullptr);
    // The old child's bank and umbrella_bank are both -1 here, so comparing the two alone would
    // pick the child for deletion; a missing bank must match nothing. The null last argument shows
    // that a caller may leave out the result pointer.
    EXPECT_NE(clip->birth_proc(3, 4, player_, play(), -1, nullptr), nullptr);
    EXPECT_NE(old->move, nullptr);
}

TEST_F(Tools, PropsAreChildrenOfTheirHolder) {
    Tools_clip* clip = start();
    ASSERT_NE(clip, nullptr);
    // 7 is a value birth_proc must overwrite, so the -1 below proves that it was written.
    s32 out = 7;
    Actor* hat = clip->birth_proc(68, 4, npc_, play(), 3, &out);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(hat->id, kHatRow);
    EXPECT_EQ(hat->arg, 3);
    EXPECT_EQ(hat->parent, npc_);
    EXPECT_EQ(npc_->child, hat);
    EXPECT_EQ(reinterpret_cast<Tool_actor*>(hat)->tool_name, 68);
    EXPECT_EQ(reinterpret_cast<Tool_actor*>(hat)->request_mode, 4);
    // A kind whose prop is not in the table, or no kind at all: none, and still -1.
    for (s16 row : {20, 212, 254}) actor_dlftbls[row].profile = nullptr;
    // Kinds 40, 52 and 76 map to rows 20, 212 and 254, whose profiles were just cleared, while 77,
    // -1 and 1000 lie outside the kinds and have no row.
    for (s32 kind : {40, 52, 76, 77, -1, 1000}) {
        out = 7;
        EXPECT_EQ(clip->birth_proc(kind, 4, npc_, play(), -1, &out), nullptr) << kind;
        EXPECT_EQ(out, -1) << kind;
    }
    EXPECT_EQ(npc_->child, hat);
    // Only the holder changes the prop's mode.
    EXPECT_EQ(clip->chg_request_mode_proc(player_, hat, 3), 0);
    // A refused request returns 0 and leaves mode 4 in place; the holder's own request below
    // returns 1 and stores 2.
    EXPECT_EQ(reinterpret_cast<Tool_actor*>(hat)->request_mode, 4);
    EXPECT_EQ(clip->chg_request_mode_proc(npc_, hat, 2), 1);
    EXPECT_EQ(reinterpret_cast<Tool_actor*>(hat)->request_mode, 2);
    EXPECT_EQ(clip->chg_request_mode_proc(npc_, nullptr, 2), 0);
}

TEST_F(Tools, OnlyThePlayersCarriedUmbrellasShareTheBank) {
    Tools_clip* clip = start();
    ASSERT_NE(clip, nullptr);
    const s32 bank = clip->umbrella_bank;
    struct Case {
        const char* name;
        bool player;
        s32 child_bank;  // the bank of the holder's current child
        s32 kind;
        // Deletion needs three things at once: the holder is the player, the current child sits in
        // the umbrella bank and the new kind is 0 to 31.
        bool deleted;
    } cases[] = {
        {"the player's umbrella replaces the last", true, bank, 9, true},
        {"first kind", true, bank, 0, true},
        {"last carried kind", true, bank, 31, true},
        {"a design umbrella keeps it", true, bank, 32, false},
        {"last design umbrella", true, bank, 39, false},
        {"a villager's umbrella", false, bank, 9, false},
        {"a child in another bank", true, bank + 1, 9, false},
    };
    for (const Case& c : cases) {
        Actor* holder = c.player ? player_ : npc_;
        Actor* old = child_in_bank(holder, c.child_bank);
        ASSERT_NE(old, nullptr) << c.name;
        Actor* made = clip->birth_proc(c.kind, 1, holder, play(), -1, nullptr);
        ASSERT_NE(made, nullptr) << c.name;
        // A deleted actor can still be read until it is removed from the actor list, so its
        // cleared move pointer serves as the sign of deletion.
        EXPECT_EQ(old->move == nullptr, c.deleted) << c.name;
        EXPECT_EQ(holder->child, made) << c.name;
        // Both actors go and the link is cleared, so the next case does not find a child left from
        // this one.
        Actor_info_delete(info(), old, play());
        Actor_info_delete(info(), made, play());
        holder->child = nullptr;
    }
}

TEST_F(Tools, KindsAndHowTheyAreAttached) {
    Tools_clip* clip = start();
    ASSERT_NE(clip, nullptr);
    struct Case {
        s32 kind;
        s16 profile;
        // What get_mtx_set_type_proc returns: 0 for held kinds, 2 for worn ones and 1 for event
        // hats; a kind outside the table also gives 0.
        s32 mtx;
    } cases[] = {
        {0, 47, 0},   {39, 47, 0},  {40, 20, 0},  {41, 87, 0},   {42, 94, 0},   {43, 136, 0},  {44, 138, 0},
        {45, 139, 0}, {46, 140, 0}, {47, 109, 0}, {48, 13, 0},   {51, 13, 0},   {52, 212, 2},  {53, 226, 2},
        {54, 227, 2}, {55, 213, 2}, {58, 219, 2}, {59, 215, 2},  {60, 216, 2},  {62, 222, 2},  {63, 223, 2},
        {65, 217, 2}, {66, 220, 2}, {67, 229, 2}, {68, 246, 1},  {70, 248, 1},  {72, 250, 1},  {73, 251, 1},
        {76, 254, 1}, {77, ACTOR_PROFILE_NONE, 0}, {-1, ACTOR_PROFILE_NONE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aTOL_kind_profile(c.kind), c.profile) << c.kind;
        EXPECT_EQ(clip->get_mtx_set_type_proc(c.kind), c.mtx) << c.kind;
    }
    // Every kind by its range: held, worn, event hats; one profile per range
    // where the range is one prop.
    for (s32 kind = 0; kind < aTOL_KIND_NUM; kind++) {
        const s32 mtx = kind <= 51 ? 0 : kind <= 67 ? 2 : 1;
        EXPECT_EQ(clip->get_mtx_set_type_proc(kind), mtx) << kind;
        if (kind <= 39) { EXPECT_EQ(aTOL_kind_profile(kind), 47) << kind; }
        if (kind >= 48 && kind <= 51) { EXPECT_EQ(aTOL_kind_profile(kind), 13) << kind; }
        // The event hats follow each other in the profile table: kind 72 gives 246 + 4 = 250.
        if (kind >= 68) { EXPECT_EQ(aTOL_kind_profile(kind), 246 + (kind - 68)) << kind; }
    }
    // The worn kinds' rows do not follow the kind order, so they are listed one by one from kind
    // 52: index 2 is kind 54 with row 227, index 3 is kind 55 with row 213.
    const s16 worn[16] = {212, 226, 227, 213, 214, 218, 219, 215, 216, 221, 222, 223, 224, 217, 220, 229};
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(aTOL_kind_profile(52 + i), worn[i]) << 52 + i;
}

}  // namespace
