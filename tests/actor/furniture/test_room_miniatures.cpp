// Miniature buildings: the lit ones' palette fade (against an independent
// binary32 transcription), their drawing order, the house miniatures' roof
// colour by room, a failed palette block, catalog previews, the station
// clocks, and the shrine's and beach table's scrolls.
#include "kind_rig.h"
#include "frame/brevik.h"
#include "graphics/m_rcp.h"
#include "pi_test.h"

#include <cstdio>
#include "player_records/m_home_info_types.h"

// Miniatures are taken through their life here: ct sets a piece up, step advances it, dw draws it
// and dt releases what it holds. The tests then compare the work palette, the raw command words or
// the free heap with expected values. Each fixture owns a small arena from which built pieces take
// their palette block, so a piece is released before the arena is torn down. Room, player, roof
// colour and clock come from the shared common_data, which the tests set before the call that
// reads it.
extern u16 int_tix_yubin_off_pal[16];
extern u16 int_tix_yubin_on_pal[16];
extern u16 fFTR_myhome_off_pal_table[12][16];
extern u16 fFTR_myhome_on_pal_table[12][16];
extern Gfx int_tix_myhome2_on_model[128], int_tix_myhome2_off_model[128], int_tix_myhome2_onT_model[128];
extern Gfx int_tix_myhome4_on_model[128], int_tix_myhome4_onT_model[128], int_tix_myhome4_off_model[128];
extern Gfx int_tix_uranai_on_model[128], int_tix_uranai_off_model[128], int_tix_uranai_onT_model[128];
extern Gfx int_tix_yubin_on_model[128], int_tix_yubin_onT_model[128], int_tix_yubin_offT_model[128];
extern Gfx int_tix_shrine_grass_model[128], int_tix_shrine_figure_model[128], int_tix_shrine_baseT_model[128],
    int_tix_shrine_waterT_model[128];
extern Gfx int_tix_beachtable_bodyT_model[128], int_tix_beachtable_glassT_model[128],
    int_tix_beachtable_bubbleT_model[128];
extern cKF_Skeleton_R* const fNSN_station_skel_table[16];
extern cKF_Animation_R* const fNSN_station_anime_table[16];
extern u16* const fMSM_palette_table[16];
extern cKF_Skeleton_R cKF_bs_r_int_tix_station1, cKF_bs_r_int_tix_station2, cKF_bs_r_int_tix_station3;
extern cKF_Animation_R cKF_ba_r_int_tix_station2;
extern u16 int_tix_station1_a_pal[16], int_tix_station2_a_pal[16], int_tix_station3_e_pal[16];
s32 fNM2_GetPalletIndex(const Ftr_record* piece);
int fNSN_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz* rotation, xyz_t*);

using namespace room_test;

namespace {

// One display command with its first word narrowed to 32 bits, so it can be compared with the
// literal command values used in the tests.
struct Cmd {
    u32 w0;
    u64 w1;
    bool operator==(const Cmd& o) const { return w0 == o.w0 && w1 == o.w1; }
};
// Lets a failed comparison print the command in hexadecimal. It sits in the same namespace as Cmd
// so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Cmd& c) { return os << std::hex << c.w0 << ":" << c.w1 << std::dec; }

class RoomMiniatures : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        heap_.assign(64 * 1024, 0);
        // The arena lies inside heap_, so the vector must not be resized or freed until
        // brevik_CleanupArena has run.
        brevik_InitArena(heap_.data(), (u32)heap_.size());
        // The roof test overwrites both tables, which are global, so their contents are kept for
        // TearDown.
        std::memcpy(saved_off_, fFTR_myhome_off_pal_table, sizeof(saved_off_));
        std::memcpy(saved_on_, fFTR_myhome_on_pal_table, sizeof(saved_on_));
    }
    void TearDown() override {
        brevik_CleanupArena();
        std::memcpy(fFTR_myhome_off_pal_table, saved_off_, sizeof(saved_off_));
        std::memcpy(fFTR_myhome_on_pal_table, saved_on_, sizeof(saved_on_));
        // The two 16-colour palettes are cleared rather than restored, so no test may count on
        // finding colours in them that it did not write itself.
        std::memset(int_tix_yubin_off_pal, 0, 32);
        std::memset(int_tix_yubin_on_pal, 0, 32);
        KindRig::TearDown();
    }
    std::vector<Cmd> draw(Ftr_record* p, THA_GA* buf) {
        // Only what this draw appends to the given buffer is returned. A kind that also draws into
        // the other buffer needs a second call to see that part.
        const Gfx* start = THA_GA_getHeadPtr(buf);
        func(p->name)->dw(p, room_actor_, play(), bank_);
        std::vector<Cmd> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back({(u32)g->w0, g->w1});
        return out;
    }
    THA_GA* xlu() { return gfx_buf_translucent(play()->game.graph); }
    // The oracle's test palettes.
    static void test_palettes(u16* off, u16* on) {
        // Every channel stays within five bits, and the top bit always differs between the two
        // palettes. For i = 1 the channels are 2, 30, 7 and 29, 1, 14, giving 0x1FC2 for off and
        // 0xB83D for on. The oracle has to use the same formulas, or the timelines cannot match.
        for (s32 i = 0; i < 16; i++) {
            const s32 a[3] = {(i * 2) % 32, 31 - i, (i * 7) % 32};
            const s32 b[3] = {31 - (i * 2) % 32, i, (i * 11 + 3) % 32};
            const u16 flag = i % 3 == 0 ? 0x8000 : 0;
            off[i] = (u16)(flag | a[2] << 10 | a[1] << 5 | a[0]);
            on[i] = (u16)((flag ^ 0x8000) | b[2] << 10 | b[1] << 5 | b[0]);
        }
    }
    std::vector<u8> heap_;
    u16 saved_off_[12][16], saved_on_[12][16];
};

// Writes one frame of the timeline in the oracle's text form, so spacing and digit counts matter.
// The piece must hold a palette block, since its 16 colours are read without a null check.
std::string line(s32 frame, const Ftr_record& p) {
    u32 b;
    // The fade value is printed as its bit pattern, so a difference in the last bit of rounding
    // shows, which a decimal print could hide.
    std::memcpy(&b, &p.fwork0, 4);
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%d %08x", (int)frame, b);
    std::string s = buf;
    const u16* pal = static_cast<const u16*>(p.work_ptr);
    for (s32 i = 0; i < 16; i++) {
        std::snprintf(buf, sizeof(buf), " %04x", pal[i]);
        s += buf;
    }
    return s + "\n";
}

}  // namespace

TEST_F(RoomMiniatures, LitPaletteFadesAsTheIndependentTranscriptionSays) {
    test_palettes(int_tix_yubin_off_pal, int_tix_yubin_on_pal);
    Ftr_record p = piece(1048, 1);
    ct(&p);
    ASSERT_NE(p.work_ptr, nullptr);
    EXPECT_EQ((uintptr_t)p.work_ptr % 32, 0u);
    std::string got = line(0, p);
    for (s32 frame = 1; frame <= 24; frame++) {
        // The piece starts lit, is switched off for frames 1 to 12 and on again for 13 to 24, so
        // the timeline covers the fade in both directions.
        if (frame == 1 || frame == 13) p.switch_on = frame == 1 ? 0 : 1;
        step(&p);
        got += line(frame, p);
    }
    pi_test::ScratchDir dir;
    // The exit status is asserted before the file is read; otherwise a failed tool run would look
    // like a wrong palette.
    ASSERT_EQ(pi_test::run_tool("furniture_timeline_oracle.py", {"morph", dir.file("morph.txt")}), 0);
    const std::vector<unsigned char> want = pi_test::read_file(dir.file("morph.txt"));
    EXPECT_EQ(got, std::string(want.begin(), want.end()));
    dt(&p);
    EXPECT_EQ(p.work_ptr, nullptr);
}

TEST_F(RoomMiniatures, EachLitKindDrawsItsOwnPaletteAndListsInItsOrder) {
    // The order is not the same for all: 1049 and 1059 call their onT list last, while 1050 and
    // 1048 call it second.
    const struct {
        u16 index;
        std::vector<Gfx*> lists;
    } cases[] = {
        {1049, {int_tix_myhome2_on_model, int_tix_myhome2_off_model, int_tix_myhome2_onT_model}},
        {1050, {int_tix_myhome4_on_model, int_tix_myhome4_onT_model, int_tix_myhome4_off_model}},
        {1059, {int_tix_uranai_on_model, int_tix_uranai_off_model, int_tix_uranai_onT_model}},
        {1048, {int_tix_yubin_on_model, int_tix_yubin_onT_model, int_tix_yubin_offT_model}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Ftr_record p = piece(c.index, 0);
        ct(&p);
        ASSERT_NE(p.work_ptr, nullptr);
        const std::vector<Cmd> cmds = draw(&p, opa());
        // One matrix load, one palette segment and three lists. On and off lists are both called
        // although the piece is switched off, since the palette carries the light.
        ASSERT_EQ(cmds.size(), 5u);
        // Only the command word is checked, because the matrix address is not known to the test.
        EXPECT_EQ(cmds[0].w0, 0xDA380003u);
        EXPECT_EQ(cmds[1], (Cmd{0xDB060020, gfx_addr(p.work_ptr)}));
        for (s32 i = 0; i < 3; i++) EXPECT_EQ(cmds[2 + i], (Cmd{0xDE000000, gfx_addr(c.lists[i])})) << i;
        dt(&p);
    }
    // For these kinds the test asks only that a profile exists; their lists are not compared.
    for (u16 index : {1145, 1051, 1052, 1064, 1058}) EXPECT_NE(func(index), nullptr) << index;
}

TEST_F(RoomMiniatures, HouseMiniaturesTakeTheRoofColourOfTheHouseTheyStandIn) {
    // The row number goes into a different channel in each table, so a single colour tells both
    // the row and the table it came from: row 7 is 0x1C00 when off and 0x00E0 when on.
    for (s32 r = 0; r < 12; r++)
        for (s32 i = 0; i < 16; i++) {
            fFTR_myhome_off_pal_table[r][i] = (u16)(r << 10);
            fFTR_myhome_on_pal_table[r][i] = (u16)(r << 5);
        }
    common_data.save.save.homes[2].roof_color = 7;
    common_data.save.save.homes[1].roof_color = 4;
    common_data.save.save.homes[3].roof_color = 200;  // not a colour: a broken save
    // A built piece (made 1) goes by the field: the low two bits of 0x6006 are 2, so it is house
    // 2. A preview (made 0) goes by the player's two bits in arrange: 0x08 puts player 1 in house
    // 2. In the 0x04 case house 1 belongs to player 1, so reading the wrong bits would give row 4
    // instead of 0.
    const struct {
        s16 made;
        s32 scene;
        u16 field;
        u8 player;
        u8 arrange;  // house of each player, two bits each
        s32 row;
    } cases[] = {
        {1, 22, 0x6002, 0, 0, 7},     // in house 2's room
        {1, 22, 0x6006, 0, 0, 7},     // another floor of house 2
        {1, 22, 0x6001, 3, 0, 4},     // whoever looks
        {1, 47, 0x6002, 0, 0, 0},     // the island cottage
        {1, 22, 0x5000, 0, 0, 0},     // a shop
        {1, 22, 0x6003, 0, 0, 0},     // a roof byte outside the table
        {0, 1, 0x0000, 1, 0x08, 7},   // preview: player 1 lives in house 2
        {0, 1, 0x0000, 0, 0x04, 0},   // player 0 in house 0 (colour 0)
        {0, 1, 0x0000, 4, 0x08, 0},   // a visitor
        {0, 1, 0x0000, 2, 0x30, 0},   // player 2 in house 3: broken colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        common_data.save.save.scene_no = c.scene;
        field_->id(c.field);
        common_data.player_no = c.player;
        common_data.save.save.house_arrange = c.arrange;
        Ftr_record p = piece(1049, 1);
        // Must be set before the row is asked for and before ct, since it decides whose house
        // counts.
        p.made = c.made;
        EXPECT_EQ(fNM2_GetPalletIndex(&p), c.row);
        ct(&p);
        // The piece is switched on, so ct leaves the pure on colours and any entry shows the row;
        // entry 5 stands for all.
        EXPECT_EQ(static_cast<u16*>(p.work_ptr)[5], (u16)(c.row << 5));
        // A repainted roof shows from the next frame.
        if (c.made == 1 && c.row == 7) {
            // The step has to look the roof colour up again rather than keep the row found by ct.
            // Colour 9 then gives 0x0120. The old colour is put back because later cases rely on
            // house 2 having 7.
            common_data.save.save.homes[2].roof_color = 9;
            step(&p);
            EXPECT_EQ(static_cast<u16*>(p.work_ptr)[5], (u16)(9 << 5));
            common_data.save.save.homes[2].roof_color = 7;
        }
        dt(&p);
    }
}

TEST_F(RoomMiniatures, WithoutAPaletteBlockThePieceDrawsTheOffPaletteAndStillFollowsItsSwitch) {
    // Fill the arena.
    std::vector<void*> blocks;
    while (void* b = brevik_malloc_align(32, 32)) blocks.push_back(b);
    Ftr_record p = piece(1048, 1);
    ct(&p);
    EXPECT_EQ(p.work_ptr, nullptr);
    EXPECT_EQ(p.fwork0, 1.0f);
    touch(&p);
    // Touching the piece moves the fade from 1.0 to 0.9 even without a block. The comparison
    // allows for rounding because 0.9 has no exact binary form.
    EXPECT_FLOAT_EQ(p.fwork0, 0.9f);
    const std::vector<Cmd> cmds = draw(&p, opa());
    ASSERT_EQ(cmds.size(), 5u);
    // With no work palette to point at, the segment gets the shared off palette, whatever the fade
    // value is.
    EXPECT_EQ(cmds[1], (Cmd{0xDB060020, gfx_addr(int_tix_yubin_off_pal)}));
    // dt is called with a null work_ptr here, so it must cope with a piece that never got its
    // block.
    dt(&p);
    for (void* b : blocks) brevik_free(b);
}

TEST_F(RoomMiniatures, CatalogPreviewsTakeNoBlockFromTheHeap) {
    u64 before = 0, after = 0;
    brevik_GetFreeArena(nullptr, &before, nullptr);
    // The catalog calls ct of its previews and never dt, many times over.
    for (s32 i = 0; i < 50; i++) {
        // The pieces go out of scope without dt. If ct took heap memory for them, 50 blocks would
        // be lost and the free size would drop.
        Ftr_record p = piece(1051, 1);
        p.made = 0;
        ct(&p);
        // A preview still needs an aligned palette to draw from, so leaving the pointer null would
        // not be a valid way to save the block.
        ASSERT_NE(p.work_ptr, nullptr);
        EXPECT_EQ((uintptr_t)p.work_ptr % 32, 0u);
    }
    brevik_GetFreeArena(nullptr, &after, nullptr);
    EXPECT_EQ(after, before);
    // A built piece does take one, and gives it back.
    Ftr_record p = piece(1051, 1);
    ct(&p);
    brevik_GetFreeArena(nullptr, &after, nullptr);
    EXPECT_LT(after, before);
    dt(&p);
    brevik_GetFreeArena(nullptr, &after, nullptr);
    EXPECT_EQ(after, before);
}

TEST_F(RoomMiniatures, StationsPickBuildingAndColourAndShowTheGameClock) {
    const struct {
        u16 index;
        cKF_Skeleton_R* skeleton;
        u16* pal;
    } cases[] = {{1082, &cKF_bs_r_int_tix_station1, int_tix_station1_a_pal},
                 {1087, &cKF_bs_r_int_tix_station2, int_tix_station2_a_pal},
                 {1096, &cKF_bs_r_int_tix_station3, int_tix_station3_e_pal}};
    for (const auto& c : cases) {
        // Adding 6 brings kind 1082 to 1088, a multiple of 16, so it gets entry 0; 1087 gets 5 and
        // 1096 gets 14. All these kinds share one profile, so this index is what tells them apart.
        const s32 m = (c.index + 6) & 15;
        EXPECT_EQ(fNSN_station_skel_table[m], c.skeleton) << c.index;
        EXPECT_EQ(fMSM_palette_table[m], c.pal) << c.index;
        EXPECT_EQ(func(c.index), func(1082));
    }
    EXPECT_EQ(fMSM_palette_table[15], fMSM_palette_table[14]);
    // Must outlive the piece, whose keyframe refers to this skeleton. Kind 1089 maps to entry 7,
    // which is a station2 building.
    KindSkeleton skel(&cKF_bs_r_int_tix_station2, &cKF_ba_r_int_tix_station2, 40);
    Ftr_record p = piece(1089);
    ct(&p);
    EXPECT_EQ(p.keyframe.skeleton, &cKF_bs_r_int_tix_station2);
    // The animation moves half a frame at a time: 1.5 after ct, 2.0 after one step.
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.0f);
    // 3:00: the hour hand a quarter turn from 12:00, the minute hand at 0.
    common_data.time.hour_angle = 0x4000;
    common_data.time.minute_angle = 0;
    s_xyz rot = {1, 2, 0x100};
    // Joint 3 is the hour hand and joint 4 the minute hand. The clock angle is subtracted from the
    // joint's own z rotation, with 0x4000 as a quarter turn, so the offset of 0x100 already there
    // must survive.
    fNSN_DrawBefore(nullptr, nullptr, 3, nullptr, nullptr, &p, &rot, nullptr);
    EXPECT_EQ(rot.z, (s16)(0x100 - 0x4000));
    rot = {1, 2, 0x100};
    fNSN_DrawBefore(nullptr, nullptr, 4, nullptr, nullptr, &p, &rot, nullptr);
    EXPECT_EQ(rot.z, 0x100);
    // Wraps as an angle.
    common_data.time.minute_angle = (s16)0xC000;
    rot = {0, 0, (s16)0x8000};
    fNSN_DrawBefore(nullptr, nullptr, 4, nullptr, nullptr, &p, &rot, nullptr);
    EXPECT_EQ(rot.z, (s16)0xC000);
    rot = {0, 0, 5};
    // Joint 2 is no hand, so its rotation passes through unchanged although the minute angle is
    // not zero.
    fNSN_DrawBefore(nullptr, nullptr, 2, nullptr, nullptr, &p, &rot, nullptr);
    EXPECT_EQ(rot.z, 5);
    const std::vector<Cmd> cmds = draw(&p, opa());
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[1], (Cmd{0xDB060020, gfx_addr(fMSM_palette_table[(1089 + 6) & 15])}));
    // Then the building itself: its joints' lists.
    s32 joints = 0;
    // The lists are counted by address, not position, so other commands may stand between the
    // joints.
    for (const Cmd& c : cmds)
        if (c.w0 == 0xDE000000u && (c.w1 == gfx_addr(&skel.lists[0]) || c.w1 == gfx_addr(&skel.lists[1]))) joints++;
    EXPECT_EQ(joints, 2);
}

TEST_F(RoomMiniatures, ShrineAndBeachTableScrollByTheirCounters) {
    // The two counters differ so that reading the wrong one shows: built pieces scroll by the play
    // counter, previews by the game's.
    play()->frame_counter = 10;
    play()->game.frame_counter = 1000;
    for (s16 made : {1, 0}) {
        SCOPED_TRACE(made);
        const u32 frame = made == 1 ? 10 : 1000;
        Ftr_record shrine = piece(1097);
        shrine.made = made;
        // The opaque lists in their order after the matrix load.
        std::vector<Cmd> o = draw(&shrine, opa());
        ASSERT_EQ(o.size(), 4u);
        EXPECT_EQ(o[1], (Cmd{0xDE000000, gfx_addr(int_tix_shrine_grass_model)}));
        EXPECT_EQ(o[2], (Cmd{0xDE000000, gfx_addr(int_tix_shrine_figure_model)}));
        EXPECT_EQ(o[3], (Cmd{0xDE000000, gfx_addr(int_tix_shrine_baseT_model)}));
        std::vector<Cmd> x = draw(&shrine, xlu());
        ASSERT_EQ(x.size(), 3u);
        // The translucent buffer gets a matrix load of its own, since the one in the opaque buffer
        // is a separate command stream.
        EXPECT_EQ(x[0].w0, 0xDA380003u);
        EXPECT_EQ(x[1].w0, 0xDB060024u);
        EXPECT_EQ(x[2], (Cmd{0xDE000000, gfx_addr(int_tix_shrine_waterT_model)}));
        // The segment command's second word is the address of the generated scroll list, so it can
        // be turned back into a pointer and read.
        const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(x[1].w1));
        const Gfx* want =
            two_tex_scroll_selkor(play()->game.graph, 0, (s32)(3 * frame), 0, 16, 16, 1, 0, 0, 0, 0);
        // Each call builds its list at a new place, so the three commands are compared by content
        // and not by address.
        EXPECT_EQ(std::memcmp(list, want, 3 * sizeof(Gfx)), 0);

        Ftr_record table = piece(1150);
        table.made = made;
        o = draw(&table, opa());
        ASSERT_EQ(o.size(), 2u);
        EXPECT_EQ(o[1], (Cmd{0xDE000000, gfx_addr(int_tix_beachtable_bodyT_model)}));
        x = draw(&table, xlu());
        ASSERT_EQ(x.size(), 4u);
        EXPECT_EQ(x[1].w0, 0xDB060024u);
        EXPECT_EQ(x[2], (Cmd{0xDE000000, gfx_addr(int_tix_beachtable_glassT_model)}));
        EXPECT_EQ(x[3], (Cmd{0xDE000000, gfx_addr(int_tix_beachtable_bubbleT_model)}));
        list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(x[1].w1));
        // One texel a frame along t, the other way from the coordinates.
        want = two_tex_scroll_selkor(play()->game.graph, 0, 0, -(s32)frame, 16, 16, 1, 0, 0, 16, 16);
        EXPECT_EQ(std::memcmp(list, want, 3 * sizeof(Gfx)), 0);
    }
    // A counter past the signed range keeps scrolling without overflow.
    play()->frame_counter = 0x80000001u;
    Ftr_record table = piece(1150);
    const std::vector<Cmd> x = draw(&table, xlu());
    ASSERT_EQ(x.size(), 4u);
    const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(x[1].w1));
    // Subtracting in unsigned arithmetic is defined for every counter: 0 - 0x80000001 wraps to
    // 0x7FFFFFFF, which still fits the signed argument.
    const Gfx* want = two_tex_scroll_selkor(play()->game.graph, 0, 0, (s32)(0u - 0x80000001u), 16, 16, 1, 0, 0, 16, 16);
    EXPECT_EQ(std::memcmp(list, want, 3 * sizeof(Gfx)), 0);
}
