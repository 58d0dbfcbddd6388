// Water, steam and lit pieces: the lion's and sprinkler's levels against
// tools/room_play_timelines.py, their draw, the kiddie pool's colours, the
// lawnmower's grass, the lit miniatures' palette blocks, the steam and the
// cake's flames across the counter's wrap.
#include "kind_rig.h"
#include "frame/brevik.h"
#include "graphics/m_rcp.h"
#include "services/m_debug.h"
#include "pi_test.h"

#include <cstring>
#include <fstream>
#include <sstream>

// Runs single furniture records through their construct, step, touch, draw and remove calls on the
// shared rig and checks what each leaves behind: record fields, sounds, effects, arena space and
// the raw command words added to the draw lists. Looping sounds are caught by pointing
// aMR_sound_pos at a recorder, so that global must be restored after each test. Drawing depends on
// the record's made flag: 1 reads the play counter and 0 the game counter, and tests set the two
// differently to tell which was used. The fountain levels are not written down here but come from
// a script run during the test.
extern Gfx int_mep_lion_on_model[128];
extern Gfx int_mep_lion_onT_model[128];
extern Gfx int_mep_lion_alphaT_model[128];
extern Gfx int_tix_sprinkler_bodyT_model[128];
extern Gfx int_tix_sprinkler_water_model[128];
extern Gfx heto_kpool_t_model[128];
extern Gfx heto_kpool_w_model[128];
extern Gfx heto_kpool_model[128];
extern Gfx int_tix_lawnmower_bodyT_model[128];
extern Gfx int_tix_lawnmower_grass_model[128];
extern u16 int_mep_tailor_off_pal[16];
extern u16 int_mep_tailor_on_pal[16];
extern u16 int_mep_tent_off_pal[16];
extern u16 int_mep_tent_on_pal[16];
extern Gfx int_mep_tent_green_on_model[128];
extern Gfx int_mep_tent_light_offT_model[128];
extern void* const fTSW_texture_table[2];
extern u8 int_dov_bdcake01_a_candol1_TA_tex_txt[512];
extern u8 int_dov_bdcake01_a_candol2_TA_tex_txt[512];
extern u8 int_dov_bdcake01_b_candol1_TA_tex_txt[512];
extern u8 int_dov_bdcake01_b_candol2_TA_tex_txt[512];
extern Gfx int_dov_bdcake01_on_model[128];
extern Gfx int_dov_bdcake01_off_model[128];

using namespace room_test;

namespace {

// One captured call of aMR_sound_pos, without its position. The unnamed namespace keeps it apart
// from the struct of the same name in the toy tests.
struct LoopSound {
    s32 key;
    u8 num;
};
// The recorder is a plain function and cannot carry test state, so its calls go into this one
// static vector. It outlives each test, which is why SetUp clears it.
std::vector<LoopSound>& water_loops() {
    static std::vector<LoopSound> v;
    return v;
}
void rec_water_loop(s32 key, u8 num, const xyz_t*) { water_loops().push_back({key, num}); }

u32 f32_bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

using Cmds = std::vector<Gfx>;

// Only the low 32 bits of w0 count, while w1 is compared in full because it can hold an address.
bool same(const Gfx& g, u32 w0, u64 w1) { return (u32)g.w0 == w0 && g.w1 == w1; }

class RoomWater : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        water_loops().clear();
        aMR_sound_pos = rec_water_loop;
        // The floor sound index is global and decides whether the lawnmower shows grass, so every
        // test starts and ends with 0.
        common_data.floor_se_idx = 0;
    }
    void TearDown() override {
        aMR_sound_pos = sAdo_OngenPos;
        common_data.floor_se_idx = 0;
        // The debug registers outlive the test that sets them. The pointer is checked first
        // because it may still be null when no test has created them.
        if (debug_mode != nullptr) std::memset(debug_mode->r, 0, sizeof(debug_mode->r));
        KindRig::TearDown();
    }
    THA_GA* xlu() { return gfx_buf_translucent(play()->game.graph); }
    // The commands a draw appends to the opaque and translucent lists.
    std::pair<Cmds, Cmds> draw(Ftr_record* p) {
        // Both list heads are noted before the draw moves them; whatever lies between the old and
        // new head is what the draw added. An empty vector means that it wrote nothing to that
        // list.
        const Gfx* o = THA_GA_getHeadPtr(opa());
        const Gfx* x = THA_GA_getHeadPtr(xlu());
        func(p->name)->dw(p, room_actor_, play(), bank_);
        return {Cmds(o, static_cast<const Gfx*>(THA_GA_getHeadPtr(opa()))),
                Cmds(x, static_cast<const Gfx*>(THA_GA_getHeadPtr(xlu())))};
    }
    void contact(s32 found, s32 part) {
        room_actor_->contact[0].found = found;
        room_actor_->contact[0].part = part;
    }
    // Compares three commands, so both pointers must lead to lists at least that long. Index i in
    // a failure is the command that differs.
    static void expect_list(const Gfx* list, const Gfx* want) {
        for (s32 i = 0; i < 3; i++) {
            EXPECT_EQ(list[i].w0, want[i].w0) << i;
            EXPECT_EQ(list[i].w1, want[i].w1) << i;
        }
    }
};

// One scenario from the model: the piece, its saved switch, whether it is quiet, the frames on
// which it is touched, and the line expected for each frame.
struct Script {
    std::string name;
    u16 index = 0;
    u8 on = 0;
    bool quiet = false;
    std::vector<s32> touches;
    std::vector<std::string> lines;  // "N LEVEL WORK0 LOOP TOGGLE"
};

// Runs the model tool into a scratch file and reads it back. A "script" line opens a scenario, and
// the "fountain_" lines bearing its name are its expected frames; other lines are skipped.
std::vector<Script> fountain_model() {
    std::vector<Script> out;
    pi_test::ScratchDir dir;
    // ASSERT cannot be used in a function that returns a value. If the tool fails, the list stays
    // short and the caller's check for four scripts stops the test.
    EXPECT_EQ(pi_test::run_tool("room_play_timelines.py", {dir.file("t.txt")}), 0);
    std::ifstream in(dir.file("t.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "script") {
            Script s;
            // Read as s32 first, because extracting into a u8 would take the character and turn
            // "0" into 48.
            s32 on = 0, quiet = 0;
            words >> s.name >> s.index >> on >> quiet;
            s.on = (u8)on;
            s.quiet = quiet != 0;
            for (s32 t; words >> t;) s.touches.push_back(t);
            out.push_back(s);
        } else if (name.rfind("fountain_", 0) == 0 && !out.empty() && name == "fountain_" + out.back().name) {
            std::string rest;
            std::getline(words, rest);
            // The remainder begins with the blank after the name; it is cut off so that the line
            // equals the text built for each frame.
            out.back().lines.push_back(rest.substr(1));
        }
    }
    return out;
}

}  // namespace

TEST_F(RoomWater, LionAndSprinklerLevelsFollowTheModelFrameByFrame) {
    const std::vector<Script> scripts = fountain_model();
    ASSERT_EQ(scripts.size(), 4u);
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        // Guards the lookup of lines[n - 1] below, which needs all 120 entries.
        ASSERT_EQ(s.lines.size(), 120u);
        Ftr_record p = piece(s.index, s.on);
        p.state = s.quiet ? 13 : 0;
        ct(&p);
        const u8 loop_num = s.index == 1033 ? 74 : 91;
        for (s32 n = 1; n <= 120; n++) {
            // Both recorders are emptied every frame, so the counts compared below belong to this
            // one step.
            clear_records();
            water_loops().clear();
            // Written anew each frame, so a touch lasts for a single step even if the step did not
            // clear the flag.
            p.switch_changed = std::find(s.touches.begin(), s.touches.end(), n) != s.touches.end() ? 1 : 0;
            step(&p);
            for (const LoopSound& l : water_loops()) EXPECT_EQ(l.num, loop_num);
            // A dash stands for a frame without a switch sound, as in the model's lines; otherwise
            // the sound number takes its place.
            std::string toggle = "-";
            if (!sounds().empty()) toggle = std::to_string(sounds().back().num);
            EXPECT_LE(sounds().size(), 1u);
            std::ostringstream got;
            got << n << " " << f32_bits(p.fwork0) << " " << p.work0 << " " << water_loops().size() << " " << toggle;
            // Stops at the first frame that differs, since each level builds on the one before and
            // all later frames would differ too.
            ASSERT_EQ(got.str(), s.lines[n - 1]) << "frame " << n;
        }
    }
}

TEST_F(RoomWater, FountainSavesTheStateItFadesTo) {
    for (u16 index : {1033, 1258}) {
        SCOPED_TRACE(index);
        Ftr_record p = piece(index, 1);
        ct(&p);
        touch(&p);
        step(&p);
        // work0 is the state being faded to and fwork0 the level on the way there. Right after the
        // touch the target is already 0 while the level is still above it.
        EXPECT_EQ(p.work0, 0);
        EXPECT_GT(p.fwork0, 0.0f);
        dt(&p);
        // Removing the piece in the middle of the fade saves the target, not the level. A save
        // that went by the level above 0 would bring the fountain back switched on.
        EXPECT_EQ(p.switch_on, 0);
        Ftr_record again = piece(index, p.switch_on);
        ct(&again);
        EXPECT_EQ(again.fwork0, 0.0f);
    }
}

TEST_F(RoomWater, FountainsDrawTheirLevelColourAndScroll) {
    // The level is cut to a whole number in the low byte of the colour: 57.9 gives 0x39 = 57 and
    // 3.5 gives 3. With made 0 the level is ignored and a fixed value is drawn, 0x9C for the lion
    // and 0x64 for the sprinkler.
    const struct {
        u16 index;
        s16 made;
        f32 level;
        u32 frame;
        u32 colour_w0;
        u64 colour_w1;
    } cases[] = {
        {1033, 1, 57.9f, 3, 0xFA000039u, 0xFFFFFF7Fu},
        {1033, 0, 57.9f, 3, 0xFA00009Cu, 0xFFFFFF7Fu},
        {1033, 0, 0.0f, 0x80000001u, 0xFA00009Cu, 0xFFFFFF7Fu},
        {1258, 1, 100.0f, 7, 0xFB000000u, 0x00B4FF64u},
        {1258, 1, 3.5f, 7, 0xFB000000u, 0x00B4FF03u},
        {1258, 0, 3.5f, 0xFFFFFFF0u, 0xFB000000u, 0x00B4FF64u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " made " << c.made << " frame " << c.frame);
        Ftr_record p = piece(c.index, 1);
        p.made = c.made;
        p.fwork0 = c.level;
        // The counter that should not be read gets 99, so a draw that uses the wrong one produces
        // a different scroll list.
        play()->frame_counter = c.made == 1 ? (s32)c.frame : 99;
        play()->game.frame_counter = c.made == 1 ? 99u : c.frame;
        const auto [o, x] = draw(&p);
        const bool lion = c.index == 1033;
        ASSERT_EQ(o.size(), lion ? 3u : 2u);
        ASSERT_EQ(x.size(), 4u);
        EXPECT_EQ((u32)o[0].w0, 0xDA380003u);
        // Both lists must load the same matrix, or the water would be drawn away from its body.
        EXPECT_EQ(x[0].w1, o[0].w1);
        EXPECT_EQ(o[1].w1, gfx_addr(lion ? int_mep_lion_on_model : int_tix_sprinkler_bodyT_model));
        if (lion) {
            EXPECT_EQ(o[2].w1, gfx_addr(int_mep_lion_onT_model));
        }
        EXPECT_EQ((u32)x[1].w0, c.colour_w0);
        EXPECT_EQ(x[1].w1, c.colour_w1);
        EXPECT_EQ((u32)x[2].w0, 0xDB060020u);
        EXPECT_EQ(x[3].w1, gfx_addr(lion ? int_mep_lion_alphaT_model : int_tix_sprinkler_water_model));
        // The command before the water model carries the address of the scroll list in w1, so the
        // list is read through it.
        const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(x[2].w1));
        const u32 f = c.frame;
        // The offsets are worked out unsigned and cut to 13 bits. At frame 3 the lion's first
        // texture gets 8189 and 12. At frame 7 the sprinkler gets 8192 - 70 = 8122, and at
        // 0xFFFFFFF0 the product wraps to give 160.
        const Gfx* want =
            lion ? two_tex_scroll_selkor(play()->game.graph, 0, (s32)((0u - f) & 0x1FFF), (s32)((4u * f) & 0x1FFF), 8,
                                         8, 1, (s32)(f & 0x1FFF), (s32)((4u * f) & 0x1FFF), 8, 8)
                 : two_tex_scroll_selkor(play()->game.graph, 0, 0, 0, 16, 16, 1, 0, (s32)((0u - 10u * f) & 0x1FFF),
                                         16, 16);
        expect_list(list, want);
    }
}

TEST_F(RoomWater, KiddiePoolColoursTakeTheDebugRegistersModulo256) {
    for (s16 tune : {0, 1, -1}) {
        SCOPED_TRACE(tune);
        new_Debug_mode();
        ASSERT_NE(debug_mode, nullptr);
        // Nine registers, one for each colour component checked below, are all shifted by the same
        // amount.
        for (s32 i = 0; i < 9; i++) debug_mode->r[1103 + i] = tune;
        Ftr_record p = piece(1190);
        const auto [o, x] = draw(&p);
        ASSERT_GE(o.size(), 2u);
        EXPECT_EQ((u32)o[0].w0, 0xDA380003u);
        EXPECT_EQ(o[1].w1, gfx_addr(heto_kpool_t_model));
        // Adds the register and keeps the low byte, so 255 + 1 becomes 0 and 0 - 1 becomes 255.
        // Without the mask a component would spill into its neighbour in the packed word.
        auto b = [tune](u32 v) { return (u32)((s32)v + tune) & 0xFF; };
        ASSERT_GE(x.size(), 5u);
        EXPECT_EQ((u32)x[0].w0, 0xDA380003u);
        EXPECT_EQ((u32)x[1].w0, 0xFA000000u | b(160));
        EXPECT_EQ(x[1].w1, (u64)(b(55) << 24 | b(255) << 16 | b(255) << 8 | b(200)));
        EXPECT_EQ((u32)x[2].w0, 0xFB000000u);
        EXPECT_EQ(x[2].w1, (u64)(b(0) << 24 | b(155) << 16 | b(205) << 8 | b(255)));
        // The two models are counted from the end, as the number of commands between the colours
        // and them is left open.
        EXPECT_EQ(x[x.size() - 2].w1, gfx_addr(heto_kpool_w_model));
        EXPECT_EQ(x[x.size() - 1].w1, gfx_addr(heto_kpool_model));
    }
}

TEST_F(RoomWater, LawnmowerShowsGrassOnlyWhenPushedFromBehindOverTheGrassCarpets) {
    // Each failing row changes one thing in a case that works: the floor, the contact, the state
    // or the side. Grass needs floor 26 or 48, a contact found, a state from 1 to 4 and part 0.
    const struct {
        u8 floor;
        s32 found;
        s16 state;
        s32 part;
        bool grass;
    } cases[] = {
        {26, 1, 3, 0, true},   {48, 1, 1, 0, true},   {48, 1, 4, 0, true},   {26, 1, 2, 0, true},
        {85, 1, 3, 0, false},  {25, 1, 3, 0, false},  {26, 0, 3, 0, false},  {26, 1, 5, 0, false},
        {26, 1, 0, 0, false},  {26, 1, 3, 2, false},  {26, 1, 3, 1, false},  {26, 1, 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (s32)c.floor << " " << c.found << " " << c.state << " " << c.part);
        // Floor and contact are set before the step because the mower reads them from shared data,
        // not from its own record.
        common_data.floor_se_idx = c.floor;
        contact(c.found, c.part);
        Ftr_record p = piece(1272);
        ct(&p);
        p.state = c.state;
        step(&p);
        if (!c.grass) {
            EXPECT_EQ(p.fwork0, 0.0f);
            continue;
        }
        // One step adds 0.04, so full grass takes 25 steps. The 300 that follow check that the
        // level stops at exactly 1 and does not run past it.
        EXPECT_FLOAT_EQ(p.fwork0, 0.04f);
        for (s32 i = 0; i < 300; i++) step(&p);
        EXPECT_EQ(p.fwork0, 1.0f);
        // The push stops: the grass fades out.
        p.state = 0;
        step(&p);
        // The fade out uses the same step size, 1 - 0.04 = 0.96, and likewise has to stop at
        // exactly 0.
        EXPECT_FLOAT_EQ(p.fwork0, 0.96f);
        for (s32 i = 0; i < 300; i++) step(&p);
        EXPECT_EQ(p.fwork0, 0.0f);
    }
}

TEST_F(RoomWater, LawnmowerDrawsItsGrassWithTheLevelAsAlpha) {
    Ftr_record p = piece(1272);
    p.fwork0 = 0.5f;
    play()->frame_counter = 12;
    const auto [o, x] = draw(&p);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[1].w1, gfx_addr(int_tix_lawnmower_bodyT_model));
    ASSERT_EQ(x.size(), 4u);
    EXPECT_EQ((u32)x[1].w0, 0xDB060020u);
    EXPECT_EQ((u32)x[2].w0, 0xFA0000FFu);
    // The low byte is the level times 255, cut to a whole number: 0.5 * 255 = 127.5 gives 0x7F.
    // The scroll at frame 12 is -10 * 12 = -120.
    EXPECT_EQ(x[2].w1, (u64)0x78FFB47Fu);
    EXPECT_EQ(x[3].w1, gfx_addr(int_tix_lawnmower_grass_model));
    const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(x[1].w1));
    expect_list(list, two_tex_scroll_selkor(play()->game.graph, 0, 0, 0, 16, 16, 1, 0, -120, 16, 16));
    // A preview on a counter of many days: the offset wraps, nothing overflows.
    p.made = 0;
    // Ten times this value does not fit in a signed 32-bit number. In unsigned arithmetic it
    // wraps, and the offset comes out as 160.
    play()->game.frame_counter = 0x7FFFFFF0u;
    const Cmds late = draw(&p).second;
    ASSERT_EQ(late.size(), 4u);
    const Gfx* wrapped = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(late[1].w1));
    expect_list(wrapped, two_tex_scroll_selkor(play()->game.graph, 0, 0, 0, 16, 16, 1, 0,
                                               (s32)((0u - 10u * 0x7FFFFFF0u) & 0x1FFF), 16, 16));
}

TEST_F(RoomWater, LitMiniaturesOwnTheirPaletteBlockAndFadeInTenFrames) {
    for (u16 i = 0; i < 16; i++) {
        // The top bit differs between the off and on palettes, and the tent has it the other way
        // round from the tailor, so the test can see which palette that bit comes from.
        int_mep_tailor_off_pal[i] = (u16)(0x8000 | i);
        int_mep_tailor_on_pal[i] = (u16)(0x7FFF - i);
        int_mep_tent_off_pal[i] = (u16)i;
        int_mep_tent_on_pal[i] = (u16)(0x8000 | (31 << 10));
    }
    const struct {
        u16 index;
        const u16* off;
        const u16* on;
        const Gfx* first;
        const Gfx* last;
        size_t models;
    } kinds[] = {{1073, int_mep_tailor_off_pal, int_mep_tailor_on_pal, nullptr, nullptr, 3},
                 {1259, int_mep_tent_off_pal, int_mep_tent_on_pal, int_mep_tent_green_on_model,
                  int_mep_tent_light_offT_model, 4}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.index);
        const u32 free_before = brevik_GetTotalFreeSize();
        Ftr_record p = piece(k.index, 1);
        ct(&p);
        ASSERT_NE(p.work_ptr, nullptr);
        EXPECT_EQ((uintptr_t)p.work_ptr % 32, 0u);
        EXPECT_LT(brevik_GetTotalFreeSize(), free_before);
        // Points into the piece's live block, so the later checks see the fade without fetching it
        // again. It must not be read after dt has released the block.
        const u16* pal = static_cast<const u16*>(p.work_ptr);
        EXPECT_EQ(p.fwork0, 1.0f);
        // The top bit is taken from the off palette and the other 15 bits from the on palette. For
        // the tailor's entry 5, 0x8005 and 0x7FFA give 0xFFFA; for the tent's, 0x0005 and 0xFC00
        // give 0x7C00.
        for (s32 i = 0; i < 16; i++) EXPECT_EQ(pal[i], (u16)((k.off[i] & 0x8000) | (k.on[i] & 0x7FFF))) << i;
        const auto [o, x] = draw(&p);
        // A matrix, the palette address and then the models: three for the tailor and four for the
        // tent.
        ASSERT_EQ(o.size(), 2 + k.models);
        EXPECT_TRUE(x.empty());
        EXPECT_TRUE(same(o[1], 0xDB060020u, gfx_addr(p.work_ptr)));
        if (k.first != nullptr) {
            EXPECT_EQ(o[2].w1, gfx_addr(k.first));
            EXPECT_EQ(o.back().w1, gfx_addr(k.last));
        }
        // Off: the first step already 0.1 along, the off palette on the tenth.
        touch(&p);
        EXPECT_FLOAT_EQ(p.fwork0, 0.9f);
        // With the step made by the touch this is nine, so the palette must still differ from the
        // off one; the next step is the tenth and has to match it exactly.
        for (s32 i = 0; i < 8; i++) step(&p);
        EXPECT_NE(std::memcmp(pal, k.off, 32), 0);
        step(&p);
        for (s32 i = 0; i < 16; i++) EXPECT_EQ(pal[i], k.off[i]) << i;
        dt(&p);
        EXPECT_EQ(p.work_ptr, nullptr);
        EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    }
}

TEST_F(RoomWater, LitMiniatureWithoutABlockShowsItsOffPaletteAndAPreviewTakesNone) {
    // The arena full: the piece has no block and draws its off palette.
    std::vector<void*> taken;
    // Takes blocks of each size until none is left, then halves the size, from 1 MiB down to 16
    // bytes, so that the small gaps are used up as well.
    for (u32 size = 1u << 20; size >= 16; size /= 2)
        while (void* b = brevik_malloc_align(size, 16)) taken.push_back(b);
    Ftr_record p = piece(1073, 1);
    ct(&p);
    EXPECT_EQ(p.work_ptr, nullptr);
    // Stepping, drawing and removing must all cope with a null block. The piece is switched on,
    // but with nowhere to blend a palette it shows the off one.
    step(&p);
    EXPECT_TRUE(same(draw(&p).first[1], 0xDB060020u, gfx_addr(int_mep_tailor_off_pal)));
    dt(&p);
    // The arena has to be given back before the free size is measured for the preview; if it
    // stayed full, the preview could not have taken a block anyway.
    for (void* b : taken) brevik_free(b);

    // A catalog preview (made 0, never removed) takes nothing from the arena
    // and shows its switch's palette.
    for (u16 i = 0; i < 16; i++) {
        // Every entry is 1 when off and 2 when on, so looking at a single one tells which palette
        // was used.
        int_mep_tent_off_pal[i] = 1;
        int_mep_tent_on_pal[i] = 2;
    }
    const u32 free_before = brevik_GetTotalFreeSize();
    Ftr_record preview = piece(1259, 1);
    // Set before ct, because that is where the piece decides whether to take a block.
    preview.made = 0;
    ct(&preview);
    // There is a palette to draw although the free size did not move, so it lies outside the
    // arena, and dt must not hand it back there.
    ASSERT_NE(preview.work_ptr, nullptr);
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
    EXPECT_EQ(static_cast<const u16*>(preview.work_ptr)[5], 2);
    EXPECT_EQ(draw(&preview).first[1].w1, gfx_addr(preview.work_ptr));
    dt(&preview);
    EXPECT_EQ(brevik_GetTotalFreeSize(), free_before);
}

TEST_F(RoomWater, BarbecueAndStewSteamOnTheirFrameMultiplesAndNeverWhileQuiet) {
    const struct {
        u16 index;
        u8 loop;
        s32 every;
        f32 rise;
        s16 arg;
    } kinds[] = {{1185, 85, 16, 30.0f, 9}, {1280, 84, 8, 15.0f, 10}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.index);
        clear_records();
        water_loops().clear();
        Ftr_record p = piece(k.index);
        ct(&p);
        std::vector<s32> steam_frames;
        // Starts at 5, which is no multiple of either interval, so steam on the first step would
        // be noticed. The barbecue should steam at 16, 32, 48 and 64, and the stew at every
        // multiple of 8 from 8 to 64.
        for (s32 f = 5; f < 70; f++) {
            play()->frame_counter = f;
            const size_t before = effects().size();
            step(&p);
            if (effects().size() != before) steam_frames.push_back(f);
        }
        std::vector<s32> want;
        for (s32 f = 5; f < 70; f++)
            if (f % k.every == 0) want.push_back(f);
        EXPECT_EQ(steam_frames, want);
        ASSERT_FALSE(effects().empty());
        const Effect& e = effects()[0];
        EXPECT_EQ(e.kind, 113);
        EXPECT_EQ(e.pos.y, p.position.y + k.rise);
        EXPECT_EQ(e.pos.x, p.position.x);
        EXPECT_EQ(e.arg0, k.arg);
        EXPECT_EQ(e.angle, 0);
        // Frames 5 to 69 are 65 steps, and each one asks for the loop sound once, whether or not
        // it steams.
        EXPECT_EQ(water_loops().size(), 65u);
        EXPECT_EQ(water_loops()[0].num, k.loop);
        clear_records();
        water_loops().clear();
        for (s16 s : {12, 13, 14, 15}) {
            p.state = s;
            // 32 is a multiple of both 16 and 8, so only the quiet state can be what holds the
            // steam back.
            play()->frame_counter = 32;
            step(&p);
        }
        EXPECT_TRUE(effects().empty());
        EXPECT_TRUE(water_loops().empty());
    }
}

TEST_F(RoomWater, StewPotTextureTurnsEverySixFrames) {
    // The texture is the counter divided by 6, odd or even: 5 gives 0, 6 gives 1 and 12 gives 0
    // again. 0xFFFFFFFA divided as unsigned is 715827881, which is odd, so texture 1.
    const struct {
        s16 made;
        u32 frame;
        s32 texture;
    } cases[] = {{1, 0, 0}, {1, 5, 0}, {1, 6, 1}, {1, 11, 1}, {1, 12, 0}, {0, 0xFFFFFFFAu, 1}, {0, 6, 1}};
    for (const auto& c : cases) {
        Ftr_record p = piece(1280);
        p.made = c.made;
        play()->frame_counter = c.made == 1 ? (s32)c.frame : 0;
        play()->game.frame_counter = c.made == 1 ? 0u : c.frame;
        const Cmds o = draw(&p).first;
        ASSERT_EQ(o.size(), 5u);
        EXPECT_TRUE(same(o[1], 0xDB060020u, gfx_addr(fTSW_texture_table[c.texture]))) << c.frame;
    }
}

TEST_F(RoomWater, CakeFlamesKeepAlternatingAcrossTheCounterWrap) {
    Ftr_record p = piece(127);
    p.work0 = 5;
    ct(&p);
    EXPECT_EQ(p.work0, 0);
    // As a signed 16-bit value this is -2, two steps before the counter passes from 0xFFFF to 0.
    p.work0 = (s16)0xFFFE;
    const u8* a_odd = int_dov_bdcake01_a_candol1_TA_tex_txt;
    const u8* a_even = int_dov_bdcake01_a_candol2_TA_tex_txt;
    std::vector<u16> counters;
    std::vector<bool> even_flames;
    for (s32 i = 0; i < 4; i++) {
        const Cmds x = draw(&p).second;
        ASSERT_EQ(x.size(), 6u);
        EXPECT_EQ((u32)x[0].w0, 0xDB060020u);
        EXPECT_EQ((u32)x[1].w0, 0xDB060024u);
        EXPECT_EQ((u32)x[2].w0, 0xDA380003u);
        EXPECT_EQ(x[3].w1, gfx_addr(int_dov_bdcake01_on_model));
        EXPECT_EQ(x[5].w1, gfx_addr(int_dov_bdcake01_off_model));
        // The two candle groups use opposite pictures: when the first shows its candol2 texture,
        // the second shows its candol1, and the other way round.
        const bool even = x[0].w1 == gfx_addr(a_even);
        EXPECT_EQ(x[0].w1, gfx_addr(even ? a_even : a_odd));
        EXPECT_EQ(x[1].w1, gfx_addr(even ? int_dov_bdcake01_b_candol1_TA_tex_txt
                                         : int_dov_bdcake01_b_candol2_TA_tex_txt));
        // Stored before the step, so each counter is paired with the flames that were drawn for
        // it.
        counters.push_back((u16)p.work0);
        even_flames.push_back(even);
        step(&p);
    }
    EXPECT_EQ(counters, (std::vector<u16>{0xFFFE, 0xFFFF, 0, 1}));
    // 0xFFFF read as signed is -1, and -1 % 2 is -1 in C++, not 1. The flames must still count it
    // as odd, or two equal pictures would follow each other at the wrap.
    EXPECT_EQ(even_flames, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(draw(&p).first.empty());
}
