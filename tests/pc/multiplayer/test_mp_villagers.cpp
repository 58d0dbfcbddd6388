// The villagers of a shared town: entries on the wire, the guest's placement
// decisions, then the glue as host sending its villagers (fresh reports,
// coarse placements, rooms) and holding one for a guest's talk, and as a
// guest following the host's villagers and telling it of a talk.
#include "mp_town_world.h"
#include "pc_mp_internal.h"
#include "pc_mp_villagers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mp_villagers_test {

using namespace mp_town_test;

TEST(MpVillagers, EntriesOnTheWire) {
    // The fields are index, id, flags, action, x, y, z, angle and schedule. The second entry takes
    // the 16-bit positions to both ends of their range and uses a negative angle, so a lost sign
    // would show.
    const PcMpNpcEntry cases[] = {
        {0, 0xE001, 0x85, 1, 100, 0, 2000, 0x4000, 3},
        {14, 0xE0FF, 0x0B, 3, -5, -32768, 32767, -1, 255},
    };
    for (const PcMpNpcEntry& e : cases) {
        u8 b[PC_MP_NPC_ENTRY];
        pc_mp_npc_entry_pack(e, b);
        // Pins the byte layout as well as the round trip, because a pack and a read that shared
        // the same mistake would still agree. One byte of index, two of id, two for flags and
        // action and eight for position and angle put the schedule at byte 13.
        EXPECT_EQ(b[0], e.index);
        EXPECT_EQ(mp_get16(b + 1), e.id);
        EXPECT_EQ(b[13], e.schedule);
        const PcMpNpcEntry r = pc_mp_npc_entry_read(b);
        EXPECT_EQ(r.index, e.index);
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.flags, e.flags);
        EXPECT_EQ(r.action, e.action);
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        EXPECT_EQ(r.z, e.z);
        EXPECT_EQ(r.angle, e.angle);
        EXPECT_EQ(r.schedule, e.schedule);
    }
    // Positions are cut toward zero, not rounded, and held to the 16-bit range. Infinity gives 0
    // like NaN; it is not held to 32767.
    struct Unit {
        f32 v;
        s16 want;
    } units[] = {{12.9f, 12},
                 {-12.9f, -12},
                 {40000.0f, 32767},
                 {-40000.0f, -32768},
                 {std::numeric_limits<f32>::quiet_NaN(), 0},
                 {std::numeric_limits<f32>::infinity(), 0}};
    for (const Unit& u : units) EXPECT_EQ(pc_mp_npc_unit(u.v), u.want) << u.v;
}

TEST(MpVillagers, GuestPlacementSteps) {
    auto entry = [](u8 flags) {
        PcMpNpcEntry e{};
        e.flags = flags;
        return e;
    };
    // A villager with no actor here yet. Being in the player's own acre counts as near too, and
    // present is the number of villagers already there to weigh against the limit.
    auto pending = [](bool own, bool near, s32 present) {
        PcMpNpcLocal l{};
        l.pending = true;
        l.target_own = own;
        l.target_near = near || own;
        l.present = present;
        return l;
    };
    // A villager that already has an actor here, so the step can only bring it out, take it in,
    // send it away or leave it.
    auto actor = [](bool near, bool hidden, bool in_view) {
        PcMpNpcLocal l{};
        l.actor = true;
        l.actor_near = near;
        l.hidden = hidden;
        l.in_view = in_view;
        return l;
    };
    // In the flags, 0x80 marks a fresh entry, 0x04 a free villager, 0x02 one in its house and 0x01
    // a hidden one; 0x83 is thus fresh, in its house and hidden. The limit of six applies only
    // beside the player's acre: five present still spawns there, six does not, while in the own
    // acre even nine does.
    struct Case {
        const char* what;
        PcMpNpcEntry e;
        PcMpNpcLocal l;
        PcMpNpcStep want;
    } cases[] = {
        {"fresh in the player's acre appears", entry(0x80), pending(true, true, 9), PC_MP_NPC_SPAWN},
        {"fresh beside it with few villagers appears", entry(0x84), pending(false, true, 5), PC_MP_NPC_SPAWN},
        {"beside it with six villagers only moves its place", entry(0x84), pending(false, true, 6), PC_MP_NPC_PLACE},
        {"far away only moves its place", entry(0x80), pending(false, false, 0), PC_MP_NPC_PLACE},
        {"a coarse placement never makes it appear", entry(0x00), pending(true, true, 0), PC_MP_NPC_PLACE},
        {"hidden at the host stays unmade", entry(0x81), pending(true, true, 0), PC_MP_NPC_PLACE},
        {"out and free at the host, hidden here", entry(0x84), actor(true, true, true), PC_MP_NPC_OUT},
        {"out but busy at the host", entry(0x80), actor(true, true, true), PC_MP_NPC_KEEP},
        {"out and free, coarse", entry(0x04), actor(true, true, true), PC_MP_NPC_KEEP},
        {"in its house at the host, out of view here", entry(0x83), actor(true, false, false), PC_MP_NPC_IN},
        {"in its house at the host, in view here", entry(0x83), actor(true, false, true), PC_MP_NPC_KEEP},
        {"in another acre, out of view", entry(0x80), actor(false, false, false), PC_MP_NPC_AWAY},
        {"in another acre, in view", entry(0x80), actor(false, false, true), PC_MP_NPC_KEEP},
        {"talking here: left alone", entry(0x83), PcMpNpcLocal{}, PC_MP_NPC_KEEP},
    };
    // The last case has neither a pending villager nor an actor, and so nothing is touched
    // whatever the entry says.
    for (const Case& c : cases) EXPECT_EQ(pc_mp_npc_guest_step(c.e, c.l), c.want) << c.what;
}

// ---- the glue over a world of villagers ----------------------------------------

struct NpcFake {
    // An id of 0 marks an empty record, which the hooks and the report helper skip.
    u16 ids[PC_MP_NPCS] = {};
    bool in_house[PC_MP_NPCS] = {};
    f32 list[PC_MP_NPCS][3] = {};
    u8 schedule[PC_MP_NPCS] = {};
    // Forced schedules, spawns and removals are only logged, in call order, so a test can check
    // both what happened and how often.
    std::vector<std::pair<s32, u8>> forced;
    s32 room = -1;
    PcMpNpcLocal local[PC_MP_NPCS] = {};
    std::vector<s32> spawned, removed;
};
// The hooks below are plain functions and reach the fake through this pointer. It must be set
// before the glue calls any of them.
NpcFake* g_npc = nullptr;

// For an empty record the outputs are left unwritten, so a caller may use them only after true.
bool n_record(s32 i, u16* id, bool* in_house) {
    if (g_npc->ids[i] == 0) return false;
    *id = g_npc->ids[i];
    *in_house = g_npc->in_house[i];
    return true;
}
void n_set_in_house(s32 i, bool v) { g_npc->in_house[i] = v; }
bool n_list_pos(s32 i, f32 out[3]) {
    for (s32 k = 0; k < 3; k++) out[k] = g_npc->list[i][k];
    return true;
}
void n_set_list_pos(s32 i, const f32 p[3]) {
    for (s32 k = 0; k < 3; k++) g_npc->list[i][k] = p[k];
}
u8 n_schedule(s32 i) { return g_npc->schedule[i]; }
void n_force(s32 i, u8 kind) { g_npc->forced.emplace_back(i, kind); }
s32 n_room() { return g_npc->room; }
bool n_ready(void*) { return true; }
// Hands back whatever the test put in local, without looking at the id or the position it is asked
// about.
bool n_local(void*, s32 i, u16, const f32*, PcMpNpcLocal* out) {
    *out = g_npc->local[i];
    return true;
}
// Logs the spawn but leaves local as it is. A pending villager therefore stays pending and is
// spawned again at each later placement until the test or the entry's age stops it.
bool n_spawn(void*, s32 i, u16, const f32*) {
    g_npc->spawned.push_back(i);
    return true;
}
void n_remove(void*, s32 i, u16) { g_npc->removed.push_back(i); }
bool n_seen(void*, s32, u16, PcMpNpcSeen*) { return false; }

class MpVillagersGlue : public TownTest {
protected:
    NpcFake fake;
    // The hooks go in after the base fixture is set up. The table is filled by position, so the
    // functions must stand in the order of the fields of PcMpNpcWorld.
    void SetUp() override {
        TownTest::SetUp();
        g_npc = &fake;
        g_pc_mp_npc_world = PcMpNpcWorld{n_record, n_set_in_house, n_list_pos, n_set_list_pos, n_schedule, n_force,
                                         n_room,   n_ready,        n_local,    n_spawn,        n_remove,   n_seen};
    }
    // The base is torn down first, while the hooks still have a fake to reach. The table is
    // emptied before the pointer is cleared.
    void TearDown() override {
        TownTest::TearDown();
        g_pc_mp_npc_world = PcMpNpcWorld{};
        g_npc = nullptr;
    }
    // The villager messages of a kind a fixture session received, as entries.
    static std::vector<std::vector<PcMpNpcEntry>> entries(PcMp* mp, u8 kind, std::vector<u16>* rooms = nullptr) {
        // Draining takes every waiting message, and those of other kinds are dropped. A test that
        // wants two kinds from the same frames cannot call this twice.
        std::vector<std::vector<PcMpNpcEntry>> out;
        for (const auto& m : drain(mp)) {
            if (m[0] != kind) continue;
            // Both kinds start with the kind byte and four bytes of town. Kind 12 adds a two-byte
            // room id, so its head is 8 bytes and not 6; in both the count is the head's last
            // byte.
            const s32 head = kind == 12 ? 8 : 6;
            if (kind == 12 && rooms != nullptr) rooms->push_back(mp_get16(&m[5]));
            std::vector<PcMpNpcEntry> es;
            const s32 count = m[head - 1];
            // The size must match the count exactly, with no bytes missing or left over.
            EXPECT_EQ(m.size(), static_cast<size_t>(head + PC_MP_NPC_ENTRY * count));
            for (s32 k = 0; k < count; k++) es.push_back(pc_mp_npc_entry_read(&m[head + PC_MP_NPC_ENTRY * k]));
            out.push_back(es);
        }
        return out;
    }
    // Reports every villager of the fake each frame, as the game does.
    void report_frames(int n, bool room = false) {
        // The reports come before the frame that may send them. Each villager stands at x = 10 *
        // index, so index 3 arrives as x 30, and z 20.5 arrives as 20.
        for (int f = 0; f < n; f++) {
            for (s32 i = 0; i < PC_MP_NPCS; i++) {
                if (fake.ids[i] == 0) continue;
                if (room) pc_mp_npc_room_report(i, fake.ids[i], 0x100, 1, 0x04, 10.0f * i, 0, 20.5f);
                else pc_mp_npc_report(i, fake.ids[i], 0x100, 1, 0x04, 10.0f * i, 0, 20.5f);
            }
            frames(1);
        }
    }
    // Builds a guest's talk message: town at byte 1, index at 5, id at 6, the on flag at 8, x at 9
    // and z at 13. Bytes 11 and 12 stay zero.
    std::vector<u8> talk(u8 index, u16 id, u8 on, s16 x, s16 z) {
        std::vector<u8> m(15);
        m[0] = 17;
        mp_put32(&m[1], my_town());
        m[5] = index;
        mp_put16(&m[6], id);
        m[8] = on;
        // The cast keeps the bits of a negative position, which the reader turns back into a
        // signed value.
        mp_put16(&m[9], static_cast<u16>(x));
        mp_put16(&m[13], static_cast<u16>(z));
        return m;
    }
};

TEST_F(MpVillagersGlue, TheHostSendsFreshReportsAndCoarsePlacements) {
    PcMp* g = glue_hosts();
    // Only records 0 and 3 are filled, so each message should hold two entries, which keep their
    // record numbers and are not renumbered 0 and 1.
    fake.ids[0] = 0xE001;
    fake.ids[3] = 0xE004;
    fake.schedule[0] = 2;
    fake.schedule[3] = 255;
    // Villager 3 is in its house and has a list position of its own, yet while reports are fresh
    // its entry shows x 30 from the report. The list counts only once the reports stop.
    fake.in_house[3] = true;
    fake.list[3][0] = 300.7f;
    fake.list[3][2] = 400.2f;
    report_frames(12);
    auto got = entries(g, 10);
    ASSERT_EQ(got.size(), 2u) << "every 6 frames";
    for (const auto& es : got) {
        ASSERT_EQ(es.size(), 2u);
        EXPECT_EQ(es[0].index, 0);
        EXPECT_EQ(es[0].id, 0xE001);
        // The reported 0x04 with the fresh bit 0x80 added.
        EXPECT_EQ(es[0].flags, 0x84);
        EXPECT_EQ(es[0].action, 1);
        EXPECT_EQ(es[0].x, 0);
        EXPECT_EQ(es[0].z, 20);
        EXPECT_EQ(es[0].angle, 0x100);
        EXPECT_EQ(es[0].schedule, 2);
        EXPECT_EQ(es[1].index, 3);
        EXPECT_EQ(es[1].x, 30);
        EXPECT_EQ(es[1].schedule, 255);
    }
    // Reports stop: after 3 frames the placement goes out, coarse.
    frames(12);
    got = entries(g, 10);
    ASSERT_EQ(got.size(), 2u);
    // Only the last message is checked, since the first could still carry a fresh report.
    const auto& coarse = got.back();
    ASSERT_EQ(coarse.size(), 2u);
    EXPECT_EQ(coarse[0].flags, 0x00);
    EXPECT_EQ(coarse[1].flags, 0x03) << "in its house: hidden and in-house";
    EXPECT_EQ(coarse[1].x, 300);
    EXPECT_EQ(coarse[1].z, 400);
    EXPECT_EQ(coarse[1].angle, 0);
    // A record that changed its villager is not sent the old one's report.
    report_frames(1);
    // The id changes right after a report for 0xE001. The next message must name the new villager
    // without the fresh bit, or guests would see it at the old one's place.
    fake.ids[0] = 0xE009;
    frames(7);  // the fixture hears it a frame later
    got = entries(g, 10);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back()[0].id, 0xE009);
    EXPECT_EQ(got.back()[0].flags & 0x80, 0);
    // Out of bounds or not finite: ignored.
    pc_mp_npc_report(15, 0xE001, 0, 0, 0, 0, 0, 0);
    pc_mp_npc_report(-1, 0xE001, 0, 0, 0, 0, 0, 0);
    // Index and id are both valid here, so the NaN alone must be what keeps this report out.
    pc_mp_npc_report(0, 0xE009, 0, 0, 0, NAN, 0, 0);
    frames(6);
    got = entries(g, 10);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back()[0].flags & 0x80, 0);
}

TEST_F(MpVillagersGlue, TheHostSendsItsRoomsVillagers) {
    PcMp* g = glue_hosts();
    fake.ids[0] = 0xE001;
    fake.ids[5] = 0xE006;
    // The room is named by an id, here the same one as villager 5's. Six frames of reports give
    // one message, headed by that id.
    fake.room = 0xE006;
    report_frames(6, true);
    std::vector<u16> rooms;
    auto got = entries(g, 12, &rooms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(rooms[0], 0xE006);
    ASSERT_EQ(got[0].size(), 2u);
    EXPECT_EQ(got[0][0].index, 0);
    EXPECT_EQ(got[0][1].index, 5);
    EXPECT_EQ(got[0][1].id, 0xE006);
    EXPECT_EQ(got[0][1].flags, 0x84);
    EXPECT_EQ(got[0][1].x, 50);
    // The fake's schedule for this villager is 0, so 255 shows that room entries do not carry the
    // schedule.
    EXPECT_EQ(got[0][1].schedule, 255);
    // Reports of another room are not sent in this one.
    fake.room = 0xE007;
    frames(6);
    EXPECT_TRUE(entries(g, 12).empty());
}

TEST_F(MpVillagersGlue, AGuestsTalkHoldsTheVillagerOnTheHost) {
    PcMp* g = glue_hosts();
    PcMpState s{};
    s.town = my_town();
    s.pos[0] = 100.0f;
    s.pos[2] = 200.0f;
    // The guest's position reaches the host through its state, and the hold needs it for the
    // angle. The frames give it time to arrive.
    pc_mp_set_state(g, &s);
    frames(10);
    f32 x = 0, y = 0, z = 0;
    s16 angle = 0;
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 0);
    auto m = talk(2, 0xE003, 1, 100, 100);
    // The message goes straight to the glue as if from slot 1. The return value is the message
    // kind when it is taken.
    EXPECT_EQ(pc_mp_game_message(1, m.data(), 15), 17);
    // The hold returns the villager's place from the message and an angle toward the guest: from
    // (100, 100) to (100, 200) is straight along +z, so 0.
    ASSERT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 1);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(z, 100.0f);
    EXPECT_EQ(angle, 0) << "the guest stands straight along +z";
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE004, &x, &y, &z, &angle), 0) << "another villager in that record";
    // The guest on its left: a quarter turn.
    s.pos[0] = 200.0f;
    s.pos[2] = 100.0f;
    pc_mp_set_state(g, &s);
    frames(5);
    // No new talk message was sent; the angle follows the guest's latest state. The guest is now
    // at (200, 100), along +x, and a quarter of the 0x10000 full turn is 0x4000.
    ASSERT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 1);
    EXPECT_EQ(angle, 0x4000);
    // Another slot's stop does not end it; its own does.
    m = talk(2, 0xE003, 0, 0, 0);
    EXPECT_EQ(pc_mp_game_message(2, m.data(), 15), 17);
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 1);
    EXPECT_EQ(pc_mp_game_message(1, m.data(), 15), 17);
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 0);
    // A talk whose guest went quiet is let go after 3 s.
    m = talk(2, 0xE003, 1, 100, 100);
    pc_mp_game_message(1, m.data(), 15);
    frames(150);  // 2.4 s, the guest still heard of
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 1);
    // 150 + 50 frames of 16 ms make 3.2 s, past the limit of 3 s.
    frames(50);
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 0);
    // A guest in another town holds nobody.
    m = talk(2, 0xE003, 1, 100, 100);
    pc_mp_game_message(1, m.data(), 15);
    s.town = my_town() + 1;
    pc_mp_set_state(g, &s);
    // Five frames are only 80 ms, so it is the changed town and not the time limit that ends this
    // hold.
    frames(5);
    EXPECT_EQ(pc_mp_npc_talk_hold(2, 0xE003, &x, &y, &z, &angle), 0);
}

TEST_F(MpVillagersGlue, AGuestFollowsTheHostsVillagers) {
    PcMp* h = glue_visits();
    EXPECT_EQ(pc_mp_npc_guest(), 1);
    fake.ids[1] = 0xE002;
    fake.ids[4] = 0xE005;
    // Builds the host's outdoor message: kind 10, the town, the count at byte 5 and the packed
    // entries from byte 6.
    auto outdoor = [&](std::vector<PcMpNpcEntry> es) {
        std::vector<u8> m(6 + PC_MP_NPC_ENTRY * es.size());
        m[0] = 10;
        mp_put32(&m[1], my_town());
        m[5] = static_cast<u8>(es.size());
        for (size_t k = 0; k < es.size(); k++) pc_mp_npc_entry_pack(es[k], &m[6 + PC_MP_NPC_ENTRY * k]);
        return m;
    };
    // One fresh entry, one coarse one and one whose index 15 is out of range. The bad index does
    // not cause the whole message to be refused.
    auto m = outdoor({{1, 0xE002, 0x84, 2, 500, 10, -600, 0x2000, 3},
                      {4, 0xE005, 0x04, 0, 7, 0, 8, 0, 255},
                      {15, 0xE002, 0x84, 2, 1, 1, 1, 0, 3}});
    EXPECT_EQ(pc_mp_game_message(0, m.data(), static_cast<s32>(m.size())), 10);
    EXPECT_EQ(pc_mp_game_message(1, m.data(), static_cast<s32>(m.size())), 0) << "only from the host";
    // One byte fewer than three entries need, so the count no longer fits the size and the message
    // is refused with 0.
    m.pop_back();
    EXPECT_EQ(pc_mp_game_message(0, m.data(), static_cast<s32>(m.size())), 0) << "shorter than its count";
    // Its schedule follows the host's; 255 forces nothing.
    ASSERT_EQ(fake.forced.size(), 1u);
    EXPECT_EQ(fake.forced[0], (std::pair<s32, u8>{1, 3}));
    f32 x, y, z;
    s16 angle;
    u8 action, flags;
    ASSERT_EQ(pc_mp_npc_target(1, 0xE002, &x, &y, &z, &angle, &action, &flags), 1);
    EXPECT_EQ(x, 500.0f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(z, -600.0f);
    EXPECT_EQ(angle, 0x2000);
    EXPECT_EQ(action, 2);
    EXPECT_EQ(pc_mp_npc_target(1, 0xE003, &x, &y, &z, &angle, &action, &flags), 0) << "another villager";
    EXPECT_EQ(pc_mp_npc_target(4, 0xE005, &x, &y, &z, &angle, &action, &flags), 0) << "a coarse placement";
    g_town.outside = false;
    EXPECT_EQ(pc_mp_npc_target(1, 0xE002, &x, &y, &z, &angle, &action, &flags), 0) << "indoors";
    g_town.outside = true;
    // The age limit from both sides: 93 frames are 1,488 ms and still count, while one more makes
    // 1,504 ms.
    frames(93);  // 1,488 ms
    EXPECT_EQ(pc_mp_npc_target(1, 0xE002, &x, &y, &z, &angle, &action, &flags), 1);
    frames(1);
    EXPECT_EQ(pc_mp_npc_target(1, 0xE002, &x, &y, &z, &angle, &action, &flags), 0) << "older than 1,500 ms";
    // The placement every 30 frames: the pending villager of the player's
    // acre appears where the host has it.
    fake.local[1].pending = true;
    fake.local[1].target_own = true;
    fake.local[1].target_near = true;
    // Villager 4 has an actor that is hidden here. The new message has it fresh and free at the
    // host, so the hidden actor is removed, whereas villager 1 is pending and gets spawned.
    fake.local[4].actor = true;
    fake.local[4].actor_near = true;
    fake.local[4].hidden = true;
    // Sent anew because the earlier entries have aged, and villager 4's was only coarse.
    m = outdoor({{1, 0xE002, 0x84, 2, 500, 10, -600, 0x2000, 3}, {4, 0xE005, 0x84, 0, 7, 0, 8, 0, 255}});
    pc_mp_game_message(0, m.data(), static_cast<s32>(m.size()));
    // Set to true on purpose: the entry's flags 0x84 lack the in-house bit, so the placement has
    // to clear it.
    fake.in_house[1] = true;
    frames(30);
    EXPECT_EQ(fake.spawned, (std::vector<s32>{1}));
    EXPECT_EQ(fake.list[1][0], 500.0f);
    EXPECT_EQ(fake.list[1][2], -600.0f);
    EXPECT_FALSE(fake.in_house[1]) << "the host's in-house bit";
    EXPECT_EQ(fake.removed, (std::vector<s32>{4})) << "out at the host's";
    // Entries older than 3 s place nothing.
    frames(190);
    // Villager 1 is still pending in the fake and kept being spawned while its entry was young, so
    // the log is cleared. The next 60 frames cover two placements, and only the entry's age can
    // keep the log empty.
    fake.spawned.clear();
    frames(60);
    EXPECT_TRUE(fake.spawned.empty());
    (void)h;
}

TEST_F(MpVillagersGlue, AGuestTellsTheHostOfATalk) {
    PcMp* h = glue_visits();
    // Runs three frames so that anything sent reaches the host, then keeps the talk messages.
    // Those frames also count toward the one-second repeat below.
    auto talks = [&] {
        std::vector<std::vector<u8>> out;
        frames(3);
        for (const auto& m : drain(h))
            if (m[0] == 17) out.push_back(m);
        return out;
    };
    pc_mp_npc_talking(6, 0xE007, 0, 1, 2, 3);
    EXPECT_TRUE(talks().empty()) << "no talk, nothing told";
    pc_mp_npc_talking(6, 0xE007, 1, 120.6f, 0, -30.2f);
    auto got = talks();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 15u);
    EXPECT_EQ(got[0][5], 6);
    EXPECT_EQ(mp_get16(&got[0][6]), 0xE007);
    EXPECT_EQ(got[0][8], 1);
    // Positions are cut toward zero: 120.6 becomes 120 and -30.2 becomes -30.
    EXPECT_EQ(static_cast<s16>(mp_get16(&got[0][9])), 120);
    EXPECT_EQ(static_cast<s16>(mp_get16(&got[0][13])), -30);
    // Still talking: again once a second, not every frame.
    for (int i = 0; i < 50; i++) {
        pc_mp_npc_talking(6, 0xE007, 1, 120.6f, 0, -30.2f);
        frames(1);
    }
    EXPECT_TRUE(talks().empty());
    // With the frames run by talks(), the first 50 stay under a second: 3 + 50 + 3 = 56 frames, or
    // 896 ms. Another 20 and the closing 3 bring it to 79 frames, or 1,264 ms, enough for one
    // repeat but not two.
    for (int i = 0; i < 20; i++) {
        pc_mp_npc_talking(6, 0xE007, 1, 120.6f, 0, -30.2f);
        frames(1);
    }
    EXPECT_EQ(talks().size(), 1u);
    // The end of a talk is told at once and only once; a second call with the talk already over
    // sends nothing.
    pc_mp_npc_talking(6, 0xE007, 0, 0, 0, 0);
    got = talks();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][8], 0);
    pc_mp_npc_talking(6, 0xE007, 0, 0, 0, 0);
    EXPECT_TRUE(talks().empty());
    // Index 15 is out of range, so no talk begins and the host hears nothing.
    pc_mp_npc_talking(15, 0xE007, 1, 0, 0, 0);
    EXPECT_TRUE(talks().empty());
}

}  // namespace mp_villagers_test
