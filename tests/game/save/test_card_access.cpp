// The card layer over the host-folder cards with a fault backend: busy
// polls, forced results per call and file, other sector sizes.
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_work.h"

#include "frame/brevik.h"
#include "services/m_debug.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared by a test and before(): the hook counts a card call by name before the answer is asked
// for, so a refused call is counted as well.
struct Backend {
    std::map<std::string, int> calls;
    // The answer for a call (1: let it run).
    std::function<s32(const std::string& call, const char* name)> answer;
};

Backend* g_backend = nullptr;

// Runs ahead of a card call. It reads g_backend directly, so the pointer has to be set for as long
// as the hook is installed. With no answer function it returns 1 and the call goes through.
s32 before(const char* call, s32, const char* name, void*) {
    g_backend->calls[call]++;
    return g_backend->answer ? g_backend->answer(call, name) : 1;
}

class CardAccess : public testing::Test {
protected:
    // CARDInit runs before the hook is in place, so its calls are neither counted nor refused.
    // g_backend is set ahead of pc_card_set_faults because before() reads it.
    void SetUp() override {
        brevik_InitArena(arena_, sizeof arena_);
        CARDInit();
        mCD_StartSetCardBgInfo();
        mCD_ClearErrInfo();
        g_backend = &backend_;
        PcCardFaults f{};
        f.before = before;
        pc_card_set_faults(&f);
    }
    // The hook is removed first, then the pointer it reads. The step record and the debug level
    // are globals that outlive the fixture, so they are put back for the next test.
    void TearDown() override {
        pc_card_set_faults(nullptr);
        g_backend = nullptr;
        mCD_StartSetCardBgInfo();
        zurumode_flag = 0;
        brevik_CleanupArena();
    }
    // Hands over a whole new fault record, so before has to be filled in again or counting and
    // forced results would stop. A size of 0 is what SetUp leaves, and passing it goes back to
    // that.
    void set_sector_size(s32 size) {
        PcCardFaults f{};
        f.before = before;
        f.sector_size = size;
        pc_card_set_faults(&f);
    }
    // Calls the operation until it ends; its answer and the calls it took.
    template <typename Fn>
    std::pair<s32, int> run(Fn fn, int limit = 1000) {
        // 0 means the operation is still under way; another answer ends the loop. The count
        // includes the ending call, so an operation that answers at once gives n = 1. The limit
        // turns one that never ends into {0, limit} instead of a hang.
        for (int n = 1; n <= limit; n++) {
            s32 r = fn();
            if (r != 0) return {r, n};
        }
        return {0, limit};
    }
    // ASSERT_EQ in a helper returns from the helper only: the calling test is marked failed but
    // runs on.
    void create(const char* name, u32 size) {
        s32 result = 0, no = -1;
        ASSERT_EQ(run([&] { return mCD_create_file_bg(name, size, 0, &result, &no); }).first, 1);
    }

    pi_test::ScratchDir dir_;
    Backend backend_;
    alignas(32) static inline u8 arena_[512 * 1024];
};

// A folder that can't be opened gives an empty list. The tests look here for the hidden copy that
// holds a write's unfinished data.
std::vector<std::string> hidden(const char* path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

TEST(CardCodes, CardResultsAndSaveCodesTranslate) {
    struct Row {
        s32 card, code, kestro;
    };
    // The two translations part at -2 (22 against 21) and at six results where the first gives 24
    // and the second 6, such as -7. The last two rows, -50 and 3, give 24 from both.
    const Row rows[] = {{0, 0, 0},      {-1, 25, 25},   {-2, 22, 21},   {-3, 22, 22},  {-4, 22, 22},
                        {-5, 2, 2},     {-6, 4, 4},     {-7, 24, 6},    {-8, 12, 12},  {-9, 12, 12},
                        {-10, 24, 6},   {-11, 24, 6},   {-12, 24, 6},   {-13, 4, 4},   {-14, 24, 6},
                        {-97, 11, 11},  {-128, 24, 6},  {-50, 24, 24},  {3, 24, 24}};
    for (const Row& r : rows) {
        EXPECT_EQ(mCD_TransErrorCode(r.card), r.code) << r.card;
        EXPECT_EQ(mCD_TransErrorCode_kestro(r.card), r.kestro) << r.card;
    }
    // The erase column serves two functions, mCD_EraseLand_ChangeErrCode and
    // mCD_GameStart_ChangeErrCode, which must agree. It differs from save_home at 4, 5 and 12: a
    // 12 stays 12 for a town save but becomes 22 here.
    struct Change {
        s32 code, cond, save_home, erase;
    };
    // A town save ending in 13, 16 or 24 is a failed save (2), never success.
    const Change changes[] = {{0, 9, 0, 0},    {2, 4, 2, 2},    {4, 5, 4, 2},    {5, 5, 5, 2},   {6, 6, 6, 6},
                              {12, 7, 12, 22}, {13, 9, 2, 2},   {14, 9, 22, 22}, {16, 2, 2, 2},  {21, 8, 21, 21},
                              {22, 9, 22, 22}, {24, 7, 2, 2},   {25, 9, 25, 25}, {30, 9, 30, 30}};
    for (const Change& c : changes) {
        EXPECT_EQ(mCD_TransErrCodeToCond(c.code), c.cond) << c.code;
        EXPECT_EQ(mCD_SaveHome_ChangeErrCode(c.code), c.save_home) << c.code;
        EXPECT_EQ(mCD_EraseLand_ChangeErrCode(c.code), c.erase) << c.code;
        EXPECT_EQ(mCD_GameStart_ChangeErrCode(c.code), c.erase) << c.code;
    }
}

// A 0x2E000-byte range takes 23 chunks; the same data again reads all 23
// and writes nothing, and no hidden copy is made.
TEST_F(CardAccess, WriteWithCompareWritesOnlyChangedSectors) {
    create("town", 0x72000);
    std::vector<u8> data(0x2E000);
    // The pattern runs through all 256 byte values, so no chunk equals the zeros of the new file
    // and each of them has to be written.
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<u8>(i * 7 + 1);
    s32 result = 99;
    backend_.calls.clear();
    auto first = run([&] { return mCD_write_comp_bg(data.data(), "town", 0x2E000, 0x72000, 0x10000, 0, &result); });
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(backend_.calls["CARDRead"], 23);
    EXPECT_EQ(backend_.calls["CARDWrite"], 23);
    // A changed chunk takes one call to read and one to write: 4 + 46 = 50 calls. The unchanged
    // pass below saves the 23 writes and ends after 27.
    EXPECT_EQ(first.second, 3 + 1 + 23 * 2) << "one step per call";
    std::vector<unsigned char> host = pi_test::read_file("save/card_a/town");
    ASSERT_EQ(host.size(), 0x72000u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), host.begin() + 0x10000));
    // The bytes on either side of the range stay zero: 0x10000 - 1 = 0xFFFF before it, and 0x10000
    // + 0x2E000 = 0x3E000 after it.
    EXPECT_EQ(host[0xFFFF], 0);
    EXPECT_EQ(host[0x3E000], 0);

    backend_.calls.clear();
    // The answer function serves as a probe here. It looks at the folder ahead of every card call,
    // so a copy made and removed during the run would show, which a look at the end would miss.
    backend_.answer = [&](const std::string& call, const char*) {
        EXPECT_TRUE(hidden("save/card_a").empty()) << call;
        return 1;
    };
    auto again = run([&] { return mCD_write_comp_bg(data.data(), "town", 0x2E000, 0x72000, 0x10000, 0, &result); });
    EXPECT_EQ(again.first, 1);
    EXPECT_EQ(backend_.calls["CARDRead"], 23);
    EXPECT_EQ(backend_.calls["CARDWrite"], 0);
    EXPECT_EQ(again.second, 3 + 1 + 23);
}

TEST_F(CardAccess, WriteFailuresLeaveTheFileAsItWas) {
    create("town", 0x4000);
    std::vector<u8> data(0x4000, 0x5A);
    s32 result = 99;
    // Another length than expected: nothing is read or written, the card
    // result stays ready.
    backend_.calls.clear();
    EXPECT_EQ(run([&] { return mCD_write_comp_bg(data.data(), "town", 0x4000, 0x72000, 0, 0, &result); }).first, -1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(backend_.calls["CARDRead"], 0);

    // A write error on the second chunk: the first chunk's write is dropped
    // with it; the debug record shows "W" and the result at debug level 2.
    zurumode_flag = 2;
    // 0x4000 bytes are two chunks of 0x2000, so the second CARDWrite is the last one. The first
    // has already gone through when the error comes.
    int writes = 0;
    backend_.answer = [&](const std::string& call, const char*) -> s32 {
        if (call == "CARDWrite" && ++writes == 2) return CARD_RESULT_IOERROR;
        return 1;
    };
    EXPECT_EQ(run([&] { return mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result); }).first, -1);
    EXPECT_EQ(result, CARD_RESULT_IOERROR);
    EXPECT_EQ(pi_test::read_file("save/card_a/town"), std::vector<unsigned char>(0x4000, 0));
    EXPECT_TRUE(hidden("save/card_a").empty());
    EXPECT_EQ(l_mcd_err_debug[2], 1);
    EXPECT_EQ(l_mcd_err_result, CARD_RESULT_IOERROR);

    // A failed commit at the close is a failed write too.
    backend_.answer = [&](const std::string& call, const char*) -> s32 {
        // Both writes run and only the close is refused, so an operation can't count as done
        // before CARDClose has succeeded.
        return call == "CARDClose" ? CARD_RESULT_IOERROR : 1;
    };
    EXPECT_EQ(run([&] { return mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result); }).first, -1);

    // Assigning nullptr empties the function, and before() lets every call run again. The same
    // write then succeeds from the start, so the failures above left nothing behind that blocks
    // it.
    backend_.answer = nullptr;
    EXPECT_EQ(run([&] { return mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result); }).first, 1);
    EXPECT_EQ(pi_test::read_file("save/card_a/town"), std::vector<unsigned char>(0x4000, 0x5A));
    EXPECT_EQ(l_mcd_err_debug[2], 0);
    EXPECT_EQ(l_mcd_err_result, 0);
}

TEST_F(CardAccess, BusyCardsAndOtherSectorSizes) {
    // The background slot check gives up on its 100th busy poll.
    backend_.answer = [](const std::string& call, const char*) -> s32 { return call == "CARDProbeEx" ? -1 : 1; };
    s32 result = 0, no = 0;
    auto busy = run([&] { return mCD_create_file_bg("f", 8192, 0, &result, &no); });
    EXPECT_EQ(busy.first, -1);
    EXPECT_EQ(busy.second, 100);
    EXPECT_EQ(result, -1);
    // Giving up also puts the step back to 0, so the create further down starts from the
    // beginning.
    EXPECT_EQ(l_mcd_bg_info.step, 0);

    // Busy for a while, then ready.
    int left = 5;
    // The && keeps other card calls from using up left; only a CARDProbeEx lowers it.
    backend_.answer = [&](const std::string& call, const char*) -> s32 {
        return call == "CARDProbeEx" && left-- > 0 ? -1 : 1;
    };
    auto late = run([&] { return mCD_create_file_bg("f", 8192, 0, &result, &no); });
    EXPECT_EQ(late.first, 1);
    // One busy poll per call takes five calls, and the create itself takes five more.
    EXPECT_EQ(late.second, 5 + 5);
    EXPECT_GE(no, 0);
    backend_.answer = nullptr;

    set_sector_size(512);
    // The card now reports 512 while the caller asks for 8192, which fails at once with -128, a
    // result mCD_TransErrorCode turns into 24.
    EXPECT_EQ(mCD_check_card(&result, 8192, 0), -1);
    EXPECT_EQ(result, -128);
    EXPECT_EQ(mCD_check_sector_size(8192, 0), 0);
    EXPECT_EQ(mCD_check_sector_size(512, 0), 1);
    // Back to the usual size, or the reads below would meet the 512-byte card.
    set_sector_size(0);

    // A buffer off a 32-byte boundary touches no card.
    alignas(32) static u8 buf[64];
    backend_.calls.clear();
    EXPECT_EQ(mCD_read_fg(buf + 4, "f", 32, 0, 0, &result), -1);
    EXPECT_EQ(result, -128);
    EXPECT_TRUE(backend_.calls.empty());
    // Same file and length as the refused read, only aligned, so the 4-byte shift alone caused the
    // refusal. The file is the one the late create made.
    EXPECT_EQ(mCD_read_fg(buf, "f", 32, 0, 0, &result), 1);
    EXPECT_EQ(mCD_read_fg(buf, "none", 32, 0, 0, &result), -1);
    EXPECT_EQ(result, CARD_RESULT_NOFILE);
}

TEST_F(CardAccess, ForegroundAndStatusOperations) {
    create("a", 8192);
    create("b", 16384);
    alignas(32) static u8 work[mCD_MOUNT_WORK_SIZE];
    s32 result = 0;
    EXPECT_EQ(mCD_get_file_num(work, 0), 2);
    EXPECT_EQ(mCD_get_file_num(nullptr, 0), 0);
    EXPECT_EQ(mCD_find_fg("a", work, 0, &result), 1);
    EXPECT_EQ(mCD_find_fg("c", work, 0, &result), 0);
    // The new name comes first: this turns "a" into "c". The next call tries to turn "c" into "b",
    // which is taken, and the one after fails on slot -1, so "c" is still there to erase.
    EXPECT_EQ(mCD_rename_file_fg("c", "a", 0, &result, work), 1);
    EXPECT_EQ(mCD_rename_file_fg("b", "c", 0, &result, work), 0);
    EXPECT_EQ(result, CARD_RESULT_EXIST);
    EXPECT_EQ(mCD_rename_file_fg("d", "c", -1, &result, work), 0);
    EXPECT_EQ(mCD_erase_file_fg("c", 0, &result, work), 1);
    EXPECT_EQ(mCD_erase_file_fg("c", 0, &result, work), 0);
    EXPECT_EQ(result, CARD_RESULT_NOFILE);

    CARDStatus st{};
    EXPECT_EQ(run([&] { return mCD_get_file_status_bg(&st, "b", 0, &result); }).first, 1);
    EXPECT_EQ(st.length, 16384u);
    st.iconAddr = 0x40;
    st.commentAddr = 0x0;
    EXPECT_EQ(run([&] { return mCD_set_file_status_bg(&st, "b", 0, &result); }).first, 1);
    // A fresh structure, so the icon address below can only have come from the card.
    CARDStatus back{};
    EXPECT_EQ(run([&] { return mCD_get_file_status_bg(&back, "b", 0, &result); }).first, 1);
    EXPECT_EQ(back.iconAddr, 0x40u);

    s32 free_bytes = -1;
    EXPECT_EQ(run([&] { return mCD_get_space_bg(&free_bytes, 0, &result, work); }).first, 1);
    // Only "b" is left, and its 16384 bytes fill two blocks of 8192.
    EXPECT_EQ(free_bytes, (CARD_USABLE_BLOCKS - 2) * 8192);
    EXPECT_EQ(run([&] { return mCD_erase_file_bg("b", 0, &result); }).first, 1);
    EXPECT_EQ(run([&] { return mCD_erase_file_bg("b", 0, &result); }).first, -1);
    EXPECT_EQ(result, CARD_RESULT_NOFILE);
    EXPECT_EQ(run([&] { return mCD_card_format_bg(0); }).first, 1);

    // Full card: the create reports the card's refusal.
    backend_.answer = [](const std::string& call, const char*) -> s32 {
        return call == "CARDCreate" ? CARD_RESULT_INSSPACE : 1;
    };
    zurumode_flag = 2;
    // Starts at 5 so that the 0 below shows a failed create overwriting it. 0 also passes as a
    // file number, so failure has to be read from the answer.
    s32 no = 5;
    EXPECT_EQ(run([&] { return mCD_create_file_bg("e", 8192, 0, &result, &no); }).first, -1);
    EXPECT_EQ(result, CARD_RESULT_INSSPACE);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(l_mcd_err_debug[6], 1);
    EXPECT_EQ(mCD_TransErrorCode(result), 12);
}

// An operation its caller left half way is dropped, with its unfinished
// writes, by the next operation of another kind.
TEST_F(CardAccess, AnAbandonedOperationIsResetByTheNext) {
    create("town", 0x4000);
    std::vector<u8> data(0x4000, 0x33);
    s32 result = 0;
    // Six calls stop the write between its chunks: the first is in the hidden copy, and nothing
    // has been committed to "town".
    for (int i = 0; i < 6; i++) ASSERT_EQ(mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result), 0);
    EXPECT_EQ(hidden("save/card_a").size(), 1u) << "the first chunk is written to the copy";
    CARDStatus st{};
    EXPECT_EQ(run([&] { return mCD_get_file_status_bg(&st, "town", 0, &result); }).first, 1);
    EXPECT_TRUE(hidden("save/card_a").empty());
    EXPECT_EQ(pi_test::read_file("save/card_a/town"), std::vector<unsigned char>(0x4000, 0));
}

TEST_F(CardAccess, AnAbandonedOperationIsResetWhenAProcedureStarts) {
    create("town", 0x4000);
    std::vector<u8> data(0x4000, 0x33);
    s32 result = 0;
    for (int i = 0; i < 6; i++) ASSERT_EQ(mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result), 0);
    ASSERT_EQ(hidden("save/card_a").size(), 1u);
    mCD_ClearMemMgr_com2(&l_memMgr);
    // Here the reset comes from taking the procedure's work area, before any other card operation
    // is called.
    EXPECT_EQ(mCD_bg_get_area_common(&l_memMgr, &l_memMgr.ctrl_a, mCD_FILE_LAND_HEADER, 2), 1);
    EXPECT_TRUE(hidden("save/card_a").empty()) << "the copy is discarded";
    EXPECT_EQ(l_mcd_bg_info.step, 0);
    mCD_ClearMemMgr_com2(&l_memMgr);
    // The card is usable again: the next write starts afresh and commits.
    EXPECT_EQ(run([&] { return mCD_write_comp_bg(data.data(), "town", 0x4000, 0x4000, 0, 0, &result); }).first, 1);
    EXPECT_EQ(pi_test::read_file("save/card_a/town"), data);
}

TEST(CardErrorRecord, FlagsAndResult) {
    mCD_ClearErrInfo();
    mCD_OnErrInfo(2);
    mCD_OnErrInfo(6);
    // 7 and -1 lie outside the flags and must change nothing; the memcmp over the whole array
    // would show a stray write inside it.
    mCD_OnErrInfo(7);
    mCD_OnErrInfo(-1);
    mCD_SetErrResult(-5);
    const s32 raised[mCD_ERR_NUM] = {0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(l_mcd_err_debug, raised, sizeof raised), 0);
    EXPECT_EQ(l_mcd_err_result, -5);
    mCD_OffErrInfo(2);
    EXPECT_EQ(l_mcd_err_debug[2], 0);
    mCD_ClearErrInfo();
    EXPECT_EQ(l_mcd_err_debug[6], 0);
    EXPECT_EQ(l_mcd_err_result, 0);
}

}  // namespace
