// The effect relay: records packed and unpacked byte by byte, forged records
// refused, the replay around the local player over a rig of fake entries
// and a fake field, the catching of the game's clip entries, and kind 18
// between the glue as host and two guests of the test's own.
#include "mp_fixture.h"
#include "pc_mp_fx.h"
#include "pc_mp_players.h"
#include "pc_mp_game.h"
#include "pc_multiplayer.h"
#include "pc_mp_world_hooks.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "player/m_player.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// No player actor behind the rig's play: no state to send, no puppets made.
bool p_look(PcMpLook*) { return false; }
bool p_state(void*, PcMpState*) { return false; }
bool p_can_make(void*) { return false; }
void* p_make(void*, s32, const f32*, s16) { return nullptr; }
bool p_field(f32*, f32*) { return false; }
void p_window(s32* w, s32* h) { *w = 640, *h = 480; }

using namespace mp_test;

// Low byte first: 1.5f has the bits 0x3FC00000 and goes out as 00 00 C0 3F. The shifts make the
// order the same on a host of either endianness.
void put_f(std::vector<u8>& b, f32 v) {
    u32 bits;
    memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; i++) b.push_back(static_cast<u8>(bits >> (8 * i)));
}
// Low byte first as well, so 0x2808 becomes 08 28.
void put_h(std::vector<u8>& b, u16 v) {
    b.push_back(static_cast<u8>(v));
    b.push_back(static_cast<u8>(v >> 8));
}
void put_p(std::vector<u8>& b, f32 x, f32 y, f32 z) {
    put_f(b, x);
    put_f(b, y);
    put_f(b, z);
}
// A record's header as the wire holds it.
std::vector<u8> head(u8 type, f32 x = 100.0f, f32 y = 0.0f, f32 z = 200.0f, s16 angle = 0x4000) {
    // One type byte, three floats and one angle make 1 + 12 + 2 = 15 bytes, the 15 that the size
    // check adds to each body size.
    std::vector<u8> b{type};
    put_p(b, x, y, z);
    put_h(b, static_cast<u16>(angle));
    return b;
}

// The same place and angle as head()'s defaults, so a record built here matches bytes built there.
// All other fields start at zero, which the whole-array comparisons below rely on.
PcMpFx fx_of(u8 type) {
    PcMpFx fx{};
    fx.type = type;
    fx.pos[0] = 100.0f;
    fx.pos[1] = 0.0f;
    fx.pos[2] = 200.0f;
    fx.angle = 0x4000;
    return fx;
}

// Each type with distinct values, against the bytes written by hand.
TEST(MpFx, RecordsPackToTheirLayoutAndBack) {
    // The fields and the bytes are written separately, so a mistake in the packer cannot hide in
    // its own expected output.
    struct Case {
        PcMpFx fx;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    {
        // Body of type 1: v[0], the point, the single byte b, then v[1] to v[4], which is 2 + 12 +
        // 1 + 8 = 23 bytes. It is the one type here that sets b.
        PcMpFx fx = fx_of(1);
        fx.v[0] = 132;
        fx.p[0][0] = 1.5f, fx.p[0][1] = -2.0f, fx.p[0][2] = 3.25f;
        fx.b = 0xAB;
        fx.v[1] = 0x1234, fx.v[2] = 0x2808, fx.v[3] = 0xFFFF, fx.v[4] = 7;
        auto b = head(1);
        put_h(b, 132);
        put_p(b, 1.5f, -2.0f, 3.25f);
        b.push_back(0xAB);
        for (u16 v : {0x1234, 0x2808, 0xFFFF, 7}) put_h(b, v);
        cases.push_back({fx, b});
    }
    {
        // Type 2 has both halfwords ahead of the point: 2 + 2 + 12 = 16.
        PcMpFx fx = fx_of(2);
        fx.v[0] = 3, fx.v[1] = 9;
        fx.p[0][0] = 10, fx.p[0][1] = 20, fx.p[0][2] = 30;
        auto b = head(2);
        put_h(b, 3);
        put_h(b, 9);
        put_p(b, 10, 20, 30);
        cases.push_back({fx, b});
    }
    {
        // Type 3 puts the point between v[0] and v[1], so the order on the wire is not simply all
        // of v and then p: 2 + 12 + 2 + 2 = 18.
        PcMpFx fx = fx_of(3);
        fx.v[0] = 0x2500, fx.v[1] = 40, fx.v[2] = 5;
        fx.p[0][0] = 1, fx.p[0][1] = 2, fx.p[0][2] = 3;
        auto b = head(3);
        put_h(b, 0x2500);
        put_p(b, 1, 2, 3);
        put_h(b, 40);
        put_h(b, 5);
        cases.push_back({fx, b});
    }
    // Types 4 and 5 share one layout, with a halfword on each side of the point: 2 + 12 + 2 = 16.
    for (u8 t : {u8{4}, u8{5}}) {
        PcMpFx fx = fx_of(t);
        fx.v[0] = 0x1111, fx.v[1] = 0x2222;
        fx.p[0][0] = 4, fx.p[0][1] = 5, fx.p[0][2] = 6;
        auto b = head(t);
        put_h(b, 0x1111);
        put_p(b, 4, 5, 6);
        put_h(b, 0x2222);
        cases.push_back({fx, b});
    }
    {
        // No point at all in type 6, just three halfwords, 6 bytes.
        PcMpFx fx = fx_of(6);
        fx.v[0] = 0x0808, fx.v[1] = 33, fx.v[2] = 47;
        auto b = head(6);
        for (u16 v : {0x0808, 33, 47}) put_h(b, v);
        cases.push_back({fx, b});
    }
    {
        PcMpFx fx = fx_of(7);
        fx.v[0] = 0x2100, fx.v[1] = 1, fx.v[2] = 2, fx.v[3] = 0xFFF0;
        auto b = head(7);
        for (u16 v : {0x2100, 1, 2, 0xFFF0}) put_h(b, v);
        cases.push_back({fx, b});
    }
    {
        // Type 8 is the one with two points, 2 + 12 + 12 = 26. With its header it takes 41 bytes,
        // the longest record of the nine types.
        PcMpFx fx = fx_of(8);
        fx.v[0] = 0x2101;
        fx.p[0][0] = 1, fx.p[0][1] = 2, fx.p[0][2] = 3;
        fx.p[1][0] = -4, fx.p[1][1] = -5, fx.p[1][2] = -6;
        auto b = head(8);
        put_h(b, 0x2101);
        put_p(b, 1, 2, 3);
        put_p(b, -4, -5, -6);
        cases.push_back({fx, b});
    }
    {
        // Body of 2 + 12 = 14 bytes, 29 with the header. The later tests use this type when they
        // need a record that does not touch the item layer.
        PcMpFx fx = fx_of(9);
        fx.v[0] = 0x0123;
        fx.p[0][0] = 7, fx.p[0][1] = 8, fx.p[0][2] = 9;
        auto b = head(9);
        put_h(b, 0x0123);
        put_p(b, 7, 8, 9);
        cases.push_back({fx, b});
    }
    // Indexed by type. Entry 0 is for the type that does not exist and is not read by the loop.
    const s32 sizes[10] = {0, 23, 16, 18, 16, 16, 6, 8, 26, 14};
    for (const Case& c : cases) {
        const u8 t = c.fx.type;
        EXPECT_EQ(pc_mp_fx_body_size(t), sizes[t]) << "type " << +t;
        // Checks the hand-written bytes themselves first. It is an assertion because the
        // comparisons after it mean nothing if the expected record has the wrong length.
        ASSERT_EQ(c.bytes.size(), static_cast<size_t>(15 + sizes[t])) << "type " << +t;
        u8 out[96];
        const s32 n = pc_mp_fx_pack(&c.fx, out, sizeof out);
        ASSERT_EQ(n, static_cast<s32>(c.bytes.size())) << "type " << +t;
        EXPECT_EQ(std::vector<u8>(out, out + n), c.bytes) << "type " << +t;
        // Left without initial values on purpose of the checks below: they compare the whole v and
        // p arrays, so unpacking has to leave zero in the elements that the type does not carry.
        PcMpFx back;
        ASSERT_TRUE(pc_mp_fx_unpack(c.bytes.data(), n, &back)) << "type " << +t;
        EXPECT_EQ(back.type, t);
        EXPECT_EQ(back.angle, 0x4000);
        EXPECT_EQ(back.pos[2], 200.0f);
        EXPECT_EQ(memcmp(back.v, c.fx.v, sizeof back.v), 0) << "type " << +t;
        EXPECT_EQ(back.b, c.fx.b) << "type " << +t;
        EXPECT_EQ(memcmp(back.p, c.fx.p, sizeof back.p), 0) << "type " << +t;
        // A buffer one byte short takes nothing.
        EXPECT_EQ(pc_mp_fx_pack(&c.fx, out, n - 1), 0) << "type " << +t;
    }
    // The types just outside 1..9 and the largest byte value: packing reports 0 bytes and the body
    // size is 0, even with plenty of room in the buffer.
    for (u8 t : {u8{0}, u8{10}, u8{255}}) {
        PcMpFx fx = fx_of(t);
        u8 out[96];
        EXPECT_EQ(pc_mp_fx_pack(&fx, out, sizeof out), 0) << "type " << +t;
        EXPECT_EQ(pc_mp_fx_body_size(t), 0);
    }
}

TEST(MpFx, ForgedRecordsAreRefused) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
    // A type 9 record of 29 bytes in which the x of the header and the x of the point can each be
    // spoiled alone, showing that both are checked.
    auto sound = [](f32 hx, f32 px) {
        auto b = head(9, hx);
        put_h(b, 1);
        put_p(b, px, 0, 0);
        return b;
    };
    // Only the last float of the second point varies, so a check that stopped at the first point
    // would let the infinite one through.
    auto drop_to = [](f32 ez) {
        auto b = head(8);
        put_h(b, 1);
        put_p(b, 0, 0, 0);
        put_p(b, 0, 0, ez);
        return b;
    };
    // The length limits sit on both sides of each edge: 28 bytes is refused and 29 taken, 96 taken
    // and 97 refused. Extra bytes after the fields are ignored as long as the whole record stays
    // within 96.
    struct Case {
        const char* what;
        std::vector<u8> rec;
        bool ok;
    } cases[] = {
        {"a sound", sound(1, 1), true},
        {"longer than its fields", [&] { auto b = sound(1, 1); b.resize(96, 0xEE); return b; }(), true},
        {"longer than a record", [&] { auto b = sound(1, 1); b.resize(97, 0xEE); return b; }(), false},
        {"one byte short", [&] { auto b = sound(1, 1); b.pop_back(); return b; }(), false},
        {"header only", head(9), false},
        {"14 bytes", [&] { auto b = head(9); b.pop_back(); return b; }(), false},
        {"type 0", [&] { auto b = sound(1, 1); b[0] = 0; return b; }(), false},
        {"type 10", [&] { auto b = sound(1, 1); b[0] = 10; return b; }(), false},
        {"NaN where the sender stands", sound(nan, 1), false},
        {"infinity where the sender stands", sound(-inf, 1), false},
        {"NaN where the sound is", sound(1, nan), false},
        {"a drop ending at infinity", drop_to(inf), false},
        {"a drop ending nearby", drop_to(5), true},
    };
    for (const Case& c : cases) {
        PcMpFx fx;
        EXPECT_EQ(pc_mp_fx_unpack(c.rec.data(), static_cast<s32>(c.rec.size()), &fx), c.ok) << c.what;
    }
    PcMpFx fx;
    // A null pointer with a believable length must be refused before any byte is read.
    EXPECT_FALSE(pc_mp_fx_unpack(nullptr, 20, &fx));
}

// A rig: a 3 x 2 block field whose units exist within x, z 0..1000, a
// player, and a game function per type that writes the item layer, as a
// replayed drop or hole might.
struct Rig {
    // Block (bx, bz) is at index bz * 3 + bx. Each block has 16 x 16 = 256 units, so the field
    // spans 48 units in x and 32 in z.
    u16 grid[6][256] = {};
    // One halfword for each of a block's 16 rows.
    u16 buried[6][16] = {};
    // All five values differ from the place and angle in fx_of(), so both the move and the return
    // show up. The two angles differ from each other so that a swap on the way back is noticed.
    PcMpFxPlace player{{10.0f, 20.0f, 30.0f}, 111, 222};
    bool have_player = true;
    bool bg_item = true;
    // Counts the calls to r_changed().
    s32 changed = 0;
    // This and visual are handed to the relay by address in its world table, so it reads and
    // writes the rig's fields directly.
    s32 moving = 0;
    s32 visual = 0;
    bool puppets = true;
    // What held at the moment the game function ran. It has to be copied then, because the replay
    // has put everything back by the time the test can look.
    struct Call {
        PcMpFx fx;
        PcMpFxPlace player;
        s32 visual;
        s32 replaying;
    };
    std::vector<Call> calls;
    // The answer of r_call(): false stands for a game function that was never saved.
    bool saved = true;
};
// The world table holds plain function pointers that carry no object, so the fakes reach the
// current fixture through this. It is set in SetUp and must be valid whenever the table points at
// them.
Rig* g_rig = nullptr;
// Only its address matters, as a play pointer that is not null.
int g_play = 0;

void* r_play() { return &g_play; }
bool r_player_get(PcMpFxPlace* out) {
    if (!g_rig->have_player) return false;
    *out = g_rig->player;
    return true;
}
void r_player_set(const PcMpFxPlace* p) { g_rig->player = *p; }
void r_catch() {}
// Logs first, then dirties one grid unit in block (1, 1) and one row in block (1, 0). It does so
// even when it returns false, so that the replay has something to undo in that case too.
bool r_call(void*, const PcMpFx* fx) {
    g_rig->calls.push_back({*fx, g_rig->player, g_rig->visual, pc_mp_fx_replaying});
    g_rig->grid[4][17] = 0xDEAD;
    g_rig->buried[1][3] = 0xFFFF;
    return g_rig->saved;
}
bool r_bg_item() { return g_rig->bg_item; }
s32 r_bx() { return 3; }
s32 r_bz() { return 2; }
u16* r_grid(s32 bx, s32 bz) { return g_rig->grid[bz * 3 + bx]; }
u16* r_buried(s32 bx, s32 bz) { return g_rig->buried[bz * 3 + bx]; }
// The range is half open: 999 is on the field, 1000 and -1 are off it. The height is ignored.
bool r_unit_at(const f32 p[3]) { return p[0] >= 0 && p[0] < 1000 && p[2] >= 0 && p[2] < 1000; }
void r_changed() { g_rig->changed++; }
bool r_puppet(s32) { return g_rig->puppets; }

// Drives pc_mp_fx_replay() directly, with no room and no network. Each test gets a fresh rig, and
// the tables are emptied again afterwards.
class MpFxRig : public ::testing::Test {
protected:
    Rig rig;
    void SetUp() override {
        g_rig = &rig;
        // A pattern in which no two units are alike, so a block restored into the wrong place
        // would show. The unit that r_call() overwrites, [4][17], starts as 4 * 1000 + 17 = 4017.
        for (int b = 0; b < 6; b++)
            for (int i = 0; i < 256; i++) rig.grid[b][i] = static_cast<u16>(b * 1000 + i);
        // The row that r_call() overwrites, [1][3], starts as 1 * 7 + 3 = 10.
        for (int b = 0; b < 6; b++)
            for (int i = 0; i < 16; i++) rig.buried[b][i] = static_cast<u16>(b * 7 + i);
        // Filled by position, so the order here must follow the order of the members in
        // PcMpFxWorld.
        g_pc_mp_fx_world = PcMpFxWorld{r_play,  r_player_get, r_player_set, r_catch, r_call,    r_bg_item,
                                       r_bx,    r_bz,         r_grid,       r_buried, r_unit_at, r_changed,
                                       r_puppet, &rig.moving, &rig.visual};
        g_pc_mp_players_world = PcMpPlayersWorld{p_look, p_state, p_can_make, p_make, p_field, p_window};
        pc_mp_fx_reset_for_test();
    }
    void TearDown() override {
        // The tables are emptied before g_rig goes null, since the fakes they point at dereference
        // it.
        g_pc_mp_fx_world = PcMpFxWorld{};
        g_pc_mp_players_world = PcMpPlayersWorld{};
        pc_mp_fx_reset_for_test();
        g_rig = nullptr;
    }
    void replay(const std::vector<u8>& rec) { pc_mp_fx_replay(&g_play, rec.data(), static_cast<s32>(rec.size())); }
    // Expects the state as SetUp left it: the player's first place and angles, 4017 and 10 in the
    // two spots that r_call() dirties, and both flags back at 0.
    void expect_put_back(const char* what) {
        EXPECT_EQ(rig.player.pos[0], 10.0f) << what;
        EXPECT_EQ(rig.player.pos[1], 20.0f) << what;
        EXPECT_EQ(rig.player.pos[2], 30.0f) << what;
        EXPECT_EQ(rig.player.shape_y, 111) << what;
        EXPECT_EQ(rig.player.world_y, 222) << what;
        EXPECT_EQ(rig.grid[4][17], 4017) << what;
        EXPECT_EQ(rig.buried[1][3], 10) << what;
        EXPECT_EQ(rig.visual, 0) << what;
        EXPECT_EQ(pc_mp_fx_replaying, 0) << what;
    }
};

// A type that cannot be packed gives n = 0 and therefore an empty record.
std::vector<u8> rec_of(const PcMpFx& fx) {
    u8 out[96];
    const s32 n = pc_mp_fx_pack(&fx, out, sizeof out);
    return std::vector<u8>(out, out + n);
}

// Sets both points to the same spot, so one helper serves types with one point and type 8 with
// two. Packing writes only the points that the type carries.
PcMpFx at(u8 type, f32 x, f32 z) {
    PcMpFx fx = fx_of(type);
    fx.p[0][0] = x, fx.p[0][2] = z;
    fx.p[1][0] = x, fx.p[1][2] = z;
    return fx;
}

// Every type, good and bad: the game function is called exactly for the
// good ones, with the player standing at the sender's place; after each the
// player and the item layer are as before.
TEST_F(MpFxRig, ReplayMovesThePlayerThereAndPutsPlayerAndItemLayerBack) {
    // Takes the record by value and returns the changed copy, so calls can be nested to set
    // several halfwords in one expression.
    auto with = [](PcMpFx fx, s32 i, u16 v) {
        fx.v[i] = v;
        return fx;
    };
    // Types 1 and 9 are good even at x = 1e6, as they are not held to the field. For types 6 and
    // 7, v[1] and v[2] are unit numbers: 3 blocks of 16 give 0..47 and 2 blocks give 0..31, so
    // (47, 31) is the last good unit, and 48 or 32 is refused.
    struct Case {
        const char* what;
        PcMpFx fx;
        bool called;
    } cases[] = {
        {"effect", with(at(1, 1e6f, 0), 0, 132), true},
        {"effect kind 133", with(at(1, 5, 5), 0, 133), false},
        {"effect kind 112", with(at(1, 5, 5), 0, 112), false},
        {"effect kind 30", with(at(1, 5, 5), 0, 30), false},
        {"background effect", at(2, 5, 5), true},
        {"background effect off the field", at(2, 1500, 5), false},
        {"dig", at(3, 999, 5), true},
        {"dig at x 100000", at(3, 100000, 5), false},
        {"bury", at(4, 5, 5), true},
        {"fly", at(5, 5, 5), true},
        {"fly off the field", at(5, -1, 5), false},
        {"fruit", with(with(with(fx_of(6), 0, 0x0808), 1, 47), 2, 31), true},
        {"fruit past the field's units", with(with(with(fx_of(6), 0, 0x0808), 1, 48), 2, 0), false},
        {"fruit past the field's rows", with(with(with(fx_of(6), 0, 0x0808), 1, 0), 2, 32), false},
        {"no fruit from a bee tree", with(with(with(fx_of(6), 0, 94), 1, 1), 2, 1), false},
        {"no fruit from an insect tree", with(with(with(fx_of(6), 0, 2152), 1, 1), 2, 1), false},
        {"player drop", with(with(fx_of(7), 1, 47), 2, 31), true},
        {"player drop past the field", with(with(fx_of(7), 1, 47), 2, 32), false},
        {"drop", at(8, 5, 5), true},
        {"drop ending off the field", [] { PcMpFx f = at(8, 5, 5); f.p[1][2] = 2000; return f; }(), false},
        {"sound", at(9, 1e6f, 0), true},
    };
    for (const Case& c : cases) {
        rig.calls.clear();
        replay(rec_of(c.fx));
        ASSERT_EQ(rig.calls.size(), c.called ? 1u : 0u) << c.what;
        if (c.called) {
            const Rig::Call& call = rig.calls[0];
            EXPECT_EQ(call.fx.type, c.fx.type) << c.what;
            // 100, 200 and 0x4000 come from the header that fx_of() fills in, not from the
            // record's points.
            EXPECT_EQ(call.player.pos[0], 100.0f) << c.what;
            EXPECT_EQ(call.player.pos[2], 200.0f) << c.what;
            EXPECT_EQ(call.player.shape_y, 0x4000) << c.what;
            EXPECT_EQ(call.player.world_y, 0x4000) << c.what;
            EXPECT_EQ(call.replaying, 1) << c.what;
            // Drops and holes are for show only while they replay.
            const bool layer = c.fx.type >= 3 && c.fx.type <= 8;
            EXPECT_EQ(call.visual, layer ? 1 : 0) << c.what;
        }
        // Types 3 to 8 run under the snapshot. The other branch also takes the refused records,
        // where nothing was written and setting the two spots again changes nothing.
        if (c.called && c.fx.type >= 3 && c.fx.type <= 8) {
            expect_put_back(c.what);
        } else {
            // Effects and sounds never reach the item layer through the
            // snapshot: what the rig's function wrote stays, for the test to
            // undo.
            EXPECT_EQ(rig.player.pos[0], 10.0f) << c.what;
            EXPECT_EQ(rig.player.world_y, 222) << c.what;
            rig.grid[4][17] = 4017;
            rig.buried[1][3] = 10;
        }
    }
    // Only the replays that changed a grid marked it changed.
    EXPECT_EQ(rig.changed, 6);
}

TEST_F(MpFxRig, ReplayNeedsThePlayerTheClipAndASavedFunction) {
    // No bg-item clip: no drop or hole, and the player is never moved.
    rig.bg_item = false;
    rig.player.shape_y = 111;
    // The dig is dropped without the clip, while the sound just after it is still replayed.
    replay(rec_of(at(3, 5, 5)));
    EXPECT_TRUE(rig.calls.empty());
    replay(rec_of(at(9, 5, 5)));
    EXPECT_EQ(rig.calls.size(), 1u);
    // The sound ran without a snapshot, so what r_call() wrote is still there. It is undone by
    // hand, or the later snapshot would take the dirty values for the original ones.
    rig.grid[4][17] = 4017;
    rig.buried[1][3] = 10;
    rig.bg_item = true;
    rig.calls.clear();
    // No player actor: nothing.
    rig.have_player = false;
    replay(rec_of(at(3, 5, 5)));
    EXPECT_TRUE(rig.calls.empty());
    rig.have_player = true;
    // The game function was never saved: the player and the layer are put
    // back all the same.
    rig.saved = false;
    // The call is still counted, since r_call() logs and writes before it returns false.
    replay(rec_of(at(8, 5, 5)));
    EXPECT_EQ(rig.calls.size(), 1u);
    expect_put_back("no saved function");
    // Short records.
    rig.calls.clear();
    auto rec = rec_of(at(8, 5, 5));
    // 14 bytes is one less than the header, and the next call is one byte short of the full 41.
    pc_mp_fx_replay(&g_play, rec.data(), 14);
    pc_mp_fx_replay(&g_play, rec.data(), static_cast<s32>(rec.size()) - 1);
    EXPECT_TRUE(rig.calls.empty());
}

// The snapshot holds 160 blocks at most, taken z outer and x inner; blocks
// with neither grid nor rows are skipped.
u16 g_big[200][256];
// Block (0, 0) has no grid, and with no_rows() it has nothing to save at all. The others are found
// at bz * 20 + bx.
u16* big_grid(s32 bx, s32 bz) { return bx == 0 && bz == 0 ? nullptr : g_big[bz * 20 + bx]; }
u16* no_rows(s32, s32) { return nullptr; }
// 20 x 10 = 200 blocks, 40 more than the snapshot has room for.
s32 twenty() { return 20; }
s32 ten() { return 10; }
bool everywhere(const f32*) { return true; }

TEST_F(MpFxRig, TheSnapshotKeepsAtMost160Blocks) {
    // Replaces entries in the table that SetUp filled. The changes end with this test, because
    // TearDown empties the table.
    g_pc_mp_fx_world.blocks_x = twenty;
    g_pc_mp_fx_world.blocks_z = ten;
    g_pc_mp_fx_world.grid = big_grid;
    g_pc_mp_fx_world.buried = no_rows;
    g_pc_mp_fx_world.unit_at = everywhere;
    // Dirties the first unit of all 200 blocks, so a zero found there afterwards can only have
    // come from the snapshot.
    g_pc_mp_fx_world.call = [](void*, const PcMpFx*) {
        for (auto& b : g_big) b[0] = 0x7777;
        return true;
    };
    memset(g_big, 0, sizeof g_big);
    replay(rec_of(at(3, 5, 5)));
    // Block (0,0) has nothing; the next 160 in order are put back.
    s32 kept = 0;
    // Starts at 1 because the replay could not reach block 0 through big_grid(), so that one stays
    // dirty.
    for (s32 i = 1; i < 200; i++) kept += g_big[i][0] == 0;
    EXPECT_EQ(kept, 160);
    // The skipped block does not use up a place in the snapshot, so the 160 saved are numbers 1 to
    // 160 and 161 is the first one left as written.
    EXPECT_EQ(g_big[160][0], 0);
    EXPECT_EQ(g_big[161][0], 0x7777);
}

// The glue hosts; two guests of the test's own join it.
struct World {
    // Six bytes filled up with spaces and no terminator. Together with the land number they give
    // the town id that the messages must carry.
    u8 name[6] = {'I', 'v', 'r', 'a', ' ', ' '};
    u16 land = 0x3001;
} g_world;
// Hands back the pointer it is given, so the local variable in frames() serves as both game and
// play.
void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
// Copies six characters and leaves out the literal's terminating zero.
void w_player_name(u8 out[6]) { memcpy(out, "Gil   ", 6); }
bool w_town(u8 name[6], u16* land) {
    memcpy(name, g_world.name, 6);
    *land = g_world.land;
    return true;
}
s32 w_scene() { return 7; }
// Each out pointer may be null. The size and both offsets are 0, so there is no town file content
// to deal with.
u32 w_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN_FILE";
    if (size) *size = 0;
    if (main_ofs) *main_ofs = 0;
    if (backup_ofs) *backup_ofs = 0;
    return 0;
}
void w_snapshot(u8*) {}
bool w_image_ok(const u8*) { return true; }
s32 w_slot() { return 0; }

// Runs the relay over a real room on loopback: the glue's session is the host in slot 0, and g1
// and g2 are plain sessions in slots 1 and 2 whose received messages the tests read raw.
class MpFxRoom : public MpTest {
protected:
    Rig rig;
    PcMp* g1 = nullptr;
    PcMp* g2 = nullptr;
    u32 town = 0;
    void SetUp() override {
        // The base fixture comes first here and last in TearDown, since the sessions are made and
        // ticked with what it provides.
        MpTest::SetUp();
        g_rig = &rig;
        g_pc_mp_world = PcMpWorld{w_play,  w_true,  w_player_name, w_town,     w_scene,    w_true, w_false,
                                  w_false, w_false, w_land_file,   w_snapshot, w_image_ok, w_slot,
                                  [](void*) { return false; }};
        g_pc_mp_fx_world = PcMpFxWorld{r_play,  r_player_get, r_player_set, r_catch, r_call,    r_bg_item,
                                       r_bx,    r_bz,         r_grid,       r_buried, r_unit_at, r_changed,
                                       r_puppet, &rig.moving, &rig.visual};
        g_pc_mp_players_world = PcMpPlayersWorld{p_look, p_state, p_can_make, p_make, p_field, p_window};
        pc_mp_fx_reset_for_test();
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "Ivra");
        o.max_players = 4;
        ASSERT_EQ(pc_mp_game_host(&o), 1);
        frames(1);
        // The port is asked of the running session, so the host must be up before this line.
        const PcNetAddr host{kLoopback, pc_mp_port(pc_mp_game_session())};
        g1 = session("One");
        g2 = session("Two");
        pc_mp_join(g1, host, 0, "");
        // The second guest joins only after 30 frames, about half a second of test time, so the
        // slots come out as 1 and 2 every time.
        frames(30);
        pc_mp_join(g2, host, 0, "");
        frames(30);
        ASSERT_EQ(pc_mp_mode(g1), PC_MP_GUEST);
        ASSERT_EQ(pc_mp_mode(g2), PC_MP_GUEST);
        ASSERT_EQ(pc_mp_my_slot(g1), 1);
        ASSERT_EQ(pc_mp_my_slot(g2), 2);
        town = pc_mp_town_id(g_world.name, g_world.land);
        // Throws away whatever the join brought, so that later drains hold only what the test
        // itself caused.
        drain(g1);
        drain(g2);
    }
    void TearDown() override {
        // Leaves while the tables and g_rig are still in place, and only then are they cleared.
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        g_pc_mp_fx_world = PcMpFxWorld{};
        g_pc_mp_players_world = PcMpPlayersWorld{};
        pc_mp_fx_reset_for_test();
        g_rig = nullptr;
        MpTest::TearDown();
    }
    // Each round moves the test clock on by 16 ms, ticks the sessions in made and then runs the
    // glue's frame. The tests use 2 rounds after a send, enough for a message to reach the host
    // and be passed on to the other guest.
    void frames(int n) {
        int game = 0;
        for (int i = 0; i < n; i++) {
            shim.now += 16;
            for (PcMp* mp : made) pc_mp_tick(mp);
            pc_mp_game_frame(&game);
        }
    }
    // Empties the session's queue until a poll returns 0 or less. Each message is copied out,
    // because the next poll writes over the buffer.
    static std::vector<std::vector<u8>> drain(PcMp* mp) {
        std::vector<std::vector<u8>> out;
        u8 buf[PC_MP_MAX_GAME];
        s32 from = 0, n;
        while ((n = pc_mp_poll_game(mp, &from, buf, sizeof buf)) > 0) out.emplace_back(buf, buf + n);
        return out;
    }
    // Layout: kind 18, four bytes of town id, the origin slot, then the record from byte 6 on. The
    // origin is a parameter so that tests can claim a false one.
    std::vector<u8> message(u8 origin, const std::vector<u8>& rec) {
        std::vector<u8> m{18, 0, 0, 0, 0, origin};
        mp_put32(&m[1], town);
        m.insert(m.end(), rec.begin(), rec.end());
        return m;
    }
};

TEST_F(MpFxRoom, TheHostRelaysAGuestsEffectToTheOthersAndReplaysIt) {
    const auto rec = rec_of(at(9, 5, 5));
    // Guest 1 claims to be slot 5: the host writes the real sender.
    pc_mp_send_game(g1, 0, false, message(5, rec).data(), static_cast<s32>(rec.size() + 6));
    frames(2);
    const auto at2 = drain(g2);
    ASSERT_EQ(at2.size(), 1u);
    EXPECT_EQ(at2[0][5], 1);
    EXPECT_EQ(std::vector<u8>(at2[0].begin() + 6, at2[0].end()), rec);
    EXPECT_TRUE(drain(g1).empty()) << "not back to its sender";
    ASSERT_EQ(rig.calls.size(), 1u) << "the host replays it too";
    EXPECT_EQ(rig.calls[0].fx.type, 9);
    // Forged records go nowhere.
    rig.calls.clear();
    auto bad = rec;
    bad[0] = 10;
    auto nan = rec;
    const f32 q = std::numeric_limits<f32>::quiet_NaN();
    // Bytes 1 to 4 of a record are the x of the place where the sender stands.
    memcpy(&nan[1], &q, 4);
    for (const auto& r : {bad, nan, std::vector<u8>(rec.begin(), rec.end() - 1)}) {
        pc_mp_send_game(g1, 0, false, message(1, r).data(), static_cast<s32>(r.size() + 6));
        frames(2);
        EXPECT_TRUE(drain(g2).empty());
        EXPECT_TRUE(rig.calls.empty());
    }
    // Another town's effect is not replayed.
    auto other = message(1, rec);
    // Only the town id differs from a message that would be accepted.
    mp_put32(&other[1], town + 1);
    pc_mp_send_game(g1, 0, false, other.data(), static_cast<s32>(other.size()));
    frames(2);
    EXPECT_TRUE(rig.calls.empty());
    // Without the sender's puppet here it is relayed but not replayed.
    rig.puppets = false;
    pc_mp_send_game(g1, 0, false, message(1, rec).data(), static_cast<s32>(rec.size() + 6));
    frames(2);
    // Guest 2's queue was not drained after the other town's message, so a count of exactly one
    // also shows that that message was not relayed.
    EXPECT_EQ(drain(g2).size(), 1u);
    EXPECT_TRUE(rig.calls.empty());
}

// As a guest: only what the host sends, for an origin of 0..7.
TEST_F(MpFxRoom, AGuestReplaysTheHostsEffectsOfSlots0To7) {
    const auto rec = rec_of(at(9, 5, 5));
    PcMp* mp = pc_mp_game_mp();
    const s32 mode = mp->mode;
    // Switches the glue's live session to guest by hand and calls the message handler directly. No
    // frame may run until the mode is put back, or the room would be ticked in the wrong role.
    mp->mode = PC_MP_GUEST;
    struct Case {
        s32 from;
        u8 origin;
        size_t calls;
    } cases[] = {{0, 7, 1}, {0, 0, 1}, {0, 8, 0}, {0, 255, 0}, {1, 3, 0}};
    for (const Case& c : cases) {
        rig.calls.clear();
        const auto m = message(c.origin, rec);
        pc_mp_fx_message(c.from, m.data(), static_cast<s32>(m.size()));
        EXPECT_EQ(rig.calls.size(), c.calls) << "from " << c.from << ", origin " << +c.origin;
    }
    mp->mode = mode;
    // The frames run after the mode is restored, so anything queued in the meantime would reach
    // guest 1 now.
    frames(2);
    EXPECT_TRUE(drain(g1).empty()) << "a guest relays nothing";
}

TEST_F(MpFxRoom, RecordsGoOutOnlyInARoomWithASlot) {
    const auto rec = rec_of(at(9, 5, 5));
    pc_mp_game_fx_out(rec.data(), static_cast<s32>(rec.size()));
    frames(2);
    auto got = drain(g1);
    ASSERT_EQ(got.size(), 1u);
    // The host's own record goes out unchanged, behind the town id and its own slot 0 as origin.
    EXPECT_EQ(got[0], message(0, rec));
    EXPECT_EQ(drain(g2).size(), 1u);
    // Lengths outside 1..96 go nowhere.
    std::vector<u8> big(97, 9);
    // One byte over the limit, then an empty record with a valid pointer.
    pc_mp_game_fx_out(big.data(), 97);
    pc_mp_game_fx_out(rec.data(), 0);
    frames(2);
    EXPECT_TRUE(drain(g1).empty());
    // A guest without its slot yet sends nothing.
    PcMp* mp = pc_mp_game_mp();
    const s32 mode = mp->mode;
    PcMpPlayer players[8];
    // The whole player list is copied because the loop below clears every used mark, and the real
    // room has to carry on afterwards.
    memcpy(players, mp->players, sizeof players);
    mp->mode = PC_MP_GUEST;
    // With no used entry the session cannot find itself in the list, so its slot is -1 although
    // its mode says guest.
    for (PcMpPlayer& p : mp->players) p.used = 0;
    EXPECT_EQ(pc_mp_fx_my_slot(), -1);
    pc_mp_game_fx_out(rec.data(), static_cast<s32>(rec.size()));
    mp->mode = mode;
    memcpy(mp->players, players, sizeof players);
    EXPECT_EQ(pc_mp_fx_my_slot(), 0);
    // Frames run only after the restore, so a record sent by mistake would still have had its
    // chance to arrive.
    frames(2);
    EXPECT_TRUE(drain(g1).empty());
}

// The game's own clip entries, caught by the relay's game side.
struct Fakes {
    std::vector<std::string> calls;
    Effect_clip effect{};
    bIT_clip bg{};
} g_fakes;

void fake_make(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) {
    g_fakes.calls.push_back("make " + std::to_string(kind));
}
void fake_bg(Game_play*, s32, s32, const xyz_t*) { g_fakes.calls.push_back("bg"); }
// Makes dust through the clip table rather than by calling fake_make(), so the call goes through
// the relay's catching entry while the dig is still under way. The 7 shows whether the return
// value gets back to the caller.
s32 fake_dig(u16 item, xyz_t pos, s32, s32) {
    g_fakes.calls.push_back("dig " + std::to_string(item));
    // The dust of the hole is the hole's own work.
    static_cast<Effect_clip*>(CLIP(CLIP_EFFECT))->effect_make_proc(3, pos, 0, 0, nullptr, 0, 0, 0);
    return 7;
}
void fake_fruit(u16 tree, s32, s32, xyz_t*) { g_fakes.calls.push_back("fruit " + std::to_string(tree)); }

TEST_F(MpFxRoom, CaughtEntriesPassCallsOnAndRecordOnlyThePlayersOwn) {
    // Installs the relay's real game side. The three entries set after it point the play, the
    // player and the moving flag back at the rig, so they have to follow the install.
    pc_mp_fx_world_install();
    g_pc_mp_fx_world.play = r_play;
    g_pc_mp_fx_world.player_get = r_player_get;
    g_pc_mp_fx_world.player_moving = &rig.moving;
    g_fakes = Fakes{};
    g_fakes.effect.effect_make_proc = fake_make;
    g_fakes.bg.dig_hole_effect_entry = fake_dig;
    g_fakes.bg.tree_fruit_drop = fake_fruit;
    // common_data outlives the test, so its clip slots are saved here and copied back at the end.
    // Otherwise they would go on pointing at the fakes.
    void* saved[64];
    memcpy(saved, common_data.clip.slots, sizeof saved);
    CLIP(CLIP_EFFECT) = &g_fakes.effect;
    CLIP(CLIP_BG_ITEM) = &g_fakes.bg;
    // This slot holds the function itself and not a table of entries, hence the casts here and at
    // the calls.
    CLIP(CLIP_BG_EFFECT) = reinterpret_cast<void*>(fake_bg);
    // A frame of the glue does the catching: it swaps the entries in place, as the three checks
    // below show.
    frames(1);
    EXPECT_NE(g_fakes.effect.effect_make_proc, fake_make);
    EXPECT_NE(g_fakes.bg.dig_hole_effect_entry, fake_dig);
    EXPECT_NE(CLIP(CLIP_BG_EFFECT), reinterpret_cast<void*>(fake_bg));
    EXPECT_EQ(g_fakes.bg.fly_entry, nullptr) << "an empty entry stays empty";
    const xyz_t pos{1, 2, 3};
    // Byte 6 is the first byte of the record, its type. The records are read where they arrive, at
    // guest 1, so this covers the recording and the sending together. A message too short to hold
    // a record would show as 0.
    auto types = [&] {
        frames(2);
        std::vector<u8> t;
        for (const auto& m : drain(g1)) t.push_back(m.size() > 6 ? m[6] : 0);
        return t;
    };
    // Outside the player's own move: passed on, not recorded.
    g_fakes.effect.effect_make_proc(5, pos, 0, 0, nullptr, 0, 0, 0);
    EXPECT_TRUE(types().empty());
    rig.moving = 1;
    g_fakes.effect.effect_make_proc(5, pos, 0, 0, nullptr, 0, 0, 0);
    // Kind 112 still reaches the game but is not recorded, matching the replay, which refuses that
    // kind.
    g_fakes.effect.effect_make_proc(112, pos, 0, 0, nullptr, 0, 0, 0);
    EXPECT_EQ(g_fakes.bg.dig_hole_effect_entry(0x2500, pos, 1, 2), 7);
    // Tree 94 is passed on without a record, while 0x0808 on the next line gives one.
    g_fakes.bg.tree_fruit_drop(94, 1, 1, nullptr);
    g_fakes.bg.tree_fruit_drop(0x0808, 1, 1, nullptr);
    // Without a position the call is passed on but leaves no record. The same call with one is
    // recorded as type 2.
    reinterpret_cast<void (*)(Game_play*, s32, s32, const xyz_t*)>(CLIP(CLIP_BG_EFFECT))(nullptr, 1, 2, nullptr);
    reinterpret_cast<void (*)(Game_play*, s32, s32, const xyz_t*)>(CLIP(CLIP_BG_EFFECT))(nullptr, 1, 2, &pos);
    // The dig's own dust is not a second record.
    EXPECT_EQ(types(), (std::vector<u8>{1, 3, 6, 2}));
    // Every call arrived, in order, including the first one made while moving was still 0. 9472 is
    // 0x2500 and 2056 is 0x0808.
    EXPECT_EQ(g_fakes.calls, (std::vector<std::string>{"make 5", "make 5", "make 112", "dig 9472", "make 3", "fruit 94",
                                                       "fruit 2056", "bg", "bg"}));
    // Relaying off: passed on only.
    pc_mp_game_leave();
    frames(1);
    // moving is still 1 here, so it is leaving the room that stops the record.
    g_fakes.effect.effect_make_proc(5, pos, 0, 0, nullptr, 0, 0, 0);
    EXPECT_TRUE(types().empty());
    // Published again by its owner: caught again.
    g_fakes.effect.effect_make_proc = fake_make;
    // The catching goes on after the room is left: one frame is enough to find the entry replaced
    // and swap it again.
    frames(1);
    EXPECT_NE(g_fakes.effect.effect_make_proc, fake_make);
    memcpy(common_data.clip.slots, saved, sizeof saved);
    rig.moving = 0;
}

}  // namespace
