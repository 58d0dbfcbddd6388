// The game glue over a test world: town identities, names, the chat list,
// the message checks, the status line, and a guest receiving, storing and
// giving back the host's town.
#include "mp_fixture.h"
#include "mp_players_fake.h"
#include "pc_mp_rendezvous.h"
#include "upnp_fixture.h"
#include "pc_main.h"
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "m_save_image_hooks.h"
#include "pc_multiplayer.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "sdk/card.h"
#include "pc_mp_world_hooks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace mp_test;

constexpr u32 kFile = 466944;
constexpr u32 kMain = 0x1000;
constexpr u32 kImage = 0x2E000;
constexpr u32 kBackup = kMain + kImage;

struct World {
    u8 name[6] = {'I', 'v', 'r', 'a', ' ', ' '};
    u16 land = 0x3001;
    bool player = true, foreigner = false, outside = true, pending = false, image_good = true, wipe = false;
} g_world;

void* w_play(void* game) { return game; }
bool w_has_player() { return g_world.player; }
void w_player_name(u8 out[6]) { memcpy(out, "Gil   ", 6); }
bool w_town(u8 name[6], u16* land) {
    memcpy(name, g_world.name, 6);
    *land = g_world.land;
    return true;
}
s32 w_scene() { return 7; }
bool w_outside() { return g_world.outside; }
bool w_foreigner() { return g_world.foreigner; }
bool w_false() { return false; }
bool w_pending() { return g_world.pending; }
u32 w_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN_FILE";
    if (size) *size = kFile;
    if (main_ofs) *main_ofs = kMain;
    if (backup_ofs) *backup_ofs = kBackup;
    return kImage;
}
void w_snapshot(u8* image) { memset(image, 0x5E, kImage); }
bool w_image_ok(const u8*) { return g_world.image_good; }
s32 w_slot() { return 0; }
bool w_wipe(void*) { return g_world.wipe; }

class MpGame : public MpTest {
protected:
    std::string dir, old_dir;
    void SetUp() override {
        MpTest::SetUp();
        g_world = World{};
        g_pc_mp_world = PcMpWorld{w_play,    w_has_player, w_player_name, w_town,     w_scene,    w_outside, w_foreigner,
                                  w_false,   w_pending,    w_land_file,   w_snapshot, w_image_ok, w_slot,
                                  w_wipe};
        mp_players_test::install();
        char tmpl[] = "/tmp/mp_game_XXXXXX";
        dir = mkdtemp(tmpl);
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        g_pc_settings.mp_port = 0;
        g_pc_settings.mp_name[0] = 0;
        // No public name is resolved and no router searched for.
        setenv("PC_MP_DHT_BOOTSTRAP", "", 1);
        setenv("PC_MP_STUN", "", 1);
        setenv("PC_MP_SSDP", "off", 1);
    }
    void TearDown() override {
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        pc_card_set_slot_b(nullptr);
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
        MpTest::TearDown();
    }
    void frames(int n) {
        int game = 0;
        for (int i = 0; i < n; i++) {
            shim.now += 16;
            for (PcMp* mp : made) pc_mp_tick(mp);
            pc_mp_game_frame(&game);
        }
    }
    std::vector<u8> host_file() {
        std::vector<u8> b(kFile);
        for (u32 i = 0; i < kFile; i++) b[i] = static_cast<u8>(i * 7);
        memcpy(&b[kMain + 20], "Hosts ", 6);
        const u16 land = 0x3002;
        memcpy(&b[kMain + 28], &land, 2);
        memcpy(&b[kBackup], &b[kMain], kImage);
        return b;
    }
    // The kinds of the game messages the fixture's host has received.
    std::vector<u8> host_messages(PcMp* h) {
        std::vector<u8> kinds;
        u8 buf[PC_MP_MAX_GAME];
        s32 from = 0, n;
        while ((n = pc_mp_poll_game(h, &from, buf, sizeof buf)) > 0) kinds.push_back(buf[0]);
        return kinds;
    }
    // A host of the fixture's that answers a town request with `file`.
    void serve(PcMp* h, const std::vector<u8>& file) {
        PcMpEvent e;
        while (pc_mp_poll_event(h, &e))
            if (e.kind == PC_MP_EV_TOWN_ASKED) pc_mp_set_town_blob(h, file.data(), file.size());
    }
};

TEST(MpGlue, TownIdentity) {
    const u8 spaces[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(pc_mp_town_id(spaces, 0x3001) >> 16, 0xF49Du);
    EXPECT_EQ(pc_mp_town_id(spaces, 0x3001) & 0xFFFF, 0x3001u);
    const u8 a[6] = {'I', 'v', 'r', 'a', ' ', ' '};
    EXPECT_EQ(pc_mp_town_id(a, 1), pc_mp_town_id(a, 1));
    EXPECT_NE(pc_mp_town_id(a, 1), pc_mp_town_id(spaces, 1));
}

TEST(MpGlue, NamesAndPrintableText) {
    char out[32];
    const u8 name[6] = {'A', 'n', 'n', ' ', ' ', ' '};
    pc_mp_game_name_utf8(name, out, sizeof out);
    EXPECT_STREQ(out, "Ann");
    // Codes the game's table maps stand for their characters; only the
    // unmapped ones show as "?".
    const u8 odd[6] = {0x01, '#', 'B', 0x7F, '*', 0x80};
    pc_mp_game_name_utf8(odd, out, sizeof out);
    EXPECT_STREQ(out, "?#B?*?");
    pc_mp_game_name_utf8(name, out, 3);
    EXPECT_STREQ(out, "An");
    // With the Korean texts the single-byte codes are that table's: 0x7C is
    // "*", 0x2A "~", 0x60 a backslash; a syllable (00 D2) is itself.
    const s32 mode = g_pc_ko_mode;
    g_pc_ko_mode = 1;
    const u8 ko[6] = {0x7C, 0x2A, 0x60, 'a', 0x00, 0xD2};
    pc_mp_game_name_utf8(ko, out, sizeof out);
    EXPECT_STREQ(out, "*~\\a\xEA\xB0\x88");
    const u8 unmapped[6] = {0x7F, 0x1F, 'Z', ' ', ' ', ' '};
    pc_mp_game_name_utf8(unmapped, out, sizeof out);
    EXPECT_STREQ(out, "??Z");
    g_pc_ko_mode = mode;
    char clean[32];
    pc_mp_printable("a\nb\x1b[31mc", clean, sizeof clean);
    EXPECT_STREQ(clean, "a b [31mc");
}

TEST(MpGlue, ChatListKeepsTheNewestEight) {
    const u32 before = pc_mp_game_chat_serial();
    for (int i = 0; i < 9; i++) {
        char t[16];
        snprintf(t, sizeof t, "%d", i);
        pc_mp_chat_add("Ann", t);
    }
    EXPECT_EQ(pc_mp_game_chat_serial(), before + 9);
    char lines[8][192];
    ASSERT_EQ(pc_mp_game_chat_lines(lines, 8), 8);
    EXPECT_STREQ(lines[0], "Ann: 1");
    EXPECT_STREQ(lines[7], "Ann: 8");
    ASSERT_EQ(pc_mp_game_chat_lines(lines, 2), 2);
    EXPECT_STREQ(lines[0], "Ann: 7");
}

TEST_F(MpGame, OpensOnTheDefaultPortAndSaysLanOnly) {
    // Deterministic runs start no look-up thread: the network is the LAN.
    g_pc_deterministic = 1;
    pc_mp_game_open();
    g_pc_deterministic = 0;
    ASSERT_NE(pc_mp_game_mp(), nullptr);
    char status[256];
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_EQ(std::string(status).rfind("LAN only (", 0), 0u) << status;
    // 47070 unless something else on the machine holds it.
    const u16 port = pc_mp_port(pc_mp_game_session());
    EXPECT_NE(port, 0);
    EXPECT_EQ(pc_mp_game_join_text("not a code", ""), 0);
}

// The glue hosts; messages as its guests could send them.
TEST_F(MpGame, GameMessageChecks) {
    PCMpHostOptions o{};
    snprintf(o.room_name, sizeof o.room_name, "Ivra");
    o.max_players = 4;
    o.is_public = 1;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    frames(1);
    const u32 mine = pc_mp_town_id(g_world.name, g_world.land);
    auto msg = [&](u8 kind, size_t len, u32 town) {
        std::vector<u8> m(len < 5 ? 5 : len, 0);
        m[0] = kind;
        mp_put32(&m[1], town);
        m.resize(len);
        return m;
    };
    struct Case {
        const char* what;
        std::vector<u8> m;
        s32 from;
        s32 want;
    } cases[] = {
        {"4 bytes", msg(5, 4, mine), 1, 0},
        {"kind 0", msg(0, 20, mine), 1, 0},
        {"kind 19", msg(19, 20, mine), 1, 0},
        {"unit request", msg(1, 13, mine), 1, 1},
        {"another town", msg(1, 13, mine + 1), 1, 0},
        {"short unit request", msg(1, 12, mine), 1, 0},
        {"a guest's kind at the host", msg(2, 11, mine), 1, 0},
        {"whole block at the host", msg(6, 550, mine), 1, 0},
        {"field request", msg(5, 5, mine), 1, 5},
        {"region request", msg(14, 5, mine), 1, 14},
        {"region past its end", [&] { auto m = msg(13, 21, mine); m[5] = 1; mp_put16(&m[10], 9); return m; }(), 1, 0},
        {"region that fits", [&] { auto m = msg(13, 20, mine); m[5] = 1; mp_put16(&m[10], 8); return m; }(), 1, 13},
        {"the host's own region", [&] { auto m = msg(13, 20, mine); mp_put16(&m[10], 1); return m; }(), 1, 0},
        {"region 57", [&] { auto m = msg(13, 20, mine); m[5] = 57; mp_put16(&m[10], 8); return m; }(), 1, 0},
        {"effect 102", msg(18, 102, mine), 1, 18},
        {"effect 103", msg(18, 103, mine), 1, 0},
        {"villager talk", msg(17, 15, mine), 1, 17},
        {"villager 15", [&] { auto m = msg(17, 15, mine); m[5] = 15; return m; }(), 1, 0},
        {"design", [&] { auto m = msg(11, 547, mine); m[5] = 1; return m; }(), 1, 11},
        {"design index 8", [&] { auto m = msg(11, 547, mine); m[7] = 8; return m; }(), 1, 0},
        {"design from another town", [&] { auto m = msg(11, 547, mine + 1); m[5] = 1; return m; }(), 1, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc_mp_game_message(c.from, c.m.data(), static_cast<s32>(c.m.size())), c.want) << c.what;
}

TEST_F(MpGame, AGuestStoresTheHostsTownAndGivesItBack) {
    PcMp* h = host_room();
    const auto file = host_file();
    pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
    for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) != PC_MP_VISIT_READY; i++) {
        frames(1);
        serve(h, file);
    }
    s32 progress = -2;
    ASSERT_EQ(pc_mp_game_visit(&progress), PC_MP_VISIT_READY);
    EXPECT_EQ(progress, 1000);
    std::ifstream in("save/card_b_net/TOWN_FILE", std::ios::binary);
    const std::vector<u8> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(stored == file);
    EXPECT_FALSE(std::filesystem::exists("save/card_b_net/TOWN_FILE.part"));
    EXPECT_STREQ(pc_card_dir(1), "save/card_b_net");
    // The trip: the loaded town becomes the host's, as the game's visitor.
    memcpy(g_world.name, "Hosts ", 6);
    g_world.land = 0x3002;
    g_world.foreigner = true;
    frames(2);
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_THERE);
    // Off the train, the host is asked for its field once, its houses and
    // its regions; back out of a building, for the field again.
    frames(5);
    std::vector<u8> kinds = host_messages(h);
    EXPECT_TRUE((kinds == std::vector<u8>{5, 9, 14}));
    g_world.outside = false;
    frames(2);
    g_world.outside = true;
    frames(5);
    kinds = host_messages(h);
    EXPECT_TRUE((kinds == std::vector<u8>{5}));
    // Out of a building while the wipe into the town still runs: the field
    // is asked for once the wipe is over, not before.
    g_world.outside = false;
    frames(2);
    g_world.outside = true;
    g_world.wipe = true;
    frames(5);
    EXPECT_TRUE(host_messages(h).empty());
    g_world.wipe = false;
    frames(5);
    kinds = host_messages(h);
    EXPECT_TRUE((kinds == std::vector<u8>{5}));
    // The carriage home: her own town and player again while its save
    // still runs, which may yet write on slot B.
    memcpy(g_world.name, "Ivra  ", 6);
    g_world.land = 0x3001;
    g_world.foreigner = false;
    g_world.pending = true;
    frames(2);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b_net");
    EXPECT_TRUE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_THERE);
    // Home again: slot B is the real card, the copy is gone, a new copy asked.
    g_world.pending = false;
    frames(2);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b");
    EXPECT_FALSE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_ASKED);
}

// A line the host says just before it sends the guest out (both read in
// one frame) is shown under the host's name, not as from no one.
TEST_F(MpGame, ALineSaidJustBeforeASendOutKeepsItsSayersName) {
    PcMp* h = host_room();
    pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
    for (int i = 0; i < 100 && pc_mp_mode(pc_mp_game_mp()) != PC_MP_GUEST; i++) frames(1);
    ASSERT_EQ(pc_mp_mode(pc_mp_game_mp()), PC_MP_GUEST);
    frames(5);
    pc_mp_chat(h, "bye");
    pc_mp_kick(h, 1);
    testing::internal::CaptureStdout();
    frames(5);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[MP] chat Hana: bye\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[MP] The host sent you out of the room\n"), std::string::npos) << log;
}

TEST_F(MpGame, BadOrSameTownsAreNotStored) {
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> edit;
    } cases[] = {
        {"not a town image", [](std::vector<u8>&) { g_world.image_good = false; }},
        {"wrong size", [](std::vector<u8>& f) { f.resize(f.size() - 1); }},
        {"a backup part of its own", [](std::vector<u8>& f) { f[kBackup + kImage - 1] ^= 1; }},
        {"the guest's own town", [](std::vector<u8>& f) {
             memcpy(&f[kMain + 20], "Ivra  ", 6);
             const u16 land = 0x3001;
             memcpy(&f[kMain + 28], &land, 2);
         }},
        {"the guest's own town on card B", [](std::vector<u8>&) {
             std::vector<u8> own(kFile);
             memcpy(&own[kMain + 20], "Ivra  ", 6);
             const u16 land = 0x3001;
             memcpy(&own[kMain + 28], &land, 2);
             std::filesystem::create_directories("save/card_b");
             std::ofstream out("save/card_b/TOWN_FILE", std::ios::binary);
             out.write(reinterpret_cast<const char*>(own.data()), static_cast<std::streamsize>(own.size()));
         }},
    };
    for (const Case& c : cases) {
        g_world.image_good = true;
        PcMp* h = host_room();
        auto file = host_file();
        c.edit(file);
        pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
        for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) == PC_MP_VISIT_NONE; i++) frames(1);
        for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) == PC_MP_VISIT_ASKED; i++) {
            frames(1);
            serve(h, file);
        }
        EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_REFUSED) << c.what;
        EXPECT_FALSE(std::filesystem::exists("save/card_b_net/TOWN_FILE")) << c.what;
        EXPECT_STREQ(pc_card_dir(1), "save/card_b") << c.what;
        pc_mp_game_leave();
        pc_mp_leave(h);
        std::filesystem::remove_all("save/card_b");
    }
}

// A guest who leaves the room while in the host's town keeps the copy on
// slot B for the way home; home again, slot B is the real card and the copy
// gone.
TEST_F(MpGame, LeavingInTheHostsTownKeepsSlotBUntilHome) {
    PcMp* h = host_room();
    const auto file = host_file();
    pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
    for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) != PC_MP_VISIT_READY; i++) {
        frames(1);
        serve(h, file);
    }
    ASSERT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_READY);
    memcpy(g_world.name, "Hosts ", 6);
    g_world.land = 0x3002;
    g_world.foreigner = true;
    frames(2);
    ASSERT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_THERE);
    pc_mp_game_leave();
    frames(5);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b_net");
    EXPECT_TRUE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    // The carriage home, its save still running.
    memcpy(g_world.name, "Ivra  ", 6);
    g_world.land = 0x3001;
    g_world.foreigner = false;
    g_world.pending = true;
    frames(2);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b_net");
    EXPECT_TRUE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    g_world.pending = false;
    frames(2);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b");
    EXPECT_FALSE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_NONE);
}

// A town that arrives once the player has set out on a trip is not stored:
// the asked-for state goes back to none, and the town is asked for again
// when the trip is over.
TEST_F(MpGame, ATownArrivingDuringATripIsNotStored) {
    PcMp* h = host_room();
    const auto file = host_file();
    pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
    for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) != PC_MP_VISIT_ASKED; i++) frames(1);
    ASSERT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_ASKED);
    g_world.pending = true;
    s32 progress = 0;
    for (int i = 0; i < 200 && progress < 1000; i++) {
        frames(1);
        serve(h, file);
        pc_mp_game_visit(&progress);
    }
    frames(2);
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_NONE);
    EXPECT_FALSE(std::filesystem::exists("save/card_b_net/TOWN_FILE"));
    EXPECT_STREQ(pc_card_dir(1), "save/card_b");
    g_world.pending = false;
    frames(1);
    EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_ASKED);
}

// The host hands the town of its card as saved, with the running town's
// image as part 1 and part 2 a copy of it; without a saved file it hands
// nothing.
TEST_F(MpGame, TheHostHandsItsSavedTownWithTheRunningImage) {
    PCMpHostOptions o{};
    o.max_players = 4;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    PcMp* g = session("Gil");
    pc_mp_join(g, PcNetAddr{kLoopback, pc_mp_port(pc_mp_game_session())}, 0, "");
    frames(20);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    pc_mp_request_town(g);
    frames(20);
    EXPECT_EQ(pc_mp_town_progress(g), 0);
    std::filesystem::create_directories("save/card_a");
    const auto file = host_file();
    {
        std::ofstream out("save/card_a/TOWN_FILE", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    pc_mp_request_town(g);
    for (int i = 0; i < 200 && pc_mp_town_progress(g) < 1000; i++) frames(1);
    u64 n = 0;
    const u8* got = pc_mp_town_blob(g, &n);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(n, kFile);
    std::vector<u8> want = file;
    memset(&want[kMain], 0x5E, kImage);
    memset(&want[kBackup], 0x5E, kImage);
    EXPECT_TRUE(std::vector<u8>(got, got + n) == want);
}

// The glue hosts: a guest's house request is answered with every room row
// and flag design of the four houses, and a design the guest sends from its
// own town is kept under its slot.
TEST_F(MpGame, HostAnswersHouseRequestsAndKeepsDesigns) {
    PCMpHostOptions o{};
    snprintf(o.room_name, sizeof o.room_name, "Ivra");
    o.max_players = 4;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    frames(1);
    PcMp* g = session("Gil");
    pc_mp_join(g, PcNetAddr{kLoopback, pc_mp_port(pc_mp_game_session())}, 0, "");
    frames(30);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    const u32 mine = pc_mp_town_id(g_world.name, g_world.land);
    // The guest's send queue at the host already holds 150 messages: the
    // answer fills it only up to what leaves room for the other kinds.
    u8 filler[5] = {19};
    for (int i = 0; i < 150; i++) pc_mp_send_game(pc_mp_game_mp(), 1, true, filler, 5);
    u8 req[5] = {9};
    mp_put32(req + 1, mine);
    pc_mp_send_game(g, 0, true, req, 5);
    shim.now += 16;
    pc_mp_tick(g);
    int game = 0;
    pc_mp_game_frame(&game);
    s32 queued = -1;
    for (const PcMpPeer& p : pc_mp_game_mp()->peers)
        if (p.used && p.slot == 1) queued = p.queue_len;
    EXPECT_GT(queued, 150);
    EXPECT_LE(queued, PC_MP_QUEUE - 64);
    std::vector<u8> design(547);
    design[0] = 11;
    mp_put32(&design[1], mine + 1);
    design[5] = 6;  // filed under the slot it came from
    design[7] = 3;
    design[8] = 0x1F;
    design[35] = 0x1F;
    pc_mp_send_game(g, 0, true, design.data(), 547);
    s32 parts = 0, doors = 0, from = -1, n;
    u8 buf[PC_MP_MAX_GAME];
    for (int f = 0; f < 600 && parts < 136; f++) {
        frames(1);
        while ((n = pc_mp_poll_game(g, &from, buf, sizeof buf)) > 0) {
            if (buf[0] != 8) continue;
            parts++;
            EXPECT_EQ(mp_get32(buf + 1), mine);
            EXPECT_EQ(n, 11 + mp_get16(buf + 9));
            if (buf[6] == 255) doors++;
        }
    }
    EXPECT_EQ(parts, 136);
    EXPECT_EQ(doors, 4);
    u8 pal = 0;
    const u8* tex = nullptr;
    u32 changes = 0;
    ASSERT_EQ(pc_mp_game_design(1, 3, &pal, &tex, &changes), 1);
    EXPECT_EQ(pal, 0x0F);
    EXPECT_EQ(tex[0], 0x1F);
    EXPECT_EQ(pc_mp_game_design(6, 3, &pal, &tex, &changes), 0);
    // Leaving forgets the room's designs.
    pc_mp_game_leave();
    EXPECT_EQ(pc_mp_game_design(1, 3, &pal, &tex, &changes), 0);
}

// The room's events reach the designs: a guest coming in makes the host
// send its own designs again, a guest leaving takes its designs along.
std::vector<u8> g_me_record(mSI_PLAYER_SIZE, 0x33);
const u8* fake_me() { return g_me_record.data(); }

TEST_F(MpGame, DesignsFollowTheRoomsEvents) {
    const PcMpHomeWorld real = g_pc_mp_home_world;
    g_pc_mp_home_world.me = fake_me;
    PCMpHostOptions o{};
    snprintf(o.room_name, sizeof o.room_name, "Ivra");
    o.max_players = 4;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    frames(70);
    PcMp* g = session("Gil");
    pc_mp_join(g, PcNetAddr{kLoopback, pc_mp_port(pc_mp_game_session())}, 0, "");
    frames(30);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    s32 designs = 0, from = -1, n;
    u8 buf[PC_MP_MAX_GAME];
    while ((n = pc_mp_poll_game(g, &from, buf, sizeof buf)) > 0)
        if (buf[0] == 11 && n == 547 && buf[5] == 0 && buf[35] == 0x33) designs++;
    EXPECT_EQ(designs, 8);
    std::vector<u8> design(547);
    design[0] = 11;
    design[7] = 2;
    pc_mp_send_game(g, 0, true, design.data(), 547);
    frames(5);
    EXPECT_EQ(pc_mp_game_design(1, 2, nullptr, nullptr, nullptr), 1);
    pc_mp_leave(g);
    frames(30);
    EXPECT_EQ(pc_mp_game_design(1, 2, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pc_mp_game_design(0, 2, nullptr, nullptr, nullptr), 1);  // the host's own stay
    g_pc_mp_home_world = real;
}

// Browsing reaches the public DHT only once the page's note that it
// publishes the address has been read; this network's rooms meanwhile. A
// run without the look-up thread (deterministic) has no note to show.
TEST_F(MpGame, BrowsingReachesTheDhtOnlyOnceTheNoteIsRead) {
    pc_mp_game_open();
    ASSERT_TRUE(pc_mp_net_started());
    EXPECT_TRUE(pc_mp_publish_note_pending());
    pc_mp_game_browse(true);
    PcMp* mp = pc_mp_game_mp();
    EXPECT_EQ(mp->browse, 1);
    EXPECT_EQ(mp->browse_lan_only, 1);
    pc_mp_publish_note_seen();
    EXPECT_FALSE(pc_mp_publish_note_pending());
    pc_mp_game_browse(true);
    EXPECT_EQ(mp->browse_lan_only, 0);
    pc_mp_game_browse(false);
    EXPECT_EQ(mp->browse, 0);
    pc_mp_net_reset_for_test();
    EXPECT_FALSE(pc_mp_publish_note_pending()) << "no look-up thread, nothing published";
}

// The status line as the outside address becomes known.
TEST_F(MpGame, StatusLineTellsTheOutsideAddressAndItsHint) {
    pc_mp_game_open();
    char status[1024];
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_STREQ(status, "Looking for the internet... (LAN works now)");
    PcMp* mp = pc_mp_game_mp();
    mp->stun[0].report = PcNetAddr{0xCB007105u, 40000};
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_STREQ(status, "Internet address 203.0.113.5:40000");
    mp->stun[1].report = PcNetAddr{0xCB007105u, 40000};
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_EQ(std::string(status).find("Internet address 203.0.113.5:40000\nThe router opened no port (no UPnP)"), 0u)
        << status;
    mp->stun[1].report.port = 40001;
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_EQ(std::string(status).find("Internet address 203.0.113.5:40000\nThis router gives each destination another "
                                       "outside port (a symmetric NAT)"),
              0u)
        << status;
    mp->stun[0].report = mp->stun[1].report = PcNetAddr{};
    mp->dht.external_ip = 0xCB007106u;
    mp->dht.slots[0].responses = 1;
    pc_mp_game_net_status(status, sizeof status);
    const std::string want = "Internet address 203.0.113.6:" + std::to_string(pc_mp_port(mp)) +
                             ", DHT connected\nThe outside port is not known (STUN did not answer).";
    EXPECT_EQ(std::string(status).find(want), 0u) << status;
    // Cut to the buffer.
    char small[24];
    pc_mp_game_net_status(small, sizeof small);
    EXPECT_EQ(std::string(small), want.substr(0, 23));
}

// Hosting maps the port on the router (a fake one on this machine), the
// status and the room code then use the router's outside address, and
// leaving removes the mapping.
TEST_F(MpGame, HostingMapsThePortAndLeavingRemovesIt) {
    FakeRouter router;
    router.desc = description("urn:schemas-upnp-org:service:WANIPConnection:1", "/ctl");
    setenv("PC_MP_SSDP", ("127.0.0.1:" + std::to_string(router.udp_port)).c_str(), 1);
    PCMpHostOptions o{};
    o.max_players = 4;
    ASSERT_EQ(pc_mp_game_host(&o), 1);
    for (int i = 0; i < 1000 && pc_mp_upnp_status(nullptr) == 1; i++) usleep(10000);
    u32 outside = 0;
    ASSERT_EQ(pc_mp_upnp_status(&outside), 2);
    EXPECT_EQ(outside, 0xCB007109u);
    frames(1);
    const u16 port = pc_mp_port(pc_mp_game_session());
    char status[1024];
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_EQ(std::string(status), "Internet address 203.0.113.9:" + std::to_string(port) + " (router port open)");
    char code[32];
    pc_mp_room_code(pc_mp_game_session(), code);
    PcNetAddr a{};
    u16 low = 0;
    ASSERT_EQ(pc_mp_code_parse(code, &a, &low), 1);
    EXPECT_TRUE(pc_net_addr_equal(a, (PcNetAddr{0xCB007109u, port})));
    const auto add = router.requests_of("AddPortMapping");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_NE(add[0].find("<NewExternalPort>" + std::to_string(port) + "</NewExternalPort>"), std::string::npos);
    pc_mp_game_leave();
    for (int i = 0; i < 1000 && pc_mp_upnp_status(nullptr) != 0; i++) usleep(10000);
    EXPECT_EQ(pc_mp_upnp_status(nullptr), 0);
    const auto del = router.requests_of("DeletePortMapping");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_NE(del[0].find("<NewExternalPort>" + std::to_string(port) + "</NewExternalPort>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("save/mp_upnp_lease.txt"));
    frames(1);
    pc_mp_game_net_status(status, sizeof status);
    EXPECT_EQ(std::string(status).find("Internet address"), std::string::npos) << status;
}

}  // namespace
