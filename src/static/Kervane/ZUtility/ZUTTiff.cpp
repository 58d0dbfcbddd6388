// TIFF 6.0 baseline (uncompressed chunky RGB in strips) with Exif 2.2 tags.
#include "Kervane/ZUtility/ZUTTiff.h"

#include "sdk/gx_peek.h"
#include "sdk/os.h"

#include <cstring>
#include <vector>

namespace {

// Writes a picture as an uncompressed RGB TIFF, reads the tags of such a file, and turns its
// strips into a tiled texture. The writer collects tag entries in lists, works out every offset
// from their sizes, and then emits header, tag tables, thumbnail and rows in one pass. The reader
// checks tables and strips against the file size and sets the byte order and strip positions that
// the strip getters use, so getInfo must succeed before they are called. Strings and pictures are
// held as plain pointers, so the memory behind them must outlive their use.
constexpr char kDefaultDate[] = "2003:04:01 12:00:00";
constexpr char kDefaultCopyright[] = "(C) Halvorsk Co.,Ltd.";

enum : u16 { T_BYTE = 1, T_ASCII = 2, T_SHORT = 3, T_LONG = 4, T_RATIONAL = 5, T_UNDEFINED = 7, T_SLONG = 9 };

u32 type_size(u16 type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: return 4;
        case 5: case 10: case 12: return 8;
        // An unknown type has size 0, which makes Reader::value reject the entry.
        default: return 0;
    }
}

// One IFD entry before it is laid out: its value bytes in file order.
struct Entry {
    u16 tag, type;
    // Counts values, not bytes: three SHORTs have a count of 3 and 6 value bytes.
    u32 count;
    std::vector<u8> value;
};

// A writer that only counts once the buffer is full, so one pass gives the
// size and, when it fits, the file.
struct Out {
    u8* buf;
    u32 cap;
    u32 pos = 0;
    bool little;
    bool fits() const { return pos <= cap; }
    void byte(u8 v) {
        if (buf && pos < cap) buf[pos] = v;
        pos++;
    }
    void bytes(const u8* p, u32 n) {
        for (u32 i = 0; i < n; i++) byte(p[i]);
    }
    void s16(u16 v) {
        if (little) byte(static_cast<u8>(v)), byte(static_cast<u8>(v >> 8));
        else byte(static_cast<u8>(v >> 8)), byte(static_cast<u8>(v));
    }
    // The halves are ordered here and the bytes within them in s16, so 0x12345678 comes out as 78
    // 56 34 12 in little-endian order.
    void s32(u32 v) {
        if (little) s16(static_cast<u16>(v)), s16(static_cast<u16>(v >> 16));
        else s16(static_cast<u16>(v >> 16)), s16(static_cast<u16>(v));
    }
    void pad_even() {
        if (pos & 1) byte(0);
    }
};

// Follows the same byte order rules as Out but fills a growing vector, because the size of a value
// must be known before any offset can be set.
struct Values {
    bool little;
    std::vector<u8> out;
    void s16(u16 v) {
        if (little) out.push_back(static_cast<u8>(v)), out.push_back(static_cast<u8>(v >> 8));
        else out.push_back(static_cast<u8>(v >> 8)), out.push_back(static_cast<u8>(v));
    }
    void s32(u32 v) {
        if (little) s16(static_cast<u16>(v)), s16(static_cast<u16>(v >> 16));
        else s16(static_cast<u16>(v >> 16)), s16(static_cast<u16>(v));
    }
};

Entry shorts(bool little, u16 tag, std::initializer_list<u16> v) {
    Values w{little, {}};
    for (u16 x : v) w.s16(x);
    return {tag, T_SHORT, static_cast<u32>(v.size()), w.out};
}
Entry longs(bool little, u16 tag, const std::vector<u32>& v) {
    Values w{little, {}};
    for (u32 x : v) w.s32(x);
    return {tag, T_LONG, static_cast<u32>(v.size()), w.out};
}
Entry rational(bool little, u16 tag, u32 num, u32 den) {
    Values w{little, {}};
    w.s32(num);
    w.s32(den);
    return {tag, T_RATIONAL, 1, w.out};
}
Entry ascii(u16 tag, const char* s) {
    // The count includes the terminating NUL, as TIFF asks, so a three-character text takes 4
    // bytes and still fits inside its entry.
    const size_t n = std::strlen(s) + 1;
    return {tag, T_ASCII, static_cast<u32>(n), std::vector<u8>(s, s + n)};
}
Entry undefined(u16 tag, const u8* p, u32 n) { return {tag, T_UNDEFINED, n, std::vector<u8>(p, p + n)}; }

// The size of an IFD with its out-of-line values (each at an even offset).
u32 ifd_size(const std::vector<Entry>& e) {
    // Two bytes for the entry count, 12 per entry and 4 for the next-IFD offset. Two entries, one
    // of them with 7 value bytes, give 2 + 24 + 4 + 8 = 38. write_ifd must emit exactly this many
    // bytes, since create places everything that follows by this sum.
    u32 n = 2 + 12 * static_cast<u32>(e.size()) + 4;
    for (const Entry& x : e)
        if (x.value.size() > 4) n += static_cast<u32>((x.value.size() + 1) & ~size_t{1});
    return n;
}

// Writes an IFD at o.pos: the entries, the next-IFD field, the values.
void write_ifd(Out& o, const std::vector<Entry>& e, u32 next) {
    const u32 start = o.pos;
    // The first out-of-line value sits right behind the next-IFD field. For two entries at offset
    // 8 that is 8 + 2 + 24 + 4 = 38.
    u32 value_at = start + 2 + 12 * static_cast<u32>(e.size()) + 4;
    o.s16(static_cast<u16>(e.size()));
    for (const Entry& x : e) {
        o.s16(x.tag);
        o.s16(x.type);
        o.s32(x.count);
        if (x.value.size() <= 4) {
            // Short values are left-aligned in the four-byte field and filled with zeros: a SHORT
            // of 1 is 01 00 00 00 in little-endian and 00 01 00 00 in big-endian order. Writing it
            // as a LONG would put it in the wrong half of a big-endian field.
            for (size_t i = 0; i < 4; i++) o.byte(i < x.value.size() ? x.value[i] : 0);
        } else {
            o.s32(value_at);
            value_at += static_cast<u32>((x.value.size() + 1) & ~size_t{1});
        }
    }
    o.s32(next);
    // The values must follow in entry order, because value_at handed out their offsets in that
    // order.
    for (const Entry& x : e) {
        if (x.value.size() <= 4) continue;
        o.bytes(x.value.data(), static_cast<u32>(x.value.size()));
        // Pads by file position, while value_at rounds by value size. The two agree because every
        // IFD starts at an even offset.
        o.pad_even();
    }
}

// Texture data is big-endian whatever byte order the TIFF has.
void put_be16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v >> 8);
    p[1] = static_cast<u8>(v);
}

}  // namespace

void ZUTTiff_rgb565_to_rgb8(u8 s0, u8 s1, u8* rgb) {
    // The five red bits fill the top and their upper three are repeated below, so 0xF8 becomes
    // 0xFF and full red stays full.
    rgb[0] = static_cast<u8>((s0 & 0xF8) | (s0 >> 5));
    rgb[1] = static_cast<u8>(((s0 << 5) | (s1 >> 3) | ((s0 >> 1) & 3)) & 0xFF);
    rgb[2] = static_cast<u8>(((s1 << 3) | ((s1 >> 2) & 3)) & 0xFF);
}

ZUTTiff::ZUTTiff() {
    mLeft = mTop = 0;
    mWidth = 640;
    mHeight = 480;
    mCompression = 1;
    mTitle = "TIFF_Sample";
    mMaker = "Halvorsk";
    mModel = "Vantor";
    // A null string makes create leave the tag out.
    mSoftware = nullptr;
    mArtist = nullptr;
    mCopyrightPhotographer = kDefaultCopyright;
    mCopyrightEditor = "";
    mDateModified = kDefaultDate;
    mRowsPerStrip = 5;
    mDateOriginal = kDefaultDate;
    mDateDigitized = kDefaultDate;
    mComment = nullptr;
    mCommentLength = 0;
    mThumbWidth = 160;
    mThumbHeight = 120;
    mBuffer = nullptr;
    mBufferSize = 0;
    mIfd0 = mExifIfd = mIfd1 = 0;
    mFileSize = 0;
    mStripCount = 0;
    // With no source picture, sourcePixel reads the frame buffer instead.
    mSource = nullptr;
    mSourceSize = 0;
    mSourceFormat = FORMAT_RGB565_TILES;
    mXlu = nullptr;
    mXluWidth = mXluHeight = mXluX = mXluY = 0;
    mXluFormat = FORMAT_RGB565_TILES;
    mXluOpacity = 1.0f;
    // All ones switches the colour key off. White can still be a key for RGB8, as 0x00FFFFFF.
    mXluKey = 0xFFFFFFFFu;
    mThumbnail = true;
    mLittle = 1;
    mStripOffsetsAt = mStripCountsAt = 0;
    mStripOffsetsType = mStripCountsType = 0;
}

// ---- writer ----

bool ZUTTiff::setImageArea(const void* picture, u32 width, u32 height, s32 format) {
    // A refused format leaves the picture set earlier in place.
    if (format != FORMAT_RGB565_TILES && format != FORMAT_RGB8) {
        OSReport("ZUTTiff: bad format %d\n", format);
        return false;
    }
    mLeft = mTop = 0;
    mWidth = width;
    mHeight = height;
    mSource = static_cast<const u8*>(picture);
    // Three bytes per RGB8 pixel, two per RGB565 pixel. sourcePixel uses this size as the bound
    // for its reads.
    mSourceSize = width * height * (format == FORMAT_RGB8 ? 3u : 2u);
    mSourceFormat = format;
    return true;
}

// The overlay's position is not changed here. The memory must hold the whole width by height, and
// pixel reads any format other than FORMAT_RGB8 as RGB565 tiles.
void ZUTTiff::setXluImageArea(const void* picture, s32 format, s32 width, s32 height, f32 opacity, u32 key) {
    mXlu = static_cast<const u8*>(picture);
    mXluFormat = format;
    mXluWidth = width;
    mXluHeight = height;
    mXluOpacity = opacity;
    mXluKey = key;
}

void ZUTTiff::sourcePixel(u32 x, u32 y, u8* rgb) const {
    // Black is the result for a position beyond the end of the source data.
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!mSource) {
        u32 c = 0;
        GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &c);
        // The peeked colour is ARGB; its alpha byte is dropped.
        rgb[0] = static_cast<u8>(c >> 16), rgb[1] = static_cast<u8>(c >> 8), rgb[2] = static_cast<u8>(c);
        return;
    }
    if (mSourceFormat == FORMAT_RGB8) {
        const u64 at = (static_cast<u64>(y) * mWidth + x) * 3;
        if (at + 3 <= mSourceSize) std::memcpy(rgb, mSource + at, 3);
        return;
    }
    // A 4x4 tile takes 32 bytes, so a row of tiles takes width * 8. For width 640, the pixel at x
    // 5, y 6 is at 1 * 5120 + 1 * 32 + 2 * 8 + 1 * 2 = 5170.
    const u64 at = static_cast<u64>(y / 4) * (mWidth * 8) + (x / 4) * 32 + (y % 4) * 8 + (x % 4) * 2;
    if (at + 2 <= mSourceSize) ZUTTiff_rgb565_to_rgb8(mSource[at], mSource[at + 1], rgb);
}

void ZUTTiff::pixel(u32 x, u32 y, u8* rgb) const {
    sourcePixel(x, y, rgb);
    if (!mXlu || mXluWidth <= 0 || mXluHeight <= 0) return;
    // Signed differences let a pixel left of or above the overlay come out negative and drop out
    // in the next test.
    const s64 dx = static_cast<s64>(x) - mXluX, dy = static_cast<s64>(y) - mXluY;
    if (dx < 0 || dy < 0 || dx >= mXluWidth || dy >= mXluHeight) return;
    u8 d[3];
    if (mXluFormat == FORMAT_RGB8) {
        const u8* p = mXlu + (dx + dy * mXluWidth) * 3;
        // The key is compared with the stored bytes, red in bits 16 to 23. A match leaves the
        // source pixel showing.
        if (mXluKey != 0xFFFFFFFFu && p[0] == static_cast<u8>(mXluKey >> 16) && p[1] == static_cast<u8>(mXluKey >> 8) &&
            p[2] == static_cast<u8>(mXluKey))
            return;
        std::memcpy(d, p, 3);
    } else {
        const u8* p = mXlu + (dy / 4) * (mXluWidth * 8) + (dx / 4) * 32 + (dy % 4) * 8 + (dx % 4) * 2;
        // Here the low 16 bits of the key are compared with the raw RGB565 value before it is
        // expanded, so a key for this format is not an RGB8 colour.
        if (mXluKey != 0xFFFFFFFFu && p[0] == static_cast<u8>(mXluKey >> 8) && p[1] == static_cast<u8>(mXluKey)) return;
        ZUTTiff_rgb565_to_rgb8(p[0], p[1], d);
    }
    if (mXluOpacity >= 1.0f) {
        std::memcpy(rgb, d, 3);
        return;
    }
    // Blends per channel and drops the fraction: opacity 0.5 with overlay 200 over 100 gives 150.
    for (int i = 0; i < 3; i++)
        rgb[i] = static_cast<u8>(static_cast<s32>(mXluOpacity * d[i] + (1.0f - mXluOpacity) * rgb[i]));
}

bool ZUTTiff::create(u8* buffer, u32 capacity) {
    const bool le = mLittle != 0;
    // At least one row, since the next line divides by it.
    const u32 rows = mRowsPerStrip > 0 ? static_cast<u32>(mRowsPerStrip) : 1;
    // Rounds up so that a partial last strip counts: 480 rows at 5 per strip give 96 strips, 482
    // rows give 97.
    mStripCount = static_cast<s32>((mHeight + rows - 1) / rows);
    const u32 full_strip = mWidth * rows * 3;

    // TIFF wants the entries of an IFD in ascending tag order, so a new tag has to be inserted at
    // its numeric place.
    std::vector<Entry> ifd0;
    ifd0.push_back(longs(le, 256, {mWidth}));
    ifd0.push_back(longs(le, 257, {mHeight}));
    ifd0.push_back(shorts(le, 258, {8, 8, 8}));
    ifd0.push_back(shorts(le, 259, {1}));
    ifd0.push_back(shorts(le, 262, {2}));
    if (mTitle) ifd0.push_back(ascii(270, mTitle));
    if (mMaker) ifd0.push_back(ascii(271, mMaker));
    if (mModel) ifd0.push_back(ascii(272, mModel));
    // The optional texts above shift this position, so it is remembered for filling in the offsets
    // later.
    const size_t strip_offsets_index = ifd0.size();
    // The placeholder already has its final type and count, so ifd_size is right before the real
    // offsets are known.
    ifd0.push_back(longs(le, 273, std::vector<u32>(static_cast<size_t>(mStripCount), 0)));
    ifd0.push_back(shorts(le, 274, {1}));
    ifd0.push_back(shorts(le, 277, {3}));
    ifd0.push_back(longs(le, 278, {rows}));
    // Every strip is full but the last, whose count is exactly what it holds.
    std::vector<u32> counts(static_cast<size_t>(mStripCount), full_strip);
    // With 640 x 482 pixels and 5 rows per strip, the last of 97 strips holds 482 - 480 = 2 rows,
    // or 3840 bytes. A height of 0 gives no strips and nothing to adjust.
    if (mStripCount > 0) counts.back() = mWidth * (mHeight - rows * static_cast<u32>(mStripCount - 1)) * 3;
    ifd0.push_back(longs(le, 279, counts));
    ifd0.push_back(rational(le, 282, 72, 1));
    ifd0.push_back(rational(le, 283, 72, 1));
    ifd0.push_back(shorts(le, 284, {1}));
    ifd0.push_back(shorts(le, 296, {2}));
    if (mSoftware) ifd0.push_back(ascii(305, mSoftware));
    if (mDateModified) ifd0.push_back(ascii(306, mDateModified));
    if (mArtist) ifd0.push_back(ascii(315, mArtist));
    {
        // The photographer's part (a space when there is none) and a NUL,
        // then the editor's part and a NUL when one is set.
        std::vector<u8> c;
        const char* p = mCopyrightPhotographer && *mCopyrightPhotographer ? mCopyrightPhotographer : " ";
        c.insert(c.end(), p, p + std::strlen(p) + 1);
        if (mCopyrightEditor) c.insert(c.end(), mCopyrightEditor, mCopyrightEditor + std::strlen(mCopyrightEditor) + 1);
        ifd0.push_back({33432, T_ASCII, static_cast<u32>(c.size()), c});
    }
    const size_t exif_pointer_index = ifd0.size();
    ifd0.push_back(longs(le, 34665, {0}));

    std::vector<Entry> exif;
    // The version is four characters without a NUL, hence UNDEFINED and not ASCII.
    exif.push_back(undefined(0x9000, reinterpret_cast<const u8*>("0220"), 4));
    if (mDateOriginal) exif.push_back(ascii(0x9003, mDateOriginal));
    if (mDateDigitized) exif.push_back(ascii(0x9004, mDateDigitized));
    if (mComment && mCommentLength > 0) exif.push_back(undefined(0x9286, mComment, static_cast<u32>(mCommentLength)));
    exif.push_back(ascii(0x9290, "000"));
    exif.push_back(ascii(0x9291, "000"));
    exif.push_back(ascii(0x9292, "000"));
    exif.push_back(undefined(0xA000, reinterpret_cast<const u8*>("0100"), 4));
    exif.push_back(shorts(le, 0xA001, {1}));
    exif.push_back(shorts(le, 0xA401, {1}));

    // 160 x 120 x 3 = 57600 bytes, written as one strip.
    constexpr u32 kThumbW = 160, kThumbH = 120, kThumbBytes = kThumbW * kThumbH * 3;
    std::vector<Entry> ifd1;
    if (mThumbnail) {
        ifd1.push_back(longs(le, 256, {kThumbW}));
        ifd1.push_back(longs(le, 257, {kThumbH}));
        ifd1.push_back(shorts(le, 258, {8, 8, 8}));
        ifd1.push_back(shorts(le, 259, {1}));
        ifd1.push_back(shorts(le, 262, {2}));
        ifd1.push_back(longs(le, 273, {0}));
        ifd1.push_back(shorts(le, 277, {3}));
        ifd1.push_back(longs(le, 278, {kThumbH}));
        ifd1.push_back(longs(le, 279, {kThumbBytes}));
        ifd1.push_back(rational(le, 282, 72, 1));
        ifd1.push_back(rational(le, 283, 72, 1));
        ifd1.push_back(shorts(le, 284, {1}));
        ifd1.push_back(shorts(le, 296, {2}));
    }

    // Layout: header, IFD0, Exif IFD, IFD1 and its thumbnail, the strips.
    mIfd0 = 8;
    mExifIfd = mIfd0 + ifd_size(ifd0);
    // 0 in the next-IFD field ends the chain, so it also stands for having no thumbnail.
    mIfd1 = mThumbnail ? mExifIfd + ifd_size(exif) : 0;
    const u32 thumb_at = mThumbnail ? mIfd1 + ifd_size(ifd1) : 0;
    const u32 image_at = mThumbnail ? thumb_at + kThumbBytes : mExifIfd + ifd_size(exif);
    // A LONG replaces a LONG, so the sizes summed above still hold.
    ifd0[exif_pointer_index] = longs(le, 34665, {mExifIfd});
    std::vector<u32> offsets(static_cast<size_t>(mStripCount));
    // All strips before the last are full, so their starts are evenly spaced: 9600 bytes apart for
    // 640 pixels and 5 rows.
    for (s32 i = 0; i < mStripCount; i++) offsets[static_cast<size_t>(i)] = image_at + static_cast<u32>(i) * full_strip;
    ifd0[strip_offsets_index] = longs(le, 273, offsets);
    // Index 5 is the 273 entry pushed above; adding an entry before it in ifd1 means changing this
    // index.
    if (mThumbnail) ifd1[5] = longs(le, 273, {thumb_at});

    // Summed in 64 bits so that a huge picture cannot wrap round and seem to fit.
    const u64 total = static_cast<u64>(image_at) + static_cast<u64>(mWidth) * mHeight * 3;
    mFileSize = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(total);
    // mFileSize is set by now, so a call with a null buffer fails but still tells the size needed.
    if (!buffer || total > capacity) return false;

    Out o{buffer, capacity, 0, le};
    // Both bytes of the mark are equal, so it reads the same in either byte order: "II" for
    // little-endian, "MM" for big-endian.
    o.s16(le ? 0x4949 : 0x4D4D);
    o.s16(42);
    o.s32(mIfd0);
    // These writes must keep the order of the layout computed above, or the stored offsets point
    // at the wrong data.
    write_ifd(o, ifd0, mIfd1);
    write_ifd(o, exif, 0);
    if (mThumbnail) {
        write_ifd(o, ifd1, 0);
        // Each thumbnail pixel averages the picture's pixels it covers (at
        // least one), read the same way as the main image.
        const f32 sx = static_cast<f32>(mWidth) / kThumbW, sy = static_cast<f32>(mHeight) / kThumbH;
        for (u32 ty = 0; ty < kThumbH; ty++) {
            const u32 y0 = static_cast<u32>(mTop + ty * sy), y1 = static_cast<u32>(mTop + (ty + 1) * sy);
            for (u32 tx = 0; tx < kThumbW; tx++) {
                const u32 x0 = static_cast<u32>(mLeft + tx * sx), x1 = static_cast<u32>(mLeft + (tx + 1) * sx);
                u32 sum[3] = {0, 0, 0}, n = 0;
                // The first row and column are taken even when the range is empty, as for a
                // picture smaller than the thumbnail, so n is at least 1 in the division.
                for (u32 y = y0; y == y0 || y < y1; y++) {
                    for (u32 x = x0; x == x0 || x < x1; x++) {
                        u8 rgb[3];
                        // Reads the source directly, so the overlay that pixel adds does not
                        // appear in the thumbnail.
                        if (x < mWidth && y < mHeight) sourcePixel(x, y, rgb);
                        else rgb[0] = rgb[1] = rgb[2] = 0;
                        sum[0] += rgb[0], sum[1] += rgb[1], sum[2] += rgb[2];
                        n++;
                    }
                }
                for (int c = 0; c < 3; c++) o.byte(static_cast<u8>(sum[c] / n));
            }
        }
    }
    // Rows go out from top to bottom without gaps, which is what the strip offsets assume.
    for (u32 y = 0; y < mHeight; y++) {
        for (u32 x = 0; x < mWidth; x++) {
            u8 rgb[3];
            pixel(mLeft + x, mTop + y, rgb);
            o.bytes(rgb, 3);
        }
    }
    mFileSize = o.pos;
    return o.fits();
}

// ---- reader ----

u16 ZUTTiff::readShort(const u8* p) const {
    return mLittle ? static_cast<u16>(p[0] | p[1] << 8) : static_cast<u16>(p[0] << 8 | p[1]);
}

u32 ZUTTiff::readLong(const u8* p) const {
    // The top byte is widened to u32 before the shift, because shifting it by 24 as an int could
    // reach the sign bit.
    return mLittle ? static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24)
                   : static_cast<u32>(static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

u32 ZUTTiff::getStripOffset(s32 i) const {
    if (!mBuffer || i < 0 || i >= mStripCount) return 0;
    // The array holds SHORTs or LONGs, so the step is 2 or 4 bytes. getInfo has checked that the
    // whole array lies inside the file.
    const u8* p = mBuffer + mStripOffsetsAt + static_cast<u32>(i) * type_size(mStripOffsetsType);
    return mStripOffsetsType == T_SHORT ? readShort(p) : readLong(p);
}

u32 ZUTTiff::getStripByteCount(s32 i) const {
    if (!mBuffer || i < 0 || i >= mStripCount) return 0;
    const u8* p = mBuffer + mStripCountsAt + static_cast<u32>(i) * type_size(mStripCountsType);
    return mStripCountsType == T_SHORT ? readShort(p) : readLong(p);
}

namespace {

struct Reader {
    const ZUTTiff& t;
    const u8* file;
    u32 size;

    // Where an entry's value lies in the file (inline or at its offset) and
    // its byte size; false when it does not lie inside the file.
    bool value(const u8* e, u32* at, u32* bytes) const {
        const u16 type = t.readShort(e + 2);
        // Multiplied in 64 bits: a count of 0x20000000 with 8-byte values would wrap to 0 in 32
        // bits and pass the test below.
        const u64 n = static_cast<u64>(t.readLong(e + 4)) * type_size(type);
        if (type_size(type) == 0 || n > size) return false;
        *bytes = static_cast<u32>(n);
        // Up to four bytes are stored in the entry itself, so the position is that of its value
        // field.
        if (n <= 4) {
            *at = static_cast<u32>(e + 8 - file);
            return true;
        }
        const u32 off = t.readLong(e + 8);
        // Subtracting from size avoids the overflow that off + n could have.
        if (off > size || n > size - off) return false;
        *at = off;
        return true;
    }
    // One SHORT or LONG value, else 0.
    u32 one(const u8* e) const {
        const u16 type = t.readShort(e + 2);
        // A SHORT is left-aligned in the field, so it is read from the first two bytes in both
        // byte orders.
        if (type == T_SHORT) return t.readShort(e + 8);
        if (type == T_LONG || type == T_SLONG) return t.readLong(e + 8);
        return 0;
    }
    // A text: ASCII or UNDEFINED, ending with a NUL inside its count.
    bool text(const u8* e, const char** out) const {
        const u16 type = t.readShort(e + 2);
        if (type != T_ASCII && type != T_UNDEFINED) {
            // A wrong type is reported but does not fail the file; the text keeps the null that
            // getInfo gave it.
            OSReport("illegal data\n");
            return true;
        }
        u32 at = 0, n = 0;
        // Only a value outside the file counts as failure. One without a NUL gives a null text and
        // still succeeds.
        if (!value(e, &at, &n)) return false;
        *out = n > 0 && std::memchr(file + at, 0, n) ? reinterpret_cast<const char*>(file + at) : nullptr;
        return true;
    }
    // An IFD's entry count, checked to lie with its entries and next field
    // inside the file.
    bool ifd(u32 off, u16* count) const {
        // The first 8 bytes are the file header, so no IFD can start there.
        if (off < 8 || off > size || size - off < 2) return false;
        *count = t.readShort(file + off);
        return static_cast<u64>(off) + 2 + 12u * *count + 4 <= size;
    }
};

}  // namespace

bool ZUTTiff::getInfo(const u8* file, u32 size) {
    mBuffer = nullptr;
    mBufferSize = 0;
    if (!file || size < 8) return false;
    if (file[0] == 'I' && file[1] == 'I') mLittle = 1;
    else if (file[0] == 'M' && file[1] == 'M') mLittle = 0;
    else return false;
    if (readShort(file + 2) != 42) return false;
    // Cleared so that a tag missing from this file does not show a value from an earlier one or
    // from the constructor.
    mWidth = mHeight = 0;
    mCompression = 0;
    mTitle = mMaker = mModel = mSoftware = mArtist = nullptr;
    mDateModified = mDateOriginal = mDateDigitized = nullptr;
    mComment = nullptr;
    mCommentLength = 0;
    mExifIfd = mIfd1 = 0;
    mStripCount = 0;
    mStripOffsetsAt = mStripCountsAt = 0;
    mStripOffsetsType = mStripCountsType = 0;
    mRowsPerStrip = 0;

    Reader r{*this, file, size};
    mIfd0 = readLong(file + 4);
    u16 n = 0;
    if (!r.ifd(mIfd0, &n)) return false;
    u32 offsets_n = 0, counts_n = 0;
    for (u16 i = 0; i < n; i++) {
        const u8* e = file + mIfd0 + 2 + 12u * i;
        const u16 tag = readShort(e);
        u32 at = 0, bytes = 0;
        bool ok = true;
        switch (tag) {
            case 256: mWidth = r.one(e); break;
            case 257: mHeight = r.one(e); break;
            case 259: mCompression = static_cast<s32>(r.one(e)); break;
            case 278: mRowsPerStrip = static_cast<s32>(r.one(e)); break;
            case 270: ok = r.text(e, &mTitle); break;
            case 271: ok = r.text(e, &mMaker); break;
            case 272: ok = r.text(e, &mModel); break;
            case 305: ok = r.text(e, &mSoftware); break;
            case 306: ok = r.text(e, &mDateModified); break;
            case 315: ok = r.text(e, &mArtist); break;
            case 273:
            case 279: {
                const u16 type = readShort(e + 2);
                if ((type != T_SHORT && type != T_LONG) || !r.value(e, &at, &bytes)) return false;
                // The element count is kept apart from the byte size, because offsets and byte
                // counts may use different types.
                if (tag == 273) mStripOffsetsAt = at, mStripOffsetsType = type, offsets_n = readLong(e + 4);
                else mStripCountsAt = at, mStripCountsType = type, counts_n = readLong(e + 4);
                break;
            }
            case 34665: mExifIfd = r.one(e); break;
            default: break;
        }
        if (!ok) return false;
    }
    // Every offset needs its byte count, and the number has to fit the signed strip count. A file
    // with neither tag passes with no strips.
    if (offsets_n != counts_n || offsets_n > 0x7FFFFFFF) return false;
    mStripCount = static_cast<s32>(offsets_n);
    // Must be set before the loop, since the strip getters return 0 without a buffer.
    mBuffer = file;
    mBufferSize = size;
    // Every strip must lie inside the file.
    for (s32 i = 0; i < mStripCount; i++) {
        const u32 off = getStripOffset(i), cnt = getStripByteCount(i);
        if (off > size || cnt > size - off) {
            mBuffer = nullptr;
            return false;
        }
    }
    // The check of IFD0 covered these four bytes as well as its entries.
    mIfd1 = readLong(file + mIfd0 + 2 + 12u * n);
    if (mExifIfd != 0) {
        u16 m = 0;
        if (!r.ifd(mExifIfd, &m)) return false;
        for (u16 i = 0; i < m; i++) {
            const u8* e = file + mExifIfd + 2 + 12u * i;
            const u16 tag = readShort(e);
            bool ok = true;
            if (tag == 0x9003) ok = r.text(e, &mDateOriginal);
            else if (tag == 0x9004) ok = r.text(e, &mDateDigitized);
            else if (tag == 0x9286) {
                u32 at = 0, bytes = 0;
                ok = r.value(e, &at, &bytes);
                // The comment is raw bytes inside the file and need not end in a NUL, so its
                // length has to go with it.
                if (ok) mComment = file + at, mCommentLength = static_cast<s32>(bytes);
            }
            if (!ok) return false;
        }
    }
    if (mIfd1 != 0) {
        u16 m = 0;
        if (!r.ifd(mIfd1, &m)) return false;
        for (u16 i = 0; i < m; i++) {
            const u8* e = file + mIfd1 + 2 + 12u * i;
            const u16 tag = readShort(e);
            // Without an IFD1 the thumbnail size keeps the value it had before the call.
            if (tag == 256) mThumbWidth = r.one(e);
            else if (tag == 257) mThumbHeight = r.one(e);
        }
    }
    return true;
}

u32 ZUTTiff::convertTiffToTimg(const u8* file, u32 size, u8* texture, u32 capacity, s32 format) {
    ZUTTiff t;
    if (!t.getInfo(file, size)) return 0;
    if (format != TEX_RGB565 && format != TEX_RGBA8) return 0;
    const u32 w = t.mWidth, h = t.mHeight;
    // A width of 0 passes this test and is caught by the next one.
    if (w % 32 != 0) {
        OSReport("Err: sizeX=%d\n", static_cast<s32>(w));
        return 0;
    }
    // The upper limit also keeps both sizes within the 16-bit header fields.
    if (w == 0 || h == 0 || w > 0x4000 || h > 0x4000) return 0;
    const u32 w4 = (w + 3) & ~3u, h4 = (h + 3) & ~3u;
    const u32 bpp = format == TEX_RGB565 ? 2 : 4;
    const u64 result = TIMG_HEADER + static_cast<u64>(bpp) * w4 * h;
    // The tiles cover whole groups of four rows.
    const u64 room = TIMG_HEADER + static_cast<u64>(bpp) * w4 * h4;
    // The buffer must hold the padded tiles, while the returned size counts the real rows. For 32
    // x 6 in RGB565 that is 512 bytes of tiles against 384, each plus the header.
    if (!texture || room > capacity) return 0;

    // Rows that no strip supplies and the padding rows keep this zero fill.
    std::memset(texture, 0, static_cast<size_t>(room));
    texture[0] = static_cast<u8>(format);
    put_be16(texture + 2, static_cast<u16>(w));
    put_be16(texture + 4, static_cast<u16>(h));
    texture[20] = 1;
    texture[21] = 1;
    texture[24] = 1;
    // Stores the distance to the pixel data, so it must match the start of tiles below.
    texture[31] = static_cast<u8>(TIMG_HEADER);
    u8* tiles = texture + TIMG_HEADER;
    // A 4x4 tile takes 32 bytes in RGB565 and 64 in RGBA8.
    const u32 tile = bpp * 16;

    // Counts picture rows across all strips, so strips may hold different numbers of rows, and
    // rows past the height are ignored.
    u32 row = 0;
    for (s32 s = 0; s < t.mStripCount && row < h; s++) {
        const u32 count = t.getStripByteCount(s);
        if (count % w != 0) {
            OSReport("Err: sizeX=%d size=%d\n", static_cast<s32>(w), static_cast<s32>(count));
            return 0;
        }
        const u8* p = file + t.getStripOffset(s);
        const u32 rows = count / (3 * w);
        for (u32 r = 0; r < rows && row < h; r++, row++) {
            const u8* src = p + static_cast<u64>(r) * w * 3;
            for (u32 x = 0; x < w; x++, src += 3) {
                // In RGB565 at width 32, row 5 and x 6 give 1 * 8 * 32 + 1 * 32 + 1 * 8 + 2 * 2 =
                // 300.
                u8* at = tiles + (row / 4) * (w4 / 4) * tile + (x / 4) * tile + (row % 4) * 8 + (x % 4) * 2;
                if (format == TEX_RGB565) {
                    // Keeps 5, 6 and 5 bits: the colour 255, 128, 0 becomes 0xF800 | 0x0400 =
                    // 0xFC00.
                    put_be16(at, static_cast<u16>((src[0] & 0xF8) << 8 | (src[1] & 0xFC) << 3 | src[2] >> 3));
                } else {
                    // An RGBA8 tile stores its 16 alpha and red pairs first and the green and blue
                    // pairs 32 bytes later. TIFF pixels here have no alpha, so it is set to
                    // opaque.
                    put_be16(at, static_cast<u16>(0xFF00 | src[0]));
                    put_be16(at + 32, static_cast<u16>(src[1] << 8 | src[2]));
                }
            }
        }
    }
    return static_cast<u32>(result);
}
