// House and design sync over synthetic town images: the host's stretches
// and pieces, its answer to a house request, the guest's targets and when
// they reach its copy of the town, designs kept, relayed and written into a
// resident's record, and forged or oversized parts refused.
#include "pc_mp.h"
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_internal.h"
#include "m_save_image_hooks.h"
#include "pc_mp_world_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

bool pc_mp_room_changes_pending(s32 house, s32 floor);
s32 pc_mp_room_apply_changes(s32 house, s32 floor);

namespace {

constexpr u32 kTown = 0xBEEF3001u;

struct Sent {
    s32 to;
    std::vector<u8> m;
};

// One side of a room: its town image, where its player stands, its current
// player's record and what it sent.
struct Side {
    std::vector<u8> image = std::vector<u8>(PC_MP_HOME_IMAGE);
    std::vector<u8> me = std::vector<u8>(mSI_PLAYER_SIZE);
    s32 field = 0, floor = -1, role = PC_MP_HOSTING, slot = 0, player_no = 0, queue = 256;
    bool shared = true, has_me = true;
    s32 owners[4] = {0, 1, 2, 3};
    // A piece of furniture keeping an item: written into the view's copy.
    s32 kept_cell = -1;
    u16 kept_item = 0;
    std::vector<Sent> sent;
};
Side* g_side = nullptr;

u8* w_image() { return g_side->image.data(); }
s32 w_field() { return g_side->field; }
s32 w_floor() { return g_side->floor; }
void w_storage(u8* image, u32 size) {
    ASSERT_EQ(size, PC_MP_HOME_IMAGE);
    if (g_side->kept_cell < 0) return;
    const u32 at = mSI_HOMES + (g_side->field & 3) * mSI_HOME_SIZE + mSI_HOME_ROOMS + g_side->floor * mSI_ROOM_SIZE +
                   552 * (g_side->kept_cell / 256) + 2 * (g_side->kept_cell % 256);
    memcpy(image + at, &g_side->kept_item, 2);
}
const u8* w_me() { return g_side->has_me ? g_side->me.data() : nullptr; }
s32 w_player_no() { return g_side->player_no; }
bool w_same(const u8* a, const u8* b) { return memcmp(a, b, 16) == 0; }
s32 w_owner(s32 house) { return g_side->owners[house & 3]; }
s32 w_role() { return g_side->role; }
bool w_shared() { return g_side->shared; }
u32 w_town() { return kTown; }
s32 w_slot() { return g_side->slot; }
void w_send(s32 to, const u8* m, s32 len) {
    ASSERT_LE(len, PC_MP_MAX_GAME);
    g_side->sent.push_back(Sent{to, std::vector<u8>(m, m + len)});
    if (to >= 0) g_side->queue--;
}
s32 w_queue(s32) { return g_side->queue; }

u32 room_at(s32 h, s32 f) { return mSI_HOMES + h * mSI_HOME_SIZE + mSI_HOME_ROOMS + f * mSI_ROOM_SIZE; }
u32 door_at(s32 h) { return mSI_HOMES + h * mSI_HOME_SIZE + mSI_HOME_FLAG_DESIGN; }
u32 design_at(s32 player, s32 d) { return mSI_PLAYERS + player * mSI_PLAYER_SIZE + mSI_PLAYER_DESIGNS + d * mSI_DESIGN_SIZE; }

// A house part as the header says it: house, floor, offset, length.
struct Part {
    s32 house, floor, offset, length;
    bool operator==(const Part&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Part& p) {
    return o << "{" << p.house << "," << p.floor << "," << p.offset << "," << p.length << "}";
}
Part part_of(const std::vector<u8>& m) { return Part{m[5], m[6], mp_get16(&m[7]), mp_get16(&m[9])}; }

std::vector<u8> part_msg(s32 h, s32 f, s32 o, const std::vector<u8>& bytes, s32 n = -1) {
    std::vector<u8> m(11 + bytes.size());
    m[0] = 8;
    mp_put32(&m[1], kTown);
    m[5] = static_cast<u8>(h);
    m[6] = static_cast<u8>(f);
    mp_put16(&m[7], static_cast<u16>(o));
    mp_put16(&m[9], static_cast<u16>(n < 0 ? static_cast<s32>(bytes.size()) : n));
    memcpy(m.data() + 11, bytes.data(), bytes.size());
    return m;
}

class MpHouses : public ::testing::Test {
protected:
    Side host, guest, other;
    PcMpHomeWorld saved = g_pc_mp_home_world;

    // Also called again by the table tests, for a fresh start per case.
    void SetUp() override {
        host = Side{};
        guest = Side{};
        other = Side{};
        g_pc_mp_home_world = PcMpHomeWorld{w_image, w_field,  w_floor,  w_storage, w_me,  w_player_no, w_same,
                                           w_owner, w_role,   w_shared, w_town,    w_slot, w_send,     w_queue};
        guest.role = PC_MP_GUEST;
        guest.slot = 1;
        other.role = PC_MP_GUEST;
        other.slot = 2;
        for (u32 i = 0; i < PC_MP_HOME_IMAGE; i++) host.image[i] = static_cast<u8>(i * 13 + 5);
        guest.image = host.image;
        other.image = host.image;
        pc_mp_homes_clear_for_test();
        be(host);
    }
    void TearDown() override {
        pc_mp_homes_clear_for_test();
        g_pc_mp_home_world = saved;
        g_side = nullptr;
    }
    void be(Side& s) { g_side = &s; }
    // Host frames, returning the house parts sent during them.
    std::vector<Part> host_frames(s32 n) {
        be(host);
        host.sent.clear();
        for (s32 i = 0; i < n; i++) pc_mp_home_frame();
        std::vector<Part> out;
        for (const Sent& s : host.sent) out.push_back(part_of(s.m));
        return out;
    }
    // Everything the host sent, given to the guest as from slot 0.
    void deliver(Side& from, Side& to, s32 sender = 0) {
        std::vector<Sent> sent = from.sent;
        from.sent.clear();
        be(to);
        for (const Sent& s : sent) {
            if (s.to >= 0 && s.to != to.slot) continue;
            if (s.m[0] == 8 || s.m[0] == 9) pc_mp_home_message(sender, s.m.data(), static_cast<s32>(s.m.size()));
            if (s.m[0] == 11) pc_mp_design_message(sender, s.m.data(), static_cast<s32>(s.m.size()));
        }
    }
    void set16(Side& s, u32 at, u16 v) { memcpy(&s.image[at], &v, 2); }
};

// The host's shadow is the rooms as the first frame finds them; nothing
// goes until something changes, and the diff runs every 10 frames.
TEST_F(MpHouses, HostSendsChangedStretchesEveryTenFrames) {
    EXPECT_TRUE(host_frames(25).empty());
    set16(host, room_at(2, 1) + 552 + 2 * 37, 0x1234);
    EXPECT_TRUE(host_frames(4).empty());  // frame 29
    const std::vector<Part> got = host_frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Part{2, 1, 552 + 74, 2}));
    EXPECT_EQ(mp_get32(&host.sent[0].m[1]), kTown);
    EXPECT_EQ(host.sent[0].to, -1);
    EXPECT_EQ(mp_get16(&host.sent[0].m[11]), 0x1234);
    EXPECT_TRUE(host_frames(10).empty());  // copied into the shadow
}

TEST_F(MpHouses, StretchesAndGaps) {
    struct Case {
        const char* what;
        std::vector<std::pair<u32, u8>> writes;  // offsets within room (0, 0)
        std::vector<Part> want;
    } cases[] = {
        {"15 equal bytes apart: one", {{520, 1}, {536, 1}}, {{0, 0, 520, 17}}},
        {"16 equal bytes apart: two", {{520, 1}, {537, 1}}, {{0, 0, 520, 1}, {0, 0, 537, 1}}},
        {"units 14 bytes apart: one", {{10, 1}, {26, 1}}, {{0, 0, 10, 18}}},
        {"units 16 bytes apart: two", {{10, 1}, {28, 1}}, {{0, 0, 10, 2}, {0, 0, 28, 2}}},
        {"rows apart at their seam", {{511, 1}, {512, 1}}, {{0, 0, 510, 2}, {0, 0, 512, 1}}},
        {"the three bytes after the design bits stay", {{2213, 1}, {2215, 1}}, {}},
        {"switches of layer 3 stay", {{1616, 1}}, {}},
        {"tempo, carpet, design bits", {{2211, 1}, {2208, 1}, {2212, 1}},
         {{0, 0, 2211, 1}, {0, 0, 2208, 1}, {0, 0, 2212, 1}}},
        {"a grid's two ends: two", {{0, 1}, {511, 1}}, {{0, 0, 0, 2}, {0, 0, 510, 2}}},
    };
    for (const Case& c : cases) {
        SetUp();
        host_frames(1);
        for (auto [at, x] : c.writes) host.image[room_at(0, 0) + at] ^= x;
        EXPECT_EQ(host_frames(10), c.want) << c.what;
        TearDown();
    }
    SetUp();
    // A whole changed grid goes as one piece of 512 bytes.
    host_frames(1);
    for (u32 i = 0; i < 512; i++) host.image[room_at(3, 2) + 1656 + i] ^= 0x5A;
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{3, 2, 1656, 512}}));
}

// A unit held during an action (0xFFFF) is not sent; its final value is.
// Inside a stretch it goes as what the guests last had.
TEST_F(MpHouses, HeldUnitsWait) {
    host_frames(1);
    const u32 at = room_at(1, 0) + 100;
    u16 before;
    memcpy(&before, &host.image[at], 2);
    set16(host, at, 0xFFFF);
    EXPECT_TRUE(host_frames(10).empty());
    set16(host, at, 0x2222);
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{1, 0, 100, 2}}));
    set16(host, at, 0xFFFF);
    set16(host, at - 4, 0x0101);
    set16(host, at + 4, 0x0202);
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{1, 0, 96, 10}}));
    EXPECT_EQ(mp_get16(&host.sent[0].m[11 + 4]), 0x2222);
    set16(host, at, 0x3333);
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{1, 0, 100, 2}}));
}

TEST_F(MpHouses, FlagDesignGoesAsItsOwnPart) {
    host_frames(1);
    host.image[door_at(3)] = 5;
    const std::vector<Part> got = host_frames(10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Part{3, 255, 0, 1}));
    EXPECT_EQ(host.sent[0].m.size(), 12u);
    EXPECT_EQ(host.sent[0].m[11], 5);
}

// Standing in a room, the host sends it with the items its furniture keeps.
TEST_F(MpHouses, HostRoomViewHasTheKeptItems) {
    host.field = 0x6002;
    host.floor = 1;
    host.kept_cell = 256 + 40;  // layer 2, unit 40
    u16 kept;
    memcpy(&kept, &host.image[room_at(2, 1) + 552 + 80], 2);
    host.kept_item = kept;
    host_frames(1);
    host.kept_item = static_cast<u16>(kept + 1);
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{2, 1, 552 + 80, 2}}));
    // The record itself is left as the room manager keeps it.
    EXPECT_EQ(mp_get16(&host.image[room_at(2, 1) + 552 + 80]), kept);
    EXPECT_EQ(mp_get16(&host.sent[0].m[11]), kept + 1);
}

// A house request: every row of every room, then the house's flag design,
// house after house, to the requester alone; the shadow is untouched.
TEST_F(MpHouses, HouseRequestAnswer) {
    host_frames(1);
    host.image[room_at(0, 0) + 2208] ^= 1;  // not yet sent by the diff
    u8 req[5] = {9};
    mp_put32(req + 1, kTown);
    host.sent.clear();
    pc_mp_home_message(3, req, 5);
    ASSERT_EQ(host.sent.size(), 4u * 34u);
    for (size_t i = 0; i < host.sent.size(); i++) {
        EXPECT_EQ(host.sent[i].to, 3);
        const Part p = part_of(host.sent[i].m);
        EXPECT_EQ(p.house, static_cast<s32>(i / 34));
        if (i % 34 == 33) {
            EXPECT_EQ(p.floor, 255);
        }
    }
    EXPECT_EQ(part_of(host.sent[0].m), (Part{0, 0, 0, 512}));
    EXPECT_EQ(part_of(host.sent[10].m), (Part{0, 0, 2212, 1}));
    EXPECT_EQ(part_of(host.sent[11].m), (Part{0, 1, 0, 512}));
    // The diff still sends the change to everyone.
    EXPECT_EQ(host_frames(10), (std::vector<Part>{{0, 0, 2208, 1}}));
}

// The answer fills the guest's send queue only so far, and goes on in later
// frames; asking again soon after makes the next answer wait.
TEST_F(MpHouses, HouseAnswerPacedAndRationed) {
    host_frames(1);
    host.queue = 64 + 10;
    u8 req[5] = {9};
    mp_put32(req + 1, kTown);
    host.sent.clear();
    pc_mp_home_message(2, req, 5);
    EXPECT_EQ(host.sent.size(), 10u);
    pc_mp_home_message(2, req, 5);  // under way: nothing more
    EXPECT_EQ(host.sent.size(), 10u);
    size_t total = host.sent.size();
    for (int i = 0; i < 20 && total < 136; i++) {
        host.queue = 64 + 40;
        host_frames(1);
        total += host.sent.size();
    }
    EXPECT_EQ(total, 136u);
    host.queue = 256;
    host.sent.clear();
    pc_mp_home_message(2, req, 5);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host_frames(500).empty());
    EXPECT_EQ(host_frames(200).size(), 136u);
    // A guest who left takes no answer with it.
    host.queue = 0;
    pc_mp_home_message(5, req, 5);
    pc_mp_home_forget(5);
    host.queue = 256;
    EXPECT_TRUE(host_frames(1).empty());
}

// The guest: a room it does not stand in takes the host's bytes at once;
// the one it stands in waits for the room manager.
TEST_F(MpHouses, GuestAppliesAwayAtOnceAndHereWhenAsked) {
    for (Side* s : {&host, &guest}) {
        set16(*s, room_at(1, 0) + 2 * 7, 0x4444);
        s->image[room_at(1, 0) + 2209] = 12;
    }
    host_frames(1);
    set16(host, room_at(1, 1) + 2 * 7, 0x5555);
    set16(host, room_at(1, 0) + 2 * 8, 0x6666);
    host.image[room_at(1, 0) + 2209] = 13;
    host.image[door_at(1)] = 2;
    host_frames(10);
    guest.field = 0x6001;
    guest.floor = 0;
    deliver(host, guest);
    EXPECT_EQ(mp_get16(&guest.image[room_at(1, 1) + 14]), 0x5555);
    EXPECT_NE(mp_get16(&guest.image[room_at(1, 0) + 16]), 0x6666);
    EXPECT_EQ(guest.image[door_at(1)], 2);  // at once, even here
    be(guest);
    pc_mp_home_frame();
    EXPECT_NE(mp_get16(&guest.image[room_at(1, 0) + 16]), 0x6666);
    EXPECT_TRUE(pc_mp_room_changes_pending(1, 0));
    EXPECT_FALSE(pc_mp_room_changes_pending(1, 1));
    guest.shared = false;
    EXPECT_FALSE(pc_mp_room_changes_pending(1, 0));
    guest.shared = true;
    guest.role = PC_MP_HOSTING;
    EXPECT_FALSE(pc_mp_room_changes_pending(1, 0));
    guest.role = PC_MP_GUEST;
    EXPECT_EQ(pc_mp_room_apply_changes(1, 0), 1);  // the wallpaper changed
    EXPECT_EQ(mp_get16(&guest.image[room_at(1, 0) + 16]), 0x6666);
    EXPECT_EQ(guest.image[room_at(1, 0) + 2209], 13);
    EXPECT_FALSE(pc_mp_room_changes_pending(1, 0));
    // Furniture alone: no textures to reload.
    be(host);
    set16(host, room_at(1, 0) + 2 * 9, 0x7777);
    host_frames(10);
    deliver(host, guest);
    EXPECT_EQ(pc_mp_room_apply_changes(1, 0), 0);
    EXPECT_EQ(mp_get16(&guest.image[room_at(1, 0) + 18]), 0x7777);
    // Walking out, the guest's frame applies what waits.
    be(host);
    set16(host, room_at(1, 0) + 2 * 10, 0x8888);
    host_frames(10);
    deliver(host, guest);
    guest.field = 0;
    guest.floor = -1;
    pc_mp_home_frame();
    EXPECT_EQ(mp_get16(&guest.image[room_at(1, 0) + 20]), 0x8888);
    for (s32 h = 0; h < 4; h++)
        for (s32 f = 0; f < 3; f++)
            EXPECT_EQ(0, memcmp(&host.image[room_at(h, f)], &guest.image[room_at(h, f)], 2208 + 5)) << h << f;
}

// The host's whole answer makes a guest's rooms the host's, whatever they
// were before.
TEST_F(MpHouses, AnswerMakesTheGuestsHousesTheHosts) {
    for (u32 i = 0; i < 4 * mSI_HOME_SIZE; i++) guest.image[mSI_HOMES + i] = static_cast<u8>(i * 7);
    host_frames(1);
    u8 req[5] = {9};
    mp_put32(req + 1, kTown);
    host.sent.clear();
    pc_mp_home_message(1, req, 5);
    deliver(host, guest);
    for (s32 h = 0; h < 4; h++) {
        EXPECT_EQ(host.image[door_at(h)], guest.image[door_at(h)]);
        for (s32 f = 0; f < 3; f++) {
            const u8* a = &host.image[room_at(h, f)];
            const u8* b = &guest.image[room_at(h, f)];
            EXPECT_EQ(0, memcmp(a, b, 1616));  // layers 1-3 and layer 4's grid
            EXPECT_EQ(0, memcmp(a + 2208, b + 2208, 5));
            EXPECT_NE(0, memcmp(a + 1616, b + 1616, 40)) << "layer 3's switches and steps stay";
        }
    }
}

TEST_F(MpHouses, ForgedPartsRefused) {
    struct Case {
        const char* what;
        std::vector<u8> m;
        s32 len_cut;  // bytes cut off the end
    } cases[] = {
        {"house 4", part_msg(4, 0, 0, {1, 2}), 0},
        {"floor 3", part_msg(0, 3, 0, {1, 2}), 0},
        {"length 0", part_msg(0, 0, 0, {1, 2}, 0), 0},
        {"fewer bytes than said", part_msg(0, 0, 0, {1, 2, 3, 4}), 1},
        {"across a row's end", part_msg(0, 0, 510, {1, 2, 3, 4}), 0},
        {"past the room", part_msg(0, 0, 2214, {1, 2}), 0},
        {"between the rows", part_msg(0, 0, 1616, {1, 2}), 0},
        {"half an item", part_msg(0, 0, 1, {1, 2}), 0},
        {"odd length in a grid", part_msg(0, 0, 0, {1, 2, 3}), 0},
        {"oversized", part_msg(0, 0, 0, std::vector<u8>(1025, 9)), 0},
        {"offset wrapping", part_msg(0, 0, 0xFFFF, {1, 2}), 0},
    };
    be(guest);
    const std::vector<u8> before = guest.image;
    for (const Case& c : cases) {
        pc_mp_home_message(0, c.m.data(), static_cast<s32>(c.m.size()) - c.len_cut);
        EXPECT_TRUE(guest.image == before) << c.what;
        for (s32 h = 0; h < 4; h++)
            for (s32 f = 0; f < 3; f++) EXPECT_FALSE(pc_mp_room_changes_pending(h, f)) << c.what;
    }
    // From another guest, or at the host: not taken.
    const std::vector<u8> ok = part_msg(0, 0, 0, {1, 2});
    pc_mp_home_message(2, ok.data(), static_cast<s32>(ok.size()));
    EXPECT_TRUE(guest.image == before);
    be(host);
    pc_mp_home_message(0, ok.data(), static_cast<s32>(ok.size()));
    pc_mp_home_message(1, ok.data(), static_cast<s32>(ok.size()));
    EXPECT_EQ(0, memcmp(&host.image[room_at(0, 0)], &before[room_at(0, 0)], 2));
    // Asked of a guest: nothing answered.
    be(guest);
    u8 req[5] = {9};
    pc_mp_home_message(0, req, 5);
    EXPECT_TRUE(guest.sent.empty());
    // Out-of-range rooms.
    EXPECT_FALSE(pc_mp_room_changes_pending(-1, 0));
    EXPECT_FALSE(pc_mp_room_changes_pending(4, 0));
    EXPECT_FALSE(pc_mp_room_changes_pending(0, 3));
    EXPECT_EQ(pc_mp_room_apply_changes(0, -1), 0);
    EXPECT_EQ(pc_mp_room_apply_changes(4, 0), 0);
    // The same byte twice before it is applied: the later value.
    guest.field = 0x6000;
    guest.floor = 2;
    const std::vector<u8> a = part_msg(0, 2, 2208, {7}), b = part_msg(0, 2, 2208, {9});
    pc_mp_home_message(0, a.data(), static_cast<s32>(a.size()));
    pc_mp_home_message(0, b.data(), static_cast<s32>(b.size()));
    const s32 reload = guest.image[room_at(0, 2) + 2208] != 9 ? 1 : 0;
    EXPECT_EQ(pc_mp_room_apply_changes(0, 2), reload);
    EXPECT_EQ(guest.image[room_at(0, 2) + 2208], 9);
    // A reset forgets targets that wait.
    pc_mp_home_message(0, a.data(), static_cast<s32>(a.size()));
    pc_mp_home_reset();
    EXPECT_FALSE(pc_mp_room_changes_pending(0, 2));
    EXPECT_EQ(pc_mp_room_apply_changes(0, 2), 0);
    EXPECT_EQ(guest.image[room_at(0, 2) + 2208], 9);
}

// ---------------------------------------------------------------- designs

void put_design(std::vector<u8>& rec, u32 at, s32 d, u8 palette, u8 fill) {
    u8* p = &rec[at + d * mSI_DESIGN_SIZE];
    memset(p, 'a' + d, mSI_DESIGN_NAME_LEN);
    p[mSI_DESIGN_PALETTE] = palette;
    memset(p + mSI_DESIGN_TEXTURE, fill, mSI_DESIGN_TEXTURE_SIZE);
}

class MpDesigns : public MpHouses {
protected:
    void SetUp() override {
        MpHouses::SetUp();
        for (Side* s : {&host, &guest, &other}) {
            for (s32 d = 0; d < 8; d++) put_design(s->me, mSI_PLAYER_DESIGNS, d, static_cast<u8>(d), static_cast<u8>(0x10 * s->slot + d));
            memset(s->me.data(), 'H' + s->slot, 16);
        }
        host.player_no = 2;
        guest.player_no = 4;
        // The host's current player is resident 2 of the town every side holds.
        for (Side* s : {&host, &guest, &other}) {
            memcpy(&s->image[mSI_PLAYERS + 2 * mSI_PLAYER_SIZE], host.me.data(), 16);
            memcpy(&s->image[mSI_PLAYERS + 2 * mSI_PLAYER_SIZE + mSI_PLAYER_DESIGNS],
                   &host.me[mSI_PLAYER_DESIGNS], 8 * mSI_DESIGN_SIZE);
        }
    }
    std::vector<Sent> frame(Side& s, s32 n = 1) {
        be(s);
        s.sent.clear();
        for (s32 i = 0; i < n; i++) pc_mp_design_frame();
        return s.sent;
    }
};

TEST_F(MpDesigns, AllGoOutAtOnceThenOnlyChangesEverySixtyFrames) {
    std::vector<Sent> got = frame(guest);
    ASSERT_EQ(got.size(), 8u);
    for (s32 d = 0; d < 8; d++) {
        const std::vector<u8>& m = got[d].m;
        ASSERT_EQ(m.size(), 547u);
        EXPECT_EQ(got[d].to, -1);
        EXPECT_EQ(m[0], 11);
        EXPECT_EQ(mp_get32(&m[1]), kTown);
        EXPECT_EQ(m[5], 1);  // the guest's slot
        EXPECT_EQ(m[6], 4);
        EXPECT_EQ(m[7], d);
        EXPECT_EQ(m[8], d);
        EXPECT_EQ(0, memcmp(&m[9], &guest.me[mSI_PLAYER_DESIGNS + d * mSI_DESIGN_SIZE], 10));
        EXPECT_EQ(0, memcmp(&m[19], guest.me.data(), 16));
        EXPECT_EQ(m[35], 0x10 + d);
    }
    // Its own slot holds them too.
    u8 pal = 0;
    const u8* tex = nullptr;
    u32 changes = 0;
    ASSERT_EQ(pc_mp_game_design(1, 5, &pal, &tex, &changes), 1);
    EXPECT_EQ(pal, 5);
    EXPECT_EQ(tex[0], 0x15);
    EXPECT_EQ(changes, 8u);
    // A change waits for the 60th frame; two changes go once.
    guest.me[mSI_PLAYER_DESIGNS + 3 * mSI_DESIGN_SIZE + 40] = 0x99;
    EXPECT_TRUE(frame(guest, 30).empty());
    guest.me[mSI_PLAYER_DESIGNS + 3 * mSI_DESIGN_SIZE + 41] = 0x98;
    got = frame(guest, 29);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].m[7], 3);
    EXPECT_EQ(got[0].m[35 + 8], 0x99);
    EXPECT_EQ(got[0].m[35 + 9], 0x98);
    // The name and the palette byte count as changes too.
    guest.me[mSI_PLAYER_DESIGNS + 6 * mSI_DESIGN_SIZE + 2] = '!';
    guest.me[mSI_PLAYER_DESIGNS + 7 * mSI_DESIGN_SIZE + mSI_DESIGN_PALETTE] = 9;
    got = frame(guest, 60);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].m[7], 6);
    EXPECT_EQ(got[1].m[7], 7);
    EXPECT_TRUE(frame(guest, 60).empty());
    // A reset: all eight again, at once.
    pc_mp_design_reset();
    EXPECT_EQ(frame(guest).size(), 8u);
    // Without a current player nothing goes.
    pc_mp_design_reset();
    guest.has_me = false;
    EXPECT_TRUE(frame(guest, 120).empty());
}

// The host files a guest's design under the slot it came from and relays
// it to every other guest; the guests keep it for the puppet.
TEST_F(MpDesigns, HostKeepsAndRelaysUnderTheSendersSlot) {
    std::vector<Sent> mine = frame(guest);
    for (Sent& s : mine) s.m[5] = 5;  // a slot it is not
    guest.sent = mine;
    deliver(guest, host, 1);
    ASSERT_EQ(host.sent.size(), 8u * 6u);
    for (const Sent& s : host.sent) {
        EXPECT_NE(s.to, 1);
        EXPECT_EQ(s.m[5], 1);
    }
    u8 pal;
    const u8* tex;
    u32 changes;
    ASSERT_EQ(pc_mp_game_design(1, 2, &pal, &tex, &changes), 1);
    EXPECT_EQ(tex[0], 0x12);
    EXPECT_EQ(pc_mp_game_design(5, 2, &pal, &tex, &changes), 0);
    // The other guest keeps it, under slot 1.
    be(other);
    pc_mp_design_forget(-1);
    deliver(host, other);
    ASSERT_EQ(pc_mp_game_design(1, 7, &pal, &tex, &changes), 1);
    EXPECT_EQ(tex[511], 0x17);
    EXPECT_EQ(pal, 7);
    // A guest drops designs filed under its own slot.
    be(host);
    std::vector<u8> back = mine[0].m;
    back[5] = 2;
    back[35] = 0xEE;
    be(other);
    pc_mp_design_message(0, back.data(), 547);
    EXPECT_EQ(pc_mp_game_design(2, 0, &pal, &tex, &changes), 0);
    // A player who left: its designs are gone.
    pc_mp_design_forget(1);
    EXPECT_EQ(pc_mp_game_design(1, 7, &pal, &tex, &changes), 0);
}

// After its reset the host sends its own designs and those it keeps of its
// guests, never to the guest they belong to.
TEST_F(MpDesigns, HostResetSendsTheKeptDesigns) {
    guest.sent = frame(guest);
    deliver(guest, host, 1);
    pc_mp_design_reset();
    const std::vector<Sent> got = frame(host);
    ASSERT_EQ(got.size(), 8u + 8u * 6u);
    for (s32 i = 0; i < 8; i++) EXPECT_EQ(got[i].m[5], 0);
    for (size_t i = 8; i < got.size(); i++) {
        EXPECT_EQ(got[i].m[5], 1);
        EXPECT_NE(got[i].to, 1);
    }
}

// Forged designs: indexes and slots checked, a palette past 15 kept as its
// low 4 bits, a short message refused, a flood capped.
TEST_F(MpDesigns, ForgedDesigns) {
    std::vector<u8> m = frame(guest)[0].m;
    struct Case {
        const char* what;
        s32 at;
        u8 value;
        s32 len;
        s32 from;
        bool kept;
    } cases[] = {
        {"design 8", 7, 8, 547, 0, false},
        {"slot 8", 5, 8, 547, 0, false},
        {"short", 7, 0, 546, 0, false},
        {"palette 0x1F", 8, 0x1F, 547, 0, true},
        {"from another slot", 7, 0, 547, 3, false},
    };
    be(other);
    for (const Case& c : cases) {
        pc_mp_design_forget(-1);
        std::vector<u8> f = m;
        f[5] = 3;
        f[c.at] = c.value;
        pc_mp_design_message(c.from, f.data(), c.len);
        u8 pal = 0xAA;
        const u8* tex;
        u32 changes;
        EXPECT_EQ(pc_mp_game_design(3, f[7] & 7, &pal, &tex, &changes), c.kept ? 1 : 0) << c.what;
        if (c.kept) {
            EXPECT_EQ(pal, 0x0F) << c.what;
        }
    }
    // The host takes at most 32 in 60 frames from one guest.
    be(host);
    for (int i = 0; i < 40; i++) pc_mp_design_message(4, m.data(), 547);
    u8 pal;
    const u8* tex;
    u32 changes = 0;
    ASSERT_EQ(pc_mp_game_design(4, 0, &pal, &tex, &changes), 1);
    EXPECT_EQ(changes, 32u);
    frame(host, 60);
    pc_mp_design_message(4, m.data(), 547);
    pc_mp_game_design(4, 0, &pal, &tex, &changes);
    EXPECT_EQ(changes, 33u);
    EXPECT_EQ(pc_mp_game_design(-1, 0, &pal, &tex, &changes), 0);
    EXPECT_EQ(pc_mp_game_design(0, 8, &pal, &tex, &changes), 0);
}

// The host's resident's changed design reaches the guest's copy of the
// town: bytes as they are (0x1F stays 0x1F: both sides keep the console's
// nibble order), and the room of that resident the guest stands in is built
// again with its textures.
TEST_F(MpDesigns, AResidentsDesignReachesTheGuestsTown) {
    const u32 at = design_at(2, 4);
    be(host);
    frame(host);
    u8* d = &host.me[mSI_PLAYER_DESIGNS + 4 * mSI_DESIGN_SIZE];
    d[mSI_DESIGN_TEXTURE] = 0x1F;
    d[mSI_DESIGN_TEXTURE + 511] = 0xF1;
    d[mSI_DESIGN_PALETTE] = 0x1C;
    d[0] = 'Z';
    host.sent = frame(host, 60);
    ASSERT_EQ(host.sent.size(), 1u);
    guest.field = 0x6002;  // house 2, where resident 2 lives
    guest.floor = 1;
    guest.owners[2] = 2;
    deliver(host, guest);
    EXPECT_EQ(guest.image[at + mSI_DESIGN_TEXTURE], 0x1F);
    EXPECT_EQ(guest.image[at + mSI_DESIGN_TEXTURE + 511], 0xF1);
    EXPECT_EQ(guest.image[at + mSI_DESIGN_PALETTE], 0x0C);
    EXPECT_EQ(guest.image[at], 'Z');
    be(guest);
    EXPECT_TRUE(pc_mp_room_changes_pending(2, 1));
    EXPECT_EQ(pc_mp_room_apply_changes(2, 1), 1);
    EXPECT_FALSE(pc_mp_room_changes_pending(2, 1));
    // The same design again changes nothing and marks no room.
    be(host);
    pc_mp_design_reset();
    host.sent = frame(host);
    deliver(host, guest);
    EXPECT_FALSE(pc_mp_room_changes_pending(2, 1));
    // In another resident's house the design is written, the room left.
    be(host);
    d[1] = 'Y';
    host.sent = frame(host, 60);
    guest.owners[2] = 0;
    deliver(host, guest);
    EXPECT_EQ(guest.image[at + 1], 'Y');
    EXPECT_FALSE(pc_mp_room_changes_pending(2, 1));
}

TEST_F(MpDesigns, OnlyTheRightResidentInTheSharedTownTakesIt) {
    struct Case {
        const char* what;
        std::function<void()> setup;
    } cases[] = {
        {"a visitor's design", [&] { host.player_no = 4; }},
        {"another person in that record", [&] { guest.image[mSI_PLAYERS + 2 * mSI_PLAYER_SIZE + 3] ^= 1; }},
        {"not in the shared town", [&] { guest.shared = false; }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        be(host);
        frame(host);
        host.me[mSI_PLAYER_DESIGNS + 40] ^= 0xFF;
        host.sent = frame(host, 60);
        const std::vector<u8> before = guest.image;
        deliver(host, guest);
        EXPECT_TRUE(guest.image == before) << c.what;
        TearDown();
    }
}

// Designs that came while the guest was still at home show once it stands
// in the host's town.
TEST_F(MpDesigns, KeptDesignsShowOnArrival) {
    guest.shared = false;
    be(host);
    host.me[mSI_PLAYER_DESIGNS + 6 * mSI_DESIGN_SIZE + 100] = 0x42;
    host.sent = frame(host);
    deliver(host, guest);
    EXPECT_NE(guest.image[design_at(2, 6) + 100], 0x42);
    frame(guest);
    guest.shared = true;
    frame(guest);
    EXPECT_EQ(guest.image[design_at(2, 6) + 100], 0x42);
}

}  // namespace
