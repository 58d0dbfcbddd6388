// The shared item layer over a synthetic town image and a fake room: the
// write hooks, the host's arbitration and its checks of guests' writes, the
// guests' corrections and pocket fixes, the field shadow and its block
// comparison, the byte stretches, and the town copy kept before hosting.
#include "pc_mp_internal.h"
#include "pc_mp_items.h"
#include "pc_mp_world_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Msg {
    s32 to;
    bool reliable;
    std::vector<u8> bytes;
    u8 kind() const { return bytes[0]; }
    u16 w(s32 at) const { return mp_get16(bytes.data() + at); }
};

struct Fake {
    std::vector<u8> image = std::vector<u8>(PC_MP_TOWN_IMAGE);
    bool outside = true, shared = true, replaying = false, drop_ok = true;
    s32 role = 2;
    u32 now = 50000;
    s32 redraws = 0;
    std::vector<std::pair<u16, u16>> autosave;
    std::vector<PcMpRealName> actors;
    u16 pockets[15] = {};
    bool player = true;
    std::vector<u16> dropped;
    std::vector<Msg> sent;
} g;

constexpr u32 kTown = 0xABCD3001;

PcMpItemsWorld fake_world() {
    PcMpItemsWorld w{};
    w.image = [] { return g.image.data(); };
    w.outside = [] { return g.outside; };
    w.redraw = [] { g.redraws++; };
    w.replaying = [] { return g.replaying; };
    w.autosave = [](u16 o, u16 n) { g.autosave.push_back({o, n}); };
    w.actors = [](PcMpRealName* out, s32 cap) {
        s32 n = 0;
        for (const PcMpRealName& a : g.actors)
            if (n < cap) out[n++] = a;
        return n;
    };
    w.pockets = []() -> u16* { return g.player ? g.pockets : nullptr; };
    w.pocket_set = [](s32 slot, u16 item) { g.pockets[slot] = item; };
    w.drop_at_feet = [](u16 item) {
        if (g.drop_ok) g.dropped.push_back(item);
        return g.drop_ok;
    };
    w.role = [] { return g.role; };
    w.shared = [] { return g.shared; };
    w.town = [] { return kTown; };
    w.now = [] { return g.now; };
    w.verbose = [] { return false; };
    w.send = [](s32 to, bool rel, const u8* m, s32 len) { g.sent.push_back(Msg{to, rel, std::vector<u8>(m, m + len)}); };
    return w;
}

u16 unit(s32 bx, s32 bz, s32 ux, s32 uz) { return pc_mp_unit_get(g.image.data(), bx, bz, ux, uz); }
void set_unit(s32 bx, s32 bz, s32 ux, s32 uz, u16 v) {
    mp_put16(g.image.data() + PC_MP_FG_GRIDS + 512 * ((bz - 1) * 5 + bx - 1) + 2 * (16 * uz + ux), v);
}
u16 row(s32 bx, s32 bz, s32 uz) { return pc_mp_row_get(g.image.data(), bx, bz, uz); }

std::vector<u8> request(u8 kind, s32 bx, s32 bz, s32 ux, s32 uz, u16 a, u16 b = 0, u16 c = 0) {
    std::vector<u8> m(kind == 1 ? 13 : kind == 2 ? 11 : kind == 15 ? 15 : kind == 5 ? 5 : 10);
    m[0] = kind;
    mp_put32(m.data() + 1, kTown);
    if (kind == 5) return m;
    m[5] = static_cast<u8>(bx);
    m[6] = static_cast<u8>(bz);
    m[7] = static_cast<u8>(ux);
    m[8] = static_cast<u8>(uz);
    if (kind == 3 || kind == 4) {
        m[9] = static_cast<u8>(a);
    } else {
        mp_put16(m.data() + 9, a);
        if (kind != 2) mp_put16(m.data() + 11, b);
        if (kind == 15) mp_put16(m.data() + 13, c);
    }
    return m;
}
void deliver(s32 from, const std::vector<u8>& m) { pc_mp_items_message(from, m.data(), static_cast<s32>(m.size())); }

class MpItems : public ::testing::Test {
protected:
    void SetUp() override {
        g = Fake{};
        pc_mp_items_reset_for_test();
        g_pc_mp_items_world = fake_world();
    }
    void TearDown() override {
        pc_mp_items_reset_for_test();
        pc_mp_items_world_install();
    }
    // The game writes a unit: the value goes into the image, then the hook.
    void write(s32 bx, s32 bz, s32 ux, s32 uz, u16 v) {
        const u16 old = pc_mp_saved_old(bx, bz, ux, uz);
        if (pc_mp_unit_saved(bx, bz, ux, uz)) set_unit(bx, bz, ux, uz, v);
        pc_mp_fg_written(bx, bz, ux, uz, old, v);
    }
    static u16 pc_mp_saved_old(s32 bx, s32 bz, s32 ux, s32 uz) {
        return pc_mp_unit_saved(bx, bz, ux, uz) ? unit(bx, bz, ux, uz) : 0;
    }
};

// ---- the write hook -----------------------------------------------------------

TEST_F(MpItems, WriteHookRulesAsAGuest) {
    struct Case {
        const char* what;
        std::vector<u16> values;  // the unit's values in turn, the first as it was
        std::vector<std::pair<u16, u16>> sent;  // old, new of each request
    };
    const Case cases[] = {
        {"a hold and back sends nothing", {0x2100, 0xFFFF, 0x2100}, {}},
        {"picked up through a hold: the item as old", {0x2100, 0xFFFF, 0}, {{0x2100, 0}}},
        {"picked up at once", {0x2100, 0}, {{0x2100, 0}}},
        {"put down", {0, 0x1234}, {{0, 0x1234}}},
        {"a hold of a hold keeps the first value", {0x2100, 0xFFFF, 0xFFFF, 0}, {{0x2100, 0}}},
        {"roaming markers never go", {0, 0x8001, 0}, {}},
        {"placeholders never go", {0x0010, 0xF010, 0x0010}, {}},
        {"a hold that becomes a placeholder forgets its value", {0x2100, 0xFFFF, 0xF020, 0xFFFF, 0}, {{0xFFFE, 0}}},
        {"a hold that becomes an actor's name is forgotten", {0x2100, 0xFFFF, 0x5001}, {}},
        {"an actor's name under a hold is not kept", {0x5001, 0xFFFF, 0}, {{0xFFFE, 0}}},
        {"the same value sends nothing", {0x0042, 0x0042}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc_mp_items_reset_for_test();
        g.sent.clear();
        set_unit(2, 3, 4, 5, c.values[0]);
        for (size_t i = 1; i < c.values.size(); i++) write(2, 3, 4, 5, c.values[i]);
        ASSERT_EQ(g.sent.size(), c.sent.size());
        for (size_t i = 0; i < c.sent.size(); i++) {
            const Msg& m = g.sent[i];
            EXPECT_EQ(m.kind(), 1);
            EXPECT_EQ(m.to, 0);
            EXPECT_TRUE(m.reliable);
            EXPECT_EQ(mp_get32(m.bytes.data() + 1), kTown);
            EXPECT_EQ(std::vector<u8>(m.bytes.begin() + 5, m.bytes.begin() + 9), (std::vector<u8>{2, 3, 4, 5}));
            EXPECT_EQ(m.w(9), c.sent[i].first);
            EXPECT_EQ(m.w(11), c.sent[i].second);
        }
    }
}

TEST_F(MpItems, AHoldEndingAfterASceneChangeSendsAnUnknownOldValue) {
    set_unit(1, 1, 0, 0, 0x2100);
    write(1, 1, 0, 0, 0xFFFF);
    pc_mp_items_scene_changed();
    write(1, 1, 0, 0, 0);
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].w(9), 0xFFFE);
}

TEST_F(MpItems, TheOldestOf32ReservationsGoes) {
    for (s32 i = 0; i < 33; i++) {
        set_unit(1, 1, i & 15, i >> 4, static_cast<u16>(0x2100 + i));
        write(1, 1, i & 15, i >> 4, 0xFFFF);
    }
    write(1, 1, 0, 0, 0);  // the first one's reservation was dropped
    write(1, 1, 1, 0, 0);
    write(1, 1, 0, 2, 0);  // the 33rd is kept
    ASSERT_EQ(g.sent.size(), 3u);
    EXPECT_EQ(g.sent[0].w(9), 0xFFFE);
    EXPECT_EQ(g.sent[1].w(9), 0x2101);
    EXPECT_EQ(g.sent[2].w(9), 0x2120);
}

TEST_F(MpItems, WhenTheHookStaysSilent) {
    struct Case {
        const char* what;
        void (*setup)();
        bool autosave;
        bool buried_flag_sent;
    };
    const Case cases[] = {
        {"outside the shared town", [] { g.shared = false; }, true, false},
        {"indoors", [] { g.outside = false; }, true, false},
        // Actors mirror units only; a buried flag is never theirs.
        {"while actors mirror their units", [] { pc_mp_fg_quiet = 1; }, true, true},
        {"during an effect replay", [] { g.replaying = true; }, false, false},
        {"in no room", [] { g.role = 0; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = Fake{};
        pc_mp_items_reset_for_test();
        c.setup();
        set_unit(3, 3, 3, 3, 0x2100);
        write(3, 3, 3, 3, 0);
        EXPECT_TRUE(g.sent.empty());
        pc_mp_deposit_written(3, 3, 3, 3, 1);
        EXPECT_EQ(g.sent.size(), c.buried_flag_sent ? 1u : 0u);
        EXPECT_EQ(g.autosave.size(), c.autosave ? 1u : 0u);
    }
    // Units outside the saved area: the border blocks and beyond.
    g = Fake{};
    for (auto [bx, bz, ux, uz] : std::vector<std::array<s32, 4>>{{0, 1, 0, 0}, {6, 1, 0, 0}, {1, 0, 0, 0}, {1, 7, 0, 0},
                                                                 {1, 1, 16, 0}, {1, 1, 0, -1}}) {
        pc_mp_fg_written(bx, bz, ux, uz, 0x2100, 0);
        pc_mp_deposit_written(bx, bz, ux, uz, 1);
    }
    EXPECT_TRUE(g.sent.empty());
    EXPECT_EQ(g.autosave.size(), 6u);
}

TEST_F(MpItems, TheHostBroadcastsItsOwnChangesAndBuriedFlags) {
    g.role = 1;
    set_unit(5, 6, 15, 15, 0x2100);
    write(5, 6, 15, 15, 0);
    pc_mp_deposit_written(5, 6, 15, 14, 1);
    g.role = 2;
    pc_mp_deposit_written(1, 1, 2, 3, 0);
    ASSERT_EQ(g.sent.size(), 3u);
    EXPECT_EQ(g.sent[0].bytes, (std::vector<u8>{2, 0x01, 0x30, 0xCD, 0xAB, 5, 6, 15, 15, 0, 0}));
    EXPECT_EQ(g.sent[0].to, -1);
    EXPECT_EQ(g.sent[1].bytes, (std::vector<u8>{4, 0x01, 0x30, 0xCD, 0xAB, 5, 6, 15, 14, 1}));
    EXPECT_EQ(g.sent[1].to, -1);
    EXPECT_EQ(g.sent[2].bytes, (std::vector<u8>{3, 0x01, 0x30, 0xCD, 0xAB, 1, 1, 2, 3, 0}));
    EXPECT_EQ(g.sent[2].to, 0);
}

// ---- arbitration ----------------------------------------------------------------

TEST_F(MpItems, HostArbitration) {
    g.role = 1;
    struct Case {
        const char* what;
        u16 standing;
        s32 from;
        u16 old_item, new_item;
        bool refused;
        u16 answer;
    };
    const Case cases[] = {
        {"accepted", 0x2100, 1, 0x2100, 0, false, 0},
        {"put down on empty ground", 0, 1, 0, 0x1234, false, 0},
        {"a hole dug", 0, 1, 0, 0x0051, false, 0},
        {"stale: the unit holds something else", 0x2101, 1, 0x2100, 0, true, 0x2101},
        {"an unknown old value is taken", 0x2101, 1, 0xFFFE, 0, false, 0},
        {"the host holds the new value already", 0, 1, 0x2100, 0, false, 0},
        {"busy: a hold, the old value answers", 0xFFFF, 1, 0x2100, 0, true, 0x2100},
        {"busy: a placeholder and an unknown old value", 0xF005, 1, 0xFFFE, 0, true, 0xF005},
        // What no player's action makes.
        {"a building taken away", 0x5003, 1, 0x5003, 0, true, 0x5003},
        {"a building put down", 0, 1, 0, 0x5003, true, 0},
        {"a roaming marker put down", 0, 1, 0, 0x8001, true, 0},
        {"a value of no item", 0, 1, 0, 0x7777, true, 0},
        {"an item number past its kind's end", 0, 1, 0, 0x2AFF, true, 0},
        {"one pocket item swapped for another", 0x2100, 1, 0x2100, 0x2101, true, 0x2100},
        {"a hold requested", 0x2100, 1, 0x2100, 0xFFFF, true, 0x2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc_mp_items_reset_for_test();
        g.sent.clear();
        set_unit(4, 2, 7, 8, c.standing);
        deliver(c.from, request(1, 4, 2, 7, 8, c.old_item, c.new_item));
        ASSERT_EQ(g.sent.size(), 1u);
        const Msg& m = g.sent[0];
        if (c.refused) {
            EXPECT_EQ(m.kind(), 15);
            EXPECT_EQ(m.to, c.from);
            EXPECT_EQ(m.w(9), c.answer);
            EXPECT_EQ(m.w(11), c.old_item);
            EXPECT_EQ(m.w(13), c.new_item);
            EXPECT_EQ(unit(4, 2, 7, 8), c.standing);
        } else {
            EXPECT_EQ(m.kind(), 2);
            EXPECT_EQ(m.to, -1);
            EXPECT_EQ(m.w(9), c.new_item);
            EXPECT_EQ(unit(4, 2, 7, 8), c.new_item);
        }
    }
}

TEST_F(MpItems, ABusyUnitAnswersTheActorsItem) {
    g.role = 1;
    set_unit(2, 2, 1, 1, 0xF003);
    g.actors = {{2, 2, 1, 1, 0x5802}};
    deliver(3, request(1, 2, 2, 1, 1, 0xFFFE, 0));
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].w(9), 0x5802);
}

TEST_F(MpItems, TheSameChangeByAnotherPlayerWithinThreeSeconds) {
    g.role = 1;
    struct Case {
        const char* what;
        s32 second;
        u32 later;
        bool refused;
    };
    const Case cases[] = {
        {"another guest just now", 2, 10, true},
        {"another guest 2,999 ms ago", 2, 2999, true},
        {"another guest 3,000 ms ago", 2, 3000, false},
        {"the same guest again", 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc_mp_items_reset_for_test();
        g.sent.clear();
        set_unit(1, 1, 5, 5, 0x2100);
        deliver(1, request(1, 1, 1, 5, 5, 0x2100, 0));
        g.now += c.later;
        deliver(c.second, request(1, 1, 1, 5, 5, 0x2100, 0));
        g.now -= c.later;
        ASSERT_EQ(g.sent.size(), 2u);
        EXPECT_EQ(g.sent[0].kind(), 2);
        EXPECT_EQ(g.sent[1].kind(), c.refused ? 15 : 2);
    }
}

TEST_F(MpItems, TwoGrabsOfOneItem) {
    // The host picks the item up; a guest's grab of it in the same frame is
    // refused, and the item it got is taken out of its pockets again.
    g.role = 1;
    set_unit(3, 4, 6, 6, 0x2100);
    write(3, 4, 6, 6, 0);
    deliver(1, request(1, 3, 4, 6, 6, 0x2100, 0));
    ASSERT_EQ(g.sent.size(), 2u);
    EXPECT_EQ(g.sent[0].kind(), 2);
    const Msg refusal = g.sent[1];
    EXPECT_EQ(refusal.kind(), 15);
    EXPECT_EQ(refusal.to, 1);

    // The guest's side: it picked the item up (pockets first, then the
    // unit), asked, and hears the refusal.
    pc_mp_items_reset_for_test();
    g.role = 2;
    g.sent.clear();
    g.pockets[0] = 0x2100;  // one of the same it had already
    pc_mp_items_guest_frame();
    set_unit(3, 4, 6, 6, 0x2100);
    g.pockets[3] = 0x2100;
    write(3, 4, 6, 6, 0);
    ASSERT_EQ(g.sent.size(), 1u);
    pc_mp_items_message(0, refusal.bytes.data(), static_cast<s32>(refusal.bytes.size()));
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.pockets[0], 0x2100);
    EXPECT_EQ(g.pockets[3], 0);
    EXPECT_EQ(unit(3, 4, 6, 6), 0);
}

// The host's player found an item and is about to take it; a guest's take of
// the same item may have been handled in between. The host's take is judged
// as the guest's would be: it may go on only while the unit still holds what
// it found and no other player made that very take lately.
TEST_F(MpItems, TheHostsOwnTakeIsArbitratedAsAGuestsIs) {
    struct Case {
        const char* what;
        s32 role;
        bool shared, outside;
        u16 standing;
        s32 guest;          // a guest's take of the item handled first (0 none)
        u32 later;          // ms after the guest's take
        bool allowed;
    };
    const Case cases[] = {
        {"nobody else took it", 1, true, true, 0x2100, 0, 0, true},
        {"a guest took it in the same frame", 1, true, true, 0x2100, 1, 0, false},
        {"a guest took it 2,999 ms ago", 1, true, true, 0x2100, 2, 2999, false},
        {"a guest's take 3,000 ms ago is old news", 1, true, true, 0x2100, 1, 3000, true},
        {"the unit holds something else now", 1, true, true, 0x2101, 0, 0, false},
        {"the unit is busy with another action", 1, true, true, 0xFFFF, 0, 0, false},
        // Where the host does not arbitrate, the take goes on: a guest's
        // own take is the host's to judge when its request arrives.
        {"a guest's own take", 2, true, true, 0x2101, 0, 0, true},
        {"in no room", 0, true, true, 0x2101, 0, 0, true},
        {"not in the shared town", 1, false, true, 0x2101, 0, 0, true},
        {"indoors", 1, true, false, 0x2101, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc_mp_items_reset_for_test();
        g.role = 1;
        g.sent.clear();
        set_unit(2, 3, 4, 5, c.guest != 0 ? 0x2100 : c.standing);
        if (c.guest != 0) {
            deliver(c.guest, request(1, 2, 3, 4, 5, 0x2100, 0));
            ASSERT_EQ(unit(2, 3, 4, 5), 0);
        }
        g.now += c.later;
        g.role = c.role;
        g.shared = c.shared;
        g.outside = c.outside;
        const size_t sent = g.sent.size();
        EXPECT_EQ(pc_mp_fg_take(2, 3, 4, 5, 0x2100), c.allowed ? 1 : 0);
        // Asking sends nothing and leaves the unit as it was.
        EXPECT_EQ(g.sent.size(), sent);
        EXPECT_EQ(unit(2, 3, 4, 5), c.guest != 0 ? 0 : c.standing);
        g.now -= c.later;
        g.shared = g.outside = true;
    }
    // A unit outside the saved area is nobody's to arbitrate, nor is a take
    // an effect's replay makes (its writes are put back).
    g.role = 1;
    EXPECT_EQ(pc_mp_fg_take(0, 0, 1, 1, 0x2100), 1);
    set_unit(2, 3, 4, 5, 0x2101);
    g.replaying = true;
    EXPECT_EQ(pc_mp_fg_take(2, 3, 4, 5, 0x2100), 1);
    g.replaying = false;
    EXPECT_EQ(pc_mp_fg_take(2, 3, 4, 5, 0x2100), 0);
}

// After a refused take of the host the guest's take stands: her pockets keep
// the item, and a later take of hers is not refused for the host's attempt.
TEST_F(MpItems, ARefusedTakeOfTheHostLeavesTheGuestsTakeStanding) {
    g.role = 1;
    set_unit(2, 3, 4, 5, 0x2100);
    deliver(1, request(1, 2, 3, 4, 5, 0x2100, 0));
    ASSERT_EQ(pc_mp_fg_take(2, 3, 4, 5, 0x2100), 0);
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].kind(), 2);
    set_unit(2, 3, 4, 6, 0x2102);
    deliver(1, request(1, 2, 3, 4, 6, 0x2102, 0));
    ASSERT_EQ(g.sent.size(), 2u);
    EXPECT_EQ(g.sent[1].kind(), 2);
}

TEST_F(MpItems, TheGuestsPocketsAfterARefusal) {
    struct Case {
        const char* what;
        u16 old_item, new_item, standing;
        u16 pockets_before[3];
        bool arrives_later;  // the picked item reaches the pockets after the refusal
        u16 pockets_after[3];
        bool drop_ok;
        std::vector<u16> dropped;
    };
    const Case cases[] = {
        {"picked up: taken out again", 0x2100, 0, 0, {0, 0, 0}, false, {0, 0, 0}, true, {}},
        {"picked up, the item arriving later", 0x2100, 0, 0, {0, 0, 0}, true, {0, 0, 0}, true, {}},
        {"put down: back into the first free slot", 0, 0x1234, 0x2200, {0x2000, 0, 0}, false, {0x2000, 0x1234, 0},
         true, {}},
        {"a plant's change: no fix", 0x0051, 0x0060, 0x0051, {0x2000, 0, 0}, false, {0x2000, 0, 0}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = Fake{};
        pc_mp_items_reset_for_test();
        for (s32 i = 0; i < 3; i++) g.pockets[i] = c.pockets_before[i];
        pc_mp_items_guest_frame();
        set_unit(2, 2, 2, 2, c.old_item);
        const bool picked = (c.old_item >> 12) >= 1 && (c.old_item >> 12) <= 3;
        if (picked && !c.arrives_later) g.pockets[1] = c.old_item;
        if (!picked && c.new_item >> 12 != 0) g.pockets[1] = 0;  // out of the pockets, onto the ground
        write(2, 2, 2, 2, c.new_item);
        deliver(0, request(15, 2, 2, 2, 2, c.standing, c.old_item, c.new_item));
        EXPECT_EQ(unit(2, 2, 2, 2), c.standing);
        pc_mp_items_guest_frame();
        if (picked && c.arrives_later) {
            g.now += 100;
            g.pockets[1] = c.old_item;
            pc_mp_items_guest_frame();
        }
        for (s32 i = 0; i < 3; i++) EXPECT_EQ(g.pockets[i], c.pockets_after[i]) << i;
        EXPECT_EQ(g.dropped, c.dropped);
    }
}

TEST_F(MpItems, AGiveBackWithFullPocketsGoesToTheGround) {
    for (u16& p : g.pockets) p = 0x2000;
    pc_mp_items_guest_frame();
    set_unit(1, 1, 1, 1, 0);
    g.pockets[4] = 0;
    write(1, 1, 1, 1, 0x2400);
    g.pockets[4] = 0x2001;  // the slot filled again before the answer
    g.drop_ok = false;
    deliver(0, request(15, 1, 1, 1, 1, 0x2200, 0, 0x2400));
    pc_mp_items_guest_frame();
    EXPECT_TRUE(g.dropped.empty());
    // Nothing is free near her: the fix waits past its usual life.
    g.now += 10000;
    pc_mp_items_guest_frame();
    g.drop_ok = true;
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.dropped, std::vector<u16>{0x2400});
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.dropped.size(), 1u);
}

TEST_F(MpItems, ATakeOutFixLapsesAfterSixSeconds) {
    pc_mp_items_guest_frame();
    set_unit(1, 1, 1, 1, 0x2100);
    write(1, 1, 1, 1, 0);
    deliver(0, request(15, 1, 1, 1, 1, 0, 0x2100, 0));
    g.now += 6002;  // older than 6,000 ms (its time has bit 0 set)
    pc_mp_items_guest_frame();
    g.pockets[0] = 0x2100;
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.pockets[0], 0x2100);
    // A refusal without its request changes the unit only.
    deliver(0, request(15, 1, 1, 2, 2, 0x0051, 0x2100, 0));
    EXPECT_EQ(unit(1, 1, 2, 2), 0x0051);
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.pockets[0], 0x2100);
}

// ---- writing received values ----------------------------------------------------------

TEST_F(MpItems, PutUnitAndPutDeposit) {
    struct Case {
        u16 standing, value;
        bool writes;
    };
    const Case cases[] = {
        {0, 0x2100, true},       {0x2100, 0x2100, false}, {0xFFFF, 0, false}, {0xF001, 0, false},
        {0x8002, 0, false},      {0, 0xFFFF, false},      {0, 0xF149, false}, {0, 0x8FFF, false},
        {0xF14A, 0x0001, true},  {0x9000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.standing << " <- " << c.value);
        set_unit(5, 6, 15, 15, c.standing);
        EXPECT_EQ(pc_mp_put_unit(g.image.data(), 5, 6, 15, 15, c.value), c.writes);
        EXPECT_EQ(unit(5, 6, 15, 15), c.writes ? c.value : c.standing);
    }
    EXPECT_FALSE(pc_mp_put_unit(g.image.data(), 6, 6, 0, 0, 1));
    EXPECT_FALSE(pc_mp_put_unit(g.image.data(), 1, 0, 0, 0, 1));

    EXPECT_TRUE(pc_mp_put_deposit(g.image.data(), 5, 6, 15, 15, 1));
    EXPECT_EQ(row(5, 6, 15), 0x8000);
    EXPECT_TRUE(pc_mp_put_deposit(g.image.data(), 5, 6, 0, 15, 1));
    EXPECT_TRUE(pc_mp_put_deposit(g.image.data(), 5, 6, 15, 15, 0));
    EXPECT_EQ(row(5, 6, 15), 0x0001);
    EXPECT_FALSE(pc_mp_put_deposit(g.image.data(), 5, 6, 16, 15, 1));
    EXPECT_FALSE(pc_mp_put_deposit(g.image.data(), 5, 6, 0, 16, 1));
    EXPECT_FALSE(pc_mp_put_deposit(g.image.data(), 0, 6, 0, 0, 1));
    // Nothing beyond the last row was touched.
    EXPECT_EQ(g.image[PC_MP_FG_DEPOSITS + 30 * 32], 0);
}

TEST_F(MpItems, AGuestTakesUnitSetsBuriedFlagsAndBlocks) {
    set_unit(1, 2, 3, 4, 0xFFFF);
    deliver(0, request(2, 1, 2, 3, 4, 0x2100));
    EXPECT_EQ(unit(1, 2, 3, 4), 0xFFFF);  // a unit it holds stays
    deliver(0, request(2, 1, 2, 3, 5, 0x2100));
    EXPECT_EQ(unit(1, 2, 3, 5), 0x2100);
    EXPECT_EQ(g.redraws, 1);
    deliver(0, request(2, 1, 2, 16, 5, 0x2101));  // no unit: would be x 0 of row 6
    deliver(0, request(2, 1, 2, 3, 16, 0x2101));
    EXPECT_EQ(unit(1, 2, 0, 6), 0);
    EXPECT_EQ(unit(1, 3, 3, 0), 0);
    deliver(0, request(4, 1, 2, 3, 5, 1));
    EXPECT_EQ(row(1, 2, 5), 1 << 3);
    deliver(0, request(4, 1, 2, 3, 5, 7));  // not a flag
    EXPECT_EQ(row(1, 2, 5), 1 << 3);
    EXPECT_TRUE(g.sent.empty());  // nothing echoed
    EXPECT_TRUE(g.autosave.empty());

    // Block 29 (x 5, z 6): every unit but the held, placeholder and roaming
    // ones on either side.
    std::vector<u8> m(PC_MP_BLOCK_MSG);
    m[0] = 6;
    mp_put32(m.data() + 1, kTown);
    m[5] = 29;
    for (s32 k = 0; k < 256; k++) mp_put16(m.data() + 6 + 2 * k, static_cast<u16>(0x1000 + k));
    mp_put16(m.data() + 6 + 2 * 3, 0xFFFF);
    mp_put16(m.data() + 6 + 2 * 4, 0x8003);
    for (s32 z = 0; z < 16; z++) mp_put16(m.data() + 518 + 2 * z, static_cast<u16>(z * 3));
    set_unit(5, 6, 0, 0, 0xF001);
    set_unit(5, 6, 1, 0, 0x8001);
    set_unit(5, 6, 2, 0, 0xFFFF);
    set_unit(5, 6, 3, 0, 0x0042);
    set_unit(5, 6, 4, 0, 0x0043);
    deliver(0, m);
    EXPECT_EQ(unit(5, 6, 0, 0), 0xF001);
    EXPECT_EQ(unit(5, 6, 1, 0), 0x8001);
    EXPECT_EQ(unit(5, 6, 2, 0), 0xFFFF);
    EXPECT_EQ(unit(5, 6, 3, 0), 0x0042);
    EXPECT_EQ(unit(5, 6, 4, 0), 0x0043);
    EXPECT_EQ(unit(5, 6, 5, 0), 0x1005);
    EXPECT_EQ(unit(5, 6, 15, 15), 0x10FF);
    EXPECT_EQ(row(5, 6, 15), 45);
    EXPECT_EQ(g.image[PC_MP_FG_GRIDS + 30 * 512], 0);
    m[5] = 30;  // past the last block
    set_unit(1, 1, 0, 0, 7);
    deliver(0, m);
    EXPECT_EQ(unit(1, 1, 0, 0), 7);
}

// ---- true item numbers ------------------------------------------------------------

TEST_F(MpItems, RealNamesAndSharedItems) {
    set_unit(1, 1, 0, 0, 0xF001);  // a placeholder under a building
    set_unit(1, 1, 1, 0, 0xFFFF);  // a hold under a tree's actor
    set_unit(1, 1, 2, 0, 0);       // an actor that leaves its unit empty
    set_unit(1, 1, 3, 0, 0);       // ... one that does not
    set_unit(1, 1, 4, 0, 0xF002);  // 0x580A counts as nothing
    set_unit(1, 1, 5, 0, 0x2100);  // a plain value
    const std::vector<PcMpRealName> actors = {
        {1, 1, 0, 0, 0x5003}, {1, 1, 1, 0, 0x0804}, {1, 1, 2, 0, 0xA009}, {1, 1, 3, 0, 0x5004},
        {1, 1, 4, 0, 0x580A}, {1, 1, 5, 0, 0x5005}, {1, 1, 6, 0, 0},      {1, 1, 7, 0, 0x8001},
        {0, 1, 0, 0, 0x5006},
    };
    PcMpRealName out[16];
    const s32 n = pc_mp_real_names(g.image.data(), actors.data(), static_cast<s32>(actors.size()), out, 16);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(out[0].name, 0x5003);
    EXPECT_EQ(out[1].name, 0x0804);
    EXPECT_EQ(out[2].name, 0xA009);
    EXPECT_EQ(out[3].name, 0);
    EXPECT_EQ(pc_mp_real_names(g.image.data(), actors.data(), static_cast<s32>(actors.size()), out, 2), 2);
    pc_mp_real_names(g.image.data(), actors.data(), static_cast<s32>(actors.size()), out, 16);
    const u16 shared[] = {0x5003, 0x0804, 0xA009, 0, 0, 0x2100};
    for (s32 x = 0; x < 6; x++) EXPECT_EQ(pc_mp_shared_item(g.image.data(), 1, 1, x, 0, out, n), shared[x]) << x;

    // The blocks leave the host with the true numbers.
    u8 m[PC_MP_BLOCK_MSG];
    pc_mp_block_message(g.image.data(), 0, kTown, out, n, m);
    EXPECT_EQ(m[0], 6);
    EXPECT_EQ(mp_get32(m + 1), kTown);
    EXPECT_EQ(m[5], 0);
    EXPECT_EQ(mp_get16(m + 6), 0x5003);
    EXPECT_EQ(mp_get16(m + 8), 0x0804);
    EXPECT_EQ(mp_get16(m + 16), 0x2100);
}

// ---- the host's field -----------------------------------------------------------------

TEST_F(MpItems, TheHostsBlockDiffRepairsWhatWasLost) {
    g.role = 1;
    set_unit(2, 1, 0, 0, 0x2100);
    pc_mp_items_host_frame(1);  // the shadow is taken
    EXPECT_TRUE(g.sent.empty());
    // Changes that no message carried (a lost one, or written by a path
    // without the hook).
    set_unit(2, 1, 0, 0, 0);
    set_unit(5, 6, 15, 15, 0x1234);
    mp_put16(g.image.data() + PC_MP_FG_DEPOSITS + 32 * 7 + 30, 0x8000);  // block 7's last row
    set_unit(1, 1, 0, 0, 0xFFFF);                                        // held: waits
    set_unit(1, 1, 1, 0, 0xF011);                                        // a placeholder: waits
    set_unit(1, 2, 1, 0, 0x8001);                                        // roaming: never
    pc_mp_items_host_frame(31);
    EXPECT_TRUE(g.sent.empty());
    pc_mp_items_host_frame(60);
    ASSERT_EQ(g.sent.size(), 3u);
    const s32 blocks[] = {1, 7, 29};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_EQ(g.sent[i].kind(), 6);
        EXPECT_EQ(g.sent[i].to, -1);
        EXPECT_EQ(g.sent[i].bytes.size(), static_cast<size_t>(PC_MP_BLOCK_MSG));
        EXPECT_EQ(g.sent[i].bytes[5], blocks[i]);
    }
    EXPECT_EQ(g.sent[0].w(6), 0);
    EXPECT_EQ(g.sent[2].w(6 + 2 * 255), 0x1234);
    EXPECT_EQ(g.sent[1].w(518 + 30), 0x8000);
    // Sent once: the shadow holds it now.
    g.sent.clear();
    pc_mp_items_host_frame(90);
    EXPECT_TRUE(g.sent.empty());
    // The held unit's final value goes.
    set_unit(1, 1, 0, 0, 0x0051);
    pc_mp_items_host_frame(120);
    ASSERT_EQ(g.sent.size(), 1u);
    EXPECT_EQ(g.sent[0].bytes[5], 0);
    // Reset (hosting again, leaving): taken again first.
    g.sent.clear();
    pc_mp_items_reset();
    set_unit(1, 1, 0, 0, 0x0052);
    pc_mp_items_host_frame(150);
    EXPECT_TRUE(g.sent.empty());
}

TEST_F(MpItems, AFieldRequestGetsAllBlocksAndIsRateCapped) {
    g.role = 1;
    for (s32 i = 0; i < 3; i++) deliver(2, request(5, 0, 0, 0, 0, 0));
    ASSERT_EQ(g.sent.size(), 90u);
    for (s32 i = 0; i < 30; i++) {
        EXPECT_EQ(g.sent[i].to, 2);
        EXPECT_EQ(g.sent[i].bytes[5], i);
    }
    deliver(2, request(5, 0, 0, 0, 0, 0));
    EXPECT_EQ(g.sent.size(), 90u);
    deliver(3, request(5, 0, 0, 0, 0, 0));  // another guest has its own count
    EXPECT_EQ(g.sent.size(), 120u);
    g.now += 10000;
    deliver(2, request(5, 0, 0, 0, 0, 0));
    EXPECT_EQ(g.sent.size(), 150u);
}

TEST_F(MpItems, AGuestsChangesAreRateCapped) {
    g.role = 1;
    for (s32 i = 0; i < 40; i++) deliver(1, request(1, 1, 1, i & 15, i >> 4, 0, 0x0051));
    EXPECT_EQ(g.sent.size(), 30u);
    for (s32 i = 0; i < 5; i++) deliver(1, request(3, 2, 2, 0, 0, 1));
    EXPECT_EQ(g.sent.size(), 30u);
    EXPECT_EQ(row(2, 2, 0), 0);
    deliver(2, request(3, 2, 2, 0, 0, 1));  // another guest
    EXPECT_EQ(g.sent.size(), 31u);
    EXPECT_EQ(g.sent.back().bytes, (std::vector<u8>{4, 0x01, 0x30, 0xCD, 0xAB, 2, 2, 0, 0, 1}));
    EXPECT_EQ(g.sent.back().to, -1);
    EXPECT_EQ(row(2, 2, 0), 1);
    g.now += 1000;
    deliver(1, request(1, 1, 1, 0, 3, 0, 0x0051));
    EXPECT_EQ(g.sent.size(), 32u);
    // A buried-flag request for no unit of the saved area, or no flag.
    deliver(2, request(3, 2, 7, 0, 0, 1));
    deliver(2, request(3, 2, 2, 0, 16, 1));
    deliver(2, request(3, 2, 2, 0, 0, 2));
    EXPECT_EQ(g.sent.size(), 32u);
}

TEST_F(MpItems, ADelayHoldsTheItemMessagesBack) {
    // As over a slow network: the host's set arrives after the guest's own
    // pick-up, the refusal after it, and the pockets are put right then.
    pc_mp_items_guest_frame();
    set_unit(1, 1, 1, 1, 0x2100);
    pc_mp_items_delay(3);
    deliver(0, request(2, 1, 1, 1, 1, 0));
    EXPECT_EQ(unit(1, 1, 1, 1), 0x2100);
    g.pockets[2] = 0x2100;
    write(1, 1, 1, 1, 0);
    deliver(0, request(15, 1, 1, 1, 1, 0, 0x2100, 0));
    pc_mp_items_guest_frame();
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.pockets[2], 0x2100);
    pc_mp_items_guest_frame();  // the third frame hands them on
    pc_mp_items_guest_frame();
    EXPECT_EQ(g.pockets[2], 0);
    // Ended early: handled in the next frame.
    set_unit(1, 1, 2, 2, 0x0051);
    pc_mp_items_delay(1000);
    deliver(0, request(2, 1, 1, 2, 2, 0));
    pc_mp_items_delay(0);
    EXPECT_EQ(unit(1, 1, 2, 2), 0x0051);
    pc_mp_items_guest_frame();
    EXPECT_EQ(unit(1, 1, 2, 2), 0);
}

// ---- stretches -----------------------------------------------------------------------------

TEST(MpStretches, OpenAcrossFewerThanSixteenEqualBytes) {
    struct Case {
        const char* what;
        s32 unit;
        std::vector<s32> changed;  // byte offsets changed (unit 2: step starts)
        std::vector<std::pair<s32, s32>> stretches;
    };
    const Case cases[] = {
        {"none", 1, {}, {}},
        {"one byte", 1, {5}, {{5, 1}}},
        {"15 equal bytes between: one stretch of 17", 1, {10, 26}, {{10, 17}}},
        {"16 equal bytes between: two", 1, {10, 27}, {{10, 1}, {27, 1}}},
        {"the last byte", 1, {63}, {{63, 1}}},
        {"unit 2: steps of two", 2, {4, 20}, {{4, 18}}},
        {"unit 2: 16 equal bytes apart", 2, {4, 22}, {{4, 2}, {22, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> shadow(64, 0), view(64, 0);
        for (s32 o : c.changed) view[o] = 1;
        std::vector<std::pair<s32, s32>> got;
        const s32 n = pc_mp_stretches(view.data(), shadow.data(), 64, c.unit, [](void* ctx, s32 o, s32 l) {
            static_cast<std::vector<std::pair<s32, s32>>*>(ctx)->push_back({o, l});
        }, &got);
        EXPECT_EQ(got, c.stretches);
        EXPECT_EQ(n, static_cast<s32>(c.stretches.size()));
    }
    // Unit-2 rows skip a unit held during an action.
    std::vector<u8> shadow(64, 0), view(64, 0);
    view[8] = view[9] = 0xFF;
    view[40] = 3;
    std::vector<std::pair<s32, s32>> got;
    pc_mp_stretches(view.data(), shadow.data(), 64, 2, [](void* ctx, s32 o, s32 l) {
        static_cast<std::vector<std::pair<s32, s32>>*>(ctx)->push_back({o, l});
    }, &got);
    EXPECT_EQ(got, (std::vector<std::pair<s32, s32>>{{40, 2}}));
}

// ---- the town kept before hosting -----------------------------------------------------

TEST(MpKeepTown, ACopyOfTheSavedTownIsKeptBeforeHosting) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/mp_keep_XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    fs::create_directories("save/card_a");
    EXPECT_FALSE(pc_mp_items_keep_town("save/card_a", "TOWN"));  // never saved
    std::ofstream("save/card_a/TOWN") << "the town as saved";
    EXPECT_TRUE(pc_mp_items_keep_town("save/card_a", "TOWN"));
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator("save/before_hosting")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0]);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the town as saved");
    // Older copies beyond the newest five go; other towns' copies stay.
    for (s32 i = 0; i < 6; i++) std::ofstream("save/before_hosting/TOWN.2000010" + std::to_string(i) + "-000000") << i;
    std::ofstream("save/before_hosting/OTHER.20000101-000000") << "x";
    EXPECT_TRUE(pc_mp_items_keep_town("save/card_a", "TOWN"));
    s32 towns = 0;
    for (const auto& e : fs::directory_iterator("save/before_hosting"))
        towns += e.path().filename().string().rfind("TOWN.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(towns, 5);
    EXPECT_TRUE(fs::exists("save/before_hosting/OTHER.20000101-000000"));
    EXPECT_FALSE(fs::exists("save/before_hosting/TOWN.20000100-000000"));
    fs::current_path(old);
    fs::remove_all(dir);
}

}  // namespace
