// What the saved room keeps of a piece besides its item number: the items a
// storage piece holds, its switch and a Wobblet's dance step; the Wobblets
// that sing; the music that music players and radios put into the room; and
// the open-and-close demo and sounds shared by whole families of pieces.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_name.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Carries furniture state between the live records in l_aMR_work and the saved room, and drives
// the music, the singing Wobblets and the open-and-close demo that depend on it. Stored items
// travel through the foreground layers above a piece, while switches and dance steps go into
// packed words of the saved layer. Loading and saving must number the units alike, because a saved
// value belongs to a unit and not to a record slot. Music takes two stages: a piece books a
// request in the room actor, and a change call applies it and remembers the playing piece.
s32 mMU_md_rack_get(s32 song);
s32 mPlib_get_player_actor_main_index(Game_play* play);

namespace {

// Scene 47 uses the island cottage. Otherwise the field id must be 0x6000 to 0x6003, whose low two
// bits pick the home, and the floor must be 0 to 2: id 0x6002 on floor 1 gives homes[2].room[1].
// Elsewhere the result is null, so callers must accept having no saved room.
Player_room* saved_room(void) {
    const s32 scene = common_data.save.save.scene_no;
    if (scene == 47) return common_data.island_home != nullptr ? &common_data.island_home->island.cottage.room : nullptr;
    const s32 id = mFI_GetFieldId();
    if (id < 0x6000 || id > 0x6003) return nullptr;
    const s32 floor = mFI_GetPlayerHouseFloorNo(scene);
    if (floor < 0 || floor > 2) return nullptr;
    return &common_data.save.save.homes[id & 3].room[floor];
}

// Assembles the value from single bytes, lowest first, so the saved layout depends neither on the
// host's byte order nor on the alignment of p.
u64 get_le64(const u8* p) {
    u64 v = 0;
    for (s32 i = 7; i >= 0; i--) v = (v << 8) | p[i];
    return v;
}
void put_le64(u8* p, u64 v) {
    for (s32 i = 0; i < 8; i++) p[i] = (u8)(v >> (8 * i));
}
u32 get_le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
void put_le32(u8* p, u32 v) {
    for (s32 i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// The range spans 140 items, the same count that aMR_MiniDiskCommonCt searches in the rack.
bool is_song(u16 item) { return item >= 0x2A00 && item <= 0x2A8B; }

const Ftr_profile* profile_of(const Ftr_record* r) { return aMR_GetFurnitureProfile(r->name); }

template <typename F>
void each_built(F f) {
    // Nothing is visited before the work arrays exist, which lets callers run without a check of
    // their own.
    if (l_aMR_work.used == nullptr) return;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (l_aMR_work.used[i]) f(&l_aMR_work.records[i]);
}

// The anchor unit of a piece within the room, or false.
bool anchor_unit(const Ftr_record* r, s32* ux, s32* uz) {
    return aMR_Wpos2PlaceNumber(ux, uz, r->shape, r->position.x, r->position.z) != 0;
}

// The unit of (position - 1) inside the block, for the switch and step words.
bool switch_unit(const Ftr_record* r, s32* x, s32* z) {
    xyz_t p = r->position;
    // A unit is 40 wide, so a position exactly on a border, such as 80, becomes 79 and counts for
    // the lower unit.
    p.x -= 1.0f;
    p.z -= 1.0f;
    if (!mFI_Wpos2UtNum_inBlock(x, z, p)) return false;
    // The saved words have room for units 1 to 8 on each axis: 64 switch bits, or eight rows of
    // eight steps.
    return *x >= 1 && *x <= 8 && *z >= 1 && *z <= 8;
}

}  // namespace

// ---- items kept

s32 aMR_GetItemCountInFurniture(const Ftr_record* piece) {
    s32 n = 0;
    for (u16 it : piece->items) n += it != 0 ? 1 : 0;
    return n;
}

// Moves the held items to the front in their old order, so {0, A, B} becomes {A, B, 0}.
void aMR_TidyItemInFurniture(Ftr_record* piece) {
    u16 out[3] = {0, 0, 0};
    s32 n = 0;
    for (u16 it : piece->items)
        if (it != 0) out[n++] = it;
    std::memcpy(piece->items, out, sizeof(out));
}

// Fills the first empty slot and returns 1. On 0 nothing was stored and the item is still the
// caller's to deal with.
s32 aMR_ItemPutInFurniture(Ftr_record* piece, u16 item) {
    // A piece on the second layer has two layers above it to be saved on.
    const s32 room_for = piece->layer == 0 ? 3 : 2;
    for (s32 i = 0; i < room_for; i++)
        if (piece->items[i] == 0) {
            piece->items[i] = item;
            return 1;
        }
    return 0;
}

void aMR_MakeItemDataInFurniture(void) {
    // Reverses aMR_KeepItem2Fg: items parked in the layers above a storage piece go back into its
    // record. The records and place tables must be built first, since the piece is looked up by
    // unit.
    if (l_aMR_work.records == nullptr) return;
    for (s32 L = 0; L <= 1; L++) {
        if (aMR_GetLayerTopFg(L) == nullptr) continue;
        for (s32 up = L + 1; up <= 3; up++) {
            Item_no* cells = aMR_GetLayerTopFg(up);
            if (cells == nullptr) continue;
            // Slot i travels on layer L + 1 + i. A piece on layer 0 draws slots 0 to 2 from layers
            // 1 to 3, and one on layer 1 draws slots 0 and 1 from layers 2 and 3.
            const s32 i = up - L - 1;
            for (s32 z = 0; z < 16; z++)
                for (s32 x = 0; x < 16; x++) {
                    u16& cell = cells[x + 16 * z];
                    if (cell == 0 || cell == 0xFFFF || cell == 0xFFFE) continue;
                    u16 item;
                    s32 slot;
                    if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, x, z, L)) continue;
                    Ftr_record* r = &l_aMR_work.records[slot];
                    // Only at the piece's anchor unit are its items saved.
                    s32 ax, az;
                    if (!anchor_unit(r, &ax, &az) || ax != x || az != z) continue;
                    if (!(profile_of(r)->flags & aMR_FLAG_STORAGE)) continue;
                    r->items[i] = cell;
                    // Emptying the cell keeps the item from existing twice, and keeps the later
                    // pass for layer 1 from claiming what a piece on layer 0 has taken.
                    cell = 0;
                }
        }
    }
}

void aMR_KeepItem2Fg(Ftr_record* piece) {
    // Writes to the anchor unit because aMR_MakeItemDataInFurniture accepts items from that unit
    // alone.
    s32 ux, uz;
    if (!anchor_unit(piece, &ux, &uz)) return;
    for (s32 i = 0; i < 3; i++) {
        const s32 up = piece->layer + 1 + i;
        // On layer 1, slot 2 would need layer 4, so it is skipped and its item stays in the
        // record. This is why aMR_ItemPutInFurniture offers such a piece two slots.
        if (piece->items[i] == 0 || up > 3) continue;
        Item_no* cells = aMR_GetLayerTopFg(up);
        if (cells == nullptr) continue;
        cells[ux + 16 * uz] = piece->items[i];
        piece->items[i] = 0;
    }
}

// ---- switches

u8* aMR_GetBitSwitchTable(s32 layer, My_Room_actor* room) {
    // The room argument is merely tested for null; the address comes from saved_room, so it does
    // not depend on which room actor is passed.
    if (layer < 0 || layer > 1 || room == nullptr || aMR_Room() == nullptr) return nullptr;
    Player_room* r = saved_room();
    return r != nullptr ? r->layer[layer].switch_bits : nullptr;
}

u8* aMR_GetHaniwaStepSaveData(s32 layer, My_Room_actor*) {
    if (layer < 0 || layer > 1) return nullptr;
    Player_room* r = saved_room();
    return r != nullptr ? r->layer[layer].step : nullptr;
}

// A newly placed piece is on. One that was already there takes its saved bit, and the default
// below serves when there is no saved room or the piece lies outside units 1 to 8.
void aMR_GetSwitchBit(Ftr_record* piece, s16 placed_now, My_Room_actor* room) {
    if (placed_now == 1) {
        piece->switch_on = 1;
        return;
    }
    const u8* word = aMR_GetBitSwitchTable(piece->layer, room);
    s32 x, z;
    if (word != nullptr && piece->layer <= 1 && switch_unit(piece, &x, &z)) {
        // Bit numbers run along x first: unit (1, 1) is bit 0, (3, 2) is 3 + 16 - 9 = 10, and (8,
        // 8) is bit 63. aMR_SaveSwitchData must use the same formula.
        piece->switch_on = (u8)((get_le64(word) >> (x + 8 * z - 9)) & 1);
        return;
    }
    // Without a saved bit a piece is on, except a music player in a shop, which stays silent.
    piece->switch_on = (profile_of(piece)->flags & aMR_FLAG_MUSIC) && aMR_InShop() ? 0 : 1;
}

void aMR_OperateSwitchBit(Ftr_record* piece) { piece->switch_on ^= 1; }

// A step of 255 means that the piece has no dance step.
void aMR_ClearBitSwitch(Ftr_record* piece) {
    piece->switch_on = 0;
    piece->wobblet_step = 255;
}

void aMR_SaveSwitchData(My_Room_actor* room) {
    if (l_aMR_work.used == nullptr) return;
    for (s32 L = 0; L <= 1; L++) {
        u8* word = aMR_GetBitSwitchTable(L, room);
        const Item_no* fg = aMR_GetLayerTopFg(L);
        if (word == nullptr) continue;
        // The word is rebuilt from zero, so the bit of a unit whose furniture has gone is cleared,
        // and a layer without foreground data saves as all off.
        u64 bits = 0;
        for (s32 z = 1; z <= 8 && fg != nullptr; z++)
            for (s32 x = 1; x <= 8; x++) {
                if (!aMR_IsFurnitureItem(fg[x + 16 * z])) continue;
                u16 item;
                s32 slot;
                // The place tables still name the pieces after their slots
                // are given up at tear-down.
                if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, x, z, L)) continue;
                if (l_aMR_work.records[slot].switch_on) bits |= (u64)1 << (x + 8 * z - 9);
            }
        put_le64(word, bits);
    }
}

void aMR_ClearSwitchSaveData(My_Room_actor* room) {
    for (s32 L = 0; L <= 1; L++)
        if (u8* word = aMR_GetBitSwitchTable(L, room)) put_le64(word, 0);
}

void aMR_SetSwitchStepData(Ftr_record* piece, s16 placed_now, My_Room_actor* room) {
    const u16 flags = profile_of(piece)->flags;
    // Wobblets take their own path because a singing one must also be entered in the room's
    // limited list, and because they have a step to restore.
    if (flags & aMR_FLAG_WOBBLET) {
        My_Room_actor* mgr = aMR_Room();
        if (mgr == nullptr) {
            piece->switch_on = 0;
            piece->wobblet_step = 0;
            return;
        }
        if (placed_now == 1) {
            aMR_HaniwaSwitchOn(mgr, piece);
        } else {
            // The saved bit alone does not make a Wobblet sing. If more of them were saved as on
            // than the list holds, each extra one pushes out the earliest entered.
            aMR_GetSwitchBit(piece, placed_now, room);
            if (piece->switch_on) aMR_HaniwaSwitchOn(mgr, piece);
        }
        aMR_GetHaniwaStep(piece, placed_now, &mgr->step_read, mgr);
        return;
    }
    // Here the flags decide how a new piece starts: one marked start-off or miniature begins
    // switched off, any other on.
    if (placed_now == 1)
        piece->switch_on = (flags & (aMR_FLAG_START_OFF | aMR_FLAG_MINIATURE)) ? 0 : 1;
    else
        aMR_GetSwitchBit(piece, placed_now, room);
    piece->wobblet_step = 255;
}

// Raises switch_changed as well, so that code polling the flag notices the new state, including on
// pieces that were already off.
void aMR_SameFurnitureSwitchOFF(s32 index) {
    each_built([&](Ftr_record* r) {
        if (r->name == index) {
            r->switch_on = 0;
            r->switch_changed = 1;
        }
    });
}

// Counts the other pieces of the same kind, leaving out the piece itself. Mode 0 counts them
// whatever their switch, mode 1 those that are on, and higher modes those that are off.
s32 aMR_CountFriendFurniture(Ftr_record* piece, u8 mode) {
    s32 n = 0;
    each_built([&](Ftr_record* r) {
        if (r->own_index == piece->own_index || r->name != piece->name) return;
        if (mode == 0 || (mode == 1 && r->switch_on) || (mode > 1 && !r->switch_on)) n++;
    });
    return n;
}

// ---- Wobblets

void aMR_InitHaniwaOnTable(My_Room_actor* room) {
    // An entry of -1 is free. The others hold record slots, oldest first and without gaps.
    for (s32& s : room->wobblet_on) s = -1;
}

s32 aMR_GetHaniwaSwitchVac(My_Room_actor* room) {
    for (s32 i = 0; i < aMR_WOBBLET_NUM; i++)
        if (room->wobblet_on[i] == -1) return i;
    return -1;
}

// Closes the gap left by entry i, which keeps the oldest Wobblet at index 0 and the free entries
// at the end.
s32 aMR_TidyHaniwaOnTable(My_Room_actor* room, s32 i) {
    if (i < 0 || i >= aMR_WOBBLET_NUM) return 0;
    for (s32 k = i; k < aMR_WOBBLET_NUM - 1; k++) room->wobblet_on[k] = room->wobblet_on[k + 1];
    room->wobblet_on[aMR_WOBBLET_NUM - 1] = -1;
    return 1;
}

s32 aMR_HaniwaOffReport(My_Room_actor* room, s32 slot) {
    for (s32 i = 0; i < aMR_WOBBLET_NUM; i++)
        if (room->wobblet_on[i] == slot) return aMR_TidyHaniwaOnTable(room, i);
    return 0;
}

// Expects a piece that is not yet in the list: no duplicate test is made, and aMR_HaniwaOffReport
// removes just the first match.
void aMR_HaniwaSwitchOn(My_Room_actor* room, Ftr_record* piece) {
    s32 vac = aMR_GetHaniwaSwitchVac(room);
    if (vac == -1) {
        // With the list full, the Wobblet that has sung longest is switched off. Its slot is
        // checked against the record array before the record is touched.
        const s32 oldest = room->wobblet_on[0];
        if (oldest == -1) return;
        if (l_aMR_work.records != nullptr && oldest >= 0 && oldest < l_aMR_work.len) {
            l_aMR_work.records[oldest].switch_changed = 1;
            l_aMR_work.records[oldest].switch_on = 0;
        }
        aMR_TidyHaniwaOnTable(room, 0);
        // Removing entry 0 moved the rest down by one, so the last entry is now the free one.
        vac = aMR_WOBBLET_NUM - 1;
    }
    room->wobblet_on[vac] = piece->own_index;
    piece->switch_changed = 1;
    piece->switch_on = 1;
}

// Clears switch_changed, whereas an eviction by aMR_HaniwaSwitchOn raises it. The list entry goes
// too, so that another Wobblet can take the place.
void aMR_ClearHaniwaSwitch(My_Room_actor* room, Ftr_record* piece) {
    piece->switch_changed = 0;
    piece->switch_on = 0;
    if (room != nullptr) aMR_HaniwaOffReport(room, piece->own_index);
}

void aMR_GetHaniwaStep(Ftr_record* piece, s16 placed_now, s32* counter, My_Room_actor* room) {
    piece->wobblet_step = 255;
    s32 x, z;
    // A newly placed Wobblet, one above layer 1 or one outside the saved units keeps 255.
    if (placed_now != 0 || piece->layer > 1 || !switch_unit(piece, &x, &z)) return;
    if (const u8* steps = aMR_GetHaniwaStepSaveData(piece->layer, room)) {
        // Each z row is 32 bits with four bits per x. Unit (3, 2) reads the word at byte 4 and
        // shifts it right by 8.
        piece->wobblet_step = (u8)((get_le32(steps + 4 * (z - 1)) >> (4 * (x - 1))) & 15);
    } else if (*counter <= 3) {
        // Without saved steps, the first four Wobblets to ask take consecutive entries of a
        // default block. The counter belongs to the caller and carries over between calls.
        const u8* block = mFI_GetHaniwaStepBlock(0, 0);
        if (block != nullptr) {
            piece->wobblet_step = block[*counter];
            (*counter)++;
        }
    }
}

void aMR_SaveHaniwaStepData(My_Room_actor* room) {
    each_built([&](Ftr_record* r) {
        // The name is checked against the table size before the profile lookup uses it as an
        // index.
        if (r->name >= aMR_FTR_INDEX_NUM || !(profile_of(r)->flags & aMR_FLAG_WOBBLET)) return;
        s32 x, z;
        if (!switch_unit(r, &x, &z)) return;
        u8* steps = aMR_GetHaniwaStepSaveData(r->layer, room);
        if (steps == nullptr) return;
        u32 w = get_le32(steps + 4 * (z - 1));
        // Replaces just this unit's four bits, so the other seven steps in the row survive. For x
        // = 3 the cleared mask is 0xF00.
        w = (w & ~(15u << (4 * (x - 1)))) | ((u32)(r->wobblet_step & 15) << (4 * (x - 1)));
        put_le32(steps + 4 * (z - 1), w);
    });
}

// ---- music

s32 aMR_SongMusicNo(u16 song) {
    // The two halves of 70 songs map to separate ranges: 0x2A00 to 0x2A45 give 208 to 277, and
    // 0x2A46 to 0x2A8B give 288 to 357. Anything else gives -1, which as a request means no piece
    // music.
    if (song >= 0x2A00 && song <= 0x2A45) return song - 0x2930;
    if (song >= 0x2A46 && song <= 0x2A8B) return song - 0x2926;
    return -1;
}

// Books the music without starting it. A non-null bgm_request_ftr is what marks a request as
// pending, so piece must not be null.
void aMR_ReserveBgm(My_Room_actor* room, s32 music, Ftr_record* piece, s16 wait) {
    room->bgm_wait = wait;
    room->bgm_request = music;
    room->bgm_request_ftr = piece;
}

// Books the end of piece music: -1 makes aMR_ChangeMDBgm stop what is playing and start nothing.
void aMR_ReserveDefaultBgm(My_Room_actor* room, Ftr_record* piece) {
    room->bgm_wait = 0;
    room->bgm_request = -1;
    room->bgm_request_ftr = piece;
}

// Applies the pending request, or does nothing without one. The piece passed in, not the one in
// the request, becomes the playing piece.
void aMR_ChangeMDBgm(My_Room_actor* room, Ftr_record* piece) {
    if (room->bgm_request_ftr == nullptr) return;
    if (room->bgm_ftr != nullptr) {
        mBGMPsComp_delete_ps_room((u16)room->bgm_now, 0);
        if (room->bgm_request == -1) {
            mBGMPsComp_MDPlayerPos_delete();
            room->bgm_ftr = nullptr;
        } else {
            // Music 27 is the radio's. It has no player position attached, so that part is dropped
            // or made just for other numbers.
            if (room->bgm_now != 27) mBGMPsComp_MDPlayerPos_delete();
            mBGMPsComp_make_ps_room((u16)room->bgm_request, 0);
            if (room->bgm_request != 27) mBGMPsComp_MDPlayerPos_make();
            room->bgm_ftr = piece;
        }
    } else if (room->bgm_request != -1) {
        mBGMPsComp_make_ps_room((u16)room->bgm_request, 0);
        if (room->bgm_request != 27) mBGMPsComp_MDPlayerPos_make();
        room->bgm_ftr = piece;
    }
    // Clearing the piece marks the request as done, so a second call does not restart the music.
    // bgm_request itself is kept, and aMR_MiniDiskCommonDt reads it later.
    room->bgm_request_ftr = nullptr;
    room->bgm_now = room->bgm_request;
}

static bool is_music_or_radio(const Ftr_record* r) {
    return (profile_of(r)->flags & (aMR_FLAG_MUSIC | aMR_FLAG_RADIO)) != 0;
}

void aMR_AllMDSwitchOff(void) {
    each_built([](Ftr_record* r) {
        if (is_music_or_radio(r)) {
            r->switch_on = 0;
            r->switch_changed = 1;
        }
    });
}

void aMR_OneMDSwitchOn_TheOtherSwitchOff(Ftr_record* piece) {
    // The sweep switches this piece off too if it is a player or radio, so its own switch has to
    // be set afterwards.
    aMR_AllMDSwitchOff();
    piece->switch_on = 1;
    piece->switch_changed = 1;
}

void aMR_MiniDiskCommonCt(Ftr_record* piece, s16 placed_now) {
    if (placed_now) {
        My_Room_actor* room = aMR_Room();
        // A song waiting in md_return goes in first and is cleared so that it is handed out once.
        if (room != nullptr && room->md_return != 0) {
            piece->items[0] = (u16)room->md_return;
            room->md_return = 0;
        } else {
            // Otherwise the lowest-numbered song in the rack goes in. With an empty rack the slot
            // is left as it was.
            for (s32 s = 0; s < 140; s++)
                if (mMU_md_rack_get(s)) {
                    piece->items[0] = (u16)(0x2A00 + s);
                    break;
                }
        }
        piece->switch_changed = 0;
        piece->switch_on = 0;
    } else if (piece->switch_on) {
        // A player that was already on asks for its music through md_state, and the first move
        // call books it. switch_on must therefore be set before this runs.
        piece->md_state = 1;
        piece->switch_changed = 0;
    }
}

void aMR_MiniDiskCommonDt(Ftr_record* piece, My_Room_actor* room) {
    if (room == nullptr || piece->switch_on != 1) return;
    // Stops the music directly instead of booking a request, since the piece is going away.
    mBGMPsComp_delete_ps_room((u16)room->bgm_request, 0);
    room->bgm_ftr = nullptr;
    room->bgm_now = -1;
    if (room->bgm_request != 27) mBGMPsComp_MDPlayerPos_delete();
}

void aMR_MiniDiskCommonMove(Ftr_record* piece, My_Room_actor* room, f32 a, f32 b) {
    if (piece->md_state == 1) {
        const u16 md = mNpc_GetNowMD();
        // The song reported as playing now takes precedence over the one in the slot.
        if (md != 0) piece->items[0] = md;
        aMR_ReserveBgm(room, aMR_SongMusicNo(piece->items[0]), piece, 0);
        piece->md_state = 0;
    }
    // With both frame limits zero there is no lid to animate, so the demo jumps from waiting to
    // open (1) to open (4), and from waiting to close (5) to idle (0).
    if (a == 0.0f && b == 0.0f) {
        if (piece->demo_timer == 1)
            piece->demo_timer = 4;
        else if (piece->demo_timer == 5)
            piece->demo_timer = 0;
    }
}

void aMR_RadioCommonCt(Ftr_record* piece) {
    piece->switch_changed = 0;
    piece->switch_on = 0;
}

void aMR_RadioCommonDt(Ftr_record* piece, My_Room_actor* room) {
    if (room == nullptr || !piece->switch_on) return;
    // The request must be booked before the change call, which does nothing without one.
    aMR_ReserveDefaultBgm(room, piece);
    aMR_ChangeMDBgm(room, piece);
}

void aMR_RadioCommonMove(Ftr_record* piece, My_Room_actor* room) {
    if (piece->md_state == 1) {
        aMR_ReserveBgm(room, 27, piece, 0);
        piece->md_state = 0;
        return;
    }
    if (!piece->switch_changed) return;
    // Remembered here because the next call forces this piece's switch on; the real state is put
    // back at the end.
    const bool on = piece->switch_on != 0;
    aMR_OneMDSwitchOn_TheOtherSwitchOff(piece);
    if (on)
        aMR_ReserveBgm(room, 27, piece, 0);
    else
        aMR_ReserveDefaultBgm(room, piece);
    aMR_ChangeMDBgm(room, piece);
    piece->switch_on = on ? 1 : 0;
}

s32 aMR_RadioBgmNow(void) { return mBGMPsComp_execute_bgm_num_get() == 27; }

void aMR_OneMDFurnitureSwitchOn(void) {
    each_built([](Ftr_record* r) {
        // Switches off music players whose first slot holds no song. Radios are left alone.
        if ((profile_of(r)->flags & aMR_FLAG_MUSIC) && !is_song(r->items[0])) {
            r->switch_on = 0;
            r->switch_changed = 0;
            r->md_state = 0;
        }
    });
}

void aMR_DeleteMusicWhichMusicBoxDontHave(void) {
    const s32 id = mFI_GetFieldId();
    if (id < 0x6000 || id > 0x6003) return;
    each_built([](Ftr_record* r) {
        if (!(profile_of(r)->flags & aMR_FLAG_MUSIC) || !is_song(r->items[0])) return;
        // Subtracting 0x2A00 gives a rack number from 0 to 139, which the is_song test above
        // guarantees.
        if (mMU_md_rack_get(r->items[0] - 0x2A00)) return;
        r->items[0] = 0;
        // A player whose song has been taken out must not stay on, and a pending md_state would
        // book music for an empty slot.
        if (r->switch_on) {
            r->switch_on = 0;
            r->md_state = 0;
        }
    });
}

void aMR_SetMDIslandNPC(void) {
    if (common_data.save.save.scene_no != 48) return;
    const u16 md = mNpc_GetNowMD();
    if (!is_song(md)) return;
    bool given = false;
    each_built([&](Ftr_record* r) {
        if (profile_of(r)->flags & aMR_FLAG_MUSIC) {
            // The first player in slot order gets the song. Later players keep their state, while
            // pieces that are not music players are switched off.
            if (given) return;
            given = true;
            r->items[0] = md;
            r->switch_on = 1;
            r->md_state = 1;
        } else {
            r->switch_on = 0;
            r->md_state = 0;
        }
    });
}

// ---- open and close

void aMR_OpenCloseCommonMove(Ftr_record* piece, My_Room_actor* room, Game_play* play, f32 s, f32 e) {
    // Runs the demo by demo_timer: 1 waits to open, 2 and 3 open, 4 holds, 5 waits to close, 7
    // closes and returns to 0. State 4 has no case here, so other code must set 5 to close the
    // piece.
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    const bool drawer = (profile_of(piece)->flags & aMR_FLAG_DRAWER) != 0;
    switch (piece->demo_timer) {
    case 1:
        fc.start = s;
        fc.end = e;
        fc.speed = 0.5f;
        // The piece waits for the player's main index to reach 24 so that both movements start
        // together; closing waits for 26 likewise.
        if (!mPlib_check_player_warp_forEvent() && mPlib_get_player_actor_main_index(play) == 24)
            piece->demo_timer = 2;
        break;
    case 2:
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->demo_timer = 3;
        aMR_sound_trg(drawer ? 1070 : 1068, &piece->position);
        break;
    case 3:
        // While the speed is not zero, the short circuit skips this play call and the animation
        // advances once, below. When that play returns 1 the speed becomes 0, and the state can
        // change on the next call.
        if (fc.speed == 0.0f && cKF_SkeletonInfo_R_play(&piece->keyframe) == 1) piece->demo_timer = 4;
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) == 1) fc.speed = 0.0f;
        break;
    case 5:
        // Closing plays the same range backwards by swapping start and end.
        fc.start = e;
        fc.end = s;
        fc.speed = 0.5f;
        if (!mPlib_check_player_warp_forEvent() && mPlib_get_player_actor_main_index(play) == 26) {
            cKF_SkeletonInfo_R_play(&piece->keyframe);
            piece->demo_timer = 7;
            if (drawer) aMR_sound_trg(1071, &piece->position);
        }
        break;
    case 7:
        if (fc.speed == 0.0f && cKF_SkeletonInfo_R_play(&piece->keyframe) == 1) {
            // Releases the player once the closing animation has finished.
            room->player_action = 0;
            piece->demo_timer = 0;
            aMR_sound_trg(drawer ? 58 : 1069, &piece->position);
        }
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) == 1) fc.speed = 0.0f;
        break;
    default: break;
    }
}

void aMR_CallSitDownOngenPosSE(const xyz_t* pos) {
    if (aMR_Room() == nullptr) return;
    s32 ux, uz;
    if (!aMR_Wpos2PlaceNumber(&ux, &uz, 0, pos->x, pos->z)) return;
    u16 item;
    s32 slot;
    if (!aMR_UnitNum2FtrItemNoFtrID(&item, &slot, ux, uz, 0)) return;
    Ftr_record* r = &l_aMR_work.records[slot];
    // The record's address serves as the id of the sound source, so each piece has its own.
    if (r->name == 338) sAdo_OngenPos((s32)(uintptr_t)r, 39, &r->position);
}

void aMR_SoundMelody(Ftr_record* piece, s32 instrument) {
    const s32 id = aMR_KindSoundKey(piece);
    // The instrument is started just when the switch has changed, while its position is updated on
    // every call.
    if (piece->switch_changed) aMR_kind_sound.inst(id, (u8)instrument, aMR_GetMelodyData(), &piece->position);
    aMR_kind_sound.inst_pos(id, &piece->position);
}
