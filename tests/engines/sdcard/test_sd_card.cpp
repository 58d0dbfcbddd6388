// The SD layer against the simulated card: framing and check values, the
// initialisation order and clock choice, inverted and failing cards, and
// multiple-block reads and writes.
#include <gtest/gtest.h>

#include <cstring>

#include "fs.h"
#include "sd_card.h"
#include "pc_sd_sim.h"

namespace {

class SdCard : public ::testing::Test {
protected:
    sdsim::Card card;
    void SetUp() override {
        card.install();
        CARD_IF_Reset();
        CARD_Select(0);
    }
    void TearDown() override { sdsim::Card::uninstall(); }
};

TEST(SdCardNoDevice, TheSdkBusFindsNoCard) {
    sd_exi_set_ops(nullptr);
    CARD_IF_Reset();
    CARD_Select(0);
    EXPECT_EQ(CARD_InitD(0, 0), 0x0090);
    EXPECT_EQ(CARD_ErrStatus[0], 0);
    u16 status = 0;
    EXPECT_EQ(CARD_Getstatus(&status), 0);
    EXPECT_EQ(status, 0x873F);
}

TEST(SdCardCrc, CheckValues) {
    const u8* digits = reinterpret_cast<const u8*>("123456789");
    // CRC-7/MMC's check value, shifted into the frame's top seven bits.
    EXPECT_EQ(EXI_MakeCRC7(digits, 9) >> 1, 0x75);
    EXPECT_EQ(EXI_MakeCRC16(digits, 9), 0x31C3);
    const u8 cmd0[5] = {0x40, 0, 0, 0, 0};
    EXPECT_EQ(EXI_MakeCRC7(cmd0, 5) | 1, 0x95);
    const u8 cmd12[5] = {0x4C, 0, 0, 0, 0};
    EXPECT_EQ(EXI_MakeCRC7(cmd12, 5) | 1, 0x61);
    u8 ff[512];
    memset(ff, 0xFF, sizeof ff);
    EXPECT_EQ(EXI_MakeCRC16(ff, 512), 0x7FA1);
}

TEST_F(SdCard, InitialisesInOrderAndPicksTheClockFromTranSpeed) {
    card.idle_rounds = 2;
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    EXPECT_EQ(card.powerup_before_first_cmd, 2560u);
    const std::vector<u8> want = {0, 12, 0, 55, 0x80 | 41, 55, 0x80 | 41, 55, 0x80 | 41, 9, 10, 16, 16, 55, 0x80 | 13, 16};
    EXPECT_EQ(card.commands(), want);
    ASSERT_EQ(card.trace.size(), want.size());
    // Everything up to the first CMD16 (512) at 1 MHz, the rest at 16 MHz.
    for (size_t i = 0; i < card.trace.size(); i++) EXPECT_EQ(card.trace[i].clock, i <= 11 ? 0u : 4u) << i;
    EXPECT_EQ(card.trace[11].arg, 512u);
    EXPECT_EQ(card.trace[12].arg, 64u);
    EXPECT_EQ(card.trace[15].arg, 512u);
    EXPECT_EQ(CARD_Size[0], 16384u);
    EXPECT_EQ(CARD_SectorSize[0], 512u);
    u16 status;
    CARD_Getstatus(&status);
    EXPECT_EQ(status, 0x831F);
}

TEST_F(SdCard, ClockCodesFromTranSpeed) {
    const struct {
        u8 tran_speed;
        u16 code;
    } rows[] = {{0x32, 4}, {0x5A, 5}, {0x09, 0}, {0x29, 1}, {0x49, 2}, {0x79, 3}, {0x0A, 3},
                {0x42, 5}, {0x0B, 5}, {0x48, 0}, {0x34, 0}, {0x00, 0}};
    for (auto& r : rows) {
        card.set_size(16384, 0, r.tran_speed);
        ASSERT_EQ(CARD_InitD(0, 0), 0) << std::hex << int(r.tran_speed);
        EXPECT_EQ(CARD_ExiFreq[0], r.code) << std::hex << int(r.tran_speed);
    }
}

TEST_F(SdCard, SizeFollowsTheBlockLengthFields) {
    const struct {
        u32 c_size, mult, read_bl, write_bl, prot_units, sectors;
    } rows[] = {
        {2047, 1, 9, 9, 0, 16384},
        {4095, 6, 10, 10, 0, 2097152},          // 1 GB card with 1,024-byte blocks
        {4095, 7, 10, 10, 0, 4194304},          // 2 GB cards
        {4095, 6, 11, 11, 0, 4194304},
        {1959, 1, 9, 9, 88, 15680 + 704},       // protected area counted in
        {1959, 1, 0, 9, 88, 15680 + 88 * 8 / 512},  // READ_BL_LEN 0: no shift
    };
    for (auto& r : rows) {
        sdsim::make_csd(card.csd, r.c_size, r.mult, r.read_bl, r.write_bl, 0x32);
        card.sdstatus[7] = static_cast<u8>(r.prot_units);
        ASSERT_EQ(CARD_InitD(0, 0), 0);
        EXPECT_EQ(CARD_Size[0], r.sectors) << r.c_size << " " << r.write_bl;
    }
}

TEST_F(SdCard, InvertedCardIsWriteProtected) {
    card.inverted = true;
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    EXPECT_EQ(CARD_WP_Flag[0], 1u);
    EXPECT_EQ(EXI_ClrData[0], 0x00);
    u16 status;
    CARD_Getstatus(&status);
    EXPECT_EQ(status, 0x839F);
    u8 buf[512];
    memset(buf, 0xAB, sizeof buf);
    FS_IO_RESULT r = {0x2000, 0x1111, 77};
    const size_t before = card.trace.size();
    EXPECT_EQ(CARD_WriteD(buf, 1, 3, 0, &r), 0x0400);
    EXPECT_EQ(r.status, 0x1111);
    EXPECT_EQ(r.bytes, 77u);
    EXPECT_EQ(card.trace.size(), before);
    // Reads work, with the CMD12 of the last block complemented on the wire.
    std::array<u8, 512> s{};
    s[0] = 0x5A;
    card.put(5, s.data());
    EXPECT_EQ(CARD_ReadD(buf, 1, 5, 0, &r), 0);
    EXPECT_EQ(buf[0], 0x5A);
    EXPECT_EQ(card.commands().back(), 12);
}

TEST_F(SdCard, CardThatStaysIdleGetsOneMoreTry) {
    card.idle_rounds = -1;
    EXPECT_EQ(CARD_InitD(0, 0) & 0x8000, 0x8000);
    // The last two commands are the extra pair after the limit.
    const auto cmds = card.commands();
    ASSERT_GE(cmds.size(), 4u);
    EXPECT_EQ(cmds[cmds.size() - 1], 0x80 | 41);
    EXPECT_EQ(cmds[cmds.size() - 2], 55);
    EXPECT_GE(card.ticks / SD_TICKS_PER_MS, 1500u);
    EXPECT_LT(card.ticks / SD_TICKS_PER_MS, 1600u);
    EXPECT_EQ(CARD_Size[0], 0u);
}

TEST_F(SdCard, SilentCardTimesOut) {
    card.silent = true;
    const u16 rc = CARD_InitD(0, 0);
    EXPECT_EQ(rc & 0x4000, 0x4000);
    EXPECT_EQ(CARD_WP_Flag[0], 1u);  // tried inverted too
    EXPECT_EQ(CARD_Size[0], 0u);
}

TEST_F(SdCard, BusRefusalsOrTheirCodes) {
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    u8 buf[512];
    FS_IO_RESULT r{};
    card.refuse_selects = 1;
    card.refuse_unlocks = 1;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r) & 0x00F0, 0x00F0);  // 0xB0 | 0xD0
    EXPECT_EQ(r.status & 0x00F0, 0x00F0);
    card.refuse_locks = 2;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r) & 0x00F0, 0x00A0);
    // A refused lock waits for the holder's unlock and tries again.
    card.refuse_locks = 1;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r), 0);
    // Without an unlock callback the wait still ends.
    card.refuse_locks = 1;
    card.unlock_callback = false;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r), 0);
    // Nor when the clock stands still.
    card.refuse_locks = 2;
    card.frozen_clock = true;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r) & 0x00F0, 0x00A0);
    card.frozen_clock = false;
    card.refuse_imm_after = 0;
    EXPECT_EQ(CARD_ReadD(buf, 1, 0, 0, &r) & 0x00F0, 0x00F0);
}

TEST_F(SdCard, MultipleBlockTransfers) {
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    std::vector<u8> out(5 * 512), in(5 * 512);
    for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<u8>(i * 7 + i / 512);
    FS_IO_RESULT r{};
    ASSERT_EQ(CARD_WriteD(out.data(), 5, 100, 0, &r), 0);
    EXPECT_EQ(r.bytes, 5u * 512);
    ASSERT_EQ(card.write_commands.size(), 1u);
    EXPECT_EQ(card.write_commands[0], std::make_pair(100u, 5u));
    EXPECT_EQ(card.commands().back(), 13);  // status after the stop token
    ASSERT_EQ(CARD_ReadD(in.data(), 5, 100, 0, &r), 0);
    EXPECT_EQ(in, out);
    EXPECT_EQ(card.trace[card.trace.size() - 2].cmd, 18);
    EXPECT_EQ(card.trace[card.trace.size() - 2].arg, 100u * 512);
    EXPECT_EQ(card.trace[card.trace.size() - 2].blocks, 5u);
    EXPECT_EQ(card.trace.back().cmd, 12);
    // One sector: the stop goes out inside the only block.
    const u32 reads = card.reads;
    ASSERT_EQ(CARD_ReadD(in.data(), 1, 102, 0, &r), 0);
    EXPECT_EQ(card.reads - reads, 1u);
    EXPECT_EQ(memcmp(in.data(), out.data() + 2 * 512, 512), 0);
}

TEST_F(SdCard, TransferFailuresSetTheirBits) {
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    std::vector<u8> buf(4 * 512, 0x11);
    FS_IO_RESULT r{};
    card.write_error_sector = 12;
    EXPECT_EQ(CARD_WriteD(buf.data(), 4, 10, 0, &r), 0x0200);
    EXPECT_EQ(r.bytes, 2u * 512);
    EXPECT_EQ(card.trace.back().cmd, 25);  // no CMD13 after a failure
    card.read_crc_sector = 11;
    EXPECT_EQ(CARD_ReadD(buf.data(), 3, 10, 0, &r), 0x0002);
    EXPECT_EQ(card.trace.back().cmd, 12);  // the stop still went out
    EXPECT_EQ(CARD_ReadD(buf.data(), 1, 16384, 0, &r), 0x0100);
    // Busy bytes of any length are waited out.
    card.busy_bytes = 40;
    EXPECT_EQ(CARD_WriteD(buf.data(), 2, 20, 0, &r), 0);
}

TEST_F(SdCard, SdStatusLeavesTheBlockLengthAt512) {
    ASSERT_EQ(CARD_InitD(0, 0), 0);
    card.sdstatus[0] = 0x80;
    u8 st[64]{};
    EXPECT_EQ(CARD_SecureGetinfo(st), 0);
    EXPECT_EQ(st[0], 0x80);
    EXPECT_EQ(CARD_SectorSize[0], 512u);
    EXPECT_EQ(card.trace.back().cmd, 16);
    EXPECT_EQ(card.trace.back().arg, 512u);
    card.refuse_imm_after = 20;
    EXPECT_NE(CARD_SecureGetinfo(st), 0);
    EXPECT_EQ(CARD_SectorSize[0], 512u);
    u8 info[32];
    EXPECT_EQ(CARD_Getinfo(info), 0);
    EXPECT_EQ(info[0], card.cid[15]);
    EXPECT_EQ(info[31], card.csd[0]);
}

}  // namespace
