// Baseline TIFF with Exif tags in memory: writes a picture (the frame buffer,
// RGB565 in the console's 4 x 4 tiles, or RGB8) as uncompressed RGB8 strips
// with an optional decal laid over it and an optional 160 x 120 thumbnail,
// and reads such a file back: its tags, and its pixels into a console
// texture. Files read here come from a card and are outside input: every
// offset and count is checked against the buffer.
#pragma once
#include "pc_types.h"

struct ZUTTiff_IFD0 {
    u32 mLeft, mTop;
    u32 mWidth, mHeight;
    s32 mCompression;
    const char* mTitle;
    const char* mMaker;
    const char* mModel;
    const char* mSoftware;
    const char* mArtist;
    const char* mCopyrightPhotographer;
    const char* mCopyrightEditor;
    const char* mDateModified;
    s32 mRowsPerStrip;
};

class ZUTTiff : public ZUTTiff_IFD0 {
public:
    enum { FORMAT_RGB565_TILES = 0, FORMAT_RGB8 = 1 };
    enum { TEX_RGB565 = 4, TEX_RGBA8 = 6 };
    static constexpr u32 TIMG_HEADER = 32;

    ZUTTiff();

    // ---- writer ----
    // False (and nothing changed) for a format other than 0 or 1.
    bool setImageArea(const void* picture, u32 width, u32 height, s32 format);
    void setXluImageArea(const void* picture, s32 format, s32 width, s32 height, f32 opacity, u32 key);
    void setXluImagePos(s32 x, s32 y) { mXluX = x, mXluY = y; }
    void setDecalImageArea(const void* picture, s32 format, s32 width, s32 height, u32 key) {
        setXluImageArea(picture, format, width, height, 1.0f, key);
    }
    void setDecalImagePos(s32 x, s32 y) { setXluImagePos(x, y); }
    void setTitle(const char* s) { mTitle = s; }
    void setMaker(const char* s) { mMaker = s; }
    void setModel(const char* s) { mModel = s; }
    void setSoftware(const char* s) { mSoftware = s; }
    void setArtist(const char* s) { mArtist = s; }
    void setCopyright_photographer(const char* s) { mCopyrightPhotographer = s; }
    void setCopyright_editor(const char* s) { mCopyrightEditor = s; }
    void setCopyright(const char* photographer, const char* editor) {
        mCopyrightPhotographer = photographer;
        mCopyrightEditor = editor;
    }
    void setDate_modified(const char* s) { mDateModified = s; }
    void setDate_original(const char* s) { mDateOriginal = s; }
    void setDate_digitized(const char* s) { mDateDigitized = s; }
    void setComment(const u8* bytes, s32 length) { mComment = bytes, mCommentLength = bytes ? length : 0; }
    void setThumbnailIncluding(bool on) { mThumbnail = on; }
    void setByteOrder(bool little) { mLittle = little ? 1 : 0; }
    // Writes the whole file into buffer; false (the size still computed) when
    // it does not fit in capacity bytes.
    bool create(u8* buffer, u32 capacity);
    u32 getFileSize() const { return mFileSize; }

    // ---- reader ----
    bool getInfo(const u8* file, u32 size);
    u32 getImageWidth() const { return mWidth; }
    u32 getImageHeight() const { return mHeight; }
    s32 getCompression() const { return mCompression; }
    s32 getStripCount() const { return mStripCount; }
    u32 getStripOffset(s32 i) const;
    u32 getStripByteCount(s32 i) const;
    const char* getDateOriginal() const { return mDateOriginal; }
    const char* getDateDigitized() const { return mDateDigitized; }
    const u8* getComment() const { return mComment; }
    s32 getCommentLength() const { return mCommentLength; }
    u32 getThumbnailWidth() const { return mThumbWidth; }
    u32 getThumbnailHeight() const { return mThumbHeight; }
    // Converts the file's pixels into a texture (32-byte header, then the
    // tiles) of at most capacity bytes; its size, or 0 on failure.
    static u32 convertTiffToTimg(const u8* file, u32 size, u8* texture, u32 capacity, s32 format);

    const char* mDateOriginal;
    const char* mDateDigitized;
    const u8* mComment;
    s32 mCommentLength;
    u32 mThumbWidth, mThumbHeight;

    // writer and reader positions
    const u8* mBuffer;
    u32 mBufferSize;
    u32 mIfd0, mExifIfd, mIfd1;
    u32 mFileSize;
    s32 mStripCount;

    const u8* mSource;
    u32 mSourceSize;
    s32 mSourceFormat;

    const u8* mXlu;
    s32 mXluWidth, mXluHeight, mXluX, mXluY, mXluFormat;
    f32 mXluOpacity;
    u32 mXluKey;

    bool mThumbnail;
    s32 mLittle;

    // reader: where the strip arrays lie in the file and their element type
    u32 mStripOffsetsAt, mStripCountsAt;
    u16 mStripOffsetsType, mStripCountsType;

    u16 readShort(const u8* p) const;
    u32 readLong(const u8* p) const;

private:
    void pixel(u32 x, u32 y, u8* rgb) const;
    void sourcePixel(u32 x, u32 y, u8* rgb) const;
};

// RGB565 bytes (high, low) to RGB8 as the console's texture unit widens them.
void ZUTTiff_rgb565_to_rgb8(u8 s0, u8 s1, u8* rgb);
