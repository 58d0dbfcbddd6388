// The museum: the display record (one 4-bit donor entry per exhibit), the
// fossil room laid out from it, the museum's letters and replies to items
// mailed to it, and the nightly burying of new fossils in the town.
#include "player_records/m_museum.h"

#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "villagers/m_mail.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The museum's name as a letter's sender (game data).
u8 l_museum_name_str[PLAYER_NAME_LEN] = {'M', 'u', 's', 'e', 'u', 'm'};
PC_DATA_OBJECT(l_museum_name_str);

namespace {

constexpr s32 FOSSIL_NUM = 25, ART_NUM = 15, FISH_NUM = 48, INSECT_NUM = 48;
constexpr s32 REMAIL_NUM = 30;
// The reply list sits inside a player's museum_mail record. Thirty 4-bit kinds fill the 15 bytes
// from offset 2 to 16, and thirty 2-byte item ids start at offset 18 and end at byte 77. Changing
// REMAIL_NUM or an offset changes the layout of the save record.
constexpr s32 REMAIL_KIND_AT = 2, REMAIL_ITEM_AT = 18;
constexpr u16 MUSEUM_PAPER = 0x2018;
constexpr u16 UNKNOWN_FOSSIL = 0x2511;
// The count is kept in the five high bits of record[0], which hold at most 31, so this limit can't
// go above 31 without losing its top bit.
constexpr s32 FOSSIL_COUNT_MAX = 30;

// Indexed by reply kind minus 1. Kind 1 answers an item that is no exhibit, 2 an accepted
// donation, 3 an exhibit already on show, and 4 a sender that mPr_GetPrivateIdx can't find.
const s32 remail_no_table[4] = {557, 555, 556, 558};
// Indexed by exhibit number, so the order must follow the fossil item ids: id 7988 is exhibit
// (7988 - 7980) / 4 = 2 and takes letter 271.
const s32 mail_no_table[FOSSIL_NUM] = {270, 272, 271, 273, 275, 274, 276, 278, 277, 279, 281, 280, 282,
                                       283, 284, 285, 286, 287, 288, 289, 294, 293, 291, 292, 290};
const s32 hit_table[2] = {0, 1};

// unit indexes the room's item layer. stand is the base id written while the fossil is missing,
// and direction (0-3) is added to whichever base id is used, since each has four consecutive ids.
struct mMmd_fossil_t {
    u16 unit;
    u16 stand;
    s32 direction;
};
const mMmd_fossil_t mMmd_museum_fossil_data[FOSSIL_NUM] = {
    {37, 8124, 2},  {33, 8124, 2},  {35, 8124, 2},  {41, 8128, 0},  {45, 8128, 0},  {43, 8128, 0},  {165, 8132, 2},
    {161, 8132, 2}, {163, 8132, 2}, {106, 8148, 1}, {93, 8152, 0},  {91, 8152, 0},  {102, 8136, 0}, {86, 8136, 0},
    {118, 8136, 0}, {169, 8140, 0}, {171, 8140, 0}, {173, 8140, 0}, {114, 8144, 1}, {82, 8144, 1},  {134, 8156, 0},
    {135, 8156, 0}, {136, 8156, 0}, {137, 8156, 0}, {138, 8156, 0},
};

struct mMmd_scene_process_t {
    s32 scene;
    void (*proc)(void);
};
// The scene -1 entry ends the search loop, so it must stay last; its null proc is never called.
const mMmd_scene_process_t mMmd_scene_process_data[] = {
    {36, mMmd_dummy_process},
    {37, mMmd_MuseumFossilProcess_MakeFgData},
    {38, mMmd_dummy_process},
    {39, mMmd_dummy_process},
    {-1, nullptr},
};

Mail l_mmsm_mail;

u8* display_bytes(void) { return reinterpret_cast<u8*>(&Save_Get(museum_display)); }

// Two entries share a byte, the even one in the low half. Entry 5 is in byte 2, shifted down by 4.
s32 get_entry(const u8* bytes, s32 n) { return (bytes[n >> 1] >> ((n & 1) * 4)) & 15; }

// Clears the entry's own four bits before writing, so the neighbour in the same byte keeps its
// donor.
void set_entry(u8* bytes, s32 n, s32 value) {
    const s32 shift = (n & 1) * 4;
    bytes[n >> 1] = static_cast<u8>((bytes[n >> 1] & ~(15 << shift)) | ((value & 15) << shift));
}

s32 info(const u8* part, s32 n, s32 count) { return n >= 0 && n < count ? get_entry(part, n) : 0; }

// Stores the current player's number plus 1, because 0 has to mean "not donated". The donor is
// always common_data.player_no; a player number outside the town's slots leaves the record as it
// was.
void set_displayed(u8* part, s32 n, s32 count) {
    if (n < 0 || n >= count || common_data.player_no >= PLAYER_NUM) return;
    set_entry(part, n, common_data.player_no + 1);
}

s32 count_displayed(const u8* part, s32 count) {
    s32 total = 0;
    for (s32 i = 0; i < count; i++) {
        const s32 v = get_entry(part, i);
        // Values 1-4 name a player slot, and 5 marks a donor whose player data was deleted, so
        // such an exhibit still counts.
        total += v >= 1 && v <= 5 ? 1 : 0;
    }
    return total;
}

// Which part of the display an item belongs to, and its exhibit number.
enum { PART_NONE, PART_FOSSIL, PART_ART, PART_FISH, PART_INSECT };
// Art and fossils own four consecutive ids per exhibit, hence the division: 7990 gives (7990 -
// 7980) / 4 = 2. Fish and insects own one id each, so 0x2305 is fish 5. For PART_NONE *n is left
// unset.
s32 exhibit_of(u16 item, s32* n) {
    if (item >= 4780 && item <= 4839) {
        *n = (item - 4780) / 4;
        return PART_ART;
    }
    if (item >= 7980 && item <= 8079) {
        *n = (item - 7980) / 4;
        return PART_FOSSIL;
    }
    if (item >= 0x2300 && item <= 0x232F) {
        *n = item - 0x2300;
        return PART_FISH;
    }
    if (item >= 0x2D00 && item <= 0x2D2F) {
        *n = item - 0x2D00;
        return PART_INSECT;
    }
    return PART_NONE;
}

u8 fossil_count(const u8* record) { return record[0] >> 3; }
// The low three bits are separate mail flags and have to survive a change of the count.
void set_fossil_count(u8* record, s32 n) { record[0] = static_cast<u8>((record[0] & 7) | (n << 3)); }

// Copied bytewise because the record is a plain byte array and promises no u16 alignment.
u16 remail_item(const u8* record, s32 entry) {
    u16 v;
    std::memcpy(&v, record + REMAIL_ITEM_AT + 2 * entry, 2);
    return v;
}

void set_town_name_str(void) { mHandbill_Set_free_str(0, Save_Get(land_name), LAND_NAME_LEN); }

// A free unit takes a buried item: empty, and its ground takes a hole.
bool deposit_free(u16 item, u32 col) { return item == 0 && mCoBG_CheckHole_OrgAttr(mCoBG_ColAttr(col)); }
// cancel has one u16 per row of 16 units, and a set bit bars that unit. Unit 37 is row 2, bit 5.
bool cancel_free(u16 item, u32 col, const u16* cancel, s32 u) {
    return !((cancel[u >> 4] >> (u & 15)) & 1) && deposit_free(item, col);
}

}  // namespace

// ---- the display record ----

s32 mMmd_FossilInfo(s32 n) { return info(Save_Get(museum_display).fossil, n, FOSSIL_NUM); }
s32 mMmd_ArtInfo(s32 n) { return info(Save_Get(museum_display).art, n, ART_NUM); }
s32 mMmd_FishInfo(s32 n) { return info(Save_Get(museum_display).fish, n, FISH_NUM); }
s32 mMmd_InsectInfo(s32 n) { return info(Save_Get(museum_display).insect, n, INSECT_NUM); }
void mMmd_SetFossil(s32 n) { set_displayed(Save_Get(museum_display).fossil, n, FOSSIL_NUM); }
void mMmd_SetArt(s32 n) { set_displayed(Save_Get(museum_display).art, n, ART_NUM); }
void mMmd_SetFish(s32 n) { set_displayed(Save_Get(museum_display).fish, n, FISH_NUM); }
void mMmd_SetInsect(s32 n) { set_displayed(Save_Get(museum_display).insect, n, INSECT_NUM); }

s32 mMmd_GetDisplayInfo(u16 item) {
    s32 n = 0;
    s32 v = 0;
    // exhibit_of picks the part and fills n, and the matching reader then fetches the donor entry.
    // An item outside the exhibit ranges leaves before the donor test, so it can't be mistaken for
    // a missing exhibit.
    switch (exhibit_of(item, &n)) {
    case PART_FOSSIL: v = mMmd_FossilInfo(n); break;
    case PART_ART: v = mMmd_ArtInfo(n); break;
    case PART_FISH: v = mMmd_FishInfo(n); break;
    case PART_INSECT: v = mMmd_InsectInfo(n); break;
    default: return 0;
    }
    return v >= 1 && v <= 5 ? 2 : 1;
}

s32 mMmd_RequestMuseumDisplay(u16 item) {
    // Only an exhibit still missing (display info 1) gets through, so a second donation can't
    // overwrite the first donor.
    if (common_data.player_no >= PLAYER_NUM || mMmd_GetDisplayInfo(item) != 1) return 0;
    s32 n = 0;
    switch (exhibit_of(item, &n)) {
    case PART_FOSSIL: mMmd_SetFossil(n); break;
    case PART_ART: mMmd_SetArt(n); break;
    case PART_FISH: mMmd_SetFish(n); break;
    case PART_INSECT: mMmd_SetInsect(n); break;
    default: return 0;
    }
    return 1;
}

void mMmd_MuseumFossilProcess_MakeFgData(void) {
    u16* layer = mFI_BkNumtoUtFGTop(0, 0);
    if (layer == nullptr) return;
    for (s32 i = 0; i < FOSSIL_NUM; i++) {
        const mMmd_fossil_t& f = mMmd_museum_fossil_data[i];
        // 1995 * 4 is 7980, the first fossil id. Exhibit 0 writes unit 37 with 7980 + 2 = 7982
        // once donated, or with 8124 + 2 = 8126 while its stand is empty.
        layer[f.unit] = static_cast<u16>(mMmd_FossilInfo(i) != 0 ? (1995 + i) * 4 + f.direction : f.stand + f.direction);
    }
}

void mMmd_dummy_process(void) {}

void mMmd_MakeMuseumDisplayData(void) {
    const s32 scene = Save_Get(scene_no);
    for (const mMmd_scene_process_t* p = mMmd_scene_process_data; p->scene != -1; p++) {
        if (p->scene == scene) {
            p->proc();
            return;
        }
    }
}

// Rewrites the player's entries to 5 instead of clearing them. The exhibits stay on show, and a
// new player who takes over the same slot isn't credited with them.
void mMmd_DeletePresentedByPlayer(s32 player_no) {
    if (player_no < 0 || player_no >= PLAYER_NUM) return;
    Museum_display& d = Save_Get(museum_display);
    struct Part {
        u8* bytes;
        s32 count;
    } parts[4] = {{d.fossil, FOSSIL_NUM}, {d.art, ART_NUM}, {d.fish, FISH_NUM}, {d.insect, INSECT_NUM}};
    for (const Part& p : parts) {
        for (s32 i = 0; i < p.count; i++)
            if (get_entry(p.bytes, i) == player_no + 1) set_entry(p.bytes, i, 5);
    }
    (void)display_bytes;
}

s32 mMmd_CountDisplayedFossil(void) { return count_displayed(Save_Get(museum_display).fossil, FOSSIL_NUM); }
s32 mMmd_CountDisplayedArt(void) { return count_displayed(Save_Get(museum_display).art, ART_NUM); }
s32 mMmd_CountDisplayedInsect(void) { return count_displayed(Save_Get(museum_display).insect, INSECT_NUM); }
s32 mMmd_CountDisplayedFish(void) { return count_displayed(Save_Get(museum_display).fish, FISH_NUM); }

// ---- museum letters ----

void mMsm_GetMuseumMailName(Mail_name* name) {
    std::memset(name, 0, sizeof(*name));
    mPr_ClearPersonalID(&name->personal_id);
    std::memcpy(name->personal_id.player_name, l_museum_name_str, PLAYER_NAME_LEN);
    name->kind = mMl_NAME_MUSEUM;
}

// Bit 0 of museum_mail[0] is set once the information letter has gone out, and mMsm_SendResultMail
// serves only players who have it. Bit 2 means that letter is ordered but not yet delivered.
s32 mPr_CheckMuseumAddress(const Private_info* priv) { return priv != nullptr ? priv->museum_mail[0] & 1 : 0; }
s32 mPr_CheckMuseumInfoMail(const Private_info* priv) { return priv != nullptr ? (priv->museum_mail[0] >> 2) & 1 : 0; }

void mMsm_OrderInformationMail(void) {
    for (Private_info& p : Save_Get(private_info)) {
        if (mPr_NullCheckPersonalID(&p.personal_id)) continue;
        // A player who already had the letter isn't asked for it again.
        if (!(p.museum_mail[0] & 1)) p.museum_mail[0] |= 4;
    }
}

void mMsm_SendInformationMail(void) {
    for (s32 n = 0; n < PLAYER_NUM; n++) {
        Private_info& p = Save_Get(private_info)[n];
        if (mPr_NullCheckPersonalID(&p.personal_id) || !(p.museum_mail[0] & 4)) continue;
        // The flags change only when the send succeeds, so a letter that can't be delivered stays
        // ordered and is tried again on the next call.
        if (mMl_send_mail_box(&p.personal_id, n, &l_mmsm_mail, 0, MUSEUM_PAPER, 189, l_museum_name_str, 0)) {
            p.museum_mail[0] |= 1;
            p.museum_mail[0] &= static_cast<u8>(~4);
        }
    }
}

// Takes in an item posted to the museum. Unidentified fossils just raise a counter and are
// answered later with a random fossil; other items are judged now and queued as a reply. Mail
// without a known sender or a present changes nothing.
void mMsm_SendMuseumMail(Mail* mail) {
    if (common_data.now_private == nullptr || mail->from.kind != 0) return;
    const Personal_id* sender = &mail->from.personal_id;
    if (mPr_NullCheckPersonalID(sender)) return;
    Private_info* priv = nullptr;
    // The current player is compared first because their record may not be one of the saved slots
    // that mPr_GetPrivateIdx searches.
    if (mPr_CheckCmpPersonalID(&common_data.now_private->personal_id, sender)) {
        priv = common_data.now_private;
    } else {
        const s32 idx = mPr_GetPrivateIdx(sender);
        if (idx >= 0 && idx < PLAYER_NUM) priv = &Save_Get(private_info)[idx];
    }
    if (priv == nullptr) return;
    const u16 item = mail->present;
    if (item == 0 || item == 0xFFFF) return;
    u8* record = priv->museum_mail;
    if (item == UNKNOWN_FOSSIL) {
        const s32 count = fossil_count(record);
        if (count < FOSSIL_COUNT_MAX) {
            set_fossil_count(record, count + 1);
            return;
        }
        // The museum can owe no more identifications: the fossil goes back
        // with a reply instead of being lost.
    }
    mMsm_SetRemailInfo(record, priv, item);
    record[0] |= 2;
}

// Splits a 4-bit entry number into a byte and a half: entry 5 gives byte 2 and nibble 5 - 4 = 1.
void mMsm_GetRemailAddIdx(s32* byte, s32* nibble, s32 entry) {
    *byte = entry * 4 / 8;
    *nibble = entry - 2 * *byte;
}

// Returns -1 for a null record or an entry outside 0-29. Three bits can also hold 5-7, which the
// callers treat like an empty entry.
s32 mMsm_Idx2RemailKind(const u8* record, s32 entry) {
    if (record == nullptr || entry < 0 || entry >= REMAIL_NUM) return -1;
    return get_entry(record + REMAIL_KIND_AT, entry) & 7;
}

s32 mMsm_GetRemailFreeIdx(const u8* record) {
    if (record == nullptr) return -1;
    for (s32 e = 0; e < REMAIL_NUM; e++) {
        const s32 kind = mMsm_Idx2RemailKind(record, e);
        if (kind == 0 || kind > 4) return e;
    }
    return -1;
}

// The kind and the item live in separate arrays and must be written together; the reader trusts
// the item only through its kind.
void mMsm_Idx2SetRemailInfo(u8* record, s32 entry, s32 kind, u16 item) {
    if (record == nullptr || entry < 0 || entry >= REMAIL_NUM) return;
    set_entry(record + REMAIL_KIND_AT, entry, kind & 7);
    std::memcpy(record + REMAIL_ITEM_AT + 2 * entry, &item, 2);
}

void mMsm_Idx2ClearRemailInfo(u8* record, s32 entry) { mMsm_Idx2SetRemailInfo(record, entry, 0, 0); }

// Closes gaps while keeping the order, because mMsm_SendResultMail stops at the first empty entry
// and would miss replies behind one. With entries 0-2 cleared, 3 and 4 move to 0 and 1. to never
// passes e, so no unread entry is overwritten.
void mMsm_PushRemailInfo(u8* record) {
    if (record == nullptr) return;
    s32 to = 0;
    for (s32 e = 0; e < REMAIL_NUM; e++) {
        const s32 kind = mMsm_Idx2RemailKind(record, e);
        if (kind == 0 || kind > 4) continue;
        if (to != e) {
            mMsm_Idx2SetRemailInfo(record, to, kind, remail_item(record, e));
            mMsm_Idx2ClearRemailInfo(record, e);
        }
        to++;
    }
}

void mMsm_SetRemailInfo(u8* record, const Private_info* sender, u16 item) {
    if (item == 0) return;
    s32 kind;
    // An unlisted sender is sorted out before the display is touched, so their item is returned
    // and not put on show.
    if (sender == nullptr || mPr_GetPrivateIdx(&sender->personal_id) == -1) {
        kind = 4;
    } else {
        switch (mMmd_GetDisplayInfo(item)) {
        case 0: kind = 1; break;
        case 1:
            // The donation is recorded here, at queueing time; the letter sent later only reports
            // it.
            mMmd_RequestMuseumDisplay(item);
            kind = 2;
            break;
        default: kind = 3; break;
        }
    }
    const s32 e = mMsm_GetRemailFreeIdx(record);
    if (e >= 0) mMsm_Idx2SetRemailInfo(record, e, kind, item);
}

// Picks one of the two selector values with equal chance. The index relies on fqrand staying below
// 1.0.
void mMsm_GetFossil(u16* item) { *item = mSP_RandomOneFossilSelect(hit_table[static_cast<s32>(fqrand() * 2.0f)]); }

s32 mMsm_GetFossilMailNo(u16 fossil) {
    if (fossil >= 7980 && fossil <= 8079) return mail_no_table[(fossil - 7980) / 4];
    return mail_no_table[0];
}

// Sends at most three letters per player in a call, first the queued replies and then the
// identified fossils. letters is shared by both passes: one reply and five owed fossils give two
// fossil letters now and leave three owed. Whatever isn't sent stays in the record for the next
// call.
void mMsm_SendResultMail(void) {
    constexpr s32 PER_CALL = 3;
    bool remaining[PLAYER_NUM] = {};
    s32 letters[PLAYER_NUM] = {};
    set_town_name_str();
    for (s32 n = 0; n < PLAYER_NUM; n++) {
        Private_info& p = Save_Get(private_info)[n];
        if (mPr_NullCheckPersonalID(&p.personal_id) || !(p.museum_mail[0] & 1)) continue;
        u8* record = p.museum_mail;
        bool stopped = false;
        for (s32 e = 0; e < REMAIL_NUM && !stopped; e++) {
            const s32 kind = mMsm_Idx2RemailKind(record, e);
            // Entries are packed from 0, so the first one without a valid kind ends the list.
            if (kind < 1 || kind > 4) break;
            const u16 item = remail_item(record, e);
            if (item != 0) {
                u8 name[16];
                std::memset(name, ' ', sizeof(name));
                mIN_copy_name_str(name, item);
                mHandbill_Set_free_str(1, name, 10);
            }
            // An accepted donation (kind 2) stays with the museum; for the other kinds the item
            // travels back with the letter.
            const u16 present = kind == 2 ? 0 : item;
            if (mMl_send_mail(&p.personal_id, n, present, MUSEUM_PAPER, remail_no_table[kind - 1], l_museum_name_str,
                              0)) {
                mMsm_Idx2ClearRemailInfo(record, e);
                if (++letters[n] >= PER_CALL) stopped = true;
            } else {
                stopped = true;
            }
        }
        // Must follow the loop: the sent entries at the front are empty now, and the rest has to
        // move down to entry 0.
        mMsm_PushRemailInfo(record);
        // A player whose letter failed or who reached the limit gets no fossils in this call.
        remaining[n] = !stopped;
    }
    // One fossil per player per round, so players take turns. A round lowers a count or drops a
    // player from remaining, which is what ends the loop.
    for (bool any = true; any;) {
        any = false;
        for (s32 n = 0; n < PLAYER_NUM; n++) {
            if (!remaining[n]) continue;
            Private_info& p = Save_Get(private_info)[n];
            const s32 count = fossil_count(p.museum_mail);
            if (count == 0) {
                remaining[n] = false;
                continue;
            }
            u16 fossil = 0;
            mMsm_GetFossil(&fossil);
            if (mMl_send_mail(&p.personal_id, n, fossil, MUSEUM_PAPER, mMsm_GetFossilMailNo(fossil), l_museum_name_str,
                              0)) {
                // Lowered only after a successful send, so a fossil that couldn't be delivered is
                // still owed. A new random fossil is drawn for the next attempt.
                set_fossil_count(p.museum_mail, count - 1);
                if (++letters[n] >= PER_CALL) remaining[n] = false;
            } else {
                remaining[n] = false;
            }
            any = any || remaining[n];
        }
    }
}

void mMsm_SetPrivateCompMail(Private_info* priv, u32 bits) {
    if (priv != nullptr) priv->state_flags |= bits;
}

// Flag 0x40 marks the completion letter as owed. One registered player with it is enough to show
// that mMsm_SetCompMail has already done its work.
s32 mMsm_CheckSendCompMail(void) {
    for (const Private_info& p : Save_Get(private_info))
        if (!mPr_NullCheckPersonalID(&p.personal_id) && (p.state_flags & 0x40)) return 1;
    return 0;
}

void mMsm_SetSendCompMail(void) {
    for (Private_info& p : Save_Get(private_info))
        if (!mPr_NullCheckPersonalID(&p.personal_id)) mMsm_SetPrivateCompMail(&p, 0x40);
}

void mMsm_SetCompMail(void) {
    if (mMsm_CheckSendCompMail()) return;
    // All four counts must match, and entries of deleted donors (5) count too, so losing a player
    // doesn't undo a complete museum.
    if (mMmd_CountDisplayedFossil() == FOSSIL_NUM && mMmd_CountDisplayedArt() == ART_NUM &&
        mMmd_CountDisplayedInsect() == INSECT_NUM && mMmd_CountDisplayedFish() == FISH_NUM)
        mMsm_SetSendCompMail();
}

void mMsm_SendCompMail(void) {
    set_town_name_str();
    for (s32 n = 0; n < PLAYER_NUM; n++) {
        Private_info& p = Save_Get(private_info)[n];
        // 0x80 records delivery. It is set only after a successful send, so a player with 0x40
        // alone is tried again on later calls.
        if (mPr_NullCheckPersonalID(&p.personal_id) || !(p.state_flags & 0x40) || (p.state_flags & 0x80)) continue;
        if (mMl_send_mail_postoffice(&p.personal_id, n, 0x3070, MUSEUM_PAPER, 559, l_museum_name_str, 0, 0))
            p.state_flags |= 0x80;
    }
}

// ---- burying fossils ----

s32 mMsm_GetDepositAbleNum(const u16* grid, const u32* col) {
    s32 n = 0;
    // Counting and choosing share deposit_free, so a random number below this count always names
    // an existing free unit.
    for (s32 u = 0; u < 256; u++) n += deposit_free(grid[u], col[u]) ? 1 : 0;
    return n;
}

s32 mMsm_GetDepositAbleNum_cancel(const u16* grid, const u32* col, const u16* cancel) {
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) n += cancel_free(grid[u], col[u], cancel, u) ? 1 : 0;
    return n;
}

// Puts one item on a random free unit of block (bx, bz). count must come from
// mMsm_GetDepositAbleNum for the same unchanged grid, or the chosen unit may not be reached and
// nothing is buried.
void mMsm_DepositItemBlock(u16* grid, u16 item, s32 bx, s32 bz, u16* buried_rows, s32 count) {
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 u = 0; u < 256; u++) {
        const s32 ux = u & 15, uz = u >> 4;
        const u32* col = mFI_UtNum2UtCol(bx * 16 + ux, bz * 16 + uz);
        // r falls only on units that passed the free test, so r = 2 stops at the third free unit.
        if (col == nullptr || !deposit_free(grid[u], *col) || r-- != 0) continue;
        if (item == 0x2512) {
            // A pitfall seed becomes an armed pitfall of the hole's shape.
            const s32 hole = mCoBG_BnumUnum2HoleNumber(bx, bz, ux, uz);
            // The pitfall gets its own item id and no buried mark. Without a hole number the unit
            // stays empty.
            if (hole != -1) grid[u] = static_cast<u16>(hole + 42);
        } else if (item != 0) {
            // An empty pick (a goods list without goods) leaves the unit as
            // it was: a buried mark there would stand for nothing.
            grid[u] = item;
            buried_rows[uz] |= static_cast<u16>(1u << ux);
        }
        return;
    }
}

void mMsm_DepositItemBlock_cancel(u16* grid, u16 item, const u32* cols, u16* buried_rows, const u16* cancel,
                                  s32 count) {
    // Same draw as mMsm_DepositItemBlock, with count taken from mMsm_GetDepositAbleNum_cancel so
    // that barred units are left out of both the count and the walk.
    s32 n = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 u = 0; u < 256; u++) {
        if (!cancel_free(grid[u], cols[u], cancel, u) || n-- != 0) continue;
        grid[u] = item;
        buried_rows[u >> 4] |= static_cast<u16>(1u << (u & 15));
        return;
    }
}

void mMsm_DepositFossilBlock(u16* grid, const u32* cols, u16* buried_rows, const u16* cancel, s32 count) {
    mMsm_DepositItemBlock_cancel(grid, UNKNOWN_FOSSIL, cols, buried_rows, cancel, count);
}

// Buries one fossil somewhere in a column of six blocks: it first counts the free units of each
// block, then draws among blocks that have some, then among that block's units. A column without
// free units is left alone.
void mMsm_DepositFossilBlockLine(s32 column, mAGrw_cancel_grid cancel) {
    const s32 bx = column + 1;
    s32 free[6] = {};
    s32 blocks = 0;
    for (s32 bz = 1; bz <= 6; bz++) {
        const u32* cols = mFI_GetBkNum2ColTop(bx, bz);
        if (cols == nullptr || mFI_CheckBlockKind_OR(bx, bz, 0x18025)) continue;
        // Blocks are stored five to a row. Column 2 and bz 3 give (3 - 1) * 5 + 2 = 12, while the
        // field calls use bx = 3.
        const s32 b = (bz - 1) * 5 + column;
        free[bz - 1] = mMsm_GetDepositAbleNum_cancel(Save_Get(fg)[b], cols, cancel[b]);
        blocks += free[bz - 1] > 0 ? 1 : 0;
    }
    if (blocks == 0) return;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(blocks));
    for (s32 bz = 1; bz <= 6; bz++) {
        // Blocks ruled out above kept free at 0 and are passed over without using up the draw.
        if (free[bz - 1] == 0 || r-- != 0) continue;
        const s32 b = (bz - 1) * 5 + column;
        mMsm_DepositFossilBlock(Save_Get(fg)[b], mFI_GetBkNum2ColTop(bx, bz), Save_Get(deposit)[b], cancel[b],
                                free[bz - 1]);
        return;
    }
}

// Bit block_x stands for block column 1-5. mMsm_DepositFossil reads the same bits to see which
// columns already hold a fossil.
s32 mMsm_RecordDepositFossil(u8* columns, s32 block_x, u16 item) {
    if (item != UNKNOWN_FOSSIL) return 0;
    *columns |= static_cast<u8>(1u << block_x);
    return 1;
}

s32 mMsm_GetDepositBlockNum(u8 columns) {
    s32 n = 0;
    for (s32 x = 1; x <= 5; x++) n += (columns >> x) & 1;
    return n;
}

// Tops the town up to five fossils, at most one per block column, then sends the mail. With 3
// fossils in columns 1 and 3, three columns are free and two of them get a new one.
void mMsm_DepositFossil(u8 columns, s32 fossils, mAGrw_cancel_grid cancel, s32 order) {
    if (fossils <= 4) {
        s32 free = 5 - mMsm_GetDepositBlockNum(columns);
        for (s32 k = 0; k < 5 - fossils && free > 0; k++) {
            s32 r = static_cast<s32>(fqrand() * static_cast<f32>(free));
            s32 column = 0;
            for (s32 c = 0; c < 5; c++) {
                if ((columns >> (c + 1)) & 1) continue;
                // Set before the draw is tested, so the last free column is used even if the draw
                // runs past the end.
                column = c;
                if (r-- == 0) break;
            }
            mMsm_DepositFossilBlockLine(column, cancel);
            // Marks the column as used so that the next round picks another one.
            columns |= static_cast<u8>(1u << (column + 1));
            free--;
        }
        if (order != 0) mMsm_OrderInformationMail();
    }
    // Results go first and need the flag that the information letter sets, so a player who gets
    // that letter now receives results from the next call on.
    mMsm_SendResultMail();
    mMsm_SendInformationMail();
}
