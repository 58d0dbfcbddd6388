// The original designs: the palettes against a typed transcription, the blank
// and default designs (with a fake resource archive behind the ARAM reads),
// the handheld nibble form and the copy helpers' null guards.
#include "submenu/m_needlework.h"

#include "frame/m_common_data.h"
#include "message/m_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The fake design resources: resource number -> bytes; absent resources
// answer as the real archive does (address 0, size 0).
namespace design_res {
std::vector<u8> res5, res6;
std::vector<u8> res7, res8;  // the carpet and wallpaper archives of the room tests
std::vector<u8> res1, res2;  // the clothing palettes and textures of the mannequin tests
// Any other resource by its number (13 and above), e.g. the card pictures.
std::map<s32, std::vector<u8>> by_number;
// While this is false, the three wrappers below pass each call on to the real functions, so tests
// that set up no fake resources are unaffected.
bool active = false;
}  // namespace design_res

// The linker's wrap option sends calls of a symbol to its __wrap_ name and keeps the original
// reachable as __real_. The rest of the name is the mangled C++ signature, so a change to the
// function's name or parameter types must be repeated here. The extern "C" stops these names from
// being mangled a second time.
extern "C" u32 __real__Z17ZW_GetAramAddressi(s32);
extern "C" u32 __wrap__Z17ZW_GetAramAddressi(s32 number) {
    if (!design_res::active) return __real__Z17ZW_GetAramAddressi(number);
    // A fake address carries the resource number in its top byte and leaves the low 24 bits for an
    // offset, so callers can add to it freely. Entries in by_number take precedence over the fixed
    // vectors.
    if (design_res::by_number.count(number)) return static_cast<u32>(number) << 24;
    if (number == 1 && !design_res::res1.empty()) return 0x01000000u;
    if (number == 2 && !design_res::res2.empty()) return 0x02000000u;
    if (number == 5 && !design_res::res5.empty()) return 0x05000000u;
    if (number == 6 && !design_res::res6.empty()) return 0x06000000u;
    if (number == 7 && !design_res::res7.empty()) return 0x07000000u;
    if (number == 8 && !design_res::res8.empty()) return 0x08000000u;
    return 0;
}
extern "C" u32 __real__Z19ZW_GetResSizeFileNoi(s32);
extern "C" u32 __wrap__Z19ZW_GetResSizeFileNoi(s32 number) {
    if (!design_res::active) return __real__Z19ZW_GetResSizeFileNoi(number);
    if (auto it = design_res::by_number.find(number); it != design_res::by_number.end()) return (u32)it->second.size();
    if (number == 5) return (u32)design_res::res5.size();
    if (number == 6) return (u32)design_res::res6.size();
    return 0;
}
extern "C" void __real__Z19_ZW_GetResourceAramjPhj(u32, u8*, u32);
extern "C" void __wrap__Z19_ZW_GetResourceAramjPhj(u32 addr, u8* buf, u32 len) {
    if (!design_res::active) return __real__Z19_ZW_GetResourceAramjPhj(addr, buf, len);
    // Undoes the packing of the address: 0x06000200 is resource 6 at offset 512.
    const u32 n = addr >> 24;
    const auto found = design_res::by_number.find(static_cast<s32>(n));
    const std::vector<u8>& res = found != design_res::by_number.end() ? found->second
                                 : n == 1   ? design_res::res1
                                 : n == 2 ? design_res::res2
                                 : n == 5 ? design_res::res5
                                 : n == 7 ? design_res::res7
                                 : n == 8 ? design_res::res8
                                          : design_res::res6;
    const u32 off = addr & 0xFFFFFF;
    // Bytes past the end read as 0xEE, which differs from the 0xFF of a blank texture and from the
    // fixtures' fill values, so a read beyond the resource shows up in the comparisons.
    for (u32 i = 0; i < len; i++) buf[i] = off + i < res.size() ? res[off + i] : 0xEE;
}

namespace {

// The sixteen palettes as published, one line per palette.
const char* const kPalettes =
    "A94A E529 EE08 F2A3 F304 EB63 DB83 C34A 9F0D 96B8 A1FD B53C C979 DD16 8000 FFFF\n"
    "A94A FE31 FF30 FF8B FFCC FFF0 EFEA DBF0 BFD5 B39E C31F D27F EA7F FE7E C631 FFFF\n"
    "A94A CC63 D541 D9E0 DA40 D2A0 C2C0 AA86 8647 81F2 8937 9C75 ACB2 C42F 8421 FFFF\n"
    "A94A A24B BB11 CB95 822F AED5 C318 91D4 A679 B6BB BA17 B5D5 A952 9CEF 8C6C FFFF\n"
    "A94A CE0A DE4B EAF0 CD4A E5CC F671 C590 D216 EEDB DE10 D5CD C94A BCE7 B062 FFFF\n"
    "A94A F560 FE68 FF30 FFB4 C525 D9EB F2B1 FF77 9A3F B2DF CF7F E39F B5AD 8000 FFFF\n"
    "A94A 9EC8 B36B C7B0 DBF5 9098 A95E C21F DADF E4E7 EDAD F233 F6F7 B5AD 8000 FFFF\n"
    "A94A 8480 A167 B60C CED2 ACA0 BD24 D1C9 EA8F C9E0 DA47 E6CD EF53 B5AD 8000 FFFF\n"
    "A94A 909F FC84 EB40 B19F FD8C EB4C CA5F FE52 EB52 D6BF FEB5 F395 B5AD 8000 FFFF\n"
    "A94A 9284 9EBF CD5D AAEA AF1F DA7F B74E C79F E6DF CB75 DFDF EB3F B5AD 8000 FFFF\n"
    "A94A E800 FEE0 F7C6 A728 9665 AA37 A135 C95A F9FB D247 CD08 ACC7 B5AD 8000 FFFF\n"
    "A94A F323 9303 FDA0 801F C817 F323 8280 E500 801A AC11 CE23 8200 D080 8014 A40B\n"
    "A94A FC84 F340 F8F7 8353 89C2 E084 DE80 E4F2 826D 9124 C484 C1A0 C86C 81C9 8CE3\n"
    "A94A F75A EF18 E6D6 DE94 D652 CE10 C5CE BD8C B54A AD08 A4C6 9C84 9442 8C00 8800\n"
    "A94A F7BD EF7B E739 DEF7 D6B5 CE73 C631 BDEF B5AD AD6B A529 9CE7 94A5 8C63 8842\n"
    "A94A F5EF E863 FA43 F38A 81A0 9EC7 80F6 9E7F C812 FDBF C901 F66B FF12 8000 FFFF\n";

TEST(Designs, PalettesMatchTheTranscriptionByNumberModSixteen) {
    // Extraction skips spaces and newlines alike, so the words arrive palette by palette and the
    // two loops must keep this nesting.
    std::istringstream in(kPalettes);
    for (s32 p = 0; p < 16; p++) {
        for (s32 c = 0; c < 16; c++) {
            std::string word;
            in >> word;
            const u16 want = (u16)std::stoul(word, nullptr, 16);
            // Three numbers that are equal modulo 16 must give the same table, for example 3, 19
            // and 35.
            for (s32 n : {p, p + 16, p + 32}) {
                const u16* pal = mNW_PaletteIdx2Palette(n);
                ASSERT_NE(pal, nullptr);
                EXPECT_EQ(pal[c], want) << "palette number " << n << " colour " << c;
            }
        }
    }
    // Through the record as well: a design's palette number picks the table.
    Original_data d{};
    // Palette 11 is the twelfth row of the transcription, whose colours 1 and 15 are F323 and
    // A40B.
    d.palette = 11;
    u16 out[16];
    mNW_CopyOriginalPalette(out, &d);
    EXPECT_EQ(out[15], 0xA40B);
    EXPECT_EQ(out[1], 0xF323);
}

TEST(Designs, BlankDesignKeepsItsUnsetBytes) {
    Original_data d;
    // The fill pattern makes each byte that the init leaves alone recognisable afterwards.
    std::memset(&d, 0xAB, sizeof d);
    ASSERT_EQ(mNW_InitOriginalData(&d), &d);
    const u8 name[10] = {0x23, 0xED, 0x18, 0x16, 0x18, 0x20, 0x20, 0x20, 0x20, 0x20};
    EXPECT_EQ(std::memcmp(d.name, name, 10), 0);
    EXPECT_EQ(d.palette, 0);
    EXPECT_EQ(d.attribute, 3);
    const u8* raw = reinterpret_cast<const u8*>(&d);
    // The record is 10 bytes of name, the palette, one untouched byte, the attribute, 19 more
    // untouched bytes and then 512 bytes of texture from offset 32. The init must not clear the
    // gaps.
    EXPECT_EQ(raw[11], 0xAB);
    for (s32 i = 13; i < 32; i++) EXPECT_EQ(raw[i], 0xAB) << "byte " << i;
    // ASSERT stops at the first wrong byte; EXPECT could report 512 failures for one fault.
    for (s32 i = 32; i < 544; i++) ASSERT_EQ(raw[i], 0xFF) << "byte " << i;
    EXPECT_EQ(mNW_InitOriginalData(nullptr), nullptr);
}

// Supplies four player textures in resource 5 and eight town textures in resource 6. Each 512-byte
// texture is filled with one value of its own, so a single byte tells which texture was loaded.
class DesignDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        design_res::res5.resize(4 * 512);
        design_res::res6.resize(8 * 512);
        // Byte 511 gives 1 and byte 512 gives 2, so the four textures hold 1 to 4. Those of
        // resource 6 hold 0x40 to 0x47.
        for (size_t i = 0; i < design_res::res5.size(); i++) design_res::res5[i] = (u8)(i / 512 + 1);
        for (size_t i = 0; i < design_res::res6.size(); i++) design_res::res6[i] = (u8)(0x40 + i / 512);
        design_res::active = true;
    }
    void TearDown() override {
        // The fakes are switched off and emptied because they are globals that outlive the
        // fixture; leftover bytes would make a resource look present to the next test that turns
        // them on.
        design_res::active = false;
        design_res::res5.clear();
        design_res::res6.clear();
    }
};

TEST_F(DesignDefaults, NewPlayerTakesTheDefaultsThenBlanksTheLastFour) {
    Original_data* d = mNW_player_designs(1);
    // Fills all eight records with junk so that an expected value can only come from the init
    // under test.
    std::memset(d, 0x5A, 8 * sizeof(Original_data));
    mNW_InitOneMyOriginal(5);  // player 5 is player 1
    const u8 pal[4] = {0, 8, 7, 7}, attr[4] = {2, 0, 5, 6};
    for (s32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].palette, pal[i]);
        EXPECT_EQ(d[i].attribute, attr[i]);
        u8 name[10];
        // The expected name is read from the string table, four consecutive strings from 1759 on,
        // so this checks which string belongs to which slot and not its wording.
        mString_Load_StringFromRom(name, 10, 1759 + i);
        EXPECT_EQ(std::memcmp(d[i].name, name, 10), 0);
        for (s32 b = 0; b < 512; b++) ASSERT_EQ(d[i].texture[b], i + 1) << "texture byte " << b;
    }
    // The last four slots must match what mNW_InitOriginalData writes.
    for (s32 i = 4; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].palette, 0);
        EXPECT_EQ(d[i].attribute, 3);
        EXPECT_EQ(d[i].name[0], 0x23);
        EXPECT_EQ(d[i].texture[0], 0xFF);
        EXPECT_EQ(d[i].texture[511], 0xFF);
    }
    // Player 0's designs were not touched.
    EXPECT_NE(mNW_player_designs(0)[0].palette, 0x5A + 1);
}

TEST_F(DesignDefaults, TownSetAndShortResources) {
    mNW_InitNeedleworkData();
    Original_data* t = mNW_town_designs();
    // Pins the offset of the town designs within the save, so a change in the size of anything
    // stored before them fails here.
    EXPECT_EQ(reinterpret_cast<u8*>(t) - reinterpret_cast<u8*>(&common_data.save), 143392);
    const u8 pal[8] = {7, 1, 10, 3, 6, 0, 6, 7};
    for (s32 i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].palette, pal[i]);
        EXPECT_EQ(t[i].attribute, 3);
        // The first and last byte suffice, since each texture has one fill value: a load that
        // starts at the wrong place or stops short changes one of them.
        EXPECT_EQ(t[i].texture[0], 0x40 + i);
        EXPECT_EQ(t[i].texture[511], 0x40 + i);
    }
    u8 tex[512];
    mNW_CopyNeedleworkDefaultTexture(tex, 11);  // 11 mod 8 = 3
    EXPECT_EQ(tex[100], 0x43);
    // A resource shorter than its textures (as the synthetic disc's 300
    // bytes): the textures it cannot hold stay blank, the rest load.
    design_res::res5.assign(300, 0x11);
    // This leaves 1034 bytes: textures 0 and 1 whole and 10 bytes of texture 2. Shrinking keeps
    // the old contents, so texture 1 still holds 0x41.
    design_res::res6.resize(2 * 512 + 10);
    mNW_InitOneMyOriginal(2);
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(mNW_player_designs(2)[i].texture[0], 0xFF) << i;
    mNW_CopyNeedleworkDefaultTexture(tex, 1);
    EXPECT_EQ(tex[511], 0x41);
    mNW_CopyNeedleworkDefaultTexture(tex, 2);
    // Ten bytes of texture 2 do exist, yet its first byte must be 0xFF as well: a texture is
    // loaded whole or left blank, never in part.
    EXPECT_EQ(tex[0], 0xFF);
    EXPECT_EQ(tex[511], 0xFF);
}

TEST(Designs, PrivateInitResetsOrderAndBlanksAll) {
    u8* order = mNW_player_order(3);
    // Reversed, no slot holds its own index, so each of the eight entries has to be rewritten to
    // pass.
    for (s32 i = 0; i < 8; i++) order[i] = (u8)(7 - i);
    mNW_player_designs(3)[6].attribute = 9;
    // Player 7 wraps to player 3. All eight designs end up blank here, whereas
    // mNW_InitOneMyOriginal gives the first four their defaults.
    mNW_InitPrivateOriginalData(7);
    for (s32 i = 0; i < 8; i++) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(mNW_player_designs(3)[i].attribute, 3);
    }
}

TEST(Designs, NibbleSwapAndCopyHelpers) {
    u8 src[512], mid[512], back[512];
    // Seven is odd, so the products wrap through all 256 byte values and the swap is tried on
    // every pair of nibbles.
    for (s32 i = 0; i < 512; i++) src[i] = (u8)(i * 7 + 3);
    src[0] = 0x1F;
    mNW_HBY_to_VNT_texture(src, mid);
    EXPECT_EQ(mid[0], 0xF1);
    for (s32 i = 1; i < 512; i++) ASSERT_EQ(mid[i], (u8)((src[i] >> 4) | (src[i] << 4))) << i;
    // Swapping the nibbles twice gives the original back, so the two conversions must undo each
    // other.
    mNW_VNT_to_Hby_texture(mid, back);
    EXPECT_EQ(std::memcmp(src, back, 512), 0);

    Original_data a{}, b{};
    std::memset(&a, 0x11, sizeof a);
    std::memset(&b, 0x22, sizeof b);
    // Snapshots taken before the helpers run, as the reference for both the null calls and the
    // swaps.
    const Original_data a0 = a, b0 = b;
    // Null destinations and sources change nothing.
    mNW_CopyOriginalTexture(nullptr, &a);
    mNW_CopyOriginalPalette(nullptr, &a);
    mNW_OverWriteOriginalTexture(&a, nullptr);
    mNW_OverWriteOriginalName(a.name, nullptr);
    EXPECT_EQ(std::memcmp(&a, &a0, sizeof a), 0);
    // Swapping a record with itself must keep it intact; a swap done by exclusive-or in place
    // would zero it.
    mNW_SwapOriginalData(&a, &a);
    EXPECT_EQ(std::memcmp(&a, &a0, sizeof a), 0);
    mNW_SwapOriginalData(&a, &b);
    EXPECT_EQ(std::memcmp(&a, &b0, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&b, &a0, sizeof b), 0);
    mNW_OverWriteOriginalTexture(&a, src);
    EXPECT_EQ(std::memcmp(a.texture, src, 512), 0);
    // After the swap a holds 0x22 throughout, so this value shows that overwriting the texture
    // left the fields before it alone.
    EXPECT_EQ(a.palette, 0x22);
    u8 tex[512];
    mNW_CopyOriginalTexture(tex, &a);
    EXPECT_EQ(std::memcmp(tex, src, 512), 0);
    const u8 nm[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    mNW_OverWriteOriginalName(a.name, nm);
    EXPECT_EQ(std::memcmp(a.name, nm, 10), 0);
    EXPECT_EQ(a.palette, 0x22);
    // Until here b is still 0x11 throughout. Afterwards the records must agree in full, with name,
    // palette and attribute included along with the texture.
    mNW_CopyOriginalTextureClass(&b, &a);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

}  // namespace
