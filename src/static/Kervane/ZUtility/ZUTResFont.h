// The framework's resource font: a block-structured file ("INF1", "WID1",
// "GLY1", "MAP1") read in place. Character codes map to glyph indices, each
// glyph's texture page is loaded through GX and every character is drawn as
// one textured quad.
//
// Font files come from disc data (and patches), so every block header, glyph
// index and map entry is checked against the resource before it is read.
#pragma once
#include "Kervane/ZUtility/ZUTFont.h"
#include "pc_types.h"
#include "sdk/gx_enum.h"
#include "sdk/gx_texture.h"

class ZKRHeap;

// The file as it sits in memory, every multi-byte field in native order
// (see bswap_bfn1). Blocks follow the 32-byte header back to back, each
// where the one before it ends; a block whose size is not a multiple of four
// (a map with an odd entry count) leaves the next one on a two-byte
// boundary, so the records are read with two-byte alignment.
struct __attribute__((packed, aligned(2))) ResFONT {
    enum {
        kHeaderSize = 32,
        kBlockINF1 = 0x494E4631,  // 'INF1'
        kBlockWID1 = 0x57494431,  // 'WID1'
        kBlockGLY1 = 0x474C5931,  // 'GLY1'
        kBlockMAP1 = 0x4D415031,  // 'MAP1'
    };

    struct __attribute__((packed, aligned(2))) BlockHeader {
        u32 mMagic;
        u32 mSize;  // header included
    };

    struct __attribute__((packed, aligned(2))) InfoBlock : BlockHeader {
        u16 mFontType;  // 0 one-byte, 1 two-byte, 2 Shift-JIS
        u16 mAscent;
        u16 mDescent;
        u16 mWidth;
        u16 mLeading;
        u16 mDefaultCode;  // glyph for codes no map covers
    };

    struct __attribute__((packed, aligned(2))) WidthBlock : BlockHeader {
        u16 mStartCode;  // first glyph index
        u16 mEndCode;    // last glyph index
        // (mEndCode - mStartCode + 1) entries follow, as far as the block holds them.
        const ZUTFont::TWidth* entries() const {
            return reinterpret_cast<const ZUTFont::TWidth*>(reinterpret_cast<const u8*>(this) + 12);
        }
        u32 entryCapacity() const { return mSize < 12 ? 0 : (mSize - 12) / 2; }
    };

    struct __attribute__((packed, aligned(2))) GlyphBlock : BlockHeader {
        u16 mStartCode;  // first glyph index
        u16 mEndCode;    // last glyph index
        u16 mCellWidth;
        u16 mCellHeight;
        u32 mTextureSize;  // bytes of one page
        u16 mTextureFormat;
        u16 mNumRows;     // cells per row
        u16 mNumColumns;  // rows per page
        u16 mTextureWidth;
        u16 mTextureHeight;
        u16 mPadding;
        const u8* pages() const { return reinterpret_cast<const u8*>(this) + 32; }
    };

    struct __attribute__((packed, aligned(2))) MapBlock : BlockHeader {
        enum { kLinear = 0, kKanji = 1, kTable = 2, kMap = 3 };
        u16 mMappingMethod;
        u16 mStartCode;
        u16 mEndCode;
        u16 mNumEntries;
        const u16* entries() const { return reinterpret_cast<const u16*>(reinterpret_cast<const u8*>(this) + 16); }
        u32 entryCapacity() const { return mSize < 16 ? 0 : (mSize - 16) / 2; }
    };

    u32 mMagic1;
    u32 mMagic2;
    u32 mFileSize;
    u32 mNumBlocks;
    u8 mPadding[16];
};

static_assert(sizeof(ResFONT) == 32, "font file header");
static_assert(sizeof(ResFONT::InfoBlock) == 20, "INF1 fixed part");
static_assert(sizeof(ResFONT::WidthBlock) == 12, "WID1 fixed part");
static_assert(sizeof(ResFONT::GlyphBlock) == 32, "GLY1 fixed part");
static_assert(sizeof(ResFONT::MapBlock) == 16, "MAP1 fixed part");

class ZUTResFont : public ZUTFont {
public:
    typedef bool (*IsLeadByteFunc)(int byte);

    // The largest resource trusted from a header's file-size field when the
    // caller does not give the length.
    static const u32 kMaxResourceSize = 0x1000000;

    ZUTResFont();
    // res must already be in native order and outlive the font. length is
    // the size of the memory holding it (0: trust the header's file size,
    // at most kMaxResourceSize). heap (null: the current heap) supplies the
    // block tables.
    ZUTResFont(const ResFONT* res, ZKRHeap* heap, u32 length = 0);
    virtual ~ZUTResFont();

    virtual void setGX();
    virtual void setGX(ZUtility::TColor black, ZUtility::TColor white);
    virtual f32 drawChar_scale(f32 x, f32 y, f32 w, f32 h, int code, bool flag);
    virtual int getLeading() const { return mInf1 ? mInf1->mLeading : 0; }
    virtual int getAscent() const { return mInf1 ? mInf1->mAscent : 0; }
    virtual int getDescent() const { return mInf1 ? mInf1->mDescent : 0; }
    virtual int getHeight() const { return getAscent() + getDescent(); }
    virtual int getWidth() const { return mInf1 ? mInf1->mWidth : 0; }
    virtual void getWidthEntry(int code, TWidth* out) const;
    virtual int getCellWidth() const;
    virtual int getCellHeight() const;
    virtual int getFontType() const { return mInf1 ? mInf1->mFontType : 0; }
    virtual const ResFONT* getResFont() const { return mResource; }
    virtual bool isLeadByte(int byte) const { return mIsLeadByte(byte); }
    virtual void loadImage(int glyph, GXTexMapID map);
    virtual void setBlock();

    // Re-targets the font; false (and an invalid font) on failure.
    bool initiate(const ResFONT* res, ZKRHeap* heap, u32 length = 0);
    bool protected_initiate(const ResFONT* res, ZKRHeap* heap, u32 length = 0);
    void countBlock();
    void delete_and_initialize();
    void initialize_state();

    int getFontCode(int code) const;
    void loadFont(int code, GXTexMapID map, TWidth* width);

    static int convertSjis(int code, const u16* leading);
    static bool isLeadByte_1Byte(int byte);
    static bool isLeadByte_2Byte(int byte);
    static bool isLeadByte_ShiftJIS(int byte);

    static IsLeadByteFunc const saoAboutEncoding_[3];

    s32 mCellX;
    s32 mCellY;
    GXTexObj mTexObj;
    s32 mCurrentPage;
    const ResFONT* mResource;
    const ResFONT::InfoBlock* mInf1;
    void** mMemBlocks;
    const ResFONT::WidthBlock** mWid1;
    const ResFONT::GlyphBlock** mGly1;
    const ResFONT::MapBlock** mMap1;
    u16 mWidthBlockNum;
    u16 mGlyphBlockNum;
    u16 mMapBlockNum;
    u16 mCurrentGlyphBlock;
    u16 mMinMapCode;
    IsLeadByteFunc mIsLeadByte;
    u32 mResourceLength;  // bytes of the resource that may be read
};

// Full-width Shift-JIS forms of the codes 0x20 to 0x7E.
extern const u16 halftofull[95];

// Puts a big-endian resource font into native order in place; only bytes
// inside data[0, length) are touched.
void bswap_bfn1(u8* data, u32 length);
