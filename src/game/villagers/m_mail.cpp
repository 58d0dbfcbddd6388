// Letters: the record's clear, copy and address operations, system letters
// built from the letter archive into a house mailbox or the post office, the
// savings letters, and the key-word check of a letter's words.
#include "m_mail.h"
#include "frame/m_common_data.h"
#include "message/m_handbill.h"
#include "player_records/m_home.h"
#include "save/m_land.h"
#include "m_npc_record.h"
#include "m_npc_name.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Clears, addresses, builds and delivers Mail records. A record is free or used purely by its type
// byte, so clearing, slot search and delivery all depend on that marker. A system letter is built
// in a working record, then copied into a free mailbox slot or handed to the post office when the
// mailbox route fails. The bank-balance letters at the end use the same route and note each
// successful send in the player's state flags.
s32 mNpc_GetLooks(u16 npc_id);

// Shared working record: each send through mMl_send_mail_com or mMl_send_mail_postoffice may
// overwrite it, so nothing may rely on its contents between sends.
static Mail l_ml_mail;

// Scans from the end, so fill characters inside the text still count: "A B  " with n = 5 and a
// space as fill gives 3. Text that is all fill gives 0.
s32 mMl_strlen(const u8* str, s32 n, u8 fill) {
    for (s32 i = n - 1; i >= 0; i--) {
        if (str[i] != fill) return i + 1;
    }
    return 0;
}

// The returned length includes the stop character: a stop at index 3 gives 4. A result of n can
// mean a stop in the last place or none, and only found tells the two apart; it may be null.
s32 mMl_strlen2(s32* found, const u8* str, s32 n, u8 stop) {
    if (found != nullptr) *found = 0;
    for (s32 i = 0; i < n; i++) {
        if (str[i] == stop) {
            if (found != nullptr) *found = 1;
            return i + 1;
        }
    }
    return n;
}

s32 mMl_strlenW(const u16* str, s32 n, u16 fill) {
    for (s32 i = n - 1; i >= 0; i--) {
        if (str[i] != fill) return i + 1;
    }
    return 0;
}

void mMlW_clear_buf(u16* buf, s32 count, u16 value) {
    for (s32 i = 0; i < count; i++) buf[i] = value;
}

void mMl_clear_mail_header(Mail* mail) {
    mPr_ClearPersonalID(&mail->to.personal_id);
    mail->to.kind = mMl_NAME_NONE;
    mPr_ClearPersonalID(&mail->from.personal_id);
    mail->from.kind = mMl_NAME_NONE;
}

void mMl_clear_mail(Mail* mail) {
    // The zero fill has to come first, since the address kinds, the blanks and the free marker
    // written below are not zero.
    std::memset(mail, 0, sizeof(*mail));
    mMl_clear_mail_header(mail);
    mail->present = 0;
    std::memset(mail->header, ' ', MAIL_HEADER_LEN);
    std::memset(mail->body, ' ', MAIL_BODY_LEN);
    std::memset(mail->footer, ' ', MAIL_FOOTER_LEN);
    // A type left at 0 would count as used, because finished system letters carry exactly that
    // value.
    mail->type = mMl_TYPE_FREE;
}

void mMl_clear_mail_box(Mail* mail, s32 count) {
    for (s32 i = 0; i < count; i++) mMl_clear_mail(&mail[i]);
}

void mMl_clear_mail_header_common(Mail_header_common* common) {
    common->state = 255;
    common->pad = 0;
    // Both counts are in 16-bit characters, not bytes, and match the array sizes.
    mMlW_clear_buf(common->header, 10, 0x20);
    mMlW_clear_buf(common->footer, 16, 0x20);
}

s32 mMl_check_not_used_mail(const Mail* mail) { return mail->type == mMl_TYPE_FREE; }

// Gives the lowest free index, or -1 when all are used; 0 is a valid slot, so test for a negative
// result.
s32 mMl_chk_mail_free_space(const Mail* mail, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mMl_check_not_used_mail(&mail[i])) return i;
    }
    return -1;
}

s32 mMl_count_use_mail_space(const Mail* mail, s32 count) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) {
        if (!mMl_check_not_used_mail(&mail[i])) n++;
    }
    return n;
}

// memmove keeps the copy correct even when the two records overlap or are the same.
void mMl_copy_mail(Mail* dst, const Mail* src) { std::memmove(dst, src, sizeof(*dst)); }

void mMl_copy_header_name(Mail_name* dst, const Mail_name* src) {
    dst->kind = src->kind;
    mPr_CopyPersonalID(&dst->personal_id, &src->personal_id);
}

void mMl_set_to_plname(Mail_name* name, const Personal_id* pid) {
    mPr_CopyPersonalID(&name->personal_id, pid);
    name->kind = mMl_NAME_PLAYER;
}

void mMl_set_playername(Mail* mail, const Personal_id* pid) { mMl_set_to_plname(&mail->from, pid); }

void mMl_init_mail(Mail* mail, const Personal_id* pid) {
    mMl_clear_mail(mail);
    mMl_set_playername(mail, pid);
    mail->type = 1;
    mail->letter_kind = 0;
    mail->paper = 0;
}

void mMl_set_mail_name_npcinfo(Mail_name* name, const Animal_personal_id* anm) {
    Personal_id& pid = name->personal_id;
    mNpc_GetNpcWorldNameAnm(pid.player_name, anm);
    std::memcpy(pid.land_name, anm->land_name, LAND_NAME_LEN);
    // Packs two ids into one field: npc_id 0xE012 with name_id 0x05 becomes 0x1205. The high byte
    // of npc_id is dropped, and the reverse function puts back 0xE0.
    pid.player_id = static_cast<u16>(((anm->npc_id & 0xFF) << 8) | anm->name_id);
    pid.land_id = anm->land_id;
    name->kind = mMl_NAME_NPC;
}

// Returns 0 and leaves anm untouched unless the address is a villager's.
s32 mMl_get_npcinfo_from_mail_name(Animal_personal_id* anm, const Mail_name* name) {
    if (name->kind != mMl_NAME_NPC) return 0;
    const Personal_id& pid = name->personal_id;
    anm->npc_id = static_cast<u16>(0xE000 | (pid.player_id >> 8));
    anm->name_id = static_cast<u8>(pid.player_id & 0xFF);
    std::memcpy(anm->name, pid.player_name, ANIMAL_NAME_LEN);
    anm->land_id = pid.land_id;
    std::memcpy(anm->land_name, pid.land_name, LAND_NAME_LEN);
    // The address does not carry the looks, so they are looked up again from the npc_id rebuilt
    // above.
    anm->looks = static_cast<u8>(mNpc_GetLooks(anm->npc_id));
    return 1;
}

// The result is an index into the saved homes, not a player number; -1 means no home belongs to
// the addressee.
s32 mMl_hunt_for_send_address(const Mail* mail) {
    if (mail->to.kind != mMl_NAME_PLAYER) return -1;
    for (s32 h = 0; h < 4; h++) {
        if (mPr_CheckCmpPersonalID(&Save_Get(homes)[h].personal_id, &mail->to.personal_id)) return h;
    }
    return -1;
}

s32 mMl_check_send_mail(const Mail* mail) { return mail->type == 1; }

s32 mMl_check_set_present_myself(const Mail* mail) { return mail->type == 1 || mail->type == 3 || mail->type == 4; }

void mMl_load_mail_data(Mail* mail, s32 letter_no) {
    s32 pos = 0;
    // The limits 10 and 16 are smaller than the 14 and 20 byte fields; the remaining bytes keep
    // whatever the record held, which is blanks after mMl_clear_mail.
    mHandbill_Load_HandbillFromRom2(mail->header, 10, &pos, mail->footer, 16, mail->body, MAIL_BODY_LEN, letter_no);
    mail->header_name_pos = static_cast<u8>(pos);
}

// Loads header and footer through larger buffers, then keeps only their first 10 and 16 bytes.
void mMl_load_mail_data2(Mail* mail, s32 letter_no) {
    static u8 header[76];
    static u8 footer[82];
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail->body, MAIL_BODY_LEN,
                                    letter_no);
    std::memcpy(mail->header, header, 10);
    std::memcpy(mail->footer, footer, 16);
    mail->header_name_pos = static_cast<u8>(pos);
}

typedef void (*mMl_get_proc)(Mail*, s32);
static const mMl_get_proc get_proc[2] = {mMl_load_mail_data, mMl_load_mail_data2};

void mMl_get_mail_to_player_com(Mail* mail, const Personal_id* to, u16 present, u16 paper_item, const u8* sender,
                                s32 letter_no, s32 archive_set, s32 letter_kind) {
    mMl_clear_mail(mail);
    // Only the lowest bit of archive_set chooses the loader, so the index stays within the table.
    // The load must follow the clear, which would wipe the text.
    get_proc[archive_set & 1](mail, letter_no);
    mail->type = 0;
    mail->letter_kind = static_cast<u8>(letter_kind);
    mMl_set_to_plname(&mail->to, to);
    mPr_ClearPersonalID(&mail->from.personal_id);
    // Copies exactly PLAYER_NAME_LEN bytes without looking for a terminator, so sender must supply
    // that many.
    std::memcpy(mail->from.personal_id.player_name, sender, PLAYER_NAME_LEN);
    mail->from.kind = mMl_NAME_MUSEUM;
    mail->present = present;
    // Turns the item number into a paper index from 0 to 63: 0x2005 gives 5, and 0x2040 wraps to
    // 0.
    mail->paper = static_cast<u8>((paper_item - 0x2000) & 63);
}

// Returns 0 if the player has no house, the house belongs to someone else or its mailbox is full.
// The letter is built only after these checks, so mail is unchanged on failure.
s32 mMl_send_mail_box_com(const Personal_id* to, s32 player_no, Mail* mail, u16 present, u16 paper_item,
                          s32 letter_no, const u8* sender, s32 archive_set, s32 letter_kind) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0) return 0;
    Home_info* home = &Save_Get(homes)[house];
    if (!mPr_CheckCmpPersonalID(&home->personal_id, to)) return 0;
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot < 0) return 0;
    mMl_get_mail_to_player_com(mail, to, present, paper_item, sender, letter_no, archive_set, letter_kind);
    mMl_copy_mail(&home->mailbox[slot], mail);
    return 1;
}

s32 mMl_send_mail_box(const Personal_id* to, s32 player_no, Mail* mail, u16 present, u16 paper_item, s32 letter_no,
                      const u8* sender, s32 archive_set) {
    return mMl_send_mail_box_com(to, player_no, mail, present, paper_item, letter_no, sender, archive_set, 0);
}

s32 mMl_send_mail_postoffice_com(Mail* mail, const Personal_id* to, s32, u16 present, u16 paper_item, s32 letter_no,
                                 const u8* sender, s32 archive_set, s32 letter_kind) {
    // With five letters already kept, the new one is refused before it is built.
    if (mPO_get_keep_mail_sum() > 4) return 0;
    mMl_get_mail_to_player_com(mail, to, present, paper_item, sender, letter_no, archive_set, letter_kind);
    return mPO_receipt_proc(mail, 0);
}

s32 mMl_send_mail_postoffice(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no,
                             const u8* sender, s32 archive_set, s32 letter_kind) {
    return mMl_send_mail_postoffice_com(&l_ml_mail, to, player_no, present, paper_item, letter_no, sender, archive_set,
                                        letter_kind);
}

// Any mailbox failure, not just a full box, leads to the post office, where the letter is built
// anew.
s32 mMl_send_mail_com(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no,
                      const u8* sender, s32 archive_set, s32 letter_kind) {
    if (mMl_send_mail_box_com(to, player_no, &l_ml_mail, present, paper_item, letter_no, sender, archive_set,
                              letter_kind)) {
        return 1;
    }
    return mMl_send_mail_postoffice(to, player_no, present, paper_item, letter_no, sender, archive_set, letter_kind);
}

s32 mMl_send_mail(const Personal_id* to, s32 player_no, u16 present, u16 paper_item, s32 letter_no, const u8* sender,
                  s32 archive_set) {
    return mMl_send_mail_com(to, player_no, present, paper_item, letter_no, sender, archive_set, 0);
}

struct mMl_postoffice_info_c {
    u32 letter_no;
    u16 present;
    u16 paper;
    u32 flag;
    u32 threshold;
};
// Rows must stay in rising threshold order, because the sender stops at the first one that is due.
static const mMl_postoffice_info_c l_mml_postoffice_info[4] = {
    {582, 0x1FF0, 0x2000, 0x04, 1000000},
    {583, 0x1FEC, 0x2000, 0x08, 10000000},
    {584, 0x32D4, 0x2000, 0x10, 100000000},
    {585, 0x3060, 0x2000, 0x20, 999999999},
};
static const u8 debug_name[PLAYER_NAME_LEN] = {0x91, 0x92, 0x93, 0x94, 0x95, 0x91};

// Tries at most one letter per player per call. With 12,000,000 in the bank and no flags set, the
// first successful call sends letter 582, the next 583, and later ones nothing until the balance
// reaches 100,000,000.
void mMl_send_postoffice_mail(void) {
    u8 town[72];
    const s32 len = mLd_GetLandNameStringAddMura(town);
    mHandbill_Set_free_str(0, town, len);
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        Private_info* priv = &Save_Get(private_info)[p];
        if (mPr_NullCheckPersonalID(&priv->personal_id)) continue;
        // String 1 is replaced for each player before the send loads the letter text; string 0,
        // the town, is shared by all.
        mHandbill_Set_free_str(1, priv->personal_id.player_name, PLAYER_NAME_LEN);
        for (const mMl_postoffice_info_c& row : l_mml_postoffice_info) {
            if (row.threshold > priv->bank || (priv->state_flags & row.flag) != 0) continue;
            if (mMl_send_mail_com(&priv->personal_id, p, row.present, row.paper, static_cast<s32>(row.letter_no),
                                  debug_name, 0, 10)) {
                // Set only on success, so a refused letter is tried again on the next call.
                priv->state_flags |= row.flag;
            }
            // Leaves the rows even after a failed send, so a higher letter cannot overtake a lower
            // one.
            break;
        }
    }
}

void mMl_start_send_mail(void) { mMl_send_postoffice_mail(); }
