// The tailor's room: the town's designs on show, the requests of the tailor
// held to the next frame without a submenu, copies and exchanges with the
// player's designs, and what is drawn.
#include "actor_fixture.h"
#include "menu_bench.h"
#include "actor/structures/ac_needlework_indoor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// Drives the tailor's room through its request, exchange, move and draw functions and compares
// design bytes afterwards. Three sets of designs are followed: the town's, those of the first
// player record, and the actor's own buffers, where current picks the one on show for each slot.
// The first two are filled before a room is made, because the room takes its designs from the
// town's when it is created. Requests wait until the actor's move carries them out, and a recorder
// counts the sound that goes with each.
Gfx manekin[1] = {{(u64)0xDF000000, 0}};
// The one command ends the list at once, so calling it draws nothing. The draw test needs just the
// two addresses, to tell one model's call from the other's.
Gfx umbrella[1] = {{(u64)0xDF000000, 0}};

// A design whose every byte tells where it came from.
Original_data design(u8 mark, u8 palette = 0) {
    // The palette is set after the fill, which would otherwise write over it. design(0x12, 2) is
    // thus 0x12 throughout except for a palette of 2.
    Original_data d;
    std::memset(&d, mark, sizeof d);
    d.palette = palette;
    return d;
}
bool same(const Original_data* a, const Original_data& b) { return std::memcmp(a, &b, sizeof b) == 0; }

class NeedleworkIndoor : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aNI_PROFILE_ID].profile = &Needlework_Indoor_Profile;
        mCoBG_InitMoveBgData();
        // Town design i gets mark 0x10 + i and palette i, the player's gets 0x80 + i and 8 + i. No
        // two of the sixteen are alike, so a swap into the wrong slot shows up at once.
        for (s32 i = 0; i < 8; i++) town()[i] = design(static_cast<u8>(0x10 + i), static_cast<u8>(i));
        kept_private_ = common_data.now_private;
        common_data.now_private = &Save_Get(private_info)[0];
        for (s32 i = 0; i < 8; i++) mine(i) = design(static_cast<u8>(0x80 + i), static_cast<u8>(8 + i));
        aNI_manekin_model = manekin;
        aNI_umbrella_model = umbrella;
        menu_bench::active = &rec_;
    }
    void TearDown() override {
        menu_bench::active = nullptr;
        aNI_manekin_model = aNI_umbrella_model = nullptr;
        common_data.now_private = kept_private_;
        PlayFixture::TearDown();
        // Cleared before and after a test, as move_bgs() counts whatever is registered and has to
        // start from none.
        mCoBG_InitMoveBgData();
    }
    Original_data* town() { return mNW_town_designs(); }
    // Views the record's raw design storage as a design. The index is not masked here, so n has to
    // be within 0 to 7.
    Original_data& mine(s32 n) { return *reinterpret_cast<Original_data*>(Save_Get(private_info)[0].design[n]); }
    Needlework_Indoor_actor* make_room() {
        return reinterpret_cast<Needlework_Indoor_actor*>(
            Actor_info_make_actor(info(), play(), aNI_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Looks through current, so the result changes when an exchange switches the slot's buffer.
    // Call it again after a move instead of keeping the pointer.
    const Original_data* shown(Needlework_Indoor_actor* a, s32 slot) { return a->design[a->current[slot]][slot]; }
    s32 sounds() const { return static_cast<s32>(std::count(rec_.sounds.begin(), rec_.sounds.end(), aNI_SHOW_SE)); }
    static s32 move_bgs() {
        s32 n = 0;
        for (s32 i = 0; i < mCoBG_MOVE_BG_MAX; i++) n += mCoBG_Idx2RegistPointer(i) != nullptr;
        return n;
    }

    menu_bench::Recorder rec_;
    Private_info* kept_private_ = nullptr;
};

TEST_F(NeedleworkIndoor, TheRoomShowsTheTownsDesignsAndStandsInTheWay) {
    Needlework_Indoor_actor* a = make_room();
    ASSERT_NE(a, nullptr);
    Needlework_Indoor_clip* c = static_cast<Needlework_Indoor_clip*>(CLIP(CLIP_NEEDLEWORK_INDOOR));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->owner, &a->actor);
    for (s32 i = 0; i < aNI_SLOT_NUM; i++) {
        ASSERT_NE(shown(a, i), nullptr);
        EXPECT_TRUE(same(shown(a, i), design(static_cast<u8>(0x10 + i), static_cast<u8>(i)))) << i;
        // The room has to place its buffers on 32-byte boundaries; the check is made on the first
        // buffer of each slot.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a->design[0][i]) % 32, 0u);
        EXPECT_GE(a->display[i].move_bg_idx, 0);
        EXPECT_EQ(a->display[i].angle_y, 0);
        EXPECT_EQ(a->display[i].position.y, 40.0f);
    }
    EXPECT_EQ(a->display[5].position.x, 220.0f);
    EXPECT_EQ(a->display[5].position.z, 180.0f);
    EXPECT_EQ(a->display[3].position.z, 100.0f);
    const mCoBG_MoveBg* bg = mCoBG_Idx2RegistPointer(a->display[0].move_bg_idx);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->size[0], 14.5f);
    EXPECT_EQ(bg->attribute, 7);
    EXPECT_EQ(move_bgs(), 8);
    EXPECT_EQ(sounds(), 0) << "setting up is silent";
    // Deleting the room has to give back all eight registrations and empty the clip, or later
    // requests would reach a dead actor.
    Actor_info_delete(info(), &a->actor, play());
    EXPECT_EQ(move_bgs(), 0);
    EXPECT_EQ(CLIP(CLIP_NEEDLEWORK_INDOOR), nullptr);
}

TEST_F(NeedleworkIndoor, OneRequestOfEachKindWaitsForTheNextFrame) {
    EXPECT_EQ(aNI_RequestCopyClothData(0, &mine(0)), 0) << "no room";
    Needlework_Indoor_actor* a = make_room();
    ASSERT_NE(a, nullptr);
    // A request returns 1 when taken and 0 when one of its kind is already waiting. The four kinds
    // wait separately, so one of each can be pending together.
    EXPECT_EQ(aNI_RequestCopyClothData(1, &mine(2)), 1);
    EXPECT_EQ(aNI_RequestCopyClothData(2, &mine(3)), 0) << "one clothing copy at a time";
    EXPECT_EQ(aNI_RequestExchangeCloth(3, 4), 1);
    EXPECT_EQ(aNI_RequestExchangeCloth(2, 4), 0);
    EXPECT_EQ(aNI_RequestCopyUmbData(2, &mine(5)), 1);
    EXPECT_EQ(aNI_RequestCopyUmbData(1, &mine(5)), 0);
    EXPECT_EQ(aNI_RequestExchangeUmb(0, 6), 1);
    EXPECT_EQ(aNI_RequestExchangeUmb(0, 7), 0);
    EXPECT_TRUE(same(shown(a, 1), design(0x11, 1))) << "nothing changes before the frame";
    // The four requests touch different slots: cloth 1 and 3 are town designs 1 and 3, umbrellas 2
    // and 0 are town designs 4 + 2 = 6 and 4 + 0 = 4. The results therefore do not depend on the
    // order in which they are carried out.
    Needlework_Indoor_Actor_move(&a->actor, play());
    EXPECT_TRUE(same(shown(a, 1), design(0x82, 10)));
    EXPECT_TRUE(same(&town()[1], design(0x82, 10)));
    EXPECT_TRUE(same(&mine(2), design(0x82, 10))) << "a copy leaves the player's design";
    EXPECT_TRUE(same(shown(a, 3), design(0x84, 12)));
    // An exchange hands the town's old design to the player: 0x13 with palette 3 was town design
    // 3.
    EXPECT_TRUE(same(&mine(4), design(0x13, 3)));
    EXPECT_TRUE(same(shown(a, 6), design(0x85, 13)));
    EXPECT_TRUE(same(&town()[6], design(0x85, 13)));
    EXPECT_TRUE(same(shown(a, 4), design(0x86, 14)));
    EXPECT_TRUE(same(&town()[4], design(0x86, 14)));
    EXPECT_TRUE(same(&mine(6), design(0x14, 4)));
    EXPECT_EQ(sounds(), 4);
    Needlework_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(sounds(), 4) << "each is carried out once";
    EXPECT_EQ(aNI_RequestCopyClothData(2, &mine(3)), 1) << "free again";
}

TEST_F(NeedleworkIndoor, AnExchangeSwapsTheDesignOnShowAndThePlayersAndSwitchesTheBuffer) {
    Needlework_Indoor_actor* a = make_room();
    ASSERT_NE(a, nullptr);
    const s32 before = a->current[2];
    // Held to show that the new design goes into another buffer, leaving the one last drawn from
    // untouched.
    Original_data* old_buffer = a->design[before][2];
    aNI_ExchangeCloth(a, 6, 13, 1);  // mannequin 6 & 3 = 2, design 13 & 7 = 5
    EXPECT_NE(a->current[2], before);
    EXPECT_TRUE(same(shown(a, 2), design(0x85, 13)));
    EXPECT_TRUE(same(old_buffer, design(0x12, 2))) << "the buffer drawn till now is kept whole";
    EXPECT_TRUE(same(&town()[2], design(0x85, 13)));
    EXPECT_TRUE(same(&mine(5), design(0x12, 2)));
    aNI_ExchangeCloth(a, 2, 5, 1);
    EXPECT_TRUE(same(&town()[2], design(0x12, 2))) << "and back";
    EXPECT_TRUE(same(&mine(5), design(0x85, 13)));
    // Umbrella 3 is town design 4 + 3 = 7, so the player's design 0 receives 0x17 with palette 7.
    aNI_ExchangeUmb(a, 3, 0, 0);
    EXPECT_TRUE(same(&town()[7], design(0x80, 8)));
    EXPECT_TRUE(same(&mine(0), design(0x17, 7)));
    EXPECT_EQ(sounds(), 2);
}

TEST_F(NeedleworkIndoor, RequestsMadeWithASubmenuOpenAreCarriedOutWhenItCloses) {
    Needlework_Indoor_actor* a = make_room();
    ASSERT_NE(a, nullptr);
    // A nonzero status holds the requests back. The three moves below must neither carry the
    // exchange out nor drop it, and its place stays taken, so a second one is refused.
    play()->submenu.process_status = 1;
    EXPECT_EQ(aNI_RequestExchangeUmb(1, 1), 1);
    for (s32 f = 0; f < 3; f++) Needlework_Indoor_Actor_move(&a->actor, play());
    EXPECT_TRUE(same(&town()[5], design(0x15, 5)));
    EXPECT_EQ(aNI_RequestExchangeUmb(1, 2), 0) << "still pending";
    play()->submenu.process_status = 0;
    Needlework_Indoor_Actor_move(&a->actor, play());
    EXPECT_TRUE(same(&town()[5], design(0x81, 9)));
    EXPECT_TRUE(same(&mine(1), design(0x15, 5)));
    EXPECT_EQ(sounds(), 1);
}

TEST_F(NeedleworkIndoor, MannequinsTakeTextureThenPaletteAndStandsTheOtherWayRound) {
    Needlework_Indoor_actor* a = make_room();
    ASSERT_NE(a, nullptr);
    Graph* g = play()->game.graph;
    // The head before the draw marks where the actor's own commands begin; the scan runs from here
    // to the head afterwards.
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
    Needlework_Indoor_Actor_draw(&a->actor, play());
    std::vector<std::pair<u32, u64>> got;
    for (const Gfx* x = start; x < THA_GA_getHeadPtr(gfx_buf_opaque(g)); x++) {
        const u32 w0 = (u32)x->w0;
        // The words 0xDB060020 and 0xDB060024 set segments 8 and 9, the offset being four times
        // the segment number. Their order and addresses are both kept.
        if (w0 == 0xDB060020u || w0 == 0xDB060024u) got.push_back({w0, x->w1});
        // A matrix load is noted without its address, since just its place before the model's call
        // matters.
        if (w0 == 0xDA380003u) got.push_back({w0, 0});
        if (w0 == 0xDE000000u && (x->w1 == gfx_addr(manekin) || x->w1 == gfx_addr(umbrella))) got.push_back({w0, x->w1});
    }
    std::vector<std::pair<u32, u64>> want;
    for (s32 i = 0; i < aNI_SLOT_NUM; i++) {
        const u64 tex = gfx_addr(shown(a, i)->texture);
        const u64 pal = gfx_addr(mNW_PaletteIdx2Palette(i));
        // Slots 0 to 3 are mannequins, with the texture in segment 8 and the palette in 9. Slots 4
        // to 7 are umbrellas and have the two swapped. Palette i is right for slot i because SetUp
        // gave town design i that palette.
        if (i < 4) {
            want.push_back({0xDB060020u, tex});
            want.push_back({0xDB060024u, pal});
            want.push_back({0xDA380003u, 0});
            want.push_back({0xDE000000u, gfx_addr(manekin)});
        } else {
            want.push_back({0xDB060024u, tex});
            want.push_back({0xDB060020u, pal});
            want.push_back({0xDA380003u, 0});
            want.push_back({0xDE000000u, gfx_addr(umbrella)});
        }
    }
    EXPECT_EQ(got, want);
}

}  // namespace
