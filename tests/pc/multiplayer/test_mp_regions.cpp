// The town's saved regions over a synthetic town image: the region table,
// stretches and pieces, the rules by scene, the event-flag word, the event
// places, the board and clock checks; then the glue as host taking (or
// refusing) a guest's writes and as a guest taking the host's regions,
// places and clock.
#include "mp_town_world.h"
#include "pc_mp_internal.h"
#include "pc_mp_regions.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace mp_regions_test {

using namespace mp_town_test;

// ---- the cores ---------------------------------------------------------------

struct Piece {
    s32 row;
    u32 offset;
    u32 n;
    std::vector<u8> bytes;
};

void collect(void* ctx, s32 row, u32 offset, const u8* bytes, u32 n) {
    static_cast<std::vector<Piece>*>(ctx)->push_back(Piece{row, offset, n, std::vector<u8>(bytes, bytes + n)});
}

TEST(MpRegions, TheTableHoldsItsBytesInsideTheImage) {
    u32 total = 0;
    std::vector<std::pair<u32, u32>> spans;
    for (const PcMpRegion& g : g_pc_mp_regions) {
        total += g.length;
        EXPECT_LE(g.offset + g.length, 0x2D800u) << g.offset;
        spans.emplace_back(g.offset, g.offset + g.length);
    }
    EXPECT_EQ(total, PC_MP_REGION_BYTES);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); i++) EXPECT_LE(spans[i - 1].second, spans[i].first) << spans[i].first;
    // The houses' five parts repeat 14,432 bytes apart.
    for (s32 h = 1; h < 4; h++)
        for (s32 part = 0; part < 5; part++)
            EXPECT_EQ(g_pc_mp_regions[14 + 5 * h + part].offset, g_pc_mp_regions[14 + part].offset + 14432u * h);
}

TEST(MpRegions, DiffStretchesAndPieces) {
    // Row 53 (37,332 bytes) at 0x24490 of a synthetic town image.
    constexpr s32 kRow = 53;
    const u32 base = g_pc_mp_regions[kRow].offset;
    struct Case {
        const char* what;
        std::vector<u32> changed;  // byte offsets in the row
        std::vector<std::pair<u32, u32>> want;  // pieces: offset, length
    } cases[] = {
        {"nothing", {}, {}},
        {"one byte", {100}, {{100, 1}}},
        {"15 equal bytes between keep one stretch", {10, 26}, {{10, 17}}},
        {"16 equal bytes between close it", {10, 27}, {{10, 1}, {27, 1}}},
        {"the row's first and last byte", {0, 37331}, {{0, 1}, {37331, 1}}},
        {"2,500 bytes in three pieces", [] {
             std::vector<u32> v;
             for (u32 i = 5000; i < 7500; i++) v.push_back(i);
             return v;
         }(), {{5000, 1000}, {6000, 1000}, {7000, 500}}},
    };
    for (const Case& c : cases) {
        std::vector<u8> image(PC_MP_TOWN_IMAGE);
        for (u32 i = 0; i < image.size(); i++) image[i] = static_cast<u8>(i * 13);
        std::vector<u8> shadow(image.begin() + base, image.begin() + base + g_pc_mp_regions[kRow].length);
        for (u32 at : c.changed) image[base + at] ^= 0x5A;
        std::vector<Piece> got;
        pc_mp_region_diff(kRow, image.data(), shadow.data(), collect, &got);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].row, kRow);
            EXPECT_EQ(got[i].offset, c.want[i].first) << c.what;
            EXPECT_EQ(got[i].n, c.want[i].second) << c.what;
            EXPECT_EQ(0, memcmp(got[i].bytes.data(), &image[base + got[i].offset], got[i].n)) << c.what;
        }
        // The shadow took the changes: a second diff sends nothing.
        EXPECT_EQ(0, memcmp(shadow.data(), &image[base], shadow.size())) << c.what;
        got.clear();
        pc_mp_region_diff(kRow, image.data(), shadow.data(), collect, &got);
        EXPECT_TRUE(got.empty()) << c.what;
    }
}

TEST(MpRegions, RulesByScene) {
    struct Case {
        s32 row, scene;
        bool outdoors, want;
    } cases[] = {
        {0, 7, true, false},    // the weather: the host's alone
        {12, 7, true, false},   // the saved event-flag word
        {34, 7, true, false},   // the villager records
        {1, 14, false, true},   // the town tune: anywhere
        {1, 46, false, true},
        {3, 7, true, true},     // the board: outdoors
        {3, 14, false, false},
        {11, 7, true, true},
        {16, 7, true, true},    // house 0 after its mailbox
        {10, 12, false, true},  // outdoors or scene 12 or 18
        {10, 18, false, true},
        {10, 14, false, false},
        {7, 14, false, true},   // the post office in its scene only
        {7, 7, true, false},
        {6, 46, false, true},
        {6, 45, false, false},
        {4, 17, false, true},
        {5, 9, false, true},    // scene 9, 23, and 24, 25, 29
        {5, 23, false, true},
        {5, 24, false, true},
        {5, 25, false, true},
        {5, 29, false, true},
        {5, 10, false, false},
        {5, 7, true, false},
        {-1, 7, true, false},
        {57, 7, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc_mp_region_rule_allows(c.row, c.scene, c.outdoors), c.want) << c.row << " in " << c.scene;
    // Outdoors a guest reports the rows of rules -2 and -3 only; in scene 14
    // also the post office.
    std::set<s32> outdoors, post_office;
    for (s32 r = 0; r < PC_MP_REGIONS; r++) {
        if (pc_mp_region_rule_allows(r, 7, true)) outdoors.insert(r);
        if (pc_mp_region_rule_allows(r, 14, false)) post_office.insert(r);
    }
    EXPECT_EQ(outdoors, (std::set<s32>{1, 3, 10, 11, 13, 16, 21, 26, 31, 46}));
    EXPECT_EQ(post_office, (std::set<s32>{1, 7}));
}

TEST(MpRegions, EventFlagWordKeepsTheOwnBit26) {
    struct Case {
        u32 host, own, want;
    } cases[] = {
        {0x00000000, 0xFFFFFFFF, 1u << 26},
        {0xFFFFFFFF, 0x00000000, ~(1u << 26)},
        {0x12345678, 0x04000000, 0x16345678},
        {0x16345678, 0x00000000, 0x12345678},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_mp_event_word_merge(c.host, c.own), c.want) << std::hex << c.host;
}

// Places as a test writes them: type byte, then the index as its id.
struct Places {
    u8 bytes[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE] = {};
    u16 mask = 0;
    void put(s32 i, u8 type, u8 id) {
        bytes[i * PC_MP_PLACE_SIZE] = type;
        bytes[i * PC_MP_PLACE_SIZE + 1] = id;
        bytes[i * PC_MP_PLACE_SIZE + 27] = id;
        mask |= static_cast<u16>(1u << i);
    }
    u8 type(s32 i) const { return bytes[i * PC_MP_PLACE_SIZE]; }
    u8 id(s32 i) const { return bytes[i * PC_MP_PLACE_SIZE + 1]; }
};

TEST(MpRegions, EventPlacesMerge) {
    struct Slot {
        s32 index;
        u8 type, id;
    };
    struct Case {
        const char* what;
        std::vector<Slot> own, host;
        u16 want_mask;
        std::vector<Slot> want;
    } cases[] = {
        {"the host's into an empty table", {}, {{0, 5, 1}, {3, 7, 2}}, 0x0009, {{0, 5, 1}, {3, 7, 2}}},
        {"own places of other types go", {{1, 5, 9}}, {}, 0x0000, {}},
        {"an own type 62 stays; the host's moves to the lowest free index",
         {{2, 62, 9}},
         {{2, 5, 1}, {4, 6, 2}},
         0x0015,
         {{0, 5, 1}, {2, 62, 9}, {4, 6, 2}}},
        {"the host's type 62 stays at the host", {}, {{0, 62, 1}, {1, 5, 2}}, 0x0002, {{1, 5, 2}}},
        {"a place not in the host's mask is not taken", {}, {{0, 5, 1}}, 0x0000, {}},
        {"no free index: the rest are dropped",
         {{0, 62, 10}, {1, 62, 11}, {2, 62, 12}, {3, 62, 13}, {4, 62, 14}, {5, 62, 15}, {6, 62, 16}, {7, 62, 17}},
         {{0, 5, 1}, {1, 5, 2}, {2, 5, 3}},
         0x03FF,
         {{8, 5, 1}, {9, 5, 2}, {0, 62, 10}, {7, 62, 17}}},
    };
    for (const Case& c : cases) {
        Places own, host;
        for (const Slot& s : c.own) own.put(s.index, s.type, s.id);
        for (const Slot& s : c.host) host.put(s.index, s.type, s.id);
        if (std::string(c.what).find("not in the host's mask") != std::string::npos) host.mask = 0;
        u8 areas[2 + 5 * 48] = {};
        u8 packed[PC_MP_EVPLACES];
        pc_mp_evplaces_pack(host.bytes, host.mask, areas, packed);
        pc_mp_evplaces_merge(packed, own.bytes, &own.mask);
        EXPECT_EQ(own.mask, c.want_mask) << c.what;
        for (const Slot& s : c.want) {
            EXPECT_EQ(own.type(s.index), s.type) << c.what << " index " << s.index;
            EXPECT_EQ(own.id(s.index), s.id) << c.what << " index " << s.index;
            EXPECT_EQ(own.bytes[s.index * PC_MP_PLACE_SIZE + 27], s.id) << c.what;
        }
        for (s32 i = 0; i < PC_MP_PLACE_NUM; i++) {
            if (!(own.mask & (1u << i))) {
                EXPECT_EQ(own.type(i), 0) << c.what << " free index " << i;
            }
        }
    }
}

TEST(MpRegions, TimeAndBoardChecks) {
    struct Case {
        u8 t[8];
        bool want;
    } cases[] = {
        {{0, 0, 0, 1, 0, 1, 0xD1, 0x07}, true},     // 2001-01-01
        {{59, 59, 23, 31, 6, 12, 0x33, 0x08}, true}, // 2099-12-31
        {{0, 0, 12, 29, 3, 2, 0xD4, 0x07}, true},    // 2004-02-29
        {{0, 0, 12, 29, 3, 2, 0xD5, 0x07}, false},   // 2005-02-29
        {{0, 0, 12, 31, 3, 4, 0xD5, 0x07}, false},   // 31 April
        {{0, 0, 12, 31, 3, 1, 0xD5, 0x07}, true},    // 31 January
        {{0, 0, 12, 32, 3, 1, 0xD5, 0x07}, false},
        {{0, 0, 12, 30, 3, 4, 0xD5, 0x07}, true},
        {{60, 0, 0, 1, 0, 1, 0xD1, 0x07}, false},
        {{0, 0, 24, 1, 0, 1, 0xD1, 0x07}, false},
        {{0, 0, 0, 0, 0, 1, 0xD1, 0x07}, false},
        {{0, 0, 0, 1, 7, 1, 0xD1, 0x07}, false},
        {{0, 0, 0, 1, 0, 13, 0xD1, 0x07}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_mp_time_ok(c.t), c.want) << int(c.t[3]) << "/" << int(c.t[5]);
    std::vector<u8> board(15 * 118, 0xFF);
    EXPECT_TRUE(pc_mp_board_ok(board.data(), nullptr)) << "an empty board";
    memcpy(&board[3 * 118 + 110], cases[0].t, 8);
    EXPECT_TRUE(pc_mp_board_ok(board.data(), nullptr));
    board[14 * 118 + 110 + 5] = 0;  // a half-cleared date
    EXPECT_FALSE(pc_mp_board_ok(board.data(), nullptr));
    // Only the notices a write changes are judged: an odd one the town
    // already holds stays, a new one is refused.
    const std::vector<u8> before = board;
    board[3 * 118] = 'A';
    EXPECT_TRUE(pc_mp_board_ok(board.data(), before.data()));
    board[5 * 118 + 110 + 2] = 30;  // hour 30
    EXPECT_FALSE(pc_mp_board_ok(board.data(), before.data()));
}

// ---- the glue over a synthetic town -----------------------------------------

struct RegionFake {
    std::vector<u8> image = std::vector<u8>(PC_MP_TOWN_IMAGE);
    Places places;
    u8 areas[2 + 5 * 48] = {};
    u32 event_word = 0;
    std::vector<std::pair<u8, u8>> weather;
    bool board_open = false;
    u8 time[8] = {0, 30, 10, 5, 1, 6, 0xEA, 0x07};  // 2026-06-05 10:30
    s64 offset = 1234567;
    std::vector<std::vector<u8>> set_times;
};
RegionFake* g_fake = nullptr;

u8* f_image() { return g_fake->image.data(); }
void f_places(u8* out, u16* mask) {
    memcpy(out, g_fake->places.bytes, sizeof g_fake->places.bytes);
    *mask = g_fake->places.mask;
}
void f_set_places(const u8* in, u16 mask) {
    memcpy(g_fake->places.bytes, in, sizeof g_fake->places.bytes);
    g_fake->places.mask = mask;
}
void f_areas(u8* out) { memcpy(out, g_fake->areas, sizeof g_fake->areas); }
u32 f_event_word() { return g_fake->event_word; }
void f_set_event_word(u32 w) { g_fake->event_word = w; }
void f_weather(u8 kind, u8 strength) { g_fake->weather.emplace_back(kind, strength); }
bool f_board_open() { return g_fake->board_open; }
void f_time(u8* out) { memcpy(out, g_fake->time, 8); }
void f_set_time(const u8* in) {
    memcpy(g_fake->time, in, 8);
    g_fake->set_times.emplace_back(in, in + 8);
    g_fake->offset += 1000;  // the offset the new time gives
}
s64 f_offset() { return g_fake->offset; }
void f_set_offset(s64 v) { g_fake->offset = v; }

class MpRegionsGlue : public TownTest {
protected:
    RegionFake fake;
    void SetUp() override {
        TownTest::SetUp();
        g_fake = &fake;
        for (u32 i = 0; i < fake.image.size(); i++) fake.image[i] = static_cast<u8>(i * 7);
        // A town's board as the game keeps it: free notices.
        memset(&fake.image[g_pc_mp_regions[PC_MP_ROW_BOARD].offset], 0xFF, 15 * 118);
        g_pc_mp_region_world = PcMpRegionWorld{f_image,   f_places,     f_set_places, f_areas,  f_event_word,
                                               f_set_event_word, f_weather, f_board_open, f_time, f_set_time,
                                               f_offset,  f_set_offset};
    }
    void TearDown() override {
        TownTest::TearDown();
        g_pc_mp_region_world = PcMpRegionWorld{};
        g_fake = nullptr;
    }
    std::vector<u8> region(s32 row, u32 offset, std::vector<u8> bytes, u32 town) {
        std::vector<u8> m(12 + bytes.size());
        m[0] = 13;
        mp_put32(&m[1], town);
        m[5] = static_cast<u8>(row);
        mp_put32(&m[6], offset);
        mp_put16(&m[10], static_cast<u16>(bytes.size()));
        memcpy(&m[12], bytes.data(), bytes.size());
        return m;
    }
    s32 give(s32 from, const std::vector<u8>& m) { return pc_mp_game_message(from, m.data(), static_cast<s32>(m.size())); }
    // The fixture guest tells the host where it stands.
    void guest_at(PcMp* g, s32 scene, bool outdoors, u32 town) {
        PcMpState s{};
        s.town = town;
        s.scene = static_cast<u16>(scene);
        s.outside = outdoors ? 1 : 0;
        pc_mp_set_state(g, &s);
        frames(20);
        ASSERT_NE(state_of(1), nullptr);
        ASSERT_EQ(state_of(1)->scene, scene);
    }
    u8 at(s32 row, u32 offset) const { return fake.image[g_pc_mp_regions[row].offset + offset]; }
};

TEST_F(MpRegionsGlue, TheHostTakesAGuestsRowsOnlyWhereTheGuestCanChangeThem) {
    PcMp* g = glue_hosts();
    const u32 town = my_town();
    guest_at(g, 7, true, town);
    struct Case {
        const char* what;
        s32 row;
        bool taken;
    } outdoors[] = {
        {"the town tune", 1, true},
        {"the board outdoors", 3, true},
        {"row 11 outdoors", 11, true},
        {"the weather is the host's", 0, false},
        {"the villager records are the host's", 34, false},
        {"the post office outside its scene", 7, false},
    };
    for (const Case& c : outdoors) {
        const u8 before = at(c.row, 0);
        give(1, region(c.row, 0, {static_cast<u8>(before ^ 0xFF)}, town));
        EXPECT_EQ(at(c.row, 0) != before, c.taken) << c.what;
    }
    // The post office once the guest says it is there.
    guest_at(g, 14, false, town);
    const u8 po = at(7, 5);
    give(1, region(7, 5, {static_cast<u8>(po ^ 1)}, town));
    EXPECT_EQ(at(7, 5), po ^ 1);
    // ...but not the board, which needs the guest outdoors.
    std::vector<u8> board(15 * 118, 0xFF);
    give(1, region(3, 0, std::vector<u8>(board.begin(), board.begin() + 1000), town));
    EXPECT_NE(at(3, 0), 0xFF);
    // A guest in its own town changes nothing of the host's.
    guest_at(g, 7, true, town + 1);
    const u8 tune = at(1, 2);
    give(1, region(1, 2, {static_cast<u8>(tune ^ 1)}, town));
    EXPECT_EQ(at(1, 2), tune);
    // The host's next diff spreads what it took.
    frames(60);
    bool tune_sent = false;
    for (const auto& m : drain(g))
        if (m[0] == 13 && m[5] == 1) tune_sent = true;
    EXPECT_TRUE(tune_sent);
}

TEST_F(MpRegionsGlue, TheHostCapsAGuestsWritesAndChecksTheBoard) {
    PcMp* g = glue_hosts();
    const u32 town = my_town();
    guest_at(g, 7, true, town);
    // A board whose notices are free or dated is taken, in two pieces.
    std::vector<u8> board(15 * 118, 0xFF);
    const u8 date[8] = {0, 0, 9, 1, 3, 5, 0xEA, 0x07};
    memcpy(&board[110], date, 8);
    memset(&board[0], 'A', 96);
    give(1, region(3, 0, std::vector<u8>(board.begin(), board.begin() + 1000), town));
    give(1, region(3, 1000, std::vector<u8>(board.begin() + 1000, board.end()), town));
    EXPECT_EQ(0, memcmp(&fake.image[g_pc_mp_regions[3].offset], board.data(), board.size()));
    // A notice with a broken date is refused whole.
    std::vector<u8> broken = board;
    broken[2 * 118 + 110 + 5] = 13;
    give(1, region(3, 0, std::vector<u8>(broken.begin(), broken.begin() + 1000), town));
    EXPECT_EQ(0, memcmp(&fake.image[g_pc_mp_regions[3].offset], board.data(), board.size()));
    // An empty board waits while the host's board window is open.
    fake.board_open = true;
    const std::vector<u8> empty(15 * 118, 0xFF);
    give(1, region(3, 0, std::vector<u8>(empty.begin(), empty.begin() + 1000), town));
    give(1, region(3, 1000, std::vector<u8>(empty.begin() + 1000, empty.end()), town));
    frames(3);
    EXPECT_EQ(0, memcmp(&fake.image[g_pc_mp_regions[3].offset], board.data(), board.size()));
    fake.board_open = false;
    frames(1);
    EXPECT_EQ(0, memcmp(&fake.image[g_pc_mp_regions[3].offset], empty.data(), empty.size()));
    // Within a second a guest gets 64 writes through, no more.
    frames(70);
    s32 taken = 0;
    for (s32 i = 0; i < 100; i++) {
        const u8 before = at(1, i % 8);
        give(1, region(1, i % 8, {static_cast<u8>(before + 1)}, town));
        taken += at(1, i % 8) != before;
    }
    EXPECT_EQ(taken, 64);
    frames(70);  // a new second
    const u8 before = at(1, 0);
    give(1, region(1, 0, {static_cast<u8>(before + 1)}, town));
    EXPECT_EQ(at(1, 0), static_cast<u8>(before + 1));
}

TEST_F(MpRegionsGlue, TheHostAnswersARegionRequestWithEverything) {
    PcMp* g = glue_hosts();
    const u32 town = my_town();
    fake.places.put(4, 9, 44);
    u8 req[5] = {14};
    mp_put32(req + 1, town);
    EXPECT_EQ(pc_mp_game_message(1, req, 5), 14);
    frames(40);
    std::vector<u8> rebuilt(PC_MP_TOWN_IMAGE, 0);
    u32 bytes = 0;
    s32 places = 0;
    for (const auto& m : drain(g)) {
        if (m[0] == 16) {
            places++;
            EXPECT_EQ(m.size(), 529u);
            EXPECT_EQ(mp_get16(&m[5]), 1u << 4);
            EXPECT_EQ(m[7 + 4 * PC_MP_PLACE_SIZE], 9);
        }
        if (m[0] != 13) continue;
        const u32 n = mp_get16(&m[10]);
        EXPECT_LE(n, 1000u);
        memcpy(&rebuilt[g_pc_mp_regions[m[5]].offset + mp_get32(&m[6])], &m[12], n);
        bytes += n;
    }
    EXPECT_EQ(bytes, PC_MP_REGION_BYTES);
    EXPECT_GE(places, 1);
    for (const PcMpRegion& r : g_pc_mp_regions)
        EXPECT_EQ(0, memcmp(&rebuilt[r.offset], &fake.image[r.offset], r.length)) << r.offset;
}

TEST_F(MpRegionsGlue, AGuestTakesTheHostsRegionsPlacesAndClock) {
    PcMp* h = glue_visits();
    const u32 town = my_town();
    auto send = [&](const std::vector<u8>& m) { return pc_mp_game_message(0, m.data(), static_cast<s32>(m.size())); };
    // Weather outdoors: the saved byte and the weather at once.
    EXPECT_EQ(send(region(0, 0, {0x23}, town)), 13);
    EXPECT_EQ(at(0, 0), 0x23);
    ASSERT_EQ(fake.weather.size(), 1u);
    EXPECT_EQ(fake.weather[0], (std::pair<u8, u8>{2, 3}));
    // Row 12: the host's word with the guest's own bit 26, in the saved and
    // the run-time word.
    fake.event_word = 1u << 26;
    std::vector<u8> word(4);
    mp_put32(word.data(), 0x00000101);
    send(region(12, 0, word, town));
    EXPECT_EQ(mp_get32(&fake.image[g_pc_mp_regions[12].offset]), 0x04000101u);
    EXPECT_EQ(fake.event_word, 0x04000101u);
    // The host's board is the town's, odd dates and all.
    std::vector<u8> odd(15 * 118, 0);
    send(region(3, 0, std::vector<u8>(odd.begin(), odd.begin() + 1000), town));
    EXPECT_EQ(at(3, 110), 0);
    // A piece past its row's end is dropped.
    const u8 last = at(9, 11);
    EXPECT_EQ(send(region(9, 11, {1, 2}, town)), 0);
    EXPECT_EQ(at(9, 11), last);
    // Event places: the own type 62 stays, the host's fill the rest.
    fake.places = Places{};
    fake.places.put(0, 62, 7);
    Places host;
    host.put(0, 5, 1);
    host.put(1, 62, 2);
    std::vector<u8> m(529);
    m[0] = 16;
    mp_put32(&m[1], town);
    pc_mp_evplaces_pack(host.bytes, host.mask, fake.areas, &m[5]);
    EXPECT_EQ(send(m), 16);
    EXPECT_EQ(fake.places.mask, 0x0003);
    EXPECT_EQ(fake.places.type(0), 62);
    EXPECT_EQ(fake.places.type(1), 5);
    m.push_back(0);
    EXPECT_EQ(send(m), 0);  // 530 bytes
    // The clock: the guest's own offset is kept before the first host time.
    const s64 own = fake.offset;
    std::vector<u8> clock(13);
    clock[0] = 7;
    mp_put32(&clock[1], town);
    const u8 t1[8] = {10, 30, 10, 5, 1, 6, 0xEA, 0x07};  // the same minute
    memcpy(&clock[5], t1, 8);
    send(clock);
    EXPECT_TRUE(fake.set_times.empty());
    const u8 t2[8] = {0, 45, 22, 5, 1, 6, 0xEA, 0x07};
    memcpy(&clock[5], t2, 8);
    send(clock);
    ASSERT_EQ(fake.set_times.size(), 1u);
    const u8 t3[8] = {0, 55, 22, 5, 1, 6, 0xEA, 0x07};
    memcpy(&clock[5], t3, 8);
    send(clock);
    EXPECT_EQ(fake.set_times.size(), 2u);
    const u8 bad[8] = {0, 61, 22, 5, 1, 6, 0xEA, 0x07};
    memcpy(&clock[5], bad, 8);
    send(clock);
    EXPECT_EQ(fake.set_times.size(), 2u) << "a minute of 61 is no time";
    EXPECT_NE(fake.offset, own);
    // The room ends: the visit is over, the own offset is back.
    pc_mp_game_leave();
    frames(2);
    EXPECT_EQ(fake.offset, own);
    (void)h;
}

TEST_F(MpRegionsGlue, AGuestHomeAgainKeepsItsHomeTownsOffset) {
    glue_visits();
    const u32 town = my_town();
    std::vector<u8> clock(13);
    clock[0] = 7;
    mp_put32(&clock[1], town);
    const u8 t[8] = {0, 45, 22, 5, 1, 6, 0xEA, 0x07};
    memcpy(&clock[5], t, 8);
    pc_mp_game_message(0, clock.data(), 13);
    ASSERT_EQ(fake.set_times.size(), 1u);
    // The trip home loads the home town with its own offset.
    memcpy(g_town.name, "Ivra  ", 6);
    g_town.land = 0x3001;
    g_town.foreigner = false;
    fake.offset = 777;
    frames(3);
    EXPECT_NE(pc_mp_game_visit(nullptr), PC_MP_VISIT_THERE);
    EXPECT_EQ(fake.offset, 777);
}

TEST_F(MpRegionsGlue, AGuestReportsOnlyWhereItStandsAndOnceMoreAfter) {
    PcMp* h = glue_visits();
    const u32 town = my_town();
    // Region data from the host first; the first pass fills the shadows.
    pc_mp_game_message(0, region(1, 0, {at(1, 0)}, town).data(), 13);
    frames(60);
    drain(h);
    auto changed_rows = [&] {
        std::set<s32> rows;
        for (const auto& m : drain(h))
            if (m[0] == 13) rows.insert(m[5]);
        return rows;
    };
    // Outdoors: the tune and the board go to the host, the post office not.
    fake.image[g_pc_mp_regions[1].offset] ^= 1;
    fake.image[g_pc_mp_regions[7].offset] ^= 1;
    fake.image[g_pc_mp_regions[0].offset] ^= 1;
    frames(60);
    EXPECT_EQ(changed_rows(), (std::set<s32>{1}));
    // In the post office its row goes, the weather never.
    g_town.scene = 14;
    g_town.outside = false;
    fake.image[g_pc_mp_regions[7].offset + 3] ^= 1;
    frames(60);
    EXPECT_EQ(changed_rows(), (std::set<s32>{7}));
    // Out again: the post office's row once more, then no longer.
    g_town.scene = 7;
    g_town.outside = true;
    fake.image[g_pc_mp_regions[7].offset + 4] ^= 1;
    frames(60);
    EXPECT_EQ(changed_rows(), (std::set<s32>{7}));
    fake.image[g_pc_mp_regions[7].offset + 5] ^= 1;
    frames(60);
    EXPECT_TRUE(changed_rows().empty());
}

}  // namespace mp_regions_test
