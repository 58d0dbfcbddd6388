// The film window on the menu bench over an in-memory SD card: the capture
// and message 11 without a card, the picture read of the viewing modes, the
// message and choice boxes, and the save, format and erase steps with their
// shortest wait, result messages by drive and the outcome handed back.
#include "ko_module_fixture.h"
#include "menu_bench.h"
#include "menu_models.h"

#include "frame/brevik.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"
#include "save/m_card.h"
#include "sd_fixture.h"
#include "submenu/m_film_ovl.h"
#include "zaudio/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// ---- the SD buffer and the picture converter, as a test sets them ----
namespace film_fakes {
bool active = false;
u8* sd_buffer = nullptr;
bool convert_ok = false;
u32 tex_size = 0;
s32 tex_offset = 32;
s32 read_code = 0;
s32 remove_code = 0;
}  // namespace film_fakes

extern "C" void* __real__Z21ZW_Get_SDCardBuffer_pv(void);
extern "C" void* __wrap__Z21ZW_Get_SDCardBuffer_pv(void) {
    return film_fakes::active ? film_fakes::sd_buffer : __real__Z21ZW_Get_SDCardBuffer_pv();
}
extern "C" bool __real__Z16mSD_TiffToRGB565PKvPvj(const void*, void*, u32);
extern "C" bool __wrap__Z16mSD_TiffToRGB565PKvPvj(const void* tiff, void* dst, u32 capacity) {
    if (!film_fakes::active) return __real__Z16mSD_TiffToRGB565PKvPvj(tiff, dst, capacity);
    return film_fakes::convert_ok;
}
extern "C" void* __real__Z23mSD_Get_tex_p_inResTIMGPv(void*);
extern "C" void* __wrap__Z23mSD_Get_tex_p_inResTIMGPv(void* image) {
    if (!film_fakes::active) return __real__Z23mSD_Get_tex_p_inResTIMGPv(image);
    return static_cast<u8*>(image) + film_fakes::tex_offset;
}
extern "C" u32 __real__Z26mSD_Get_tex_size_inResTIMGPKv(const void*);
extern "C" u32 __wrap__Z26mSD_Get_tex_size_inResTIMGPKv(const void* image) {
    if (!film_fakes::active) return __real__Z26mSD_Get_tex_size_inResTIMGPKv(image);
    return film_fakes::tex_size;
}

// The card's format and erase jobs, answered by the fake card's stack.
extern "C" s32 __real__Z17mSD_sdcard_formatv(void);
extern "C" s32 __wrap__Z17mSD_sdcard_formatv(void) {
    if (!film_fakes::active) return __real__Z17mSD_sdcard_formatv();
    return mSD_get_stack()->format();
}
extern "C" s32 __real__Z21mSD_tiff_picno_removei(s32);
extern "C" s32 __wrap__Z21mSD_tiff_picno_removei(s32 number) {
    if (!film_fakes::active) return __real__Z21mSD_tiff_picno_removei(number);
    char name[24];
    std::snprintf(name, sizeof name, "VINE%04d.TIF", number);
    return mSD_get_stack()->remove(name);
}

namespace {

using menu_bench::MenuBench;

constexpr u16 A = BUTTON_A, B = BUTTON_B, START = BUTTON_START;
constexpr u16 DOWN = BUTTON_DDOWN;

// The fake card of the SD fixture, with scripted picture reads and removals.
mSD_stack film_stack() {
    mSD_stack s = sd_fixture::kFakeStack;
    s.tiff_read = [](void*, u32, s32) -> s32 { return film_fakes::read_code; };
    s.remove = [](const char* name) -> s32 {
        sd_fixture::g_sd->removed.push_back(name);
        return film_fakes::remove_code;
    };
    return s;
}

class Film : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        arena_.assign(6u << 20, 0);
        brevik_InitArena(arena_.data(), static_cast<u32>(arena_.size()));
        CARDInit();
        mCD_InitAll();
        mSD_static_clear();
        sd_fixture::g_sd = &sd_;
        PcCardFaults f{};
        f.before = sd_fixture::sd_slot_probe;
        pc_card_set_faults(&f);
        stack_ = film_stack();
        mSD_set_stack(&stack_);
        capture_.assign(mCsd_TIFF_MIN_SOURCE, 0x11);
        mCsd_Set_EfbTextureBuffer_p(capture_.data(), mCsd_TIFF_MIN_SOURCE);
        // Tagged lines: message m's line l reads "MmmLl".
        std::memcpy(saved_text_, fl_strb_text, sizeof saved_text_);
        std::memcpy(saved_answers_, fl_selb_text, sizeof saved_answers_);
        std::memset(fl_strb_text, 0, sizeof fl_strb_text);
        for (s32 m = 0; m < mFL_MSG_NUM; m++)
            for (s32 l = 0; l < fl_strb_str_data[m].lines; l++)
                std::snprintf(reinterpret_cast<char*>(fl_strb_text[m][l]), mFL_LINE_LEN, "M%02dL%d", m, l);
        std::memset(fl_selb_text, 0, sizeof fl_selb_text);
        for (s32 k = 0; k < mFL_SEL_KINDS; k++)
            for (s32 a = 0; a < fl_selb_answers[k]; a++)
                std::snprintf(reinterpret_cast<char*>(fl_selb_text[k][a]), mFL_ANSWER_LEN, "K%dA%d", k % 10, a % 100);
        film_fakes::active = true;
        film_fakes::sd_buffer = nullptr;
        film_fakes::convert_ok = false;
        film_fakes::tex_size = 640 * 480 * 2;
        film_fakes::tex_offset = 32;
        film_fakes::read_code = 0;
        film_fakes::remove_code = 0;
    }
    void TearDown() override {
        film_fakes::active = false;
        std::memcpy(fl_strb_text, saved_text_, sizeof saved_text_);
        std::memcpy(fl_selb_text, saved_answers_, sizeof saved_answers_);
        mCsd_Set_EfbTextureBuffer_p(nullptr, 0);
        sd_fixture::close_world();
        close_bench();
    }

    Film_Overlay* fl() { return ovl() != nullptr ? ovl()->film_ovl : nullptr; }
    void no_card() { sd_.sd_slot = -1; }
    void card_in(s32 drive) { sd_.sd_slot = drive; }

    void open(s32 mode, s32 value) {
        mSM_open_submenu(submenu(), mSM_OVL_FILM, mode, value);
        for (s32 i = 0; i < 10 && fl() == nullptr; i++) frame();
        ASSERT_NE(fl(), nullptr);
    }
    // Whether the film waits for A, B or START now.
    bool waits_for_press() {
        Film_Overlay* f = fl();
        if (f == nullptr || f->sel_step != mFL_SELB_NONE) return false;
        if (f->step == mFL_STRB_READ) {
            if (!f->done) return false;
            return !f->end || fl_strb_str_data[f->msg].action != 0;
        }
        if (f->step == mFL_STRB_SAVE || f->step == mFL_STRB_FORMAT || f->step == mFL_STRB_ERASE)
            return !f->card_busy && f->result != 38;
        return false;
    }
    // Frames without presses until the film waits for one; false on a limit.
    bool until_press(s32 limit = 400) {
        for (s32 i = 0; i < limit; i++) {
            if (waits_for_press()) return true;
            frame();
        }
        return false;
    }
    // Reads on to the end of the current message and gives its action the
    // key; an action that needs no key runs by itself.
    void read_and(u16 key) {
        for (s32 i = 0; i < 600; i++) {
            Film_Overlay* f = fl();
            ASSERT_NE(f, nullptr);
            if (f->step != mFL_STRB_READ) return;
            if (!f->done) {
                frame();
            } else if (!f->end) {
                frame(A);
            } else if (fl_strb_str_data[f->msg].action == 0) {
                frame();
            } else {
                frame(key);
                return;
            }
        }
        FAIL() << "the message never ended";
    }
    // The message shown next: once its text is out, or at once for a message
    // whose action needs no key.
    s32 message() {
        for (s32 i = 0; i < 600; i++) {
            const Film_Overlay* f = fl();
            if (f == nullptr) return -99;
            if (f->step == mFL_STRB_READ && f->msg >= 0 && (f->done || fl_strb_str_data[f->msg].action == 0))
                return f->msg;
            frame();
        }
        ADD_FAILURE() << "no message came";
        return -99;
    }
    // Closes the window the quiet way, whatever it shows.
    void finish() {
        fl()->sel_step = mFL_SELB_NONE;
        fl()->step = mFL_STRB_CLOSE_SE_OFF;
        run_until_closed(120);
        ASSERT_EQ(ovl()->film_ovl, nullptr);
    }
    // Answers the open choice with the answer index.
    void choose(s32 answer) {
        for (s32 i = 0; i < 40 && fl()->sel_step != mFL_SELB_SELECT; i++) frame();
        ASSERT_EQ(fl()->sel_step, mFL_SELB_SELECT);
        for (s32 i = 0; i < answer; i++) {
            frame(DOWN);
            frame();
        }
        ASSERT_EQ(fl()->answer, answer);
        frame(A);
    }
    // Frames the card stays busy once its step has begun.
    s32 busy_frames() {
        for (s32 i = 0; i < 600 && !fl()->card_busy; i++) frame();
        EXPECT_TRUE(fl()->card_busy);
        s32 n = 0;
        while (fl()->card_busy && n < 2000) {
            frame();
            n++;
        }
        return n;
    }
    s32 count(u16 sound) { return static_cast<s32>(std::count(rec().sounds.begin(), rec().sounds.end(), sound)); }
    bool drew(const std::string& text) {
        for (const std::string& l : rec().font_lines)
            if (l.rfind(text, 0) == 0) return true;
        return false;
    }
    // Saves the capture in mode 0 with the card in a drive; the save's code.
    void save_with(s32 drive, s32 code) {
        card_in(drive);
        sd_.tiff_code = code;
        open(0, -1);
        ASSERT_EQ(message(), 0);
        read_and(A);
        choose(0);  // save
        ASSERT_EQ(message(), 1);
        read_and(A);
        EXPECT_EQ(fl()->step, mFL_STRB_SAVE);
    }

    std::vector<u8> arena_;
    std::vector<u8> capture_;
    std::vector<u8> sd_buffer_;
    sd_fixture::FakeSd sd_;
    mSD_stack stack_{};
    u8 saved_text_[mFL_MSG_NUM][mFL_MSG_LINES][mFL_LINE_LEN];
    u8 saved_answers_[mFL_SEL_KINDS][mFL_SEL_ANSWERS][mFL_ANSWER_LEN];
};

TEST_F(Film, WithoutACardTheCaptureShowsMessageElevenAndAnyKeyCloses) {
    for (u16 key : {A, B, START}) {
        SCOPED_TRACE(key);
        no_card();
        open(0, -1);
        EXPECT_EQ(fl()->picture, getP_prbuf());
        rec().font_lines.clear();
        ASSERT_EQ(message(), 11);
        EXPECT_TRUE(drew("M11L0 "));
        EXPECT_TRUE(drew("M11L1 "));
        rec().sounds.clear();
        frame(key);
        EXPECT_EQ(count(0x8005), 1);
        EXPECT_LT(run_until_closed(120), 120);
        EXPECT_EQ(submenu()->result_value, 0);
    }
}

// The film talks in the villagers' voices as the save's option sets them:
// their third mode stays, any other beeps.
TEST_F(Film, TheVillagersVoiceModeFollowsTheSavesOption) {
    const std::pair<u8, u8> cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (auto [option, mode] : cases) {
        Save_Set(voice_option, option);
        sou_voice_mode = 9;
        no_card();
        open(0, -1);
        EXPECT_EQ(sou_voice_mode, mode) << static_cast<s32>(option);
        ASSERT_LT(run_until_closed(300, A), 300);
    }
    Save_Set(voice_option, 0);
}

// What the film window draws for fixed states: the photo in its frame with
// the message box open; no photo (the error picture), the box half open and
// the three-answer choice box half open; both boxes shut. Places in menu
// units, the window at (12, -3).
TEST_F(Film, FrameErrorPictureAndBoxesFromTheDiscsModels) {
    using menu_models::Drawn;
    no_card();
    open(0, -1);
    ASSERT_EQ(message(), 11);
    const std::map<const void*, std::string> names = {{fil_win_wakuT_model, "frame"}, {fil_win_errT_model, "error"},
                                                      {fil_win_mesT_model, "box"}, {fil_win_selT_model, "choice"}};
    Menu_info* info = &ovl()->menu_info[mSM_OVL_FILM];
    info->position[0] = 12.0f;
    info->position[1] = -3.0f;
    Film_Overlay* f = fl();
    auto drawn = [&]() {
        graph_setup_double_buffer(&graph_class);
        mFL_film_ovl_draw(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << "the matrix stack back at its bottom";
        std::vector<Drawn> d = menu_models::read_overlay(names);
        for (Drawn& x : d) x.prim = x.env = 0;
        return d;
    };
    f32 size[6];
    mFL_selb_size(3, size);
    struct Case {
        const char* what;
        bool picture;
        f32 box, choice;
        std::vector<Drawn> want;
    } cases[] = {
        {"the photo", true, 1.0f, 0.0f, {{"frame", 12, -3, 1, 1, 0, 0}, {"box", 12, -80, 1, 1, 0, 0}}},
        {"no photo, both boxes opening", false, 0.5f, 0.5f,
         {{"frame", 12, -3, 1, 1, 0, 0},
          {"error", 12, -3, 1, 1, 0, 0},
          {"box", 12, -80, 0.5f, 0.5f, 0, 0},
          {"choice", 12 + 80 + size[2] * 0.5f, -3 - 72 + size[3] * 0.5f, size[0] * 0.5f, size[1] * 0.5f, 0, 0}}},
        {"both boxes shut", false, 0.0f, 0.0f, {{"frame", 12, -3, 1, 1, 0, 0}, {"error", 12, -3, 1, 1, 0, 0}}},
    };
    void* photo = f->picture;
    ASSERT_NE(photo, nullptr);
    for (const Case& c : cases) {
        f->picture = c.picture ? photo : nullptr;
        f->scale = c.box;
        f->sel_scale = c.choice;
        f->sel_kind = 3;
        std::memcpy(f->sel_size, size, sizeof size);
        f->sel_step = c.choice > 0.0f ? mFL_SELB_OPEN : mFL_SELB_NONE;
        EXPECT_EQ(menu_models::mismatch(drawn(), c.want), "") << c.what;
    }
    f->picture = photo;
    f->sel_step = mFL_SELB_NONE;
}

TEST_F(Film, BWhileTypingShowsBothLinesThenActs) {
    no_card();
    open(0, -1);
    for (s32 i = 0; i < 200 && !(fl()->msg == 11 && fl()->shown[0] == 2); i++) frame();
    ASSERT_EQ(fl()->shown[0], 2);
    EXPECT_EQ(fl()->shown[1], 0);
    rec().sounds.clear();
    frame(B);
    EXPECT_EQ(fl()->shown[0], 5);
    EXPECT_EQ(fl()->shown[1], 5);
    EXPECT_EQ(fl()->step, mFL_STRB_READ);  // the completing press closes nothing
    EXPECT_EQ(count(0x8005), 0);
    frame();  // released
    frame(B);
    EXPECT_EQ(count(0x8005), 1);
    EXPECT_LT(run_until_closed(120), 120);
}

TEST_F(Film, TypingStartsTwentyThreeFramesAfterTheBlockAndStepsEveryOtherFrame) {
    no_card();
    open(0, -1);
    for (s32 i = 0; i < 200 && fl()->msg != 11; i++) frame();
    ASSERT_EQ(fl()->msg, 11);
    s32 frames = 0;
    while (fl()->shown[0] == 0 && frames < 100) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 23);
    frame();
    EXPECT_EQ(fl()->shown[0], 1);
    frame();
    EXPECT_EQ(fl()->shown[0], 2);
}

TEST_F(Film, ViewingModesReadThePictureAndChooseTheFirstMessage) {
    struct Case {
        const char* what;
        bool buffer;
        s32 read;
        bool converts;
        u32 tex_size;
        s32 msg_mode1, msg_mode2;
        bool picture;
    };
    const Case cases[] = {
        {"no SD buffer: a failed read", false, 0, true, 640 * 480 * 2, 38, 38, false},
        {"read failure 43", true, 43, true, 640 * 480 * 2, 38, 38, false},
        {"other read failure", true, 41, true, 640 * 480 * 2, 46, 40, false},
        {"a busy-looking failure code", true, 46, true, 640 * 480 * 2, 46, 40, false},
        {"read, not converted", true, 0, false, 640 * 480 * 2, 38, 38, false},
        {"read and converted", true, 0, true, 640 * 480 * 2, 41, 39, true},
        {"converted but too big", true, 0, true, 640 * 480 * 2 + 2, 38, 38, false},
        {"converted but empty", true, 0, true, 0, 38, 38, false},
    };
    for (const Case& c : cases) {
        for (s32 mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + " mode " + std::to_string(mode));
            sd_buffer_.assign(4u << 20, 0);
            film_fakes::sd_buffer = c.buffer ? sd_buffer_.data() : nullptr;
            film_fakes::read_code = c.read;
            film_fakes::convert_ok = c.converts;
            film_fakes::tex_size = c.tex_size;
            open(mode, 7);
            // A read takes frames: the window waits unseen meanwhile.
            if (c.buffer) { EXPECT_EQ(ovl()->menu_info[mSM_OVL_FILM].proc_status, mSM_OVL_PROC_WAIT); }
            EXPECT_EQ(message(), mode == 1 ? c.msg_mode1 : c.msg_mode2);
            EXPECT_EQ(fl()->picture != nullptr, c.picture);
            if (c.picture) {
                // The texture lies behind the read area, 32-byte aligned.
                const u8* read_end = sd_buffer_.data() + mFL_READ_MAX;
                const u8* tex = static_cast<const u8*>(fl()->picture);
                EXPECT_GE(tex, read_end + 32);
                EXPECT_LT(tex, read_end + 64 + 32);
                EXPECT_EQ((reinterpret_cast<uintptr_t>(tex) - 32) % 32, 0u);
            }
            finish();
        }
    }
}

TEST_F(Film, ResultMessagesFollowTheStepTheCodeAndTheDrive) {
    // {code, save 0 / 1, format 0 / 1, erase 0 / 1}
    struct Row { s32 code; s32 save[2]; s32 format[2]; s32 erase[2]; };
    const Row rows[] = {
        {0, {2, 2}, {18, 18}, {43, 43}},      {33, {10, 10}, {7, 7}, {28, 29}},
        {34, {3, 3}, {3, 3}, {44, 44}},       {35, {14, 15}, {18, 18}, {28, 29}},
        {36, {16, 17}, {18, 18}, {28, 29}},   {37, {21, 22}, {21, 22}, {21, 22}},
        {40, {26, 27}, {18, 18}, {28, 29}},   {41, {28, 29}, {18, 18}, {28, 29}},
        {46, {28, 29}, {18, 18}, {28, 29}},   {48, {26, 27}, {18, 18}, {28, 29}},
        {50, {23, 24}, {23, 24}, {23, 24}},   {51, {35, 35}, {18, 18}, {28, 29}},
        {1, {10, 10}, {18, 18}, {28, 29}},    {-5, {10, 10}, {18, 18}, {28, 29}},
    };
    for (const Row& r : rows) {
        for (s32 d = 0; d < 2; d++) {
            EXPECT_EQ(mFL_card_result_msg(mFL_STRB_SAVE, r.code, d), r.save[d]) << r.code << " drive " << d;
            EXPECT_EQ(mFL_card_result_msg(mFL_STRB_FORMAT, r.code, d), r.format[d]) << r.code << " drive " << d;
            EXPECT_EQ(mFL_card_result_msg(mFL_STRB_ERASE, r.code, d), r.erase[d]) << r.code << " drive " << d;
        }
    }
}

TEST_F(Film, SaveRunsAtLeastTheShortestWaitAndReportsByDrive) {
    struct Case { s32 drive; s32 code; s32 msg; s32 drive_flag; s32 next; };
    const Case cases[] = {
        {1, 0, 2, 1, -1},    // saved; A closes
        {0, 40, 26, 1, 12},  // the drive flag goes to 1: the next message is the drive-1 one
        {1, 48, 27, 0, 13},  // the drive flag goes to 0
        {0, 33, 10, 0, -1},
        {1, 35, 15, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        save_with(c.drive, c.code);
        const s32 busy = busy_frames();
        EXPECT_GE(busy, mFL_CARD_WAIT);
        EXPECT_LE(busy, mFL_CARD_WAIT + 3);
        EXPECT_EQ(sd_.tiff_written > 0, true);
        ASSERT_TRUE(until_press());
        EXPECT_EQ(fl()->msg, 1);  // the result waits for its press
        rec().sounds.clear();
        frame(A);
        EXPECT_EQ(count(11), 1);
        EXPECT_EQ(message(), c.msg);
        EXPECT_EQ(fl()->drive, c.drive_flag);
        EXPECT_EQ(fl()->format_flag, 0);
        read_and(A);
        if (c.next < 0) {
            EXPECT_LT(run_until_closed(120), 120);
        } else {
            EXPECT_EQ(message(), c.next);
            finish();
        }
        ASSERT_EQ(ovl()->film_ovl, nullptr);
        sd_.tiff_written = 0;
    }
}

TEST_F(Film, FormatStartsOnlyAfterTheWaitAndSetsTheFormatFlag) {
    struct Case { s32 drive; s32 code; s32 msg; };
    const Case cases[] = {{0, 0, 18}, {1, 33, 7}, {1, 50, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        save_with(c.drive, 35);  // the save fails: on to the format offer
        busy_frames();
        until_press();
        frame(A);
        ASSERT_EQ(message(), c.drive ? 15 : 14);
        read_and(A);
        ASSERT_EQ(message(), 5);
        read_and(A);
        // Choice kind 1: B does nothing there.
        for (s32 i = 0; i < 40 && fl()->sel_step != mFL_SELB_SELECT; i++) frame();
        rec().sounds.clear();
        frame(B);
        frame();
        EXPECT_EQ(fl()->sel_step, mFL_SELB_SELECT);
        EXPECT_EQ(fl()->answer, 0);
        EXPECT_EQ(count(0x8005), 0);
        choose(1);  // format
        ASSERT_EQ(message(), 6);
        sd_.format_code = c.code;
        read_and(A);
        EXPECT_EQ(fl()->step, mFL_STRB_FORMAT);
        // The format runs in one call, once the wait is over.
        EXPECT_EQ(busy_frames(), mFL_CARD_WAIT + 1);
        until_press();
        frame(A);
        EXPECT_EQ(message(), c.msg);
        EXPECT_EQ(fl()->format_flag, 1);
        EXPECT_EQ(fl()->drive, c.drive);
        finish();
    }
}

TEST_F(Film, EraseRemovesThePictureAndHandsBackTwo) {
    struct Case { s32 drive; s32 code; s32 msg; s32 value; };
    const Case cases[] = {{0, 0, 43, 2}, {1, 34, 44, 1}, {1, 37, 22, 1}, {0, 41, 28, 1}, {1, 41, 29, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        card_in(c.drive);
        mCsd_nowdrive_set(c.drive);
        sd_buffer_.assign(4u << 20, 0);
        film_fakes::sd_buffer = sd_buffer_.data();
        film_fakes::read_code = 0;
        film_fakes::convert_ok = true;
        film_fakes::remove_code = c.code;
        sd_.removed.clear();
        submenu()->result_value = -7;
        open(1, 12);
        ASSERT_EQ(message(), 41);
        read_and(A);
        choose(0);  // erase
        ASSERT_EQ(message(), 42);
        EXPECT_EQ(submenu()->result_value, 1);
        read_and(A);
        EXPECT_EQ(fl()->step, mFL_STRB_ERASE);
        EXPECT_EQ(busy_frames(), mFL_CARD_WAIT);
        ASSERT_EQ(sd_.removed.size(), 1u);
        EXPECT_NE(sd_.removed[0].find("12"), std::string::npos);
        until_press();
        frame(A);
        EXPECT_EQ(message(), c.msg);
        EXPECT_EQ(submenu()->result_value, c.value);
        finish();
    }
}

TEST_F(Film, ChoicesHandBackTheirAnswers) {
    // Mode 2's look at a picture: answer 0 gives 1, the other 0; B takes the
    // last answer. Mode 1's erase question: 1 keeps it (1), 2 gives 0.
    struct Case { s32 mode; s32 answer; bool by_b; s32 value; u16 sound; };
    const Case cases[] = {
        {2, 0, false, 1, 51}, {2, 1, false, 0, 0x8005}, {2, 0, true, 0, 0x8005},
        {1, 1, false, 1, 51}, {1, 2, false, 0, 0x8005}, {1, 0, true, 0, 0x8005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.answer) + (c.by_b ? " B" : ""));
        sd_buffer_.assign(4u << 20, 0);
        film_fakes::sd_buffer = sd_buffer_.data();
        film_fakes::read_code = 0;
        film_fakes::convert_ok = true;
        submenu()->result_value = -7;
        open(c.mode, 3);
        ASSERT_EQ(message(), c.mode == 1 ? 41 : 39);
        rec().sounds.clear();
        read_and(A);
        EXPECT_EQ(count(12), 1);  // the choice box opens with its sound
        rec().sounds.clear();
        if (c.by_b) {
            for (s32 i = 0; i < 40 && fl()->sel_step != mFL_SELB_SELECT; i++) frame();
            frame(B);
        } else {
            choose(c.answer);
        }
        EXPECT_EQ(count(c.sound), 1);
        EXPECT_LT(run_until_closed(120), 120);
        EXPECT_EQ(submenu()->result_value, c.value);
        EXPECT_TRUE(sd_.removed.empty());
    }
}

TEST(FilmChoiceBox, SizeFollowsTheLongestAnswerAndTheCount) {
    u8 saved[mFL_SEL_KINDS][mFL_SEL_ANSWERS][mFL_ANSWER_LEN];
    std::memcpy(saved, fl_selb_text, sizeof saved);
    std::memset(fl_selb_text, 0, sizeof fl_selb_text);
    std::memcpy(fl_selb_text[0][1], "ABCDEF", 6);   // L = 6, n = 2: d = 0.5, e = 0
    std::memcpy(fl_selb_text[3][2], "AB", 2);       // L = 2, n = 3: d = 0, e = 0.5
    mFL_setup_texts();
    f32 s[6];
    mFL_selb_size(0, s);
    EXPECT_NEAR(s[0], 0.41666f + 0.58333f * 0.5f, 1e-4);
    EXPECT_NEAR(s[1], 0.6857f, 1e-4);
    EXPECT_NEAR(s[2], -17.5f, 1e-4);
    EXPECT_NEAR(s[3], 0.0f, 1e-4);
    EXPECT_NEAR(s[4], -34.0f, 1e-4);
    mFL_selb_size(3, s);
    EXPECT_NEAR(s[0], 0.41666f, 1e-4);
    EXPECT_NEAR(s[1], 0.6857f + 0.3143f * 0.5f, 1e-4);
    EXPECT_NEAR(s[3], 10.0285f, 1e-3);
    EXPECT_NEAR(s[4], -10.0f, 1e-4);
    EXPECT_NEAR(s[5], -10.0285f, 1e-3);
    mFL_selb_size(1, s);  // no answer text at all: L = 0
    EXPECT_NEAR(s[0], 0.41666f - 0.58333f * 0.25f, 1e-4);
    EXPECT_NEAR(s[2], 8.75f, 1e-4);
    std::memcpy(fl_selb_text, saved, sizeof saved);
}

TEST_F(Film, MissingLinesAreLeftOutOfTheBlocks) {
    // Message 11 without its first line: one block of the second line only.
    std::memset(fl_strb_text[11][0], 0, mFL_LINE_LEN);
    no_card();
    open(0, -1);
    rec().font_lines.clear();
    ASSERT_EQ(message(), 11);
    EXPECT_EQ(fl()->lines, 1);
    EXPECT_EQ(fl()->shown[0], 5);
    EXPECT_TRUE(drew("M11L1 "));
    EXPECT_FALSE(drew("M11L0 "));
    frame(A);
    EXPECT_LT(run_until_closed(120), 120);
    // Without any line the message is done as soon as it is set, and the key
    // still closes.
    std::memset(fl_strb_text[11][1], 0, mFL_LINE_LEN);
    open(0, -1);
    ASSERT_EQ(message(), 11);
    EXPECT_EQ(fl()->lines, 0);
    EXPECT_EQ(fl()->done, 1);
    EXPECT_EQ(fl()->end, 1);
    rec().sounds.clear();
    frame(START);
    EXPECT_EQ(count(0x8005), 1);
    EXPECT_LT(run_until_closed(120), 120);
}

TEST(FilmMessages, TheTableReadsAsTheGameHasIt) {
    // Line count, action, target, a, b of each message (-1 b closes).
    const s32 t[mFL_MSG_NUM][5] = {
        {2, 1, 0, 1, -1}, {2, 0, mFL_STRB_SAVE, 0, 0}, {1, 7, 0, 0, 0}, {4, 4, 32, 33, 0}, {4, 6, 30, 45, 0},
        {7, 1, 1, 31, 6}, {6, 0, mFL_STRB_FORMAT, 0, 0}, {1, 8, 31, 0, 0}, {2, 1, 0, 6, 31}, {6, 8, 30, 0, 0},
        {2, 7, 0, 0, 0}, {2, 7, 0, 0, 0}, {7, 8, 30, 0, 0}, {7, 8, 30, 0, 0}, {2, 8, 5, 0, 0},
        {2, 8, 5, 0, 0}, {2, 8, 9, 0, 0}, {2, 8, 9, 0, 0}, {1, 4, 19, 20, 0}, {2, 8, 34, 0, 0},
        {2, 8, 34, 0, 0}, {1, 8, 4, 0, 0}, {1, 8, 4, 0, 0}, {2, 6, 25, 45, 0}, {2, 6, 25, 45, 0},
        {2, 8, 30, 0, 0}, {2, 4, 13, 12, 0}, {2, 4, 13, 12, 0}, {2, 6, 31, 45, 0}, {2, 6, 31, 45, 0},
        {2, 5, 31, 8, 0}, {2, 1, 0, 1, 10}, {2, 8, 30, 0, 0}, {2, 8, 30, 0, 0}, {2, 8, 30, 0, 0},
        {4, 4, 36, 37, 0}, {2, 8, 30, 0, 0}, {2, 8, 30, 0, 0}, {4, 6, 39, 47, 0}, {1, 2, 2, 0, 0},
        {2, 8, 39, 0, 0}, {1, 3, 3, 42, 0}, {6, 0, mFL_STRB_ERASE, 0, 0}, {1, 7, 0, 0, 0}, {1, 8, 45, 0, 0},
        {2, 7, 0, 0, 0}, {2, 8, 47, 0, 0}, {1, 3, 3, 42, 0},
    };
    for (s32 m = 0; m < mFL_MSG_NUM; m++) {
        const mFL_message& e = fl_strb_str_data[m];
        EXPECT_EQ(e.lines, t[m][0]) << m;
        EXPECT_EQ(e.action, t[m][1]) << m;
        EXPECT_EQ(e.target, t[m][2]) << m;
        if (e.action >= 1 && e.action <= 6) { EXPECT_EQ(e.a, t[m][3]) << m; }
        if (e.action == 1) { EXPECT_EQ(e.b, t[m][4]) << m; }
    }
    const u8 answers[mFL_SEL_KINDS] = {2, 2, 2, 3};
    for (s32 k = 0; k < mFL_SEL_KINDS; k++) EXPECT_EQ(fl_selb_answers[k], answers[k]) << k;
}


// Where the film window's texts stand, the window at (12, -3): the
// message's lines from (76, 180) 16 apart, white, at the box's scale about
// the box's top left; the three answers 16 apart at the choice box's scale
// from its place, the chosen one red-brown, the others pale, the cursor's
// mark 16 left of the chosen one while choosing; the waiting mark of a
// message read to its end at (256, 209).
TEST_F(Film, TextsStandInTheirPlaces) {
    no_card();
    open(0, -1);
    ASSERT_EQ(message(), 11);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_FILM];
    info->position[0] = 12.0f;
    info->position[1] = -3.0f;
    Film_Overlay* f = fl();
    f32 size[6];
    mFL_selb_size(3, size);
    ASSERT_NEAR(size[4], -22.0f, 1e-4f);
    ASSERT_NEAR(size[5], -10.0285f, 1e-3f);
    struct Case {
        const char* what;
        f32 scale;
        s32 answer, shown;
        std::vector<std::string> lines;
        std::vector<std::string> marks;
    } cases[] = {
        {"both boxes open, the second answer chosen", 1.0f, 1, 5,
         {"M11L0 @76,180 rgb 255,255,255 s1", "M11L1 @76,196 rgb 255,255,255 s1",
          "K3A0 @150,96.9715 rgb 180,150,110 s1", "K3A1 @150,112.971 rgb 120,50,50 s1",
          "K3A2 @150,128.971 rgb 180,150,110 s1"},
         {"mark 4 @134,112.971 rgb 0,195,185 a255 s1"}},
        {"both boxes half open, the first answer chosen, the lines typed in part", 0.5f, 0, 3,
         {"M11 @124,188 rgb 255,255,255 s0.5", "M11 @124,196 rgb 255,255,255 s0.5",
          "K3A0 @161,109.986 rgb 120,50,50 s0.5", "K3A1 @161,117.986 rgb 180,150,110 s0.5",
          "K3A2 @161,125.986 rgb 180,150,110 s0.5"},
         {"mark 4 @153,109.986 rgb 0,195,185 a255 s0.5"}},
    };
    for (const Case& c : cases) {
        f->scale = c.scale;
        f->sel_scale = c.scale;
        f->sel_kind = 3;
        std::memcpy(f->sel_size, size, sizeof size);
        f->sel_step = mFL_SELB_SELECT;
        f->answer = c.answer;
        f->shown[0] = f->shown[1] = c.shown;
        rec().font_lines.clear();
        rec().marks.clear();
        graph_setup_double_buffer(&graph_class);
        mFL_film_ovl_draw(submenu(), play());
        EXPECT_EQ(rec().font_lines, c.lines) << c.what;
        EXPECT_EQ(rec().marks, c.marks) << c.what;
    }
    // No choice up, the message read to its end: the waiting mark, blinking.
    f->sel_step = mFL_SELB_NONE;
    f->done = 1;
    f->card_busy = 0;
    f->blink_alpha = 128;
    rec().marks.clear();
    graph_setup_double_buffer(&graph_class);
    mFL_film_ovl_draw(submenu(), play());
    EXPECT_EQ(rec().marks, std::vector<std::string>{"mark 3 @256,209 rgb 0,0,255 a128 s1"});
}

}  // namespace

// The Korean patch's data section points at the film's tables: message 11's
// first line and kind 0's answers in the added section, its second line
// left out (length 0); lines the patch leaves to the game keep the game's
// text (their length words there are the section's own, cut to the text).
TEST_F(Film, InKoreanModeMessagesAndAnswersAreThePatchs) {
    using namespace ko_module_fixture;
    constexpr u32 kLines = 394600, kAnswers = kLines + 8 * mFL_MSG_NUM * mFL_MSG_LINES, kS5 = kAnswers + 96;
    const std::string line = codes(u"카드는") + " " + codes(u"없어");
    const std::string yes = codes(u"예");
    std::vector<u8> s7(kS7, 0);
    std::memcpy(&s7[2000], line.data(), line.size());
    std::memcpy(&s7[2100], yes.data(), yes.size());
    const u32 l11 = kLines + 8 * (11 * mFL_MSG_LINES);
    std::vector<u8> m = module(8, kS5, kS7,
                               data_pointers({{394476, 5, kLines}, {394480, 5, kAnswers}, {l11, 7, 2000},
                                              {kAnswers, 7, 2100}, {kAnswers + 8, 7, kS7 - 3}}),
                               s7);
    put_s5(m, 8, l11 + 4, static_cast<u32>(line.size()));
    put_s5(m, 8, l11 + 12, 0);
    put_s5(m, 8, kAnswers + 4, static_cast<u32>(yes.size()));
    put_s5(m, 8, kAnswers + 12, 100);  // past the section's end: its last 3 bytes
    pc_ko_mode_reset();
    pc_ko_init_module(m.data(), m.size());
    ASSERT_EQ(g_pc_ko_mode, 1);

    no_card();
    open(0, -1);
    for (s32 i = 0; i < 200 && fl()->msg != 11; i++) frame();
    ASSERT_EQ(fl()->msg, 11);
    EXPECT_EQ(fl()->lines, 1);
    // Each Korean character comes whole; the space alone.
    std::vector<s32> steps;
    for (s32 i = 0; i < 200 && !fl()->done; i++) {
        frame();
        if (steps.empty() || steps.back() != fl()->shown[0]) steps.push_back(fl()->shown[0]);
    }
    EXPECT_EQ(steps, (std::vector<s32>{0, 2, 4, 6, 7, 9, 11}));
    rec().font_lines.clear();
    frame();
    EXPECT_TRUE(drew(line + " @"));
    EXPECT_FALSE(drew("M11L1"));
    frame(A);
    EXPECT_LT(run_until_closed(120), 120);

    // With a card: message 0 keeps the game's lines; its choice the patch's.
    card_in(0);
    open(0, -1);
    rec().font_lines.clear();
    ASSERT_EQ(message(), 0);
    EXPECT_TRUE(drew("M00L0 "));
    read_and(A);
    for (s32 i = 0; i < 40 && fl()->sel_step != mFL_SELB_SELECT; i++) frame();
    rec().font_lines.clear();
    frame();
    EXPECT_TRUE(drew(yes + " @"));
    EXPECT_FALSE(drew("K0A0"));
    EXPECT_EQ(fl_selb_lines[0][1].text, pc_ko_s7(kS7 - 3));
    EXPECT_EQ(fl_selb_lines[0][1].length, 3u);
    // Answers the patch leaves to the game keep the game's text and length.
    EXPECT_EQ(fl_selb_lines[3][2].text, fl_selb_text[3][2]);
    EXPECT_EQ(fl_selb_lines[3][2].length, 4u);
    // The box is sized by the longest answer, those 3 bytes.
    EXPECT_NEAR(fl()->sel_size[0], 0.41666f + 0.58333f * (12.0f * 3 - 24.0f) / 96.0f, 1e-4);
    finish();
    pc_ko_mode_reset();
}
