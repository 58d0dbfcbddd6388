// The town's saved regions, event places, clock and weather in a shared
// town: the host diffs 57 regions of the town image every 60 frames and
// sends the changed stretches; a guest takes them over, and reports the
// regions it can change where it stands, which the host checks before it
// takes them. The host's clock goes out every ten seconds; a guest keeps its
// own clock offset for when the visit ends.
#include "pc_mp_regions.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps the rows of the town image alike by comparing them with shadow copies: the frame step
// sends what differs as kind 13 pieces, the host to all, a guest to slot 0. Arriving messages come
// in through pc_mp_regions_message, and the functions behind it rely on its bounds checks. The
// host writes a guest's piece into its image but not its shadow, so its next pass finds the
// difference and passes it on; a guest writes both, so it does not send back what it received.
// After a reset, one pass fills the shadows before anything is compared.
u32 pc_mp_game_my_town(void);
bool pc_mp_game_shared_town(void);

PcMpRegionWorld g_pc_mp_region_world = {};

// A row's index is its number in kind 13 messages and in the PC_MP_ROW constants, so both machines
// need the same order. The columns are offset, length, rule and two extra scenes, -1 meaning no
// scene. The five rows of a house repeat 0x3860 bytes further on for the next one: 0xA356, 0xDBB6,
// 0x11416, 0x14C76.
const PcMpRegion g_pc_mp_regions[PC_MP_REGIONS] = {
    {0x22B19, 1, -1, -1, -1},     {0x22B08, 8, -3, -1, -1},     {0x22FB0, 71, -1, -1, -1},
    {0x9C40, 1770, -2, -1, -1},   {0x22AD4, 40, 17, -1, -1},    {0x222EC, 216, 9, 23, -1},
    {0x23020, 4352, 46, -1, -1},  {0x225A8, 1324, 14, -1, -1},  {0x223C8, 24, -1, -1, -1},
    {0x223E0, 12, -1, -1, -1},    {0x223EC, 60, -2, 12, 18},    {0x22428, 80, -2, -1, -1},
    {0x22478, 4, -1, -1, -1},     {0x22AFC, 12, -2, -1, -1},
    // The four houses: head, mailbox, the part after the mailbox, and two
    // small parts further on.
    {0xA356, 22, -1, -1, -1},     {0xBD68, 1860, -1, -1, -1},   {0xC4AC, 116, -2, -1, -1},
    {0xC520, 10, -1, -1, -1},     {0xC52C, 24, -1, -1, -1},     {0xDBB6, 22, -1, -1, -1},
    {0xF5C8, 1860, -1, -1, -1},   {0xFD0C, 116, -2, -1, -1},    {0xFD80, 10, -1, -1, -1},
    {0xFD8C, 24, -1, -1, -1},     {0x11416, 22, -1, -1, -1},    {0x12E28, 1860, -1, -1, -1},
    {0x1356C, 116, -2, -1, -1},   {0x135E0, 10, -1, -1, -1},    {0x135EC, 24, -1, -1, -1},
    {0x14C76, 22, -1, -1, -1},    {0x16688, 1860, -1, -1, -1},  {0x16DCC, 116, -2, -1, -1},
    {0x16E40, 10, -1, -1, -1},    {0x16E4C, 24, -1, -1, -1},
    {0x1C150, 24960, -1, -1, -1}, {0x2C, 2, -1, -1, -1},        {0x222D0, 20, -1, -1, -1},
    {0x2247C, 288, -1, -1, -1},   {0x2259E, 1, -1, -1, -1},     {0x2259F, 1, -1, -1, -1},
    {0x22B1B, 1, -1, -1, -1},     {0x22EDC, 8, -1, -1, -1},     {0x22F56, 32, -1, -1, -1},
    {0x22F9B, 3, -1, -1, -1},     {0x22FA8, 4, -1, -1, -1},     {0x23000, 8, -1, -1, -1},
    {0x24184, 140, -2, -1, -1},   {0x24220, 576, -1, -1, -1},   {0x24460, 12, -1, -1, -1},
    {0x2446C, 8, -1, -1, -1},     {0x24474, 4, -1, -1, -1},     {0x24478, 12, -1, -1, -1},
    {0x24485, 3, -1, -1, -1},     {0x24490, 37332, -1, -1, -1}, {0x2D680, 8, -1, -1, -1},
    {0x2D688, 4, -1, -1, -1},     {0x2D68C, 128, -1, -1, -1},
};

namespace {

constexpr s32 kPeriod = 60;
constexpr u32 kClockEvery = 10001;
// What one guest may write into the host's regions within a second: a
// guest's pass of every row it may change stays well below both.
constexpr u32 kRateWindow = 1000;
constexpr s32 kRateMessages = 64;
constexpr u32 kRateBytes = 32768;
// 15 notices of 118 bytes make 1,770. This must stay equal to the length of row PC_MP_ROW_BOARD,
// because the board is copied whole at this size.
constexpr s32 kBoardSize = 15 * 118;

// Allocated on first need, each as long as its row, and kept across resets.
u8* s_shadow[PC_MP_REGIONS];
// Set once the shadows hold a starting copy of the image; a comparison before that would mean
// nothing.
bool s_ok = false;
// Set on a guest by the first piece it applies. Until then it reports nothing, so its older copy
// of the town is not pushed onto the host.
bool s_got = false;
// Whether the row could be changed at the last pass; it earns the row one more comparison after
// the player has left.
bool s_was_at[PC_MP_REGIONS];
u32 s_frame = 0;
u8 s_evplace_sent[PC_MP_EVPLACES];
bool s_evplace_known = false;
u32 s_time_sent = 0;
bool s_time_ever = false;
// A guest's own clock offset from before the host's time was applied, and
// the town it was taken in.
bool s_clock_kept = false;
s64 s_clock_offset = 0;
u32 s_clock_town = 0;
// Guests' writes counted per slot.
struct Rate {
    u32 since;
    s32 messages;
    u32 bytes;
    bool told;
};
// Indexed with slot & 7, so it needs eight entries.
Rate s_rate[8];
// A notice board that came while the board's window was open: applied once
// it has closed, so the open window never pages over a board swapped under it.
u8 s_board_held[kBoardSize];
bool s_board_pending = false;

bool world() { return g_pc_mp_region_world.image != nullptr; }

PcMp* session() { return pc_mp_game_mp(); }
bool hosting() {
    PcMp* mp = session();
    return mp != nullptr && mp->mode == PC_MP_HOSTING;
}

// Allocates only what is missing, so a call after a failed malloc carries on where that one
// stopped. True means every row has a shadow.
bool shadows() {
    for (s32 r = 0; r < PC_MP_REGIONS; r++) {
        if (s_shadow[r] != nullptr) continue;
        s_shadow[r] = static_cast<u8*>(malloc(g_pc_mp_regions[r].length));
        if (s_shadow[r] == nullptr) return false;
    }
    return true;
}

void put_time(u8* out, const u8 t[8]) { memcpy(out, t, 8); }

struct SendTo {
    s32 to;
};

// The message is kind, town (4 bytes), row (1), offset (4) and length (2), with the bytes from
// index 12. The stack buffer holds one piece, so n must not exceed PC_MP_REGION_PIECE;
// pc_mp_region_pieces sees to that.
void send_piece(void* ctx, s32 row, u32 offset, const u8* bytes, u32 n) {
    PcMp* mp = session();
    if (mp == nullptr) return;
    u8 m[12 + PC_MP_REGION_PIECE];
    m[0] = 13;
    mp_put32(m + 1, pc_mp_game_my_town());
    m[5] = static_cast<u8>(row);
    mp_put32(m + 6, offset);
    mp_put16(m + 10, static_cast<u16>(n));
    memcpy(m + 12, bytes, n);
    pc_mp_send_game(mp, static_cast<SendTo*>(ctx)->to, true, m, static_cast<s32>(12 + n));
}

void send_places(s32 to, const u8 packed[PC_MP_EVPLACES]) {
    PcMp* mp = session();
    if (mp == nullptr) return;
    u8 m[5 + PC_MP_EVPLACES];
    m[0] = 16;
    mp_put32(m + 1, pc_mp_game_my_town());
    memcpy(m + 5, packed, PC_MP_EVPLACES);
    pc_mp_send_game(mp, to, true, m, sizeof m);
}

void pack_places(u8 out[PC_MP_EVPLACES]) {
    u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE];
    u16 mask = 0;
    u8 areas[2 + 5 * 48];
    g_pc_mp_region_world.places(places, &mask);
    g_pc_mp_region_world.areas(areas);
    pc_mp_evplaces_pack(places, mask, areas, out);
}

void board_release() {
    if (!s_board_pending || g_pc_mp_region_world.board_open()) return;
    u8* image = g_pc_mp_region_world.image();
    if (image == nullptr) return;
    memcpy(image + g_pc_mp_regions[PC_MP_ROW_BOARD].offset, s_board_held, kBoardSize);
    // A guest brings its shadow along, or its next pass could report the host's own board back.
    // The host leaves its shadow old on purpose, so that its next pass sends the board out.
    if (!hosting() && s_shadow[PC_MP_ROW_BOARD] != nullptr) memcpy(s_shadow[PC_MP_ROW_BOARD], s_board_held, kBoardSize);
    s_board_pending = false;
}

// The guest's scene as it last told the host, and whether it stands in the
// host's town.
bool guest_where(s32 slot, s32* scene, bool* outdoors) {
    PcMp* mp = session();
    for (const PcMpPlayer& p : mp->players) {
        if (!p.used || p.slot != slot) continue;
        // A guest in another town may change nothing here, not even a row with the anywhere rule.
        if (p.state.town != pc_mp_game_my_town()) return false;
        *scene = p.state.scene;
        *outdoors = p.state.outside != 0;
        return true;
    }
    return false;
}

// Both limits count what was accepted in the current window. With pieces of 1,000 bytes, 32 pass
// (32,000) and the 33rd is refused, since 33,000 is over 32,768; small pieces stop after 64
// messages instead.
bool rate_ok(s32 slot, u32 n) {
    PcMp* mp = session();
    Rate& r = s_rate[slot & 7];
    // A new window opens with the first message after the old one ran out, which also lets the log
    // line appear again. The unsigned subtraction stays right when the millisecond count wraps.
    if (mp->now - r.since >= kRateWindow) r = Rate{mp->now, 0, 0, false};
    if (r.messages + 1 > kRateMessages || r.bytes + n > kRateBytes) {
        if (!r.told) printf("[MP] town data from slot %d comes too fast: dropped\n", slot);
        r.told = true;
        return false;
    }
    r.messages++;
    r.bytes += n;
    return true;
}

// A piece of a row into the town image (and the guest's shadow); the board
// waits while its window is open, and a guest's notices must carry real
// dates (or be free).
bool write_piece(s32 row, u32 offset, const u8* bytes, u32 n, bool into_shadow, bool from_guest) {
    u8* image = g_pc_mp_region_world.image();
    if (image == nullptr) return false;
    const PcMpRegion& g = g_pc_mp_regions[row];
    if (row == PC_MP_ROW_BOARD) {
        u8 board[kBoardSize];
        // While a board is held, the next piece must build on the held copy and not on the image,
        // or the pieces that came before it would be lost.
        const u8* before = s_board_pending ? s_board_held : image + g.offset;
        memcpy(board, before, kBoardSize);
        memcpy(board + offset, bytes, n);
        // The whole assembled board is checked before anything is stored, so a refused piece
        // leaves both the image and the held copy as they were.
        if (from_guest && !pc_mp_board_ok(board, before)) {
            printf("[MP] a notice board with a broken date: not taken\n");
            return false;
        }
        if (g_pc_mp_region_world.board_open()) {
            memcpy(s_board_held, board, kBoardSize);
            s_board_pending = true;
            return true;
        }
        s_board_pending = false;
        memcpy(image + g.offset, board, kBoardSize);
        if (into_shadow) memcpy(s_shadow[row], board, kBoardSize);
        return true;
    }
    memcpy(image + g.offset + offset, bytes, n);
    if (into_shadow) memcpy(s_shadow[row] + offset, bytes, n);
    return true;
}

void guest_apply(s32 row, u32 offset, const u8* bytes, u32 n) {
    // The shadows must exist first, because write_piece copies into them without a null check.
    if (!shadows() || !write_piece(row, offset, bytes, n, true, false)) return;
    s_got = true;
    u8* image = g_pc_mp_region_world.image();
    const PcMpRegion& g = g_pc_mp_regions[row];
    if (row == PC_MP_ROW_WEATHER) {
        // One byte carries both values: 0x23 is kind 2 with strength 3.
        const u8 w = image[g.offset];
        g_pc_mp_region_world.weather(static_cast<u8>(w >> 4), static_cast<u8>(w & 15));
    } else if (row == PC_MP_ROW_EVENT_FLAGS) {
        u32 host_word;
        memcpy(&host_word, image + g.offset, 4);
        // The merged word goes to the image and to the run-time copy, so that the two agree and
        // this machine's own bit survives in both.
        const u32 word = pc_mp_event_word_merge(host_word, g_pc_mp_region_world.event_word());
        memcpy(image + g.offset, &word, 4);
        g_pc_mp_region_world.set_event_word(word);
    }
}

void host_take(s32 from, s32 row, u32 offset, const u8* bytes, u32 n) {
    const PcMpRegion& g = g_pc_mp_regions[row];
    if (g.rule == PC_MP_RULE_HOST || from < 1 || from > 7) return;
    s32 scene = -1;
    bool outdoors = false;
    if (!guest_where(from, &scene, &outdoors) || !pc_mp_region_rule_allows(row, scene, outdoors)) {
        printf("[MP] town data %d from slot %d refused: not where it can change\n", row, from);
        return;
    }
    // Counted after the place check, so refused pieces do not use up the guest's allowance.
    if (!rate_ok(from, n)) return;
    if (write_piece(row, offset, bytes, n, false, true) && g_pc_verbose)
        printf("[MP] town data %d changed by a guest (%u bytes)\n", row, n);
}

// Sends every row in full, for a guest that has nothing to compare with yet. The shadows and the
// last sent places stay untouched, because the other guests may still be waiting for those
// changes; this guest may then get the newest ones twice.
void region_request(s32 to) {
    u8* image = g_pc_mp_region_world.image();
    if (image == nullptr) return;
    SendTo dest{to};
    for (s32 r = 0; r < PC_MP_REGIONS; r++)
        pc_mp_region_pieces(r, 0, image + g_pc_mp_regions[r].offset, g_pc_mp_regions[r].length, send_piece, &dest);
    u8 packed[PC_MP_EVPLACES];
    pack_places(packed);
    send_places(to, packed);
}

void clock_message(const u8* msg) {
    const u8* t = msg + 5;
    // A record that is no real date is dropped before it can reach set_time.
    if (!pc_mp_time_ok(t)) return;
    u8 now[8];
    g_pc_mp_region_world.time(now);
    // Seconds and weekday aside.
    if (now[1] == t[1] && now[2] == t[2] && now[3] == t[3] && now[5] == t[5] && now[6] == t[6] && now[7] == t[7]) return;
    // Only the first change of the clock saves the offset. A later one would save an offset that
    // already follows the host's time.
    if (!s_clock_kept) {
        s_clock_offset = g_pc_mp_region_world.clock_offset();
        s_clock_town = pc_mp_game_my_town();
        s_clock_kept = true;
    }
    g_pc_mp_region_world.set_time(t);
    printf("[MP] clock set to the host's: %02u:%02u\n", static_cast<u32>(t[2]), static_cast<u32>(t[1]));
}

}  // namespace

// ---- byte-buffer cores --------------------------------------------------------

bool pc_mp_region_rule_allows(s32 row, s32 scene, bool outdoors) {
    if (row < 0 || row >= PC_MP_REGIONS) return false;
    const PcMpRegion& g = g_pc_mp_regions[row];
    if (g.rule == PC_MP_RULE_HOST) return false;
    if (g.rule == PC_MP_RULE_ANYWHERE) return true;
    // Unused scene columns hold -1, and so does an unknown scene; without the scene >= 0 test the
    // two would match and open the row.
    if (scene >= 0 && (scene == g.scene_a || scene == g.scene_b)) return true;
    if (g.rule == PC_MP_RULE_OUTDOORS) return outdoors;
    if (g.rule < 0) return false;
    if (scene == g.rule) return true;
    // The row with rule 9 opens in five scenes, 9, 23, 24, 25 and 29, more than its columns can
    // hold, so three of them are named here.
    return g.rule == 9 && (scene == 24 || scene == 25 || scene == 29);
}

// A full board of 1,770 bytes becomes 1,000 bytes at offset 0 and 770 at offset 1,000. Nothing is
// sent for n of 0.
void pc_mp_region_pieces(s32 row, u32 offset, const u8* bytes, u32 n, PcMpRegionSink sink, void* ctx) {
    while (n > 0) {
        const u32 k = n < PC_MP_REGION_PIECE ? n : PC_MP_REGION_PIECE;
        sink(ctx, row, offset, bytes, k);
        offset += k;
        bytes += k;
        n -= k;
    }
}

// With differing bytes at 10, 20 and 40, the 9 equal bytes after 10 are bridged, while the run
// after 20 reaches 16 equal bytes and ends the stretch. So 11 bytes go out from offset 10, then 1
// byte from offset 40, and 12 is returned. Bridging a short gap costs less than another message
// with its 12-byte head.
u32 pc_mp_region_diff(s32 row, const u8* image, u8* shadow, PcMpRegionSink sink, void* ctx) {
    const PcMpRegion& g = g_pc_mp_regions[row];
    const u8* cur = image + g.offset;
    u32 sent = 0, i = 0;
    while (i < g.length) {
        if (cur[i] == shadow[i]) {
            i++;
            continue;
        }
        const u32 start = i;
        u32 last = i;  // the last differing byte of the stretch
        u32 equal = 0;
        for (i = i + 1; i < g.length; i++) {
            if (cur[i] != shadow[i]) {
                last = i;
                equal = 0;
            } else if (++equal >= 16) {
                break;
            }
        }
        const u32 n = last + 1 - start;
        pc_mp_region_pieces(row, start, cur + start, n, sink, ctx);
        // Only the sent stretch is copied; the rest of the shadow already equals the image.
        memcpy(shadow + start, cur + start, n);
        sent += n;
        i = last + 1;
    }
    return sent;
}

// The own bit is 0x04000000: a host word of 0x04000003 and an own word of 0 give 3.
u32 pc_mp_event_word_merge(u32 host_word, u32 own_word) {
    return (host_word & ~PC_MP_EVENT_OWN_BIT) | (own_word & PC_MP_EVENT_OWN_BIT);
}

void pc_mp_evplaces_pack(const u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16 mask, const u8 areas[2 + 5 * 48],
                         u8 out[PC_MP_EVPLACES]) {
    // The layout is 2 bytes of mask, 280 of places and 242 of areas, 524 in all, which must equal
    // PC_MP_EVPLACES.
    mp_put16(out, mask);
    memcpy(out + 2, places, PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE);
    memcpy(out + 2 + PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE, areas, 2 + 5 * 48);
}

void pc_mp_evplaces_merge(const u8 host[PC_MP_EVPLACES], u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16* mask) {
    // Built in a separate buffer, since the guest's own records are still read from places. Slots
    // left unfilled end up zeroed with their mask bit clear.
    u8 out[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE] = {};
    u16 out_mask = 0;
    for (s32 i = 0; i < PC_MP_PLACE_NUM; i++) {
        const u8* own = places + i * PC_MP_PLACE_SIZE;
        if ((*mask & (1u << i)) && own[0] == PC_MP_PLACE_KEPT_TYPE) {
            memcpy(out + i * PC_MP_PLACE_SIZE, own, PC_MP_PLACE_SIZE);
            out_mask |= static_cast<u16>(1u << i);
        }
    }
    const u16 host_mask = mp_get16(host);
    for (s32 i = 0; i < PC_MP_PLACE_NUM; i++) {
        const u8* theirs = host + 2 + i * PC_MP_PLACE_SIZE;
        if (!(host_mask & (1u << i)) || theirs[0] == PC_MP_PLACE_KEPT_TYPE) continue;
        // With an own kept place at index 0 and host places at 0 and 1, the host's 0 moves to 1,
        // the lowest free index, and its 1 then moves on to 2.
        s32 at = (out_mask & (1u << i)) ? -1 : i;
        for (s32 k = 0; at < 0 && k < PC_MP_PLACE_NUM; k++)
            if (!(out_mask & (1u << k))) at = k;
        // All ten slots are taken, so the host's remaining places are left out.
        if (at < 0) break;
        memcpy(out + at * PC_MP_PLACE_SIZE, theirs, PC_MP_PLACE_SIZE);
        out_mask |= static_cast<u16>(1u << at);
    }
    memcpy(places, out, sizeof out);
    *mask = out_mask;
}

bool pc_mp_time_ok(const u8 t[8]) {
    static const u8 kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const u32 year = mp_get16(t + 6);
    // The month is checked here before it is used as an index into kDays. The weekday is only held
    // to 0 to 6, not compared with the date.
    if (t[0] > 59 || t[1] > 59 || t[2] > 23 || t[4] > 6 || t[5] < 1 || t[5] > 12 || t[3] < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table has 29 for February, so only a common year needs correcting: 29 February passes in
    // 2024 and fails in 2023.
    const u32 days = t[5] == 2 && !leap ? 28u : kDays[t[5]];
    return t[3] <= days && year >= 1901 && year <= 2099;
}

bool pc_mp_board_ok(const u8* board, const u8* before) {
    static const u8 kFree[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (s32 i = 0; i < 15; i++) {
        // Unchanged notices are skipped, so an odd date already on the board does not block a new
        // notice beside it.
        if (before != nullptr && memcmp(board + i * 118, before + i * 118, 118) == 0) continue;
        // The time record is the last 8 of the 118 bytes.
        const u8* t = board + i * 118 + 110;
        if (memcmp(t, kFree, 8) != 0 && !pc_mp_time_ok(t)) return false;
    }
    return true;
}

// ---- the part's steps ------------------------------------------------------------

void pc_mp_regions_reset(void) {
    // The next pass refills the shadows instead of comparing with an earlier town. The kept clock
    // offset is left alone; pc_mp_clock_visit_end deals with it.
    s_ok = false;
    s_got = false;
    memset(s_was_at, 0, sizeof s_was_at);
}

void pc_mp_regions_frame(void) {
    s_frame++;
    if (!world()) return;
    // Runs on every frame, ahead of the period test, so a held board lands soon after the window
    // closes and before the rows are compared.
    board_release();
    if (!pc_mp_game_shared_town() || s_frame % kPeriod != 0) return;
    if (!shadows()) return;
    u8* image = g_pc_mp_region_world.image();
    if (image == nullptr) return;
    const bool host = hosting();
    if (host) {
        u8 packed[PC_MP_EVPLACES];
        pack_places(packed);
        if (!s_evplace_known || memcmp(packed, s_evplace_sent, sizeof packed) != 0) {
            send_places(-1, packed);
            memcpy(s_evplace_sent, packed, sizeof packed);
            s_evplace_known = true;
        }
    }
    // The first pass only takes a starting copy. Guests get the full state through kind 14, not
    // from this pass.
    if (!s_ok) {
        for (s32 r = 0; r < PC_MP_REGIONS; r++)
            memcpy(s_shadow[r], image + g_pc_mp_regions[r].offset, g_pc_mp_regions[r].length);
        s_ok = true;
        return;
    }
    if (host) {
        SendTo all{-1};
        for (s32 r = 0; r < PC_MP_REGIONS; r++) pc_mp_region_diff(r, image, s_shadow[r], send_piece, &all);
        return;
    }
    if (pc_mp_game_visit(nullptr) != PC_MP_VISIT_THERE || !s_got) return;
    const s32 scene = g_pc_mp_world.scene != nullptr ? g_pc_mp_world.scene() : -1;
    const bool outdoors = g_pc_mp_world.outside != nullptr && g_pc_mp_world.outside();
    SendTo host_slot{0};
    for (s32 r = 0; r < PC_MP_REGIONS; r++) {
        const bool at = pc_mp_region_rule_allows(r, scene, outdoors);
        // A row just left is compared once more, so that changes made between the last pass and
        // leaving are still sent.
        if (at || s_was_at[r]) {
            pc_mp_region_diff(r, image, s_shadow[r], send_piece, &host_slot);
        } else {
            // Where the guest may not change the row, the shadow follows the image silently.
            // Otherwise differences gathered there would go out as soon as the rule opened.
            memcpy(s_shadow[r], image + g_pc_mp_regions[r].offset, g_pc_mp_regions[r].length);
        }
        s_was_at[r] = at;
    }
}

void pc_mp_regions_message(s32 from, const u8* msg, s32 len) {
    if (!world() || msg == nullptr || len < 5) return;
    switch (msg[0]) {
        case 7:
            if (len >= 13 && !hosting()) clock_message(msg);
            break;
        case 13: {
            if (len < 12) return;
            const s32 row = msg[5];
            const u32 offset = mp_get32(msg + 6);
            const u32 n = mp_get16(msg + 10);
            // Extra bytes after the piece are tolerated, missing ones are not.
            if (row >= PC_MP_REGIONS || n == 0 || static_cast<u32>(len) < 12 + n) return;
            const PcMpRegion& g = g_pc_mp_regions[row];
            // Subtracting after the first test cannot wrap. Written as offset + n, an offset of
            // 0xFFFFFFFF with n of 2 would wrap to 1 and pass for a row of 8 bytes.
            if (offset > g.length || n > g.length - offset) return;
            if (hosting()) {
                host_take(from, row, offset, msg + 12, n);
            } else if (from == 0) {
                guest_apply(row, offset, msg + 12, n);
            }
            break;
        }
        case 14:
            if (hosting() && from >= 1 && from <= 7) region_request(from);
            break;
        case 16: {
            if (hosting() || from != 0 || len != 5 + PC_MP_EVPLACES) return;
            u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE];
            u16 mask = 0;
            g_pc_mp_region_world.places(places, &mask);
            pc_mp_evplaces_merge(msg + 5, places, &mask);
            g_pc_mp_region_world.set_places(places, mask);
            break;
        }
        default: break;
    }
}

void pc_mp_clock_frame(bool play) {
    PcMp* mp = session();
    if (!play || !world() || mp == nullptr || mp->mode != PC_MP_HOSTING) return;
    // s_time_ever lets the first message go at once, as s_time_sent means nothing before it.
    if (s_time_ever && mp->now - s_time_sent < kClockEvery) return;
    u8 m[13];
    m[0] = 7;
    mp_put32(m + 1, pc_mp_game_my_town());
    u8 t[8];
    g_pc_mp_region_world.time(t);
    put_time(m + 5, t);
    pc_mp_send_game(mp, -1, true, m, sizeof m);
    s_time_sent = mp->now;
    s_time_ever = true;
}

void pc_mp_clock_visit_end(void) {
    if (!s_clock_kept) return;
    // Cleared before the town test, so an offset taken in a town that is no longer loaded is
    // dropped and cannot be applied to another one later.
    s_clock_kept = false;
    if (!world() || pc_mp_game_my_town() != s_clock_town) return;
    g_pc_mp_region_world.set_clock_offset(s_clock_offset);
    printf("[MP] the clock is this machine's own again\n");
}

void pc_mp_regions_reset_for_test(void) {
    pc_mp_regions_reset();
    // Restarting the count puts the next pass on exactly the 60th frame call.
    s_frame = 0;
    s_evplace_known = false;
    s_time_ever = false;
    s_time_sent = 0;
    s_clock_kept = false;
    s_board_pending = false;
    memset(s_rate, 0, sizeof s_rate);
}
