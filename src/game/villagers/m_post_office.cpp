// The post office: receiving letters, keeping up to five between deliveries,
// delivering them with the leaflets at 9:00 and 17:00 (by the carrier NPC in
// town, directly elsewhere), and the ticket and furniture-order letters of a
// start of play.
#include "m_post_office.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "actors/m_clip.h"
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "message/m_handbill.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "villagers/m_npc.h"
#include "m_npc_mail.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "save/m_flashrom_types.h"
#include "player_records/m_private_types.h"

// Moves letters into house mailboxes, holding those that cannot go in yet in the five kept slots
// of the saved office record. Receipt fills slots or replaces a leaflet; a delivery round empties
// the slots into the mailboxes and then hands the leaflets to houses whose done bit is still
// clear. The frame path and the start-of-play path both ask whether a round is due and then move
// the next delivery time on. On the frame path the time moves only once mPO_make_post_man reports
// the round as handled. Counters, house bits and done bits live in the same record, so they must
// change together with the slots.
u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);
s16 aNPC_profile_of(u16 npc_id);
// The museum's and the item passwords' share of villager and museum letters.
void mMsm_SendMuseumMail(Mail* mail);
s32 mMpswd_ReceiveHPMail(Mail* mail);

namespace {

// Refers straight into the save record, so every write through it changes saved state.
Post_office& po() { return Save_Get(post_office); }

// The scene number of the town field.
constexpr s32 kTownScene = 7;
constexpr u8 kOrderLetterKind = 7;
constexpr u8 kOrderPaper = 55;
constexpr s32 kTicketLetter = 87;
constexpr s32 kOrderLetterBase = 73;
// The item number is this base plus 8 * month plus the number of tickets (1 to 5). Month 1 with
// one ticket gives 0x2BF7 + 8 + 1 = 0x2C00.
constexpr u16 kTicketItemBase = 0x2BF7;
constexpr u32 kBlockHouses = 0x1;
constexpr u32 kBlockPostOffice = 0x10;

// Null for a house number outside 0 to 3. The callers rely on this as their range check, for
// example when mMl_hunt_for_send_address or a caller hands them -1.
Home_info* house_of(s32 house) { return house >= 0 && house < 4 ? &Save_Get(homes)[house] : nullptr; }

bool owner_less(const Home_info* home) { return home->personal_id.land_id == 0xFFFF; }

// The first free slot of the kept letters, -1 when all five are used.
s32 keep_slot(Mail* mail) {
    const s32 slot = mMl_chk_mail_free_space(po().keep_mail, mPO_KEEP_MAIL_NUM);
    // Returning before the copy leaves the caller's letter untouched when the office is full. On
    // success the letter is moved, not copied: the caller's record is cleared.
    if (slot < 0) return -1;
    mMl_copy_mail(&po().keep_mail[slot], mail);
    mMl_clear_mail(mail);
    return slot;
}

// True when every byte is 0xFF, the pattern of a time that holds no value. One differing byte is
// enough to make it count as set.
bool time_cleared(const lbRTC_time* t) {
    const u8* b = reinterpret_cast<const u8*>(t);
    for (size_t i = 0; i < sizeof(*t); i++) {
        if (b[i] != 0xFF) return false;
    }
    return true;
}

// A round is due when the clock has passed the stored time, or when post_deliver_now forces one
// regardless of the time.
bool delivery_due(void) {
    const lbRTC_time& now = common_data.time.now_time;
    return lbRTC_IsOverTime(&po().next_delivery, &now) == 1 || common_data.post_deliver_now == 1;
}

// Counts from the current time rather than from the missed one, so several missed rounds become a
// single one. A local copy is passed because mPO_set_next_delivery_time changes its argument. The
// forced-round flag is used up here.
void next_from_now(void) {
    lbRTC_time t = common_data.time.now_time;
    mPO_set_next_delivery_time(&t);
    common_data.post_deliver_now = 0;
}

}  // namespace

void mPO_post_office_init(void) {
    std::memset(&po(), 0, sizeof(Post_office));
    mMl_clear_mail_box(po().keep_mail, mPO_KEEP_MAIL_NUM);
    mMl_clear_mail(&po().leaflet);
    mMl_clear_mail(&po().event_leaflet);
    // All four house bits are set, so the blank leaflets count as delivered and no house receives
    // one until a real leaflet arrives.
    po().leaflet_done = 0x000F;
    po().event_leaflet_done = 0x000F;
    po().next_delivery = common_data.time.now_time;
}

// Returns 1 when the letter or leaflet was accepted, 0 for a null letter, an unknown kind or a
// refusal.
s32 mPO_receipt_proc(Mail* mail, s32 kind) {
    if (mail == nullptr) return 0;
    switch (kind) {
        case mPO_RECEIPT_MAIL:
            return mPO_receipt_check_mail(mail);
        case mPO_RECEIPT_LEAFLET:
            mMl_copy_mail(&po().leaflet, mail);
            // A new leaflet overwrites the old one, and clearing the bits makes it owed to every
            // house again. A house that had not yet received the old leaflet will not get it any
            // more.
            po().leaflet_done = 0;
            return 1;
        case mPO_RECEIPT_EVENT_LEAFLET:
            mMl_copy_mail(&po().event_leaflet, mail);
            po().event_leaflet_done = 0;
            return 1;
        default:
            return 0;
    }
}

s32 mPO_receipt_check_mail(Mail* mail) {
    switch (mail->to.kind) {
        case mMl_NAME_MUSEUM:
            mMsm_SendMuseumMail(mail);
            mMl_clear_mail(mail);
            // Museum letters are passed on at once and take no slot; only this counter remembers
            // them until the next round.
            po().other_mail_sum++;
            return 1;
        case mMl_NAME_NPC: {
            // The letter is kept before the villager takes it in: a full post
            // office refuses it untouched, so the sender's retry is counted
            // once by the villager.
            const s32 slot = keep_slot(mail);
            if (slot < 0) return 0;
            po().other_mail_sum++;
            // keep_slot has cleared the caller's record, so the villager must be given the copy in
            // the slot.
            Mail* kept = &po().keep_mail[slot];
            if (!mMpswd_ReceiveHPMail(kept)) mNpc_SendMailtoNpc(kept);
            return 1;
        }
        case mMl_NAME_PLAYER: {
            const s32 house = mMl_hunt_for_send_address(mail);
            // The limit covers mailbox and kept letters together: a house with nine gets a tenth,
            // a house with ten is refused. The address is tested first, and nothing has been moved
            // yet, so the sender still holds a refused letter.
            if (house < 0 || mPO_count_mail(house) > 9) return 0;
            if (keep_slot(mail) < 0) return 0;
            po().keep_mail_houses |= static_cast<u16>(1u << house);
            po().keep_mail_sum++;
            return 1;
        }
        default:
            return 0;
    }
}

// Fills a slot without touching the counters or house bits; mPO_adjust_keep_mail rebuilds those
// from the slots.
s32 mPO_keep_contents(Mail* mail) { return keep_slot(mail) >= 0 ? 1 : 0; }

s32 mPO_keep_for_full_mailbox(Mail* mail) {
    if (mail == nullptr || mail->to.kind != mMl_NAME_PLAYER) return 0;
    const s32 house = mMl_hunt_for_send_address(mail);
    // The address must be checked before keep_slot, which clears the caller's letter once it has
    // moved it.
    if (house < 0 || keep_slot(mail) < 0) return 0;
    po().keep_mail_houses |= static_cast<u16>(1u << house);
    po().keep_mail_sum++;
    return 1;
}

// Adds the letters in the house's mailbox to those kept for it here, 0 for an invalid house.
// Unused slots are skipped before their address is looked up.
s32 mPO_count_mail(s32 house) {
    Home_info* home = house_of(house);
    if (home == nullptr) return 0;
    s32 n = mMl_count_use_mail_space(home->mailbox, MAIL_BOX_NUM);
    for (const Mail& m : po().keep_mail) {
        if (!mMl_check_not_used_mail(&m) && mMl_hunt_for_send_address(&m) == house) n++;
    }
    return n;
}

// This is not the number of used slots, since museum letters are counted but not kept: four player
// letters and three museum letters give 7.
s32 mPO_get_keep_mail_sum(void) { return po().keep_mail_sum + po().other_mail_sum; }

// Rebuilds the counters and house bits from the slots themselves, so any drift in the running
// counts ends here.
void mPO_adjust_keep_mail(void) {
    u16 houses = 0;
    u16 sum = 0;
    for (Mail& m : po().keep_mail) {
        if (mMl_check_not_used_mail(&m)) continue;
        const s32 house = mMl_hunt_for_send_address(&m);
        if (house < 0) {
            // A letter that matches no house could never be delivered and would block one of the
            // five slots, so it is dropped.
            mMl_clear_mail(&m);
            continue;
        }
        houses |= static_cast<u16>(1u << house);
        sum++;
    }
    po().keep_mail_houses = houses;
    po().keep_mail_sum = sum;
    po().other_mail_sum = 0;
}

// Copies into the first free mailbox slot and leaves the source alone, because one leaflet serves
// several houses. Returns 0 for an invalid house or a full mailbox; a caller that moves a letter
// clears it itself after a 1.
s32 mPO_copy_contents(s32 house, const Mail* mail) {
    Home_info* home = house_of(house);
    if (home == nullptr) return 0;
    const s32 slot = mMl_chk_mail_free_space(home->mailbox, MAIL_BOX_NUM);
    if (slot < 0) return 0;
    mMl_copy_mail(&home->mailbox[slot], mail);
    return 1;
}

// Delivers the kept letters of one house, or of all houses for -1. The result is 1 unless a letter
// found its mailbox full. With two letters for house 2 and one free place, the first goes in, the
// second keeps its slot and the result is 0.
s32 mPO_delivery_mail_sub(s32 house) {
    s32 all = 1;
    for (Mail& m : po().keep_mail) {
        if (mMl_check_not_used_mail(&m)) continue;
        const s32 to = mMl_hunt_for_send_address(&m);
        if (to < 0) {
            // Only player letters are counted in keep_mail_sum. The test against 0 keeps the
            // unsigned counter from wrapping to 65535.
            if (m.to.kind == mMl_NAME_PLAYER && po().keep_mail_sum > 0) po().keep_mail_sum--;
            mMl_clear_mail(&m);
        } else if (house == -1 || house == to) {
            if (mPO_copy_contents(to, &m)) {
                if (po().keep_mail_sum > 0) po().keep_mail_sum--;
                mMl_clear_mail(&m);
            } else {
                all = 0;
            }
        }
    }
    po().other_mail_sum = 0;
    return all;
}

void mPO_delivery_one_address_mail(s32 house) {
    // The house bit may go only when no letter for the house is left behind. The range test also
    // keeps -1 out of the shift.
    if (mPO_delivery_mail_sub(house) && house >= 0 && house < 16) {
        po().keep_mail_houses = static_cast<u16>(po().keep_mail_houses & ~(1u << house));
    }
}

void mPO_delivery_one_address_leaflet(u16* done, Mail* leaflet, s32 house) {
    Home_info* home = house_of(house);
    if (home == nullptr || (*done >> house) & 1) return;
    if (owner_less(home)) {
        *done = static_cast<u16>(*done | (1u << house));
        return;
    }
    const s32 player = mHS_get_pl_no(house);
    // Returns without setting the bit, so the leaflet stays owed and is tried again in a later
    // round.
    if (player < 0 || player > 3 || mEv_ArbeitPlayer(player)) return;
    // All houses share one leaflet record, so it is addressed anew just before each copy. A full
    // mailbox leaves the bit clear for another try.
    mMl_set_to_plname(&leaflet->to, &home->personal_id);
    if (mPO_copy_contents(house, leaflet)) *done = static_cast<u16>(*done | (1u << house));
}

// Hands out the event leaflet only while its own event is the current special event: letter kind 2
// needs event type 78, kind 3 needs 75. Any other kind, such as that of a blank leaflet, is
// ignored.
void mPO_delivery_one_address_event_leaflet(s32 house) {
    s32 wanted;
    switch (po().event_leaflet.letter_kind) {
        case 2: wanted = 78; break;
        case 3: wanted = 75; break;
        default: return;
    }
    if (mEv_get_special_event_type() != wanted) return;
    mPO_delivery_one_address_leaflet(&po().event_leaflet_done, &po().event_leaflet, house);
}

// Letters go first, so when mailbox places are short they win over leaflets.
void mPO_delivery_one_address(s32 house) {
    mPO_delivery_one_address_mail(house);
    mPO_delivery_one_address_leaflet(&po().leaflet_done, &po().leaflet, house);
    mPO_delivery_one_address_event_leaflet(house);
}

void mPO_delivery_mail(void) {
    mPO_delivery_mail_sub(-1);
    // The pass over all houses does not touch the house bits, so they are recomputed from the
    // letters still kept.
    mPO_adjust_keep_mail();
}

void mPO_delivery_leaflet(void) {
    for (s32 h = 0; h < 4; h++) {
        mPO_delivery_one_address_leaflet(&po().leaflet_done, &po().leaflet, h);
        mPO_delivery_one_address_event_leaflet(h);
    }
}

void mPO_delivery_all_address_proc(void) {
    mPO_delivery_mail();
    mPO_delivery_leaflet();
}

// Builds a letter in the caller's buffer. Callers set the free strings beforehand, and the fields
// here are filled in after the text is loaded.
void mPO_delivery_mail_with_item(Mail* mail, s32 letter_no, u16 item, const Personal_id* to) {
    mMl_clear_mail(mail);
    mMl_load_mail_data(mail, letter_no);
    mail->type = 0;
    mail->letter_kind = kOrderLetterKind;
    mail->paper = kOrderPaper;
    mail->present = item;
    mMl_set_to_plname(&mail->to, to);
}

// Sends the player's tickets in letters of up to five: 12 tickets become 5, 5 and 2. A player who
// is not in town keeps the count unchanged.
void mPO_delivery_mail_with_ticket(s32 house, s32 player_no) {
    if (player_no < 0 || player_no > 3) return;
    Private_info* priv = &Save_Get(private_info)[player_no];
    if (priv->in_town != 1) return;
    s32 n = priv->ticket_count;
    const s32 month = priv->ticket_month;
    if (n > 0) {
        u8 digits[2];
        mFont_UnintToString(digits, 2, static_cast<u32>(month), 2, 1, 0, 0);
        mHandbill_Set_free_str(4, digits, 2);
        Mail mail;
        while (n > 0) {
            const s32 k = n < 5 ? n : 5;
            // Month 3 with five tickets gives 0x2BF7 + 24 + 5 = 0x2C14.
            mPO_delivery_mail_with_item(&mail, kTicketLetter, static_cast<u16>(kTicketItemBase + 8 * month + k),
                                        &priv->personal_id);
            // A full mailbox ends the loop before n is reduced, so the undelivered tickets are
            // written back below and wait for the next call.
            if (!mPO_copy_contents(house, &mail)) break;
            n -= k;
        }
    }
    priv->ticket_count = static_cast<u8>(n);
}

void mPO_delivery_mail_with_order_ftr(s32 house, s32 player_no) {
    if (player_no < 0 || player_no > 3) return;
    Private_info* priv = &Save_Get(private_info)[player_no];
    if (priv->in_town != 1) return;
    Mail mail;
    for (mPr_ftr_order_t& order : priv->ftr_order) {
        if (order.item == 0) continue;
        u8 name[10];
        mIN_copy_name_str(name, order.item);
        mHandbill_Set_free_str(0, name, sizeof(name));
        // The shop level stored with the order selects the letter text, starting at letter 73 for
        // level 0.
        mPO_delivery_mail_with_item(&mail, kOrderLetterBase + order.shop_level, order.item, &priv->personal_id);
        if (!mPO_copy_contents(house, &mail)) break;
        // The order is erased only after its letter is in the mailbox. When the mailbox is full,
        // this order and those after it stay for a later call.
        order.item = 0;
    }
}

void mPO_delivery_one_address_special_mail(s32 house) {
    const s32 player = mHS_get_pl_no(house);
    mPO_delivery_mail_with_ticket(house, player);
    mPO_delivery_mail_with_order_ftr(house, player);
}

// Returns 1 when the round is taken care of, either delivered here or given to a placed carrier,
// and 0 when the caller should ask again.
s32 mPO_make_post_man(Game_play* play) {
    if (Save_Get(scene_no) != kTownScene || play == nullptr) {
        mPO_delivery_all_address_proc();
        return 1;
    }
    // Without the NPC engine or a carrier the letters arrive directly; a
    // working engine that cannot place him now is asked again next frame.
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr || aNPC_profile_of(mPO_POST_MAN_NPC) < 0) {
        mPO_delivery_all_address_proc();
        return 1;
    }
    const s32 bx = play->block_table.block_x;
    const s32 bz = play->block_table.block_z;
    const u32 kind = mFI_BkNum2BlockKind(bx, bz);
    if (kind & kBlockHouses) {
        s32 hx = 0, hz = 0, px = 0, pz = 0;
        mFI_BlockKind2BkNum(&hx, &hz, kBlockHouses);
        mFI_BlockKind2BkNum(&px, &pz, kBlockPostOffice);
        // The carrier starts in the neighbouring block on the post office's side, at the edge
        // touching this one. With the houses in column 2 and the office in column 4 he starts in
        // column 3 at unit (0, 7); with the office on the other side, in column 1 at unit (15, 7).
        const bool right = hx < px;
        return clip->setupActor_proc(play, mPO_POST_MAN_NPC, -1, -1, 0, bx + (right ? 1 : -1), bz, right ? 0 : 15, 7)
                       == 1
                   ? 1
                   : 0;
    }
    if (kind & kBlockPostOffice) {
        // In the post office's block he appears only for a forced round. A timed round returns 0
        // and stays due until the player is in another block.
        if (common_data.post_deliver_now != 1) return 0;
        Actor* office = Actor_info_fgName_search(&play->actor_info, mPO_POST_OFFICE_FG, ACTOR_PART_ITEM);
        if (office == nullptr) return 0;
        s32 ux = 0, uz = 0;
        mFI_Wpos2UtNum_inBlock(&ux, &uz, office->world.position);
        // He is placed three units before the building along x, in its own row.
        return clip->setupActor_proc(play, mPO_POST_MAN_NPC, -1, -1, 1, bx, bz, ux - 3, uz) == 1 ? 1 : 0;
    }
    mPO_delivery_all_address_proc();
    return 1;
}

// Picks the next of the two daily rounds, stores it and also changes the caller's time. 8:59
// becomes 9:00, 9:00 becomes 17:00 the same day, and 17:00 becomes 9:00 the next day.
void mPO_set_next_delivery_time(lbRTC_time* time) {
    if (time->hour <= 8) {
        time->hour = 9;
    } else if (time->hour <= 16) {
        time->hour = 17;
    } else {
        lbRTC_Add_DD(time, 1);
        time->hour = 9;
    }
    time->min = 0;
    time->sec = 0;
    po().next_delivery = *time;
}

void mPO_delivery_proc(Game_play* play) {
    if (!delivery_due()) return;
    // Copied now because next_from_now overwrites the stored time, which the log line still needs.
    const lbRTC_time due = po().next_delivery;
    // Without a 1 the next delivery time is not moved, so the round stays due and the next call
    // tries again.
    if (mPO_make_post_man(play) != 1) return;
    next_from_now();
    pc_log("[PC] post: the round of %04d-%02d-%02d %02d:00 delivered; next at %02d:00\n", due.year, due.month, due.day,
           due.hour, po().next_delivery.hour);
}

void mPO_first_delivery_proc(void) {
    // Read once up front, since next_from_now clears the condition that the leaflets below still
    // depend on. The order gives kept letters the mailbox places first, then tickets and orders,
    // then leaflets.
    const bool due = delivery_due();
    if (due) {
        next_from_now();
        mPO_delivery_mail();
    }
    if (common_data.player_no < 4) mPO_delivery_one_address_special_mail(mHS_get_arrange_idx(common_data.player_no));
    if (due) mPO_delivery_leaflet();
}

void mPO_business_proc(Game_play* play) {
    const Demo_clip* intro = mDemo_clip_get(CLIP_DEMO);
    const Demo_clip* boat = mDemo_clip_get(CLIP_DEMO2);
    // The post works only when neither demo clip is present, or when the first one is present with
    // kind 1.
    if (!((intro == nullptr && boat == nullptr) || (intro != nullptr && intro->kind == 1))) return;
    const s32 scene = Save_Get(scene_no);
    if (scene <= 34 && (scene == 19 || scene == 27 || scene == 28 || scene == 33 || scene == 34)) return;
    mPO_delivery_proc(play);
}

void mPO_first_work(void) {
    lbRTC_time saved;
    std::memcpy(&saved, Save_Get(save_check).save_time, sizeof(saved));
    // The flag must be set before mPO_first_delivery_proc, which reads it through delivery_due and
    // clears it.
    if (!time_cleared(&saved) && !lbRTC_IsOverRTC(&saved)) common_data.post_deliver_now = 1;
    mPO_first_delivery_proc();
    // Needed even when no round was due, because then nothing else has recounted the slots.
    mPO_adjust_keep_mail();
}
