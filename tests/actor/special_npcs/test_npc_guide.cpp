// The train guides: the carriage camera against an independent binary32
// model, the face from the interview's answers, the July event day, the
// earlier edition's records (which are offered, the list, the copy), the
// newcomer's name checks, the arrival set-ups and the guide in a play scene
// (construction, the interview paths through the real window, the ride).
#include "special_npc_scene.h"
#include "services/m_lib.h"

#include "actor/special_npcs/ac_npc_guide.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/structures/ac_train_door.h"
#include "camera_events/m_event.h"
#include "libcq/qrand.h"
#include "pc_main.h"
#include "pi_test.h"
#include "player_records/m_private.h"
#include "save/m_card.h"
#include "save/m_card_game_start.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"
#include "sdk/card.h"
#include "submenu/m_needlework.h"
#include "submenu/m_submenu.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

// Exercises the train guides at three levels: functions called directly on a zeroed guide,
// functions that also read the four player slots of the save, and rides in a play scene where the
// test plays the human side. The levels share global state, namely the save's player records and
// the current player in common_data, so the two fixtures clear the slots before and after each
// test and give the current player back. Records of the earlier edition are built by one helper,
// which fills either a guide's buffer or a card file. Rides leave behind a list of actions,
// messages and menus, and the tests compare it with a fixed sequence.
extern f32 game_GameFrame_2F;
extern Actor_profile actor_profile_57;
extern Actor_profile actor_profile_58;

using namespace special_npc_test;

namespace {

// Gives a guide that no scene has constructed: every byte is zero, so a test sets the few fields
// its function reads. Pointers in it are null, which limits it to functions that can do without a
// model or a play.
std::unique_ptr<Npc_Guide> blank_guide() {
    auto g = std::make_unique<Npc_Guide>();
    std::memset(g.get(), 0, sizeof(Npc_Guide));
    return g;
}

// Takes the bit pattern of a float, so that two results agree only if they are the same binary32
// value. Even 0.0 and -0.0 differ here, which == would not show.
u32 bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

// ---- the carriage camera ------------------------------------------------------------

struct CamEvent {
    // The event is applied before the camera of this frame is computed, so frame 0 already sees
    // it.
    s32 frame;
    const char* key;
    // Carries integers as well as lengths. The integers used here, up to 16384, are exact in
    // binary32, so the casts back lose nothing.
    f32 value;
};

// One script feeds both sides: it goes to the model as an argument and is played here on a blank
// guide. The model writes one line for each frame, and each line must match in all seven numbers.
TEST(GuideCamera, TwoHundredFramesAgainstTheModel) {
    // Ride, the talk blending onto a guide that moves, a side shift and its
    // return, the ground changing under him.
    const std::vector<CamEvent> script = {
        {0, "ground", 0.0f},  {25, "sx", 104.0f},    {30, "ground", 3.5f}, {60, "talk", 1},
        {60, "index", 1},     {70, "sx", 112.25f},   {75, "sz", 300.0f},   {99, "ground", -2.0f},
        {110, "talk", 0},     {120, "target", 16384}, {120, "step", 512},   {150, "index", 0},
        {160, "target", 0},   {160, "step", 1536},   {170, "sz", 130.0f},
    };
    std::string arg;
    for (const CamEvent& e : script) {
        char buf[64];
        // Builds a list such as "0:ground=0,25:sx=104,30:ground=3.5". Nine significant digits are
        // enough to bring any binary32 value back unchanged, so the model starts from the same
        // numbers as the game code.
        std::snprintf(buf, sizeof buf, "%s%d:%s=%.9g", arg.empty() ? "" : ",", e.frame, e.key, (double)e.value);
        arg += buf;
    }
    const std::string out = testing::TempDir() + "guide_camera.txt";
    char f2[32];
    // The frame constant is handed over too, so the model follows the value the game is built with
    // instead of a copy of its own.
    std::snprintf(f2, sizeof f2, "%.9g", (double)game_GameFrame_2F);
    // Without the model's output there is nothing to compare, so a failed run ends the test here.
    ASSERT_EQ(pi_test::run_tool("guide_camera_oracle.py", {out, "200", f2, arg}), 0);
    std::ifstream in(out);

    auto g = blank_guide();
    // These two start values are the ones construction gives, as ConstructedAsTheProfileSays
    // checks; a zeroed guide would start with the blend already counted down.
    g->camera_blend_count = 40;
    g->bounce_phase = 1;
    g->npc.eye_height = 30.0f;
    g->npc.shadow_pos = {100.0f, 0.0f, 290.0f};
    s32 talk = 0;
    f32 ground = 0.0f;
    // Stays -1 until the camera reports itself settled, then keeps the first such frame.
    s32 settled_at = -1;
    for (s32 n = 0; n < 200; n++) {
        // Events of the same frame take effect in script order, and talk and ground last until a
        // later event changes them.
        for (const CamEvent& e : script) {
            if (e.frame != n) continue;
            const std::string k = e.key;
            if (k == "talk") talk = (s32)e.value;
            if (k == "index") g->camera_index = (s32)e.value;
            if (k == "ground") ground = e.value;
            if (k == "sx") g->npc.shadow_pos.x = e.value;
            if (k == "sz") g->npc.shadow_pos.z = e.value;
            if (k == "target") g->side_target = (s16)(s32)e.value;
            if (k == "step") g->side_step = (s16)(s32)e.value;
        }
        xyz_t center, eye;
        aNGD_calc_camera(g.get(), talk, ground, &center, &eye);
        if (settled_at < 0 && g->camera_settled) settled_at = n;
        std::string line;
        // Running out of lines stops the test, since comparing with an old line would only produce
        // misleading failures.
        ASSERT_TRUE(std::getline(in, line)) << n;
        char got[200];
        // The order is eye, centre, amplitude, eight hex digits each. The model's line is compared
        // as text, so spacing and order have to stay the same on both sides.
        std::snprintf(got, sizeof got, "%08x %08x %08x %08x %08x %08x %08x", bits(eye.x), bits(eye.y), bits(eye.z),
                      bits(center.x), bits(center.y), bits(center.z), bits(g->bounce_amplitude));
        ASSERT_EQ(std::string(got), line) << "frame " << n;
    }
    // The blend takes exactly 40 talk frames, 60 to 99.
    EXPECT_EQ(settled_at, 99);
}

// Follows the jolts through 200 frames without talk, on level ground. It pins the amplitudes
// against fixed numbers, where the test above relies on the model.
TEST(GuideCamera, JoltAmplitudesAndTheFixedCentreBeforeTheTalk) {
    auto g = blank_guide();
    g->camera_blend_count = 40;
    g->bounce_phase = 1;
    g->npc.eye_height = 30.0f;
    g->npc.shadow_pos = {120.0f, 0.0f, 290.0f};
    // The amplitude after each upward crossing (the jolt count moves then).
    std::vector<f32> changes;
    // Folds count and phase into one number, so a change in either is noticed. They stay apart as
    // long as the phase is below 16.
    s32 last = g->bounce_count * 16 + g->bounce_phase;
    for (s32 n = 0; n < 200; n++) {
        xyz_t center, eye;
        aNGD_calc_camera(g.get(), 0, 0.0f, &center, &eye);
        // The first frame already crosses and sets the full 0.3, the next one cuts it to 0.105,
        // and the third crossing, at n = 18, leaves 0.03675. As n starts at 0, that is the
        // nineteenth frame.
        if (n == 0) {
            EXPECT_EQ(g->bounce_amplitude, 0.3f);
        }
        if (n == 1) {
            EXPECT_EQ(g->bounce_amplitude, 0.3f * 0.35f);
        }
        if (n == 18) {
            EXPECT_EQ(g->bounce_amplitude, 0.3f * 0.35f * 0.35f) << "the crossing of frame 19";
        }
        if (g->bounce_count * 16 + g->bounce_phase != last) changes.push_back(g->bounce_amplitude);
        last = g->bounce_count * 16 + g->bounce_phase;
        // Before any talk the camera looks at (90, 80, 280), only swaying.
        const f32 sx = 0.1f * cos_s(g->sway_angle);
        // The centre is compared exactly, so the sway has to be computed here in the same binary32
        // steps, from the angle the call left in the guide.
        EXPECT_EQ(center.x, 90.0f + sx);
        EXPECT_EQ(center.z, 280.0f);
        EXPECT_EQ(eye.z, 400.0f);
    }
    // Each value is multiplied from the one before, so it carries the same rounding as repeated
    // damping: about 0.3, 0.105, 0.03675 and 0.01286.
    const f32 a = 0.3f, b = a * 0.35f, c = b * 0.35f, d = c * 0.35f;
    // After the fourth amplitude the jolt returns to full strength, which is recorded twice in a
    // row before the damping sets in again.
    const std::vector<f32> want = {a, b, c, d, a, a, b, c, d};
    // More changes may follow within the 200 frames; just the first nine are compared.
    ASSERT_GE(changes.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(changes[i], want[i]) << i;
    EXPECT_EQ(g->camera_settled, 0);
    EXPECT_EQ(g->camera_blend_count, 40) << "no talk, no blend";
}

// ---- the face -------------------------------------------------------------------------

TEST(GuideFace, FromTheAnswersOrAtRandom) {
    // The face function takes its player from now_private and not from the guide, so the pointer
    // has to be set before the first call.
    Private_info& p = Save_Get(private_info)[0];
    common_data.now_private = &p;
    auto g = blank_guide();
    // Bit 1 says that the answers count, and the three bits above it choose among eight faces for
    // each sex. The index is sex * 8 + (bits >> 1): sex 1 with bits 11 gives 8 + 5 = 13, and the
    // expected face there is 7.
    struct Case {
        s8 sex;
        s32 bits;
        s8 face;
    } cases[] = {
        {0, 1, 5}, {0, 3, 6}, {0, 5, 1}, {0, 9, 0}, {0, 15, 3}, {1, 1, 0}, {1, 3, 5}, {1, 7, 6}, {1, 11, 7}, {1, 15, 1},
    };
    for (const Case& c : cases) {
        p.sex = c.sex;
        // A face no case expects, so a call that writes nothing fails.
        p.face = -1;
        g->answer_bits = c.bits;
        aNGD_set_pl_face_type(reinterpret_cast<Actor*>(g.get()));
        EXPECT_EQ(p.face, c.face) << (int)c.sex << " " << c.bits;
    }
    // Without the answer of bit 1 the face is drawn: 0-7, all of them.
    u32 seen = 0;
    // A fixed seed makes the 400 draws the same in each run, so the check that all eight faces
    // turn up cannot fail by chance.
    sqrand(12345);
    for (s32 i = 0; i < 400; i++) {
        // 14 sets the three choosing bits and leaves bit 1 clear, so the face must be drawn
        // although the other answers are there.
        g->answer_bits = 14;
        aNGD_set_pl_face_type(reinterpret_cast<Actor*>(g.get()));
        ASSERT_GE(p.face, 0);
        ASSERT_LE(p.face, 7);
        seen |= 1u << p.face;
    }
    EXPECT_EQ(seen, 0xFFu);
    common_data.now_private = nullptr;
}

// ---- the July event day -----------------------------------------------------------

TEST(GuideArrival, JulyEventDayIsNeverTheFourth) {
    // The fraction spreads over 30 days, and days from the fourth on move up by one. So 2.999/30
    // is still day 3, 3/30 is day 5 in place of 4, and 0.5 gives 15 + 1 = 16, moved up to 17.
    struct Case {
        f32 r;
        s32 day;
    } cases[] = {{0.0f, 1}, {2.0f / 30.0f, 3}, {2.999f / 30.0f, 3}, {3.0f / 30.0f, 5}, {0.5f, 17}, {0.99999f, 31}};
    for (const Case& c : cases) EXPECT_EQ(aNGD_july_event_day(c.r), c.day) << c.r;
    u32 days = 0;
    // Each pass seeds again and takes a single draw, so the days come from the first number after
    // many different seeds. The product wraps in 32 bits, which is well defined for an unsigned
    // value.
    for (u32 seed = 0; seed < 10000; seed++) {
        sqrand(seed * 2654435761u + 1);
        const s32 d = aNGD_july_event_day(fqrand());
        ASSERT_NE(d, 4) << seed;
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 31);
        days |= 1u << d;
    }
    // Bit d stands for day d. Bit 0 stays clear because there is no day 0, and bit 4 because the
    // fourth is left out, so the expected mask is 0xFFFFFFEE.
    EXPECT_EQ(days, 0xFFFFFFFEu & ~(1u << 4)) << "every other day of July occurs";
}

// ---- the earlier edition's records --------------------------------------------------

// A head with the players given (name, marker); markers go to every copied
// field so that the copy can be checked byte by byte.
struct OldPlayer {
    // Six bytes are copied, so a name has to be padded with spaces to that length. A null pointer
    // makes an empty record.
    const char* name;
    // The other fields are derived from it: 0x34 gives player id 0xF034, sex 0, face 4 and cloth
    // 0x2434. Records with different markers can thus be told apart field by field.
    u8 marker;
};
// Builds the start of an earlier town save with four player records in it. Records that are not
// given get a cleared identity, since zero bytes alone are not what the identity check knows as
// empty.
std::vector<u8> old_head(const std::vector<OldPlayer>& players) {
    std::vector<u8> head(mCD_OLD_DATA_SIZE, 0);
    for (size_t i = 0; i < 4; i++) {
        u8* r = &head[aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE * i];
        if (i >= players.size() || players[i].name == nullptr) {
            mPr_ClearPersonalID(reinterpret_cast<Personal_id*>(r));
            continue;
        }
        std::memcpy(r, players[i].name, 6);
        const u8 m = players[i].marker;
        const u16 pid = (u16)(0xF000 | m), land = 0x3042, cloth = (u16)(0x2400 + m);
        // The fields are placed with memcpy because r points into a plain byte buffer. They stand
        // in the byte order of the machine running the test.
        std::memcpy(r + 12, &pid, 2);
        std::memcpy(r + 14, &land, 2);
        r[16] = m & 1;
        r[17] = m % 8;
        r[aNGD_OLD_HINT] = m;
        const u16 idx = m;
        std::memcpy(r + aNGD_OLD_CLOTH_IDX, &idx, 2);
        std::memcpy(r + aNGD_OLD_CLOTH, &cloth, 2);
        // February 29 with the year left unset: the record must pass as made, so the day check has
        // to allow for a leap day.
        const lbRTC_ymd bd = {0xFFFF, 2, 29};
        std::memcpy(r + aNGD_OLD_BIRTHDAY, &bd, 4);
        r[aNGD_OLD_BYTE] = (u8)(m ^ 0x5A);
        for (s32 k = 0; k < aNGD_OLD_DESIGNS_SIZE; k++) r[aNGD_OLD_DESIGNS + k] = (u8)(m + k);
        // Byte 10 of each 544-byte design has to be below 16 or the whole record is refused, and
        // the filler above does not keep to that. With marker 3 the last design would get (3 +
        // 3808 + 10) mod 256 = 237; this line makes it 10.
        for (s32 d = 0; d < 8; d++) r[aNGD_OLD_DESIGNS + 544 * d + 10] = (u8)((m + d) % 16);
    }
    return head;
}

TEST(GuideOldEdition, RecordsTheCardCarriesOutsideTheLooksAreNotListed) {
    struct Case {
        const char* what;
        // Counted from the start of the record, not from the start of the save.
        s32 offset;
        // Low byte first, so {0xFE, 0x24} is cloth 0x24FE. Two bytes at the month's offset set
        // month and day together; with a single byte the other keeps its value from February 29.
        std::vector<u8> bytes;
        s32 usable;
    } cases[] = {
        {"as made", 0, {}, 1},
        {"no identity", 14, {0xFF, 0xFF}, 0},
        {"sex 1", aNGD_OLD_SEX, {1}, 1},
        {"sex 2", aNGD_OLD_SEX, {2}, 0},
        {"face 7", aNGD_OLD_FACE, {7}, 1},
        {"face 8", aNGD_OLD_FACE, {8}, 0},
        {"cloth 0x2400", aNGD_OLD_CLOTH, {0x00, 0x24}, 1},
        {"cloth 0x24FE", aNGD_OLD_CLOTH, {0xFE, 0x24}, 1},
        {"cloth 0x24FF", aNGD_OLD_CLOTH, {0xFF, 0x24}, 0},
        {"cloth 0x23FF", aNGD_OLD_CLOTH, {0xFF, 0x23}, 0},
        {"month 0", aNGD_OLD_BIRTHDAY + 2, {0}, 0},
        {"month 12, day 31", aNGD_OLD_BIRTHDAY + 2, {12, 31}, 1},
        {"month 13", aNGD_OLD_BIRTHDAY + 2, {13}, 0},
        {"day 0", aNGD_OLD_BIRTHDAY + 3, {0}, 0},
        {"April 31", aNGD_OLD_BIRTHDAY + 2, {4, 31}, 0},
        {"February 30", aNGD_OLD_BIRTHDAY + 3, {30}, 0},
        {"no birthday", aNGD_OLD_BIRTHDAY, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"palette 15", aNGD_OLD_DESIGNS + 544 * 7 + 10, {15}, 1},
        {"palette 16 in the last design", aNGD_OLD_DESIGNS + 544 * 7 + 10, {16}, 0},
        {"palette 255 in the first", aNGD_OLD_DESIGNS + 10, {255}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh, usable record, so a refusal can come only from the bytes
        // that case changes.
        std::vector<u8> head = old_head({{"ANNA  ", 3}});
        u8* r = &head[aNGD_OLD_HEAD];
        if (!c.bytes.empty()) std::memcpy(r + c.offset, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(aNGD_old_record_usable(r), c.usable) << c.what;
    }
}

// Tests the functions that need a guide's buffer of earlier records or the player slots, but no
// scene. Player 1 is the current one, so slots 0, 2 and 3 can hold the other players.
class GuideOld : public testing::Test {
protected:
    void SetUp() override {
        // The functions look at all four slots, so a name left by another test would change what
        // counts as taken.
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        // The number and the pointer have to name the same slot, as the code under test may go by
        // either.
        common_data.player_no = 1;
        common_data.now_private = &Save_Get(private_info)[1];
        g_ = blank_guide();
    }
    void TearDown() override {
        common_data.player_no = 0;
        common_data.now_private = nullptr;
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
    }
    // Relies on the actor standing at the very start of the guide.
    Actor* a() { return reinterpret_cast<Actor*>(g_.get()); }
    // Replaces the whole head, so a second call in one test leaves nothing of the first one's
    // records.
    void load(const std::vector<OldPlayer>& players) {
        const std::vector<u8> h = old_head(players);
        std::memcpy(g_->old_save, h.data(), h.size());
    }
    std::unique_ptr<Npc_Guide> g_;
};

TEST_F(GuideOld, TheListNamesTheUsableRecordsAsTextAndTheChoiceFindsThem) {
    // Record 1 is empty, record 2 out of range: the list holds 0 and 3.
    load({{"AB\x7F" "C  ", 1}, {nullptr, 0}, {"BAD   ", 2}, {"DORA  ", 4}});
    // 9 lies above the highest face, 7, so this record has a name and an identity and still must
    // not be listed.
    g_->old_save[aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE * 2 + aNGD_OLD_FACE] = 9;
    aNGD_select_player_osk_init(a(), nullptr);
    EXPECT_EQ(g_->old_player_count, 2);
    const mChoice* cw = mChoice_Get_base_window_p();
    ASSERT_GE(cw->len[0], 4);
    EXPECT_EQ(cw->text[0][0], 'A');
    EXPECT_EQ(cw->text[0][1], 'B');
    EXPECT_NE(cw->text[0][2], 0x7F) << "a code lead byte from the card is not a code";
    EXPECT_EQ(cw->text[0][3], 'C');
    EXPECT_EQ(std::memcmp(cw->text[1], "DORA", 4), 0);
    EXPECT_GT(cw->len[2], 0) << "the closing entry";
    EXPECT_EQ(cw->len[3], 0);

    // The list closes up over the refused records, so entry 1 means record 3. The closing entry,
    // 2, and a cancelled choice, -1, both give 4, one past the last record, which means that none
    // is chosen.
    struct Pick {
        s32 n, record;
    } picks[] = {{0, 0}, {1, 3}, {2, 4}, {-1, 4}};
    for (const Pick& p : picks) {
        aNGD_set_osk_player_no(a(), p.n);
        EXPECT_EQ(g_->old_player_no, p.record) << p.n;
    }
}

TEST_F(GuideOld, BringingOverCopiesTheFieldsAndMarksTheRecord) {
    load({{"ANNA  ", 0x21}, {"DORA  ", 0x34}});
    Private_info& p = Save_Get(private_info)[1];
    std::vector<u8> before(sizeof(Private_info));
    // Fills the record with a pattern, so a field that is not copied still reads 0xEE and cannot
    // match by accident.
    std::memset(&p, 0xEE, sizeof p);
    std::memcpy(before.data(), &p, sizeof p);
    // The second record is taken, so reading from the wrong record shows: the markers 0x21 and
    // 0x34 lead to different bytes.
    g_->old_player_no = 1;
    aNGD_convert_osk_data(a());
    const u8* rec = &g_->old_save[aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE];
    const u8* now = reinterpret_cast<const u8*>(&p);
    // The distance between the two layouts is not constant: nothing for the identity, 1326 for the
    // bytes from 2757 on, 1334 from 2784 on and 1408 for the designs. One block copy could not do
    // it, so each field is checked at its own offset.
    struct Field {
        s32 from, to, size;
    } fields[] = {{0, 0, 6},          {12, 12, 2},        {16, 16, 1},        {17, 17, 1},
                  {2757, 4083, 1},    {2758, 4084, 2},    {2760, 4086, 2},    {2784, 4118, 4},
                  {2828, 4162, 1}};
    for (const Field& f : fields) EXPECT_EQ(std::memcmp(now + f.to, rec + f.from, f.size), 0) << f.to;
    // The designs come over; the collection conversion gives each a new
    // use byte.
    for (s32 d = 0; d < 8; d++) {
        // The first 12 bytes and the last 531 are compared; together with the skipped byte 12 they
        // make up the 544 of one design.
        EXPECT_EQ(std::memcmp(now + 4544 + 544 * d, rec + 3136 + 544 * d, 12), 0) << d;
        EXPECT_EQ(std::memcmp(now + 4544 + 544 * d + 13, rec + 3136 + 544 * d + 13, 531), 0) << d;
    }
    EXPECT_EQ(now[18], 1);
    // The town part of the identity is not the earlier edition's.
    EXPECT_EQ(std::memcmp(now + 6, before.data() + 6, 6), 0);
    // No record chosen: nothing is copied.
    std::memcpy(&p, before.data(), sizeof p);
    g_->old_player_no = 4;
    aNGD_convert_osk_data(a());
    EXPECT_EQ(std::memcmp(&p, before.data(), sizeof p), 0);
}

// ---- the newcomer's names ---------------------------------------------------------------

void set_name(s32 i, const char* name) {
    // Writes an identity that does not count as empty. The name must supply six bytes, and the
    // player id differs from slot to slot, 0xF002 for slot 2.
    Personal_id& id = Save_Get(private_info)[i].personal_id;
    std::memcpy(id.player_name, name, 6);
    id.player_id = (u16)(0xF000 | i);
    id.land_id = 0x3021;
}

TEST_F(GuideOld, TheOtherPlayerNamedIsTheNearestLowerElseTheNearestHigher) {
    struct Case {
        s32 k;
        u8 present;  // bit i: player i has an identity
        // -1 when nobody else has an identity; the player's own slot does not count. With k = 2
        // and present 0xB, players 0, 1 and 3 exist and 1 is the answer.
        s32 other;
    } cases[] = {
        {3, 0x7, 2}, {3, 0x3, 1}, {3, 0x1, 0}, {2, 0xB, 1}, {2, 0x8, 3}, {1, 0xE, 2},
        {1, 0xD, 0}, {0, 0xE, 1}, {0, 0xC, 2}, {0, 0x8, 3}, {0, 0x1, -1}, {2, 0x4, -1},
    };
    for (const Case& c : cases) {
        for (s32 i = 0; i < 4; i++) {
            mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
            if (c.present & (1 << i)) set_name(i, "PLAYR ");
        }
        EXPECT_EQ(aNG2_other_player_no(c.k), c.other) << c.k << " " << (int)c.present;
    }
}

TEST_F(GuideOld, TheOtherPlayersNameReachesTheWindowAsText) {
    // The literal is split because the compiler would otherwise read the A as a further hex digit
    // of \x7F.
    set_name(0, "AN\x7F" "A  ");
    Msg_window* w = mMsg_Get_base_window_p();
    // Starts from a known filling, so the letters found afterwards must have been written by the
    // call.
    std::memset(w->free_str[0].str, 'Z', 6);
    aNG2_set_other_player_name_str();
    EXPECT_EQ(w->free_str[0].str[0], 'A');
    EXPECT_EQ(w->free_str[0].str[1], 'N');
    EXPECT_NE(w->free_str[0].str[2], 0x7F);
    EXPECT_EQ(w->free_str[0].str[3], 'A');
    EXPECT_EQ(Save_Get(private_info)[0].personal_id.player_name[2], 0x7F) << "the record keeps its name";
    // No other player: the string is left as it was.
    mPr_ClearPersonalID(&Save_Get(private_info)[0].personal_id);
    aNG2_set_other_player_name_str();
    EXPECT_EQ(w->free_str[0].str[1], 'N');
}

TEST_F(GuideOld, ANameOfAnotherPlayerIsTaken) {
    set_name(0, "ANNA  ");
    set_name(2, "BEN   ");
    // All six bytes count: "ANNA " has the string's closing zero in place of the last space, and
    // "BEN  X" differs only in its sixth byte, so both are free.
    struct Case {
        const char* name;
        s32 free;
    } cases[] = {{"ANNA  ", 0}, {"BEN   ", 0}, {"ANNA ", 1}, {"ANNB  ", 1}, {"BEN  X", 1}};
    for (const Case& c : cases) {
        std::memcpy(Save_Get(private_info)[1].personal_id.player_name, c.name, 6);
        EXPECT_EQ(aNG2_check_pname(), c.free) << c.name;
    }
    // Empty slots are compared too: a cleared name is taken by a cleared slot.
    std::memcpy(Save_Get(private_info)[1].personal_id.player_name, Save_Get(private_info)[3].personal_id.player_name,
                6);
    EXPECT_EQ(aNG2_check_pname(), 0);
}

TEST_F(GuideOld, EarlierPlayersWhoseNameIsTakenHereAreDropped) {
    set_name(0, "ANNA  ");
    set_name(3, "CARL  ");
    load({{"ANNA  ", 1}, {"BEN   ", 2}, {nullptr, 0}, {"CARL  ", 3}});
    // 1 tells that at least one earlier player remains, here BEN.
    EXPECT_EQ(aNG2_except_same_name_player(a()), 1);
    // An identity stands at the very start of its record, so the record's address can be read as
    // one. A dropped player is recognised by a cleared identity.
    auto id = [&](s32 i) {
        return reinterpret_cast<const Personal_id*>(&g_->old_save[aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE * i]);
    };
    EXPECT_TRUE(mPr_NullCheckPersonalID(id(0)));
    EXPECT_FALSE(mPr_NullCheckPersonalID(id(1)));
    EXPECT_TRUE(mPr_NullCheckPersonalID(id(3)));
    // All taken: none remains.
    load({{"ANNA  ", 1}, {"CARL  ", 3}});
    // CARL is now in record 1 while his namesake holds slot 3, so each record has to be compared
    // with more than the slot of the same number.
    EXPECT_EQ(aNG2_except_same_name_player(a()), 0);
}

// ---- the guide in a play scene ----------------------------------------------------

// A choice that leaves the cue alone: the answer is read from the choice.
std::vector<MsgPart> plain_choice(int count) {
    std::vector<MsgPart> parts;
    // The number of the choice text is split into high and low byte, as codes take single bytes:
    // text 1 becomes {0, 1}.
    for (int i = 0; i < count; i++) parts.push_back(code("CHOICE_ADD", {i >> 8, i & 0xFF}));
    parts.push_back(code("CHOICE", {255, 255}));
    return parts;
}
Msg msg(int n, std::vector<MsgPart> parts) { return {n, std::move(parts)}; }
std::vector<MsgPart> cat(std::vector<MsgPart> a, const std::vector<MsgPart>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A message that stops with the cue set, for the waits on the cue.
Msg cue_stop(int n, int cue = 1) { return msg(n, {text("t"), order(4, 9, cue), code("CONTINUE")}); }

// Runs the real guides with a small message table in place of the archive, while ride() acts as
// the player. The messages set the cues and follow-on numbers the guides wait for, so changing one
// can alter the order of actions the tests expect.
class Guide : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        // The talk's messages go on by their own continue numbers, as the
        // archive's do: 20100 is said while he sits down, 20101 asks on.
        const MsgPart to_ask = code("SET_CONTINUE", {20101 >> 8, 20101 & 0xFF});
        // Both guides use this one table. Follow-on numbers are split into two bytes, 20101 being
        // 0x4E and 0x85. The sex question, 10954, sets cue 2, which changes what its answers mean.
        messages_ = {
            // New town.
            msg(10950, cat({text("clock"), code("SET_CONTINUE", {20100 >> 8, 20100 & 0xFF})}, plain_choice(2))),
            msg(20100, {text("sit"), to_ask, code("CONTINUE")}),
            cue_stop(20101),
            msg(10981, cat({text("clock set"), to_ask}, plain_choice(2))),
            msg(10954, cat({order(4, 9, 2), text("sex"), to_ask}, plain_choice(3))),
            cue_stop(10968),
            msg(10980, cat({text("town"), to_ask}, plain_choice(2))),
            msg(10984, cat({text("latin")}, plain_choice(2))),
            msg(10960, {text("phone"), code("END")}),
            msg(10961, {text("bye"), order(4, 9, 1), text("sit"), code("END")}),
            // Newcomer.
            cue_stop(10965),
            cue_stop(10978),
            msg(10969, {text("done"), code("END")}),
            msg(10974, {text("phone"), code("END")}),
        };
        SpecialNpcScene::SetUp();
        add_special(aNGD_PROFILE_ID, aNGD_NPC_ID, actor_profile_57);
        add_special(aNG2_PROFILE_ID, aNG2_NPC_ID, actor_profile_58);
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
    }
    void TearDown() override {
        common_data.now_private = nullptr;
        // An arrival marks its player's first day; no later test inherits it.
        for (u8 p = 0; p < 4; p++) {
            // The call below takes no player, so the current number is moved through the four
            // slots and then set back to 0.
            common_data.player_no = p;
            mEv_UnSetFirstIntro();
        }
        common_data.player_no = 0;
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        SpecialNpcScene::TearDown();
    }
    // Works for either guide, as both profiles have the same class size. It returns null if the
    // spawn fails, so callers check before they use it.
    Npc_Guide* make_guide(s16 row, u16 id) {
        Npc_actor* n = spawn(row, id, 100.0f, 0.0f);
        // The player in the demo wait takes the guide's speak demos.
        if (n != nullptr) mPlib_fake_force_speak_actor = &n->actor;
        return n != nullptr ? reinterpret_cast<Npc_Guide*>(n) : nullptr;
    }
    // Plays frames, answering choices from the table (message -> answer,
    // 0 by default), pressing A at the end of a message, and closing each
    // menu the guide opens after `on_menu`. Records the actions entered.
    bool ride(Npc_Guide* g, s32 until_action, const std::map<s32, std::vector<s32>>& answers,
              const std::function<void()>& on_menu = nullptr, s32 limit = 4000) {
        // Counts the answers already given for each message. {10950, {1}} answers 1 the first time
        // the message asks and 0 from then on.
        std::map<s32, size_t> used;
        s32 standing = 0;
        for (s32 f = 0; f < limit; f++) {
            // The action is sampled once a frame and noted only when it differs from the last one.
            // An action that starts and ends within one frame does not appear, nor does one that
            // starts again at once.
            if (actions_.empty() || actions_.back() != g->action_no) actions_.push_back(g->action_no);
            // The last action is already in the list here, but its first frame has not been played
            // by this loop.
            if (g->action_no == until_action) return true;
            // The player's side of a speak demo: it turns to the speaker.
            if (mDemo_CheckDemo()) mDemo_Set_SpeakerAble();
            u16 press = 0;
            // An open menu comes before anything in the window. It is never played: on_menu puts
            // in what the player would have entered, and clearing the two fields closes it.
            if (play()->submenu.menu_kind != 0) {
                if (on_menu) on_menu();
                // Packs parameter and kind into one number: 103 is kind 3 with parameter 1, and
                // 704 is kind 4 with parameter 7.
                menus_.push_back(play()->submenu.param1 * 100 + play()->submenu.menu_kind);
                play()->submenu.menu_kind = 0;
                play()->submenu.open_flag = 0;
            } else if (w_->choice.state == 2 && (f & 1)) {
                const s32 m = mMsg_Get_msg_num(w_);
                s32 n = 0;
                auto it = answers.find(m);
                if (it != answers.end() && used[m] < it->second.size()) n = it->second[used[m]++];
                // These frames are played on top of the loop's own and do not count towards the
                // limit. Moving down n times selects answer n, as the cursor starts at the top.
                for (s32 i = 0; i < n; i++) frame(BUTTON_DDOWN);
                // The press is sent on odd frames only, so a frame without A lies between two
                // presses and each one counts as new.
                press = BUTTON_A;
            } else if (w_->ended && (f & 1)) {
                press = BUTTON_A;
            } else if (w_->at_continue && !w_->lock_continue && w_->choice.state == 0) {
                // The player reads on once the guide had time to act on
                // the stop.
                if (++standing >= 4) {
                    press = BUTTON_A;
                    standing = 0;
                }
            } else {
                standing = 0;
            }
            if (shown_.empty() || shown_.back() != mMsg_Get_msg_num(w_)) shown_.push_back(mMsg_Get_msg_num(w_));
            frame(press);
        }
        // The guide did not get there within the limit; callers print trace() to show where it
        // stopped.
        return false;
    }
    std::string trace() const {
        std::string t = "actions";
        for (s32 a : actions_) t += " " + std::to_string(a);
        t += "; messages";
        for (s32 m : shown_) t += " " + std::to_string(m);
        return t;
    }
    // They grow over all rides of one test and start empty in the next, since each test gets a new
    // fixture.
    std::vector<s32> actions_, menus_, shown_;
};

}  // namespace

TEST_F(Guide, ConstructedAsTheProfileSays) {
    EXPECT_EQ(actor_profile_57.id, 57);
    EXPECT_EQ(actor_profile_58.id, 58);
    EXPECT_EQ(actor_profile_57.name, 0xD004);
    EXPECT_EQ(actor_profile_58.name, 0xD005);
    EXPECT_EQ(actor_profile_57.flags, 0x30u);
    EXPECT_EQ(actor_profile_57.class_size, 34304u);
    EXPECT_EQ(actor_profile_58.class_size, 34304u);
    // Set to 1 first, so the 0 at the end must come from the guide's construction.
    common_data.room_light_on = 1;
    Npc_Guide* g = make_guide(aNGD_PROFILE_ID, aNGD_NPC_ID);
    ASSERT_NE(g, nullptr);
    // make_guide does not pass 130, so this position comes from the guide's own set-up.
    EXPECT_EQ(g->npc.actor.world.position.z, 130.0f);
    EXPECT_EQ(g->npc.condition_flags, 0x3FFu);
    EXPECT_EQ(g->npc.greeting_timer, -1);
    EXPECT_EQ(g->camera_blend_count, 40);
    EXPECT_EQ(g->bounce_phase, 1);
    EXPECT_EQ(g->npc.actor.shape_info.shadow_on, 1);
    EXPECT_EQ(g->action_no, aNGD_ACT_ENTER);
    EXPECT_EQ(g->old_data_on, 0) << "no earlier edition on the cards";
    EXPECT_EQ(g->train_door, nullptr);
    EXPECT_NE(player_->flags & 0x80u, 0u);
    EXPECT_EQ(common_data.room_light_on, 0) << "the new town's ride starts in the tunnel";
}

TEST_F(Guide, NewTownInterviewWithoutAnEarlierEdition) {
    common_data.player_no = 0;
    common_data.now_private = &Save_Get(private_info)[0];
    Save_Get(private_info)[0].sex = 0;
    Npc_Guide* g = make_guide(aNGD_PROFILE_ID, aNGD_NPC_ID);
    ASSERT_NE(g, nullptr);
    // The clock is changed once (choice 1), then kept; the sex question
    // answers 1 with cue 2; town names are accepted at once.
    ASSERT_TRUE(ride(g, 20, {{10950, {1}}, {10981, {0}}, {10954, {1}}})) << trace();
    // Action 4 is where the talk comes back to for each new question, four times here. Action 7 is
    // entered four times as well, as often as a menu is opened.
    const std::vector<s32> want = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4, 11, 12, 7, 13, 14, 15, 4,
                                   16, 17, 7, 8, 4, 18, 19, 7, 8, 20};
    EXPECT_EQ(actions_, want);
    // Clock 3 (1, 0); line editor 4 with 0, 1, 7.
    EXPECT_EQ(menus_, (std::vector<s32>{103, 4, 104, 704}));
    EXPECT_EQ(Save_Get(private_info)[0].sex, 0) << "answer 1 with cue 2";
    EXPECT_EQ(common_data.room_light_on, 1) << "seated out of the tunnel";
}

TEST_F(Guide, NewcomerNameTakenAsksAgain) {
    set_name(0, "ANNA  ");
    common_data.player_no = 1;
    common_data.now_private = &Save_Get(private_info)[1];
    Npc_Guide* g = make_guide(aNG2_PROFILE_ID, aNG2_NPC_ID);
    ASSERT_NE(g, nullptr);
    // Counts the menus, so the callback can type a different name the second time.
    s32 menu = 0;
    // The first name typed is ANNA's, the second is free.
    ASSERT_TRUE(ride(g, 13, {{10954, {0}}}, [&] {
        std::memcpy(Save_Get(private_info)[1].personal_id.player_name, menu++ == 0 ? "ANNA  " : "BEA   ", 6);
    })) << trace();
    // The first name leads from 8 to 9 and back to 6 for another try; the second one goes on from
    // 8 to 10.
    const std::vector<s32> want = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 6, 7, 8, 10, 11, 13};
    EXPECT_EQ(actions_, want);
    EXPECT_EQ(menus_, (std::vector<s32>{4, 4}));
    EXPECT_NE(std::find(shown_.begin(), shown_.end(), 10978), shown_.end());
    // Cue 2 turns the answers round: 0 gives sex 1 here, and in the new town's interview 1 gives
    // sex 0.
    EXPECT_EQ(Save_Get(private_info)[1].sex, 1) << "answer 0 with cue 2";
}

TEST_F(Guide, ArrivalSetsUpTheNewTownsFirstDay) {
    set_name(0, "ANNA  ");
    common_data.player_no = 0;
    common_data.now_private = &Save_Get(private_info)[0];
    std::memcpy(Save_Get(land_name), "TOWNAB", 6);
    Save_Get(land_id) = 0x3042;
    // Day 20, month 7 and year 2026 are the parts checked below; a date late in July makes the
    // insect and fish terms look ahead to August.
    common_data.time.now_time = {5, 4, 3, 20, 1, 7, 2026};
    Npc_Guide* g = make_guide(aNGD_PROFILE_ID, aNGD_NPC_ID);
    ASSERT_NE(g, nullptr);
    Private_info& p = Save_Get(private_info)[0];
    p.sex = 1;
    g->answer_bits = 1 | 4;  // face_type_table[8 + 2]
    // These three start from values other than the expected ones, 0 for 1, 255 for 4 and zeros for
    // 0xFF, so each check proves a write.
    common_data.submenu_first = 0;
    common_data.fade_in_wipe_type = 255;
    std::memset(&common_data.kabu_seller_time, 0, 8);
    p.personal_id.player_name[3] = 0x7F;  // shown, not sent to the terminal
    // The arrival line is looked for in the output, so verbose is switched on for this one call
    // and put back afterwards, for the sake of later tests.
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    // Enters the arrival action directly, without the interview before it, so the fields the ride
    // would have filled in are set by hand above.
    aNGD_setupAction(&g->npc.actor, play(), 35);
    const std::string log = testing::internal::GetCapturedStdout();
    g_pc_verbose = verbose;
    EXPECT_NE(log.find("[PC] arrival: player ANN?, sex 1, face " + std::to_string(aNGD_face_type_table[10]) +
                       ", town TOWNAB, file PellavineIvra_MURA\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(play()->wipe_type, 3);
    EXPECT_EQ(common_data.fade_in_wipe_type, 4);
    const u8* kabu = reinterpret_cast<const u8*>(&common_data.kabu_seller_time);
    EXPECT_EQ(std::count(kabu, kabu + 8, 0xFF), 8);
    EXPECT_EQ(std::memcmp(p.personal_id.land_name, "TOWNAB", 6), 0);
    // Ten bytes are compared, more than the six of the name, so what follows the name in the save
    // has to reach each home too.
    for (const Home_info& h : Save_Get(homes)) EXPECT_EQ(std::memcmp(h.island.land, Save_Get(land_name), 10), 0);
    EXPECT_EQ(std::memcmp(&common_data.npc_move_in_time, &common_data.time.now_time, 8), 0);
    EXPECT_EQ(Save_Get(renew_time).year, 2026);
    EXPECT_EQ(Save_Get(renew_time).month, 7);
    EXPECT_EQ(Save_Get(renew_time).day, 20);
    EXPECT_EQ(Save_Get(insect_term_month), 7) << "the end of July leads into August";
    EXPECT_EQ(Save_Get(fish_term_next), 14) << "the second half of July leads into August's first";
    EXPECT_LE(Save_Get(insect_term_offset), 5);
    // The day is drawn at random, so just the excluded one can be ruled out here.
    EXPECT_NE(common_data.july_event_day, 4);
    EXPECT_EQ(p.face, aNGD_face_type_table[10]);
    EXPECT_EQ(mEv_CheckFirstJob(), 1);
    EXPECT_EQ(mEv_CheckFirstIntro(), 1);
    EXPECT_EQ(common_data.submenu_first, 1);
    EXPECT_EQ(mEv_CheckEvent(0x20000012u), 0) << "a new player has the errands to do";
    // A player brought over keeps his face and has the errands behind him.
    p.face = 2;
    // The answer bits are still set from above, so it is this flag alone that makes the second
    // arrival leave the face as it is.
    g->old_data_on = 1;
    aNGD_scene_change_wait_init(&g->npc.actor, play());
    EXPECT_EQ(p.face, 2);
    EXPECT_EQ(mEv_CheckEvent(0x20000012u), 1);
    // The event would outlast this test, so it is switched off by hand.
    mEv_EventOFF(0x20000012u);
}

TEST_F(Guide, NewcomerArrivalKeepsTheTownsRecords) {
    set_name(0, "ANNA  ");
    set_name(2, "BEA   ");
    common_data.player_no = 2;
    common_data.now_private = &Save_Get(private_info)[2];
    Npc_Guide* g = make_guide(aNG2_PROFILE_ID, aNG2_NPC_ID);
    ASSERT_NE(g, nullptr);
    Save_Get(private_info)[2].sex = 0;
    g->answer_bits = 1 | 2 | 8;  // face_type_table[5]
    // A value the arrival must leave alone: the new town's guide draws this day, the newcomer's
    // does not.
    common_data.july_event_day = 9;
    common_data.room_light_on = 0;
    aNGD_setupAction(&g->npc.actor, play(), 28);
    EXPECT_EQ(Save_Get(private_info)[2].face, aNGD_face_type_table[5]);
    EXPECT_EQ(common_data.july_event_day, 9);
    EXPECT_EQ(common_data.room_light_on, 0);
    EXPECT_EQ(common_data.submenu_first, 1);
    EXPECT_EQ(play()->wipe_type, 3);
    EXPECT_EQ(common_data.fade_in_wipe_type, 4);
    g->old_data_on = 1;
    aNG2_scene_change_wait_init(&g->npc.actor, play());
    // The event number goes by player: base plus 2 for player 2, where the new town's test reads
    // the base itself for player 0.
    EXPECT_EQ(mEv_CheckEvent(0x20000012u + 2), 1);
    mEv_EventOFF(0x20000012u + 2);
}

namespace {
// The game code the card reports for each file, set per case.
const char* g_reported_code = nullptr;
// Answers for the town file alone. Null for any other name leaves the card to report this game's
// own code. It is a plain function without captures, so the code to report is passed through a
// global.
const char* reported_code(s32, const char* name, void*) {
    return std::strncmp(name, "OLDTOWN", 7) == 0 ? g_reported_code : nullptr;
}
}  // namespace

// The earlier edition's town save is found on the card by the game code the
// card reports for the file; a file of any other game is not read. Its
// players are listed by name at the guide's construction, as text: a code
// lead byte in a name is not a code.
TEST_F(Guide, EarlierEditionOnTheCardIsFoundByItsGameCode) {
    // The town file as that edition writes it: two copies, each summing to 0.
    std::vector<u8> file(0x72000, 0);
    const std::vector<u8> head = old_head({{"AB\x7F" "C  ", 1}, {"DORA  ", 4}});
    // Each copy is 0x1E000 bytes long, so the first ends exactly where the second begins, at
    // 0x20000. The checksum covers the names as well, so it is worked out after the head is in
    // place and then stored in the copy's first two bytes.
    for (u32 off : {0x2000u, 0x20000u}) {
        std::memcpy(&file[off], head.data(), head.size());
        const u16 sum = mFRm_GetFlatCheckSum(&file[off], 0x1E000, 0);
        std::memcpy(&file[off], &sum, 2);
    }
    CARDInit();  // makes the card folders
    pi_test::write_file("save/card_a/OLDTOWN", file);
    PcCardFaults faults{};
    faults.game_code = reported_code;
    pc_card_set_faults(&faults);
    struct Case {
        // The second and third codes differ from the right one in a single character, at the end
        // and in fourth place, so a comparison of part of the code would let one of them through.
        const char* code;
        s32 found;
    } cases[] = {{"VPMJ77", 1}, {"VPMJ78", 0}, {"VPME77", 0}, {"GXXE01", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code != nullptr ? c.code : "this game's code");
        // The code has to be set before the guide is made, because the guide looks for the earlier
        // save during its construction.
        g_reported_code = c.code;
        CARDInit();
        Npc_Guide* g = make_guide(aNGD_PROFILE_ID, aNGD_NPC_ID);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->old_data_on, c.found);
        if (c.found) {
            EXPECT_EQ(std::memcmp(&g->old_save[aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE], "DORA", 4), 0);
            aNGD_select_player_osk_init(&g->npc.actor, play());
            EXPECT_EQ(g->old_player_count, 2);
            const mChoice* cw = mChoice_Get_base_window_p();
            EXPECT_EQ(cw->text[0][0], 'A');
            EXPECT_NE(cw->text[0][2], 0x7F) << "a code lead byte from the card is not a code";
            EXPECT_EQ(cw->text[0][3], 'C');
            EXPECT_EQ(std::memcmp(cw->text[1], "DORA", 4), 0);
        }
        // The guide is removed and a frame played before the next case, so each case constructs a
        // guide of its own and looks at the card again.
        Actor_info_delete(info(), &g->npc.actor, play());
        frame();
    }
    // Takes the hook off again, so later tests see the card's normal answers.
    pc_card_set_faults(nullptr);
    g_reported_code = nullptr;
}
