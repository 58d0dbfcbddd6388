// Message text: the 8/9-bit text forms, numbers as text, code sizes and tags;
// the string, choice and letter loaders on a synthetic disc against the
// fixture builder's expected bytes; damaged and missing archives; and the
// message window driven frame by frame.
#include "actors/m_clip.h"
#include "actor/field_actors/ac_handover_item.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../static/Kervane/heap_arena.h"
#include "../../static/Kervane/map_disc.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/kervwrap.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "camera_events/m_demo.h"
#include "message/m_font.h"
#include "frame/graph.h"
#include "frame/THA_GA.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "villagers/m_npc.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"
#include "ko_module_fixture.h"
#include "frame/boot_neighbours.h"
#include "frame/play_neighbours.h"
#include "pi_test.h"
#include "pc_data_objects.h"
#include "sdk/mtx.h"
#include "villagers/m_npc_record_types.h"

namespace {

using Bytes = std::vector<u8>;

Bytes from_hex(const std::string& h) {
    Bytes b;
    for (size_t i = 0; i + 1 < h.size(); i += 2) b.push_back(static_cast<u8>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

Bytes bytes(const u8* p, size_t n) { return Bytes(p, p + n); }
Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// ---- text helpers

TEST(MessageText, NineBitFormRoundTripsForEveryLength) {
    for (s32 n = 0; n <= 300; n++) {
        std::vector<u16> codes(n);
        for (s32 i = 0; i < n; i++) codes[i] = static_cast<u16>((i * 37 + n) % 512);
        const bool wide = n > 0 && std::any_of(codes.begin(), codes.end(), [](u16 c) { return c > 255; });
        const s32 size = wide ? mTxt_9bit_size(n) : n;
        ASSERT_EQ(mTxt_9bit_size(n), 2 + 9 * (n / 8) + (n % 8 ? 1 + n % 8 : 0));
        Bytes out(size + 4, 0xEE);
        ASSERT_EQ(mTxt_conv_9or8bit(codes.data(), out.data(), n, size), wide ? 1 : 0) << n;
        EXPECT_EQ(out[size], 0xEE) << "nothing written past the text, n=" << n;
        if (size > 0) {
            EXPECT_EQ(mTxt_conv_9or8bit(codes.data(), out.data(), n, size - 1), -1) << n;
        }
        std::vector<u16> back(n + 1, 0xBEEF);
        mTxt_conv_16bit(out.data(), back.data(), n);
        for (s32 i = 0; i < n; i++) ASSERT_EQ(back[i], codes[i]) << "n=" << n << " i=" << i;
        EXPECT_EQ(back[n], 0xBEEF);
    }
    EXPECT_NE(mTxt_get_first_buff(), mTxt_get_second_buff());
}

TEST(MessageText, NameFilterBlanksOnlyCodeLeadBytes) {
    // A record's name may hold any byte; only the two that open a code in
    // the window are blanked, every glyph (low bytes included) stays.
    u8 name[8] = {'A', 0x7F, 0x05, 0x80, 0x00, 0xFF, 0x7E, 0x81};
    mMsg_filter_free_str(name, 7);
    const u8 want[8] = {'A', 0x20, 0x05, 0x20, 0x00, 0xFF, 0x7E, 0x81};
    EXPECT_EQ(0, std::memcmp(name, want, sizeof(want)));
    mMsg_filter_free_str(nullptr, 4);  // no text, nothing to do
    mMsg_filter_free_str(name, -1);
    EXPECT_EQ(0, std::memcmp(name, want, sizeof(want)));
}

TEST(MessageText, NumbersAsText) {
    const struct {
        s32 length;
        u32 value;
        s32 digits, cut_left, zero_fill, commas;
        const char* want;
        s32 ret;
    } cases[] = {
        {6, 42, 6, 0, 0, 0, "    42", 6},
        {6, 42, 6, 0, 1, 0, "000042", 6},
        {8, 1234567, 8, 0, 0, 1, "1,234,567", 8},  // only the last 8 characters fit
        {9, 1234567, 9, 0, 0, 1, "1,234,567", 9},
        {9, 1234567, 9, 1, 0, 1, "1,234,567", 9},
        {8, 99, 8, 1, 0, 0, "99      ", 2},
        {8, 1000, 8, 1, 0, 1, "1,000   ", 5},
        {4, 0, 4, 1, 0, 0, "0   ", 1},
        {4, 123456, 4, 0, 0, 0, "3456", 4},
        {3, 7, 9, 0, 0, 0, "  7", 3},  // more digits than the buffer: the buffer is the field
        {6, 5, 3, 0, 0, 0, "xxx  5", 6},
    };
    for (const auto& c : cases) {
        u8 buf[16];
        std::memset(buf, 'x', sizeof buf);
        const s32 got = mFont_UnintToString(buf, c.length, c.value, c.digits, c.cut_left, c.zero_fill, c.commas);
        const std::string want = c.want;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), c.length), want.substr(want.size() - c.length))
            << c.value;
        EXPECT_EQ(got, c.ret) << c.value;
        EXPECT_EQ(buf[c.length], 'x') << "never past the buffer";
    }
    const u8 padded[] = {'a', 'b', ' ', ' '};
    EXPECT_EQ(mMsg_Get_Length_String(padded, 4), 2);
    EXPECT_EQ(mMsg_Get_Length_String(padded, 0), 0);
}

TEST(MessageText, CodeSizesTagsAndRuby) {
    const struct {
        Bytes code;
        s32 size;
    } cases[] = {
        {{'a'}, 1},
        {{0x7F, mMsg_CODE_END}, 2},
        {{0x7F, mMsg_CODE_ORDER, 1, 2, 3, 4}, mMsg_CODE_SIZE_ORDER},
        {{0x7F, mMsg_CODE_FRIENDSHIP}, mMsg_CODE_SIZE_FRIENDSHIP},
        {{0x7F, 200}, 2},  // unknown codes count as their two bytes
        {{0x80, 9, 1, 0, 5}, 9},
        {{0x80, 0, 1}, 2},  // a tag claiming no size still moves on
    };
    for (const auto& c : cases) EXPECT_EQ(mFont_CodeSize_get(c.code.data()), c.size) << int(c.code[0]);
    EXPECT_EQ(mFont_CodeSize_get_n(Bytes{0x80, 40, 1}.data(), 3), 3) << "bounded by what is left";
    EXPECT_EQ(mFont_char_save_data_check_unshort(127) + mFont_char_save_data_check_unshort(128), 2);
    EXPECT_EQ(mFont_char_save_data_check_unshort('a'), 0);

    const u8 kanji[] = {0x80, 7, 1, 0, 5, 6, 10};
    EXPECT_EQ(mFont_Get_TagGroup(kanji), 1);
    EXPECT_EQ(mFont_Get_TagId(kanji), 5);
    s32 level = -1, mode = -1;
    mFontTag_get_KanjiCom(kanji, &level, &mode);
    EXPECT_EQ(level, 6);
    EXPECT_EQ(mode, 10);

    u8 ruby_text[] = {'A', 0x80, 8, 255, 0, 2, 2, 'r', 'u', 'B', 'C', 'D'};
    mFontTag_Ruby ruby;
    mFontTag_Get_Ruby(ruby_text + 1, &ruby);
    EXPECT_EQ(ruby.size, 8);
    EXPECT_EQ(ruby.base_count, 2);
    EXPECT_EQ(ruby.reading_ofs, 6);
    EXPECT_EQ(ruby.reading_len, 2);
    const s32 n = mFont_Change_RubyToKana(ruby_text, sizeof ruby_text);
    EXPECT_EQ(bytes(ruby_text, n), text("AruD"));
}

TEST(MessageText, WidthsFollowTheWidthTable) {
    u8 saved[256];
    std::memcpy(saved, mFont_width_table, sizeof saved);
    for (s32 c = 0; c < 256; c++) mFont_width_table[c] = static_cast<u8>(8 + c % 8);
    const Bytes s = {'a', 'b', 0x7F, mMsg_CODE_END, 'c'};
    const s32 want = (8 + 'a' % 8) + (8 + 'b' % 8) + (8 + 'c' % 8);
    EXPECT_EQ(mFont_GetStringWidth(s.data(), s.size(), 0), want);
    EXPECT_EQ(mFont_GetStringWidth2(s.data(), s.size(), 0), want) << "adds 0.75 then truncates";
    const u16 w[] = {'a', 300};
    EXPECT_EQ(mFont_GetStringWidthW(w, 2, 0), 8 + 'a' % 8 + mFont_CELL_W);
    EXPECT_FLOAT_EQ(mFont_GetCodeWidthF(0x7F, 0), 0.0f);
    std::memcpy(mFont_width_table, saved, sizeof saved);
}

// ---- the synthetic disc

class MessageDisc : public testing::Test {
protected:
    void SetUp() override {
        arena.root->becomeSystemHeap();
        ASSERT_NE(ZKRAram::create(0x100000, 0x200000, 8, 8, 8), nullptr);
        ZKRFileLoader::sCurrentVolume = nullptr;
        mMsg_data_clear();
    }
    void TearDown() override {
        onHeap([] { ZW_Cleanup(); });
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        ZKRDecomp::sDecompObject = nullptr;
        map_disc::close_disc();
        mMsg_data_clear();
    }
    void onHeap(const std::function<void()>& f) {
        ZKRHeap::sCurrentHeap = arena.root;
        f();
        ZKRHeap::sCurrentHeap = nullptr;
    }
    // The synthetic disc (damaged as asked), mounted; mount_msg false leaves
    // the message archive off.
    void openDisc(const std::vector<std::string>& extra = {}, bool mount_msg = true) {
        std::vector<std::string> args = {"arc", "--disc", "game.iso"};
        args.insert(args.end(), extra.begin(), extra.end());
        map_disc::reset_disc();
        ASSERT_EQ(pi_test::run_tool_once("make_msg_archive.py", args), 0);
        ASSERT_EQ(pc_disc_init(), 1);
        testing::internal::CaptureStdout();
        onHeap([&] {
            ZW_Init2();
            ZW_Init3();
            if (mount_msg) ZW_Init4();
        });
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStderr();
        mMsg_aram_init2();
        mMsg_aram_init();
        report = testing::internal::GetCapturedStderr();
    }
    std::vector<std::vector<std::string>> expected() {
        std::ifstream f("arc/expected.txt");
        std::vector<std::vector<std::string>> rows;
        std::string line;
        while (std::getline(f, line)) {
            std::istringstream is(line);
            std::vector<std::string> row;
            std::string w;
            while (is >> w) row.push_back(w);
            rows.push_back(row);
        }
        return rows;
    }

    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x800000};
    std::string report;
};

TEST_F(MessageDisc, LoadersGiveTheExpectedBytes) {
    openDisc();
    EXPECT_EQ(report, "");
    EXPECT_EQ(mMsg_colour_count, 3);
    EXPECT_EQ(mMsg_colour_table[1], 0x00FF00FFu);
    const u8 tom[] = {'T', 'o', 'm'};
    const u8 apple[] = {'a', 'p', 'p', 'l', 'e'};
    mHandbill_Set_free_str(0, tom, 3);
    mHandbill_Set_free_str_art(1, apple, 5, 2);
    mHandbill_Set_free_str(20, apple, 5);  // out of range: ignored
    const auto rows = expected();
    ASSERT_GE(rows.size(), 12u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0] + " " + r[1]);
        const s32 n = std::stoi(r[1]);
        if (r[0] == "string") {
            u8 buf[80];
            std::memset(buf, 0xEE, sizeof buf);
            mString_Load_StringFromRom(buf, 66, n);
            EXPECT_EQ(bytes(buf, 66), from_hex(r[2]));
            EXPECT_EQ(buf[66], 0xEE);
        } else if (r[0] == "choice") {
            u8 buf[66];
            mChoice_Load_ChoseStringFromRom(mChoice_Get_base_window_p(), buf, n, nullptr);
            EXPECT_EQ(bytes(buf, 66), from_hex(r[2]));
        } else if (r[0] == "letter") {
            u8 header[14 + 1], body[110 + 1], footer[20 + 1];
            header[14] = body[110] = footer[20] = 0xEE;
            s32 pos = -9;
            mHandbill_Load_HandbillFromRom(header, &pos, footer, body, n);
            EXPECT_EQ(bytes(header, 14), from_hex(r[2]));
            EXPECT_EQ(pos, std::stoi(r[3]));
            EXPECT_EQ(bytes(body, 110), from_hex(r[4]));
            EXPECT_EQ(bytes(footer, 20), from_hex(r[5]));
            EXPECT_EQ(header[14] & body[110] & footer[20], 0xEE) << "the fixed sizes hold";
        } else if (r[0] == "letterz") {
            u8 header[14], body[110], footer[20];
            mHandbillz_Info info = {header, 14, body, 110, footer, 20, n, {0, 1, 2}, 0, -9};
            EXPECT_EQ(mHandbillz_load(&info), 1);
            EXPECT_EQ(bytes(header, 14), from_hex(r[2]));
            EXPECT_EQ(info.name_pos, std::stoi(r[3]));
            EXPECT_EQ(bytes(body, 110), from_hex(r[4]));
            EXPECT_EQ(bytes(footer, 20), from_hex(r[5]));
        }
    }
    u8 buf[66];
    EXPECT_EQ(mString_Load_YearStringFromRom(buf, 2026), 7);
    EXPECT_EQ(bytes(buf, 7), text("2026 yr"));
    EXPECT_EQ(mString_Load_MonthStringFromRom(buf, 3), 3);
    EXPECT_EQ(bytes(buf, 3), text("Mar"));
    EXPECT_EQ(mString_Load_MonthStringFromRom(buf, 13), 0);
    EXPECT_EQ(mString_Load_DayStringFromRom(buf, 21), 4);
    EXPECT_EQ(bytes(buf, 4), text("21th"));
    Msg_window* w = mMsg_Get_base_window_p();
    EXPECT_EQ(mMsg_ChangeMsgData(w, 22327), 1);
    EXPECT_EQ(mMsg_ChangeMsgData(w, 22328), 0);
    EXPECT_EQ(mMsg_ChangeMsgData(w, -1), 0);
    EXPECT_EQ(mMsg_Get_msg_num(w), 22327);
    mMsg_request_main_forceoff();
}

TEST_F(MessageDisc, DamagedAndMissingArchivesAnswerNothing) {
    for (const char* kind : {"cut", "past", "oversize"}) {
        SCOPED_TRACE(kind);
        openDisc({"--hostile", kind});
        Msg_window* w = mMsg_Get_base_window_p();
        mMsg_request_main_forceoff();
        EXPECT_EQ(mMsg_ChangeMsgData(w, 10), 0);
        EXPECT_EQ(mMsg_request_main_appear(w, nullptr, 10), 0);
        EXPECT_TRUE(mMsg_Check_MainHide(w));
        onHeap([] { ZW_Cleanup(); });
        map_disc::close_disc();
        mMsg_data_clear();
    }
    openDisc({}, false);
    EXPECT_NE(report.find("msg.bin is missing"), std::string::npos) << report;
    testing::internal::CaptureStderr();
    mMsg_aram_init2();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported once";
    Msg_window* w = mMsg_Get_base_window_p();
    EXPECT_EQ(mMsg_ChangeMsgData(w, 10), 0);
    u8 buf[66];
    mString_Load_StringFromRom(buf, 66, 20);
    EXPECT_EQ(bytes(buf, 12), text("plain string")) << "the script archive is still there";
}

// ---- the window, frame by frame

constexpr u16 A = BUTTON_A, B = BUTTON_B, NONE = 0;

class Talk : public MessageDisc {
protected:
    void SetUp() override {
        MessageDisc::SetUp();
        openDisc();
        mMsg_ct(nullptr);
        w = mMsg_Get_base_window_p();
        for (s32 r = 0; r < 10; r++)
            for (s32 c = 0; c < 10; c++) mDemo_Set_OrderValue(r, c, 0);
    }
    void TearDown() override {
        mMsg_request_main_forceoff();
        MessageDisc::TearDown();
    }
    // Runs frames with these presses; the main state after each.
    std::vector<s32> run(const std::vector<u16>& presses) {
        std::vector<s32> states;
        for (u16 p : presses) {
            mMsg_window_frame(w, p);
            states.push_back(w->main_index);
        }
        return states;
    }
    std::vector<s32> idle(s32 n) { return run(std::vector<u16>(n, NONE)); }
    std::string page() { return std::string(reinterpret_cast<char*>(w->page), w->typed); }
    // Opens on msg and runs until it has appeared.
    void open(s32 msg, Actor* speaker = nullptr) {
        ASSERT_EQ(mMsg_request_main_appear(w, speaker, msg), 1);
        EXPECT_TRUE(w->show);
        idle(8);
        ASSERT_EQ(w->main_index, 2);
    }
    Msg_window* w = nullptr;
};

// A talk whose message the disc leaves empty still opens its window, and
// says once which message it looked for and who was speaking.
TEST_F(Talk, AnEmptyMessageIsNamedWithItsSpeaker) {
    Actor villager{};
    villager.fg_name = 0xE000;
    static Animal_info record{};
    memcpy(record.id.name, "E\x1F ~\x7F ", 6);
    Npc_actor resident{};
    resident.actor.part = ACTOR_PART_NPC;
    resident.actor.fg_name = 0xE001;
    resident.animal_info = &record;
    struct Case {
        Actor* speaker;
        s32 msg;
        std::string line;
    };
    const Case cases[] = {
        {nullptr, 10, ""},
        {nullptr, 40, "[PC] talk: no message 40 on the disc; the window stays empty\n"},
        // Its name as the villager records give it, printable bytes only:
        // with no records, the game's no-name name, whose first five bytes
        // are the game's own characters outside ASCII.
        {&villager, 41, "[PC] talk: ?????B (E000) has no message 41 on the disc; the window stays empty\n"},
        // A record's name: a control byte and DEL shown as '?', a space and
        // '~' as they are, the trailing space left out.
        {&resident.actor, 42, "[PC] talk: E? ~? (E001) has no message 42 on the disc; the window stays empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        testing::internal::CaptureStderr();
        open(c.msg, c.speaker);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        mMsg_request_main_forceoff();
    }
}

TEST_F(Talk, PlainMessageTypesEndsAndCloses) {
    ASSERT_EQ(mMsg_request_main_appear(w, nullptr, 10), 1);
    EXPECT_EQ(mMsg_Get_msg_num(w), 10);
    EXPECT_EQ(idle(9), (std::vector<s32>{1, 1, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(page(), "He");
    EXPECT_TRUE(mMsg_Check_MainNormal(w));
    EXPECT_FALSE(mMsg_Check_MainNormalContinue(w));
    EXPECT_EQ(idle(3), (std::vector<s32>{2, 3, 3}));
    EXPECT_EQ(page(), "Hello");
    EXPECT_EQ(idle(2), (std::vector<s32>{3, 3})) << "the end waits for a button";
    EXPECT_EQ(run({B}), (std::vector<s32>{4}));
    EXPECT_TRUE(mMsg_Check_MainDisappear(w));
    idle(8);
    EXPECT_TRUE(mMsg_Check_MainHide(w));
    EXPECT_TRUE(mMsg_Check_main_hide(w));
    EXPECT_FALSE(w->show);
    EXPECT_EQ(mMsg_Get_msg_num(w), -1);
}

TEST_F(Talk, ContinueCodeFollowsTheRequests) {
    const struct {
        const char* name;
        std::function<void(Msg_window*)> set;
        std::vector<u16> presses;
        std::vector<s32> states;
        s32 msg_after;
    } cases[] = {
        {"button, continue message", [](Msg_window* w) { mMsg_Set_continue_msg_num(w, 10); }, {NONE, A, NONE},
         {2, 2, 2}, 10},
        {"no continue message closes", [](Msg_window* w) { mMsg_Set_continue_msg_num(w, -1); }, {A}, {4}, 11},
        {"continue number out of range closes", [](Msg_window* w) { mMsg_Set_continue_msg_num(w, 40000); }, {A},
         {4}, 11},
        {"cancel closes", [](Msg_window* w) {
             mMsg_Set_continue_msg_num(w, 10);
             mMsg_Set_CancelNormalContinue(w);
         }, {A}, {4}, 11},
        {"locked stays", [](Msg_window* w) {
             mMsg_Set_continue_msg_num(w, 10);
             mMsg_Set_LockContinue(w);
         }, {A, A, B}, {2, 2, 2}, 11},
        {"force next needs no button", [](Msg_window* w) {
             mMsg_Set_continue_msg_num(w, 10);
             mMsg_Set_ForceNext(w);
         }, {NONE}, {2}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mMsg_request_main_forceoff();
        open(11);
        idle(2);
        ASSERT_TRUE(mMsg_Check_MainNormalContinue(w));
        c.set(w);
        EXPECT_EQ(run(c.presses), c.states);
        EXPECT_EQ(mMsg_Get_msg_num(w), c.msg_after);
    }
    // Unlocking lets the next button through.
    mMsg_request_main_forceoff();
    open(11);
    idle(2);
    mMsg_Set_continue_msg_num(w, 10);
    mMsg_Set_LockContinue(w);
    run({A});
    EXPECT_EQ(mMsg_Get_msg_num(w), 11);
    mMsg_Unset_LockContinue(w);
    run({A});
    EXPECT_EQ(mMsg_Get_msg_num(w), 10);
    // A continue message set by the text itself.
    mMsg_request_main_forceoff();
    open(21);
    idle(1);
    ASSERT_TRUE(mMsg_Check_MainNormalContinue(w));
    run({A});
    EXPECT_EQ(mMsg_Get_msg_num(w), 10);
}

// A talk that reaches a continue stop with no message to go on to, or with
// one the archive does not hold, ends there with one line, idling where its
// owner asked for that (whoever waits for its end goes on) and else closing.
TEST_F(Talk, AContinueWithNothingAfterItEndsTheTalkWithOneLine) {
    const struct {
        const char* name;
        s32 next;
        bool idling;
        s32 state;
        const char* line;
    } cases[] = {
        {"none, idling asked", -1, true, 8, "[PC] talk: message 11 goes on to no message; the talk ends\n"},
        {"none", -1, false, 4, "[PC] talk: message 11 goes on to no message; the talk ends\n"},
        {"one past the archive, idling asked", 30000, true, 8,
         "[PC] talk: message 11 goes on to message 30000, which the disc does not hold; the talk ends\n"},
        {"the next one there", 10, true, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mMsg_request_main_forceoff();
        if (c.idling) mMsg_Set_idling_req(w);
        open(11);
        idle(2);
        ASSERT_TRUE(mMsg_Check_MainNormalContinue(w));
        mMsg_Set_continue_msg_num(w, c.next);
        const s32 verbose = g_pc_verbose;
        g_pc_verbose = 1;
        testing::internal::CaptureStdout();
        run({A});
        const std::string said = testing::internal::GetCapturedStdout();
        g_pc_verbose = verbose;
        EXPECT_EQ(w->main_index, c.state);
        EXPECT_EQ(mMsg_Check_idling_now(w) != 0, c.state == 8);
        EXPECT_NE(said.find(c.line), std::string::npos) << said;
        if (*c.line == 0) {
            EXPECT_EQ(said.find("[PC] talk:"), std::string::npos) << said;
        }
    }
}

// A message that goes on by the answer a choice wrote to the order table:
// answers 1 and 2 name their messages, the third none (its own text goes
// on), and no answer at all goes on in it too.
TEST_F(Talk, AnAnswerJumpGoesToTheAnswersMessage) {
    const struct {
        u16 answer;
        s32 msg;
        const char* page;
    } cases[] = {{1, 10, "Hello"}, {2, 20, "pg"}, {3, 32, "n"}, {0, 32, "n"}, {7, 32, "n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        mMsg_request_main_forceoff();
        mDemo_Set_OrderValue(4, 9, c.answer);
        open(32);
        idle(6);
        EXPECT_EQ(mMsg_Get_msg_num(w), c.msg);
        EXPECT_EQ(page(), c.page);
    }
}

TEST_F(Talk, ChoiceAnswersWithAAndB) {
    const struct {
        const char* name;
        void (*flags)(mChoice*);
        std::vector<u16> presses;
        s32 chose;
        s32 state_after;
    } cases[] = {
        {"A on the second row", nullptr, {BUTTON_DDOWN, A}, 1, 2},
        {"B takes the last", nullptr, {B}, 2, 2},
        {"B ignored with no_b", mChoice_no_b_set, {B, BUTTON_DUP, A}, 2, 2},
        {"B closes with no_b_close", mChoice_no_b_close_set, {B}, -1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mMsg_request_main_forceoff();
        mChoice* cw = mChoice_Get_base_window_p();
        mDemo_Set_OrderValue(4, 9, 0);
        open(12);
        idle(3);
        ASSERT_EQ(mChoice_check_main_index(cw), 1);
        if (c.flags) c.flags(cw);
        idle(4);
        ASSERT_TRUE(mChoice_check_main_normal(cw));
        EXPECT_EQ(cw->count, 3);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(cw->text[2]), cw->len[2]), "Maybe");
        EXPECT_FLOAT_EQ(cw->scale, 1.0f);
        EXPECT_EQ(mChoice_Get_ChoseNum(cw), -1);
        run(c.presses);
        EXPECT_EQ(mChoice_Get_ChoseNum(cw), c.chose);
        EXPECT_EQ(w->main_index, c.state_after);
        EXPECT_EQ(cw->no_b | cw->no_b_close, 0) << "flags reset when the choice closes";
        if (c.chose >= 0) {
            EXPECT_EQ(mDemo_Get_OrderValue(4, 9), c.chose + 1);
            EXPECT_TRUE(mMsg_Check_MainNormalContinue(w));
        }
        mChoice_Clear_ChoseNum(cw);
        EXPECT_EQ(mChoice_Get_ChoseNum(cw), -1);
    }
}

// A talk's owner may leave answers for a question it never asked (the quest
// manager hands over its choices after every step); a text that names its
// own answers asks with those alone, however many the owner left.
TEST_F(Talk, ATextsOwnAnswersReplaceTheOwnersUnshownOnes) {
    mChoice* cw = mChoice_Get_base_window_p();
    for (s32 left : {1, 2, 6}) {
        SCOPED_TRACE(left);
        mMsg_request_main_forceoff();
        const Bytes chat = text("Chat");
        const u8* t[6] = {};
        s32 l[6] = {};
        for (s32 i = 0; i < left; i++) {
            t[i] = chat.data();
            l[i] = 4;
        }
        // Given while an earlier line of the talk waits at its continue.
        open(11);
        idle(4);
        ASSERT_TRUE(mMsg_Check_MainNormalContinue(w));
        mMsg_Set_continue_msg_num(w, 12);
        mChoice_Set_choice_data(cw, t[0], l[0], t[1], l[1], t[2], l[2], t[3], l[3], t[4], l[4], t[5], l[5]);
        ASSERT_EQ(cw->count, left);
        run({A});
        idle(7);
        ASSERT_TRUE(mChoice_check_main_normal(cw));
        ASSERT_EQ(cw->count, 3);
        const char* answers[] = {"Yes", "No", "Maybe"};
        for (s32 i = 0; i < 3; i++)
            EXPECT_EQ(std::string(reinterpret_cast<char*>(cw->text[i]), cw->len[i]), answers[i]);
        run({A});
        EXPECT_EQ(mDemo_Get_OrderValue(4, 9), 1) << "the first of its own answers";
        mChoice_Clear_ChoseNum(cw);
    }
    // A text that names more answers than the window holds asks with six.
    mMsg_request_main_forceoff();
    open(33);
    idle(7);
    ASSERT_TRUE(mChoice_check_main_normal(cw));
    EXPECT_EQ(cw->count, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cw->text[5]), cw->len[5]), "Maybe");
    EXPECT_EQ(cw->len[5], 5) << "the seventh wrote nothing past the sixth";
}

TEST_F(Talk, ChoiceDataAndTouchRows) {
    mChoice* cw = mChoice_Get_base_window_p();
    Bytes long_text(80, 'L');
    mChoice_Set_choice_data(cw, text("one").data(), 3, long_text.data(), 80, text("x").data(), 0, text("y").data(), 1,
                            nullptr, 0, nullptr, 0);
    EXPECT_EQ(cw->count, 2) << "a length of 0 ends the list";
    EXPECT_EQ(cw->len[1], 66);
    cw->centre_x = 160;
    cw->centre_y = 120;
    cw->offset_x = 100;
    cw->offset_y = 50;
    cw->scale = 1.0f;
    // left 100, top 50, width 120, rows of 16 from top - 2.
    const struct {
        f32 x, y;
        s32 row;
    } cases[] = {{100, 48, 0}, {219, 61, 0}, {150, 47, -1}, {150, 63, 0}, {150, 64, 1}, {150, 79, 1}, {150, 80, -1},
                  {99, 55, -1}, {220, 55, -1}};
    for (const auto& c : cases) EXPECT_EQ(mChoice_touch_row(cw, c.x, c.y), c.row) << c.x << "," << c.y;
    cw->scale = mChoice_CLOSED_SCALE;
    EXPECT_EQ(mChoice_touch_row(cw, 123, 55), 0) << "closed: 24 wide";
    EXPECT_EQ(mChoice_touch_row(cw, 124, 55), -1);
    cw->centre_x = mChoice_BASE_X;  // the window's own place again
    cw->centre_y = mChoice_BASE_Y;
}

TEST_F(Talk, InsertedStringsOrdersAndCodes) {
    mMsg_Set_free_str_art(w, 1, text("apple").data(), 5, 2);
    mMsg_Set_item_str_art(w, 0, text("a very long items").data(), 17, 3);
    mMsg_Set_free_str_cl(w, 5, text("red").data(), 3, 0xFF0000FF);
    mMsg_Set_free_str_cl(w, 3, text("z").data(), 1, 0x12345678);
    mMsg_Set_free_str(w, 20, text("no").data(), 2);
    mMsg_Set_free_str(w, -1, text("no").data(), 2);
    mMsg_Set_mail_str(w, 0, Bytes(70, 'm').data(), 70);
    EXPECT_EQ(w->item_str[0].len, 16);
    EXPECT_EQ(w->mail_str[0].len, 64);
    EXPECT_EQ(w->free_str[5].colour, 0xFF0000FFu);
    EXPECT_EQ(w->free_str[3].colour, 0u) << "only slots 1, 2, 5 and 12 carry a colour";
    open(13);
    run({A});
    EXPECT_EQ(page(), "I have an apple and the a very long item.red" + std::string(64, 'm'));
    EXPECT_EQ(w->main_index, 3);

    mMsg_request_main_forceoff();
    open(14);
    idle(3);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 2);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 0), 7);
    EXPECT_EQ(mDemo_Get_OrderValue(9, 9), 0) << "writes outside rows and columns 0-9 are dropped";
    EXPECT_EQ(w->look_at_speaker, 1);

    const struct {
        s32 msg;
        std::vector<u16> presses;
        std::string page;
        s32 state;
    } cases[] = {
        {17, {NONE, NONE, NONE, NONE}, "ab", 2},  // the pause holds the text
        {17, {NONE, NONE, NONE, NONE, NONE, NONE}, "abcd", 2},
        {20, {NONE, NONE, NONE}, "pg", 2},        // the page waits for a button
        {20, {NONE, NONE, A, NONE}, "two", 3},
        {22, {NONE, NONE, NONE}, "abc", 3},       // no end code: ends where it stops
        {15, {NONE, NONE}, "", 3},                // a jump to itself gives up
        {16, {A}, "Hello", 3},
        {19, {A}, "Z!", 3},                       // the player reads the kanji level
        {28, {A}, "q", 3},                        // no quest manager: nothing inserted
        {29, {A}, "Hello", 3},
        {30, {A}, "u", 3},
        {27, {A}, "/Ivra", 3},                    // no player yet; the town
    };
    std::memcpy(common_data.save.save.land_name, "Ivra  ", 6);
    Private_info* const kept_player = common_data.now_private;
    common_data.now_private = nullptr;  // no player yet, whatever ran before
    mFont_kanji_level = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        mMsg_request_main_forceoff();
        open(c.msg);
        run(c.presses);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(w->main_index, c.state);
    }
    common_data.now_private = kept_player;
    mFont_kanji_level = 0;
    mMsg_request_main_forceoff();
    open(19);
    run({A});
    EXPECT_EQ(page(), "xy!") << "a reader below the level sees the reading";
}

// In Korean mode a particle after an inserted name suits the name's last
// syllable, though the particle is typed from the message after the name.
TEST_F(Talk, KoreanParticleAfterAnInsertedName) {
    using ko_module_fixture::codes;
    const std::vector<u8> module = ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {},
                                                             ko_module_fixture::section7());
    const struct {
        bool korean;
        std::string name, page;
    } cases[] = {
        {true, codes(u"갈가"), codes(u"갈가는") + "!"},  // ends in a vowel
        {true, codes(u"갈"), codes(u"갈은") + "!"},      // ends in ㄹ: kept
        {true, "3", "3" + codes(u"은") + "!"},          // 삼 ends in ㅁ
        {true, "2", "2" + codes(u"는") + "!"},          // 이 ends in a vowel
        {true, "A", "A" + codes(u"은") + "!"},          // no syllable: kept
        {false, codes(u"갈가"), codes(u"갈가은") + "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        pc_ko_mode_reset();
        if (c.korean) pc_ko_init_module(module.data(), module.size());
        mMsg_request_main_forceoff();
        mMsg_Set_free_str(w, 0, reinterpret_cast<const u8*>(c.name.data()), static_cast<s32>(c.name.size()));
        open(31);
        run({A});
        EXPECT_EQ(page(), c.page);
    }
    pc_ko_mode_reset();
}

// An item string keeps up to 16 characters (a password line whole), cuts
// the rest and blanks whatever a longer earlier text left behind; a slot
// outside 0-4 changes nothing.
TEST_F(Talk, ItemStringWidth) {
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    const std::string blank(16, ' ');
    const struct {
        const char* text;
        s32 length;
        s32 len;
        std::string str;
    } cases[] = {
        {"apple     ", 10, 10, "apple" + std::string(11, ' ')},  // an item name
        {"ABCDEFGHIJKLMNOP", 16, 16, sixteen},                     // a password line
        {"ABCDEFGHIJKLMNOPQ", 17, 16, sixteen},
        {"ab", 2, 2, "ab" + std::string(14, ' ')},
        {"ab", 0, 0, blank},
        {nullptr, 5, 0, blank},
        {"ab", -1, 0, blank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        mMsg_Set_item_str(w, 4, reinterpret_cast<const u8*>(c.text), c.length);
        EXPECT_EQ(w->item_str[4].len, c.len);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(w->item_str[4].str), sizeof w->item_str[4].str), c.str);
    }
    mMsg_Set_item_str(w, 0, text(sixteen.c_str()).data(), 16);
    mMsg_Set_mail_str(w, 0, text("mail").data(), 4);
    const Bytes before = bytes(reinterpret_cast<const u8*>(w), sizeof *w);
    for (s32 slot : {-1, 5}) mMsg_Set_item_str(w, slot, text("zz").data(), 2);
    EXPECT_TRUE(bytes(reinterpret_cast<const u8*>(w), sizeof *w) == before) << "slots -1 and 5 are no slots";
}

TEST_F(Talk, ColoursAndLines) {
    open(24);
    run({A});
    EXPECT_EQ(page(), "abc\xCD" "d");
    EXPECT_EQ(bytes(w->page_colour, 5), (Bytes{2, 2, 0, 0, 0}));
}

TEST_F(Talk, IdlingAndWaits) {
    open(10);
    mMsg_Set_idling_req(w);
    run({A, A});
    EXPECT_TRUE(mMsg_Check_idling_now(w));
    EXPECT_EQ(mMsg_ChangeMsgData(w, 16), 1);
    EXPECT_TRUE(mMsg_Check_MainNormal(w));
    mMsg_request_main_forceoff();
    EXPECT_TRUE(mMsg_Check_MainHide(w));

    for (s32 type : {1, 2}) {
        SCOPED_TRACE(type);
        mMsg_request_main_forceoff();
        open(10);
        idle(1);
        ASSERT_EQ(page(), "He");
        if (type == 1) mMsg_request_main_disappear_wait_type1(w);
        else mMsg_request_main_disappear_wait_type2(w);
        EXPECT_FALSE(mMsg_Check_not_series_main_wait(w));
        EXPECT_EQ(idle(8).back(), 6);
        EXPECT_TRUE(mMsg_Check_main_wait(w));
        EXPECT_FALSE(w->show);
        if (type == 1) mMsg_request_main_appear_wait_type1(w);
        else mMsg_request_main_appear_wait_type2(w, 7);
        EXPECT_EQ(w->main_index, 7);
        idle(8);
        EXPECT_TRUE(mMsg_Check_MainNormal(w));
        EXPECT_TRUE(mMsg_Check_not_series_main_wait(w));
        EXPECT_EQ(page(), type == 1 ? "He" : "") << "type 2 starts the message again";
    }
    mMsg_request_main_appear_wait_type2(w, 3);
    EXPECT_EQ(w->main_index, 2) << "ignored outside the wait";
    mMsg_request_main_disappear(w);
    EXPECT_TRUE(mMsg_Check_MainDisappear(w));
}

// The talks that idle at their end ask the idle window to close and wait,
// then go on once it waits; a hidden or closing window stays as it is.
TEST_F(Talk, AnIdleWindowClosesIntoTheWait) {
    for (s32 type : {1, 2}) {
        SCOPED_TRACE(type);
        mMsg_request_main_forceoff();
        open(10);
        mMsg_Set_idling_req(w);
        run({A, A});
        ASSERT_TRUE(mMsg_Check_idling_now(w));
        if (type == 1) mMsg_request_main_disappear_wait_type1(w);
        else mMsg_request_main_disappear_wait_type2(w);
        EXPECT_EQ(w->main_index, 5);
        EXPECT_EQ(idle(8).back(), 6);
        EXPECT_TRUE(mMsg_Check_main_wait(w));
        EXPECT_FALSE(w->show);
        EXPECT_FALSE(mMsg_Check_idling_now(w));
    }
    const struct {
        const char* what;
        s32 state;
    } untouched[] = {{"hidden", 0}, {"closing", 4}, {"waiting", 6}};
    for (const auto& c : untouched) {
        SCOPED_TRACE(c.what);
        mMsg_request_main_forceoff();
        open(10);
        if (c.state == 4) mMsg_request_main_disappear(w);
        if (c.state == 6) {
            mMsg_request_main_disappear_wait_type1(w);
            idle(8);
        }
        if (c.state == 0) mMsg_request_main_forceoff();
        ASSERT_EQ(w->main_index, c.state);
        mMsg_request_main_disappear_wait_type1(w);
        EXPECT_EQ(w->main_index, c.state);
    }
}

TEST_F(Talk, IdleRequestMadeBeforeTheWindowOpensHolds) {
    // A talk's set-up asks for the idle before the demo opens the window.
    mMsg_Set_idling_req(w);
    open(10);
    run({A, A});
    EXPECT_TRUE(mMsg_Check_idling_now(w));
    // Every way of closing drops the request: the next talk closes at its end.
    for (s32 way : {0, 1}) {
        SCOPED_TRACE(way);
        mMsg_request_main_forceoff();
        open(10);
        mMsg_Set_idling_req(w);
        if (way == 0) {
            mMsg_request_main_forceoff();
        } else {
            mMsg_request_main_disappear(w);
            idle(8);
        }
        ASSERT_TRUE(mMsg_Check_MainHide(w));
        open(10);
        run({A, A});
        EXPECT_FALSE(mMsg_Check_idling_now(w));
        EXPECT_TRUE(mMsg_Check_MainDisappear(w));
    }
}

TEST_F(Talk, VoicesOfTypedText) {
    Actor* speaker = reinterpret_cast<Actor*>(&arena);  // only its presence matters here
    const u8 a = 'a', space = ' ', esc = 0x7F;
    open(10, speaker);
    EXPECT_EQ(mMsg_voice_letter(w, &a, -1), 0);
    EXPECT_EQ(mMsg_voice_letter(w, &space, -1), mMsg_VOICE_LETTER_NONE);
    EXPECT_EQ(mMsg_voice_letter(w, &esc, -1), -1);
    EXPECT_EQ(mMsg_sound_voice_get(300), -1);
    mMsg_sound_set_voice_click(w);
    EXPECT_EQ(mMsg_voice_letter(w, &a, -1), mMsg_VOICE_LETTER_CLICK);
    mMsg_sound_set_voice_silent(w, 1);
    EXPECT_EQ(mMsg_sound_voice_mode(w), mMsg_VOICE_SILENT);
    EXPECT_EQ(mMsg_voice_letter(w, &a, -1), -1);
    mMsg_sound_unset_voice_silent(w, 1);
    EXPECT_EQ(mMsg_voice_letter(w, &a, -1), 0);
    w->speaker = nullptr;
    EXPECT_EQ(mMsg_voice_letter(w, &a, -1), -1) << "no speaker, no voice";

    const struct {
        f32 scale;
        u8 size;
    } sizes[] = {{1.0f, 32}, {2.0f, 64}, {0.5f, 16}, {0.0f, 1}, {20.0f, 255}};
    for (const auto& s : sizes) EXPECT_EQ(mMsg_voice_size(s.scale), s.size) << s.scale;

    EXPECT_FALSE(mMsg_check_sound_shasho(w));
    mMsg_request_main_forceoff();
    open(13743, speaker);
    EXPECT_TRUE(mMsg_check_sound_shasho(w));
    EXPECT_EQ(w->voice_spec, mMsg_VOICE_SPEC_CONDUCTOR);
    mMsg_request_main_forceoff();
    open(23, speaker);
    run({A});
    EXPECT_EQ(mMsg_sound_voice_mode(w), mMsg_VOICE_CLICK) << "the text's own voice code";
}

TEST(MessageWindow, ExistsBeforeAnyTalk) {
    Msg_window* w = mMsg_Get_base_window_p();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(&w->choice, mChoice_Get_base_window_p());
    EXPECT_EQ(mMsg_Check_give_item(w), 0);
}

TEST(MessageWindow, AnItemIsInHandWhileTheHandOverHasAHolder) {
    Msg_window* w = mMsg_Get_base_window_p();
    HandOverItem_clip clip{};
    Actor holder{};
    CLIP(CLIP_HAND_OVER_ITEM) = &clip;
    EXPECT_EQ(mMsg_Check_give_item(w), 0);
    clip.holder = &holder;
    EXPECT_EQ(mMsg_Check_give_item(w), 1);
    CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
    EXPECT_EQ(mMsg_Check_give_item(w), 0);
}

}  // namespace

namespace {

// A line drawn into the font list: one texture rectangle per visible code,
// from the code's cell of the font texture, at the line's positions.
TEST(MessageFont, LineIsOneRectanglePerCode) {
    static Graph graph;
    static Gfx list[256];
    graph = Graph{};
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    Game game{};
    game.graph = &graph;
    const u8 line[] = {'A', 'b', ' ', 0x7F, mMsg_CODE_END, 'c'};
    const f32 width = mFont_SetLineStrings(&game, line, sizeof line, 10, 20, 30, 10.0f, 20.0f, 1.0f, 1.0f, 255, 0, 0, 0);
    EXPECT_FLOAT_EQ(width, 32.0f) << "three 8-pixel codes and a space";
    const Gfx* end = THA_GA_getHeadPtr(&graph.font_thaga);
    std::vector<const Gfx*> rects;
    u64 prim = 0;
    for (const Gfx* g = list; g < end; g++) {
        if ((g->w0 >> 24) == 0xE4) rects.push_back(g);
        if ((g->w0 >> 24) == 0xFA) prim = g->w1;
        if ((g->w0 >> 24) == 0xFD) {
            EXPECT_EQ(g->w1, gfx_addr(FONT_tex_font2));
        }
    }
    EXPECT_EQ(prim, 0x0A141EFFu);
    const struct {
        u8 code;
        f32 x;
    } want[] = {{'A', 10}, {'b', 18}, {'c', 34}};
    ASSERT_EQ(rects.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        const Gfx* r = rects[i];
        SCOPED_TRACE(want[i].code);
        EXPECT_EQ((r->w1 >> 12) & 0xFFF, static_cast<u32>(want[i].x * 4)) << "left in quarter pixels";
        EXPECT_EQ(r->w1 & 0xFFF, 80u);
        EXPECT_EQ((r->w0 >> 12) & 0xFFF, static_cast<u32>((want[i].x + 24) * 4));
        EXPECT_EQ(r->w0 & 0xFFF, 208u);
        EXPECT_EQ(r[1].w1 >> 16, (want[i].code % 16) * 24u * 32u) << "cell column";
        EXPECT_EQ(r[1].w1 & 0xFFFF, (want[i].code / 16) * 32u * 32u) << "cell row";
        EXPECT_EQ(r[2].w1, 0x04000400u) << "one texel a pixel";
    }
    // At scale 2 the cells double and the steps halve.
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    EXPECT_FLOAT_EQ(mFont_SetLineStrings(&game, line, 1, 0, 0, 0, 0.0f, 0.0f, 2.0f, 2.0f, 255, 0, 0, 0), 16.0f);
    for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++)
        if ((g->w0 >> 24) == 0xE4) {
            EXPECT_EQ(g[2].w1, 0x02000200u);
        }
    // Without a graph nothing is drawn, but the width is still given.
    Game bare{};
    EXPECT_FLOAT_EQ(mFont_SetLineStrings(&bare, line, 2, 0, 0, 0, 0, 0, 1, 1, 255, 0, 0, 0), 16.0f);
}

// Where each character of a line lands: a single-byte code's cell moved left
// by its offset (the game's table, or in Korean mode the Korean module's
// own), a Korean pair one full cell from the glyph cache with no offset, a
// pair without a glyph only room. 8-bit and 16-bit lines alike.
TEST(MessageFont, OffsetsMoveCellsAndKoreanPairsAreOneGlyph) {
    static Graph graph;
    static Gfx list[256];
    Game game{};
    game.graph = &graph;
    struct Rect {
        s32 ulx, lrx;
        u32 s, t;
    };
    auto rects = [&] {
        std::vector<Rect> out;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++)
            if ((g->w0 >> 24) == 0xE4)
                out.push_back({static_cast<s32>(g->w1 >> 12 & 0xFFF), static_cast<s32>(g->w0 >> 12 & 0xFFF),
                               static_cast<u32>(g[1].w1 >> 16), static_cast<u32>(g[1].w1 & 0xFFFF)});
        return out;
    };
    auto cell_s = [](s32 cell) { return static_cast<u32>(cell % 16 * 24 * 32); };
    auto cell_t = [](s32 cell) { return static_cast<u32>(cell / 16 * 32 * 32); };
    const std::string pair = ko_module_fixture::code(u'갈');
    const u8 lead = static_cast<u8>(pair[0]), trail = static_cast<u8>(pair[1]);
    // The dictionary code's first two bytes: a pair past the last glyph.
    const u8 no_glyph[2] = {0x96, 0xF6};
    s8 saved[256];
    std::memcpy(saved, mFont_offset_table, sizeof saved);
    std::memset(mFont_offset_table, 0, sizeof mFont_offset_table);
    mFont_offset_table['A'] = 3;
    mFont_offset_table['b'] = -2;
    mFont_offset_table[lead] = 5;
    std::vector<u8> module =
        ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {}, ko_module_fixture::section7());
    const size_t offsets_at = 64 + 8 * 8 + 32192;
    module[offsets_at + 'A'] = 2;
    module[offsets_at + 'b'] = 0xFF;  // -1
    module[offsets_at + lead] = 7;
    module[offsets_at + trail] = 0;
    const struct {
        const char* what;
        bool korean;
        std::vector<u16> line;
        f32 x, width;
        std::vector<Rect> want;  // quarter pixels; cells by code, -1 the pair's
    } cases[] = {
        {"the game's offsets", false, {'A', 'b', ' ', 'A'}, 10, 32,
         {{28, 124, cell_s('A'), cell_t('A')}, {80, 176, cell_s('b'), cell_t('b')},
          {124, 220, cell_s('A'), cell_t('A')}}},
        {"bytes of a pair outside Korean mode are two codes", false, {'A', lead, trail}, 10, 24,
         {{28, 124, cell_s('A'), cell_t('A')}, {52, 148, cell_s(lead), cell_t(lead)},
          {104, 200, cell_s(trail), cell_t(trail)}}},
        {"the Korean module's offsets; a pair one cell", true, {'A', lead, trail, 'b'}, 10, 40,
         {{32, 128, cell_s('A'), cell_t('A')}, {72, 168, 0, 0}, {172, 268, cell_s('b'), cell_t('b')}}},
        {"a pair without a glyph is only room", true, {no_glyph[0], no_glyph[1], 'b'}, 10, 32,
         {{140, 236, cell_s('b'), cell_t('b')}}},
        // 16-bit text only: the first pictograph code is room, and it does
        // not lead a pair with the byte after it.
        {"a pictograph before a pair's second byte", true, {256, trail, 'b'}, 10, 40,
         {{136, 232, cell_s(trail), cell_t(trail)}, {172, 268, cell_s('b'), cell_t('b')}}},
        // Moved left of the screen: the rectangle starts at 0, its texels
        // as far into the cell.
        {"cut at the screen's edge", false, {'A'}, 1, 8, {{0, 88, cell_s('A') + 2 * 32, cell_t('A')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pc_ko_mode_reset();
        if (c.korean) pc_ko_init_module(module.data(), module.size());
        ASSERT_EQ(g_pc_ko_mode != 0, c.korean);
        std::vector<u8> bytes8(c.line.begin(), c.line.end());
        const bool wide_only = c.line[0] >= 256;
        for (s32 wide = wide_only ? 1 : 0; wide < 2; wide++) {
            SCOPED_TRACE(wide ? "16-bit" : "8-bit");
            graph = Graph{};
            THA_GA_ct(&graph.font_thaga, list, sizeof list);
            const s32 n = static_cast<s32>(c.line.size());
            const f32 width = wide ? mFont_SetLineStringsW(&game, c.line.data(), n, 1, 2, 3, c.x, 20, 1, 1, 255, 0, 0, 0)
                                   : mFont_SetLineStrings(&game, bytes8.data(), n, 1, 2, 3, c.x, 20, 1, 1, 255, 0, 0, 0);
            EXPECT_FLOAT_EQ(width, c.width);
            if (wide) {
                EXPECT_EQ(mFont_GetStringWidthW(c.line.data(), n, 0), static_cast<s32>(c.width));
            }
            const auto got = rects();
            ASSERT_EQ(got.size(), c.want.size());
            for (size_t i = 0; i < got.size(); i++) {
                SCOPED_TRACE(i);
                Rect want = c.want[i];
                if (c.korean && want.s == 0 && want.t == 0) {
                    // The glyph cache's cell of the pair (asked again: a hit).
                    const s32 cell = pc_ko_glyph_slot(pc_ko_glyph_index(reinterpret_cast<const u8*>(pair.data())));
                    want.s = cell_s(cell);
                    want.t = cell_t(cell);
                }
                EXPECT_EQ(got[i].ulx, want.ulx);
                EXPECT_EQ(got[i].lrx, want.lrx);
                EXPECT_EQ(got[i].s, want.s);
                EXPECT_EQ(got[i].t, want.t);
            }
        }
    }
    pc_ko_mode_reset();
    std::memcpy(mFont_offset_table, saved, sizeof saved);
}

// The font textures and tables are writable data objects the relocation map
// may fill, each whole.
TEST(MessageFont, FontDataIsRegisteredWritable) {
    const struct {
        const char* name;
        const void* addr;
        u32 size;
    } objects[] = {
        {"font2", FONT_tex_font2, sizeof FONT_tex_font2},       {"font1", FONT_tex_font1, sizeof FONT_tex_font1},
        {"marks", FONT_tex_marks, sizeof FONT_tex_marks},       {"widths", mFont_width_table, sizeof mFont_width_table},
        {"offsets", mFont_offset_table, sizeof mFont_offset_table},
        {"window frame", mMsg_window_tex, sizeof mMsg_window_tex},
    };
    for (const auto& o : objects) {
        SCOPED_TRACE(o.name);
        PCDataObject found{};
        ASSERT_TRUE(pc_data_object_find(o.addr, o.size, &found));
        EXPECT_EQ(found.addr, o.addr);
        EXPECT_EQ(found.size, o.size);
        EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u);
        EXPECT_FALSE(pc_data_object_find(o.addr, u64{o.size} + 1, nullptr)) << "one byte past the object";
    }
}

// The font projection and the model stack: list 1 is the font list, any
// other the opaque list; the projection is the text space's ortho matrix.
TEST(MessageFont, MatrixAndModeCommands) {
    static Graph graph;
    static Gfx font[64], opaque[64];
    for (s32 mode : {1, 0}) {
        SCOPED_TRACE(mode);
        graph = Graph{};
        THA_GA_ct(&graph.font_thaga, font, sizeof font);
        THA_GA_ct(&graph.polygon_opaque_thaga, opaque, sizeof opaque);
        mFont_SetMatrix(&graph, mode);
        mFont_SetMode(&graph, mode);
        mFont_UnSetMatrix(&graph, mode);
        THA_GA* used = mode == 1 ? &graph.font_thaga : &graph.polygon_opaque_thaga;
        THA_GA* other = mode == 1 ? &graph.polygon_opaque_thaga : &graph.font_thaga;
        const Gfx* list = mode == 1 ? font : opaque;
        EXPECT_EQ(THA_GA_getHeadPtr(other), mode == 1 ? opaque : font) << "the other list untouched";
        const s32 n = static_cast<s32>(THA_GA_getHeadPtr(used) - list);
        ASSERT_GE(n, 4);
        EXPECT_EQ(list[0].w0, 0xDA380007u) << "load projection";
        EXPECT_EQ(list[1].w0, 0xDA380002u) << "load model, push";
        EXPECT_EQ(list[n - 1].w0, 0xD8380002u) << "pop model";
        EXPECT_EQ(list[n - 1].w1, 64u);
        TarnMtx want, ident;
        mFont_CulcOrthoMatrix(&want);
        guMtxIdent(&ident);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(list[0].w1), &want, sizeof want), 0);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(list[1].w1), &ident, sizeof ident), 0);
        bool other_modes = false, combine = false;
        for (s32 i = 2; i < n - 1; i++) {
            other_modes |= list[i].w0 == 0xE200001Cu && list[i].w1 == 0x00504240u;
            combine |= (list[i].w0 >> 24) == 0xFC;
        }
        EXPECT_TRUE(other_modes && combine) << "the text render mode between";
    }
    mFont_SetMatrix(nullptr, 1);  // no graph: nothing, no crash
}

// Marks and 16-bit lines are rectangles like 8-bit lines: cell, place,
// colour and scale checked case by case.
TEST(MessageFont, MarksAndWideLinesAreRectangles) {
    static Graph graph;
    static Gfx list[256];
    Game game{};
    game.graph = &graph;
    struct Rect {
        u32 ulx, uly, lrx, lry, s, t, steps;
    };
    auto rects = [&](u64* image, u32* image_word, u64* prim) {
        std::vector<Rect> out;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++) {
            const u32 op = g->w0 >> 24;
            if (op == 0xFD) *image = g->w1, *image_word = static_cast<u32>(g->w0);
            if (op == 0xFA) *prim = g->w1;
            if (op == 0xE4)
                out.push_back({static_cast<u32>(g->w1 >> 12) & 0xFFF, static_cast<u32>(g->w1) & 0xFFF,
                               static_cast<u32>(g->w0 >> 12) & 0xFFF, static_cast<u32>(g->w0) & 0xFFF,
                               static_cast<u32>(g[1].w1 >> 16),
                               static_cast<u32>(g[1].w1) & 0xFFFF, static_cast<u32>(g[2].w1)});
        }
        return out;
    };
    const struct {
        s32 mark;
        f32 x, y, scale;
        u32 ulx, uly, lrx, lry, steps;
    } marks[] = {
        {2, 10, 20, 1, 40, 80, 136, 208, 0x04000400u},
        {0, 0, 0, 2, 0, 0, 192, 256, 0x02000200u},
        {4, 100.5f, 7.25f, 0.5f, 402, 29, 450, 93, 0x08000800u},
    };
    for (const auto& c : marks) {
        SCOPED_TRACE(c.mark);
        graph = Graph{};
        THA_GA_ct(&graph.font_thaga, list, sizeof list);
        mFont_SetMarkChar(&game, c.mark, 1, 2, 3, 4, c.x, c.y, c.scale, c.scale, 0, 0);
        u64 image = 0, prim = 0;
        u32 word = 0;
        const auto r = rects(&image, &word, &prim);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(image, gfx_addr(FONT_tex_marks[c.mark]));
        EXPECT_EQ(word & 0x3FF, 23u) << "24 texels wide";
        EXPECT_EQ((word >> 10) & 0xFF, 7u) << "32 texels high";
        EXPECT_EQ(prim, 0x01020304u);
        EXPECT_EQ(r[0].ulx, c.ulx);
        EXPECT_EQ(r[0].uly, c.uly);
        EXPECT_EQ(r[0].lrx, c.lrx);
        EXPECT_EQ(r[0].lry, c.lry);
        EXPECT_EQ(r[0].s, 0u);
        EXPECT_EQ(r[0].t, 0u);
        EXPECT_EQ(r[0].steps, c.steps);
    }
    for (s32 bad : {-1, 5}) {
        THA_GA_ct(&graph.font_thaga, list, sizeof list);
        mFont_SetMarkChar(&game, bad, 1, 2, 3, 4, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(THA_GA_getHeadPtr(&graph.font_thaga), list) << bad;
    }
    // A 16-bit line: ordinary codes from their cells, a space and a
    // pictograph (full cell, nothing drawn) only move on.
    const u16 wide[] = {'A', ' ', 300, 0x41 + 16};
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    const f32 width = mFont_SetLineStringsW(&game, wide, 4, 90, 10, 130, 30, 108, 1, 1, 255, 0, 0, 0);
    EXPECT_FLOAT_EQ(width, 8 + 8 + 24 + 8);
    u64 image = 0, prim = 0;
    u32 word = 0;
    const auto r = rects(&image, &word, &prim);
    EXPECT_EQ(image, gfx_addr(FONT_tex_font2));
    EXPECT_EQ(prim, 0x5A0A82FFu);
    ASSERT_EQ(r.size(), 2u);
    const struct {
        u32 code, x;
    } want[] = {{'A', 30}, {0x51, 70}};
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(want[i].code);
        EXPECT_EQ(r[i].ulx, want[i].x * 4);
        EXPECT_EQ(r[i].uly, 108u * 4);
        EXPECT_EQ(r[i].s, (want[i].code % 16) * 24u * 32u);
        EXPECT_EQ(r[i].t, (want[i].code / 16) * 32u * 32u);
        EXPECT_EQ(r[i].steps, 0x04000400u);
    }
}

}  // namespace

namespace {

// The window draws its frame, then its page line by line and, while
// choosing, the choice window's frame and the choices with a marker before
// the chosen row; hidden, it draws nothing.
TEST_F(Talk, DrawShowsThePageAndTheChoices) {
    static Graph graph;
    static Gfx list[512];
    static Game_play play;
    graph = Graph{};
    play.game.graph = &graph;
    struct Rect {
        u32 ulx, uly, lrx, lry, st, steps;
    };
    // The rectangles drawn from the frame image and from the other images
    // (the font), in quarter pixels.
    auto rects = [&](bool frames) {
        std::vector<Rect> out;
        u64 image = 0;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++) {
            if ((g->w0 >> 24) == 0xFD) image = g->w1;
            if ((g->w0 >> 24) == 0xE4 && (image == gfx_addr(mMsg_window_tex)) == frames)
                out.push_back({static_cast<u32>(g->w1 >> 12) & 0xFFF, static_cast<u32>(g->w1) & 0xFFF,
                               static_cast<u32>(g->w0 >> 12) & 0xFFF, static_cast<u32>(g->w0) & 0xFFF,
                               static_cast<u32>(g[1].w1), static_cast<u32>(g[2].w1)});
        }
        return out;
    };
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    mMsg_Draw(&play);
    EXPECT_TRUE(rects(false).empty() && rects(true).empty()) << "hidden";
    open(24);
    run({A});
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    mMsg_Draw(&play);
    const auto page = rects(false);
    ASSERT_EQ(page.size(), 4u) << "a, b, c, then d on the next line";
    EXPECT_EQ(page[0].ulx, page[3].ulx);
    EXPECT_EQ(page[3].uly, page[0].uly + 16 * 4);
    // The frame: 16 left of the text and 8 above it, 288 x 80, the whole
    // 64 x 32 image stretched over it, drawn before the text.
    const auto frame = rects(true);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].ulx, page[0].ulx - 16 * 4);
    EXPECT_EQ(frame[0].uly, page[0].uly - 8 * 4);
    EXPECT_EQ(frame[0].lrx - frame[0].ulx, 288u * 4);
    EXPECT_EQ(frame[0].lry - frame[0].uly, 80u * 4);
    EXPECT_EQ(frame[0].st, 0u);
    EXPECT_EQ(frame[0].steps, static_cast<u32>(1024 * 64 / 288) << 16 | static_cast<u32>(1024 * 32 / 80));
    const Gfx* first_frame_rect = list;
    while ((first_frame_rect->w0 >> 24) != 0xE4) first_frame_rect++;
    EXPECT_EQ(first_frame_rect->w1 & 0xFFF, frame[0].uly) << "the frame comes first, under the text";

    mMsg_request_main_forceoff();
    open(12);
    idle(7);
    ASSERT_TRUE(mChoice_check_main_normal(&w->choice));
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    mMsg_Draw(&play);
    EXPECT_EQ(rects(false).size(), 4u + 1 + 3 + 2 + 5) << "Pick, the marker, Yes, No, Maybe";
    // The open choice window's frame, 120 wide, three rows and 8 high, from
    // 4 above its first row: above the screen's top it is cut there and its
    // image starts that far in.
    const auto frames = rects(true);
    ASSERT_EQ(frames.size(), 2u);
    const mChoice& cw = w->choice;
    const f32 top = cw.centre_y + cw.offset_y - 120.0f - 4.0f;
    EXPECT_EQ(frames[1].lrx - frames[1].ulx, 120u * 4);
    EXPECT_EQ(frames[1].lry, static_cast<u32>((top + 56.0f) * 4));
    if (top < 0.0f) {
        EXPECT_EQ(frames[1].uly, 0u);
        EXPECT_EQ(frames[1].st & 0xFFFF, static_cast<u32>(-top * 32.0f / 56.0f * 32.0f));
    } else {
        EXPECT_EQ(frames[1].uly, static_cast<u32>(top * 4));
        EXPECT_EQ(frames[1].st, 0u);
    }
    // Placement markers (no-ops the graphics layer reads): the message
    // window's, the choice window's before its frame, the full screen's last.
    auto markers = [&]() {
        std::vector<u32> out;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++) {
            if (g->w0 == 0 && (g->w1 & ~0xFull) == 0xAC5710) out.push_back(static_cast<u32>(g->w1 - 0xAC5710));
        }
        return out;
    };
    EXPECT_EQ(markers(), (std::vector<u32>{3, 4, 0}));
    // In the upright layout of full touch the answers are touch buttons: the
    // game's choice window is not drawn, the page still is.
    const PCSettings saved = g_pc_settings;
    const s32 ww = g_pc_window_w, wh = g_pc_window_h;
    g_pc_settings.touch_controls = 2;
    g_pc_window_w = 720;
    g_pc_window_h = 1280;
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    mMsg_Draw(&play);
    EXPECT_EQ(rects(false).size(), 4u) << "Pick only";
    EXPECT_EQ(rects(true).size(), 1u) << "the message window's frame only";
    EXPECT_EQ(markers(), (std::vector<u32>{3, 0}));
    g_pc_settings = saved;
    g_pc_window_w = ww;
    g_pc_window_h = wh;
}

// The choice window as drawn: centred at x 230, wholly on the screen and
// standing above the message window's face, and a touch on each drawn
// answer picks that answer, for two, three and four answers.
TEST_F(Talk, ChoiceRowsAreDrawnWhereTouchesFindThem) {
    static Graph graph;
    static Gfx list[512];
    static Game_play play;
    graph = Graph{};
    play.game.graph = &graph;
    const char* answers[6] = {"Yes", "No", "Maybe", "Later", "Never", "Again"};
    for (s32 count : {2, 3, 4, 6}) {
        SCOPED_TRACE(count);
        mMsg_request_main_forceoff();
        open(12);
        idle(7);
        mChoice* cw = &w->choice;
        ASSERT_TRUE(mChoice_check_main_normal(cw));
        EXPECT_EQ(cw->centre_x, 230.0f) << "no place from the message data";
        EXPECT_EQ(cw->centre_y, 150.0f);
        if (count != 3) {
            // The same window with other answers, placed as the choice code places it.
            Bytes t[6];
            for (s32 k = 0; k < 6; k++) t[k] = text(answers[k]);
            auto nth = [&](s32 k) { return k < count ? t[k].data() : nullptr; };
            mChoice_Set_choice_data(cw, nth(0), 3, nth(1), 2, nth(2), 5, nth(3), 5, nth(4), 5, nth(5), 5);
            mChoice_place(cw, w->centre_y - 32.0f);
        }
        ASSERT_EQ(cw->count, count);
        cw->selected = -1;  // no marker among the answers
        THA_GA_ct(&graph.font_thaga, list, sizeof list);
        mMsg_Draw(&play);
        // The font's rectangles after the message window's: the choice
        // frame first, then the answers' glyphs (quarter pixels).
        struct Box {
            f32 l, t, r, b;
        };
        std::vector<Box> frames, glyphs;
        u64 image = 0;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga); g++) {
            if ((g->w0 >> 24) == 0xFD) image = g->w1;
            if ((g->w0 >> 24) != 0xE4) continue;
            const Box b = {((g->w1 >> 12) & 0xFFF) / 4.0f, (g->w1 & 0xFFF) / 4.0f, ((g->w0 >> 12) & 0xFFF) / 4.0f,
                           (g->w0 & 0xFFF) / 4.0f};
            (image == gfx_addr(mMsg_window_tex) ? frames : glyphs).push_back(b);
        }
        ASSERT_EQ(frames.size(), 2u);
        const Box msg = frames[0], win = frames[1];
        EXPECT_FLOAT_EQ((win.l + win.r) / 2.0f, 230.0f);
        if (count <= 4) {
            EXPECT_LE(win.b, msg.t) << "the answers leave the question's window uncovered";
            EXPECT_EQ(win.b, msg.t) << "standing on its top edge";
        } else {
            EXPECT_EQ(win.t, 72.0f) << "below the screen's top band, over the question's window";
        }
        EXPECT_FLOAT_EQ(win.b - win.t, 16.0f * count + 8.0f) << "not cut at the screen's edge";
        // Each answer's glyphs: the page's 4 ("Pick") come first.
        size_t at = 4;
        for (s32 row = 0; row < count; row++) {
            const size_t n = std::strlen(answers[row]);
            ASSERT_LE(at + n, glyphs.size());
            const Box first = glyphs[at], last = glyphs[at + n - 1];
            at += n;
            EXPECT_GE(first.l, win.l);
            EXPECT_LE(last.r, win.r);
            // A glyph's cell is 24 x 32, its ink in rows 5-13 under the row's top.
            EXPECT_EQ(first.t, win.t + 4.0f + 16.0f * row);
            EXPECT_EQ(mChoice_touch_row(cw, (first.l + last.r) / 2.0f, first.t + 9.0f), row);
            EXPECT_EQ(mChoice_touch_row(cw, first.l + 1.0f, first.t + 5.0f), row) << "its top";
            EXPECT_EQ(mChoice_touch_row(cw, last.r - 1.0f, first.t + 13.0f), row) << "its bottom";
        }
        EXPECT_EQ(mChoice_touch_row(cw, 230.0f, win.t - 2.0f), -1) << "above the window";
        EXPECT_EQ(mChoice_touch_row(cw, 230.0f, win.b + 2.0f), -1) << "below the window";
        EXPECT_EQ(mChoice_touch_row(cw, win.l - 2.0f, (win.t + win.b) / 2.0f), -1) << "left of it";
    }
}

// A frame above and left of the screen is cut at its edges, its image
// starting as far in; one wholly off the screen is not drawn.
TEST_F(Talk, AFrameOffTheScreenIsCutAtItsEdges) {
    static Graph graph;
    static Gfx list[512];
    static Game_play play;
    graph = Graph{};
    play.game.graph = &graph;
    open(24);
    run({A});
    const struct {
        f32 centre_x, centre_y;
        u32 ulx, uly, s, t;
        bool drawn;
    } cases[] = {
        {160, 180, 16 * 4, 148 * 4, 0, 0, true},
        // 32 left of the screen (of 288): the image starts 32 * 64 / 288
        // texels in, in tenths-of-a-texel steps of 1/32.
        {112, 180, 0, 148 * 4, static_cast<u32>(32 * (64.0f / 288.0f) * 32), 0, true},
        // 8 above the screen (of 80): 8 * 32 / 80 texels down.
        {160, 24, 16 * 4, 0, 0, static_cast<u32>(8 * (32.0f / 80.0f) * 32), true},
        {-200, 180, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre_x);
        w->centre_x = c.centre_x;
        w->centre_y = c.centre_y;
        THA_GA_ct(&graph.font_thaga, list, sizeof list);
        mMsg_Draw(&play);
        const Gfx* r = nullptr;
        u64 image = 0;
        for (const Gfx* g = list; g < THA_GA_getHeadPtr(&graph.font_thaga) && r == nullptr; g++) {
            if ((g->w0 >> 24) == 0xFD) image = g->w1;
            if ((g->w0 >> 24) == 0xE4 && image == gfx_addr(mMsg_window_tex)) r = g;
        }
        ASSERT_EQ(r != nullptr, c.drawn);
        if (!c.drawn) continue;
        EXPECT_EQ((r->w1 >> 12) & 0xFFF, c.ulx);
        EXPECT_EQ(r->w1 & 0xFFF, c.uly);
        EXPECT_EQ(static_cast<u32>(r[1].w1 >> 16), c.s);
        EXPECT_EQ(static_cast<u32>(r[1].w1) & 0xFFFF, c.t);
    }
    w->centre_x = 160.0f;
    w->centre_y = 180.0f;
}

}  // namespace
