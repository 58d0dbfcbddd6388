// Fuzzes house and design sync with messages a peer could send: house parts
// and requests, designs, as host or guest, standing in a room or not, with
// frames and the room manager's questions in between. The town image may
// change only where houses' rooms, flag designs and the players' designs
// lie.
#include "pc_mp.h"
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_world_hooks.h"
#include "m_save_image_hooks.h"

#include <cstdint>
#include <cstring>
#include <vector>

bool pc_mp_room_changes_pending(s32 house, s32 floor);
s32 pc_mp_room_apply_changes(s32 house, s32 floor);

namespace {

std::vector<u8> g_image(PC_MP_HOME_IMAGE);
// Holds the image as it stood before any operation, so the closing loop can find each changed
// byte.
std::vector<u8> g_before(PC_MP_HOME_IMAGE);
std::vector<u8> g_me(mSI_PLAYER_SIZE);
// The queue figure is how much room the send hook reports; it starts at 256 and only sends lower
// it.
s32 g_field = 0, g_floor = -1, g_role = PC_MP_GUEST, g_queue = 256;
bool g_shared = true;

u8* w_image() { return g_image.data(); }
s32 w_field() { return g_field; }
s32 w_floor() { return g_floor; }
void w_storage(u8*, u32) {}
const u8* w_me() { return g_me.data(); }
s32 w_player_no() { return 1; }
bool w_same(const u8* a, const u8* b) { return memcmp(a, b, 16) == 0; }
s32 w_owner(s32 house) { return house; }
s32 w_role() { return g_role; }
bool w_shared() { return g_shared; }
u32 w_town() { return 1; }
s32 w_slot() { return g_role == PC_MP_HOSTING ? 0 : 2; }
// The length is tested first, so the kind byte is not read from a message shorter than 5 bytes.
// Each send takes one from the queue figure, which stops at 0, so the code under test also meets a
// full queue.
void w_send(s32, const u8* m, s32 len) {
    if (len < 5 || len > PC_MP_MAX_GAME || m[0] < 1 || m[0] > 18) __builtin_trap();
    g_queue = g_queue > 0 ? g_queue - 1 : 0;
}
s32 w_queue(s32) { return g_queue; }

// Whether a byte of the image may change: the houses' flag designs and
// rooms, and the players' designs.
bool writable(u32 at) {
    if (at >= mSI_HOMES && at < mSI_HOMES + mSI_HOME_NUM * mSI_HOME_SIZE) {
        // The remainder turns an image offset into an offset within one house's record, so one
        // test serves all the houses.
        const u32 in = (at - mSI_HOMES) % mSI_HOME_SIZE;
        return in == mSI_HOME_FLAG_DESIGN ||
               (in >= mSI_HOME_ROOMS && in < mSI_HOME_ROOMS + mSI_ROOM_NUM * mSI_ROOM_SIZE);
    }
    if (at >= mSI_PLAYERS && at < mSI_PLAYERS + mSI_PLAYER_NUM * mSI_PLAYER_SIZE) {
        const u32 in = (at - mSI_PLAYERS) % mSI_PLAYER_SIZE;
        return in >= mSI_PLAYER_DESIGNS && in < mSI_PLAYER_DESIGNS + mSI_DESIGN_NUM * mSI_DESIGN_SIZE;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pc_mp_home_world = PcMpHomeWorld{w_image, w_field,  w_floor,  w_storage, w_me,  w_player_no, w_same,
                                       w_owner, w_role,   w_shared, w_town,    w_slot, w_send,     w_queue};
    pc_mp_homes_clear_for_test();
    // 31 is odd, so the pattern runs through all 256 byte values before repeating and neighbouring
    // bytes differ, which makes a stray fill or copy show up.
    for (u32 i = 0; i < PC_MP_HOME_IMAGE; i++) g_image[i] = static_cast<u8>(i * 31);
    // Resident 0's record names the same player as the designs' owners of
    // the inputs that choose zeros.
    memset(&g_image[mSI_PLAYERS], 0, 16);
    // Taken after the owner bytes are zeroed; an earlier copy would make that setup step look like
    // a forbidden change.
    g_before = g_image;
    size_t at = 0;
    // Past the end of the input this gives 0 without moving on, so an operation cut short still
    // completes and the main loop ends.
    auto take = [&]() -> u8 { return at < size ? data[at++] : 0; };
    const u8 setup = take();
    g_role = (setup & 1) ? PC_MP_HOSTING : PC_MP_GUEST;
    g_shared = (setup & 2) != 0;
    // Bit 2 puts the player in a room. For example, setup 0x2C gives field 0x6001 and floor 1, as
    // a guest in a town that is not shared.
    g_field = (setup & 4) ? 0x6000 | ((setup >> 3) & 3) : 0;
    g_floor = (setup & 4) ? (setup >> 5) % 4 : -1;
    g_queue = 256;
    std::vector<u8> msg;
    while (at < size) {
        const u8 op = take();
        if (op < 0xE0) {
            const s32 len = take() | (take() << 8);
            const s32 from = take() % 9;
            // Lengths run from 0 to 1199. An empty message is dropped below, because its first
            // byte is about to be overwritten.
            msg.assign(static_cast<size_t>(len % 1200), 0);
            for (u8& b : msg) b = take();
            if (msg.empty()) continue;
            // The low two bits of the operation pick the kind, so 0x41 gives 9, while both 2 and 3
            // give 11, the design message.
            msg[0] = (op & 3) == 0 ? 8 : (op & 3) == 1 ? 9 : 11;
            const s32 n = static_cast<s32>(msg.size());
            if (msg[0] == 11) {
                pc_mp_design_message(from, msg.data(), n);
            } else {
                pc_mp_home_message(from, msg.data(), n);
            }
        } else if (op < 0xF0) {
            // Runs 1 to 16 frames, so 0xE5 runs six. The queue is refilled only afterwards, so
            // these frames work with what earlier sends left.
            for (s32 i = 0; i < (op & 15) + 1; i++) {
                pc_mp_home_frame();
                pc_mp_design_frame();
            }
            g_queue = 256;
        } else if (op < 0xF8) {
            // Read as signed bytes, so negative and far too large houses and floors are asked
            // about too.
            const s32 h = static_cast<s8>(take()), f = static_cast<s8>(take());
            if (pc_mp_room_changes_pending(h, f)) pc_mp_room_apply_changes(h, f);
            // Applied again without asking, which covers the call when nothing is pending or the
            // first call has just used it up.
            pc_mp_room_apply_changes(h, f);
        } else {
            const u8 which = take();
            if (which & 1) pc_mp_home_reset();
            if (which & 2) pc_mp_design_reset();
            if (which & 4) pc_mp_design_forget(static_cast<s8>(take()));
            if (which & 8) pc_mp_home_forget(static_cast<s8>(take()));
            if (which & 16) g_shared = !g_shared;
        }
    }
    for (s32 s = 0; s < 8; s++)
        for (s32 d = 0; d < 8; d++) {
            u8 pal = 0;
            const u8* tex = nullptr;
            u32 changes = 0;
            // A design reported as present must come with a palette of 0-15 and a texture; the
            // outputs are not checked when the call returns false.
            if (pc_mp_game_design(s, d, &pal, &tex, &changes) && (pal > 15 || tex == nullptr)) __builtin_trap();
        }
    for (u32 i = 0; i < PC_MP_HOME_IMAGE; i++)
        if (g_image[i] != g_before[i] && !writable(i)) __builtin_trap();
    return 0;
}
