// Play blocks and the noise maker: the touch sounds and their quiet states,
// the palette cycles against tools/room_play_timelines.py, the star that
// only one piece may have on, and the cannon's direction.
#include "kind_rig.h"
#include "frame/TwoHeadArena.h"
#include "pi_test.h"

#include <fstream>
#include <sstream>

// Runs single furniture pieces through their step, touch and draw functions and compares what they
// leave behind: sounds, colour requests, effects and display-list commands. The fixture swaps two
// of the game's function pointers for recorders that write into function-local statics; these
// outlive a test, so set-up empties them and tear-down puts the pointers back. Draw tests work on
// a copied command list in which the matrix comes first, the palette second and the models after
// them. The palette indices to expect are read from the text output of a Python tool. The two-star
// test rebuilds the room from its layers and moves both records by hand.
extern u16 int_blk_coin_a_pal[16];
extern u16 int_blk_star_a_pal[16];
extern u16* const fIMC_palette_table[7];
extern u16* const fIMH_palette_table[7];
extern u16* const fIMS_palette_table[4];
extern u16* const fYMF_palette_table[4];
extern Gfx int_blk_coin_model[128];
extern Gfx int_blk_hatena_model[128];
extern Gfx int_blk_hatena2_model[128];
extern Gfx int_blk_star_model[128];
extern Gfx int_blk_flower_head_model[128];
extern Gfx int_blk_flower_body_model[128];
extern void (*aMR_change_color)(void);

using namespace room_test;

namespace {

// Returned by reference, so one accessor serves for counting, reading and resetting:
// color_requests() = 0 writes the static itself.
s32& color_requests() {
    static s32 n = 0;
    return n;
}
void rec_color() { color_requests()++; }

struct LoopSound {
    s32 key;
    u8 num;
};
std::vector<LoopSound>& block_loops() {
    static std::vector<LoopSound> v;
    return v;
}
// Keeps the key, by which the tests tell the asking piece, and the sound number; the position is
// not kept.
void rec_block_loop(s32 key, u8 num, const xyz_t*) { block_loops().push_back({key, num}); }

// The timelines of the independent model: "name frame index" lines.
std::map<std::string, std::vector<std::pair<u32, s32>>> palette_model() {
    std::map<std::string, std::vector<std::pair<u32, s32>>> out;
    pi_test::ScratchDir dir;
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT's plain
    // return. The caller stops on an empty map instead.
    EXPECT_EQ(pi_test::run_tool("room_play_timelines.py", {dir.file("t.txt")}), 0);
    std::ifstream in(dir.file("t.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        u32 frame = 0;
        s32 index = 0;
        words >> name >> frame >> index;
        // rfind with start 0 can match at the first character alone, so this is a prefix test;
        // lines with other names are skipped.
        if (name.rfind("pal_", 0) == 0) out[name].push_back({frame, index});
    }
    return out;
}

class RoomBlocks : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        color_requests() = 0;
        block_loops().clear();
        aMR_change_color = rec_color;
        aMR_sound_pos = rec_block_loop;
    }
    // The game's own functions go back in before the base class tears down, so nothing after this
    // point calls the recorders.
    void TearDown() override {
        aMR_change_color = mPlib_Set_change_color_request;
        aMR_sound_pos = sAdo_OngenPos;
        KindRig::TearDown();
    }
    // Gives back a copy of the opaque commands the piece wrote. A pointer into the list would not
    // do, since the next draw starts over in the same memory. Translucent commands are not part of
    // the result.
    std::vector<Gfx> draw(Ftr_record* p) {
        // Thousands of draws in one test: each starts on empty lists.
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        // Must be read after the lists are emptied: it marks where this draw's first command will
        // land.
        const Gfx* start = THA_GA_getHeadPtr(opa());
        func(p->name)->dw(p, room_actor_, play(), bank_);
        return std::vector<Gfx>(start, static_cast<const Gfx*>(THA_GA_getHeadPtr(opa())));
    }
    void contact(s32 found, s32 part) {
        room_actor_->contact[0].found = found;
        room_actor_->contact[0].part = part;
    }
};

}  // namespace

TEST_F(RoomBlocks, TouchSoundsOncePerTouchAndNeverInTheQuietStates) {
    const struct {
        u16 index;
        u16 sound;
    } kinds[] = {{1230, 376}, {1233, 1102}, {1235, 0x8179}, {1237, 378}, {1238, 383},
                 {1240, 1124}, {1243, 379}, {1279, 1130}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.index);
        // Both sides of the limit are covered: 11 is the last state here that sounds, 12 the first
        // that is quiet.
        for (s16 state : {0, 1, 9, 11, 12, 13, 14, 15}) {
            clear_records();
            Ftr_record p = piece(k.index);
            p.state = state;
            // A step on each side of the touch: the list must hold exactly one sound, so one made
            // without a touch, or repeated in the frame after it, fails the comparison.
            step(&p);
            touch(&p);
            step(&p);
            const bool quiet = state >= 12;
            EXPECT_EQ(sound_nums(), quiet ? std::vector<u16>{} : std::vector<u16>{k.sound}) << state;
        }
    }
}

TEST_F(RoomBlocks, PaletteCyclesFollowTheModelForBuiltPiecesAndPreviews) {
    const auto model = palette_model();
    ASSERT_FALSE(model.empty());
    const struct {
        const char* name;
        u16 index;
        u16* const* table;
        // Position of the palette command in the drawn list; 0 is the matrix.
        size_t palette_cmd;
    } kinds[] = {{"pal_coin", 1237, fIMC_palette_table, 1},
                 {"pal_block", 1238, fIMH_palette_table, 1},
                 {"pal_flower", 1243, fYMF_palette_table, 1},
                 {"pal_star_on", 1239, fIMS_palette_table, 1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto it = model.find(k.name);
        ASSERT_NE(it, model.end());
        // Guards against a cut-off timeline, with which the loop below would pass after checking
        // next to nothing.
        ASSERT_GT(it->second.size(), 50u);
        // A built piece (made 1) takes its frame from the play's counter, a preview (made 0) from
        // the game's.
        for (s16 made : {1, 0}) {
            for (const auto& [frame, index] : it->second) {
                Ftr_record p = piece(k.index, 1);
                p.made = made;
                // The other counter holds a value that would pick another entry.
                play()->frame_counter = made == 1 ? (s32)frame : (s32)(frame + 13);
                play()->game.frame_counter = made == 1 ? frame + 13 : frame;
                const std::vector<Gfx> cmds = draw(&p);
                ASSERT_GE(cmds.size(), 3u);
                EXPECT_EQ((u32)cmds[k.palette_cmd].w0, 0xDB060024u);
                // The model's index is the subscript into the palette table. ASSERT ends the test
                // at the first wrong frame, which keeps one error from being reported for every
                // later frame.
                ASSERT_EQ(cmds[k.palette_cmd].w1, gfx_addr(k.table[index])) << frame << " made " << made;
            }
        }
    }
}

TEST_F(RoomBlocks, CoinPaletteAtTheCycleEdges) {
    const struct {
        u32 frame;
        // The palette changes at steps of eight frames from 32 on: 31 is the last frame of the
        // first a, 32 / 8 = 4 and 40 / 8 = 5 are the table entries used for b and c, and 56 is
        // back at a. The all-ones counter becomes -1 in the signed field and must still give a.
        char palette;
    } cases[] = {{31, 'a'}, {32, 'b'}, {40, 'c'}, {48, 'b'}, {56, 'a'}, {0xFFFFFFFFu, 'a'}};
    for (const auto& c : cases) {
        Ftr_record p = piece(1237);
        play()->frame_counter = (s32)c.frame;
        const std::vector<Gfx> cmds = draw(&p);
        const u64 a = gfx_addr(fIMC_palette_table[0]), b = gfx_addr(fIMC_palette_table[4]),
                  cc = gfx_addr(fIMC_palette_table[5]);
        const u64 want = c.palette == 'a' ? a : c.palette == 'b' ? b : cc;
        EXPECT_EQ(cmds[1].w1, want) << c.frame;
        // Were two of these addresses equal, the check above could not tell the palettes apart.
        EXPECT_NE(a, b);
        EXPECT_NE(b, cc);
    }
}

TEST_F(RoomBlocks, ModelsInTheirOrderAfterTheMatrixAndPalette) {
    const struct {
        u16 index;
        // Order matters: for 1238 the hatena2 list has to be drawn before the hatena list.
        std::vector<const Gfx*> models;
    } kinds[] = {{1237, {int_blk_coin_model}},
                 {1238, {int_blk_hatena2_model, int_blk_hatena_model}},
                 {1239, {int_blk_star_model}},
                 {1243, {int_blk_flower_head_model, int_blk_flower_body_model}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.index);
        Ftr_record p = piece(k.index);
        const std::vector<Gfx> cmds = draw(&p);
        // An exact count, so an extra command fails too: 1243 gives four, with the head at 2 and
        // the body at 3. It also keeps the indexing below in range.
        ASSERT_EQ(cmds.size(), 2 + k.models.size());
        EXPECT_EQ((u32)cmds[0].w0, 0xDA380003u);
        for (size_t i = 0; i < k.models.size(); i++) {
            EXPECT_EQ((u32)cmds[2 + i].w0, 0xDE000000u);
            EXPECT_EQ(cmds[2 + i].w1, gfx_addr(k.models[i]));
        }
    }
}

TEST_F(RoomBlocks, StarStartsOffAndAnOffStarInTheRoomShowsPaletteA) {
    Ftr_record p = piece(1239, 1);
    ct(&p);
    EXPECT_EQ(p.switch_on, 0);
    step(&p);
    EXPECT_TRUE(block_loops().empty());
    EXPECT_EQ(color_requests(), 0);
    // These frames lie in four different spans of ten, so a star that cycled while off would show
    // another palette in one of them.
    for (u32 f : {0u, 10u, 25u, 37u}) {
        play()->frame_counter = (s32)f;
        EXPECT_EQ(draw(&p)[1].w1, gfx_addr(int_blk_star_a_pal)) << f;
    }
    // On: a new palette every 10 frames, the loop and the colour request
    // every frame.
    touch(&p);
    EXPECT_EQ(p.switch_on, 1);
    play()->frame_counter = 25;
    // Frame 25 is in the third span of ten: 25 / 10 = 2.
    EXPECT_EQ(draw(&p)[1].w1, gfx_addr(fIMS_palette_table[2]));
    for (s32 i = 0; i < 3; i++) step(&p);
    // Three steps but four requests and four loops: the part between the touch and this loop adds
    // one of each.
    EXPECT_EQ(color_requests(), 4);
    ASSERT_EQ(block_loops().size(), 4u);
    EXPECT_EQ(block_loops()[0].num, 95);
    EXPECT_EQ(block_loops()[0].key, key(&p));
    // Quiet: nothing while on.
    p.state = 14;
    step(&p);
    EXPECT_EQ(color_requests(), 4);
}

TEST_F(RoomBlocks, TwoStarsInTheRoomAreNeverOnTogether) {
    set_row(1239, 4);
    aMR_RefreshProfiles(1239);
    put(1239, 3, 3);
    put(1239, 6, 6);
    // Pieces are built from the layers when a room is made, so the existing room has to go before
    // the two new stars get records.
    destroy_room();
    make_room();
    std::vector<Ftr_record*> stars;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (used(i) && rec(i)->name == 1239) stars.push_back(rec(i));
    ASSERT_EQ(stars.size(), 2u);
    Ftr_record* a = stars[0];
    Ftr_record* b = stars[1];
    // The switch fields are set by hand, and cleared by hand between frames, to stand for a touch
    // without running one.
    a->state = b->state = 0;
    a->switch_on = 1;
    a->switch_changed = 1;
    mv(a);
    mv(b);
    EXPECT_EQ(a->switch_on, 1);
    EXPECT_EQ(b->switch_on, 0);
    a->switch_changed = b->switch_changed = 0;
    // The other star is switched on: the first goes off in that same frame.
    b->switch_on = 1;
    b->switch_changed = 1;
    // The first star moves before the newly switched one and must still go off in this very move,
    // without waiting for the other's.
    mv(a);
    mv(b);
    EXPECT_EQ(a->switch_on, 0);
    // Being put out by the other star counts as a switch change of its own.
    EXPECT_EQ(a->switch_changed, 1);
    EXPECT_EQ(b->switch_on, 1);
    a->switch_changed = b->switch_changed = 0;
    block_loops().clear();
    color_requests() = 0;
    mv(a);
    mv(b);
    // One frame with both moved: a single loop and a single request, both from the star that is
    // on.
    ASSERT_EQ(block_loops().size(), 1u);
    EXPECT_EQ(block_loops()[0].key, key(b));
    EXPECT_EQ(color_requests(), 1);
}

TEST_F(RoomBlocks, CannonFiresAwayFromThePlayerOnlyFromItsFrontOrBack) {
    const struct {
        s32 found;
        s32 part;
        s16 facing;
        s16 state;
        bool fires;
        s16 angle;
    } cases[] = {
        {1, 0, 0x1000, 0, true, 0x1000},
        {1, 2, 0x1000, 0, true, (s16)0x8FFF},
        {1, 2, (s16)0x9000, 0, true, 0x0FFF},
        {1, 2, 0, 0, true, 0x7FFF},
        {1, 1, 0x1000, 0, false, 0},
        {1, 3, 0x1000, 0, false, 0},
        {0, 0, 0x1000, 0, false, 0},
        {1, 0, 0x1000, 13, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " " << c.facing << " " << c.state);
        clear_records();
        contact(c.found, c.part);
        Ftr_record p = piece(1241);
        p.angle_s = c.facing;
        p.state = c.state;
        step(&p);
        // Standing against the cannon is not enough; the effect has to wait for the touch.
        EXPECT_TRUE(effects().empty());
        touch(&p);
        if (!c.fires) {
            EXPECT_TRUE(effects().empty());
            continue;
        }
        ASSERT_EQ(effect_kinds(), (std::vector<s32>{122}));
        EXPECT_EQ(effects()[0].angle, c.angle);
        EXPECT_EQ(effects()[0].pos.x, p.position.x);
        EXPECT_EQ(effects()[0].pos.z, p.position.z);
        EXPECT_EQ(effects()[0].arg0, 0);
    }
}
