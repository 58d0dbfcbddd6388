// A letter written in the running play scene with the pad alone: the
// inventory's paper, the write command, the address book, the on-screen
// keyboard (stick and A, a kana's row first; R for a space), START, the edit-end check, and the
// stored letter's bytes.
#include "menu_bench.h"

#include "player_records/m_private.h"
#include "submenu/m_address_ovl.h"
#include "submenu/m_board_ovl.h"
#include "submenu/m_editor_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "villagers/m_npc_record_types.h"
#include "player_records/m_private_types.h"

extern mTG_tag_word mTG_tag_word_tegamiwokaku;

namespace {

using menu_bench::MenuBench;

class LetterOnPlay : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (s32 p = 0; p < PLAYER_NUM; p++) mPr_ClearPersonalID(&common_data.save.save.private_info[p].personal_id);
        set_name(&priv()->personal_id, "Anna  ", 0xF000);
        set_name(&common_data.save.save.private_info[1].personal_id, "Bob   ", 0xF001);
        priv()->mail_header_common.state = 255;
        for (Animal_info& a : common_data.save.save.animals) std::memset(&a.id, 0xFF, sizeof(a.id));
        common_data.field_type = 0;
    }
    void TearDown() override {
        gamePT->mcon.magnitude = 0.0f;
        for (s32 p = 0; p < PLAYER_NUM; p++) mPr_ClearPersonalID(&common_data.save.save.private_info[p].personal_id);
        close_bench();
    }
    static void set_name(Personal_id* id, const char* name, u16 player_id) {
        std::memcpy(id->player_name, name, PLAYER_NAME_LEN);
        std::memcpy(id->land_name, "Town  ", LAND_NAME_LEN);
        id->player_id = player_id;
        id->land_id = 0x3001;
    }
    bool at(s32 kind, s32 status) {
        return ovl() != nullptr && submenu()->current_menu_kind == kind && ovl()->menu_info[kind].proc_status == status;
    }
    void until(s32 kind, s32 status, s32 limit = 80) {
        for (s32 i = 0; i < limit && !at(kind, status); i++) frame();
    }
    void press(u16 button, s32 settle = 1) {
        frame(button);
        for (s32 i = 0; i < settle; i++) frame();
    }
    // The stick held in a direction of the keyboard (0 right, 0x4000 up).
    void stick(s16 angle, f32 magnitude = 1.0f) {
        gamePT->mcon.angle = angle;
        gamePT->mcon.magnitude = magnitude;
    }
    Tag_Overlay* tag() { return ovl()->tag_ovl; }
};

TEST_F(LetterOnPlay, WriteAddressTypeWithThePadAndFinish) {
    priv()->pockets[2] = 0x2000 + 64 * 1 + 7;  // two sheets of paper 7
    Mail* mail = &priv()->mailbox[0];

    // The inventory, its cursor on the paper, A: the paper's commands.
    mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, 0, 0);
    until(mSM_OVL_INVENTORY, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_INVENTORY, mSM_OVL_PROC_PLAY));
    for (s32 i = 0; i < 20; i++) frame();
    Tag_Window& cursor = tag()->tags[0];
    cursor.table = mTG_TABLE_ITEM;
    cursor.col = 2;
    cursor.row = 0;
    for (s32 i = 0; i < 20; i++) frame();
    press(BUTTON_A, 20);
    ASSERT_EQ(tag()->sel_tag, 1);
    const Tag_Window& commands = tag()->tags[1];
    const mTG_label_row& words = mTG_label_table[commands.kind];
    s32 write_row = -1;
    for (s32 i = 0; i < words.count; i++) {
        if (words.words[i] == &mTG_tag_word_tegamiwokaku) write_row = i;
    }
    ASSERT_GE(write_row, 0) << "the paper offers writing";
    for (s32 i = 0; i < write_row; i++) {
        stick(-0x4000);  // the stick moves down the list
        frame();
        stick(0, 0.0f);
        frame();
    }
    ASSERT_EQ(commands.row, write_row);
    press(BUTTON_A);

    // The board opens on the first free letter with the address book: the
    // other player is the first name.
    until(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_ADDRESS, mSM_OVL_PROC_PLAY));
    EXPECT_EQ(ovl()->board_ovl->mail, mail);
    press(BUTTON_A);
    press(BUTTON_A);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY));
    Edit_Overlay* ed = ovl()->editor_ovl;
    for (s32 i = 0; i < 10; i++) frame();  // the address book hands the input over

    // Two keys by the stick and A, a space by R, one more key.
    std::vector<u16> typed;
    auto key = [&](s16 angle) {
        stick(angle);
        frame();
        if (mED_get_now_code(ed) < 0) {
            // A kana page: A takes the consonant row first, then the vowel.
            press(BUTTON_A);
            stick(0, 0.0f);
            frame();
            stick(angle);
            frame();
        }
        const s32 code = mED_get_now_code(ed);
        ASSERT_GE(code, 0);
        typed.push_back(static_cast<u16>(code));
        press(BUTTON_A);
        stick(0, 0.0f);
        frame();
    };
    key(0);       // right
    key(0x4000);  // up
    press(BUTTON_R);
    typed.push_back(' ');
    key(0x7FFF);  // left (down would turn the page)
    press(BUTTON_START);

    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY));
    press(BUTTON_A);
    for (s32 i = 0; i < 6; i++) frame();
    press(BUTTON_A);  // "finished"
    // Back in the inventory.
    until(mSM_OVL_INVENTORY, mSM_OVL_PROC_PLAY, 200);
    EXPECT_TRUE(at(mSM_OVL_INVENTORY, mSM_OVL_PROC_PLAY));

    // The stored letter, byte for byte.
    EXPECT_EQ(mail->type, 1);
    EXPECT_EQ(mail->paper, 7);
    EXPECT_EQ(std::memcmp(mail->to.personal_id.player_name, "Bob   ", 6), 0);
    EXPECT_EQ(std::memcmp(mail->from.personal_id.player_name, "Anna  ", 6), 0);
    const u8 header[MAIL_HEADER_LEN] = {10, 195, 28, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(std::memcmp(mail->header, header, sizeof(header)), 0);
    ASSERT_EQ(typed.size(), 4u);
    std::vector<u8> body(MAIL_BODY_LEN, ' ');
    for (size_t i = 0; i < typed.size(); i++) body[i] = static_cast<u8>(typed[i]);
    EXPECT_EQ(std::vector<u8>(mail->body, mail->body + MAIL_BODY_LEN), body);
    std::vector<u8> footer(MAIL_FOOTER_LEN, ' ');
    const u8 closing[6] = {'A', 'n', 'n', 'a', 96, 124};
    std::memcpy(footer.data(), closing, sizeof(closing));
    EXPECT_EQ(std::vector<u8>(mail->footer, mail->footer + MAIL_FOOTER_LEN), footer);
    EXPECT_EQ(priv()->pockets[2], 0x2000 + 7) << "one sheet used";
}

}  // namespace
