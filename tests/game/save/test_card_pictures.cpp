// The card files' pictures: a texture resource's frames and palette copied by
// the offsets its header gives, the random frame of the passport icon, a
// missing or broken resource leaving the buffer as it was, and a town save
// whose banner and icon are the season's and the station's resources.
#include "card_fixture.h"
#include "scripted_rand.h"

#include "save/m_card_game_start.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace design_res {
extern std::map<s32, std::vector<u8>> by_number;
extern bool active;
}  // namespace design_res

namespace {

using Bytes = std::vector<u8>;

void put_be32(Bytes& b, size_t at, u32 v) {
    b[at] = static_cast<u8>(v >> 24);
    b[at + 1] = static_cast<u8>(v >> 16);
    b[at + 2] = static_cast<u8>(v >> 8);
    b[at + 3] = static_cast<u8>(v);
}

// A texture resource: its header, `images` pictures of `size` bytes each
// filled with the picture's mark (seed + index), and a palette of `palette`
// bytes (seed ^ 0x5A, each byte also marked by its place), laid where the
// offsets say.
struct Texture {
    Bytes data;
    u32 image_at, palette_at;
    Bytes palette;
};
Texture texture(u8 seed, u32 size, u32 images, u32 palette, bool palette_first = false) {
    Texture t;
    const u32 body = size * images;
    t.palette_at = palette_first ? 32 : 32 + body;
    t.image_at = palette_first ? 32 + palette : 32;
    t.data.assign(32 + body + palette, 0);
    put_be32(t.data, 12, t.palette_at);
    put_be32(t.data, 28, t.image_at);
    for (u32 k = 0; k < images; k++)
        for (u32 i = 0; i < size; i++) t.data[t.image_at + k * size + i] = static_cast<u8>(seed + k);
    for (u32 i = 0; i < palette; i++) t.palette.push_back(static_cast<u8>((seed ^ 0x5A) + 3 * i));
    std::copy(t.palette.begin(), t.palette.end(), t.data.begin() + t.palette_at);
    return t;
}

class CardPictures : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_town(arena_, sizeof arena_);
        design_res::by_number.clear();
        design_res::active = true;
    }
    void TearDown() override {
        design_res::by_number.clear();
        design_res::active = false;
        card_fixture::end_town();
    }
    // The frame marks a copy left, one per `size` bytes, and whether the
    // palette after them is the resource's.
    static std::vector<int> marks(const u8* at, u32 size, s32 frames) {
        std::vector<int> out;
        for (s32 k = 0; k < frames; k++) {
            const u8 first = at[k * size];
            bool same = true;
            for (u32 i = 0; i < size; i++) same = same && at[k * size + i] == first;
            out.push_back(same ? first : -1);
        }
        return out;
    }

    pi_test::ScratchDir dir_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(CardPictures, FramesThenPaletteWhereTheHeaderSays) {
    struct Case {
        const char* what;
        bool palette_first;
        s32 frames;
    } cases[] = {
        {"one picture, palette after it", false, 1},
        {"palette stored before the pictures", true, 1},
        {"three pictures in order", false, 3},
        {"three pictures ending the resource", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Texture t = texture(0x10, 64, 3, 32, c.palette_first);
        design_res::by_number[40] = t.data;
        Bytes out(64 * 3 + 32 + 8, 0xCC);
        u8* end = mCD_set_bti_data(out.data(), 40, 64, c.frames, 32, 0);
        ASSERT_EQ(end, out.data() + 64 * c.frames + 32);
        std::vector<int> want;
        for (s32 k = 0; k < c.frames; k++) want.push_back(0x10 + k);
        EXPECT_EQ(marks(out.data(), 64, c.frames), want);
        EXPECT_EQ(Bytes(end - 32, end), t.palette) << "the palette";
        EXPECT_EQ(out[64 * c.frames + 32], 0xCC) << "nothing past the palette";
    }
    // The buffer it reads the resource into goes back to the heap.
    const u32 before = brevik_GetTotalFreeSize();
    Bytes out(64 + 32);
    mCD_set_bti_data(out.data(), 40, 64, 1, 32, 0);
    EXPECT_EQ(brevik_GetTotalFreeSize(), before);
}

TEST_F(CardPictures, TheRandomFrameShowsTheSecondImage) {
    design_res::by_number[21] = texture(0x30, 16, 2, 8).data;
    // e = draw x 8: the frame written when e frames remain after it.
    const struct {
        f32 draw;
        s32 second_at;
    } cases[] = {{0.0f, 7}, {0.99f, 0}, {0.4f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        Bytes out(16 * 8 + 8, 0);
        scripted_rand::Script s({c.draw});
        ASSERT_EQ(mCD_set_bti_data(out.data(), 21, 16, 8, 8, 1), out.data() + 16 * 8 + 8);
        EXPECT_EQ(s.draws(), 1);
        std::vector<int> want(8, 0x30);
        want[c.second_at] = 0x31;
        EXPECT_EQ(marks(out.data(), 16, 8), want);
        EXPECT_EQ(out[16 * 8], 0x30 ^ 0x5A) << "the palette after the eight frames";
    }
}

TEST_F(CardPictures, AMissingOrBrokenResourceWritesNothing) {
    Texture past = texture(0x20, 64, 1, 32);
    put_be32(past.data, 28, static_cast<u32>(past.data.size()) - 10);  // the picture runs past the end
    Texture palette_past = texture(0x20, 64, 1, 32);
    put_be32(palette_past.data, 12, 0xFFFFFFF0u);                       // so does the palette, wrapping
    const struct {
        const char* what;
        Bytes resource;  // empty: not on the disc
    } cases[] = {
        {"absent", {}},
        {"shorter than its header", Bytes(20, 7)},
        {"picture past the end", past.data},
        {"palette past the end", palette_past.data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        design_res::by_number.clear();
        if (!c.resource.empty()) design_res::by_number[45] = c.resource;
        Bytes out(64 + 32, 0xCC);
        EXPECT_EQ(mCD_set_bti_data(out.data(), 45, 64, 1, 32, 0), out.data());
        EXPECT_EQ(out, Bytes(64 + 32, 0xCC));
    }
    // A resource larger than any card picture is not read at all.
    design_res::by_number[45] = texture(0x20, 64, 1, 32).data;
    design_res::by_number[45].resize(0x100001);
    Bytes out(64 + 32, 0xCC);
    EXPECT_EQ(mCD_set_bti_data(out.data(), 45, 64, 1, 32, 0), out.data());
    EXPECT_EQ(out, Bytes(64 + 32, 0xCC));
    design_res::by_number[45].resize(0x100000);
    EXPECT_EQ(mCD_set_bti_data(out.data(), 45, 64, 1, 32, 0), out.data() + 96) << "the largest one is";
}

TEST_F(CardPictures, TheTownFileCarriesTheSeasonsBannerAndTheStationsIcon) {
    std::map<s32, Texture> made;
    for (s32 r = 13; r <= 16; r++) made[r] = texture(static_cast<u8>(r), 3072, 1, 512);
    for (s32 r = 37; r <= 51; r++) made[r] = texture(static_cast<u8>(r), 1024, 1, 512);
    for (const auto& [r, t] : made) design_res::by_number[r] = t.data;
    common_data.time.season = 2;
    Save_Get(station_kind) = 9;
    ASSERT_EQ(card_fixture::save_home(), 0);
    const Bytes file = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    ASSERT_EQ(file.size(), 0x72000u);
    EXPECT_EQ(marks(&file[0x40], 3072, 1), std::vector<int>{15}) << "resource 13 + season 2";
    EXPECT_EQ(Bytes(&file[0xC40], &file[0xE40]), made[15].palette);
    EXPECT_EQ(marks(&file[0xE40], 1024, 1), std::vector<int>{46}) << "resource 37 + station kind 9";
    EXPECT_EQ(Bytes(&file[0x1240], &file[0x1440]), made[46].palette);
    EXPECT_EQ(Bytes(&file[0x1440], &file[0x1460]), Bytes(0x20, 0)) << "the mark and the gap after the icon";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"--pictures", "save/card_a"}), 0);
}

TEST_F(CardPictures, DesignLetterAndPassportFilesCarryTheirOwn) {
    std::map<s32, Texture> made;
    for (s32 r : {17, 18, 19}) made[r] = texture(static_cast<u8>(r), 3072, 1, 512);
    for (s32 r = 21; r <= 36; r++) made[r] = texture(static_cast<u8>(r), 1024, 2, 512);
    for (s32 r = 55; r <= 64; r++) made[r] = texture(static_cast<u8>(r), 1024, 1, 512);
    for (const auto& [r, t] : made) design_res::by_number[r] = t.data;
    ASSERT_EQ(card_fixture::save_home(), 0);
    auto answer = [](auto step) {
        s32 a = 25;
        for (int i = 0; i < 400 && a == 25; i++) a = step();
        return a;
    };
    u8 ok[2], a[6], b[6];
    // Design file 2 and letter file 1 (the lower numbers taken on the card).
    pi_test::write_file("save/card_a/PellavineIvra_MD0", Bytes(0x10000, 0));
    pi_test::write_file("save/card_a/PellavineIvra_MD1", Bytes(0x10000, 0));
    pi_test::write_file("save/card_a/PellavineIvra_LT0", Bytes(0xA000, 0));
    ASSERT_EQ(answer([&] { return mCD_GetSpaceSlot_check_light_main_bg(ok, a, b); }), 0);
    Bytes design(mCD_DESIGN_RECORD_SIZE, 0);
    ASSERT_EQ(answer([&] { return mCD_SaveMydesign_bg(design.data(), 0, 5); }), 0);
    ASSERT_EQ(answer([&] { return mCD_LET_GetSpaceSlot_check_light_main_bg(ok, a, b); }), 0);
    Bytes letters(mCD_LETTER_RECORD_SIZE, 0);
    ASSERT_EQ(answer([&] { return mCD_SavePostOffice_bg(letters.data(), 0, 5); }), 0);
    const struct {
        const char* file;
        s32 banner, icon;
    } files[] = {{"PellavineIvra_MD2", 18, 62}, {"PellavineIvra_LT1", 17, 56}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const Bytes got = pi_test::read_file(std::string("save/card_a/") + f.file);
        ASSERT_GE(got.size(), 0x1440u);
        EXPECT_EQ(marks(&got[0x40], 3072, 1), std::vector<int>{f.banner});
        EXPECT_EQ(Bytes(&got[0xC40], &got[0xE40]), made[f.banner].palette);
        EXPECT_EQ(marks(&got[0xE40], 1024, 1), std::vector<int>{f.icon}) << "the icon of the file's number";
        EXPECT_EQ(Bytes(&got[0x1240], &got[0x1440]), made[f.icon].palette);
    }
    // The passport: banner 19, the icon of a girl (sex 1) with face 3 as
    // eight frames, one of them (drawn) the second image, then its palette.
    Bytes passport(0x8000, 0);
    {
        scripted_rand::Script s({0.5f});
        mCD_set_passport_icon(passport.data(), 1, 3);
    }
    EXPECT_EQ(marks(&passport[0x40], 3072, 1), std::vector<int>{19});
    EXPECT_EQ(marks(&passport[0xE40], 1024, 8), (std::vector<int>{32, 32, 32, 33, 32, 32, 32, 32}));
    EXPECT_EQ(Bytes(&passport[0x2E40], &passport[0x3040]), made[32].palette);
}

TEST_F(CardPictures, ADiscWithoutThePicturesLeavesThemBlankAndTheCheckSaysSo) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    const Bytes file = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    ASSERT_EQ(file.size(), 0x72000u);
    EXPECT_EQ(Bytes(file.begin() + 0x40, file.begin() + 0x1440), Bytes(0x1400, 0));
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0) << "blank pictures are reported, not refused";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"--pictures", "save/card_a"}), 1);
}

}  // namespace
