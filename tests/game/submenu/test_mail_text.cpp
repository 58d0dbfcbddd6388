// A letter's texts stored and read back: the 8-bit and 9-bit forms with
// pictographs, byte for byte against an independent packer under tools/,
// and the work copy surviving the round trip.
#include "pi_test.h"

#include "message/m_txt.h"
#include "submenu/m_board_ovl.h"
#include "villagers/m_mail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the packer's output. size is the packer's length: equal to the number of codes for
// the 8-bit form, and different for the 9-bit form.
struct TextCase {
    std::string area;
    std::vector<u16> codes;
    std::vector<u8> stored;
    s32 size;
};

std::vector<TextCase> load_cases(const std::string& path) {
    std::vector<TextCase> cases;
    std::istringstream in(pi_test::read_text(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        TextCase c;
        std::string codes, stored;
        fields >> c.area >> codes >> stored >> c.size;
        std::istringstream cs(codes);
        std::string item;
        while (std::getline(cs, item, ',')) c.codes.push_back(static_cast<u16>(std::stoul(item, nullptr, 16)));
        // Two hex digits make one byte, so "0AFF" gives 0x0A and 0xFF. The i + 1 bound keeps a
        // lone last digit from being read as a byte.
        for (size_t i = 0; i + 1 < stored.size(); i += 2) {
            c.stored.push_back(static_cast<u8>(std::stoul(stored.substr(i, 2), nullptr, 16)));
        }
        cases.push_back(c);
    }
    return cases;
}

struct Area {
    u16* work;
    u8* mail;
    s32 codes, bytes;
};
// Pairs the work copy's codes with the stored bytes of the same text. A name other than "header"
// or "body" gets the footer.
Area area_of(const std::string& name, MailW* w, Mail* m) {
    if (name == "header") return {w->header, m->header, mMlW_HEADER_LEN, MAIL_HEADER_LEN};
    if (name == "body") return {w->body, m->body, mMlW_BODY_LEN, MAIL_BODY_LEN};
    return {w->footer, m->footer, mMlW_FOOTER_LEN, MAIL_FOOTER_LEN};
}

TEST(MailText, StoredBytesMatchTheIndependentPackerAndReadBack) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("mail_text_oracle.py", {dir.file("cases.txt"), "1969", "40"}), 0);
    const std::vector<TextCase> cases = load_cases(dir.file("cases.txt"));
    ASSERT_EQ(cases.size(), 120u);
    s32 nine_bit = 0;
    for (size_t i = 0; i < cases.size(); i++) {
        const TextCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << " " << c.area);
        MailW work;
        mMlW_clear_mail(&work);
        Mail mail;
        mMl_clear_mail(&mail);
        Area a = area_of(c.area, &work, &mail);
        // The copy below writes a.codes entries and reads as many from the case, so both lengths
        // must agree first.
        ASSERT_EQ(static_cast<s32>(c.codes.size()), a.codes);
        ASSERT_EQ(static_cast<s32>(c.stored.size()), a.bytes);
        for (s32 k = 0; k < a.codes; k++) a.work[k] = c.codes[k];
        ASSERT_EQ(mMl_conv_MlW2MlP(&work, &mail), 1);
        EXPECT_EQ(std::vector<u8>(a.mail, a.mail + a.bytes), c.stored);
        if (c.size != a.codes) {
            nine_bit++;
            EXPECT_EQ(mTxt_9bit_size(a.codes), c.size);
        }
        MailW back;
        mMl_conv_MlP2MlW(&mail, &back);
        Area b = area_of(c.area, &back, &mail);
        EXPECT_EQ(std::vector<u16>(b.work, b.work + b.codes), c.codes);
    }
    // Keeps the test from passing on 8-bit texts alone: more than 40 cases must have taken the
    // 9-bit branch above.
    EXPECT_GT(nine_bit, 40);
}

TEST(MailText, NineBitSizesFitTheLetterAreasExactlyAtTheirLimits) {
    struct Case {
        s32 codes, size;
    } cases[] = {{1, 4}, {7, 10}, {8, 11}, {9, 13}, {10, 14}, {16, 20}, {96, 110}, {0, 2}};
    // The sizes follow nine bits for each code, rounded up to whole bytes, plus two bytes. Ten
    // codes are 90 bits, so 12 bytes and 2 more give 14; no codes at all still give 2.
    for (const Case& c : cases) EXPECT_EQ(mTxt_9bit_size(c.codes), c.size) << c.codes;
    // One byte short refuses and writes nothing.
    std::vector<u16> text(10, 0x100);
    // The 0xEE fill shows whether a refused call touched the buffer. Its 14 bytes are exactly what
    // ten codes need, so a limit of 13 is the nearest failing one.
    std::vector<u8> out(14, 0xEE);
    EXPECT_EQ(mTxt_conv_9or8bit(text.data(), out.data(), 10, 13), -1);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(mTxt_conv_9or8bit(text.data(), out.data(), 10, 14), 1);
}

}  // namespace
