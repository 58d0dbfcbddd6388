// Letters between players and villagers: judging a letter, what a villager
// does with one (friendship, shirts, replies), and the villagers' Valentine,
// birthday and Christmas letters.
#include "records_fixture.h"

#include "camera_events/m_event.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_mail.h"
#include "villagers/m_post_office.h"
#include "player_records/m_shop.h"

#include <vector>
#include "save/m_flashrom_types.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// A 110-byte letter body: the text, then blanks.
struct Body {
    // Filled with blanks and without a terminating zero; the text must not be longer than
    // MAIL_BODY_LEN, as the copy does not check it.
    u8 b[MAIL_BODY_LEN];
    explicit Body(const std::vector<u8>& text) {
        std::memset(b, ' ', sizeof(b));
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!text.empty()) std::memcpy(b, text.data(), text.size());
    }
};
// Leaves out the terminating zero, which would otherwise become a character of the letter.
std::vector<u8> txt(const char* s) { return std::vector<u8>(s, s + std::strlen(s)); }
// The round brackets matter: with braces this would be a list of two bytes, n and c.
std::vector<u8> repeat(u8 c, size_t n) { return std::vector<u8>(n, c); }
std::vector<u8> cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// A key word of the letter check, and a plain word.
const std::vector<u8> K = {0x00, 0x01, 0x0A};
const std::vector<u8> W = txt("bc");
const std::vector<u8> SP = txt(" ");
// Puts the key words first and single blanks between words, so the share of key words is keys /
// (keys + plain): words(3, 7) gives 30 percent.
std::vector<u8> words(s32 keys, s32 plain) {
    std::vector<u8> out;
    for (s32 i = 0; i < keys + plain; i++) {
        if (i) out.push_back(' ');
        const auto& w = i < keys ? K : W;
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

}  // namespace

// Checks the run rule on its own: four equal ordinary characters in a row count as repetition,
// while mail symbols are allowed up to eight. The cases around 0x21, 0x40, 0x5C, 0x7F and 0x90
// mark out which values belong to the symbols.
TEST(LetterJudging, RunsOfSixteenBitCharacters) {
    struct Case {
        const char* what;
        std::vector<u16> text;
        s32 repeats;
        u32 count;
    } cases[] = {
        {"three equal letters", {0x61, 0x61, 0x61, 0x62}, 0, 4},
        {"four equal letters", {0x61, 0x61, 0x61, 0x61}, 1, 4},
        {"spaces neither break nor count", {0x61, 0x20, 0x61, 0x20, 0x20, 0x61, 0x61}, 1, 4},
        {"a different letter breaks the run", {0x61, 0x61, 0x61, 0x62, 0x61, 0x61, 0x61}, 0, 7},
        {"eight equal mail symbols", std::vector<u16>(8, 0x25), 0, 8},
        {"nine equal mail symbols", std::vector<u16>(9, 0x25), 1, 9},
        {"nine of the last mail symbol", std::vector<u16>(9, 0x90), 1, 9},
        {"eight of the last mail symbol", std::vector<u16>(8, 0x90), 0, 8},
        {"four of a wide non-symbol", std::vector<u16>(4, 0x191), 1, 4},
        {"eight of 0x21", std::vector<u16>(8, 0x21), 0, 8},
        {"four of 0x24, not a symbol", std::vector<u16>(4, 0x24), 1, 4},
        {"four of 0x41, not a symbol", std::vector<u16>(4, 0x41), 1, 4},
        {"eight of 0x40", std::vector<u16>(8, 0x40), 0, 8},
        {"eight of 0x7F", std::vector<u16>(8, 0x7F), 0, 8},
        {"four of 0x86, not a symbol", std::vector<u16>(4, 0x86), 1, 4},
        {"eight of 0x5C", std::vector<u16>(8, 0x5C), 0, 8},
        {"eight of 0x5F", std::vector<u16>(8, 0x5F), 0, 8},
        {"eight of 0x85", std::vector<u16>(8, 0x85), 0, 8},
        {"eight of 0x22", std::vector<u16>(8, 0x22), 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u16 text[mNpc_MAIL_TEXT_LEN];
        // Blanks are neither counted nor do they break a run, so the padding leaves both results
        // untouched.
        for (u16& t : text) t = 0x20;
        std::copy(c.text.begin(), c.text.end(), text);
        // A start value other than 0 shows that the count is set by the call and not added to.
        u32 count = 99;
        EXPECT_EQ(mNpc_CheckNormalMail_sub(&count, text), c.repeats);
        EXPECT_EQ(count, c.count);
    }
    // Only the first 96 characters are read.
    u16 text[mNpc_MAIL_TEXT_LEN + 4];
    for (u16& t : text) t = 0x20;
    // Seven equal letters lie across the limit, but just positions 93, 94 and 95 are read. That
    // gives a count of 3 and no run of four; reading further would report repetition.
    for (s32 i = 93; i < 100; i++) text[i] = 0x61;
    u32 count = 0;
    EXPECT_EQ(mNpc_CheckNormalMail_sub(&count, text), 0);
    EXPECT_EQ(count, 3u);
}

TEST(LetterJudging, WordsLengthsAndKeyWordsGiveTheVerdict) {
    struct Case {
        const char* what;
        std::vector<u8> text;
        s32 verdict;
    } cases[] = {
        {"two words, four characters", txt("ab cd"), mNpc_MAIL_BAD},
        {"two words, five characters", txt("ab cde"), mNpc_MAIL_NORMAL},
        {"one word, five characters", txt("abcde"), mNpc_MAIL_NORMAL},
        {"empty", {}, mNpc_MAIL_BAD},
        {"two words, four equal letters", txt("aa aab"), mNpc_MAIL_BAD},
        {"three equal letters", txt("aaabc"), mNpc_MAIL_NORMAL},
        {"eight equal mail symbols", repeat(0x25, 8), mNpc_MAIL_NORMAL},
        {"nine equal mail symbols", repeat(0x25, 9), mNpc_MAIL_BAD},
        {"three plain words", words(0, 3), mNpc_MAIL_NORMAL},
        {"three plain words, one repetitive", cat({words(0, 3), SP, txt("xxxx")}), mNpc_MAIL_BAD},
        {"three key words", words(3, 0), mNpc_MAIL_GOOD},
        {"key words outweigh repetition", cat({words(3, 0), SP, txt("xxxx")}), mNpc_MAIL_GOOD},
        {"30 percent key words", words(3, 7), mNpc_MAIL_GOOD},
        {"27 percent key words", words(3, 8), mNpc_MAIL_NORMAL},
        {"two key words only", words(2, 0), mNpc_MAIL_NORMAL},
    };
    // Key words are judged first: at least three of them making up 30 percent of the words give a
    // good letter, even beside a repetitive word. So 3 of 10 is good, 3 of 11 is about 27 percent
    // and normal, and two alone are not enough. Otherwise fewer than five characters or a run
    // makes the letter bad; "aa aab" fails because its run of four goes on across the blank.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Body body(c.text);
        EXPECT_EQ(mNpc_CheckNormalMail(body.b), c.verdict);
    }
    u32 count = 0;
    const Body body(txt("ab c  d e"));
    mNpc_CheckNormalMail_length(&count, body.b);
    // Blanks are left out, the doubled one included: a, b, c, d and e.
    EXPECT_EQ(count, 5u);
}

namespace {

class NpcMail : public RecordsTest {
protected:
    // Four players, each owning the house of the same number, an empty post office and Ann
    // playing. The villagers are added by the tests themselves.
    void SetUp() override {
        RecordsTest::SetUp();
        Save_Set(scene_no, 8);
        std::memset(Save_Get(save_check).save_time, 0xFF, 8);
        mPO_post_office_init();
        // Names are six bytes padded with blanks and are compared with memcmp over all six.
        const char* names[4] = {"Ann   ", "Bob   ", "Cid   ", "Dee   "};
        for (s32 p = 0; p < 4; p++) {
            Private_info& priv = resident(p, names[p], static_cast<u16>(0x10 + p));
            priv.sex = static_cast<s8>(p % 2);  // Ann and Cid boys, Bob and Dee girls
            // Letters are delivered by house, and a house that is not the player's is refused, so
            // the owner has to be filled in.
            Save_Get(homes)[p].personal_id = priv.personal_id;
            // No birthday by default, so the calendar sends a birthday card just where a test sets
            // a date.
            mPr_ClearPrivateBirthday(&priv.birthday);
        }
        common_data.now_private = &Save_Get(private_info)[0];
    }
    static Personal_id& pl(s32 p) { return Save_Get(private_info)[p].personal_id; }
    // Takes a free memory and returns a reference into the villager, so later calls can be checked
    // through it. Call it once per player and villager: it does not look for an existing record.
    static Animal_memory& knows(Animal_info& v, s32 p, s8 friendship) {
        const s32 m = mNpc_ForceGetFreeAnimalMemoryIdx(&v.id, v.memory, ANIMAL_MEMORY_NUM);
        v.memory[m].player = pl(p);
        v.memory[m].friendship = friendship;
        return v.memory[m];
    }
    static Mail letter(const Animal_info& v, s32 p, const std::vector<u8>& text, u16 present = 0) {
        // Uninitialised until mMl_clear_mail, which therefore has to come before the fields are
        // filled in.
        Mail m;
        mMl_clear_mail(&m);
        m.type = 1;
        mMl_set_mail_name_npcinfo(&m.to, &v.id);
        mMl_set_to_plname(&m.from, &pl(p));
        std::memcpy(m.body, Body(text).b, MAIL_BODY_LEN);
        m.present = present;
        return m;
    }
    static Mail* mailbox(s32 house) { return Save_Get(homes)[house].mailbox; }
    static s32 in_box(s32 house) { return mMl_count_use_mail_space(mailbox(house), MAIL_BOX_NUM); }
    // Counts the letters waiting at the post office, as in_box does for a house's mailbox.
    static s32 kept() { return mMl_count_use_mail_space(Save_Get(post_office).keep_mail, mPO_KEEP_MAIL_NUM); }
};

}  // namespace

TEST_F(NpcMail, FriendshipFollowsTheVerdictAndThePresent) {
    struct Case {
        const char* what;
        std::vector<u8> text;
        u16 present;
        s32 change;
        u8 flags;  // letter kept, good, reply due
    } cases[] = {
        {"good with a present", words(3, 0), 0x1000, 6, 0x7},
        {"good", words(3, 0), 0, 3, 0x7},
        {"normal with a present", txt("ab cde"), 0x1000, 6, 0x1},
        {"bad with a present", txt("ab"), 0x1000, 1, 0x5},
        {"bad", txt("ab"), 0, -2, 0x5},
    };
    // A present adds 3 to what the letter earns: a good letter goes from 3 to 6 and a bad one from
    // -2 to 1. Good and bad letters are both due a reply, bit 0x4, while the normal one is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh record, or the changes of friendship would add up.
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        Animal_info& v = villager(3, 0xE010, "Kiki  ");
        Animal_memory& m = knows(v, 1, 40);
        const Mail mail = letter(v, 1, c.text, c.present);
        EXPECT_EQ(mNpc_SendMailtoNpc(&mail), 1);
        EXPECT_EQ(m.friendship, 40 + c.change);
        EXPECT_EQ(m.flags & 0x7, c.flags);
        EXPECT_EQ(m.mail.present, c.present);
        EXPECT_EQ(std::memcmp(m.mail.body, mail.body, MAIL_BODY_LEN), 0);
        EXPECT_EQ(m.mail.date.day, common_data.time.now_time.day);
    }
}

TEST_F(NpcMail, LettersToStrangersOrElsewhereAreNotTakenIn) {
    Animal_info& v = villager(0, 0xE010, "Kiki  ");
    // A sender the villager does not know gets a memory of its own.
    const Mail first = letter(v, 2, txt("ab cde"), 0x2400);
    EXPECT_EQ(mNpc_SendMailtoNpc(&first), 1);
    const s32 m = mNpc_GetAnimalMemoryIdx(&pl(2), v.memory, ANIMAL_MEMORY_NUM);
    ASSERT_GE(m, 0);
    // A new record starts from 0, and a normal letter with a present adds 6. That is far below
    // what wearing a shirt takes.
    EXPECT_EQ(v.memory[m].friendship, 6);
    EXPECT_EQ(v.present_cloth, 0);  // a stranger's shirt is not worn

    // A villager who does not live here.
    Animal_info away = v;
    // Same villager data under another id, so the address matches nobody in the town.
    away.id.npc_id = 0xE020;
    const Mail lost = letter(away, 0, txt("ab cde"));
    EXPECT_EQ(mNpc_SendMailtoNpc(&lost), 0);
    Mail to_player = letter(v, 0, txt("ab cde"));
    // An address that names a player is not for the villagers, even though the villager and the
    // sender know each other.
    mMl_set_to_plname(&to_player.to, &pl(1));
    EXPECT_EQ(mNpc_SendMailtoNpc(&to_player), 0);
}

TEST_F(NpcMail, TheLaterShirtWins) {
    Animal_info& v = villager(0, 0xE010, "Kiki  ");
    Animal_memory& ann = knows(v, 0, 31);
    Animal_memory& bob = knows(v, 1, 50);
    Animal_memory& cid = knows(v, 2, 30);
    const Mail a = letter(v, 0, txt("ab cde"), 0x2400);
    const Mail b = letter(v, 1, txt("ab cde"), 0x2410);
    const Mail c = letter(v, 2, txt("ab cde"), 0x2420);
    // Friendship has to be above 30 when the letter arrives. Ann has 31 and passes. Cid has 30,
    // and the 6 points his letter earns do not help, so the check uses the value from before that
    // gain.
    mNpc_SendMailtoNpc(&a);
    EXPECT_EQ(v.present_cloth, 0x2400);
    mNpc_SendMailtoNpc(&b);
    mNpc_SendMailtoNpc(&c);  // friendship 30 is not enough
    EXPECT_EQ(v.present_cloth, 0x2410);
    EXPECT_EQ(ann.flags & 0x8, 0);
    // Flag 0x8 marks whose shirt is waiting to be put on. It moved from Ann to Bob with the later
    // shirt, so one memory holds it at a time.
    EXPECT_EQ(bob.flags & 0x8, 0x8);
    EXPECT_EQ(cid.flags & 0x8, 0);
    // Not a shirt: a cloth of another category.
    EXPECT_EQ(mNpc_SetPresentCloth(&v, &pl(1), 0x2500), 0);
    EXPECT_EQ(mNpc_SetPresentCloth(&v, &pl(1), 0x1400), 0);

    // The next start of play puts it on.
    v.cloth = 0x2401;
    mNpc_ChangePresentCloth();
    EXPECT_EQ(v.cloth, 0x2410);
    // Putting the shirt on turns the waiting mark 0x8 into the worn mark 0x10 on the same memory.
    EXPECT_EQ(bob.flags & 0x18, 0x10);
    // Subtracting the array's start from the address of bob gives his memory's index.
    EXPECT_EQ(mNpc_GetPresentClothMemoryIdx(v.memory), static_cast<s32>(&bob - v.memory));
    EXPECT_TRUE(mNpc_CheckTalkPresentCloth(&v));
    // A new shirt takes the worn mark from everyone.
    EXPECT_EQ(mNpc_SetPresentCloth(&v, &pl(0), 0x2430), 1);
    EXPECT_EQ(bob.flags & 0x18, 0);
    EXPECT_EQ(ann.flags & 0x18, 0x8);
    // The index looks for the worn mark, not the waiting one, so it is -1 until Ann's shirt is put
    // on.
    EXPECT_EQ(mNpc_GetPresentClothMemoryIdx(v.memory), -1);
}

TEST_F(NpcMail, RepliesGoOutAtTheFirstStartOnALaterDay) {
    Animal_info& v = villager(0, 0xE010, "Kiki  ");
    Animal_info& w = villager(1, 0xE011, "Lulu  ");
    Animal_memory& mv = knows(v, 0, 40);
    Animal_memory& mw = knows(w, 0, 40);
    const Mail good = letter(v, 0, words(3, 0));
    const Mail bad = letter(w, 0, txt("ab"));
    mNpc_SendMailtoNpc(&good);
    mNpc_SendMailtoNpc(&bad);

    // The letters are dated today, and a reply is due from a different day on.
    mNpc_Remail();
    EXPECT_EQ(mPO_get_keep_mail_sum(), 0);  // the same day: nothing

    // Moves the clock and not the letters, so both replies fall due at once.
    lbRTC_Add_DD(&common_data.time.now_time, 1);
    // The post office holds four: one reply fits, the loop stops at the second.
    Mail fill;
    for (s32 i = 0; i < 4; i++) {
        mMl_clear_mail(&fill);
        fill.type = 0;
        mMl_set_to_plname(&fill.to, &pl(1));
        ASSERT_EQ(mPO_receipt_proc(&fill, mPO_RECEIPT_MAIL), 1);
    }
    // Kiki's reply becomes the fifth letter, at index 4. Lulu's finds no room and keeps its due
    // mark, so it is put off and not lost.
    mNpc_Remail();
    EXPECT_EQ(mPO_get_keep_mail_sum(), 5);
    EXPECT_EQ(mv.flags & 0x4, 0);
    EXPECT_EQ(mw.flags & 0x4, 0x4);
    const Mail& reply = Save_Get(post_office).keep_mail[4];
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&reply.to.personal_id, &pl(0)));
    EXPECT_EQ(reply.from.kind, mMl_NAME_NPC);
    EXPECT_EQ(reply.type, 0);

    // Empties the post office into the mailboxes, which makes room for the second reply.
    mPO_delivery_mail();
    mNpc_Remail();
    EXPECT_EQ(mw.flags & 0x4, 0);
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);
    EXPECT_EQ(Save_Get(post_office).keep_mail[0].present, 0);  // a bad letter's reply carries nothing
    // Sending cleared the due mark, so starting again on the same day adds nothing.
    mNpc_Remail();
    EXPECT_EQ(mPO_get_keep_mail_sum(), 1);  // answered once

    // A visitor's own record waits for the next start at home, whatever the day.
    Private_info& ann = Save_Get(private_info)[0];
    // Packs two values in one byte, looks 3 in the upper bits and the good mark in bit 0, giving
    // 7.
    ann.remail.looks_good = 3 * 2 + 1;
    std::memcpy(ann.remail.name, "Pip   ", 6);
    std::memcpy(ann.remail.land_name, "Far   ", 6);
    mNpc_Remail();
    EXPECT_EQ(mPO_get_keep_mail_sum(), 2);
    // 0xFE takes the place of the record once it is answered, so the same letter does not go out
    // again.
    EXPECT_EQ(ann.remail.looks_good, 0xFE);
    const Mail& far = Save_Get(post_office).keep_mail[1];
    EXPECT_EQ(std::memcmp(far.from.personal_id.player_name, "Pip   ", 6), 0);
    EXPECT_EQ(std::memcmp(far.from.personal_id.land_name, "Far   ", 6), 0);
}

TEST_F(NpcMail, LetterDateRule) {
    const lbRTC_time now = common_data.time.now_time;
    struct Case {
        lbRTC_ymd date;
        s32 due;
    } cases[] = {
        {{now.year, now.month, now.day}, 0},
        {{now.year, now.month, static_cast<u8>(now.day - 1)}, 1},
        {{now.year, static_cast<u8>(now.month + 1), now.day}, 1},
        {{static_cast<u16>(now.year - 1), now.month, now.day}, 1},
        {{0xFFFF, 0xFF, 0xFF}, 0},
    };
    // Due means dated on another day, earlier or later: the case a month ahead is due as well. The
    // all-0xFF date stands for no letter and is not due.
    for (const Case& c : cases) {
        // The function takes the date as raw bytes, hence the cast.
        EXPECT_EQ(mNpc_CheckLetterTime(reinterpret_cast<const u8*>(&c.date), &now), c.due);
    }
}

// ---- event letters ----

TEST_F(NpcMail, ValentineKindsFollowBestFriendAndSex) {
    // Looks 2: a villager of sex 0, writing to girls (Bob, Dee).
    struct Case {
        const char* what;
        s8 bob, cid;
        s32 want_kind;  // -1 none
    } cases[] = {
        {"best friend of the other sex", 85, 10, 0},
        {"a better friend of the same sex", 85, 90, 1},
        {"the girl below 80", 60, 90, 2},
        {"only boys known", -1, 90, -1},
    };
    // The kind depends on the girl's friendship and on whether she is the best friend overall. Bob
    // at 85 with Cid at 10 gives kind 0, the same 85 behind Cid's 90 gives kind 1, and 60 gives
    // kind 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        Animal_info& v = villager(0, 0xE010, "Kiki  ");
        v.id.looks = 2;
        // A negative value leaves Bob unknown to the villager, so the remaining friend is a boy
        // and there is nobody to write to.
        if (c.bob >= 0) knows(v, 1, c.bob);
        knows(v, 2, c.cid);
        s32 slot = -7;
        u8 kind = 77;
        mNpc_SendEventPresentMailSex(&slot, &kind, &v, mNpc_GetAnimalSex(&v));
        if (c.want_kind < 0) {
            // With nobody to write to, the outputs are left as they were, so callers must give
            // them a start value.
            EXPECT_EQ(slot, -7);
            EXPECT_EQ(kind, 77);
        } else {
            ASSERT_GE(slot, 0);
            EXPECT_TRUE(mPr_CheckCmpPersonalID(&v.memory[slot].player, &pl(1)));
            EXPECT_EQ(kind, c.want_kind);
        }
    }
}

TEST_F(NpcMail, ValentineLettersGoOutByKindAndCloseAFullPlayer) {
    // Three villagers write to Bob: kinds 2, 1 and 0 in slot order.
    const s8 bob[3] = {60, 85, 85};
    const s8 cid[3] = {90, 90, 10};
    // The friendships are chosen so that slot order runs against kind order: villager 0 gives kind
    // 2, villager 1 kind 1 and villager 2 kind 0.
    for (s32 i = 0; i < 3; i++) {
        Animal_info& v = villager(i, static_cast<u16>(0xE010 + i), i == 0 ? "Kiki  " : i == 1 ? "Lulu  " : "Momo  ");
        v.id.looks = 2;
        knows(v, 1, bob[i]);
        knows(v, 2, cid[i]);
    }
    // Room for two letters in Bob's mailbox and none at the post office.
    for (s32 i = 0; i < MAIL_BOX_NUM - 2; i++) mailbox(1)[i].type = 0;
    // Shuts the post office as a way out; otherwise the third letter would wait there instead of
    // being dropped.
    Save_Get(post_office).other_mail_sum = 5;
    // The result counts the letters that found a place, not the villagers who wanted to write.
    EXPECT_EQ(mNpc_SendVtdayMail(), 2);
    // Kind 0 (villager 2) went first, then kind 1 (villager 1); kind 2 found no room.
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&mailbox(1)[8].to.personal_id, &pl(1)));
    EXPECT_EQ(std::memcmp(mailbox(1)[8].from.personal_id.player_name, "Momo  ", 6), 0);
    EXPECT_EQ(std::memcmp(mailbox(1)[9].from.personal_id.player_name, "Lulu  ", 6), 0);
    EXPECT_EQ(kept(), 0);
}

TEST_F(NpcMail, BirthdayCardsOnlyFromVillagersWhoseTopFriendIsThePlayer) {
    Animal_info& v = villager(0, 0xE010, "Kiki  ");
    Animal_info& w = villager(1, 0xE011, "Lulu  ");
    // Kiki's top friend is Bob with 50 against 40. Lulu prefers Cid with 70 against 20, so just
    // Kiki sends a card.
    knows(v, 1, 50);
    knows(v, 2, 40);
    knows(w, 1, 20);
    knows(w, 2, 70);
    Private_info& bob = Save_Get(private_info)[1];
    Private_info& ann = Save_Get(private_info)[0];
    // Both records get values that can be told apart from the result, to show whose is updated
    // while Ann is the one playing.
    bob.present_state = 0xE099;
    bob.birthday_card_year = 1999;
    ann.present_state = 0xE098;
    ann.birthday_card_year = 1999;
    EXPECT_EQ(mNpc_SendEventBirthdayCard2(&pl(1), 1), 1);
    EXPECT_EQ(in_box(1), 1);
    EXPECT_EQ(std::memcmp(mailbox(1)[0].from.personal_id.player_name, "Kiki  ", 6), 0);
    // The birthday's own record is Bob's, though Ann plays.
    EXPECT_EQ(bob.birthday_card_year, common_data.time.now_time.year);
    EXPECT_EQ(bob.present_state, 0);
    EXPECT_EQ(ann.birthday_card_year, 1999);
    EXPECT_EQ(ann.present_state, 0xE098);
    // Dee is nobody's top friend.
    EXPECT_EQ(mNpc_SendEventBirthdayCard2(&pl(3), 3), 0);
    EXPECT_EQ(in_box(3), 0);
    // A player of another town gets nothing.
    Personal_id stranger = pid("Zed   ", "Far   ", 0x99, 0x3001);
    EXPECT_EQ(mNpc_SendEventBirthdayCard2(&stranger, 1), 0);
}

TEST_F(NpcMail, BirthdayPresentKinds) {
    // The fifth of five draws is an umbrella, picked by the umbrella picker.
    u16 want = 0;
    {
        scripted_rand::Script draws({0.5f, 0.5f, 0.5f, 0.5f});
        mSP_RandomUmbSelect(&want, 1);
    }
    ASSERT_NE(want, 0);
    u16 got = 0;
    {
        // The first draw picks the kind: 0.9 of five is 4.5, so the fifth. The other four repeat
        // the draws given to the umbrella picker above, which makes both umbrellas the same.
        scripted_rand::Script draws({0.9f, 0.5f, 0.5f, 0.5f, 0.5f});
        mNpc_GetBirthdayPresent(&got);
    }
    EXPECT_EQ(got, want);
}

TEST_F(NpcMail, ChristmasCardGoesToThePostOfficeWhenTheMailboxIsFull) {
    EXPECT_EQ(mNpc_SendEventXmasCard(&pl(0), 0), 1);
    const Mail& card = mailbox(0)[0];
    EXPECT_EQ(card.present, 0x1E1C);
    EXPECT_EQ(card.paper, 22);
    EXPECT_EQ(card.letter_kind, 1);
    EXPECT_EQ(card.type, 0);
    EXPECT_EQ(card.from.kind, mMl_NAME_NONE);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&card.to.personal_id, &pl(0)));

    // A full mailbox leaves the card waiting at the post office; the next
    // delivery after a letter is taken out puts it in the mailbox.
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) mailbox(1)[i].type = 0;
    // Waiting at the post office still counts as sent.
    EXPECT_EQ(mNpc_SendEventXmasCard(&pl(1), 1), 1);
    EXPECT_EQ(kept(), 1);
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) EXPECT_EQ(mailbox(1)[i].present, 0) << i;
    mPO_delivery_mail_sub(-1);
    EXPECT_EQ(kept(), 1);  // still no room
    // Frees space 4 in the middle of the mailbox; the next delivery fills that gap.
    mMl_clear_mail(&mailbox(1)[4]);
    mPO_delivery_mail_sub(-1);
    EXPECT_EQ(kept(), 0);
    EXPECT_EQ(mailbox(1)[4].present, 0x1E1C);
    // A house that is not the player's.
    EXPECT_EQ(mNpc_SendEventXmasCard(&pl(2), 3), 0);
    Personal_id empty;
    mPr_ClearPersonalID(&empty);
    EXPECT_EQ(mNpc_SendEventXmasCard(&empty, 0), 0);
}

TEST_F(NpcMail, TheCalendarSendsEachEventLetterOnce) {
    Animal_info& v = villager(0, 0xE010, "Kiki  ");
    v.id.looks = 2;
    knows(v, 1, 90);
    // The fields run second, minute, hour, day, weekday, month, year: ten o'clock on 14 February
    // 2004, a Saturday.
    common_data.time.now_time = {0, 0, 10, 14, 6, 2, 2004};
    // For Valentine's Day and Christmas the argument decides: 0 sends nothing and 1 sends the
    // letters.
    mEv_send_event_letters(0);
    EXPECT_EQ(in_box(1), 0);
    mEv_send_event_letters(1);
    EXPECT_EQ(in_box(1), 1);

    common_data.time.now_time = {0, 0, 10, 24, 5, 12, 2004};
    mEv_send_event_letters(0);
    EXPECT_EQ(in_box(0), 0);
    mEv_send_event_letters(1);
    // Bob's card is in space 1 because the Valentine letter still lies in space 0.
    for (s32 p = 0; p < 4; p++) EXPECT_EQ(mailbox(p)[p == 1 ? 1 : 0].present, 0x1E1C) << p;

    // Bob's birthday: one card, however often the game starts that day.
    Private_info& bob = Save_Get(private_info)[1];
    bob.birthday = {0, 7, 3};
    common_data.time.now_time = {0, 0, 10, 3, 6, 7, 2004};
    mEv_send_event_letters(1);
    // Valentine letter, Christmas card and birthday card; the latter comes from Kiki, whose top
    // friend is Bob with 90.
    EXPECT_EQ(in_box(1), 3);
    mEv_send_event_letters(1);
    mEv_send_event_letters(0);
    EXPECT_EQ(in_box(1), 3);
    common_data.time.now_time.year = 2005;
    // Birthdays go by the year stored with the player and not by the argument: repeated calls in
    // 2004 add nothing, while 0 is enough for a new card in 2005.
    mEv_send_event_letters(0);
    EXPECT_EQ(in_box(1), 4);
}
