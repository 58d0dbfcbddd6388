// The field drawer: its nine blocks around the player, the sea's scroll and
// beach colour against a single-precision reference, the water, pond and
// frog sounds, and the ground lists it writes.
#include "actor_fixture.h"
#include "field_builder.h"
#include "pi_test.h"

#include "actor/field_actors/ac_field_draw.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/evw_anime.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The portrait layout's far blocks as a test sets them; otherwise the real
// answer.
namespace field_draw_test {
// The answer is kept apart from the list so that a test can report more blocks than it supplies.
// While armed is false the real function replies.
struct FarView {
    bool armed = false;
    s32 answer = 0;
    std::vector<std::pair<s32, s32>> blocks;
};
FarView far_view;
}  // namespace field_draw_test

extern "C" {
// The linker's wrap option sends calls to the __wrap_ name and keeps the original reachable as
// __real_. The rest of the name is the mangled C++ signature, so changing the function's
// parameters changes the symbol and both names here must follow. C linkage stops them from being
// mangled a second time.
s32 __real__Z23pc_portrait_view_blocksP9Game_playPiS1_i(Game_play*, s32*, s32*, s32);
s32 __wrap__Z23pc_portrait_view_blocksP9Game_playPiS1_i(Game_play* play, s32* x, s32* z, s32 capacity) {
    using field_draw_test::far_view;
    if (!far_view.armed) return __real__Z23pc_portrait_view_blocksP9Game_playPiS1_i(play, x, z, capacity);
    // Writing stops at the caller's capacity, but the count returned below is not cut to it; the
    // caller has to limit what it reads.
    for (s32 i = 0; i < capacity && i < (s32)far_view.blocks.size(); i++) {
        x[i] = far_view.blocks[(size_t)i].first;
        z[i] = far_view.blocks[(size_t)i].second;
    }
    return far_view.answer;
}
}

namespace {

using field_draw_test::far_view;

// The position is stored by value, so an entry stays valid whatever the drawer does with its own
// copy after the call.
struct Heard {
    s32 id;
    u8 sound;
    xyz_t pos;
};
std::vector<Heard>& heard() {
    static std::vector<Heard> log;
    return log;
}
void hear(s32 id, u8 sound, const xyz_t* pos) { heard().push_back({id, sound, *pos}); }

// The centre of a block of the field.
xyz_t block_centre(s32 bx, s32 bz) { return {640.0f * bx + 320.0f, 0.0f, 640.0f * bz + 320.0f}; }

class FieldDraw : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The base fixture puts a fake in this row, so the real profile has to go back in after
        // its SetUp, or drawer() would spawn the fake.
        actor_dlftbls[aFD_PROFILE_ID].profile = &actor_profile_4;
        // Tests overwrite the clock and the field type in the shared game data; TearDown puts
        // these copies back.
        saved_time_ = common_data.time;
        saved_field_type_ = common_data.field_type;
        heard().clear();
        aFD_sound_pos = hear;
        far_view = {};
    }
    void TearDown() override {
        aFD_sound_pos = sAdo_OngenPos;
        far_view = {};
        // The play and its actors go down first, while the field they were made on still exists.
        PlayFixture::TearDown();
        field_.reset();
        common_data.time = saved_time_;
        common_data.field_type = saved_field_type_;
        // The wave cosine is kept in the collision code rather than in the drawer, so it outlives
        // the test and is set back to rest here.
        mCoBG_WaveCos2BgCheck(0.0f);
    }

    // The old field goes first: its end clears the current field.
    void town(s32 bx, s32 bz) {
        // Assigning the new builder straight over the old one would construct it first and destroy
        // the old one second, and that destructor would clear the field just set up.
        field_.reset();
        field_ = std::make_unique<terrain_test::FieldBuilder>(bx, bz);
    }
    Actor* player_at(xyz_t p) {
        player_ = make(actor_test::FAKE_PLAYER, 0, -1, -1, p.x, p.z);
        return player_;
    }
    // Call this after town() and player_at(): the drawer already fills its nine blocks from the
    // field and the player while it is being created. The cast relies on the actor being the first
    // member.
    Field_Draw_actor* drawer() {
        Actor* a = Actor_info_make_actor(info(), play(), aFD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
        return reinterpret_cast<Field_Draw_actor*>(a);
    }
    // Fills one numbered slot of a block's source table; a zeroed slot counts as no source.
    void source(s32 bx, s32 bz, s32 index, u16 kind, f32 x, f32 z) {
        field_->block_info(bx, bz).sound_source[index] = {kind, x, 0.0f, z};
    }
    // Sound ids are offsets from the drawer's address cut to 32 bits, so tests compare differences
    // from this base and not absolute ids.
    static s32 base_id(const Field_Draw_actor* d) { return (s32)(uintptr_t)d; }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    Actor* player_ = nullptr;
    Game_time saved_time_{};
    u8 saved_field_type_ = 0;
};

// ---- blocks and the actor's place ---------------------------------------------------------

TEST_F(FieldDraw, NineBlocksAroundThePlayerFollowHim) {
    town(4, 4);
    field_->level(0, 1, 2).level(2, 2, 1);
    // Blocks are 640 wide: 700 / 640 gives column 1 and 100 / 640 gives row 0, so the row at z =
    // -1 falls outside the field.
    player_at({700.0f, 0.0f, 100.0f});  // block (1, 0)
    Field_Draw_actor* d = drawer();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->actor.part, ACTOR_PART_FG);
    EXPECT_EQ(d->actor.flags & 0x30u, 0x30u) << "moved and drawn every frame";

    struct Want {
        s32 bx, bz;
    };
    auto check = [&](const xyz_t& p, s32 pbx, s32 pbz) {
        EXPECT_FLOAT_EQ(d->actor.world.position.x, p.x);
        EXPECT_FLOAT_EQ(d->actor.world.position.y, p.y + 1000.0f);
        EXPECT_FLOAT_EQ(d->actor.world.position.z, p.z);
        // Rows run from the far +z side back to -z, each from left to right. The drawing tests
        // depend on this order, since ground lists are written entry by entry.
        const Want order[9] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        for (s32 i = 0; i < 9; i++) {
            const aFD_block_entry& e = d->block[i];
            const s32 bx = pbx + order[i].bx, bz = pbz + order[i].bz;
            EXPECT_EQ(e.block_x, bx) << i;
            EXPECT_EQ(e.block_z, bz) << i;
            EXPECT_FLOAT_EQ(e.x, 640.0f * bx) << i;
            EXPECT_FLOAT_EQ(e.z, 640.0f * bz) << i;
            const bool in = bx >= 0 && bz >= 0 && bx < 4 && bz < 4;
            const f32 level = bx == 0 && bz == 1 ? 2.0f : bx == 2 && bz == 2 ? 1.0f : 0.0f;
            // One level is 120 high, so block (0, 1) at level 2 has its base at 240. A block
            // outside the field is still entered with draw set, but with the base height 10000 in
            // place of a real one.
            EXPECT_FLOAT_EQ(e.base_y, in ? 120.0f * level : 10000.0f) << i;
            EXPECT_EQ(e.draw, 1) << i;
        }
    };
    check({700.0f, 0.0f, 100.0f}, 1, 0);

    // One move later the player stands two blocks further on.
    player_->world.position = {1300.0f, 30.0f, 1290.0f};  // block (2, 2)
    play()->frame_counter = 75;
    // The same actor is moved, not rebuilt, so this shows that every entry is recomputed from the
    // player's new position.
    Bg_Draw_Actor_move(&d->actor, play());
    check({1300.0f, 30.0f, 1290.0f}, 2, 2);
    EXPECT_EQ(d->marine.phase, 75);
    EXPECT_EQ(d->marine.scroll_a, -39);
    EXPECT_EQ(d->marine.beach_a, 255);
}

TEST_F(FieldDraw, BothDrawerRowsAreFilled) {
    // The rows as the game sees them (the fixture put fakes in rows 3 and 4).
    EXPECT_EQ(saved_rows_[3].profile, &actor_profile_3);
    EXPECT_EQ(saved_rows_[4].profile, &actor_profile_4);
    EXPECT_EQ(actor_profile_3.id, 3);
    EXPECT_EQ(actor_profile_3.part, ACTOR_PART_BG);
    EXPECT_EQ(actor_profile_3.class_size, sizeof(Actor));
    EXPECT_EQ(actor_profile_4.id, 4);
    // The size must be that of the full drawer, since the spawned actor is cast to that type and
    // its later fields are written.
    EXPECT_EQ(actor_profile_4.class_size, sizeof(Field_Draw_actor));
}

// ---- the sea and the beach ---------------------------------------------------------------

TEST_F(FieldDraw, SeaScrollAndBeachColourMatchTheReference) {
    // The script prints one line per frame count: the count and a colon, the phase, two scrolls,
    // the cosine as hexadecimal float bits, then red, green and blue.
    const pi_test::CommandResult r =
        pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() + "/field_draw_oracle.py'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    s32 cases = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        // Wider than the game's counter, so the values just below 2^32 are read without a sign or
        // overflow problem before the cast to u32.
        unsigned long long n = 0;
        char colon = 0;
        s32 phase = 0, a = 0, b = 0, red = 0, green = 0, blue = 0;
        std::string bits;
        in >> n >> colon >> phase >> a >> b >> bits >> red >> green >> blue;
        ASSERT_EQ(colon, ':') << line;
        ASSERT_FALSE(in.fail()) << line;
        aFD_marine_info m{};
        // A value no cosine can have is stored first, so the comparison fails if the call below
        // does not write the wave cosine itself.
        mCoBG_WaveCos2BgCheck(-5.0f);
        aFD_MakeMarinScrollInfoBase(&m, (u32)n);
        const f32 c = mCoBG_WaveCos();
        u32 got_bits;
        // The cosine is compared bit for bit, so even a last-digit rounding difference from the
        // reference shows.
        std::memcpy(&got_bits, &c, 4);
        EXPECT_EQ(m.phase, phase) << n;
        EXPECT_EQ(m.scroll_a, a) << n;
        EXPECT_EQ(m.scroll_b, b) << n;
        EXPECT_EQ(got_bits, std::stoul(bits, nullptr, 16)) << "wave cosine at " << n;
        EXPECT_EQ(m.beach_r, red) << n;
        EXPECT_EQ(m.beach_g, green) << n;
        EXPECT_EQ(m.beach_b, blue) << n;
        EXPECT_EQ(m.beach_a, 255) << n;
        cases++;
    }
    // Two runs of 601 frames make 1202. Without this count, a script that printed nothing would
    // pass.
    EXPECT_EQ(cases, 1202) << "frames 0-600 and the last 601 before 2^32";
}

// ---- water sounds ---------------------------------------------------------------------

struct Src {
    s32 bx, bz, index;
    u16 kind;
    f32 x, z;
};
struct WantSound {
    // In this table the id is (3 x bz + bx) x 6 + slot: block (1, 1) slot 0 gives 24 and block (2,
    // 1) slot 2 gives 32.
    s32 id;  // from the drawer's base id
    u8 sound;
    xyz_t pos;
};

TEST_F(FieldDraw, WaterIsHeardFromTheNearestTwoSources) {
    // Listener in the middle of block (1, 1) of a 3 x 3 field; block (0, 0)
    // lies one level up and block (2, 1) has a unit raised by 20 at (1300, 960).
    const xyz_t mid = block_centre(1, 1);  // (960, 0, 960)
    struct Case {
        const char* what;
        bool marine;
        std::vector<Src> sources;
        // In the nearest-first case the distances are about 57, 260 and 481, so the source in
        // block (2, 2) drops out. In the sea case the wave source in block (1, 0) is 330 away,
        // nearer than the one at 340 in block (2, 1), yet it is not heard, because the sea search
        // looks at the listener's own, left and right blocks.
        std::vector<WantSound> want;
    } cases[] = {
        {"no source", false, {}, {}},
        {"no source of the kind", false, {{1, 1, 0, 2, 1000, 1000}, {1, 1, 1, 2, 990, 990}}, {}},
        {"one source, its own ground height", false, {{0, 0, 2, 1, 100, 100}}, {{2, 11, {100, 160, 100}}}},
        {"nearest first, the third left out",
         false,
         {{2, 2, 5, 1, 1300, 1300}, {0, 1, 1, 1, 700, 960}, {1, 1, 0, 1, 1000, 1000}},
         {{24, 11, {1000, 40, 1000}}, {19, 11, {700, 40, 960}}}},
        {"equal distances: the first searched wins",
         false,
         {{1, 0, 3, 1, 960, 760}, {2, 1, 0, 1, 1160, 960}, {0, 1, 0, 1, 760, 960}},
         {{18, 11, {760, 40, 960}}, {30, 11, {1160, 40, 960}}}},
        {"the sea: waves of the own, left and right blocks, 175 further on",
         true,
         {{1, 0, 4, 2, 960, 630}, {2, 1, 2, 2, 1300, 960}, {1, 1, 1, 2, 900, 900}, {1, 1, 5, 1, 960, 960}},
         {{25, 28, {900, 40, 1075}}, {32, 28, {1300, 60, 1135}}}},
        {"the sea with one wave source", true, {{1, 1, 3, 2, 800, 800}}, {{27, 28, {800, 40, 975}}}},
    };
    town(3, 3);
    player_at(mid);
    Field_Draw_actor* d = drawer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh town drops the sources of the previous case, while the drawer stays the same, so
        // its base id holds for the whole table.
        town(3, 3);
        field_->level(0, 0, 1);
        // Units are 40 wide: 1300 / 40 gives 32 and 960 / 40 gives 24. The sea case expects height
        // 60 from this unit although the sound is put at z 1135, so the height is read at the
        // source before the 175 is added.
        field_->set(32, 24, terrain_test::flat(7, 2));  // the unit at (1300, 960)
        if (c.marine) field_->kind(1, 1, 0x800);
        for (const Src& s : c.sources) source(s.bx, s.bz, s.index, s.kind, s.x, s.z);
        heard().clear();
        Bg_Draw_Actor_move(&d->actor, play());
        // A fatal check, because the loop below indexes the log by the wanted entries.
        ASSERT_EQ(heard().size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); i++) {
            // Unsigned subtraction wraps cleanly, so the offset comes out right wherever the
            // shortened address lies.
            EXPECT_EQ((s32)((u32)heard()[i].id - (u32)base_id(d)), c.want[i].id) << i;
            EXPECT_EQ(heard()[i].sound, c.want[i].sound) << i;
            EXPECT_FLOAT_EQ(heard()[i].pos.x, c.want[i].pos.x) << i;
            EXPECT_FLOAT_EQ(heard()[i].pos.y, c.want[i].pos.y) << i;
            EXPECT_FLOAT_EQ(heard()[i].pos.z, c.want[i].pos.z) << i;
        }
    }
}

TEST_F(FieldDraw, SearchPatternsCoverTheirBlocks) {
    town(3, 3);
    const xyz_t mid = block_centre(1, 1);
    player_at(mid);
    Field_Draw_actor* d = drawer();
    struct Case {
        s32 bx, bz;      // the one source's block
        // Pattern 1 searches the listener's own block alone and pattern 2 adds the left and right
        // ones. Patterns 0 and 3 reach all the neighbours tried here, and -1 behaves like 0.
        bool heard[5];   // patterns 0, 1, 2, 3 and -1 (both count as 0)
    } cases[] = {
        {1, 1, {true, true, true, true, true}},    {0, 1, {true, false, true, true, true}},
        {2, 1, {true, false, true, true, true}},   {1, 0, {true, false, false, true, true}},
        {0, 0, {true, false, false, true, true}},  {2, 2, {true, false, false, true, true}},
        {1, 2, {true, false, false, true, true}},
    };
    const s32 patterns[5] = {0, 1, 2, 3, -1};
    for (const Case& c : cases) {
        // Every slot of all nine blocks is emptied, so the single source placed next is the one
        // candidate for each pattern.
        for (s32 i = 0; i < 9; i++)
            for (auto& s : field_->info().block_info[i].sound_source) s = {};
        source(c.bx, c.bz, 0, 1, 640.0f * c.bx + 300.0f, 640.0f * c.bz + 300.0f);
        for (s32 p = 0; p < 5; p++) {
            heard().clear();
            const s32 r = aFD_OperateWaterSound(d, &mid, 1, 11, patterns[p], 0.0f, 0.0f);
            EXPECT_EQ(r, c.heard[p] ? 1 : 0) << c.bx << "," << c.bz << " pattern " << patterns[p];
            EXPECT_EQ(heard().size(), c.heard[p] ? 1u : 0u);
        }
    }
    const xyz_t outside = {-700.0f, 0.0f, 300.0f};
    // A source in the field's edge block, which must stay silent when the listener has no block of
    // its own to search around.
    source(0, 0, 0, 1, 20.0f, 300.0f);
    EXPECT_EQ(aFD_OperateWaterSound(d, &outside, 1, 11, 0, 0.0f, 0.0f), 0) << "no block under the listener";
}

// ---- the pond and the frogs -------------------------------------------------------------

TEST_F(FieldDraw, FrogsSingOnSummerEveningsAndMornings) {
    struct Case {
        u8 month, day, hour, min;
        // The rows sit on the edges of the season and the hours: May 1 to August 31, from 4:00 up
        // to but not including 7:00, and from 18:00 up to but not including 22:00.
        bool frogs;
    } cases[] = {
        {5, 1, 18, 0, true},   {8, 31, 6, 59, true},   {8, 31, 7, 0, false}, {8, 31, 22, 0, false},
        {9, 1, 18, 0, false},  {4, 30, 21, 0, false},  {6, 15, 4, 0, true},  {6, 15, 3, 59, false},
        {7, 10, 17, 59, false}, {7, 10, 21, 59, true}, {12, 24, 19, 0, false},
    };
    town(3, 3);
    field_->level(1, 1, 1);
    field_->set(25, 26, terrain_test::flat(7, 3));  // the pond's unit
    source(1, 1, 2, 1, 700.0f, 700.0f);
    // 1020 / 40 gives unit 25 and 1060 / 40 gives unit 26, the unit set above, so the pond's
    // height comes from that unit.
    source(1, 1, 4, 3, 1020.0f, 1060.0f);  // the pond: unit (25, 26)
    player_at(block_centre(1, 1));
    Field_Draw_actor* d = drawer();
    for (const Case& c : cases) {
        common_data.time.now_time.month = c.month;
        common_data.time.now_time.day = c.day;
        common_data.time.now_time.hour = c.hour;
        common_data.time.now_time.min = c.min;
        heard().clear();
        Bg_Draw_Actor_move(&d->actor, play());
        const Heard* frog = nullptr;
        const Heard* pond = nullptr;
        // Sounds are told apart by number, since the river source is logged in the same move. The
        // pointers lead into the log and hold until it is next cleared.
        for (const Heard& h : heard()) {
            if (h.sound == 161) frog = &h;
            if (h.sound == 22) pond = &h;
        }
        EXPECT_EQ(frog != nullptr, c.frogs) << (int)c.month << "/" << (int)c.day << " " << (int)c.hour << ":"
                                            << (int)c.min;
        ASSERT_NE(pond, nullptr) << "the pond is always heard";
        EXPECT_FLOAT_EQ(pond->pos.x, 1020.0f);
        EXPECT_FLOAT_EQ(pond->pos.y, 150.0f);
        EXPECT_FLOAT_EQ(pond->pos.z, 1060.0f);
        if (frog != nullptr) {
            // The frogs sit 20 further along x and z than the pond source, half a unit each way,
            // which puts them on the far corner of its unit.
            EXPECT_FLOAT_EQ(frog->pos.x, 1040.0f);
            EXPECT_FLOAT_EQ(frog->pos.z, 1080.0f);
            EXPECT_FLOAT_EQ(frog->pos.y, 120.0f) << "the ground of the unit the corner starts";
            EXPECT_NE(frog->id, pond->id);
        }
        EXPECT_EQ(heard().size(), 1u + (c.frogs ? 1u : 0u) + 1u) << "the river source, the pond, the frogs";
    }

    // Without a pond in the player's block neither is heard.
    field_->block_info(1, 1).sound_source[4] = {};
    // Seven in the evening in June is within the frogs' hours, so their silence here comes from
    // the missing pond and not from the clock.
    common_data.time.now_time = {0, 0, 19, 1, 0, 6, 2030};
    heard().clear();
    Bg_Draw_Actor_move(&d->actor, play());
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_EQ(heard()[0].sound, 11);
}

// ---- drawing -----------------------------------------------------------------------------

std::vector<Gfx> since(const Gfx* start, THA_GA* buf) {
    std::vector<Gfx> out;
    for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back(*g);
    return out;
}

class FieldDrawLists : public FieldDraw {
protected:
    void SetUp() override {
        FieldDraw::SetUp();
        // Each list is a single end record. The tests do not look inside them; the address alone
        // tells which block was drawn.
        for (s32 i = 0; i < 30; i++) {
            opa_[i][0] = {0xDF000000, 0};
            xlu_[i][0] = {0xDF000000, 0};
        }
    }
    // Gives each block of the field its own opaque list (and translucent one
    // where asked).
    void lists(s32 bx_max, s32 bz_max, bool translucent) {
        for (s32 bz = 0; bz < bz_max; bz++)
            for (s32 bx = 0; bx < bx_max; bx++) {
                // Lists are numbered row by row, so in a field three blocks wide, block (1, 1)
                // gets list 4. The 30 lists are enough for the largest field used here, 5 x 5.
                field_->block_info(bx, bz).bg_dl = opa_[bz * bx_max + bx];
                if (translucent) field_->block_info(bx, bz).bg_dl_xlu = xlu_[bz * bx_max + bx];
            }
    }
    // Draws once; the records each buffer got.
    void draw(Field_Draw_actor* d) {
        Graph* g = play()->game.graph;
        // Both heads are noted before drawing, so repeated draws in one test are read separately.
        const Gfx* bg0 = THA_GA_getHeadPtr(gfx_buf_bg(g));
        const Gfx* xlu0 = THA_GA_getHeadPtr(gfx_buf_translucent(g));
        Bg_Draw_Actor_draw(&d->actor, play());
        bg_ = since(bg0, gfx_buf_bg(g));
        xlu_rec_ = since(xlu0, gfx_buf_translucent(g));
    }
    // The lists bound to a segment, in order.
    static std::vector<u64> bound(const std::vector<Gfx>& recs, s32 segment) {
        std::vector<u64> out;
        // A segment binding carries four times the segment number in its low bits: segment 10
        // gives 0xDB060028 and segment 12 gives 0xDB060030.
        for (const Gfx& g : recs)
            if (g.w0 == 0xDB060000u + 4u * (u32)segment) out.push_back(g.w1);
        return out;
    }
    // Returns every list call in the buffer, including calls of lists the drawer itself supplies,
    // so callers pick out their own by address.
    static std::vector<u64> called(const std::vector<Gfx>& recs) {
        std::vector<u64> out;
        for (const Gfx& g : recs)
            if (g.w0 == 0xDE000000u) out.push_back(g.w1);
        return out;
    }
    u64 opa(s32 i) { return gfx_addr(opa_[i]); }
    u64 xlu(s32 i) { return gfx_addr(xlu_[i]); }

    // One array each, so the addresses of the 30 lists form one unbroken range that a test can
    // filter on.
    Gfx opa_[30][1];
    Gfx xlu_[30][1];
    std::vector<Gfx> bg_, xlu_rec_;
};

TEST_F(FieldDrawLists, GroundIsDrawnBetweenTheBracketsBlockByBlock) {
    // The player in the corner block: five of the nine lie outside the field.
    town(3, 3);
    lists(3, 3, true);
    field_->level(1, 1, 1);
    player_at({100.0f, 0.0f, 100.0f});
    Field_Draw_actor* d = drawer();
    draw(d);
    // The same frame is expected in both buffers: the edge alpha, the opening bracket, the blocks,
    // then the closing bracket as the last record.
    for (const std::vector<Gfx>* recs : {&bg_, &xlu_rec_}) {
        ASSERT_GE(recs->size(), 3u);
        EXPECT_EQ((*recs)[0].w0, 0xCE000000u);
        EXPECT_EQ((*recs)[0].w1, 144u) << "edge alpha";
        EXPECT_EQ((*recs)[1].w0, 0xD5020001u);
        EXPECT_EQ(recs->back().w0, 0xD5020000u);
    }
    // Entry order: (0, 1), (1, 1), (0, 0), (1, 0).
    const std::vector<u64> want_opa = {opa(3), opa(4), opa(0), opa(1)};
    EXPECT_EQ(bound(bg_, 10), want_opa);
    const std::vector<u64> want_xlu = {xlu(3), xlu(4), xlu(0), xlu(1)};
    std::vector<u64> xlu_calls;
    // The translucent buffer is filtered to the test's own lists, because other lists may be
    // called between them.
    for (u64 c : called(xlu_rec_))
        if (c >= xlu(0) && c <= xlu(29)) xlu_calls.push_back(c);
    EXPECT_EQ(xlu_calls, want_xlu);

    // Each block's matrix: its corner and base height, at 1/16 scale.
    std::vector<MtxF> mats;
    for (const Gfx& g : bg_) {
        if (g.w0 != 0xDA380003u) continue;
        MtxF m;
        // The matrix record points to a packed fixed-point matrix; it is unpacked to floats here,
        // which is why the values are compared with a tolerance.
        Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g.w1), &m);
        mats.push_back(m);
    }
    ASSERT_EQ(mats.size(), 4u);
    // One row per drawn block in entry order. Block (1, 1) was raised one level, so its matrix
    // lifts it by 120.
    const f32 want_t[4][3] = {{0, 0, 640}, {640, 120, 640}, {0, 0, 0}, {640, 0, 0}};
    for (s32 i = 0; i < 4; i++) {
        EXPECT_NEAR(mats[i].mf[3][0], want_t[i][0], 0.01f) << i;
        EXPECT_NEAR(mats[i].mf[3][1], want_t[i][1], 0.01f) << i;
        EXPECT_NEAR(mats[i].mf[3][2], want_t[i][2], 0.01f) << i;
        EXPECT_NEAR(mats[i].mf[0][0], 0.0625f, 1e-4f) << i;
        EXPECT_NEAR(mats[i].mf[1][1], 0.0625f, 1e-4f) << i;
    }

    // Without lists nothing is written for a block at all.
    town(3, 3);
    // The entries still describe the previous town, so one move has to refresh them before the
    // next draw.
    Bg_Draw_Actor_move(&d->actor, play());
    draw(d);
    EXPECT_EQ(bg_.size(), 3u) << "edge alpha and the two brackets only";
    EXPECT_EQ(xlu_rec_.size(), 3u);
}

TEST_F(FieldDrawLists, EachGroundListSitsBehindAnEightCornerCullingBox) {
    town(3, 3);
    lists(3, 3, false);
    player_at(block_centre(1, 1));
    Field_Draw_actor* d = drawer();
    draw(d);
    // Every segment-10 binding is followed by the call of the culling model.
    std::vector<u64> models;
    // The loop stops one record early because the record after each binding is read too.
    for (size_t i = 0; i + 1 < bg_.size(); i++)
        if (bg_[i].w0 == 0xDB060028u) {
            ASSERT_EQ(bg_[i + 1].w0, 0xDE000000u);
            models.push_back(bg_[i + 1].w1);
        }
    ASSERT_EQ(models.size(), 9u);
    const Gfx* model = reinterpret_cast<const Gfx*>(models[0]);
    // In the one list: fog and lighting off, eight vertices, the cull of
    // vertices 0-7, fog and lighting on, then segment 10; so a box out of
    // view ends the list before the ground is called.
    s32 step = 0;
    for (s32 i = 0; i < 16 && model[i].w0 != 0xDF000000u; i++) {
        const u32 op = (u32)(model[i].w0 >> 24);
        if (step == 0 && model[i].w0 == 0xD9FCFFFFu && model[i].w1 == 0) step = 1;
        else if (step == 1 && op == 0x01) {
            EXPECT_EQ((model[i].w0 >> 12) & 0xFF, 8u) << "vertex count";
            // The record stores twice the index after the last vertex: (0 + 8) x 2 = 16.
            EXPECT_EQ(model[i].w0 & 0xFF, 16u) << "loaded at 0-7";
            const Vtx* v = reinterpret_cast<const Vtx*>(model[i].w1);
            s32 corners = 0;
            for (s32 k = 0; k < 8; k++) {
                // The matrix scales by 1/16, so 10240 spans one block of 640 and 2000 makes the
                // box 125 high.
                const bool xs = v[k].x == 0 || v[k].x == 10240;
                const bool ys = v[k].y == 0 || v[k].y == 2000;
                const bool zs = v[k].z == 0 || v[k].z == 10240;
                EXPECT_TRUE(xs && ys && zs) << k;
                // Each corner sets its own bit: 1 for x, 2 for y and 4 for z, added to make the
                // bit number. A repeated corner would leave another bit unset and the mask short
                // of 0xFF.
                corners |= 1 << ((v[k].x != 0) + 2 * (v[k].y != 0) + 4 * (v[k].z != 0));
            }
            EXPECT_EQ(corners, 0xFF) << "all eight corners of the box";
            step = 2;
        } else if (step == 2 && op == 0x03) {
            EXPECT_EQ(model[i].w0 & 0xFFFF, 0u);
            // The cull range is stored doubled as well, so 14 means the last vertex is 7.
            EXPECT_EQ(model[i].w1, 14u);
            step = 3;
        } else if (step == 3 && model[i].w0 == 0xD9FFFFFFu && model[i].w1 == 0x30000u) step = 4;
        else if (step == 4 && model[i].w0 == 0xDE000000u && model[i].w1 == 0x0A000000u) step = 5;
    }
    EXPECT_EQ(step, 5);
    for (u64 m : models) EXPECT_EQ(m, models[0]);
}

TEST_F(FieldDrawLists, SeaBlocksGetBeachColourAndScroll) {
    town(3, 3);
    lists(3, 3, true);
    field_->kind(2, 1, 0x800);
    player_at(block_centre(1, 1));
    play()->frame_counter = 40;
    Field_Draw_actor* d = drawer();
    draw(d);
    const aFD_marine_info& m = d->marine;

    const std::vector<u64> beach = bound(bg_, 12);
    ASSERT_EQ(beach.size(), 1u) << "one sea block";
    const Gfx* b = reinterpret_cast<const Gfx*>(beach[0]);
    EXPECT_EQ(b[0].w0, 0xFB000000u);
    // Red, green, blue and alpha are packed from the top byte down, with alpha fixed at 255.
    EXPECT_EQ(b[0].w1, ((u64)m.beach_r << 24) | ((u64)m.beach_g << 16) | ((u64)m.beach_b << 8) | 255u);
    EXPECT_EQ(b[1].w0, 0xDF000000u);
    // The beach comes before the sea block's ground: entry 5 is block (2, 1).
    size_t at_beach = 0, at_ground = 0;
    // Opaque list 5 belongs to block (2, 1), as 1 x 3 + 2 = 5. If its ground were missing,
    // at_ground would stay 0 and the order check would fail.
    for (size_t i = 0; i < bg_.size(); i++) {
        if (bg_[i].w0 == 0xDB060030u) at_beach = i;
        if (bg_[i].w0 == 0xDB060028u && bg_[i].w1 == opa(5)) at_ground = i;
    }
    EXPECT_LT(at_beach, at_ground);

    const std::vector<u64> first = bound(xlu_rec_, 11), second = bound(xlu_rec_, 13);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Tile 0 at (0, 2A) 32 x 32; tile 1 at (0, 2B), 32 x 64 in the first and
    // 32 x 32 in the second.
    auto y_of = [](const Gfx& g) { return (u32)((g.w1 >> 11) & 0x1FFF); };
    auto h_of = [](const Gfx& g) { return (u32)(g.w1 & 0x7FF) + 1; };
    auto x_of = [](const Gfx& g) { return (u32)((g.w0 >> 11) & 0x1FFF); };
    auto w_of = [](const Gfx& g) { return (u32)(g.w0 & 0x7FF) + 1; };
    const Gfx* s1 = reinterpret_cast<const Gfx*>(first[0]);
    const Gfx* s2 = reinterpret_cast<const Gfx*>(second[0]);
    for (const Gfx* s : {s1, s2}) {
        EXPECT_EQ((s[0].w1 >> 24) & 7, 0u) << "tile 0";
        EXPECT_EQ(x_of(s[0]), 0u);
        EXPECT_EQ(y_of(s[0]), (u32)(2 * m.scroll_a) & 0x1FFF);
        EXPECT_EQ(w_of(s[0]), 32u);
        EXPECT_EQ(h_of(s[0]), 32u);
        EXPECT_EQ((s[1].w1 >> 24) & 7, 1u) << "tile 1";
        EXPECT_EQ(x_of(s[1]), 0u);
        EXPECT_EQ(y_of(s[1]), (u32)(2 * m.scroll_b) & 0x1FFF);
        EXPECT_EQ(w_of(s[1]), 32u);
    }
    EXPECT_EQ(h_of(s1[1]), 64u);
    EXPECT_EQ(h_of(s2[1]), 32u);
    // Guards the checks above: with a scroll of 0, a tile that ignored the scroll would still
    // match.
    EXPECT_NE(m.scroll_b, 0) << "frame 40 is off the wave's rest";
}

TEST_F(FieldDrawLists, MaterialAnimationAndRoomColourByBlockAndFieldKind) {
    town(3, 3);
    lists(3, 3, false);
    // Static, because the block keeps pointers to this data and the field is released in TearDown,
    // after the test body's locals are gone.
    static EVW_ANIME_SCROLL own_scroll = {3, 4, 16, 16};
    static Evw_Anime own[1] = {{-2, 0, EVW_ANIME_TYPE_SCROLL1, {}, &own_scroll}};
    field_->block_info(2, 2).tex_anim = own;
    field_->block_info(2, 2).tex_anim_num = 1;
    player_at(block_centre(1, 1));
    play()->frame_counter = 10;
    Field_Draw_actor* d = drawer();
    for (u8 kind = 0; kind < 4; kind++) {
        common_data.field_type = kind;
        // There is no move between the kinds, so the field type has to be read at draw time.
        draw(d);
        // The river's flow (segment 8) on every block but the one with its
        // own animation (segment 9).
        const std::vector<u64> river = bound(bg_, 8);
        ASSERT_EQ(river.size(), 8u) << (int)kind;
        EXPECT_EQ(bound(bg_, 9).size(), 1u) << (int)kind;
        // The flow: layer one steps (+1, -1), layer two (-1, -2) per frame.
        const Gfx* flow = reinterpret_cast<const Gfx*>(river[0]);
        // At frame 10, x is stored as it is, so the second layer's -10 wraps to 8182. y is stored
        // with its sign turned, so -1 and -2 a frame read back as 10 and 20.
        EXPECT_EQ((flow[0].w0 >> 11) & 0x1FFF, 10u);
        EXPECT_EQ((flow[0].w1 >> 11) & 0x1FFF, 10u);
        EXPECT_EQ((flow[1].w0 >> 11) & 0x1FFF, (u32)-10 & 0x1FFF);
        EXPECT_EQ((flow[1].w1 >> 11) & 0x1FFF, 20u);
        s32 room = 0;
        // The room colour record is counted over the whole draw: one for each of the nine blocks
        // in kinds 1 and 2, none in kinds 0 and 3.
        for (const Gfx& g : bg_) room += (g.w0 == 0xFA000080u) ? 1 : 0;
        EXPECT_EQ(room, kind == 1 || kind == 2 ? 9 : 0) << "field kind " << (int)kind;
    }
}

TEST_F(FieldDrawLists, FarViewAddsBlocksBeyondTheNine) {
    town(5, 5);
    lists(5, 5, false);
    player_at(block_centre(2, 2));
    Field_Draw_actor* d = drawer();
    far_view.armed = true;
    // Three of these are already among the nine around block (2, 2), and (7, 7) lies outside the 5
    // x 5 field, so four remain.
    far_view.blocks = {{2, 2}, {3, 3}, {1, 2}, {0, 2}, {2, 4}, {4, 0}, {7, 7}, {3, 0}};
    far_view.answer = (s32)far_view.blocks.size();
    draw(d);
    std::vector<u64> want;
    const s32 nine[9][2] = {{1, 3}, {2, 3}, {3, 3}, {1, 2}, {2, 2}, {3, 2}, {1, 1}, {2, 1}, {3, 1}};
    for (const auto& b : nine) want.push_back(opa(b[1] * 5 + b[0]));
    // The extra blocks follow the nine in the order the layout gave them, each numbered z x 5 + x.
    for (s32 i : {2 * 5 + 0, 4 * 5 + 2, 0 * 5 + 4, 0 * 5 + 3}) want.push_back(opa(i));
    EXPECT_EQ(bound(bg_, 10), want) << "neighbours and blocks outside the field are left out";

    // A layout answering more than it may: 40 at most are read.
    far_view.blocks.assign(40, {0, 0});
    far_view.answer = 45;
    draw(d);
    EXPECT_EQ(bound(bg_, 10).size(), 9u + 40u);
}

}  // namespace
