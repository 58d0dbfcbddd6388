// Item passwords: the codec's tables keep their promises (a permutation, a
// modulus that holds nine bits, exponents with inverses, checked against
// Python's pow), every kind survives a round trip, letters are read in
// their layouts, and the checks refuse what they must.
#include "records_fixture.h"

#include "kept_objects.h"

#include "player_records/m_password.h"
#include "player_records/m_shop.h"
#include "libcq/qrand.h"
#include "pi_test.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// Takes item passwords through their whole life: 32 letters are made from a set of fields, decoded
// to 24 code bytes, unpacked into an Mpswd_password and handed to the checks. The fixture's
// round_trip does the first three steps, so a test mostly chooses fields and looks at the record
// or at a check's answer. Other tests go under that path, to the codec's tables and its inverse
// exponents, or around it, to passwords lying in letter bodies and to codes of format 0 laid out
// by hand. The town and the current player are shared state set before each test. Unpacking must
// come before any check, and the present check may rewrite the record it is given.
extern u16 mSP_binsen_list_a[21], mSP_binsen_list_b[21], mSP_binsen_list_c[21];

namespace {

// The resident made here becomes the current player. Tests that expect mMpswd_check_name to pass
// write the same name into the password, padded with spaces to six bytes, so the two spellings
// have to stay equal.
class Password : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
    }
    // Makes and reads back a password.
    static Mpswd_password round_trip(s32 type, s32 hit, const char* land, const char* name, const char* extra,
                                     u16 item, s32 npc, s32 code, u8* text_out = nullptr) {
        // The 32 letters have no terminator, so they are copied by length and a caller's text_out
        // needs room for 32 bytes. A null text_out skips the copy.
        u8 text[32];
        mMpswd_make_password(text, type, hit, reinterpret_cast<const u8*>(land), reinterpret_cast<const u8*>(name),
                             reinterpret_cast<const u8*>(extra), item, npc, code);
        if (text_out != nullptr) std::memcpy(text_out, text, 32);
        // The first byte is the format, 1 for the 24-byte code, and the code itself starts at
        // restored + 1. mMpswd_password reads that byte to choose how it unpacks the rest.
        u8 restored[25] = {1};
        // An ASSERT cannot be used here because it returns without a value, and this function
        // returns a record. After a failed decode the unpacking still runs, so later mismatches in
        // the same test may follow from this one.
        EXPECT_EQ(mMpswd_new_decode_code(restored + 1, text), 1);
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        return pw;
    }
    Private_info* me = nullptr;
};

// The alphabet is searched from end to end; reaching the 64th position means the byte is not a
// password letter.
bool in_alphabet(u8 c) {
    return std::find(mMpswd_new_font_table, mMpswd_new_font_table + 64, c) != mMpswd_new_font_table + 64;
}

}  // namespace

TEST_F(Password, TablesKeepTheirPromises) {
    // A u8 has 256 values, so 256 different entries mean that each value occurs once and the
    // substitution can be undone. One repeated entry would make the set smaller.
    std::set<u8> seen(mMpswd_chg_code_table, mMpswd_chg_code_table + 256);
    EXPECT_EQ(seen.size(), 256u) << "the substitution is a permutation";
    std::set<u8> letters(mMpswd_new_font_table, mMpswd_new_font_table + 64);
    EXPECT_EQ(letters.size(), 64u);
    for (u8 c : letters) {
        // Space fills the unused part of a letter body and 0xCD breaks its lines. If either were a
        // password letter, the reader could not tell where the password ends.
        EXPECT_NE(c, 0x20);
        EXPECT_NE(c, 0xCD);
        // Codes 127 and 128 are the two that the record check refuses inside names.
        EXPECT_NE(c, 127);
        EXPECT_NE(c, 128);
    }
    // Every modulus the key can choose holds a byte and fits nine bits.
    std::vector<std::string> pairs;
    // This list and the text pairs grow together. The tool's answers are later matched to the
    // cases by position alone, so a push to one needs a push to the other.
    std::vector<std::pair<s32, s32>> cases;
    // 16 keys with 256 exponents each give 4096 pairs, before the two added by hand below.
    for (s32 key = 0; key < 16; key++) {
        u8 code[24] = {};
        code[3] = static_cast<u8>(key);
        s32 p, q, e;
        const s32* pos;
        mMpswd_get_RSA_key(code, &p, &q, &e, &pos);
        // (p - 1) * (q - 1) is the right modulus for the exponents only when the primes differ.
        // For p = 17 and q = 19 the modulus is 323 and the exponents work modulo 16 * 18 = 288.
        EXPECT_NE(p, q);
        // Below 256 two byte values would share a remainder and could not be told apart after
        // decoding. With a product of at most 512 the largest remainder is 511, which still fits
        // nine bits.
        EXPECT_GE(p * q, 256) << key;
        EXPECT_LE(p * q, 512) << key;
        for (s32 i = 0; i < 256; i++) {
            cases.push_back({mMpswd_prime_number[i], (p - 1) * (q - 1)});
            pairs.push_back(std::to_string(mMpswd_prime_number[i]) + "," + std::to_string((p - 1) * (q - 1)));
        }
    }
    // The positions the exponent step changes never hold its keys or bits.
    for (const auto& row : mMpswd_select_idx_table) {
        std::set<s32> rows(row, row + 8);
        // A position listed twice in a row would go through the exponent step twice.
        EXPECT_EQ(rows.size(), 8u);
        for (s32 v : row) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 22);
            EXPECT_NE(v, 3);
            EXPECT_NE(v, 12);
        }
    }
    // Inverse exponents against Python, and an exponent without one.
    pairs.push_back("3,288");
    // 3 divides 288, so no number times 3 leaves 1 modulo 288. The next pair fails in the same
    // way, since 352 is 32 * 11. The expected answer for such a pair is 0.
    cases.push_back({3, 288});
    pairs.push_back("11,352");
    cases.push_back({11, 352});
    // The process id keeps test processes running at the same time from writing over each other's
    // answers.
    const std::string out = testing::TempDir() + "pswd_inv_" + std::to_string(getpid()) + ".txt";
    std::vector<std::string> args = {out};
    args.insert(args.end(), pairs.begin(), pairs.end());
    // The output path goes first, then the pairs. The tool's file is read back as one number per
    // pair, in the same order.
    ASSERT_EQ(pi_test::run_tool("pswd_inverse_oracle.py", args), 0);
    std::ifstream in(out);
    for (const auto& c : cases) {
        s32 want = -1;
        // A missing number ends the test at once, because every later answer would be compared
        // with the wrong case.
        ASSERT_TRUE(in >> want);
        ASSERT_EQ(mMpswd_inverse_exponent(c.first, c.second), want) << c.first << " mod " << c.second;
        if (c.second == 288 || c.second == 352 || c.second == 396) {
            // 3 and 11 are exempt as such, even where they do have an inverse: 3 * 235 = 705 = 2 *
            // 352 + 1, so 3 has one modulo 352. For them the comparison above is the whole test.
            if (c.first != 3 && c.first != 11) { EXPECT_NE(want, 0) << "every table exponent has an inverse"; }
        }
    }
    // A failed ASSERT returns before this point, so the answers stay on disk for a look after a
    // failure.
    std::remove(out.c_str());
}

TEST_F(Password, EveryKindSurvivesARoundTrip) {
    // The fixed seed makes the same 1600 cases come up in every run, so a kind and case number
    // from a failure can be reproduced.
    sqrand(1234);
    for (s32 type = 0; type < 8; type++) {
        for (s32 n = 0; n < 200; n++) {
            SCOPED_TRACE(testing::Message() << "kind " << type << " case " << n);
            char land[7], name[7], extra[7];
            for (s32 i = 0; i < 6; i++) {
                // The town's name is drawn from 0x20 to 0x7E, so it cannot contain 127 or 128. The
                // other two strings take any byte value, so now and then they bring in the codes
                // that the check refuses.
                land[i] = static_cast<char>(0x20 + qrand() % 0x5F);
                name[i] = static_cast<char>(qrand() & 0xFF);
                extra[i] = static_cast<char>(qrand() & 0xFF);
            }
            const u16 item = static_cast<u16>(qrand());
            const s32 hit = static_cast<s32>(qrand() % 8);
            // Six bits, because a monument uses all of them: 26 is 2 + 3 * 8, which means block x
            // 2 and block z 3. The other kinds that carry this value keep its two lowest bits.
            const s32 npc = static_cast<s32>(qrand() % 64);
            const s32 code = static_cast<s32>(qrand() & 0xFF);
            u8 text[32];
            const Mpswd_password pw = round_trip(type, hit, land, name, extra, item, npc, code, text);
            for (u8 c : text) ASSERT_TRUE(in_alphabet(c));
            EXPECT_EQ(pw.format, 1);
            EXPECT_EQ(pw.type, type);
            // Kind 2 keeps two bits of the rate, so 6 comes back as 2. Kind 3 keeps three bits,
            // enough for every rate drawn here, and the remaining kinds read back as 4 whatever
            // was passed in.
            EXPECT_EQ(pw.hit_rate, type == 2 ? (hit & 3) : type == 3 ? hit : 4);
            EXPECT_EQ(pw.present, item);
            EXPECT_EQ(std::memcmp(pw.land_name, land, 6), 0);
            EXPECT_EQ(std::memcmp(pw.player_name, name, 6), 0);
            const bool has_npc = type == 1 || type == 2 || type == 6;
            // 255 stands for no villager, and the code handed to the maker is dropped for kinds 0,
            // 3, 4, 5 and 7.
            EXPECT_EQ(pw.npc_code, has_npc ? code : 255);
            // A monument's place shares the villager-type bits.
            EXPECT_EQ(pw.npc_type, has_npc || type == 7 ? (npc & 3) : 0);
            // A monument's extra string is read as a price, which may change its characters, so
            // random bytes there are not expected to come back.
            if (type == 7) {
                EXPECT_EQ(pw.block_x, npc & 7);
                EXPECT_EQ(pw.block_z, (npc >> 3) & 7);
            } else {
                EXPECT_EQ(std::memcmp(pw.extra_str, extra, 6), 0);
            }
            // The cast matters where char is signed: byte 128 would then be -128 and would not
            // equal 128.
            const bool strings_ok = std::none_of(land, land + 6, [](char c) { return (u8)c == 127 || (u8)c == 128; }) &&
                                    std::none_of(name, name + 6, [](char c) { return (u8)c == 127 || (u8)c == 128; }) &&
                                    (type == 7 || std::none_of(extra, extra + 6, [](char c) { return (u8)c == 127 || (u8)c == 128; }));
                        const bool expect_ok = type != 2 && (type != 3 || hit <= 4) && strings_ok;
            // The check answers 1 for a refused password and 0 for an accepted one. Monuments are
            // left to the fixed cases of the next test.
            if (type != 7) { EXPECT_EQ(mMpswd_password_zuru_check(&pw), expect_ok ? 0 : 1); }
        }
    }
}

TEST_F(Password, ChecksOnMadePasswords) {
    const char* land = "Ivra  ";
    const char* name = "Alice ";
    // Kinds 0, 3 and 4 carry no villager: their default fields pass.
    struct Case {
        const char* what;
        s32 type, hit;
        const char* extra;
        u16 item;
        s32 npc, code;
        // The answer expected from mMpswd_password_zuru_check, where 1 means refused.
        s32 cheat;
    } cases[] = {
        {"a user password", 4, 0, "Bob   ", 0x2201, 0, 0, 0},
        {"a magazine with rate 4", 3, 4, "Mag   ", 0x2201, 0, 0, 0},
        {"a magazine with rate 5", 3, 5, "Mag   ", 0x2201, 0, 0, 1},
        {"a new-format card", 2, 3, "Card  ", 0x2201, 0, 7, 1},
        {"a villager present", 1, 0, "Tom   ", 0x2201, 1, 9, 0},
        {"a name with code 127", 4, 0, "B\x7F    ", 0x2201, 0, 0, 1},
        {"a monument", 7, 0, "1000  ", 3, 2 | 3 << 3, 0, 0},
        {"a monument price with a letter", 7, 0, "1A0   ", 3, 2 | 3 << 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mpswd_password pw = round_trip(c.type, c.hit, land, name, c.extra, c.item, c.npc, c.code);
        EXPECT_EQ(mMpswd_password_zuru_check(&pw), c.cheat);
        // The name check is separate from the one above and answers the other way round, with 1
        // for a match. It passes even for the rows that are refused.
        EXPECT_EQ(mMpswd_check_name(&pw), 1);
    }
    // A changed byte of a name fails the check value.
    Mpswd_password pw = round_trip(4, 0, land, name, "Bob   ", 0x2201, 0, 0);
    // 'A' turns into '@' in the unpacked record while the check value keeps what was computed for
    // the old name.
    pw.player_name[0] ^= 1;
    EXPECT_EQ(mMpswd_password_zuru_check(&pw), 1);
    EXPECT_EQ(mMpswd_check_name(&pw), 0) << "for another player";
}

TEST_F(Password, AlphabetIsCheckedFirst) {
    u8 text[32];
    round_trip(4, 0, "Ivra  ", "Alice ", "Bob   ", 0x2201, 0, 0, text);
    // The first, a middle and the last letter, so a test of the alphabet that stops early would be
    // noticed.
    for (s32 at : {0, 17, 31}) {
        u8 bad[32];
        std::memcpy(bad, text, 32);
        bad[at] = ' ';
        u8 code[24];
        // The filler shows whether the decoder wrote anything before it had looked at all 32
        // letters, the last one included.
        std::memset(code, 0xEE, sizeof code);
        EXPECT_EQ(mMpswd_new_decode_code(code, bad), 0) << at;
        EXPECT_EQ(code[0], 0xEE) << "nothing written";
    }
}

// A present of 0 to 14 is an offset from 0x5853: 3 becomes 0x5856 and 14 becomes 0x5861, while 15
// is refused. The full number 0x5853 is accepted as it stands. In the price a letter counts as the
// digit 0, so "1A0" is read as 100 and the string itself becomes "100".
TEST_F(Password, MonumentValueAndPriceDigits) {
    struct Case {
        const char* extra;
        u16 item;
        // Block x sits in the low three bits and block z in the next three, so 5 | 6 << 3 is 53.
        s32 place;
        s32 present_ok;
        u16 present;
        s32 number;
        const char* extra_after;
    } cases[] = {
        {"1A0   ", 3, 1 | 1 << 3, 1, 0x5856, 100, "100   "},
        {"12345 ", 14, 5 | 6 << 3, 1, 0x5861, 12345, "12345 "},
        {"500   ", 0x5853, 3 | 2 << 3, 1, 0x5853, 500, "500   "},
        {"500   ", 15, 3 | 2 << 3, 0, 15, 500, "500   "},
        {"9     ", 3, 0 | 2 << 3, 0, 3, 9, "9     "},   // block x 0: outside the town
        {"9     ", 3, 6 | 2 << 3, 0, 3, 9, "9     "},   // block x 6
        {"9     ", 3, 2 | 7 << 3, 0, 3, 9, "9     "},   // block z 7
        {"9     ", 0xFFFF, 0, 1, 0xFFFF, 9, "9     "},  // no present at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extra << " " << c.item << " place " << c.place);
        Mpswd_password pw = round_trip(7, 0, "Ivra  ", "Alice ", c.extra, c.item, c.place, 0);
        // The price and the cleaned string are there as soon as the code is unpacked, before any
        // check has run.
        EXPECT_EQ(pw.number, c.number);
        EXPECT_EQ(std::memcmp(pw.extra_str, c.extra_after, 6), 0);
        // This call has to come before the look at present, because it replaces an accepted offset
        // with the full item number. A refused present stays as it came.
        EXPECT_EQ(mMpswd_check_present(&pw), c.present_ok);
        EXPECT_EQ(pw.present, c.present);
    }
}

TEST_F(Password, NoPresentPassesInEveryKindAndVillagerCodes) {
    for (s32 type = 0; type < 8; type++) {
        Mpswd_password pw = round_trip(type, 4, "Ivra  ", "Alice ", "1     ", 0xFFFF, type == 7 ? 1 | 1 << 3 : 0, 0);
        EXPECT_EQ(mMpswd_check_present(&pw), 1) << type;
    }
    // Other kinds' presents by item kind.
    struct {
        u16 item;
        s32 ok;
    } presents[] = {{0x1004, 1}, {0x3100, 1}, {0x4000, 0}, {0x2300, 0}, {0x20C5, 1}, {0x2045, 0}, {0x2204, 1}, {0x2203, 0}};
    for (const auto& c : presents) {
        // 0x2045 and 0x20C5 are the same paper, number 5, in different bundles, and a villager's
        // password accepts just the second of them.
        Mpswd_password pw = round_trip(1, 4, "Ivra  ", "Alice ", "Tom   ", c.item, 0, 3);
        EXPECT_EQ(mMpswd_check_present(&pw), c.ok) << std::hex << c.item;
    }
    struct {
        u8 npc_type, code;
        s32 ok;
        u16 id;
    } codes[] = {{0, 235, 1, 0xE0EB}, {0, 236, 0, 0xE0EC}, {1, 31, 1, 0xD08E}, {1, 32, 0, 0xD008},
                 {2, 0, 1, 0xE0EC},   {2, 18, 1, 0xE0FE}, {2, 19, 0, 0},     {3, 0, 0, 0}};
    for (const auto& c : codes) {
        // Filled by hand and zeroed first, since these two functions are tested on the villager's
        // type and code alone.
        Mpswd_password pw{};
        pw.npc_type = c.npc_type;
        pw.npc_code = c.code;
        EXPECT_EQ(mMpswd_check_npc_code(&pw), c.ok) << int(c.npc_type) << " " << int(c.code);
        // An id can come out even when the code was refused: type 0 with code 236 gives 0xE000 +
        // 236 = 0xE0EC. Having an id therefore does not prove that the code is valid, and the
        // check above has to be asked as well.
        EXPECT_EQ(mMpswd_get_pw_npc_name(&pw), c.id) << int(c.npc_type) << " " << int(c.code);
    }
    struct {
        u16 id;
        s32 num;
    } receivers[] = {{0xE000, 0}, {0xE0EB, 235}, {0xE0EC, 0}, {0xE0FF, 19}, {0xD008, -1}, {0x1000, -1}};
    // Counting starts again at 0xE0EC, so 0xE000 and 0xE0EC both give 0 and the number alone does
    // not identify the villager. Ids outside these ranges give -1.
    for (const auto& r : receivers) EXPECT_EQ(mMpswd_get_receive_npc_num(r.id), r.num) << std::hex << r.id;
}

TEST_F(Password, UserPresentsFollowTheShopLists) {
    // Stationery is offered only when its 4-sheet bundle is sold.
    pi_test::KeptObjects kept;
    // The three lists are global shop data, so they are handed to kept before being overwritten.
    kept.keep(mSP_binsen_list_a, mSP_binsen_list_b, mSP_binsen_list_c);
    std::memset(mSP_binsen_list_a, 0, sizeof mSP_binsen_list_a);
    std::memset(mSP_binsen_list_b, 0, sizeof mSP_binsen_list_b);
    std::memset(mSP_binsen_list_c, 0, sizeof mSP_binsen_list_c);
    for (u8& p : Save_Get(shop).goods_priority) p = 36;
    mSP_binsen_list_a[0] = 0x20C5;  // the bundle of paper 5
    // Bundles of one paper lie 64 numbers apart: paper 5 is 0x2045 here and 0x20C5 as the bundle
    // put on the list, two steps further.
    const u16 paper5 = 0x2000 + 64 * 1 + 5, paper6 = 0x2000 + 64 * 1 + 6;
    // Being on a list is not enough, as an item with price 0 is refused. The price is asked from
    // the shop, so the expectation holds for whatever prices are loaded.
    EXPECT_EQ(mMpswd_new_check_present_user(paper5), mSP_ItemNo2ItemPrice(0x20C5) != 0 ? 1 : 0);
    EXPECT_EQ(mMpswd_new_check_present_user(paper6), 0);
    EXPECT_EQ(mMpswd_new_check_present_user(0x2204), mSP_ItemNo2ItemPrice(0x2204) != 0 ? 1 : 0);
    EXPECT_EQ(mMpswd_new_check_present_user(0x4000), 0);
}

// Rates 0, 1 and 2 hit when the draw is at most 0.8, 0.6 and 0.3, the limit included. Rate 4 hits
// even at 0.99, while 3 and 5 miss even at 0.0, so they are not merely small chances.
TEST_F(Password, MagazineHitsByRate) {
    struct {
        s32 rate;
        f32 r;
        s32 hit;
    } cases[] = {{0, 0.8f, 1}, {0, 0.81f, 0}, {1, 0.6f, 1}, {1, 0.61f, 0}, {2, 0.3f, 1},
                 {2, 0.31f, 0}, {4, 0.99f, 1}, {3, 0.0f, 0}, {5, 0.0f, 0}};
    for (const auto& c : cases) {
        scripted_rand::Script s({c.r});
        EXPECT_EQ(mMpswd_GetHit_magazine(c.rate), c.hit) << c.rate << " " << c.r;
    }
    // With 3 as the second argument 7 is accepted and 8 is not, which agrees with the three rate
    // bits that kind 3 keeps in a round trip.
    EXPECT_EQ(mMpswd_CheckHit_Rate(7, 3), 1);
    EXPECT_EQ(mMpswd_CheckHit_Rate(8, 3), 0);
}

namespace {
// A letter body: the opening, a line break, then the password's lines.
void body_of(u8* body, const std::string& text) {
    // Bodies have a fixed 110 bytes and no terminator. Spaces fill what the text leaves over, and
    // longer text is cut.
    std::memset(body, ' ', 110);
    // The template argument is needed because size() and the literal 110 have different types.
    std::memcpy(body, text.data(), std::min<size_t>(text.size(), 110));
}
}  // namespace

TEST_F(Password, LettersAreReadInTheirLayouts) {
    u8 text[32];
    round_trip(4, 0, "Ivra  ", "Alice ", "Bob   ", 0x2201, 0, 0, text);
    // The length is given because the letters end without a zero byte.
    const std::string pw(reinterpret_cast<const char*>(text), 32);
    // Kept apart from the text because a hex escape swallows following hex digits: "\xCD" directly
    // before a "b" would be read as one longer escape.
    const std::string br = "\xCD";
    struct Case {
        const char* what;
        // The reader wants a known opening, a line break soon after it, and the 32 letters
        // followed by a break or a space. Five or six characters before the break are accepted, 21
        // are too many.
        std::string body;
        s32 ok;
    } cases[] = {
        {"opening and a line", "Code:" + br + pw + br, 1},
        {"the single opening, text before the break", "*hello" + br + pw + " ", 1},
        {"a break too late", "Code: a long greeting" + br + pw + br, 0},
        {"no opening", "Hi!!:" + br + pw + br, 0},
        {"the password runs into more text", "Code:" + br + pw + "x", 0},
        {"a short line first, then the password", "*a" + br + "b" + br + pw + br, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8 body[110];
        body_of(body, c.body);
        u8 restored[25];
        std::memset(restored, 0xEE, sizeof restored);
        EXPECT_EQ(mMpswd_restore_code(restored, body), c.ok);
        if (c.ok) {
            // Format 1 comes first, so the 25 bytes can go straight to mMpswd_password.
            EXPECT_EQ(restored[0], 1);
            Mpswd_password out;
            mMpswd_password(&out, restored);
            EXPECT_EQ(out.present, 0x2201);
            EXPECT_EQ(std::memcmp(out.extra_str, "Bob   ", 6), 0);
        }
    }
    // The old layouts: two lines of 11, or 11, five spaces and 11.
    const std::string old = "0123456789abcdefghijkl";
    // The 22 letters are cut into 11 and 11, and the gap between the halves is either a break or
    // these five spaces.
    const std::string sp5 = "     ";
    const std::string old_bodies[] = {
        "Code:" + br + old.substr(0, 11) + br + old.substr(11) + br,
        "Code:" + br + old.substr(0, 11) + sp5 + old.substr(11) + br,
        "Code:" + br + old.substr(0, 11) + sp5 + old.substr(11) + sp5 + " ",
    };
    for (const std::string& b : old_bodies) {
        u8 body[110];
        body_of(body, b);
        u8 restored[25];
        ASSERT_EQ(mMpswd_restore_code(restored, body), 1);
        // Format 0 marks the old code, which fills 17 bytes after this one. The remaining bytes of
        // the buffer are not looked at.
        EXPECT_EQ(restored[0], 0);
        u8 direct[17];
        ASSERT_EQ(mMpswd_old_decode_code(direct, reinterpret_cast<const u8*>(old.data())), 1);
        // Decoding the 22 letters joined together has to give the same bytes, so the layout must
        // drop out completely.
        EXPECT_EQ(std::memcmp(restored + 1, direct, 17), 0);
    }
}

TEST_F(Password, OldCodesUnpackByKind) {
    // Restored old codes: format 0, then 17 code bytes.
    struct Case {
        const char* what;
        // The top two bits of byte0 are the kind. For 0x85 that is kind 2, bits 1 and 2 give rate
        // 2 and bit 0 gives villager type 1; for 0x2A it is kind 0 with all six lower bits as the
        // rate. byte1 is the villager's code, and kinds 0 and 3 ignore it and report 255.
        u8 byte0, byte1;
        u8 type, hit, npc_type, npc_code;
    } cases[] = {
        {"a Ruvex code keeps six rate bits", 0x00 | 0x2A, 9, 0, 0x2A, 255, 255},
        {"a villager code: type bit 0, rate 1", 0x40 | 0x01, 9, 1, 1, 1, 9},
        {"a card code: rate in bits 1-2", 0x80 | 0x04 | 0x01, 7, 2, 2, 1, 7},
        {"a magazine code", 0xC0 | 0x03, 9, 3, 3, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8 restored[25] = {};
        restored[0] = 0;
        u8* code = restored + 1;
        code[0] = c.byte0;
        code[1] = c.byte1;
        // In the old code the player comes before the town, at bytes 2 and 8.
        std::memcpy(code + 2, "Alice ", 6);
        std::memcpy(code + 8, "Ivra  ", 6);
        // The item's high byte comes first, so 0x12 and 0x34 make 0x1234.
        code[14] = 0x12;
        code[15] = 0x34;
        // The upper half is set on purpose: reading the whole byte would give 0xA7 instead of 7.
        code[16] = 0xA7;
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        EXPECT_EQ(pw.format, 0);
        EXPECT_EQ(pw.type, c.type);
        EXPECT_EQ(pw.hit_rate, c.hit);
        EXPECT_EQ(pw.npc_type, c.npc_type);
        EXPECT_EQ(pw.npc_code, c.npc_code);
        EXPECT_EQ(pw.present, 0x1234);
        EXPECT_EQ(pw.checksum, 7) << "the key's low four bits";
        EXPECT_EQ(std::memcmp(pw.player_name, "Alice ", 6), 0);
        EXPECT_EQ(std::memcmp(pw.land_name, "Ivra  ", 6), 0);
        EXPECT_EQ(mMpswd_check_name(&pw), 1);
    }
}
