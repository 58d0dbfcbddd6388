// The villagers' own letters on calendar days: Valentine letters to a liked
// player of the other sex, birthday cards from the villagers whose top friend
// the player is, and the Christmas card.
#include "m_npc_mail.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "message/m_handbill.h"
#include "player_records/m_home.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "m_npc_friendship.h"
#include "m_npc_name.h"
#include "m_post_office.h"
#include "libcq/qrand.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Each send function here passes a build callback to deliver, which clears the shared l_npc_mail,
// lets the callback fill it, and then copies it into the mailbox or hands it to the post office.
// Because that one buffer serves every letter, a letter must be finished before the next begins.
// Who writes is decided from the memories villagers keep of players, and the text comes from
// numbered letters picked by the villager's looks. Nothing here checks that today is the right
// day, or that the letters have already gone out, so the caller has to see to both.
extern Mail l_npc_mail;

namespace {

// Both bases start a block with three letters for each looks value, so the letter number is base +
// 3 * looks + variant.
constexpr s32 kVtdayLetterBase = 96;
constexpr s32 kBirthdayLetterBase = 234;
constexpr s32 kXmasLetter = 215;
constexpr u16 kXmasPresent = 0x1E1C;
constexpr u8 kXmasPaper = 22;

// Truncates towards zero, so a random value of 0.7 with n = 5 gives 3.
s32 draw(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

// The player's house mailbox when the house is the player's, else null.
Home_info* own_house(const Personal_id* player, s32 player_no) {
    const s32 house = mHS_get_arrange_idx(player_no);
    // The range check must come before the index is used on the save's homes. The ID comparison
    // that follows keeps mail out of a house recorded under somebody else.
    if (house < 0 || house > 3) return nullptr;
    Home_info* home = &Save_Get(homes)[house];
    return mPr_CheckCmpPersonalID(&home->personal_id, player) ? home : nullptr;
}

using build_proc = void (*)(Mail* mail, const void* arg);

// Into the mailbox's first free slot, else to the post office while it has
// room; the letter is built only once it has somewhere to go. With
// `wait_at_office` a full mailbox's letter waits in the office for the next
// delivery instead of being refused for the house's count.
s32 deliver(const Personal_id* player, s32 player_no, build_proc build, const void* arg,
            bool wait_at_office = false) {
    Home_info* home = own_house(player, player_no);
    if (home == nullptr) return 0;
    // Clearing first stops fields of the previous letter from carrying over. The Christmas card
    // depends on this, since its builder neither clears the mail nor sets a sender.
    mMl_clear_mail(&l_npc_mail);
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot >= 0) {
        build(&l_npc_mail, arg);
        mMl_copy_mail(&home->mailbox[slot], &l_npc_mail);
        return 1;
    }
    // At a count of 4 one more letter is still taken, and at 5 it is refused before any present is
    // drawn for it.
    if (mPO_get_keep_mail_sum() > 4) return 0;
    build(&l_npc_mail, arg);
    if (wait_at_office) return mPO_keep_for_full_mailbox(&l_npc_mail);
    return mPO_receipt_proc(&l_npc_mail, mPO_RECEIPT_MAIL);
}

// Carries the arguments through deliver's untyped pointer. It lives on the sender's stack, which
// is enough because deliver calls the builder before it returns.
struct Event_args {
    const Personal_id* player;
    const Animal_info* villager;
    s32 kind;
};

}  // namespace

// The body is loaded straight into the mail, while the header and footer pass through larger local
// buffers and only their first 10 and 16 bytes are kept. Free strings have to be set before this
// call, as both callers do. The mail is cleared here too, so nothing set on it earlier survives.
void mNpc_LoadMailDataCommon2(Mail* mail, const Personal_id* player, const Animal_info* villager, u16 present,
                              u8 paper, s32 msg_no) {
    mMl_clear_mail(mail);
    u8 header[76];
    u8 footer[82];
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(header, sizeof(header), &pos, footer, sizeof(footer), mail->body, MAIL_BODY_LEN,
                                    msg_no);
    std::memcpy(mail->header, header, 10);
    std::memcpy(mail->footer, footer, 16);
    mail->header_name_pos = static_cast<u8>(pos);
    mail->type = 0;
    mail->letter_kind = 0;
    mMl_set_to_plname(&mail->to, player);
    mMl_set_mail_name_npcinfo(&mail->from, &villager->id);
    mail->present = present;
    mail->paper = paper;
}

void mNpc_GetEventPresent(u16* item, s32 kind) {
    // The two tables are read in parallel by kind: kind 0 draws from list 0 at rarity 2, kind 1
    // from list 0 at rarity 1, and kind 2 from list 2 at rarity 0. Any other kind yields item 0.
    static const s32 list[3] = {0, 0, 2};
    static const s32 rarity[3] = {2, 1, 0};
    if (kind < 0 || kind > 2) {
        *item = 0;
        return;
    }
    mSP_SelectRandomItem_New(nullptr, item, 1, nullptr, 0, list[kind], rarity[kind], 0);
}

void mNpc_GetEventMail(Mail* mail, const Personal_id* player, const Animal_info* villager, s32 kind, u8 looks) {
    mHandbill_Set_free_str(0, player->player_name, PLAYER_NAME_LEN);
    u8 name[ANIMAL_NAME_LEN];
    mNpc_GetNpcWorldNameAnm(name, &villager->id);
    mHandbill_Set_free_str(6, name, ANIMAL_NAME_LEN);
    u16 present = 0;
    mNpc_GetEventPresent(&present, kind);
    const u8 paper = mNpc_GetPaperType();
    // For example, looks 2 with kind 1 loads letter 96 + 6 + 1 = 103.
    mNpc_LoadMailDataCommon2(mail, player, villager, present, paper, kVtdayLetterBase + 3 * looks + kind);
}

s32 mNpc_SendEventPresentMail(const Personal_id* player, s32 player_no, const Animal_info* villager, s32 kind) {
    if (player == nullptr || villager == nullptr) return 0;
    const Event_args args = {player, villager, kind};
    // The lambda captures nothing, since only then does it convert to the plain function pointer
    // deliver takes.
    return deliver(player, player_no, [](Mail* mail, const void* arg) {
        const Event_args* a = static_cast<const Event_args*>(arg);
        mNpc_GetEventMail(mail, a->player, a->villager, a->kind, a->villager->id.looks);
    }, &args);
}

// Compares the villager's best friend overall with its favourite of the other sex. Kind 0 means
// they are the same player, kind 1 that the favourite has at least 80 friendship but another
// player ranks higher, and kind 2 that the favourite is below 80. With no favourite, neither
// output is written, so the caller must preset slot to -1.
void mNpc_SendEventPresentMailSex(s32* slot, u8* kind, const Animal_info* villager, s32 sex) {
    Animal_memory* memory = const_cast<Animal_memory*>(villager->memory);
    const s32 best = mNpc_GetAnimalMemoryBestFriend(memory, ANIMAL_MEMORY_NUM);
    const s32 fav = mNpc_GetAnimalMemoryFriend_Land_Sex(memory, ANIMAL_MEMORY_NUM, 1 - sex);
    if (best >= 0 && best == fav) {
        *slot = fav;
        *kind = 0;
    } else if (fav >= 0) {
        *slot = fav;
        *kind = memory[fav].friendship >= 80 ? 1 : 2;
    }
}

// Works in two stages: the first loop settles each villager's recipient and kind, then letters go
// out by kind, so that the closest friends' letters take the mailbox space first. Returns the
// number delivered.
s32 mNpc_SendVtdayMail(void) {
    s32 slot[ANIMAL_NUM_MAX];
    u8 kind[ANIMAL_NUM_MAX] = {};
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        slot[i] = -1;
        const Animal_info* a = &Save_Get(animals)[i];
        if (!mNpc_CheckFreeAnimalPersonalID(&a->id)) mNpc_SendEventPresentMailSex(&slot[i], &kind[i], a, mNpc_GetAnimalSex(a));
    }
    // One bit for each of the four players, set while that player can still receive letters.
    u32 open = 0xF;
    s32 sent = 0;
    for (s32 k = 0; k <= 2; k++) {
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
            if (slot[i] < 0 || kind[i] != k) continue;
            const Animal_info* a = &Save_Get(animals)[i];
            const Personal_id* player = &a->memory[slot[i]].player;
            const s32 p = mPr_GetPrivateIdx(player);
            if (p < 0 || p > 3 || !((open >> p) & 1)) continue;
            if (mNpc_SendEventPresentMail(player, p, a, k)) {
                slot[i] = -1;
                sent++;
            } else {
                // One failed delivery closes the player for the rest of the run: a failure for
                // player 2 turns 0xF into 0xB. Once all four bits are clear, no further letter
                // could go out.
                open &= ~(1u << p);
                if (open == 0) return sent;
            }
        }
    }
    return sent;
}

// Of the five draws, 0 and 1 pick from list 0, 2 and 3 from list 2, and 4 gives an umbrella.
void mNpc_GetBirthdayPresent(u16* item) {
    const s32 r = draw(5);
    if (r <= 1) {
        mSP_SelectRandomItem_New(nullptr, item, 1, nullptr, 0, 0, 2, 0);
    } else if (r <= 3) {
        mSP_SelectRandomItem_New(nullptr, item, 1, nullptr, 0, 2, 2, 0);
    } else {
        mSP_RandomUmbSelect(item, 1);
    }
}

void mNpc_GetBirthdayCard(Mail* mail, const Personal_id* player, const Animal_info* villager) {
    // The last term picks one of three texts, so looks 2 with a draw of 1 loads letter 234 + 6 + 1
    // = 241.
    const s32 msg_no = kBirthdayLetterBase + 3 * villager->id.looks + draw(3);
    mHandbill_Set_free_str(0, player->player_name, PLAYER_NAME_LEN);
    u8 name[ANIMAL_NAME_LEN];
    mNpc_GetNpcWorldNameAnm(name, &villager->id);
    mHandbill_Set_free_str(1, name, ANIMAL_NAME_LEN);
    u16 present = 0;
    mNpc_GetBirthdayPresent(&present);
    u8 item_name[10];
    // The present has to be chosen before this point because the letter names it through free
    // string 2.
    mIN_copy_name_str(item_name, present);
    mHandbill_Set_free_str(2, item_name, sizeof(item_name));
    const u8 paper = mNpc_GetPaperType();
    mNpc_LoadMailDataCommon2(mail, player, villager, present, paper, msg_no);
}

s32 mNpc_SendBirthdayCard(const Private_info* player, s32 player_no, const Animal_info* villager) {
    if (player == nullptr || villager == nullptr || mPr_NullCheckPersonalID(&player->personal_id)) return 0;
    const Event_args args = {&player->personal_id, villager, 0};
    return deliver(&player->personal_id, player_no, [](Mail* mail, const void* arg) {
        const Event_args* a = static_cast<const Event_args*>(arg);
        mNpc_GetBirthdayCard(mail, a->player, a->villager);
    }, &args);
}

// Goes through all the villagers and sends a card from each one whose highest friendship among
// this town's players is with this player. The result is a flag and not a count: 1 if at least one
// card was delivered.
s32 mNpc_SendEventBirthdayCard2(const Personal_id* player, s32 player_no) {
    if (player == nullptr || !mLd_CheckThisLand(player->land_name, player->land_id)) return 0;
    if (player_no < 0 || player_no > 3) return 0;
    Private_info* priv = &Save_Get(private_info)[player_no];
    s32 sent = 0;
    for (const Animal_info& a : Save_Get(animals)) {
        if (mNpc_CheckFreeAnimalPersonalID(&a.id)) continue;
        if (mNpc_CheckFriendship_native(player, &a) == -1) continue;
        if (mNpc_SendBirthdayCard(priv, player_no, &a)) sent = 1;
    }
    // The birthday's own record is the given player's, whoever plays now.
    const u16 year = common_data.time.now_time.year;
    // This runs after the loop because the friendship check reads the current player's
    // present_state to leave out the birthday visitor. Clearing it earlier would let that villager
    // send a card as well.
    if (priv->birthday_card_year != year) {
        priv->present_state = 0;
        priv->birthday_card_year = year;
    }
    return sent;
}

void mNpc_GetXmasCardData(Mail* mail, const Personal_id* player) {
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom(mail->header, &pos, mail->footer, mail->body, kXmasLetter);
    mail->header_name_pos = static_cast<u8>(pos);
    mail->type = 0;
    mail->letter_kind = 1;
    mMl_set_to_plname(&mail->to, player);
    mail->present = kXmasPresent;
    mail->paper = kXmasPaper;
}

s32 mNpc_SendEventXmasCard(const Personal_id* player, s32 player_no) {
    if (player == nullptr || mPr_NullCheckPersonalID(player)) return 0;
    // A full mailbox leaves the card waiting at the post office for the next
    // delivery, so the year's card is not lost.
    return deliver(player, player_no, [](Mail* mail, const void* arg) {
        // The argument is the player ID itself, as this card has no villager and needs no
        // Event_args.
        mNpc_GetXmasCardData(mail, static_cast<const Personal_id*>(arg));
    }, player, true);
}
