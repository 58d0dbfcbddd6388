// Birthday messages kept in the receiver's player record, their conversion
// to and from a letter for the letter editor, and the birthday test.
#include "m_birthday.h"

#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "pc_port_services.h"
#include "player_records/m_private.h"
#include "villagers/m_mail.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Suffixes that mBm_init_BDMsg_Mail appends to trimmed names: header_str follows the receiver's
// name in the header, footer_str the writer's name in the footer.
constexpr u8 header_str[3] = {0x0A, 0xC3, 0x1C};
constexpr u8 footer_str[2] = {0x60, 0x7C};
// The Korean text mode replaces the footer's two suffix bytes by four.
constexpr s32 mBm_KO_FOOTER_ID = 49444;
// One day more than the seven days mBm_check_near_birthday looks ahead. A message stamped at
// 00:00:00 seven days early is 7 days, 23:59:59 old when the birthday ends, so it still counts.
constexpr s32 TERM_DAYS = 8;

Mail static_mail;

// The result points into the player record itself, so a write through it changes the record at
// once.
Birthday_msg* msgs_of(Private_info* priv) { return reinterpret_cast<Birthday_msg*>(priv->birthday_msg); }

// Gives null for a number out of range as well as for a record without a player, so callers need
// one test for both.
Private_info* resident(s32 player_no) {
    if (player_no < 0 || player_no >= PLAYER_NUM) return nullptr;
    Private_info* p = &Save_Get(private_info)[player_no];
    return mPr_NullCheckPersonalID(&p->personal_id) ? nullptr : p;
}

// Full times compared from the year down to the second.
s32 cmp_time(const lbRTC_time& a, const lbRTC_time& b) {
    const s32 fa[6] = {a.year, a.month, a.day, a.hour, a.min, a.sec};
    const s32 fb[6] = {b.year, b.month, b.day, b.hour, b.min, b.sec};
    for (s32 i = 0; i < 6; i++)
        if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
    return 0;
}

// Writes a name trimmed of its trailing spaces followed by a suffix.
void put_name(u8* dst, s32 cap, const u8* name, const u8* suffix, s32 suffix_len) {
    s32 n = mMl_strlen(name, PLAYER_NAME_LEN, ' ');
    if (n > cap) n = cap;
    std::memcpy(dst, name, static_cast<size_t>(n));
    for (s32 i = 0; i < suffix_len && n + i < cap; i++) dst[n + i] = suffix[i];
}

}  // namespace

// Makes month and day comparable as one number, since a day stays below 256: 29 December is 12 *
// 256 + 29 = 3101, 4 January is 260.
s32 mBm_cnv_date(s32 month, s32 day) { return month * 256 + day; }

// An end below the start means the range crosses New Year, and then either side matches. From 3101
// (29 December) to 260 (4 January), a birthday on 2 January (258) passes because 258 <= 260.
s32 mBm_check_date_range(s32 date, s32 start, s32 end) {
    if (end >= start) return start <= date && date <= end;
    return date >= start || date <= end;
}

// Both limits count as out. At noon on 20 May a message from noon on 12 May has expired, one from
// a second later has not. A stamp eight or more days ahead of the clock is out too, as can happen
// once the clock is set back.
s32 mBm_check_out_term_local(const lbRTC_time* time) {
    lbRTC_time before = common_data.time.now_time;
    lbRTC_time after = common_data.time.now_time;
    lbRTC_Sub_DD(&before, TERM_DAYS);
    lbRTC_Add_DD(&after, TERM_DAYS);
    return cmp_time(*time, before) <= 0 || cmp_time(*time, after) >= 0;
}

void mBm_check_out_term(s32 player_no) {
    if (player_no == 4) return;
    Private_info* priv = resident(player_no);
    if (priv == nullptr) return;
    Birthday_msg* msgs = msgs_of(priv);
    for (s32 i = 0; i < 4; i++) {
        // Expiry clears just the slot's flag bit. The old text stays in the record, so the bits
        // decide whether a slot's contents count.
        if ((priv->birthday_msg_flags >> i) & 1 && mBm_check_out_term_local(&msgs[i].time))
            priv->birthday_msg_flags &= static_cast<u16>(~(1u << i));
    }
}

// Finds the writer's live message and, on the way, releases expired ones of the same writer. Even
// a plain query through here can therefore change the flags; other writers' slots are left alone.
Birthday_msg* mBm_get_receive_are_local_rewrite(Birthday_msg* msgs, u16* flags, const Personal_id* writer) {
    for (s32 i = 0; i < 4; i++) {
        if (!((*flags >> i) & 1) || !mPr_CheckCmpPersonalID(&msgs[i].sender, writer)) continue;
        if (!mBm_check_out_term_local(&msgs[i].time)) return &msgs[i];
        *flags &= static_cast<u16>(~(1u << i));
    }
    return nullptr;
}

// Bits 0 to 3 stand for the four slots; -1 means that they are all taken.
s32 mBm_get_receive_are_local_null(u16 flags) {
    for (s32 i = 0; i < 4; i++)
        if (!((flags >> i) & 1)) return i;
    return -1;
}

// Compares the four times without looking at the flags, so it makes sense only when every slot is
// taken. On equal times the higher slot wins.
s32 mBm_get_receive_are_local_ancent(const Birthday_msg* msgs) {
    s32 oldest = 0;
    for (s32 i = 1; i < 4; i++)
        if (cmp_time(msgs[i].time, msgs[oldest].time) <= 0) oldest = i;
    return oldest;
}

void mBm_init_BDMsg_Mail(Birthday_msg* msg, const Personal_id* writer, s32 receiver, u8 fill) {
    std::memset(msg, 0, sizeof(*msg));
    msg->sender = *writer;
    msg->time = common_data.time.now_time;
    msg->header_name_pos = 0;
    // The fill must come before put_name, which leaves the rest of the field as it finds it. With
    // a receiver out of range the header stays pure fill.
    std::memset(msg->header, fill, sizeof(msg->header));
    if (receiver >= 0 && receiver < PLAYER_NUM)
        put_name(msg->header, sizeof(msg->header), Save_Get(private_info)[receiver].personal_id.player_name,
                 header_str, 3);
    std::memset(msg->body, fill, sizeof(msg->body));
    std::memset(msg->footer, fill, sizeof(msg->footer));
    const char* ko = g_pc_ko_mode ? pc_ko_patched_str(mBm_KO_FOOTER_ID, nullptr) : nullptr;
    if (ko != nullptr)
        put_name(msg->footer, sizeof(msg->footer), writer->player_name, reinterpret_cast<const u8*>(ko), 4);
    else
        put_name(msg->footer, sizeof(msg->footer), writer->player_name, footer_str, 2);
}

// The window runs from tomorrow to seven days ahead, so the birthday itself is excluded. Month
// 0xFF marks a birthday that is not set.
s32 mBm_check_near_birthday(s32 player_no) {
    const Private_info* priv = resident(player_no);
    if (priv == nullptr || priv->birthday.month == 0xFF) return 0;
    lbRTC_time first = common_data.time.now_time;
    lbRTC_time last = common_data.time.now_time;
    lbRTC_Add_DD(&first, 1);
    lbRTC_Add_DD(&last, 7);
    return mBm_check_date_range(mBm_cnv_date(priv->birthday.month, priv->birthday.day),
                                mBm_cnv_date(first.month, first.day), mBm_cnv_date(last.month, last.day));
}

s32 mBm_chk_send_birthday_msg(s32 player_no) {
    Private_info* priv = resident(player_no);
    if (priv == nullptr || common_data.now_private == nullptr) return 0;
    return mBm_get_receive_are_local_rewrite(msgs_of(priv), &priv->birthday_msg_flags,
                                             &common_data.now_private->personal_id) != nullptr;
}

// Starts after player_no and ends on player_no itself: 2 gives 3, 0, 1, 2, and -1 gives 0, 1, 2,
// 3. The mask ties this to four players. The second pass accepts those who already hold a message
// of ours, which can then be rewritten; -1 means nobody qualifies.
s32 mBm_receive_msg(s32 player_no) {
    const s32 me = common_data.player_no;
    for (s32 pass = 0; pass < 2; pass++) {
        for (s32 k = 1; k <= 4; k++) {
            const s32 p = (player_no + k) & 3;
            if (p == me || !mBm_check_near_birthday(p)) continue;
            // The first walk prefers players who hold no message of ours yet.
            if (pass == 0 && mBm_chk_send_birthday_msg(p)) continue;
            return p;
        }
    }
    return -1;
}

Birthday_msg* mBm_get_receive_are(s32 player_no) {
    Private_info* priv = resident(player_no);
    if (priv == nullptr || common_data.now_private == nullptr) return nullptr;
    const Personal_id* writer = &common_data.now_private->personal_id;
    Birthday_msg* msgs = msgs_of(priv);
    // This search comes before the one for a free slot because it may release an expired slot of
    // this writer, which can then be reused.
    Birthday_msg* own = mBm_get_receive_are_local_rewrite(msgs, &priv->birthday_msg_flags, writer);
    if (own != nullptr) return own;
    s32 slot = mBm_get_receive_are_local_null(priv->birthday_msg_flags);
    // With all four slots taken, the oldest message is overwritten, whoever wrote it.
    if (slot < 0) slot = mBm_get_receive_are_local_ancent(msgs);
    // The slot counts as taken from here on, even if the text is never edited. Flags 1011 in
    // binary give slot 2 and become 1111.
    priv->birthday_msg_flags |= static_cast<u16>(1u << slot);
    mBm_init_BDMsg_Mail(&msgs[slot], writer, player_no, 0x20);
    return &msgs[slot];
}

// The message's time has no place in the letter and is lost here; mBm_mailc_to_bdmsg stamps a new
// one.
void mBm_bdmsg_to_mailc(const Birthday_msg* msg, Mail* mail, s32 receiver) {
    mMl_clear_mail(mail);
    mail->from.personal_id = msg->sender;
    mail->from.kind = 0;
    if (receiver >= 0 && receiver < PLAYER_NUM) mail->to.personal_id = Save_Get(private_info)[receiver].personal_id;
    mail->to.kind = 0;
    mail->type = 1;
    mail->paper = 15;
    mail->letter_kind = 0;
    mail->header_name_pos = msg->header_name_pos;
    // These copies go by the letter's field sizes, the way back by the message's, so the text
    // fields of both types must keep equal sizes.
    std::memcpy(mail->header, msg->header, sizeof(mail->header));
    std::memcpy(mail->body, msg->body, sizeof(mail->body));
    std::memcpy(mail->footer, msg->footer, sizeof(mail->footer));
}

// Saving stamps the current time, which restarts the message's term. The flags are not touched, so
// the slot must already have been claimed, as mBm_get_receive_are does.
void mBm_mailc_to_bdmsg(const Mail* mail, Birthday_msg* msg) {
    msg->sender = mail->from.personal_id;
    msg->time = common_data.time.now_time;
    msg->header_name_pos = mail->header_name_pos;
    std::memcpy(msg->header, mail->header, sizeof(msg->header));
    std::memcpy(msg->body, mail->body, sizeof(msg->body));
    std::memcpy(msg->footer, mail->footer, sizeof(msg->footer));
}

void mBm_clear_birthday_msg(s32 player_no) {
    if (player_no >= 0 && player_no < PLAYER_NUM) Save_Get(private_info)[player_no].birthday_msg_flags = 0;
}

s32 mBm_chk_sing_birthday(void) {
    const s32 me = common_data.player_no;
    if (me >= PLAYER_NUM || common_data.now_private == nullptr || mEv_ArbeitPlayer(me)) return 0;
    if (!mBm_check_birthday(me)) return 0;
    // Old messages are dropped before the flags are read. The drop works on the saved record of
    // `me` while the next line reads through now_private, so both must be the same record.
    mBm_check_out_term(me);
    return (common_data.now_private->birthday_msg_flags & 15) != 0;
}

void mBm_check_birthday_msg(void) {
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        Private_info* priv = resident(p);
        // Bit 15 lies outside the four slot bits; a record that has it set loses all its messages
        // together with the bit.
        if (priv != nullptr && (priv->birthday_msg_flags & 0x8000) != 0) priv->birthday_msg_flags = 0;
    }
}

// Counts the slot bits without testing their age, so expired messages are included until
// mBm_check_out_term has run.
s32 mBm_get_validity_birthday_msg_num(void) {
    if (common_data.now_private == nullptr) return 0;
    return __builtin_popcount(common_data.now_private->birthday_msg_flags & 15u);
}

// Here n counts taken slots from 0 and is not a slot number. With flags 1010 in binary, n = 1
// passes over slot 1 and returns slot 3; an n past the last taken slot gives null.
Birthday_msg* mBm_get_validity_birthday_msg(s32 n) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || n < 0) return nullptr;
    for (s32 i = 0; i < 4; i++) {
        if (!((priv->birthday_msg_flags >> i) & 1)) continue;
        if (n-- == 0) return &msgs_of(priv)[i];
    }
    return nullptr;
}

// There is one shared buffer, so a new use overwrites the letter of the previous one.
Mail* mBm_work_area_Mail(void) { return &static_mail; }

s32 mBm_check_birthday(s32 player_no) {
    if (player_no < 0) player_no = common_data.player_no;
    // A negative number has already become the current player; numbers above 3 have no saved
    // record and use now_private instead.
    const Private_info* priv = player_no > 3 ? common_data.now_private : &Save_Get(private_info)[player_no];
    if (priv == nullptr || priv->birthday.month == 0xFF) return 0;
    const lbRTC_time& now = common_data.time.now_time;
    s32 month = priv->birthday.month, day = priv->birthday.day;
    // In a common year the 29 February birthday is kept on 1 March.
    if (month == 2 && day == 29 && lbRTC_GetDaysByMonth(now.year, 2) == 28) {
        month = 3;
        day = 1;
    }
    return month == now.month && day == now.day;
}
