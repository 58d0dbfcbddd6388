// House sync: the host compares its houses' rooms with what it last sent
// every 10 frames and sends the changed stretches; a guest keeps them as
// targets and writes them into its copy of the host's town, at once for
// rooms it does not stand in and, for the one it stands in, when the room
// manager finds the room quiet and builds it again.
#include "pc_mp_houses.h"
#include "pc_mp_world_hooks.h"

#include "pc_main.h"
#include "pc_mp.h"
#include "pc_mp_internal.h"
#include "m_save_image_hooks.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr s32 kHouses = mSI_HOME_NUM;
constexpr s32 kFloors = mSI_ROOM_NUM;
constexpr s32 kRoom = mSI_ROOM_SIZE;
constexpr s32 kPiece = 1024;
// A stretch stays open across fewer equal bytes than this.
constexpr s32 kGap = 16;
constexpr u8 kDoorFloor = 255;
// A house request's answer: per house its 3 x 11 room rows, then its flag
// design byte.
constexpr s32 kRowCount = 11;
constexpr s32 kPerHouse = kFloors * kRowCount + 1;
constexpr s32 kAnswer = kHouses * kPerHouse;
// Messages of other kinds keep this much of a guest's send queue while a
// house answer fills it.
constexpr s32 kQueueReserve = 64;
// A guest gets one whole answer per this many frames; asking again sooner
// makes the answer wait.
constexpr u32 kAnswerPause = 600;

// The parts of a room record that travel: item grids compared as u16 item
// numbers, switch bits and clay-figure steps of the first two layers, music
// tempo, carpet and wallpaper, and the design bits. A change of the last two
// rows needs the room's textures loaded again.
struct Row {
    u16 offset;
    u16 length;
    u8 unit;
    bool textures;
};
constexpr Row kRows[kRowCount] = {
    {0, 512, 2, false},    {552, 512, 2, false}, {1104, 512, 2, false}, {1656, 512, 2, false},
    {512, 8, 1, false},    {1064, 8, 1, false},  {520, 32, 1, false},   {1072, 32, 1, false},
    {2210, 2, 1, false},   {2208, 2, 1, true},   {2212, 1, 1, true},
};

// Host.
u8 s_home_shadow[kHouses][kFloors][kRoom];
u8 s_door_shadow[kHouses];
bool s_home_shadow_ok = false;
u32 s_home_frame = 0;
// The house answers under way, by slot: the next item, or -1; the frame the
// last one finished and whether another waits for the pause to end.
s32 s_answer_next[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
u32 s_answer_done[8];
bool s_answer_given[8];
// Guest.
u8 s_home_target[kHouses][kFloors][kRoom];
u8 s_home_mask[kHouses][kFloors][kRoom / 8];
bool s_home_dirty[kHouses][kFloors];
bool s_design_room_dirty = false;
// The host's view of the room it stands in, with the items its furniture
// keeps put back: a save image so the room manager can write at its places.
u8 s_view_image[PC_MP_HOME_IMAGE];

PcMpHomeWorld& W() { return g_pc_mp_home_world; }
bool ready() { return W().image != nullptr && W().image() != nullptr; }

u32 home_at(s32 house) { return mSI_HOMES + static_cast<u32>(house) * mSI_HOME_SIZE; }
u32 room_at(s32 house, s32 floor) { return home_at(house) + mSI_HOME_ROOMS + static_cast<u32>(floor) * mSI_ROOM_SIZE; }

bool stands_in(s32 house, s32 floor) {
    const s32 id = W().field_id();
    return (id & 0xF000) == 0x6000 && (id & 3) == house && W().floor() == floor;
}

// The bytes the host compares and sends for a room.
const u8* floor_view(s32 house, s32 floor) {
    u8* image = W().image();
    const u32 at = room_at(house, floor);
    if (!stands_in(house, floor) || W().storage_into_copy == nullptr) return image + at;
    memcpy(s_view_image + at, image + at, kRoom);
    W().storage_into_copy(s_view_image, sizeof s_view_image);
    return s_view_image + at;
}

bool held(const u8* p) { return p[0] == 0xFF && p[1] == 0xFF; }

void home_send(s32 to, s32 house, s32 floor, const u8* bytes, s32 offset, s32 length) {
    u8 m[11 + kPiece];
    for (s32 done = 0; done < length; done += kPiece) {
        const s32 n = length - done < kPiece ? length - done : kPiece;
        m[0] = 8;
        mp_put32(m + 1, W().town());
        m[5] = static_cast<u8>(house);
        m[6] = static_cast<u8>(floor);
        mp_put16(m + 7, static_cast<u16>(offset + done));
        mp_put16(m + 9, static_cast<u16>(n));
        memcpy(m + 11, bytes + done, static_cast<size_t>(n));
        W().send(to, m, 11 + n);
    }
}

void door_send(s32 to, s32 house, u8 design) {
    u8 m[12] = {8};
    mp_put32(m + 1, W().town());
    m[5] = static_cast<u8>(house);
    m[6] = kDoorFloor;
    mp_put16(m + 7, 0);
    mp_put16(m + 9, 1);
    m[11] = design;
    W().send(to, m, 12);
}

// A stretch of a row as it goes out: the view's bytes, except that a unit
// held during an action (0xFFFF) keeps what was sent before, so a held unit
// never reaches the guests.
void stretch_bytes(const Row& r, const u8* view, const u8* shadow, s32 from, s32 to, u8* out) {
    memcpy(out, view + from, static_cast<size_t>(to - from));
    if (r.unit != 2) return;
    for (s32 o = from; o < to; o += 2)
        if (held(view + o)) memcpy(out + (o - from), shadow + o, 2);
}

void take_shadow() {
    const u8* image = W().image();
    for (s32 h = 0; h < kHouses; h++) {
        s_door_shadow[h] = image[home_at(h) + mSI_HOME_FLAG_DESIGN];
        for (s32 f = 0; f < kFloors; f++) memcpy(s_home_shadow[h][f], floor_view(h, f), kRoom);
    }
    s_home_shadow_ok = true;
}

void send_stretch(s32 house, s32 floor, const Row& r, const u8* view, s32 from, s32 to) {
    u8* shadow = s_home_shadow[house][floor];
    u8 out[kRoom];
    stretch_bytes(r, view, shadow, from, to, out);
    memcpy(shadow + from, out, static_cast<size_t>(to - from));
    home_send(-1, house, floor, out, from, to - from);
}

void home_diff() {
    const u8* image = W().image();
    for (s32 h = 0; h < kHouses; h++) {
        const u8 door = image[home_at(h) + mSI_HOME_FLAG_DESIGN];
        if (door != s_door_shadow[h]) {
            s_door_shadow[h] = door;
            door_send(-1, h, door);
        }
    }
    for (s32 h = 0; h < kHouses; h++) {
        for (s32 f = 0; f < kFloors; f++) {
            const u8* view = floor_view(h, f);
            const u8* shadow = s_home_shadow[h][f];
            for (const Row& r : kRows) {
                s32 start = -1, end = -1;
                for (s32 o = r.offset; o < r.offset + r.length; o += r.unit) {
                    const bool differs =
                        memcmp(view + o, shadow + o, r.unit) != 0 && !(r.unit == 2 && held(view + o));
                    if (!differs) continue;
                    if (start >= 0 && o - end >= kGap) {
                        send_stretch(h, f, r, view, start, end);
                        start = -1;
                    }
                    if (start < 0) start = o;
                    end = o + r.unit;
                }
                if (start >= 0) send_stretch(h, f, r, view, start, end);
            }
        }
    }
}

// One item of a house answer: a whole row from the view (held units as last
// sent to everyone), or a house's flag design byte.
void answer_item(s32 to, s32 item) {
    const s32 h = item / kPerHouse;
    const s32 k = item % kPerHouse;
    if (k == kPerHouse - 1) {
        door_send(to, h, W().image()[home_at(h) + mSI_HOME_FLAG_DESIGN]);
        return;
    }
    const s32 f = k / kRowCount;
    const Row& r = kRows[k % kRowCount];
    u8 out[kRoom];
    stretch_bytes(r, floor_view(h, f), s_home_shadow[h][f], r.offset, r.offset + r.length, out);
    home_send(to, h, f, out, r.offset, r.length);
}

// Sends what the guests' send queues take of the answers under way, and
// starts the ones whose pause has ended.
void serve_answers() {
    for (s32 s = 1; s < 8; s++) {
        if (s_answer_next[s] < 0 && s_answer_given[s] && s_home_frame - s_answer_done[s] >= kAnswerPause) {
            s_answer_given[s] = false;
            s_answer_next[s] = 0;
        }
        while (s_answer_next[s] >= 0 && W().queue_room(s) > kQueueReserve) {
            answer_item(s, s_answer_next[s]++);
            if (s_answer_next[s] == kAnswer) {
                s_answer_next[s] = -1;
                s_answer_done[s] = s_home_frame;
            }
        }
    }
}

void mask_set(s32 house, s32 floor, s32 offset, s32 n) {
    u8* mask = s_home_mask[house][floor];
    for (s32 b = offset; b < offset + n; b++) mask[b >> 3] = static_cast<u8>(mask[b >> 3] | (1 << (b & 7)));
}
bool mask_has(s32 house, s32 floor, s32 b) { return (s_home_mask[house][floor][b >> 3] >> (b & 7)) & 1; }

s32 home_apply(s32 house, s32 floor) {
    u8* room = W().image() + room_at(house, floor);
    const u8* target = s_home_target[house][floor];
    s32 result = 0;
    for (const Row& r : kRows) {
        for (s32 b = r.offset; b < r.offset + r.length; b++) {
            if (!mask_has(house, floor, b) || room[b] == target[b]) continue;
            room[b] = target[b];
            if (r.textures) result = 1;
        }
    }
    memset(s_home_mask[house][floor], 0, sizeof s_home_mask[house][floor]);
    s_home_dirty[house][floor] = false;
    return result;
}

// The row that holds the whole stretch at unit steps, or null.
const Row* row_of(s32 offset, s32 n) {
    for (const Row& r : kRows)
        if (offset >= r.offset && offset + n <= r.offset + r.length && (offset - r.offset) % r.unit == 0 &&
            n % r.unit == 0)
            return &r;
    return nullptr;
}

void guest_part(const u8* msg, s32 len) {
    if (len < 11) return;
    const s32 h = msg[5], f = msg[6], o = mp_get16(msg + 7), n = mp_get16(msg + 9);
    if (h >= kHouses || n == 0 || len < 11 + n) return;
    if (f == kDoorFloor) {
        W().image()[home_at(h) + mSI_HOME_FLAG_DESIGN] = msg[11];
        return;
    }
    if (f >= kFloors || row_of(o, n) == nullptr) return;
    memcpy(s_home_target[h][f] + o, msg + 11, static_cast<size_t>(n));
    mask_set(h, f, o, n);
    s_home_dirty[h][f] = true;
    if (!stands_in(h, f)) home_apply(h, f);
}

}  // namespace

void pc_mp_home_reset(void) {
    s_home_shadow_ok = false;
    memset(s_home_mask, 0, sizeof s_home_mask);
    memset(s_home_dirty, 0, sizeof s_home_dirty);
    s_design_room_dirty = false;
    for (s32 s = 0; s < 8; s++) pc_mp_home_forget(s);
}

void pc_mp_home_forget(s32 slot) {
    if (slot < 0 || slot >= 8) return;
    s_answer_next[slot] = -1;
    s_answer_given[slot] = false;
    s_answer_done[slot] = 0;
}

void pc_mp_home_frame(void) {
    if (!ready() || !W().shared()) return;
    const s32 role = W().role();
    if (role == PC_MP_HOSTING) {
        s_home_frame++;
        if (!s_home_shadow_ok) {
            take_shadow();
        } else if (s_home_frame % 10 == 0) {
            home_diff();
        }
        serve_answers();
    } else if (role == PC_MP_GUEST) {
        for (s32 h = 0; h < kHouses; h++)
            for (s32 f = 0; f < kFloors; f++)
                if (s_home_dirty[h][f] && !stands_in(h, f)) home_apply(h, f);
    }
}

void pc_mp_home_message(s32 from, const u8* msg, s32 len) {
    if (!ready() || msg == nullptr || len < 5) return;
    const s32 role = W().role();
    if (msg[0] == 8 && role == PC_MP_GUEST && from == 0) {
        guest_part(msg, len);
    } else if (msg[0] == 9 && role == PC_MP_HOSTING && from >= 1 && from < 8) {
        if (s_answer_next[from] >= 0) return;  // the answer under way reads the rooms as they are then
        if (!s_home_shadow_ok) take_shadow();
        if (s_answer_done[from] != 0 && s_home_frame - s_answer_done[from] < kAnswerPause) {
            s_answer_given[from] = true;
            return;
        }
        s_answer_next[from] = 0;
        serve_answers();
    }
}

void pc_mp_home_design_changed(s32 house, s32 floor) {
    if (house < 0 || house >= kHouses || floor < 0 || floor >= kFloors) return;
    s_home_dirty[house][floor] = true;
    s_design_room_dirty = true;
}

bool pc_mp_room_changes_pending(s32 house, s32 floor) {
    if (house < 0 || house >= kHouses || floor < 0 || floor >= kFloors) return false;
    return s_home_dirty[house][floor] && ready() && W().role() == PC_MP_GUEST && W().shared();
}

s32 pc_mp_room_apply_changes(s32 house, s32 floor) {
    if (house < 0 || house >= kHouses || floor < 0 || floor >= kFloors || !ready()) return 0;
    s32 result = home_apply(house, floor);
    if (s_design_room_dirty) result = 1;
    s_design_room_dirty = false;
    if (g_pc_verbose) printf("[MP] house %d floor %d: the host's furniture, built again\n", house, floor);
    return result;
}

void pc_mp_homes_clear_for_test(void) {
    pc_mp_home_reset();
    s_home_frame = 0;
    memset(s_home_shadow, 0, sizeof s_home_shadow);
    memset(s_door_shadow, 0, sizeof s_door_shadow);
    memset(s_home_target, 0, sizeof s_home_target);
    pc_mp_design_forget(-1);
    pc_mp_design_reset();
}
