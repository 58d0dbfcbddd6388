// Lamps, mirrors, fires and televisions: the lists each draws and in which
// buffer, the flames' scroll sets against the counter, the skeleton fires'
// billboard flame, the screens' picture sequences against
// tools/tv_screen_oracle.py, their sounds, and the pictures standing still
// under a submenu.
#include "room_fixture.h"
#include "disc_block.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "pi_test.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Draws and moves hand-made furniture records through their kinds' callbacks and checks the result
// as data. The dw helper returns the commands a draw appended to the opaque and translucent lists;
// mv leaves looped sounds in loops() and single ones in the fixture's sounds(). SetUp binds the
// kinds and points the loop function at the recorder before it builds the room, and TearDown
// undoes both. What a draw shows depends on a frame counter: the play's for a record with made at
// 1, the game's for one with made at 0, so tests set the counter before they draw.
#define DISC_MODEL(name) extern Gfx name[128];
// The tests use these lists by address, to recognise the call a draw appended; their contents are
// not looked at.
DISC_MODEL(int_dov_whi_lanp_offT_model)
DISC_MODEL(int_dov_gre_lanp01_offT_model)
DISC_MODEL(int_dov_hal_lanp01_offT_model)
DISC_MODEL(int_dov_bla_lanp_off_model)
DISC_MODEL(int_dov_bla_lanp_offT_model)
DISC_MODEL(int_dov_stove_offT_model)
DISC_MODEL(int_dov_hal_mirror01_on_model)
DISC_MODEL(int_dov_liccamirror_env_model)
DISC_MODEL(int_dov_ratan_mirror_on_model)
DISC_MODEL(int_dov_whi_mirror_on_model)
DISC_MODEL(int_rul_jpn_irori01_on_model)
DISC_MODEL(int_rul_jpn_irori01_onT_model)
DISC_MODEL(int_rul_jpn_irori01_offT_model)
DISC_MODEL(int_rul_kama_danro01_on_model)
DISC_MODEL(int_rul_kama_danrofire_off_model)
DISC_MODEL(int_rul_fire_model)
DISC_MODEL(int_rul_fire1_model)
DISC_MODEL(heto_fireto_model)
DISC_MODEL(int_fol_candle_body_model)
DISC_MODEL(int_fol_candle_fire_model)
DISC_MODEL(int_dov_tv01_on_model)
DISC_MODEL(int_dov_tv01_off_model)
DISC_MODEL(int_dov_tv02_on_model)
DISC_MODEL(int_dov_tv02_off_model)
DISC_MODEL(int_dov_fruittv01_on_model)
DISC_MODEL(int_dov_fruittv01_off_model)
DISC_MODEL(int_baf_snowtv_face_model)
DISC_MODEL(int_baf_snowtv_body_model)
DISC_MODEL(int_pah_turkey_TV_model_b_model)
DISC_MODEL(int_pah_turkey_TV_model_a_model)
#undef DISC_MODEL
extern u8 int_fol_candle_fire1_tex_txt[512];
extern u8 int_fol_candle_fire2_tex_txt[512];
#define SCREENS(stem)                       \
    extern u8 stem##front1_TA_tex_txt[2048]; \
    extern u8 stem##front2_TA_tex_txt[2048]; \
    extern u8 stem##front3_TA_tex_txt[2048]; \
    extern u8 stem##front4_TA_tex_txt[2048];
// The stem ends in an underscore because the macro joins front1 to front4 directly to it, as in
// int_dov_tv01_front1_TA_tex_txt.
SCREENS(int_dov_tv01_)
SCREENS(int_dov_tv02_)
SCREENS(int_dov_fruittv01_)
#undef SCREENS
extern u8 int_baf_snowtv07a_TA_tex_txt[2048];
extern u8 int_baf_snowtv07b_TA_tex_txt[2048];
extern u8 int_baf_snowtv07c_TA_tex_txt[2048];
extern u8 int_baf_snowtv07d_TA_tex_txt[2048];
// These names do not follow the front1 to front4 pattern, so the SCREENS macro cannot declare
// them.
extern u8 int_pah_turkey_TV_f_tex_txt[2048];
extern u8 int_pah_turkey_TV_g_tex_txt[2048];
extern u8 int_pah_turkey_TV_h_tex_txt[2048];
extern u8 int_pah_turkey_TV_i_tex_txt[2048];
// These stay empty unless a SyntheticSkeleton fills them, and
// AFireWithoutItsSkeletonIsBuiltWithoutPlaying relies on finding the first one empty.
extern cKF_Skeleton_R cKF_bs_r_int_rul_tent_fire01;
extern cKF_Animation_R cKF_ba_r_int_rul_tent_fire01;
extern cKF_Skeleton_R cKF_bs_r_int_rul_tent_fire02;
extern cKF_Animation_R cKF_ba_r_int_rul_tent_fire02;
extern cKF_Skeleton_R cKF_bs_r_int_heto_torch;
extern cKF_Animation_R cKF_ba_r_int_heto_torch;

using namespace room_test;

namespace {

struct Loop {
    s32 key;
    u8 num;
};
// A function-local static outlives a test, so SetUp clears it, and tests clear it again before the
// moves they count.
std::vector<Loop>& loops() {
    static std::vector<Loop> v;
    return v;
}
// Takes the place of sAdo_OngenPos in aMR_sound_pos and must keep its signature. The position is
// dropped; the tests compare key and number.
void rec_loop(s32 key, u8 num, const xyz_t*) { loops().push_back({key, num}); }

// One display list record as two values that can be compared. The second is 64 bits wide because
// it can hold a host address.
struct Cmd {
    u32 w0;
    u64 w1;
    bool operator==(const Cmd& o) const { return w0 == o.w0 && w1 == o.w1; }
};
// Lets a failed comparison print the words in hexadecimal, then sets the stream back to decimal
// for what follows.
std::ostream& operator<<(std::ostream& os, const Cmd& c) {
    return os << std::hex << "{" << c.w0 << ", " << c.w1 << "}" << std::dec;
}
// The record that calls a display list, with the address in the form gfx_addr gives it, so that it
// can be compared directly with a recorded one.
Cmd call(const void* list) { return {0xDE000000u, gfx_addr(list)}; }

// A skeleton of `joints` joints in a chain, each with its own list, and a
// still animation of `frames` frames.
struct SyntheticSkeleton {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    // Room for eight joints; count is not checked against it and must not be larger.
    pi_test::DiscArray<cKF_Joint_R> joints{8};
    // One list per joint, so that the address in a call tells which joint was drawn.
    pi_test::DiscArray<Gfx> lists{8};
    pi_test::DiscArray<u8> flags{8};
    pi_test::DiscArray<s16> values{3 + 3 * 8};
    SyntheticSkeleton(cKF_Skeleton_R* s, cKF_Animation_R* a, u8 count, s16 frames) : skeleton(s), animation(a) {
        for (u8 i = 0; i < count; i++) {
            // 0xDF000000 ends a display list, so each joint's list is valid but empty.
            lists[i] = {static_cast<u64>(0xDF000000u), 0};
            // All joints but the last have one child, and all but the root stand 10 above their
            // parent in y. Joint 2 is therefore at 0 + 10 + 10 = 20, the height the flame test
            // expects.
            joints[i] = {&lists[i], (u8)(i + 1 < count ? 1 : 0), 0, {0, (s16)(i == 0 ? 0 : 10), 0}};
        }
        *s = {count, count, joints};
        *a = {flags, nullptr, nullptr, values, 0, frames};
    }
    // Empties the globals before the arrays they point into are destroyed, which also gives the
    // next case an empty skeleton to fill.
    ~SyntheticSkeleton() {
        *skeleton = {};
        *animation = {};
    }
};

// SetUp builds a room for its play, graph and actor, but the records under test come from piece()
// and are passed to the callbacks directly.
class RoomLights : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        aMR_BindFurnitureKinds();
        loops().clear();
        // Redirected before make_room, so that loops started while the room is built go to the
        // recorder as well.
        aMR_sound_pos = rec_loop;
        make_room();
    }
    void TearDown() override {
        // Puts the real function back first; other tests in the process use the same pointer.
        aMR_sound_pos = sAdo_OngenPos;
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        RoomFixture::TearDown();
    }
    Graph* graph() { return play()->game.graph; }
    THA_GA* opa() { return gfx_buf_opaque(graph()); }
    THA_GA* xlu() { return gfx_buf_translucent(graph()); }
    // Reads the table that aMR_BindFurnitureKinds filled, with the furniture number as index. The
    // result may be used only for a bound kind.
    const Ftr_func* func(u16 index) { return aMR_profile_part_table[index].func; }
    // Gives a record as if built in a room: made is 1, and fields not set here are zero, so the
    // switch is off, the state is 0 and no skeleton is attached.
    Ftr_record piece(u16 index) {
        Ftr_record r{};
        r.name = index;
        r.made = 1;
        r.scale = {1.0f, 1.0f, 1.0f};
        r.position = {100.0f, 0.0f, 140.0f};
        return r;
    }
    // Calls the kind's mv unchecked, so it does not work for the lamps and mirrors, whose mv is
    // null.
    void mv(Ftr_record* p) { func(p->name)->mv(p, room_actor_, play(), nullptr); }
    // What the piece's draw appends to the opaque and translucent lists.
    std::pair<std::vector<Cmd>, std::vector<Cmd>> dw(Ftr_record* p) {
        // Both heads are noted before the draw, so that records from earlier draws in the same
        // test are left out.
        const Gfx* o = THA_GA_getHeadPtr(opa());
        const Gfx* x = THA_GA_getHeadPtr(xlu());
        func(p->name)->dw(p, room_actor_, play(), nullptr);
        return {since(o, opa()), since(x, xlu())};
    }
    // Copies the records from start up to the buffer's present head. If nothing was appended the
    // two are equal and the result is empty.
    static std::vector<Cmd> since(const Gfx* start, THA_GA* buf) {
        std::vector<Cmd> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back({(u32)g->w0, g->w1});
        return out;
    }
    static std::vector<u32> words(const std::vector<Cmd>& cmds) {
        std::vector<u32> out;
        for (const Cmd& c : cmds) out.push_back(c.w0);
        return out;
    }
    // The call the lit preset appends, as the game's preset writes it.
    Cmd lit_preset() {
        const Gfx* o = THA_GA_getHeadPtr(opa());
        _texture_z_light_fog_prim(graph());
        // at(0) throws if the preset appended nothing, rather than reading past the end of the
        // vector.
        return since(o, opa()).at(0);
    }
    // Leaves fewer than three records free at the opaque list's tail.
    void fill_tail() {
        const s32 free = THA_GA_getFreeBytes(opa());
        // Makes sure the count below is positive. An ASSERT in a helper leaves just the helper, so
        // the calling test would carry on after a failure.
        ASSERT_GT(free, 64);
        // A record takes 16 bytes. With 1600 bytes free, 100 records would fit; 98 are taken and
        // two are left.
        ASSERT_NE(gfx_buf_tail(opa(), (u32)(free / 16 - 2)), nullptr);
    }
};

}  // namespace

// The switch goes off, on and off again, and the draw must append the same records each time.
// These kinds have no move callback, so the draw is the one place where the switch could matter.
TEST_F(RoomLights, LampsStoveAndMirrorsDrawTheirListsLitWhateverTheSwitch) {
    const struct {
        u16 index;
        std::vector<const Gfx*> lists;
    } cases[] = {
        {355, {int_dov_whi_lanp_offT_model}},
        {225, {int_dov_gre_lanp01_offT_model}},
        {322, {int_dov_hal_lanp01_offT_model}},
        {996, {int_dov_bla_lanp_off_model, int_dov_bla_lanp_offT_model}},
        {84, {int_dov_stove_offT_model}},
        {343, {int_dov_hal_mirror01_on_model}},
        {123, {int_dov_liccamirror_env_model}},
        {333, {int_dov_ratan_mirror_on_model}},
        {353, {int_dov_whi_mirror_on_model}},
    };
    const Cmd preset = lit_preset();
    for (const auto& c : cases) {
        std::vector<Cmd> first;
        for (u8 sw : {0, 1, 0}) {
            Ftr_record p = piece(c.index);
            p.switch_on = sw;
            p.switch_changed = 1;
            ASSERT_NE(func(c.index), nullptr) << c.index;
            EXPECT_EQ(func(c.index)->mv, nullptr) << c.index;
            auto [o, x] = dw(&p);
            EXPECT_TRUE(x.empty()) << c.index;
            // The lit preset and the matrix load come first, then the lists: four records for kind
            // 996, three for the others.
            ASSERT_EQ(o.size(), 2 + c.lists.size()) << c.index;
            EXPECT_EQ(o[0], preset) << c.index;
            EXPECT_EQ(o[1].w0, 0xDA380003u) << c.index;
            for (size_t i = 0; i < c.lists.size(); i++) EXPECT_EQ(o[2 + i], call(c.lists[i])) << c.index;
            // Cleared before the first result is stored, so the stored copy and the later ones are
            // comparable.
            o[1].w1 = 0;  // the matrix is new each time
            if (first.empty()) first = o;
            EXPECT_EQ(o, first) << c.index << " looks the same on and off";
        }
    }
}

TEST_F(RoomLights, HearthDrawsThreeOpaqueListsSilently) {
    Ftr_record p = piece(968);
    func(968)->ct(&p, nullptr);
    // A few moves give the hearth the chance to start a sound; both sound lists must still be
    // empty at the end.
    for (s32 f = 0; f < 5; f++) mv(&p);
    auto [o, x] = dw(&p);
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(o[0].w0, 0xDA380003u);
    EXPECT_EQ(o[1], call(int_rul_jpn_irori01_on_model));
    EXPECT_EQ(o[2], call(int_rul_jpn_irori01_onT_model));
    EXPECT_EQ(o[3], call(int_rul_jpn_irori01_offT_model));
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(loops().empty());
    EXPECT_TRUE(sounds().empty());
}

// The scroll set of each fire against the counter, and the lists around it.
TEST_F(RoomLights, FlameScrollSetsFollowTheCounter) {
    struct Case {
        u16 index;
        s32 t0[4], t1[4];  // per-counter x, y steps and the size of each tile
        std::vector<const Gfx*> opaque, translucent;
    };
    // The last three kinds have no fixed lists: their flame hangs on a skeleton, which is empty in
    // this test, so a matrix on each side and the scroll set are what remains.
    const Case cases[] = {
        {1144, {0, 0, 32, 32}, {0, -4, 32, 64}, {int_rul_kama_danro01_on_model}, {int_rul_kama_danrofire_off_model}},
        {1255, {0, -6, 32, 64}, {0, 0, 32, 32}, {}, {}},
        {1256, {0, -3, 32, 64}, {-2, 0, 64, 32}, {}, {}},
        {1193, {0, 0, 32, 32}, {0, -8, 32, 64}, {}, {}},
    };
    // The large values cross the sign bit and reach the end of the range. With 0xFFFFFFFF a step
    // of -4 wraps round to an offset of 4.
    const u32 counters[] = {0, 1, 7, 100, 0x7FFFFFFFu, 0x80000003u, 0xFFFFFFFFu};
    for (const Case& c : cases) {
        for (u32 counter : counters) {
            // A built piece must read the play's counter and an unbuilt one the game's. The other
            // counter gets an unrelated value, so reading the wrong one gives wrong offsets.
            for (s16 made : {1, 0}) {
                Ftr_record p = piece(c.index);
                p.made = made;
                play()->frame_counter = made == 1 ? counter : 12345;
                play()->game.frame_counter = made == 1 ? 777 : counter;
                // A kind may have no constructor. Those that have one run it here with an empty
                // skeleton.
                if (func(c.index)->ct != nullptr) func(c.index)->ct(&p, nullptr);
                auto [o, x] = dw(&p);
                ASSERT_GE(o.size(), 1u);
                ASSERT_GE(x.size(), 2u);
                EXPECT_EQ(o[0].w0, 0xDA380003u);
                EXPECT_EQ(x[0].w0, 0xDA380003u);
                ASSERT_EQ(x[1].w0, 0xDB060024u) << "the scroll set on segment 9 of the translucent list";
                // The segment record holds the address of the scroll set, a small list of its own.
                const Gfx* got = reinterpret_cast<const Gfx*>((uintptr_t)x[1].w1);
                // Multiplied as unsigned, because a signed product would overflow for the large
                // counters, which is undefined.
                const auto at = [counter](s32 k) { return (s32)((u32)k * counter); };
                // Builds the same set with the game's function. It lies at another address, so the
                // records are compared one by one instead of the pointers.
                const Gfx* want = two_tex_scroll_selkor(graph(), 0, at(c.t0[0]), at(c.t0[1]), c.t0[2], c.t0[3], 1,
                                                        at(c.t1[0]), at(c.t1[1]), c.t1[2], c.t1[3]);
                for (s32 i = 0; i < 3; i++) {
                    EXPECT_EQ(got[i].w0, want[i].w0) << c.index << " counter " << counter << " record " << i;
                    EXPECT_EQ(got[i].w1, want[i].w1) << c.index << " counter " << counter << " record " << i;
                }
                // Leaves out what was checked above: the matrix on the opaque side, the matrix and
                // scroll set on the translucent side. The two ASSERT_GE checks guarantee that
                // these records exist.
                std::vector<Cmd> opaque(o.begin() + 1, o.end()), translucent(x.begin() + 2, x.end());
                std::vector<Cmd> want_o, want_x;
                for (const Gfx* l : c.opaque) want_o.push_back(call(l));
                for (const Gfx* l : c.translucent) want_x.push_back(call(l));
                EXPECT_EQ(opaque, want_o) << c.index;
                EXPECT_EQ(translucent, want_x) << c.index << ": without its skeleton a fire draws no flame";
            }
        }
        // No room for the scroll set: nothing at all this frame.
        Ftr_record p = piece(c.index);
        // With two records left the scroll set cannot be built. The draw must then append nothing
        // to either buffer, not even its matrix loads.
        fill_tail();
        auto [o, x] = dw(&p);
        EXPECT_TRUE(o.empty()) << c.index;
        EXPECT_TRUE(x.empty()) << c.index;
        // The opaque buffer is now full, so the next kind needs a new fixture.
        TearDown();
        SetUp();
    }
}

TEST_F(RoomLights, SkeletonFiresRepeatAndDrawACameraFacingFlameOnJointTwo) {
    struct Case {
        u16 index;
        cKF_Skeleton_R* s;
        cKF_Animation_R* a;
        const Gfx* flame;
        u8 sound;
        // The torch keeps its loop going in states 12 to 15; the two tent fires fall silent there.
        bool sound_when_quiet;
    };
    const Case cases[] = {
        {1255, &cKF_bs_r_int_rul_tent_fire01, &cKF_ba_r_int_rul_tent_fire01, int_rul_fire_model, 93, false},
        {1256, &cKF_bs_r_int_rul_tent_fire02, &cKF_ba_r_int_rul_tent_fire02, int_rul_fire1_model, 92, false},
        {1193, &cKF_bs_r_int_heto_torch, &cKF_ba_r_int_heto_torch, heto_fireto_model, 87, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Four joints, so that one comes after the flame's joint 2 and shows that drawing goes on
        // past it. It is filled before ct, which starts the animation.
        SyntheticSkeleton sk(c.s, c.a, 4, 10);
        Ftr_record p = piece(c.index);
        // Three different factors, so that a mixed-up axis shows in the flame's matrix.
        p.scale = {2.0f, 3.0f, 4.0f};
        func(c.index)->ct(&p, nullptr);
        EXPECT_EQ(p.keyframe.frame_ctrl.mode, cKF_FRAMECONTROL_REPEAT);
        EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.5f);
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f) << "one step played";
        // 18 steps of half a frame from 1.5 wrap once over frames 1-10.
        for (s32 f = 0; f < 18; f++) mv(&p);
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
        // The loop is asked for anew on each move, hence 18 entries for 18 moves.
        ASSERT_EQ(loops().size(), 18u);
        for (const Loop& l : loops()) {
            EXPECT_EQ(l.num, c.sound);
            EXPECT_EQ(l.key, aMR_KindSoundKey(&p));
        }
        for (s16 state : {12, 13, 14, 15}) {
            loops().clear();
            p.state = state;
            mv(&p);
            EXPECT_EQ(loops().size(), c.sound_when_quiet ? 1u : 0u) << "state " << state;
        }
        p.state = 0;
        EXPECT_TRUE(sounds().empty());

        Matrix_push();
        // Puts the matrix stack at the record's own position, from which the joints are then
        // placed.
        Matrix_translate(100.0f, 0.0f, 140.0f, 0);
        auto [o, x] = dw(&p);
        Matrix_pull();
        std::vector<u64> opaque_calls, translucent_calls;
        for (const Cmd& cmd : o)
            if (cmd.w0 == 0xDE000000u) opaque_calls.push_back(cmd.w1);
        // Stays -1 if the flame is not called. The check for more than 0 below also makes sure
        // that there is a record before it to read the matrix from.
        s32 flame_at = -1;
        for (size_t i = 0; i < x.size(); i++) {
            if (x[i].w0 != 0xDE000000u) continue;
            translucent_calls.push_back(x[i].w1);
            if (x[i].w1 == gfx_addr(c.flame)) flame_at = (s32)i;
        }
        // The chain's own lists go to the opaque buffer, while joint 2 is replaced by the flame,
        // the single call in the translucent one.
        EXPECT_EQ(opaque_calls, (std::vector<u64>{gfx_addr(&sk.lists[0]), gfx_addr(&sk.lists[1]),
                                                  gfx_addr(&sk.lists[3])}))
            << "joint 2's own list is not drawn";
        EXPECT_EQ(translucent_calls, std::vector<u64>{gfx_addr(c.flame)});
        ASSERT_GT(flame_at, 0);
        ASSERT_EQ(x[flame_at - 1].w0, 0xDA380003u) << "the flame's own matrix";
        MtxF got;
        Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>((uintptr_t)x[flame_at - 1].w1), &got);
        // Joint 2 stands 20 above the piece (two joints of 10 along y).
        MtxF want;
        Matrix_push();
        Matrix_translate(100.0f, 20.0f, 140.0f, 0);
        // Applied after the move to the joint, so the flame turns to the camera about its own foot
        // and not about the piece's origin.
        Matrix_mult(&play()->billboard_mtxf, 1);
        Matrix_RotateY(0x4000, 1);
        // The piece's scale of 2, 3 and 4, each taken as hundredths.
        Matrix_scale(0.02f, 0.03f, 0.04f, 1);
        Matrix_get(&want);
        Matrix_pull();
        for (s32 i = 0; i < 4; i++)
            for (s32 k = 0; k < 4; k++) EXPECT_NEAR(got.mf[i][k], want.mf[i][k], 2e-3f) << i << "," << k;
        // Emptied for the next kind, whose count of 18 starts from zero.
        loops().clear();
    }
}

// States 11 and 12 are the two sides of the limit: up to 11 each move asks for loop 70, and from
// 12 to 15 nothing is heard.
TEST_F(RoomLights, FireplaceHumsOutsideTheQuietStates) {
    Ftr_record p = piece(1144);
    for (s16 state : {0, 3, 11, 12, 13, 14, 15}) {
        loops().clear();
        p.state = state;
        mv(&p);
        const bool quiet = state >= 12;
        ASSERT_EQ(loops().size(), quiet ? 0u : 1u) << state;
        if (!quiet) {
            EXPECT_EQ(loops()[0].num, 70);
        }
    }
}

TEST_F(RoomLights, AFireWithoutItsSkeletonIsBuiltWithoutPlaying) {
    Ftr_record p = piece(1255);
    func(1255)->ct(&p, nullptr);
    EXPECT_EQ(p.keyframe.skeleton, nullptr);
    for (s32 f = 0; f < 3; f++) mv(&p);
    // Still the zero the record began with, since without a skeleton there is no animation to
    // step.
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 0.0f);
    EXPECT_EQ(loops().size(), 3u) << "it still hums";
}

// The picture follows bit 1 of the counter: 0 and 1 show the first, 2 and 3 the second, 4 the
// first again. 0xFFFFFFFE has the bit set and shows the second.
TEST_F(RoomLights, CandleFlickersEveryTwoFrames) {
    const struct {
        u32 counter;
        const u8* flame;
    } cases[] = {{0, int_fol_candle_fire1_tex_txt},  {1, int_fol_candle_fire1_tex_txt},
                 {2, int_fol_candle_fire2_tex_txt},  {3, int_fol_candle_fire2_tex_txt},
                 {4, int_fol_candle_fire1_tex_txt},  {6, int_fol_candle_fire2_tex_txt},
                 {0xFFFFFFFEu, int_fol_candle_fire2_tex_txt}};
    for (const auto& c : cases) {
        Ftr_record p = piece(1206);
        play()->frame_counter = c.counter;
        auto [o, x] = dw(&p);
        // The matrix address differs from draw to draw, so it is copied from the result; the other
        // three records are really compared.
        const std::vector<Cmd> want = {{0xDA380003u, o.at(0).w1},
                                       {0xDB060024u, gfx_addr(c.flame)},
                                       call(int_fol_candle_body_model),
                                       call(int_fol_candle_fire_model)};
        EXPECT_EQ(o, want) << c.counter;
        EXPECT_TRUE(x.empty());
        // Moved as well, so that the checks after the loop show the candle makes no sound.
        mv(&p);
    }
    EXPECT_TRUE(loops().empty());
    EXPECT_TRUE(sounds().empty());
}

namespace {

struct Tv {
    u16 index;
    const char* name;
    u8 sound;
    const Gfx* first;
    const Gfx* second;
    // Maps a picture's address in the display list to the name the oracle uses for it.
    std::map<u64, std::string> pictures;
};

std::vector<Tv> televisions() {
#define PIC(tex, name) {gfx_addr(tex), name}
    return {
        {78, "tv01", 5, int_dov_tv01_on_model, int_dov_tv01_off_model,
         {PIC(int_dov_tv01_front1_TA_tex_txt, "front1"), PIC(int_dov_tv01_front2_TA_tex_txt, "front2"),
          PIC(int_dov_tv01_front3_TA_tex_txt, "front3"), PIC(int_dov_tv01_front4_TA_tex_txt, "front4")}},
        {134, "tv02", 4, int_dov_tv02_on_model, int_dov_tv02_off_model,
         {PIC(int_dov_tv02_front1_TA_tex_txt, "front1"), PIC(int_dov_tv02_front2_TA_tex_txt, "front2"),
          PIC(int_dov_tv02_front3_TA_tex_txt, "front3"), PIC(int_dov_tv02_front4_TA_tex_txt, "front4")}},
        {190, "fruittv01", 6, int_dov_fruittv01_on_model, int_dov_fruittv01_off_model,
         {PIC(int_dov_fruittv01_front1_TA_tex_txt, "front1"), PIC(int_dov_fruittv01_front2_TA_tex_txt, "front2"),
          PIC(int_dov_fruittv01_front3_TA_tex_txt, "front3"), PIC(int_dov_fruittv01_front4_TA_tex_txt, "front4")}},
        {1003, "snowtv", 43, int_baf_snowtv_face_model, int_baf_snowtv_body_model,
         {PIC(int_baf_snowtv07a_TA_tex_txt, "07a"), PIC(int_baf_snowtv07b_TA_tex_txt, "07b"),
          PIC(int_baf_snowtv07c_TA_tex_txt, "07c"), PIC(int_baf_snowtv07d_TA_tex_txt, "07d")}},
        {1225, "turkey", 94, int_pah_turkey_TV_model_b_model, int_pah_turkey_TV_model_a_model,
         {PIC(int_pah_turkey_TV_f_tex_txt, "f"), PIC(int_pah_turkey_TV_g_tex_txt, "g"),
          PIC(int_pah_turkey_TV_h_tex_txt, "h"), PIC(int_pah_turkey_TV_i_tex_txt, "i")}},
    };
#undef PIC
}

// tv name -> counter (or "off") -> picture, from the oracle.
using Screens = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;
const Screens& oracle() {
    // The static is filled on first use, so the tool runs once in the process however many tests
    // ask for its rows.
    static Screens out = [] {
        Screens s;
        pi_test::ScratchDir dir;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return the table. If the tool wrote no rows, the at() lookup in the test throws.
        EXPECT_EQ(pi_test::run_tool("tv_screen_oracle.py", {dir.file("tv.txt")}), 0);
        std::ifstream in(dir.file("tv.txt"));
        for (std::string line; std::getline(in, line);) {
            std::istringstream w(line);
            std::string tv, counter, picture;
            // A row is three words, the set, the counter or off, and the picture. The counter
            // stays text so that off fits in the same column.
            w >> tv >> counter >> picture;
            s[tv].push_back({counter, picture});
        }
        return s;
    }();
    return out;
}

}  // namespace

TEST_F(RoomLights, ScreensPlayTheirSequencesWhileOn) {
    for (const Tv& tv : televisions()) {
        const auto& rows = oracle().at(tv.name);
        // Keeps a short or cut-off oracle file from passing with few comparisons made.
        ASSERT_GT(rows.size(), 108u) << tv.name;
        for (const auto& [counter, picture] : rows) {
            Ftr_record p = piece(tv.index);
            func(tv.index)->ct(&p, nullptr);
            p.switch_on = counter != "off";
            // An off row has no counter of its own, so the set is drawn with 20, and the picture
            // must still be the one the oracle gives for off.
            play()->frame_counter = p.switch_on ? (u32)std::stoul(counter) : 20;
            auto [o, x] = dw(&p);
            ASSERT_EQ(o.size(), 4u) << tv.name;
            EXPECT_EQ(o[0].w0, 0xDA380003u);
            ASSERT_EQ(o[1].w0, 0xDB060020u) << "the screen on segment 8";
            // Looks the drawn address up among this set's pictures first, so that a picture of
            // another set fails under its own message.
            const auto name = tv.pictures.find(o[1].w1);
            ASSERT_NE(name, tv.pictures.end()) << tv.name << " counter " << counter << ": not one of its pictures";
            EXPECT_EQ(name->second, picture) << tv.name << " counter " << counter;
            EXPECT_EQ(o[2], call(tv.first));
            EXPECT_EQ(o[3], call(tv.second));
            EXPECT_TRUE(x.empty());
        }
    }
}

TEST_F(RoomLights, ScreenSoundsFollowTheSwitch) {
    for (const Tv& tv : televisions()) {
        SCOPED_TRACE(tv.name);
        Ftr_record p = piece(tv.index);
        // One move with a clean record of its sounds. The switch, its change flag and the state
        // are set anew each time, so no step depends on the one before through these fields.
        const auto frame = [&](u8 on, u8 changed, s16 state = 0) {
            loops().clear();
            sounds().clear();
            p.switch_on = on;
            p.switch_changed = changed;
            p.state = state;
            mv(&p);
        };
        frame(0, 0);
        EXPECT_TRUE(loops().empty());
        EXPECT_TRUE(sounds().empty());
        // Switching on gives the single sound 22 and starts the loop within the same move.
        frame(1, 1);
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0].num, 22);
        ASSERT_EQ(loops().size(), 1u);
        EXPECT_EQ(loops()[0].num, tv.sound);
        EXPECT_EQ(loops()[0].key, aMR_KindSoundKey(&p));
        frame(0, 1);
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0].num, 23);
        EXPECT_TRUE(loops().empty()) << "no loop left once off";
        // On without a change: the loop is asked for again, but the click is not repeated.
        frame(1, 0);
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(loops().size(), 1u);
        for (s16 state : {12, 13, 14, 15}) {
            frame(1, 0, state);
            EXPECT_TRUE(loops().empty()) << "silent while appearing or vanishing, state " << state;
        }
    }
}

TEST_F(RoomLights, UnderASubmenuThePicturesStandStillAndResume) {
    // The play's counter stands while the game's runs on.
    Ftr_record tv = piece(78), candle = piece(1206), fire = piece(1144);
    tv.switch_on = 1;
    // Draws the three pieces and keeps what tells their picture: the screen's texture, the
    // candle's texture and the second record of the fire's scroll set. The set's own address would
    // change with each draw, so a value inside it is taken.
    const auto pictures = [&] {
        auto t = dw(&tv).first;
        auto c = dw(&candle).first;
        auto f = dw(&fire).second;
        const Gfx* scroll = reinterpret_cast<const Gfx*>((uintptr_t)f.at(1).w1);
        return std::vector<u64>{t.at(1).w1, c.at(1).w1, scroll[1].w1};
    };
    // From 35 to 36 all three pictures change: the television goes to front4, bit 1 of the counter
    // flips the candle back to its first flame, and the scroll goes from -140 to -144. A counter
    // running on by a single frame would therefore be noticed.
    play()->frame_counter = 35;
    const std::vector<u64> before = pictures();
    for (s32 f = 0; f < 40; f++) {
        play()->game.frame_counter++;
        EXPECT_EQ(pictures(), before) << "game frame " << f;
    }
    play()->frame_counter = 36;
    const std::vector<u64> after = pictures();
    EXPECT_EQ(after[0], gfx_addr(int_dov_tv01_front4_TA_tex_txt)) << "goes on from where it stood";
    EXPECT_EQ(before[1], gfx_addr(int_fol_candle_fire2_tex_txt));
    EXPECT_EQ(after[1], gfx_addr(int_fol_candle_fire1_tex_txt));
    EXPECT_NE(after[2], before[2]);
    // A piece not built in a room follows the game's counter.
    tv.made = 0;
    // The play's counter is still 36, which would show front4. Getting front2 at 0 and front3 at 6
    // proves that the game's counter is read.
    play()->game.frame_counter = 0;
    EXPECT_EQ(dw(&tv).first.at(1).w1, gfx_addr(int_dov_tv01_front2_TA_tex_txt));
    play()->game.frame_counter = 6;
    EXPECT_EQ(dw(&tv).first.at(1).w1, gfx_addr(int_dov_tv01_front3_TA_tex_txt));
}

// Each refused case spoils one thing, the joint count, the joint table or the frame count, and
// leaves the others good. One frame is enough; zero and negative counts are refused.
TEST_F(RoomLights, ASkeletonCountsAsPresentOnlyWithJointsATableAndFrames) {
    cKF_Joint_R joints[2] = {};
    const struct {
        u8 joints;
        bool table;
        s16 frames;
        bool present;
    } cases[] = {{2, true, 1, true}, {2, true, 51, true}, {0, true, 51, false},
                 {2, false, 51, false}, {2, true, 0, false}, {2, true, -3, false}};
    for (const auto& c : cases) {
        cKF_Skeleton_R s = {c.joints, c.joints, c.table ? joints : nullptr};
        cKF_Animation_R a = {};
        a.frames = c.frames;
        // Starts false, so that a true afterwards was set by the call when it refused the
        // skeleton.
        bool reported = false;
        EXPECT_EQ(aMR_KindSkeletonPresent(&s, &a, "test kind", &reported), c.present)
            << int(c.joints) << " " << c.table << " " << c.frames;
        EXPECT_EQ(reported, !c.present) << "a missing one is reported";
        // A flag that is already set must stay set, whether the skeleton is accepted or refused.
        bool again = true;
        aMR_KindSkeletonPresent(&s, &a, "test kind", &again);
        EXPECT_TRUE(again);
    }
    // Null for the skeleton, the animation and the flag together must count as missing without
    // being followed.
    EXPECT_FALSE(aMR_KindSkeletonPresent(nullptr, nullptr, "test kind", nullptr));
}

