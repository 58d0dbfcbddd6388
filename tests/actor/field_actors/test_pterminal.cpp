// The post office terminal: where the player must stand, the talk's paths
// that end in the message for a missing handheld, and letter cards with a
// scripted card table: a card with its own letter keeps what it says except
// what no letter may hold, and a card delivers once per day.
#include "actor_fixture.h"
#include "actor/field_actors/ac_pterminal.h"
#include "actor/field_actors/link_neighbours.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "villagers/m_mail.h"

#include <cstring>
#include <set>
#include <string>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace actor_test;

// The card table as a test scripts it, in place of the link's own for the
// whole program (the link's tables have a program of their own): by default
// no card is known.
namespace card_script {
s32 letter_no = -1;
s32 save_idx = -1;
std::set<s32> received;
}  // namespace card_script
s32 mEA_animal_scanla_info_to_letter_no(u16) { return card_script::letter_no; }
s32 mEA_animal_scanla_info_to_save_idx(u16) { return card_script::save_idx; }
s32 mEA_CheckLetterScanla(s32 bit) { return card_script::received.count(bit) ? 1 : 0; }
void mEA_SetLetterScanla(s32 bit) { card_script::received.insert(bit); }

namespace {

constexpr s32 kNormal = 2;

TEST(PterminalRules, PlayerStandsAtTheTerminalFacingIt) {
    struct Case {
        f32 x, z;
        u16 facing;
        s32 ok;
    } cases[] = {
        {95.0f, 220.0f, 0xC000, 1}, {90.0f, 220.0f, 0xC000, 0},  // right of x 90 only
        {100.0f, 220.0f, 0xC000, 1}, {104.0f, 220.0f, 0xC000, 0},  // within 43 of (60, 220)
        {95.0f, 240.0f, 0xC000, 1}, {95.0f, 250.0f, 0xC000, 0},
        {95.0f, 220.0f, 0xB000, 1}, {95.0f, 220.0f, 0xAFFF, 0}, {95.0f, 220.0f, 0xCFFF, 1},
        {95.0f, 220.0f, 0xD000, 0}, {95.0f, 220.0f, 0x4000, 0},
    };
    for (const Case& c : cases) {
        const xyz_t pos = {c.x, 0.0f, c.z};
        EXPECT_EQ(aPT_player_at_terminal(&pos, (s16)c.facing), c.ok) << c.x << " " << c.z << " " << c.facing;
    }
}

class PterminalTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aPT_PROFILE_ID].profile = &actor_profile_245;
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        std::memcpy(common_data.now_private->personal_id.player_name, "ALICE ", 6);
        common_data.player_no = 0;
        common_data.save.save.house_arrange = 0;
        mMl_clear_mail_box(common_data.save.save.homes[0].mailbox, MAIL_BOX_NUM);
        card_script::letter_no = -1;
        card_script::save_idx = -1;
        card_script::received.clear();
        t_ = reinterpret_cast<Pterminal_actor*>(
            Actor_info_make_actor(info(), play(), aPT_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        w()->main_index = kNormal;
        w()->at_continue = 1;
        w()->continue_msg_num = -1;
    }
    void TearDown() override {
        w()->main_index = 0;
        common_data.now_private = nullptr;
        PlayFixture::TearDown();
    }
    Msg_window* w() { return mMsg_Get_base_window_p(); }
    Pterminal_actor* t_ = nullptr;
};

TEST_F(PterminalTest, WithoutAHandheldTheTalkEndsInItsMessage) {
    struct Case {
        const char* what;
        s32 choice;
        bool full;
        s32 first, shown, last;
    } cases[] = {
        {"read a card", 0, false, 15865, 15855, 15859},
        {"send the reader", 1, false, 15858, 15858, 15859},
        {"quit", 2, false, 15852, 0, 15852},
        {"mailbox full", 0, true, 15853, 0, 15853},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mMl_clear_mail_box(common_data.save.save.homes[0].mailbox, MAIL_BOX_NUM);
        if (c.full) {
            for (Mail& m : common_data.save.save.homes[0].mailbox) m.type = 0;
        }
        aPT_Setup(t_, play(), aPT_STATE_FIRST_QUESTION);
        mChoice_Get_base_window_p()->chose_num = c.choice;
        w()->lock_continue = 0;
        t_->counter = 0;
        // The state functions run while the terminal's talk runs.
        auto step = [&] { aPT_state_main(t_, play()); };
        step();
        EXPECT_EQ(w()->continue_msg_num, c.first);
        w()->msg_num = c.shown;
        s32 frames = 0;
        while (t_->state != aPT_STATE_WAIT && frames < 400) {
            step();
            frames++;
        }
        EXPECT_EQ(t_->state, aPT_STATE_WAIT);
        EXPECT_EQ(w()->continue_msg_num, c.last);
        EXPECT_EQ(w()->lock_continue, 0);
        if (c.shown != 0) {
            // The probe gives up after 120 frames; the message waits for 60.
            EXPECT_GE(frames, 120);
            EXPECT_GE(t_->counter, aPT_CONNECT_FRAMES);
        }
        step();  // waiting ends the link and frees the menus
        EXPECT_EQ(play()->submenu.shutter_lock_label, 0);
    }
}

std::string text(const u8* p, s32 n) { return std::string(reinterpret_cast<const char*>(p), (size_t)n); }

std::vector<u8> own_letter_card(u8 name_pos, u16 present) {
    std::vector<u8> card(aPT_CARD_SIZE, 0);
    card[0] = 0x40;
    card[1] = 0x01;
    std::memcpy(card.data() + 2, "BOBBY ", 6);
    card[8] = 7;
    card[9] = name_pos;
    std::memcpy(card.data() + 10, "Dear you! ", 10);
    std::memset(card.data() + 20, 'b', 96);
    std::memcpy(card.data() + 116, "from Bobby      ", 16);
    card[132] = (u8)(present >> 8);
    card[133] = (u8)present;
    return card;
}

TEST_F(PterminalTest, OwnLetterCardKeepsWhatALetterMayHold) {
    card_script::letter_no = -2;
    card_script::save_idx = 17;
    struct Case {
        const char* what;
        u8 name_pos;
        u16 present;
        bool control;
        u8 want_pos;
        u16 want_present;
    } cases[] = {
        {"plain", 4, 0x2100, false, 4, 0x2100},
        {"name position past the header", 200, 0x2100, false, 10, 0x2100},
        {"name position at the end", 10, 0x2100, false, 10, 0x2100},
        {"unknown present", 4, 0x21FF, false, 4, 0},
        {"control codes in the body", 4, 0x2100, true, 4, 0x2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card_script::received.clear();
        mMl_clear_mail_box(common_data.save.save.homes[0].mailbox, MAIL_BOX_NUM);
        std::vector<u8> card = own_letter_card(c.name_pos, c.present);
        if (c.control) {
            card[20] = mFont_CONTROL;
            card[21] = 0;  // a code with no arguments
        }
        Mail mail{};
        ASSERT_EQ(aPT_SendMail(card.data(), &mail), 1);
        EXPECT_EQ(mail.header_name_pos, c.want_pos);
        EXPECT_EQ(mail.present, c.want_present);
        EXPECT_EQ(mail.paper, 7);
        EXPECT_EQ(text(mail.header, 10), "Dear you! ");
        EXPECT_EQ(text(mail.from.personal_id.player_name, 6), "BOBBY ");
        EXPECT_EQ(text(mail.to.personal_id.player_name, 6), "ALICE ");
        for (s32 i = 0; i < MAIL_BODY_LEN && i < 96; i++) ASSERT_NE(mail.body[i], mFont_CONTROL) << i;
        EXPECT_EQ(mail.body[0], 'b');
        // A stripped code leaves the text shorter, blanks after it.
        EXPECT_EQ(mail.body[95], c.control ? ' ' : 'b');
        EXPECT_EQ(std::memcmp(&common_data.save.save.homes[0].mailbox[0], &mail, sizeof(Mail)), 0);
    }
}

TEST_F(PterminalTest, OneLetterPerCardAndDay) {
    card_script::letter_no = -2;
    card_script::save_idx = 3;
    const std::vector<u8> card = own_letter_card(4, 0x2100);
    EXPECT_EQ(aPT_SendMail(card.data(), nullptr), 1);
    EXPECT_EQ(aPT_SendMail(card.data(), nullptr), 0);
    EXPECT_EQ(mMl_count_use_mail_space(common_data.save.save.homes[0].mailbox, MAIL_BOX_NUM), 1);
    card_script::received.clear();  // the next day
    EXPECT_EQ(aPT_SendMail(card.data(), nullptr), 1);
    // An unknown card and a full mailbox deliver nothing.
    card_script::received.clear();
    card_script::letter_no = -1;
    EXPECT_EQ(aPT_SendMail(card.data(), nullptr), 0);
    card_script::letter_no = -2;
    for (Mail& m : common_data.save.save.homes[0].mailbox) m.type = 0;
    EXPECT_EQ(aPT_SendMail(card.data(), nullptr), 0);
}

}  // namespace
