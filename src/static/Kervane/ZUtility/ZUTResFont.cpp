/*
 * Reads a bitmap font resource in place and draws its characters as textured quads through GX.
 * bswap_bfn1 reverses the byte order of the resource's fields, so data in foreign order has to
 * pass through it once before initiate. initiate walks the blocks twice, first to count them and
 * then to fill one pointer table; the resource is not copied and must outlive the font. Drawing
 * goes from character code to glyph number, then to width entry and texture page. loadImage leaves
 * the cell, page and block in members that drawChar_scale reads for its texture coordinates, and
 * setGX has to prepare the pipeline beforehand.
 */
#include "Kervane/ZUtility/ZUTResFont.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "pc_gx_texture.h"
#include "sdk/gx_enum.h"
#include "sdk/gx_light.h"
#include "sdk/gx_pixel.h"
#include "sdk/gx_tev.h"
#include "sdk/gx_texture.h"
#include "sdk/gx_transform.h"
#include "sdk/gx_vert.h"

namespace {

// Passing the text as an argument keeps a percent sign in it from being read as a format.
void report(const char* text) { ZUTReportConsole_f("%s", text); }

// The smallest block that holds a type's fixed fields; 0 for unknown types.
u32 fixedSize(u32 type) {
    switch (type) {
    case ResFONT::kBlockINF1:
        return sizeof(ResFONT::InfoBlock);
    case ResFONT::kBlockWID1:
        return sizeof(ResFONT::WidthBlock);
    case ResFONT::kBlockGLY1:
        return sizeof(ResFONT::GlyphBlock);
    case ResFONT::kBlockMAP1:
        return sizeof(ResFONT::MapBlock);
    // A size of 0 passes the test in walkBlocks, so unknown blocks still reach the visitor, which
    // reports them.
    default:
        return 0;
    }
}

// A glyph block whose layout numbers would divide by zero or describe no
// glyph cannot be drawn from.
bool glyphBlockUsable(const ResFONT::GlyphBlock* g) {
    // loadImage divides by rows times columns, and drawChar_scale by the texture width and height;
    // neither tests for zero itself.
    return g->mStartCode <= g->mEndCode && g->mCellWidth != 0 && g->mCellHeight != 0 && g->mNumRows != 0 &&
           g->mNumColumns != 0 && g->mTextureWidth != 0 && g->mTextureHeight != 0;
}

// Calls visit(block) for every block whose header lies inside the first
// `length` bytes, at most the header's block count. A block that is shorter
// than its header, ends past the resource or sits at an odd address ends the
// walk: nothing after it can be located reliably. Known blocks too short for
// their fixed fields are passed over.
template <typename Visit>
void walkBlocks(const ResFONT* res, u32 length, Visit visit) {
    const u8* base = reinterpret_cast<const u8*>(res);
    // The offset never exceeds the length, so the unsigned subtractions below cannot wrap:
    // protected_initiate ensures room for the header, and each step adds a size no larger than
    // what is left.
    u32 offset = ResFONT::kHeaderSize;
    for (u32 i = 0; i < res->mNumBlocks; i++) {
        if (length - offset < sizeof(ResFONT::BlockHeader) || (offset & 1) != 0) break;
        const ResFONT::BlockHeader* block = reinterpret_cast<const ResFONT::BlockHeader*>(base + offset);
        if (block->mSize < sizeof(ResFONT::BlockHeader) || block->mSize > length - offset) break;
        const u32 need = fixedSize(block->mMagic);
        bool usable = block->mSize >= need;
        // The glyph fields may be read only once the size test has shown that the block holds
        // them.
        if (usable && block->mMagic == ResFONT::kBlockGLY1)
            usable = glyphBlockUsable(static_cast<const ResFONT::GlyphBlock*>(block));
        if (usable) visit(block);
        offset += block->mSize;
    }
}

}  // namespace

// Indexed by character code minus 32, for codes 32 to 126: 'A' is 65, takes entry 33 and becomes
// 0x8260.
const u16 halftofull[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0-7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A-G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H-O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P-W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ \ ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a-g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h-o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p-w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,          // x y z { | } ~
};

// Indexed by the font type of the information block, so the order is part of the format.
// getFontCode relies on type 2 being Shift-JIS, and setBlock on there being three entries.
ZUTResFont::IsLeadByteFunc const ZUTResFont::saoAboutEncoding_[3] = {
    isLeadByte_1Byte,
    isLeadByte_2Byte,
    isLeadByte_ShiftJIS,
};

bool ZUTResFont::isLeadByte_1Byte(int) { return false; }
bool ZUTResFont::isLeadByte_2Byte(int) { return true; }
bool ZUTResFont::isLeadByte_ShiftJIS(int byte) {
    // The gap from 0xA0 to 0xDF holds the single-byte katakana of Shift-JIS, so 0x83 starts a
    // two-byte character and 0xB1 stands alone.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

ZUTResFont::ZUTResFont() { initialize_state(); }

ZUTResFont::ZUTResFont(const ResFONT* res, ZKRHeap* heap, u32 length) {
    // Has to come first: initiate begins by freeing mMemBlocks when it is not null, so the pointer
    // must hold a defined value. The result of initiate is dropped here, and mValid tells whether
    // it worked.
    initialize_state();
    initiate(res, heap, length);
}

ZUTResFont::~ZUTResFont() {
    // The font owns just the pointer table; the resource stays with the caller.
    if (mMemBlocks != nullptr) ZKRHeap::free(mMemBlocks, nullptr);
}

void ZUTResFont::initialize_state() {
    mCellX = 0;
    mCellY = 0;
    std::memset(&mTexObj, 0, sizeof mTexObj);
    // No page has the number -1, so the first loadImage builds the texture object.
    mCurrentPage = -1;
    mResource = nullptr;
    mInf1 = nullptr;
    mMemBlocks = nullptr;
    mWid1 = nullptr;
    mGly1 = nullptr;
    mMap1 = nullptr;
    mWidthBlockNum = 0;
    mGlyphBlockNum = 0;
    mMapBlockNum = 0;
    mCurrentGlyphBlock = 0;
    mMinMapCode = 0xFFFF;
    mIsLeadByte = isLeadByte_1Byte;
    mResourceLength = 0;
}

// The table is freed before the state is cleared, since clearing drops the only pointer to it.
// With that pointer null, a second call frees nothing.
void ZUTResFont::delete_and_initialize() {
    if (mMemBlocks != nullptr) ZKRHeap::free(mMemBlocks, nullptr);
    initialize_state();
    ZUTFont::initialize_state();
}

bool ZUTResFont::initiate(const ResFONT* res, ZKRHeap* heap, u32 length) {
    // A failure can come after mValid was set and the table allocated, so the partial state is
    // undone here and not at each return.
    if (!protected_initiate(res, heap, length)) {
        delete_and_initialize();
        mValid = false;
        return false;
    }
    return true;
}

bool ZUTResFont::protected_initiate(const ResFONT* res, ZKRHeap* heap, u32 length) {
    // The previous font is dropped before the new resource is checked, so a failed call leaves the
    // object empty, not with its old font.
    delete_and_initialize();
    if (res == nullptr) return false;
    // The fields are read in place as native words.
    if ((reinterpret_cast<uintptr_t>(res) & 1) != 0) return false;
    if (length != 0 && length < ResFONT::kHeaderSize) return false;

    // Only bytes inside both the caller's length and the header's own file
    // size are ever read.
    u32 limit = length != 0 ? length : kMaxResourceSize;
    // With a caller's length of 4000 and a header size of 5000, 4000 bytes count. A length of 0
    // means the caller gives none, and the maximum size takes its place.
    mResourceLength = res->mFileSize < limit ? res->mFileSize : limit;
    if (mResourceLength < ResFONT::kHeaderSize) return false;

    mResource = res;
    mValid = true;
    countBlock();

    // Summed in 32 bits, because three 16-bit counts can exceed 65535. With a total of 0 the table
    // pointers stay null, and the lookup loops, bounded by the counts, never touch them.
    const u32 total = static_cast<u32>(mWidthBlockNum) + mGlyphBlockNum + mMapBlockNum;
    if (total != 0) {
        mMemBlocks = static_cast<void**>(ZKRHeap::alloc(total * sizeof(void*), sizeof(void*), heap));
        if (mMemBlocks == nullptr) return false;
        // One allocation serves three consecutive tables. With 2 width, 1 glyph and 3 map blocks,
        // slots 0 and 1 hold widths, slot 2 the glyphs and slots 3 to 5 the maps.
        mWid1 = static_cast<const ResFONT::WidthBlock**>(static_cast<void*>(mMemBlocks));
        mGly1 = static_cast<const ResFONT::GlyphBlock**>(static_cast<void*>(mMemBlocks + mWidthBlockNum));
        mMap1 = static_cast<const ResFONT::MapBlock**>(static_cast<void*>(mMemBlocks + mWidthBlockNum + mGlyphBlockNum));
    }
    setBlock();
    // Without its information block a font has no metrics to draw with.
    return mInf1 != nullptr;
}

// The counts stop at 0xFFFF because the members have 16 bits; a wrapped count would size the table
// wrongly. The information block needs no slot, as setBlock keeps it in mInf1.
void ZUTResFont::countBlock() {
    u32 wid = 0, gly = 0, map = 0;
    walkBlocks(mResource, mResourceLength, [&](const ResFONT::BlockHeader* block) {
        switch (block->mMagic) {
        case ResFONT::kBlockINF1:
            break;
        case ResFONT::kBlockWID1:
            if (wid < 0xFFFF) wid++;
            break;
        case ResFONT::kBlockGLY1:
            if (gly < 0xFFFF) gly++;
            break;
        case ResFONT::kBlockMAP1:
            if (map < 0xFFFF) map++;
            break;
        default:
            report("ZUTResFont: Unknown data block\n");
            break;
        }
    });
    mWidthBlockNum = static_cast<u16>(wid);
    mGlyphBlockNum = static_cast<u16>(gly);
    mMapBlockNum = static_cast<u16>(map);
}

// Repeats the walk of countBlock in the same order and stops each table at its count, so no write
// leaves the allocation.
void ZUTResFont::setBlock() {
    u32 wid = 0, gly = 0, map = 0;
    mMinMapCode = 0xFFFF;
    walkBlocks(mResource, mResourceLength, [&](const ResFONT::BlockHeader* block) {
        switch (block->mMagic) {
        case ResFONT::kBlockINF1: {
            // When several information blocks occur, the last one wins, and its encoding with it.
            mInf1 = static_cast<const ResFONT::InfoBlock*>(block);
            // A type the font format does not know reads one byte a character.
            u16 type = mInf1->mFontType;
            mIsLeadByte = type < 3 ? saoAboutEncoding_[type] : isLeadByte_1Byte;
            break;
        }
        case ResFONT::kBlockWID1:
            if (wid < mWidthBlockNum) mWid1[wid++] = static_cast<const ResFONT::WidthBlock*>(block);
            break;
        case ResFONT::kBlockGLY1:
            if (gly < mGlyphBlockNum) mGly1[gly++] = static_cast<const ResFONT::GlyphBlock*>(block);
            break;
        case ResFONT::kBlockMAP1: {
            const ResFONT::MapBlock* m = static_cast<const ResFONT::MapBlock*>(block);
            if (map < mMapBlockNum) mMap1[map++] = m;
            // The lowest start code of all maps tells getFontCode whether the font holds codes
            // below 0x8000.
            if (m->mStartCode < mMinMapCode) mMinMapCode = m->mStartCode;
            break;
        }
        default:
            report("Unknown data block\n");
            break;
        }
    });
}

// Numbers two-byte Shift-JIS codes without gaps, 188 to a lead byte. Trail bytes start at 0x40 and
// skip 0x7F, hence the decrement from 0x80 on. For 0x889F that is 136 * 188 + 94 + 796 - 25662 =
// 796, the default base itself; 0x88FC gives 889 and 0x8940 gives 890. A leading value replaces
// the base.
int ZUTResFont::convertSjis(int code, const u16* leading) {
    const int hi = (code >> 8) & 0xFF;
    const int lo = code & 0xFF;
    int t = lo - 0x40;
    if (lo >= 0x80) t--;
    const int base = leading != nullptr ? *leading : 796;
    return hi * 188 + t + base - 25662;
}

int ZUTResFont::getFontCode(int code) const {
    int glyph = mInf1 != nullptr ? mInf1->mDefaultCode : 0;
    // A Shift-JIS font whose maps all start at 0x8000 or above has no single-byte characters, so
    // printable ASCII is looked up in its full-width form.
    if (getFontType() == 2 && mMinMapCode >= 0x8000 && code >= 32 && code <= 126) code = halftofull[code - 32];

    for (u32 i = 0; i < mMapBlockNum; i++) {
        const ResFONT::MapBlock* m = mMap1[i];
        // The first block whose range holds the code decides. When it has no entry for the code,
        // the default glyph stands and later blocks are not tried.
        if (code < m->mStartCode || code > m->mEndCode) continue;
        // Entries the block does not hold are not entries.
        const u32 count = m->mNumEntries < m->entryCapacity() ? m->mNumEntries : m->entryCapacity();
        const u16* e = m->entries();
        switch (m->mMappingMethod) {
        case ResFONT::MapBlock::kLinear:
            // Glyph numbers follow the codes: code 0x41 in a block starting at 0x20 is glyph 33.
            glyph = code - m->mStartCode;
            break;
        case ResFONT::MapBlock::kKanji:
            glyph = convertSjis(code, m->mNumEntries == 1 && count == 1 ? &e[0] : nullptr);
            break;
        case ResFONT::MapBlock::kTable: {
            const u32 index = static_cast<u32>(code - m->mStartCode);
            if (index < count) glyph = e[index];
            break;
        }
        case ResFONT::MapBlock::kMap: {
            // The count is of (code, glyph) pairs.
            const u32 pairs = m->mNumEntries < m->entryCapacity() / 2 ? m->mNumEntries : m->entryCapacity() / 2;
            // The binary search needs the pairs sorted by code. The bounds are signed so that high
            // can reach -1, which also ends the search at once when there are no pairs.
            int low = 0;
            int high = static_cast<int>(pairs) - 1;
            while (low <= high) {
                const int mid = (low + high) / 2;
                const int key = e[mid * 2];
                if (key == code) {
                    glyph = e[mid * 2 + 1];
                    break;
                }
                if (key < code)
                    low = mid + 1;
                else
                    high = mid - 1;
            }
            break;
        }
        default:
            break;
        }
        break;
    }
    return glyph;
}

void ZUTResFont::getWidthEntry(int code, TWidth* out) const {
    const int glyph = getFontCode(code);
    // These defaults stand when no width block covers the glyph, or when the covering block is too
    // short to hold its entry.
    out->mLeft = 0;
    out->mWidth = static_cast<u8>(getWidth());
    for (u32 i = 0; i < mWidthBlockNum; i++) {
        const ResFONT::WidthBlock* w = mWid1[i];
        if (glyph < w->mStartCode || glyph > w->mEndCode) continue;
        const u32 index = static_cast<u32>(glyph - w->mStartCode);
        if (index < w->entryCapacity()) *out = w->entries()[index];
        break;
    }
}

// The first glyph block speaks for the whole font; without one, the font's own width serves.
int ZUTResFont::getCellWidth() const { return mGlyphBlockNum != 0 ? mGly1[0]->mCellWidth : getWidth(); }

int ZUTResFont::getCellHeight() const { return mGlyphBlockNum != 0 ? mGly1[0]->mCellHeight : getHeight(); }

void ZUTResFont::loadImage(int glyph, GXTexMapID map) {
    for (u32 i = 0; i < mGlyphBlockNum; i++) {
        const ResFONT::GlyphBlock* g = mGly1[i];
        if (glyph < g->mStartCode || glyph > g->mEndCode) continue;

        // Glyphs fill a page cell by cell, with mNumRows used as the number of cells across. With
        // 8 across and 4 down, glyph offset 45 is on page 1 with remainder 13, so column 5 of row
        // 1; cells of 24 by 24 put it at (120, 24).
        const u32 n = static_cast<u32>(glyph - g->mStartCode);
        const u32 perPage = static_cast<u32>(g->mNumRows) * g->mNumColumns;
        const u32 page = n / perPage;
        const u32 r = n % perPage;
        // The page must lie inside the block and hold a whole texture of its
        // size and format, or the texture upload would read past it.
        const u64 need = pc_gx_tex_tiled_size(g->mTextureFormat, g->mTextureWidth, g->mTextureHeight);
        const u64 end = sizeof(ResFONT::GlyphBlock) + (static_cast<u64>(page) + 1) * g->mTextureSize;
        // On this return the cell, the page and the bound texture stay as the previous glyph left
        // them.
        if (need == 0 || g->mTextureSize < need || end > g->mSize) return;

        // Cells a damaged block places far outside its page still give a
        // position (the texture coordinates then wrap), never an overflow.
        mCellX = static_cast<s32>(static_cast<u32>(r % g->mNumRows) * g->mCellWidth);
        mCellY = static_cast<s32>(static_cast<u32>(r / g->mNumRows) * g->mCellHeight);
        // Page numbers start again at 0 in each block, so the block has to be compared too.
        // Neighbouring characters on one page reuse the texture object.
        if (static_cast<s32>(page) != mCurrentPage || i != mCurrentGlyphBlock) {
            void* image = const_cast<u8*>(g->pages() + static_cast<u64>(page) * g->mTextureSize);
            GXInitTexObj(&mTexObj, image, g->mTextureWidth, g->mTextureHeight,
                         static_cast<GXTexFmt>(g->mTextureFormat), GX_CLAMP, GX_CLAMP, GX_FALSE);
            GXInitTexObjLOD(&mTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
            mCurrentPage = static_cast<s32>(page);
            mCurrentGlyphBlock = static_cast<u16>(i);
        }
        // Loaded even when the page is unchanged, since other drawing may have bound another
        // texture to this map.
        GXLoadTexObj(&mTexObj, map);
        return;
    }
}

void ZUTResFont::loadFont(int code, GXTexMapID map, TWidth* width) {
    getWidthEntry(code, width);
    loadImage(getFontCode(code), map);
}

// Places the character with y as the baseline and returns how far to move for the next one. With
// the flag set, the left bearing is taken off so that the visible part starts at x. For a cell
// width of 24, w 12, left 2 and width 20, that starts at x - 1 and advances 10; without the flag
// it starts at x and advances 11. A fixed-width font ignores the flag.
f32 ZUTResFont::drawChar_scale(f32 x, f32 y, f32 w, f32 h, int code, bool flag) {
    TWidth width;
    loadFont(code, GX_TEXMAP0, &width);

    const int cellWidth = getCellWidth();
    const int height = getHeight();
    const f32 sx = cellWidth != 0 ? w / static_cast<f32>(cellWidth) : 0.0f;
    // The vertical scale goes by the font height, not the cell height, since ascent and descent
    // are measured on the same basis.
    const f32 sy = height != 0 ? h / static_cast<f32>(height) : 0.0f;

    const f32 left = (isFixed() || !flag) ? x : x - width.mLeft * sx;
    f32 advance;
    if (isFixed())
        advance = getFixedWidth() * sx;
    else if (!flag)
        advance = (width.mLeft + width.mWidth) * sx;
    else
        advance = width.mWidth * sx;
    const f32 top = y - getAscent() * sy;
    const f32 bottom = y + getDescent() * sy;
    const f32 right = left + w;

    // Texture coordinates of the cell with 15 fraction bits, from the glyph
    // block of the loaded page (none loaded yet: the page's corner).
    u16 s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    if (mGlyphBlockNum != 0 && mCurrentGlyphBlock < mGlyphBlockNum) {
        const ResFONT::GlyphBlock* g = mGly1[mCurrentGlyphBlock];
        const u64 pw = g->mTextureWidth;
        const u64 ph = g->mTextureHeight;
        const u64 cx = static_cast<u32>(mCellX);
        const u64 cy = static_cast<u32>(mCellY);
        // 32768 stands for 1.0 and must agree with the 15 fraction bits set in setCommonGX: a cell
        // at 120 in a texture 512 wide starts at 7680. The 64-bit operands keep large cell
        // positions from overflowing the product.
        s0 = static_cast<u16>(cx * 32768u / pw);
        t0 = static_cast<u16>(cy * 32768u / ph);
        s1 = static_cast<u16>((cx + g->mCellWidth) * 32768u / pw);
        t1 = static_cast<u16>((cy + g->mCellHeight) * 32768u / ph);
    }

    // The scaled corners are fractional, so positions are sent as floats for this quad.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(left, top, 0.0f);
    GXColor1u32(mColorTopLeft.toUInt32());
    GXTexCoord2u16(s0, t0);
    GXPosition3f32(right, top, 0.0f);
    GXColor1u32(mColorTopRight.toUInt32());
    GXTexCoord2u16(s1, t0);
    GXPosition3f32(right, bottom, 0.0f);
    GXColor1u32(mColorBottomRight.toUInt32());
    GXTexCoord2u16(s1, t1);
    GXPosition3f32(left, bottom, 0.0f);
    GXColor1u32(mColorBottomLeft.toUInt32());
    GXTexCoord2u16(s0, t1);
    GXEnd();
    // Puts back the 16-bit positions that setCommonGX set up, for whoever draws next with this
    // format.
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    return advance;
}

namespace {

// What both set-ups share: one lit-free colour channel fed by the vertex,
// alpha blending and the vertex layout of a character quad.
void setCommonGX() {
    GXSetNumChans(1);
    GXSetNumTexGens(1);
    // With lighting off and the vertex as material source, the four corner colours reach the TEV
    // stages unchanged.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_SET);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_U16, 15);
    // Clearing removes attributes left enabled by earlier drawing. Each vertex must then supply
    // exactly position, colour and one texture coordinate, in the order drawChar_scale writes
    // them.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
}

}  // namespace

void ZUTResFont::setGX() {
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    setCommonGX();
}

void ZUTResFont::setGX(ZUtility::TColor black, ZUtility::TColor white) {
    // A ramp from all zeros to all ones returns the texture itself, so the single-stage set-up
    // gives the same picture with one stage less.
    if (black.toUInt32() == 0 && white.toUInt32() == 0xFFFFFFFFu) {
        setGX();
        return;
    }
    GXSetNumTevStages(2);
    // The GX layer reads registers other than the first as a packed RGBA8
    // word held in the colour's four bytes.
    const u32 blackWord = black.toUInt32();
    const u32 whiteWord = white.toUInt32();
    GXColor blackColor, whiteColor;
    std::memcpy(&blackColor, &blackWord, sizeof blackColor);
    std::memcpy(&whiteColor, &whiteWord, sizeof whiteColor);
    GXSetTevColor(GX_TEVREG1, blackColor);
    GXSetTevColor(GX_TEVREG2, whiteColor);
    // Stage 0: from black to white by the texture.
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    // TEV blends its first two inputs by the third: texel 0 gives the black colour, full intensity
    // the white one and half intensity their middle. Alpha follows the same rule.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C1, GX_CC_C2, GX_CC_TEXC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_A1, GX_CA_A2, GX_CA_TEXA, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    // Stage 1: times the vertex colour.
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // With zero as the first input, the same blend becomes a product of the previous stage and the
    // vertex colour.
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_CPREV, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_APREV, GX_CA_RASA, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    setCommonGX();
}

// Works in place and is not repeatable: a second call would turn the header back. Texture pixels
// stay as they are.
void bswap_bfn1(u8* data, u32 length) {
    if (length < ResFONT::kHeaderSize) return;
    // The header must be swapped before the block count is read from byte 12.
    pc_bswap32_array(data, 4);
    u32 count;
    std::memcpy(&count, data + 12, 4);

    u32 offset = ResFONT::kHeaderSize;
    for (u32 i = 0; i < count && offset < length; i++) {
        if (length - offset < 8) break;
        u8* block = data + offset;
        // Type and size must be in native order before they can be compared or used to find the
        // next block.
        pc_bswap32_array(block, 2);
        u32 type, size;
        std::memcpy(&type, block, 4);
        std::memcpy(&size, block + 4, 4);
        // A size below 8 or past the end leaves no way to find the next block, so the rest stays
        // unswapped.
        if (size < 8 || size > length - offset) break;
        // Only fields that lie inside the block are swapped.
        switch (type) {
        case ResFONT::kBlockGLY1:
            // The fields fill the 32 bytes exactly: 8 of type and size, four halfwords, one word
            // at 16 and six halfwords from 20.
            if (size >= 32) {
                pc_bswap16_array(block + 8, 4);
                pc_bswap32_array(block + 16, 1);
                pc_bswap16_array(block + 20, 6);
            }
            break;
        case ResFONT::kBlockINF1:
            if (size >= 20) pc_bswap16_array(block + 8, 6);
            break;
        case ResFONT::kBlockMAP1:
            if (size >= 16) {
                pc_bswap16_array(block + 8, 4);
                // All map entries are halfwords, so the whole rest is swapped; an odd last byte is
                // left out by the division, as a size of 21 swaps two entries.
                if (size > 16) pc_bswap16_array(block + 16, static_cast<int>((size - 16) / 2));
            }
            break;
        case ResFONT::kBlockWID1:
            // Just the two range codes are swapped; the width entries behind them are left alone.
            if (size >= 12) pc_bswap16_array(block + 8, 2);
            break;
        default:
            break;
        }
        offset += size;
    }
}
