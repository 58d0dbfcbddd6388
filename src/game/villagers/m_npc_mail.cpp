// A villager taking in a player's letter: keeping it with the memory of the
// sender, judging it, taking a sent shirt, and answering a bad or good letter
// through the post office at the first start of play on a later day.
#include "m_npc_mail.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "message/m_handbill.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "m_npc_friendship.h"
#include "m_npc_name.h"
#include "m_npc_sick.h"
#include "m_post_office.h"
#include "m_quest_contest.h"
#include "m_quest_reserve.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"


// The one letter work record of the villagers' letters.
Mail l_npc_mail;

namespace {

// These bits share the memory's flags byte, so the code masks single bits and leaves the others
// standing. A kept good letter awaiting its answer reads 0x07, a bad one 0x05.
constexpr u8 kMemLetter = 0x01;
constexpr u8 kMemGood = 0x02;
// Raised by a good or bad verdict, and dropped once the post office takes the answer or when the
// letter served an errand or a contest instead.
constexpr u8 kMemReplyDue = 0x04;
// mNpc_SetPresentCloth leaves this bit on one memory at most; mNpc_ChangePresentCloth later trades
// it for the worn bit.
constexpr u8 kMemSentCloth = 0x08;
constexpr u8 kMemWearsCloth = 0x10;

// Scales a random fraction to 0 through n - 1, which relies on fqrand staying below 1; the table
// lookups and string numbers built on it need that upper bound.
s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

// A run of consecutive string numbers: {788, 32} covers 788 to 819.
struct Word_group {
    s32 base;
    s32 count;
};
// The reply's random words, free strings 3-13 in this order.
constexpr Word_group kReplyWords[11] = {{788, 32},  {820, 32}, {756, 32}, {1697, 40}, {1657, 40}, {852, 32},
                                        {884, 32},  {916, 32}, {980, 32}, {1012, 32}, {948, 32}};
// First text number for each looks value, in blocks of 32. The blocks of this table fill 0 to 191
// and those of the next fill 192 to 383, in the same order of looks.
constexpr s32 kGoodBaseThis[6] = {32, 64, 0, 96, 128, 160};
constexpr s32 kGoodBaseOther[6] = {224, 256, 192, 288, 320, 352};

// Keeps the six-entry base tables in bounds: a looks value outside 0 to 5 is answered as looks 0.
s32 looks_index(s32 looks) { return looks >= 0 && looks < 6 ? looks : 0; }

void today_ymd(lbRTC_ymd* out) {
    const lbRTC_time& now = common_data.time.now_time;
    out->year = now.year;
    out->month = now.month;
    out->day = now.day;
}

void set_name_str(s32 slot, const u8* name, s32 len) { mHandbill_Set_free_str(slot, name, len); }

}  // namespace

// ---- conversion and stationery ----

void mNpc_Mail2AnimalMail(Animal_mail* dst, const Mail* src) {
    // The two records are different types, so the shared parts are copied one by one. The date in
    // the villager's copy is not written here; mNpc_SetMailCondThisLand stamps it afterwards.
    std::memcpy(dst->body, src->body, MAIL_BODY_LEN);
    std::memcpy(dst->header, src->header, MAIL_HEADER_LEN);
    std::memcpy(dst->footer, src->footer, MAIL_FOOTER_LEN);
    dst->header_name_pos = src->header_name_pos;
    dst->type = src->type;
    dst->present = src->present;
    dst->paper = src->paper;
}

// The kept copy holds no addresses, so both names are rebuilt from the arguments. A null sender or
// recipient leaves that side of dst as it was, as are the fields not copied here.
void mNpc_AnimalMail2Mail(Mail* dst, const Animal_mail* src, const Personal_id* sender, const Animal_info* recipient) {
    std::memcpy(dst->body, src->body, MAIL_BODY_LEN);
    std::memcpy(dst->header, src->header, MAIL_HEADER_LEN);
    std::memcpy(dst->footer, src->footer, MAIL_FOOTER_LEN);
    dst->header_name_pos = src->header_name_pos;
    dst->type = src->type;
    dst->present = src->present;
    dst->paper = src->paper;
    if (sender != nullptr) mMl_set_to_plname(&dst->from, sender);
    if (recipient != nullptr) mMl_set_mail_name_npcinfo(&dst->to, &recipient->id);
}

u8 mNpc_GetPaperType(void) {
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 1, 8, 0);
    // Stationery items count from 0x2000, and the remainder folds them onto 64 designs: item
    // 0x2045 is 69 past the base and gives paper 5. An item of 0 gives paper 0.
    return static_cast<u8>((static_cast<s32>(item) - 0x2000) % 64);
}

// ---- judging a letter ----

s32 mNpc_CheckMailChar(u16 c) {
    // Codes listed here may repeat up to eight times in a row before mNpc_CheckNormalMail_sub
    // objects; other codes may repeat three times.
    return c == 0x21 || c == 0x22 || (c >= 0x25 && c <= 0x40) || c == 0x5C || c == 0x5F || (c >= 0x7F && c <= 0x85) ||
           c == 0x90;
}

// Returns 1 if some character repeats too often, and counts the characters that are not spaces.
// The whole fixed length is scanned, so text must hold mNpc_MAIL_TEXT_LEN characters, padded with
// spaces.
s32 mNpc_CheckNormalMail_sub(u32* count, const u16* text) {
    s32 repeats = 0;
    u32 n = 0;
    s32 run = 0;
    bool have_prev = false;
    u16 prev = 0;
    for (s32 i = 0; i < mNpc_MAIL_TEXT_LEN; i++) {
        const u16 c = text[i];
        // A space is skipped before prev is touched, so it does not break a run: "aa aa" counts as
        // four in a row.
        if (c == 0x20) continue;
        n++;
        if (have_prev && c == prev) {
            run++;
        } else {
            run = 0;
        }
        have_prev = true;
        prev = c;
        // run is 0 at the first character of a row, so run > 2 trips at the fourth equal character
        // and run > 7 at the ninth.
        if (mNpc_CheckMailChar(c) ? run > 7 : run > 2) repeats = 1;
    }
    if (count != nullptr) *count = n;
    return repeats;
}

s32 mNpc_CheckNormalMail_length(u32* count, const u8* body) {
    u16 text[mNpc_MAIL_TEXT_LEN];
    // Spaces beforehand keep any part the conversion leaves unwritten from being counted as text.
    for (u16& c : text) c = 0x20;
    mTxt_conv_16bit(body, text, mNpc_MAIL_TEXT_LEN);
    s32 words = 0;
    const s32 rate = mMC_get_mail_hit_rate(&words, text);
    u32 n = 0;
    const s32 repeats = mNpc_CheckNormalMail_sub(&n, text);
    if (count != nullptr) *count = n;
    // With two words or fewer recognised, the letter cannot be good: four characters or fewer, or
    // a long repeat, make it bad, and anything else is normal.
    if (words <= 2) return n <= 4 || repeats ? mNpc_MAIL_BAD : mNpc_MAIL_NORMAL;
    // Tested before the repeats, so three words at a rate of 30 make a good letter even with a
    // long run of one character in it.
    if (rate >= 30) return mNpc_MAIL_GOOD;
    return repeats ? mNpc_MAIL_BAD : mNpc_MAIL_NORMAL;
}

s32 mNpc_CheckNormalMail(const u8* body) { return mNpc_CheckNormalMail_length(nullptr, body); }

// The date is stamped for each letter, but a normal verdict leaves the flags alone. An answer
// still due from an earlier letter therefore stays due, with its good bit, and its wait starts
// again from today.
s32 mNpc_SetMailCondThisLand(Animal_memory* memory, const u8* body) {
    today_ymd(&memory->mail.date);
    const s32 verdict = mNpc_CheckNormalMail(body);
    if (verdict != mNpc_MAIL_NORMAL) {
        memory->flags = static_cast<u8>((memory->flags & ~kMemGood) | (verdict == mNpc_MAIL_GOOD ? kMemGood : 0));
        memory->flags |= kMemReplyDue;
    }
    return verdict;
}

// The sender's answer has to travel home with the player, so it goes into the player's own record
// rather than the villager's memory. There is one such record, so a later good or bad letter
// replaces the earlier one.
s32 mNpc_SetMailCondOtherLand(const Animal_personal_id* villager, const u8* body) {
    const s32 verdict = mNpc_CheckNormalMail(body);
    Private_info* priv = common_data.now_private;
    if (verdict != mNpc_MAIL_NORMAL && priv != nullptr) {
        Remail_info& r = priv->remail;
        today_ymd(&r.date);
        // Packs looks and verdict into one byte: looks 3 with a good letter gives 7, which the
        // reply code splits into 7 >> 1 = 3 and 7 & 1 = 1.
        r.looks_good = static_cast<u8>(villager->looks * 2 + (verdict == mNpc_MAIL_GOOD ? 1 : 0));
        mNpc_GetNpcWorldNameAnm(r.name, villager);
        std::memcpy(r.land_name, Save_Get(land_name), LAND_NAME_LEN);
    }
    return verdict;
}

s32 mNpc_SetRemailCond(const Animal_info* villager, Animal_memory* memory, const u8* body) {
    if (mLd_PlayerManKindCheck()) return mNpc_SetMailCondOtherLand(&villager->id, body);
    return mNpc_SetMailCondThisLand(memory, body);
}

// ---- receiving ----

s32 mNpc_SendMailtoNpc(const Mail* mail) {
    // Returns 1 once the letter is kept. It returns 0, with nothing stored, when the address names
    // no villager, the villager is not among the current ones, or no memory slot can be had.
    if (mail == nullptr) return 0;
    Animal_personal_id to;
    if (!mMl_get_npcinfo_from_mail_name(&to, &mail->to)) return 0;
    const s32 slot = mNpc_SearchAnimalPersonalID(&to);
    if (slot < 0 || slot >= ANIMAL_NUM_MAX) return 0;
    Animal_info* a = &Save_Get(animals)[slot];
    const Personal_id* sender = &mail->from.personal_id;

    s32 idx = mNpc_GetAnimalMemoryIdx(sender, a->memory, ANIMAL_MEMORY_NUM);
    if (idx < 0) {
        idx = mNpc_ForceGetFreeAnimalMemoryIdx(&a->id, a->memory, ANIMAL_MEMORY_NUM);
        if (idx < 0) return 0;
        mPr_CopyPersonalID(&a->memory[idx].player, sender);
    } else {
        // Runs before the friendship gain at the end, so this letter cannot itself lift the sender
        // over the level a shirt needs. A sender without an earlier memory does not reach this
        // step.
        mNpc_SetPresentCloth(a, sender, mail->present);
    }
    Animal_memory* m = &a->memory[idx];
    m->flags |= kMemLetter;
    mNpc_ClearAnimalMail(&m->mail);
    mNpc_Mail2AnimalMail(&m->mail, mail);
    const s32 verdict = mNpc_SetRemailCond(a, m, mail->body);

    // While the first job runs, a letter may complete the errand instead of earning an answer.
    // This path returns before the contest and friendship steps, so the letter changes no
    // friendship.
    if (mEv_CheckFirstJob()) {
        Quest_errand* job = mQst_GetFirstJobData();
        if (job != nullptr) {
            const u8 kind = mQst_kind(&job->info);
            if ((kind == 4 || kind == 8) && mQst_progress(&job->info) != 0 &&
                !mNpc_CheckFreeAnimalPersonalID(&job->target)) {
                mQst_set_progress(&job->info, 3);
                m->flags = static_cast<u8>(m->flags & ~kMemReplyDue);
            }
        }
        return 1;
    }
    // Contest letters count from players registered in this land. A letter that serves the contest
    // gives up its reply through the post office.
    if (mPr_GetPrivateIdx(sender) >= 0) {
        const s32 contest = mQst_GetOccuredContestIdx(4);
        if (contest == slot) {
            mQst_SetReceiveLetter(&a->contest, sender, mail->body, mail->present);
            m->flags = static_cast<u8>(m->flags & ~kMemReplyDue);
        }
    }
    // Good and normal letters both earn 3 and a present adds 3 more, so a bad letter with a
    // present still comes out at +1.
    mNpc_AddFriendship(m, verdict == mNpc_MAIL_BAD ? -2 : 3);
    if (mail->present != 0) mNpc_AddFriendship(m, 3);
    return 1;
}

// ---- present shirt ----

s32 mNpc_SetPresentCloth(Animal_info* a, const Personal_id* player, u16 item) {
    if (a == nullptr || player == nullptr) return 0;
    if ((item >> 12) != 2 || ((item >> 8) & 0xF) != 4) return 0;
    if (mNpc_CheckFreeAnimalPersonalID(&a->id) || mPr_NullCheckPersonalID(player)) return 0;
    const s32 idx = mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
    if (idx < 0 || a->memory[idx].friendship <= 30) return 0;
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        // Both shirt bits are cleared in all memories, since a new shirt takes the place of
        // whichever was sent or worn before; then the giver alone gets the sent bit.
        u8 f = static_cast<u8>(a->memory[i].flags & ~(kMemSentCloth | kMemWearsCloth));
        if (i == idx) f |= kMemSentCloth;
        a->memory[i].flags = f;
    }
    a->present_cloth = item;
    return 1;
}

// The sent bit is what triggers the change, and it is removed here, so a second call without a new
// shirt changes nothing even though present_cloth keeps its value.
void mNpc_ChangePresentCloth(void) {
    for (Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if ((a.present_cloth >> 12) != 2 || ((a.present_cloth >> 8) & 0xF) != 4) continue;
        for (Animal_memory& m : a.memory) {
            if (mNpc_CheckFreeAnimalMemory(&m) || !(m.flags & kMemSentCloth)) continue;
            m.flags = static_cast<u8>((m.flags & ~kMemSentCloth) | kMemWearsCloth);
            a.cloth = a.present_cloth;
            break;
        }
    }
}

// Returns the first memory marked as giver of the worn shirt, or -1 for none or a null array.
s32 mNpc_GetPresentClothMemoryIdx(const Animal_memory* m) {
    if (m == nullptr) return -1;
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        if (m[i].flags & kMemWearsCloth) return i;
    }
    return -1;
}

s32 mNpc_GetPresentClothMemoryIdx_rnd(const Animal_memory* m) {
    if (m == nullptr) return -1;
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        if (!mNpc_CheckFreeAnimalMemory(&m[i]) && (m[i].flags & kMemWearsCloth)) count++;
    }
    if (count == 0) return -1;
    // Picks among the counted memories by rank. The r-- is reached for matching entries alone, so
    // with matches at 1 and 4 and r = 1, entry 1 is passed over and 4 returned.
    s32 r = draw(count);
    for (s32 i = 0; i < ANIMAL_MEMORY_NUM; i++) {
        if (!mNpc_CheckFreeAnimalMemory(&m[i]) && (m[i].flags & kMemWearsCloth) && r-- == 0) return i;
    }
    return -1;
}

s32 mNpc_CheckTalkPresentCloth(const Animal_info* a) {
    return a != nullptr && mNpc_GetPresentClothMemoryIdx(a->memory) != -1;
}

// ---- replies ----

s32 mNpc_CheckLetterTime(const u8* date, const lbRTC_time* now) {
    lbRTC_ymd d;
    std::memcpy(&d, date, sizeof(d));
    if (d.day == 0xFF) return 0;
    return d.year != now->year || d.month != now->month || d.day != now->day;
}

void mNpc_GetRemailPresent(u16* item) {
    // The low bit of a draw from 0 to 3 splits evenly between the two kinds.
    const s32 kind = (draw(4) & 1) ? 2 : 0;
    mSP_SelectRandomItem_New(nullptr, item, 1, nullptr, 0, kind, 8, 0);
}

// Fills the numbered slots the reply texts refer to: the player, the answering villager, another
// villager, the random words and, for a letter from another land, both land names. A non-null
// remail means that villager is not at hand, so its stored name is used.
void mNpc_SetRemailFreeString(const u8* player_name, const Animal_personal_id* villager, const Remail_info* remail) {
    set_name_str(0, player_name, PLAYER_NAME_LEN);
    u8 name[ANIMAL_NAME_LEN];
    if (remail != nullptr) {
        set_name_str(1, remail->name, ANIMAL_NAME_LEN);
        const Animal_info* other = mNpc_GetOtherAnimalPersonalID(nullptr, 0);
        if (other != nullptr) {
            mNpc_GetNpcWorldNameAnm(name, &other->id);
            set_name_str(2, name, ANIMAL_NAME_LEN);
        } else {
            set_name_str(2, l_no_name_npc_name, ANIMAL_NAME_LEN);
        }
        set_name_str(14, remail->land_name, LAND_NAME_LEN);
        set_name_str(15, Save_Get(land_name), LAND_NAME_LEN);
    } else {
        mNpc_GetNpcWorldNameAnm(name, villager);
        set_name_str(1, name, ANIMAL_NAME_LEN);
        const Animal_info* other = mNpc_GetOtherAnimalPersonalID(villager, 1);
        if (other != nullptr) {
            mNpc_GetNpcWorldNameAnm(name, &other->id);
            set_name_str(2, name, ANIMAL_NAME_LEN);
        }
    }
    for (s32 g = 0; g < 11; g++) {
        u8 word[66];
        // Each group fills the slot at 3 + g: the last, g = 10, puts one of strings 948 to 979
        // into slot 13. The length passed on leaves out the trailing spaces.
        const s32 no = kReplyWords[g].base + draw(kReplyWords[g].count);
        mString_Load_StringFromRom(word, sizeof(word), no);
        set_name_str(3 + g, word, mMl_strlen(word, sizeof(word), ' '));
    }
}

// The body is loaded straight into the letter, while header and footer go through larger buffers
// and are cut to the 10 and 16 bytes copied. On a failed load it returns 0 and leaves the letter's
// header and footer alone.
s32 mNpc_GetHandbillz(Mail* mail, s32 header_no, s32 body1_no, s32 body2_no, s32 body3_no, s32 footer_no) {
    u8 header[76];
    u8 footer[82];
    mHandbillz_Info info = {};
    info.header = header;
    info.header_size = sizeof(header);
    info.body = mail->body;
    info.body_size = mNpc_MAIL_TEXT_LEN;
    info.footer = footer;
    info.footer_size = sizeof(footer);
    info.header_no = header_no;
    info.body_no[0] = body1_no;
    info.body_no[1] = body2_no;
    info.body_no[2] = body3_no;
    info.footer_no = footer_no;
    if (!mHandbillz_load(&info)) return 0;
    mail->header_name_pos = static_cast<u8>(info.name_pos);
    std::memcpy(mail->header, header, 10);
    std::memcpy(mail->footer, footer, 16);
    return 1;
}

namespace {
// For a letter from another land the villager pointer is null, so looks must come out of the
// packed byte.
s32 reply_looks(const Animal_personal_id* villager, const Remail_info* remail) {
    return looks_index(remail != nullptr ? remail->looks_good >> 1 : villager->looks);
}
}  // namespace

void mNpc_GetRemailGoodData(Mail* mail, const u8* player_name, const Animal_personal_id* villager,
                            const Remail_info* remail, s32 other) {
    const s32 looks = reply_looks(villager, remail);
    const s32 s = other ? kGoodBaseOther[looks] : kGoodBaseThis[looks];
    // One flag decides both the present and the middle text, so the two agree: 0 brings a present.
    const s32 flag = draw(4) & 1;
    u16 present = 0;
    if (flag == 0) mNpc_GetRemailPresent(&present);
    mNpc_SetRemailFreeString(player_name, villager, remail);
    // Five separate draws, the footer taking the first and the header the last; changing their
    // order changes the letter a given random sequence yields.
    const f32 d1 = fqrand(), d2 = fqrand(), d3 = fqrand(), d4 = fqrand(), d5 = fqrand();
    const s32 footer = s + static_cast<s32>(d1 * 32.0f);
    const s32 body3 = s + static_cast<s32>(d2 * 32.0f);
    // The block is halved by the flag. For looks 0 in this land s is 32, so a letter with a
    // present takes 32 to 47 and one without takes 48 to 63.
    const s32 body2 = s + static_cast<s32>(d3 * 16.0f) + 16 * flag;
    const s32 body1 = s + static_cast<s32>(d4 * 32.0f);
    const s32 header = s + static_cast<s32>(d5 * 32.0f);
    mNpc_GetHandbillz(mail, header, body1, body2, body3, footer);
    mail->present = present;
}

void mNpc_GetRemailWrongData(Mail* mail, const u8* player_name, const Animal_personal_id* villager,
                             const Remail_info* remail, s32 other) {
    const s32 looks = reply_looks(villager, remail);
    mNpc_SetRemailFreeString(player_name, villager, remail);
    // Three complete letters for each looks value: 197 to 214 for this land, 216 to 233 for
    // another. Looks 5 in this land takes 212, 213 or 214.
    const s32 n = (other ? 216 : 197) + 3 * looks + draw(3);
    u8 header[76];
    u8 footer[82];
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail->body, MAIL_BODY_LEN,
                                    n);
    mail->header_name_pos = static_cast<u8>(pos);
    std::memcpy(mail->header, header, 10);
    std::memcpy(mail->footer, footer, 16);
    mail->present = 0;
}

void mNpc_GetRemailData(Mail* mail, const Personal_id* player, const Animal_personal_id* villager,
                        const Remail_info* remail, s32 good, s32 other) {
    if (good) {
        mNpc_GetRemailGoodData(mail, player->player_name, villager, remail, other);
    } else {
        mNpc_GetRemailWrongData(mail, player->player_name, villager, remail, other);
    }
    mail->type = 0;
    mail->letter_kind = 0;
    mMl_set_to_plname(&mail->to, player);
    if (other && remail != nullptr) {
        // The stored names are all that is left of a villager from another land, so the address is
        // built by hand: cleared first, then the villager's name in the player name field, then
        // its land.
        mPr_ClearPersonalID(&mail->from.personal_id);
        std::memcpy(mail->from.personal_id.player_name, remail->name, ANIMAL_NAME_LEN);
        std::memcpy(mail->from.personal_id.land_name, remail->land_name, LAND_NAME_LEN);
        mail->from.kind = mMl_NAME_NPC;
    } else {
        mMl_set_mail_name_npcinfo(&mail->from, villager);
    }
    mail->paper = mNpc_GetPaperType();
}

s32 mNpc_SendRemailPostOffice(const Private_info* player, const Animal_personal_id* villager,
                              const Remail_info* remail, s32 good, s32 other) {
    // Checked before the shared work letter is touched. With four letters waiting a fifth is still
    // accepted; from five on the answer is refused, and the caller keeps it due.
    if (mPO_get_keep_mail_sum() > 4) return 0;
    mMl_clear_mail(&l_npc_mail);
    mNpc_GetRemailData(&l_npc_mail, &player->personal_id, villager, remail, good, other);
    return mPO_receipt_proc(&l_npc_mail, mPO_RECEIPT_MAIL);
}

// Works for the current player while in the home land. The sick villager is passed over with its
// reply bit intact, so its answer follows on a later call.
void mNpc_Remail(void) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || mLd_PlayerManKindCheck()) return;
    const s32 sick = mNpc_GetSickAnimalIdx();
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info* a = &Save_Get(animals)[i];
        if (i == sick || mNpc_CheckFreeAnimalPersonalID(&a->id)) continue;
        const s32 idx = mNpc_GetAnimalMemoryIdx(&priv->personal_id, a->memory, ANIMAL_MEMORY_NUM);
        if (idx < 0) continue;
        Animal_memory* m = &a->memory[idx];
        if (!(m->flags & kMemReplyDue)) continue;
        if (!mNpc_CheckLetterTime(reinterpret_cast<const u8*>(&m->mail.date), &common_data.time.now_time)) continue;
        // A refusal ends the loop, since the next answer would meet the same full post office. The
        // reply bit is cleared after success, so refused answers are tried again next time.
        if (!mNpc_SendRemailPostOffice(priv, &a->id, nullptr, (m->flags & kMemGood) ? 1 : 0, 0)) break;
        m->flags = static_cast<u8>(m->flags & ~kMemReplyDue);
    }
    // Values of 254 and 255 stand for no pending answer; real ones run up to 11 for looks 5 and a
    // good letter. The record is cleared only once the letter is accepted.
    if (priv->remail.looks_good < 254) {
        if (mNpc_SendRemailPostOffice(priv, nullptr, &priv->remail, priv->remail.looks_good & 1, 1)) {
            mNpc_ClearRemail(&priv->remail);
        }
    }
}
