// The TIFF writer against the layout TIFF readers expect, and the reader on
// files written elsewhere (libtiff's tiffcp) and on damaged ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Kervane/ZUtility/ZUTTiff.h"
#include "pi_test.h"

namespace {

std::string q(const std::string& s) { return "'" + s + "'"; }

u32 le32(const std::vector<u8>& f, u32 at) { return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<u32>(f[at + 3]) << 24; }
u16 le16(const std::vector<u8>& f, u32 at) { return static_cast<u16>(f[at] | f[at + 1] << 8); }

std::vector<u8> rgb(u32 w, u32 h) {
    std::vector<u8> p(w * h * 3);
    for (size_t i = 0; i < p.size(); i++) p[i] = static_cast<u8>(i * 13 + i / 1920);
    return p;
}

std::vector<u8> write(ZUTTiff& t) {
    std::vector<u8> out(1300000);
    EXPECT_TRUE(t.create(out.data(), static_cast<u32>(out.size())));
    out.resize(t.getFileSize());
    return out;
}

// The entry of a tag in the IFD at `ifd`, or -1.
s64 entry(const std::vector<u8>& f, u32 ifd, u16 tag) {
    const u16 n = le16(f, ifd);
    for (u16 i = 0; i < n; i++)
        if (le16(f, ifd + 2 + 12 * i) == tag) return ifd + 2 + 12 * i;
    return -1;
}

void save(const std::string& path, const std::vector<u8>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
std::vector<u8> load(const std::string& path) {
    std::vector<u8> v;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return v;
    int c;
    while ((c = std::fgetc(f)) != EOF) v.push_back(static_cast<u8>(c));
    std::fclose(f);
    return v;
}

TEST(ZUTTiffWrite, StripsFollowTheExifValuesWithoutThumbnail) {
    const auto src = rgb(640, 480);
    ZUTTiff t;
    ASSERT_TRUE(t.setImageArea(src.data(), 640, 480, ZUTTiff::FORMAT_RGB8));
    t.setThumbnailIncluding(false);
    const auto f = write(t);
    const u32 ifd0 = le32(f, 4);
    EXPECT_EQ(ifd0, 8u);
    const s64 offs = entry(f, ifd0, 273), counts = entry(f, ifd0, 279);
    ASSERT_GE(offs, 0);
    EXPECT_EQ(le32(f, static_cast<u32>(offs) + 4), 96u);
    const u32 first = le32(f, le32(f, static_cast<u32>(offs) + 8));
    EXPECT_EQ(le32(f, le32(f, static_cast<u32>(counts) + 8) + 95 * 4), 9600u);
    EXPECT_EQ(f.size(), first + 921600u);
    EXPECT_TRUE(std::equal(src.begin(), src.end(), f.begin() + first));
    // The Exif IFD's values end where the strips start; its next field is 0.
    const u32 exif = le32(f, static_cast<u32>(entry(f, ifd0, 34665)) + 8);
    EXPECT_EQ(le32(f, exif + 2 + 12 * le16(f, exif)), 0u);
    EXPECT_EQ(le32(f, ifd0 + 2 + 12 * le16(f, ifd0)), 0u);
}

TEST(ZUTTiffWrite, ThumbnailIFDAndInlineValues) {
    const auto src = rgb(640, 480);
    ZUTTiff t;
    t.setImageArea(src.data(), 640, 480, ZUTTiff::FORMAT_RGB8);
    t.setTitle("abc");   // 4 bytes with its NUL: inline
    t.setMaker("abcd");  // 5 bytes: out of line, then a zero to an even offset
    t.setCopyright(nullptr, "");
    const auto f = write(t);
    const u32 ifd0 = 8;
    const s64 title = entry(f, ifd0, 270), maker = entry(f, ifd0, 271), copy = entry(f, ifd0, 33432);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[title + 8]), 4), std::string("abc", 4));
    const u32 maker_at = le32(f, static_cast<u32>(maker) + 8);
    EXPECT_EQ(maker_at % 2, 0u);
    EXPECT_EQ(f[maker_at + 5], 0);
    EXPECT_EQ(le32(f, static_cast<u32>(copy) + 4), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[copy + 8]), 3), std::string(" \0\0", 3));
    const u32 ifd1 = le32(f, ifd0 + 2 + 12 * le16(f, ifd0));
    ASSERT_NE(ifd1, 0u);
    const u32 thumb = le32(f, static_cast<u32>(entry(f, ifd1, 273)) + 8);
    EXPECT_EQ(le32(f, static_cast<u32>(entry(f, ifd1, 279)) + 8), 57600u);
    const u32 image = le32(f, le32(f, static_cast<u32>(entry(f, ifd0, 273)) + 8));
    EXPECT_EQ(thumb + 57600, image);
    // A thumbnail pixel averages its 4 x 4 block of the picture.
    u32 sum = 0;
    for (u32 y = 0; y < 4; y++)
        for (u32 x = 0; x < 4; x++) sum += src[(y * 640 + x) * 3];
    EXPECT_EQ(f[thumb], sum / 16);
    ZUTTiff r;
    ASSERT_TRUE(r.getInfo(f.data(), static_cast<u32>(f.size())));
    EXPECT_EQ(r.getThumbnailWidth(), 160u);
}

TEST(ZUTTiffWrite, TiledSourceDecalKeyAndBlend) {
    // A 640 x 480 picture in RGB565 tiles, all one colour 0x001F (blue).
    std::vector<u8> tiles(640 * 480 * 2);
    for (size_t i = 0; i < tiles.size(); i += 2) tiles[i] = 0x00, tiles[i + 1] = 0x1F;
    // A 4 x 4 decal: red 0xF800 with its first pixel the key colour.
    std::vector<u8> decal(32);
    for (size_t i = 0; i < decal.size(); i += 2) decal[i] = 0xF8, decal[i + 1] = 0x00;
    decal[0] = 0xF8, decal[1] = 0x1F;
    struct Case {
        f32 opacity;
        u8 red;  // the red of the decal's second pixel in the file
    } cases[] = {{1.0f, 255}, {0.5f, 127}};
    for (const Case& c : cases) {
        ZUTTiff t;
        t.setImageArea(tiles.data(), 640, 480, ZUTTiff::FORMAT_RGB565_TILES);
        t.setXluImageArea(decal.data(), 0, 4, 4, c.opacity, 0xF81F);
        t.setXluImagePos(604, 452);
        t.setThumbnailIncluding(false);
        const auto f = write(t);
        const u32 image = le32(f, le32(f, static_cast<u32>(entry(f, 8, 273)) + 8));
        const u32 keyed = image + (452 * 640 + 604) * 3, next = keyed + 3;
        EXPECT_EQ(f[keyed], 0);       // the key leaves the picture's blue
        EXPECT_EQ(f[keyed + 2], 0xFB);
        EXPECT_EQ(f[next], c.red);
        EXPECT_EQ(f[image], 0);  // outside the decal
    }
    ZUTTiff bad;
    EXPECT_FALSE(bad.setImageArea(tiles.data(), 640, 480, 2));
}

class ZUTTiffTools : public ::testing::Test {
protected:
    pi_test::ScratchDir dir;
    pi_test::CommandResult sh(const std::string& c) { return pi_test::run_command(c); }
};

TEST_F(ZUTTiffTools, ReadersAcceptTheFile) {
    const auto src = rgb(640, 480);
    ZUTTiff t;
    t.setImageArea(src.data(), 640, 480, ZUTTiff::FORMAT_RGB8);
    t.setMaker("Halvorsk Co.,Ltd.");
    t.setCopyright("(C) Halvorsk", nullptr);  // the photos' one-part notice
    const std::string p = dir.file("a.tif");
    save(p, write(t));
    auto info = sh("tiffinfo -D " + q(p));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(info.output.find("Warning"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Image Width: 640 Image Length: 480"), std::string::npos) << info.output;
    auto exif = sh("exiftool -s -Make -Validate " + q(p));
    EXPECT_NE(exif.output.find("Make                            : Halvorsk Co.,Ltd."), std::string::npos) << exif.output;
    EXPECT_NE(exif.output.find("Validate                        : OK"), std::string::npos) << exif.output;
    auto id = sh("identify -format '%w %h %[compression]|' " + q(p));
    EXPECT_EQ(id.output, "640 480 None|160 120 None|") << id.output;
}

TEST_F(ZUTTiffTools, ReadsFilesOfLibtiffInBothByteOrders) {
    const auto src = rgb(640, 480);
    ZUTTiff t;
    t.setImageArea(src.data(), 640, 480, ZUTTiff::FORMAT_RGB8);
    t.setThumbnailIncluding(false);
    save(dir.file("in.tif"), write(t));
    for (const char* order : {"-L", "-B"}) {
        SCOPED_TRACE(order);
        const std::string out = dir.file(std::string("out") + order + ".tif");
        auto r = sh("tiffcp -c none -r 7 " + std::string(order) + " " + q(dir.file("in.tif")) + " " + q(out));
        ASSERT_EQ(r.status, 0) << r.output;
        const auto f = load(out);
        ZUTTiff back;
        ASSERT_TRUE(back.getInfo(f.data(), static_cast<u32>(f.size())));
        EXPECT_EQ(back.getImageWidth(), 640u);
        EXPECT_EQ(back.getImageHeight(), 480u);
        EXPECT_EQ(back.getCompression(), 1);
        EXPECT_EQ(back.getStripCount(), 69);  // 480 rows by 7, the last strip 4 rows
        EXPECT_EQ(back.getStripByteCount(68), 640u * 4 * 3);
        std::vector<u8> tex(32 + 640 * 480 * 2);
        ASSERT_EQ(ZUTTiff::convertTiffToTimg(f.data(), static_cast<u32>(f.size()), tex.data(),
                                             static_cast<u32>(tex.size()), ZUTTiff::TEX_RGB565),
                  32u + 614400u);
        // Pixel (5, 6): its tile and place in the tile, big-endian RGB565.
        const u8* s = &src[(6 * 640 + 5) * 3];
        const u16 want = static_cast<u16>((s[0] & 0xF8) << 8 | (s[1] & 0xFC) << 3 | s[2] >> 3);
        const u8* at = &tex[32 + (6 / 4) * 160 * 32 + (5 / 4) * 32 + (6 % 4) * 8 + (5 % 4) * 2];
        EXPECT_EQ(at[0] << 8 | at[1], want);
        EXPECT_EQ(tex[0], 4);
        EXPECT_EQ(tex[2] << 8 | tex[3], 640);
    }
}

TEST(ZUTTiffRead, ConvertsToRgba8Tiles) {
    // 64 x 6: the last row of tiles is half full, and its room is whole.
    const auto src = rgb(64, 6);
    ZUTTiff t;
    t.setImageArea(src.data(), 64, 6, ZUTTiff::FORMAT_RGB8);
    t.setThumbnailIncluding(false);
    const auto f = write(t);
    std::vector<u8> tex(32 + 64 * 8 * 4, 0xAA);
    ASSERT_EQ(ZUTTiff::convertTiffToTimg(f.data(), static_cast<u32>(f.size()), tex.data(), static_cast<u32>(tex.size()),
                                         ZUTTiff::TEX_RGBA8),
              32u + 4u * 64u * 6u);
    EXPECT_EQ(tex[0], 6);
    EXPECT_EQ(tex[2] << 8 | tex[3], 64);
    EXPECT_EQ(tex[4] << 8 | tex[5], 6);
    // Each pixel: alpha and red in the tile's first 32 bytes, green and blue
    // in its second, at the same place.
    for (const auto& [x, y] : {std::pair<u32, u32>{0, 0}, {5, 2}, {63, 5}, {37, 4}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const u8* s = &src[(y * 64 + x) * 3];
        const u8* at = &tex[32 + (y / 4) * 16 * 64 + (x / 4) * 64 + (y % 4) * 8 + (x % 4) * 2];
        EXPECT_EQ(at[0] << 8 | at[1], 0xFF00 | s[0]);
        EXPECT_EQ(at[32] << 8 | at[33], s[1] << 8 | s[2]);
    }
    // The rows below the picture in its last tiles are cleared.
    EXPECT_EQ(tex[32 + 16 * 64 + 3 * 8], 0);
    // Another format makes no texture.
    EXPECT_EQ(ZUTTiff::convertTiffToTimg(f.data(), static_cast<u32>(f.size()), tex.data(), static_cast<u32>(tex.size()), 5),
              0u);
}

TEST(ZUTTiffRead, DamagedFilesAreRefused) {
    const auto src = rgb(640, 480);
    ZUTTiff t;
    t.setImageArea(src.data(), 640, 480, ZUTTiff::FORMAT_RGB8);
    t.setThumbnailIncluding(false);
    const auto good = write(t);
    const u32 offs = static_cast<u32>(entry(good, 8, 273));
    struct Case {
        const char* what;
        u32 at;
        u32 value;
        bool little32;
    } cases[] = {
        {"IFD0 past the end", 4, 0x7FFFFFF0, true},
        {"no byte order", 0, 0x00004242, true},
        {"wrong magic", 2, 43, false},
        {"strip array past the end", offs + 8, 0xFFFFFF00, true},
        {"huge strip count", offs + 4, 0x40000000, true},
        {"strip beyond the file", le32(good, offs + 8) + 95 * 4, static_cast<u32>(good.size()), true},
    };
    for (const Case& c : cases) {
        auto f = good;
        if (c.little32) {
            for (int i = 0; i < 4; i++) f[c.at + i] = static_cast<u8>(c.value >> (8 * i));
        } else {
            f[c.at] = static_cast<u8>(c.value), f[c.at + 1] = static_cast<u8>(c.value >> 8);
        }
        ZUTTiff r;
        EXPECT_FALSE(r.getInfo(f.data(), static_cast<u32>(f.size()))) << c.what;
    }
    // Cut short: the strips no longer fit.
    ZUTTiff r;
    EXPECT_FALSE(r.getInfo(good.data(), static_cast<u32>(good.size() - 1)));
    EXPECT_TRUE(r.getInfo(good.data(), static_cast<u32>(good.size())));
    // A width that is not a multiple of 32 gives no texture.
    const auto odd = rgb(630, 8);
    ZUTTiff w;
    w.setImageArea(odd.data(), 630, 8, ZUTTiff::FORMAT_RGB8);
    w.setThumbnailIncluding(false);
    const auto f = write(w);
    std::vector<u8> tex(32 + 632 * 8 * 2);
    EXPECT_EQ(ZUTTiff::convertTiffToTimg(f.data(), static_cast<u32>(f.size()), tex.data(), static_cast<u32>(tex.size()),
                                         ZUTTiff::TEX_RGB565),
              0u);
    // A texture that does not fit its room is not made.
    EXPECT_EQ(ZUTTiff::convertTiffToTimg(good.data(), static_cast<u32>(good.size()), tex.data(),
                                         static_cast<u32>(tex.size()), ZUTTiff::TEX_RGB565),
              0u);
}

}  // namespace
