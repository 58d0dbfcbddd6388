// Properties every kind of the first effect set keeps.
#include "effect_scene.h"

#include <string>

using namespace effect_test;

namespace {

struct Ask {
    s32 kind;
    s16 arg_a, arg_b;
};

// Every built kind with arguments that reach its work fields.
const Ask kAsks[] = {
    {0, 0, 0},     {1, 0, 4},    {2, 0, 0},    {4, 0, 0},     {5, 1, 0},    {6, 0, 0},   {7, 0, 0},
    {16, 0, 0},    {17, 0, 0},   {27, 0, 0},   {28, 0, 0},    {31, 9, 0},   {44, 22, 0}, {45, 22, 0},
    {46, 0, 0},    {47, 0, 1},   {49, 0, 0},   {50, 1, 0},    {51, 0, 4},   {52, 0, 1},  {53, 9, 1},
    {54, 22, 0},   {55, 0, 0},   {56, 0, 7},   {57, 12, 1},   {58, 2, 5},   {59, 0, 0x1003}, {60, 0, 0x4002},
    {61, 0, 0},    {62, 0, 3},   {67, 11, 0},  {68, 9, 0},    {69, 4, 0},   {70, 4, 0},  {71, 2, 0},
    {72, 0, 0},    {73, 1, 4},   {75, 0, 1},   {76, 1, 0},    {77, 0, 2},   {78, 9, 0},  {80, 0, 0},
    {82, 11, 4},   {83, 0, 0},   {84, 0, static_cast<s16>(0xC002)}, {95, 5, 1}, {96, 11, 0}, {97, 0, 0},
    {98, 0, 0},    {99, 80, 0},  {106, 0, 0},  {107, 0, 0},   {108, 2119, 0}, {110, 2, 0}, {111, 2, 0},
};

// Season, weather, camera and player are pinned here so that two runs of one kind can differ only
// in what a slot held before.
class Kinds : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        // The field is given pointers into palettes_, so the twelve arrays must outlive field_;
        // TearDown resets the field while they still exist.
        for (s32 i = 0; i < 12; i++) field_->info().pal[i] = palettes_[i];
        place_player({1300, 0, 1300}, 0x3000);
        camera(0x1000, {1300, 0, 1300}, {1300, 200, 1700});
        season(mTM_SEASON_WINTER);
        weather(1);
        build();
        record_requests();
    }
    void TearDown() override {
        EffectScene::TearDown();
        field_.reset();
    }
    // The frames' commands (matrices by their contents) and the requests.
    std::vector<Cmd> run(const Ask& a, u8 stale) {
        // The order matters: slots are initialised first and filled with the stale pattern second,
        // so the pattern is what the request finds. Only effect_specific is filled; the slot's
        // common fields stay as the init left them.
        eEC_InitEffectControlWork();
        for (eEC_Effect& e : eEC_ctrl_work.effects) std::memset(e.effect_specific, stale, sizeof(e.effect_specific));
        requests().clear();
        // Both runs of a kind start from the same random seed and frame counter. Without this, a
        // random speed or a frame-parity choice would make the two lists differ for reasons
        // unrelated to the work bytes.
        sqrand(77);
        play()->frame_counter = 0;
        eEC_request(a.kind, {1310, 15, 1290}, 2, 0x2345, game(), 65535, a.arg_a, a.arg_b);
        std::vector<Cmd> out;
        for (s32 f = 0; f < 24; f++) {
            frame();
            for (const auto& list : {opaque(), translucent()})
                for (const Cmd& c : list) {
                    // This command carries the address of a matrix. Its sixteen words are recorded
                    // in place of the address, so equal matrices at different places in the buffer
                    // compare equal, and equal addresses can't hide different contents.
                    if (c.w0 == 0xDA380003u) {
                        const u32* m = reinterpret_cast<const u32*>(c.w1);
                        for (s32 i = 0; i < 16; i++) out.push_back({c.w0, m[i]});
                    } else {
                        out.push_back(c);
                    }
                }
        }
        // The u16 casts stop a negative argument from sign-extending over its neighbour. For
        // example, arg_a 2 and arg_b -1 pack to 0x2FFFF.
        for (const Request& r : requests())
            out.push_back({static_cast<u32>(r.kind), (static_cast<u64>(static_cast<u16>(r.arg_a)) << 16) |
                                                         static_cast<u16>(r.arg_b)});
        return out;
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
    u16 palettes_[12][16] = {};
};

}  // namespace

// A slot keeps its last occupant's work bytes; what every kind shows and
// asks for must not depend on them.
TEST_F(Kinds, NothingDependsOnAnEarlierOccupantsBytes) {
    for (const Ask& a : kAsks) {
        const auto clean = run(a, 0x00);
        const auto stale = run(a, 0xA5);
        // Guards the comparison below against passing on nothing: one command in each of the 24
        // frames would give exactly 24 entries, so a kind has to add something beyond that.
        EXPECT_GT(clean.size(), 24u) << a.kind;
        EXPECT_TRUE(clean == stale) << "kind " << a.kind;
    }
}

// Each built kind's end-of-life values, as the kind table gives them.
TEST_F(Kinds, EndOfLifeValues) {
    for (const Ask& a : kAsks) {
        const Effect_profile* p = profile_tbl[a.kind];
        const u16 expect_kill = a.kind == 17 ? 65535 : (a.kind == 50 ? 60 : 65534);
        EXPECT_EQ(p->kill_frames, expect_kill) << a.kind;
        EXPECT_EQ(p->chained, a.kind == 16 ? 17 : 255) << a.kind;
        // eEC_NEVER_DIES_BITS is an integer bit pattern, so the float is copied into a u32 and
        // compared bit for bit; memcpy does this without breaking the aliasing rules.
        u32 bits;
        std::memcpy(&bits, &p->death_distance, 4);
        if (a.kind == 1 || a.kind == 50) EXPECT_EQ(bits, eEC_NEVER_DIES_BITS) << a.kind;
        else EXPECT_EQ(p->death_distance, 800.0f) << a.kind;
    }
    // The table's other rows, by their lists.
    EXPECT_EQ(profile_tbl[13]->kill_frames, 72);
    EXPECT_EQ(profile_tbl[13]->chained, 14);
    EXPECT_EQ(profile_tbl[125]->kill_frames, 195);
    EXPECT_EQ(profile_tbl[43]->kill_frames, 65535);
    u32 bits;
    std::memcpy(&bits, &profile_tbl[132]->death_distance, 4);
    EXPECT_EQ(bits, eEC_NEVER_DIES_BITS);
    s32 features = 0;
    for (u8 f : eEC_effect_feature) features += f;
    EXPECT_EQ(features, 27);
    for (s32 k = 0; k < eEC_KIND_NUM; k++) ASSERT_NE(profile_tbl[k], nullptr) << k;
}
