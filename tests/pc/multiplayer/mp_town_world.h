// A glue world for the shared-town tests: the glue's session as host or as a
// guest that has travelled to the fixture's host town, over a world of the
// test's own (town, scene, outdoors, visitor).
#pragma once
#include "mp_fixture.h"
#include "pc_mp_game.h"
#include "pc_mp_players.h"
#include "pc_multiplayer.h"
#include "sdk/card.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mp_town_test {

// Stands in for the running game around the glue's session, so a test can put that session in
// either role. The world functions read g_town at each call, so changing it is how a test moves
// the player to another town. TownTest installs them over the fixture's network and gives each
// test a temporary working directory. glue_hosts() and glue_visits() then bring up a room with one
// session on each side, and frames() moves both sides along on the shared clock.
constexpr u32 kFile = 466944;
constexpr u32 kMain = 0x1000;
constexpr u32 kImage = 0x2E000;
// The backup follows the main image directly: it starts at 0x2F000 and ends at 0x5D000, inside the
// 0x72000 bytes of kFile, so copying one over the other stays in the file.
constexpr u32 kBackup = kMain + kImage;

// The name is six bytes padded with spaces and has no ending zero, so it is copied and compared by
// length.
struct TownWorld {
    u8 name[6] = {'I', 'v', 'r', 'a', ' ', ' '};
    u16 land = 0x3001;
    bool foreigner = false, outside = true;
    s32 scene = 7;
};
inline TownWorld g_town;

// Hands the game pointer back as the play, so the address of a plain int is enough to count as a
// running scene.
inline void* tw_play(void* game) { return game; }
inline bool tw_true() { return true; }
inline bool tw_false() { return false; }
inline void tw_player_name(u8 out[6]) { memcpy(out, "Gil   ", 6); }
inline bool tw_town(u8 name[6], u16* land) {
    memcpy(name, g_town.name, 6);
    *land = g_town.land;
    return true;
}
inline s32 tw_scene() { return g_town.scene; }
inline bool tw_outside() { return g_town.outside; }
inline bool tw_foreigner() { return g_town.foreigner; }
// Each output may be null and is then skipped; the image size is the return value, not one of the
// outputs.
inline u32 tw_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN_FILE";
    if (size) *size = kFile;
    if (main_ofs) *main_ofs = kMain;
    if (backup_ofs) *backup_ofs = kBackup;
    return kImage;
}
inline void tw_snapshot(u8* image) { memset(image, 0, kImage); }
inline bool tw_image_ok(const u8*) { return true; }
inline s32 tw_slot() { return 0; }
// No player actor behind the test's play: no state of its own to send, no
// puppets made.
inline bool tw_look(PcMpLook*) { return false; }
inline bool tw_state(void*, PcMpState*) { return false; }
inline bool tw_can_make(void*) { return false; }
inline void* tw_make(void*, s32, const f32*, s16) { return nullptr; }
inline bool tw_field(f32*, f32*) { return false; }
inline void tw_window(s32* w, s32* h) { *w = 640, *h = 480; }

class TownTest : public mp_test::MpTest {
protected:
    std::string dir, old_dir;
    void SetUp() override {
        // The base goes first, so the test network is in place before the glue can send.
        MpTest::SetUp();
        g_town = TownWorld{};
        g_pc_mp_world = PcMpWorld{tw_play,  tw_true,      tw_player_name, tw_town,     tw_scene,    tw_outside, tw_foreigner,
                                  tw_false, tw_false,     tw_land_file,   tw_snapshot, tw_image_ok, tw_slot,
                                  [](void*) { return false; }};
        g_pc_mp_players_world = PcMpPlayersWorld{tw_look, tw_state, tw_can_make, tw_make, tw_field, tw_window};
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/mp_town_XXXXXX";
        dir = mkdtemp(tmpl);
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The glue leaves while the test network still stands: the base TearDown clears g_shim,
        // which the send hook dereferences.
        pc_mp_game_leave();
        pc_mp_game_reset_for_test();
        pc_card_set_slot_b(nullptr);
        g_pc_mp_players_world = PcMpPlayersWorld{};
        // Steps out of the temporary directory before it is deleted.
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
        MpTest::TearDown();
    }
    void frames(int n) {
        int game = 0;
        for (int i = 0; i < n; i++) {
            shim.now += 16;
            // made holds only the fixture's sessions; the glue's own is moved by
            // pc_mp_game_frame() below.
            for (PcMp* mp : made) pc_mp_tick(mp);
            pc_mp_game_frame(&game);
        }
    }
    // Worked out from g_town at the moment of the call, so after glue_visits() it is the host's
    // town.
    u32 my_town() const { return pc_mp_town_id(g_town.name, g_town.land); }
    // The glue hosts, and a fixture session joins it as slot 1.
    PcMp* glue_hosts() {
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "Ivra");
        o.max_players = 4;
        EXPECT_EQ(pc_mp_game_host(&o), 1);
        frames(1);
        PcMp* g = session("Gil");
        pc_mp_join(g, PcNetAddr{mp_test::kLoopback, pc_mp_port(pc_mp_game_mp())}, 0, "");
        // 40 frames are 640 ms of test time for the join. The events and messages it caused are
        // drained below, so a test sees only what comes later.
        frames(40);
        EXPECT_EQ(pc_mp_mode(g), PC_MP_GUEST);
        events(g);
        drain(g);
        return g;
    }
    // A fixture host; the glue joins it, takes its town and travels there.
    PcMp* glue_visits() {
        PcMp* h = host_room();
        std::vector<u8> file(kFile, 0);
        // In the image the name sits at 20 and the land number at 28. Both are written before the
        // copy to the backup, so the two images agree.
        memcpy(&file[kMain + 20], "Hosts ", 6);
        const u16 land = 0x3002;
        memcpy(&file[kMain + 28], &land, 2);
        memcpy(&file[kBackup], &file[kMain], kImage);
        pc_mp_game_join_text(("127.0.0.1:" + std::to_string(pc_mp_port(h))).c_str(), "");
        // At most 200 frames, 3.2 s of test time. The host has to hand over its town when asked,
        // or the visit does not become ready.
        for (int i = 0; i < 200 && pc_mp_game_visit(nullptr) != PC_MP_VISIT_READY; i++) {
            frames(1);
            PcMpEvent e;
            while (pc_mp_poll_event(h, &e))
                if (e.kind == PC_MP_EV_TOWN_ASKED) pc_mp_set_town_blob(h, file.data(), file.size());
        }
        EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_READY);
        // Plays the game's part in the journey: name and land match those in the file, and the
        // player is now a foreigner.
        memcpy(g_town.name, "Hosts ", 6);
        g_town.land = 0x3002;
        g_town.foreigner = true;
        frames(2);
        EXPECT_EQ(pc_mp_game_visit(nullptr), PC_MP_VISIT_THERE);
        frames(2);
        drain(h);
        return h;
    }
    // The game messages a fixture session has received.
    static std::vector<std::vector<u8>> drain(PcMp* mp) {
        std::vector<std::vector<u8>> out;
        u8 buf[PC_MP_MAX_GAME];
        s32 from = 0, n;
        while ((n = pc_mp_poll_game(mp, &from, buf, sizeof buf)) > 0) out.emplace_back(buf, buf + n);
        return out;
    }
    // A player entry's state as the session keeps it for a slot.
    static PcMpState* state_of(s32 slot) {
        // Walks the entries by reference, so the result points into the session's own table and
        // changes with it. It is null when no used entry has the slot, and the glue must have a
        // session.
        for (PcMpPlayer& p : pc_mp_game_mp()->players)
            if (p.used && p.slot == slot) return &p.state;
        return nullptr;
    }
};

}  // namespace mp_town_test
