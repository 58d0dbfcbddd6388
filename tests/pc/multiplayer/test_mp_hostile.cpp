// Peers that send what they should not: room infos nobody asked for or with
// counts past any room, a guest asking for the town again and again, names
// and chat lines that are not UTF-8.
#include "mp_fixture.h"

#include <string>

namespace {

using namespace mp_test;

class MpHostile : public MpTest {
protected:
    // A bare room-info packet of the room id with the counts given.
    static std::vector<u8> room_info(u32 id, u8 players, u8 max_players, const char* name = "Far") {
        std::vector<u8> pkt(16 + MP_ROOM_INFO, 0);
        mp_write_header(pkt.data(), PKT_ROOM_INFO, false, 0, 0, 0, MP_ROOM_INFO);
        mp_put32(&pkt[16], id);
        memcpy(&pkt[16 + 4], name, strlen(name));
        pkt[16 + 116] = players;
        pkt[16 + 117] = max_players;
        mp_put16(&pkt[16 + 120], PC_MP_PROTOCOL);
        return pkt;
    }
    static std::vector<PcMpRoomInfo> rooms(const PcMp* mp) {
        std::vector<PcMpRoomInfo> r(32);
        r.resize(static_cast<size_t>(pc_mp_rooms(mp, r.data(), 32)));
        return r;
    }
};

TEST_F(MpHostile, RoomInfosAreTakenOnlyWhenAskedWhileLooking) {
    const PcNetAddr lan{0xC0A80002u, 47070}, far{0x05060708u, 47070}, asked{0x05060709u, 47070};
    PcMp* b = session("Bo");
    // Not looking for rooms: nothing is listed, from anywhere.
    shim.inject(lan, pc_mp_port(b), room_info(0x00010001, 1, 4));
    run(16);
    EXPECT_TRUE(rooms(b).empty());
    pc_mp_browse(b, true);
    run(16);
    // Looking: this network's answers to the broadcast, and the addresses a
    // discover went to; not an address on the Internet that nobody asked.
    mp_send_discover(b, asked, 0);
    shim.inject(lan, pc_mp_port(b), room_info(0x00010001, 1, 4));
    shim.inject(far, pc_mp_port(b), room_info(0x00020002, 1, 4));
    shim.inject(asked, pc_mp_port(b), room_info(0x00030003, 1, 4));
    run(16);
    auto r = rooms(b);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].id, 0x00010001u);
    EXPECT_EQ(r[1].id, 0x00030003u);
    // An ask is good for half a minute.
    run(31000, 500);
    shim.inject(asked, pc_mp_port(b), room_info(0x00040004, 1, 4));
    run(16);
    for (const PcMpRoomInfo& x : rooms(b)) EXPECT_NE(x.id, 0x00040004u);
    // The table of asked addresses holds its 96: asking one address again
    // renews its place, and 90 addresses asked keep the first of them.
    const PcNetAddr first{0x0B0B0C01u, 47070};
    mp_send_discover(b, first, 0);
    for (int i = 0; i < 200; i++) mp_send_discover(b, asked, 0);
    for (u32 i = 1; i < 90; i++) mp_send_discover(b, PcNetAddr{0x0B0B0C01u + i, 47070}, 0);
    shim.inject(first, pc_mp_port(b), room_info(0x00060006, 1, 4));
    run(16);
    bool kept = false;
    for (const PcMpRoomInfo& x : rooms(b)) kept = kept || x.id == 0x00060006u;
    EXPECT_TRUE(kept);
    // In a room, the list is not filled even while the page looks.
    PcMp* h = host_room();
    pc_mp_join(b, addr_of(h), 0, "");
    run(500);
    ASSERT_EQ(pc_mp_mode(b), PC_MP_GUEST);
    run(10000, 500);
    shim.inject(lan, pc_mp_port(b), room_info(0x00050005, 1, 4));
    run(16);
    for (const PcMpRoomInfo& x : rooms(b)) EXPECT_NE(x.id, 0x00050005u);
}

// The list's room for rooms: one address keeps its newest few, and a full
// list gives up the room heard from longest ago for a new one.
TEST_F(MpHostile, TheListKeepsAFewRoomsAnAddressAndDropsItsStalest) {
    PcMp* b = session("Bo");
    pc_mp_browse(b, true);
    run(16);
    auto listed = [&](u32 id) {
        for (const PcMpRoomInfo& x : rooms(b))
            if (x.id == id) return true;
        return false;
    };
    // One address with six rooms, each a moment after the other: its last
    // four are listed.
    const PcNetAddr one{0xC0A80002u, 47070};
    for (u32 k = 0; k < 6; k++) {
        shim.inject(one, pc_mp_port(b), room_info(0x00200000 + k, 1, 4));
        run(16);
    }
    ASSERT_EQ(rooms(b).size(), static_cast<size_t>(PC_MP_ROOMS_PER_ADDRESS));
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(listed(0x00200000 + k), k >= 2) << k;
    // The same address on another port is another host.
    shim.inject(PcNetAddr{0xC0A80002u, 47071}, pc_mp_port(b), room_info(0x00210000, 1, 4));
    run(16);
    EXPECT_TRUE(listed(0x00210000));
    // A full list: rooms from many addresses, all heard again but one (the
    // first, one in the middle, the last); a new room takes its place.
    for (u32 k = 0; rooms(b).size() < static_cast<size_t>(PC_MP_ROOM_LIST); k++) {
        shim.inject(PcNetAddr{0xC0A80100u + k, 47070}, pc_mp_port(b), room_info(0x00300000 + k, 1, 4));
        run(16);
    }
    u32 next = 0x00400000;
    for (size_t at : {size_t{0}, size_t{PC_MP_ROOM_LIST / 2}, size_t{PC_MP_ROOM_LIST - 1}}) {
        SCOPED_TRACE(at);
        const std::vector<PcMpRoomInfo> full = rooms(b);
        ASSERT_EQ(full.size(), static_cast<size_t>(PC_MP_ROOM_LIST));
        const u32 stalest = full[at].id;
        run(16);
        for (const PcMpRoomInfo& x : full) {
            if (x.id != stalest) shim.inject(x.host, pc_mp_port(b), room_info(x.id, 1, 4));
        }
        run(16);
        shim.inject(PcNetAddr{0xC0A80200u + (next & 0xFF), 47070}, pc_mp_port(b), room_info(next, 1, 4));
        run(16);
        EXPECT_EQ(rooms(b).size(), static_cast<size_t>(PC_MP_ROOM_LIST));
        EXPECT_TRUE(listed(next));
        EXPECT_FALSE(listed(stalest));
        for (const PcMpRoomInfo& x : full) EXPECT_TRUE(x.id == stalest || listed(x.id)) << std::hex << x.id;
        next++;
    }
}

TEST_F(MpHostile, PlayerCountsAreClampedToARoom) {
    PcMp* b = session("Bo");
    pc_mp_browse(b, true);
    run(16);
    const struct {
        u8 players, max_players, want_players, want_max;
    } cases[] = {{200, 1, 2, 2}, {3, 50, 3, 8}, {9, 9, 8, 8}, {0, 0, 0, 2}, {5, 4, 4, 4}};
    u32 id = 0x00100001;
    for (const auto& c : cases) {
        shim.inject(PcNetAddr{0xC0A80002u, 47070}, pc_mp_port(b), room_info(id, c.players, c.max_players));
        run(16);
        bool found = false;
        for (const PcMpRoomInfo& x : rooms(b)) {
            if (x.id != id) continue;
            found = true;
            EXPECT_EQ(x.players, c.want_players) << int(c.players) << "/" << int(c.max_players);
            EXPECT_EQ(x.max_players, c.want_max) << int(c.players) << "/" << int(c.max_players);
        }
        EXPECT_TRUE(found);
        id++;
    }
}

TEST_F(MpHostile, RepeatedTownRequestsAreAnsweredThreeTimesInTenSeconds) {
    PcMp* h = host_room();
    PcMp* g = guest_of(h, "Gil");
    events(h);
    auto asked = [&] {
        s32 n = 0;
        for (const PcMpEvent& e : events(h)) n += e.kind == PC_MP_EV_TOWN_ASKED ? 1 : 0;
        return n;
    };
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; i++) {
        pc_mp_request_town(g);
        run(100);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked(), 3);
    EXPECT_NE(log.find("[MP] slot 1 asks for the town too often: ignored\n"), std::string::npos) << log;
    // A new window answers again.
    run(10000, 100);
    pc_mp_request_town(g);
    run(100);
    EXPECT_EQ(asked(), 1);
}

TEST_F(MpHostile, NamesAndChatThatAreNotUtf8AreMadeText) {
    PcMp* h = host_room();
    pc_mp_set_me(h, "Ha\xc3na", nullptr);
    PcMp* g = guest_of(h, "Gi\xff\xe2\x82l");
    events(h);
    // The host's list and events carry the cleaned name, the guest's list
    // the host's.
    PcMpPlayer pl[8];
    ASSERT_EQ(pc_mp_players(h, pl, 8), 2);
    EXPECT_STREQ(pl[1].name, "Gi?\?\?l");
    PcMpLook other{};
    other.b[0] = 9;
    pc_mp_set_me(h, nullptr, &other);
    run(200);
    ASSERT_EQ(pc_mp_players(g, pl, 8), 2);
    EXPECT_STREQ(pl[0].name, "Ha?na");
    EXPECT_STREQ(pl[1].name, "Gi?\?\?l");
    // Chat: a broken sequence, a cut one at the end, and whole characters.
    const struct {
        const char* said;
        const char* heard;
    } lines[] = {{"a\xe2\x82z", "a?\?z"}, {"\xed\xa0\x80!", "?\?\?!"}, {"\xf0\x9f\x99", "?\?\?"},
                 {"\xc0\xaf", "?\?"},     {"\xf0\x9f\x99\x82 \xf4\x8f\xbf\xbf", "\xf0\x9f\x99\x82 \xf4\x8f\xbf\xbf"},
                 {"\xf4\x90\x80\x80\xf5", "?\?\?\?\?"},     {"한글 ok", "한글 ok"},
                 // The first and last characters of each length stay; a C1
                 // lead, overlong forms and lone continuation bytes are no
                 // characters.
                 {"\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80",
                  "\xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80"},
                 {"\xc1\xbf", "?\?"},     {"\xe0\x9f\xbf", "?\?\?"},     {"\xf0\x8f\xbf\xbf", "?\?\?\?"},
                 {"\x80\x80\x80\x80", "?\?\?\?"}};
    // A line a second, so that the chat's own limit drops none.
    for (const auto& c : lines) {
        pc_mp_chat(g, c.said);
        run(1000, 100);
        EXPECT_TRUE(has_event(events(h), PC_MP_EV_CHAT, 1, c.heard)) << c.heard;
    }
    // The host's relay goes out cleaned too.
    PcMp* b = guest_of(h, "Bo");
    pc_mp_chat(g, "x\xffy");
    run(300);
    EXPECT_TRUE(has_event(events(b), PC_MP_EV_CHAT, 1, "x?y"));
}

}  // namespace
