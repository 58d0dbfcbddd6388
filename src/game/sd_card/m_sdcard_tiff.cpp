// Photos on the SD card, stored the way digital cameras store them: a
// "DCIM" folder with numbered camera folders (dddHLVSK) holding numbered
// uncompressed 640 x 480 TIFF files (VINEnnnn.TIF) with Exif tags.
#include "sd_card/m_sdcard.h"

#include "Kervane/ZUtility/ZUTSDFile.h"
#include "Kervane/ZUtility/ZUTTiff.h"
#include "Kervane/kervwrap.h"
#include "save/m_card_sd.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds 640 x 480 photos in memory, writes them to the card, and lists, reads, deletes and
// unpacks them. The card jobs work in the one camera folder that mSD_DCIM_dirno_get picks, and a
// photo is known by its number there. Each job mounts the card through mSD_job_begin and unmounts
// it at the end; the number and path helpers between them expect that mount to be in place.
// S_tiffBufferSize keeps the size of the last photo made, and S_renban_chk is refilled by each
// search for a free number.
constexpr u32 kWidth = 640, kHeight = 480;
// mSD_DCIM_dirno_get knows the game's folder by these five characters after the number, so a
// change here would cut off photos already on a card.
constexpr char kFree[] = "HLVSK";
constexpr char kTitle[] = "PELLAVINEIvra photo";
constexpr char kMaker[] = "Halvorsk Co.,Ltd.";
constexpr char kModel[] = "HALVORSK VANTOR";
constexpr char kSoftware[] = "PELLAVINEIvra";
// The rights notice is kept short enough that the whole file stays within
// what a photo read takes.
constexpr char kRights[] = "(C) 2001-2003 Halvorsk Co.,Ltd. All rights reserved.";
// The user comment: 8 zero bytes (an undefined character set), then a note
// of 83 bytes.
constexpr char kNote[] = "For the permitted use of this picture, see the PELLAVINEIvra instruction manual.   ";
// The lengths 83 and 91 in mSD_tiff_make are written out by hand and must change together with the
// note.
static_assert(sizeof kNote - 1 == 83, "the note fills 83 bytes");

// One bit for each number from 0 to 9999: 1250 * 8 = 10000.
u8 S_renban_chk[1250];
u32 S_tiffBufferSize = 0;

bool digit(char c) { return c >= '0' && c <= '9'; }

// The part of an entry's path after its folder and a separator, when the
// entry lies in that folder.
const char* name_in(const char* path, const char* folder) {
    // The separator test after the prefix keeps a folder such as "\DCIMX" from passing for
    // "\DCIM".
    const size_t n = std::strlen(folder);
    if (std::strncmp(path, folder, n) != 0 || path[n] != '\\') return nullptr;
    return path + n + 1;
}

void camera_folder(char* out, size_t size, s32 dirno) { std::snprintf(out, size, "\\DCIM\\%03d%s", dirno, kFree); }

// The number of a file named exactly VINEnnnn.TIF, else -1.
s32 photo_number(const char* name) {
    // The length is tested first, so that name + 8 and the four digit positions lie inside the
    // string.
    if (std::strlen(name) != 12 || std::strncmp(name, "VINE", 4) != 0 || std::strcmp(name + 8, ".TIF") != 0) return -1;
    for (int i = 4; i < 8; i++)
        if (!digit(name[i])) return -1;
    return (name[4] - '0') * 1000 + (name[5] - '0') * 100 + (name[6] - '0') * 10 + (name[7] - '0');
}

// Number 42 is bit 2 of byte 5. n must lie within 0 to 9999, which four decimal digits guarantee.
void mark(s32 n) { S_renban_chk[n / 8] = static_cast<u8>(S_renban_chk[n / 8] | (1 << (n % 8))); }
bool marked(s32 n) { return (S_renban_chk[n / 8] >> (n % 8)) & 1; }

bool enter_root(s32 slot) { return ZUTSDDrive::setCurrentDirectory(slot, "/") == 0; }

// Accepts just the form that mSD_tiff_make produces; compression 1 is TIFF's value for
// uncompressed data.
bool valid_photo(const u8* data, u32 size) {
    ZUTTiff t;
    return t.getInfo(data, size) && t.getImageWidth() == kWidth && t.getImageHeight() == kHeight &&
           t.getCompression() == 1;
}

}  // namespace

u32 mSD_tiff_made_size(void) { return S_tiffBufferSize; }

// Returns the number of the game's own folder if there is one, else the lowest number from 100 to
// 999 that no entry in DCIM uses, else -1. A number alone therefore doesn't prove that the folder
// exists; mSD_sdcard_tiff_write tries to enter it and creates it when that fails.
s32 mSD_DCIM_dirno_get(void) {
    bool taken[1000] = {};
    {
        ZUTSDCardFinder finder("/DCIM");
        while (mSD_fileentry_next(&finder, true)) {
            const FS_DIRENT& e = finder.getPathName();
            const char* name = name_in(e.path, "\\DCIM");
            if (!name || std::strlen(name) > 8) continue;
            // The first digit can't be 0, so n is 100 to 999 and stays inside taken.
            if (!(name[0] >= '1' && name[0] <= '9') || !digit(name[1]) || !digit(name[2])) continue;
            const s32 n = (name[0] - '0') * 100 + (name[1] - '0') * 10 + (name[2] - '0');
            if (std::strcmp(name + 3, kFree) == 0 && finder.isDirectory()) return n;
            // Folders of other cameras and plain files block their number too: with 100ABCDE and
            // 101ABCDE present, the answer is 102.
            taken[n] = true;
        }
    }
    for (s32 n = 100; n <= 999; n++)
        if (!taken[n]) return n;
    return -1;
}

// buffer must hold 40 bytes; it is cleared first, so a failure leaves an empty string. Number 42
// in folder 100 gives a path of 27 characters, and the limit of 9999 keeps the number at four
// digits.
bool mSD_set_tiffname(char* buffer, s32 number) {
    std::memset(buffer, 0, 40);
    if (number < 1 || number > 9999) return false;
    const s32 dirno = mSD_DCIM_dirno_get();
    if (dirno < 0) return false;
    std::snprintf(buffer, 40, "\\DCIM\\%03d%s\\VINE%04d.TIF", dirno, kFree, number);
    return true;
}

// Finds the lowest number from 1 to 9999 not yet used in the folder, or -1 when there is none or
// no folder number is left.
s32 mSD_tiff_get_spacenumber_get(void) {
    std::memset(S_renban_chk, 0, sizeof S_renban_chk);
    const s32 dirno = mSD_DCIM_dirno_get();
    if (dirno < 0) return -1;
    char folder[40];
    camera_folder(folder, sizeof folder, dirno);
    {
        ZUTSDCardFinder finder(folder);
        while (mSD_fileentry_next(&finder, true)) {
            const char* name = name_in(finder.getPathName().path, folder);
            // Only characters 5 to 8 count here, whatever the prefix or extension, so ABCD0012.JPG
            // also blocks 12. Shorter names are skipped because those positions would lie past
            // their end.
            if (!name || std::strlen(name) < 8) continue;
            if (digit(name[4]) && digit(name[5]) && digit(name[6]) && digit(name[7]))
                mark((name[4] - '0') * 1000 + (name[5] - '0') * 100 + (name[6] - '0') * 10 + (name[7] - '0'));
        }
    }
    for (s32 n = 1; n <= 9999; n++)
        if (!marked(n)) return n;
    return -1;
}

// Returns the lowest photo number, -1 when the folder holds no photo and 0 when there is no folder
// number; callers must test for a value above 0.
s32 mSD_tiff_get_startnumber_common(void) {
    const s32 dirno = mSD_DCIM_dirno_get();
    if (dirno < 0) return 0;
    char folder[40];
    camera_folder(folder, sizeof folder, dirno);
    s32 lowest = -1;
    ZUTSDCardFinder finder(folder);
    while (mSD_fileentry_next(&finder, false)) {
        const char* name = name_in(finder.getPathName().path, folder);
        const s32 n = name ? photo_number(name) : -1;
        if (n > 0 && (lowest < 0 || n < lowest)) lowest = n;
    }
    return lowest;
}

namespace {

// The finder doesn't outlive the call, so *index counts the entries already read and the next call
// skips that many. With A.TXT, VINE0003.TIF and VINE0007.TIF listed in that order, index 0 gives
// number 3 and index 2, then number 7 and index 3, then -1.
void nextnumber_common(s32* number, s32* index) {
    *number = -1;
    const s32 dirno = mSD_DCIM_dirno_get();
    if (dirno < 0) return;
    char folder[40];
    camera_folder(folder, sizeof folder, dirno);
    ZUTSDCardFinder finder(folder);
    for (s32 i = 0; i < *index; i++)
        if (!mSD_fileentry_next(&finder, false)) return;
    for (;;) {
        (*index)++;
        if (!mSD_fileentry_next(&finder, false)) return;
        const char* name = name_in(finder.getPathName().path, folder);
        const s32 n = name ? photo_number(name) : -1;
        if (n > 0) {
            *number = n;
            return;
        }
    }
}

}  // namespace

// Start with *index at 0 and pass it back unchanged to walk through the photos. A result of 0 says
// only that the job ran; the end of the list shows as -1 in *number. Either pointer may be null.
s32 mSD_tiff_nextnumber_get(s32* number, s32* index) {
    s32 dummy_number = -1, dummy_index = 0;
    if (!number) number = &dummy_number;
    if (!index) index = &dummy_index;
    *number = -1;
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) return mSD_RES_NO_CARD;
    mCsd_nowdrive_set(slot);
    if (const s32 r = mSD_job_begin(slot)) return r;
    const s32 dirno = mSD_DCIM_dirno_get();
    char folder[40];
    // The 100 merely fills the string when there is no folder number; the test on dirno below then
    // keeps it from being used.
    camera_folder(folder, sizeof folder, dirno < 0 ? 100 : dirno);
    if (dirno >= 0 && ZUTSDDrive::setCurrentDirectory(slot, folder) == 0) nextnumber_common(number, index);
    mSD_unmout_and_terminate(slot);
    return 0;
}

// Fills out with a complete TIFF file and returns 1, or 0 when it can't be created. The file's
// length comes from mSD_tiff_made_size and must be fetched before the next photo is made.
s32 mSD_tiff_make(const void* source, void* out, u32 capacity) {
    ZUTTiff tiff;
    tiff.setImageArea(source, kWidth, kHeight, ZUTTiff::FORMAT_RGB565_TILES);
    if (const u8* decal = static_cast<const u8*>(ZW_Get_picture_copy_data_p())) {
        // The decal starts with a 32-byte header that holds width and height as big-endian 16-bit
        // values at offsets 2 and 4.
        const s32 w = decal[2] << 8 | decal[3], h = decal[4] << 8 | decal[5];
        // The limits keep the position below from going negative.
        if (w > 0 && h > 0 && w <= 608 && h <= 456) {
            tiff.setDecalImageArea(decal + 32, ZUTTiff::FORMAT_RGB565_TILES, w, h, 0xF81F);
            // Puts the decal's lower right corner at (608, 456), 32 pixels from the right edge and
            // 24 from the bottom. A 96 x 32 decal lands at (512, 424).
            tiff.setDecalImagePos(608 - w, 456 - h);
        }
    }
    // Built once and kept static, so the pointer handed to setComment stays valid; the first 8
    // bytes remain zero.
    static const u8* comment = [] {
        static u8 bytes[91] = {};
        std::memcpy(bytes + 8, kNote, 83);
        return bytes;
    }();
    OSCalendarTime t;
    OSTicksToCalendarTime(OSGetTime(), &t);
    char date[32];  // 19 characters for any clock value
    // Exif wants "YYYY:MM:DD HH:MM:SS". The calendar's month counts from 0, hence the + 1, and the
    // remainders hold each field to its width.
    std::snprintf(date, sizeof date, "%04d:%02d:%02d %02d:%02d:%02d", static_cast<int>(t.year % 10000),
                  static_cast<int>(t.mon + 1) % 100, static_cast<int>(t.mday) % 100, static_cast<int>(t.hour) % 100,
                  static_cast<int>(t.min) % 100, static_cast<int>(t.sec) % 100);
    tiff.setTitle(kTitle);
    tiff.setMaker(kMaker);
    tiff.setModel(kModel);
    tiff.setCopyright(kRights, nullptr);
    tiff.setSoftware(kSoftware);
    tiff.setArtist(kMaker);
    tiff.setComment(comment, 91);
    tiff.setDate_modified(date);
    tiff.setDate_original(date);
    tiff.setDate_digitized(date);
    tiff.setThumbnailIncluding(false);
    const bool ok = tiff.create(static_cast<u8*>(out), capacity);
    // A failed attempt resets the size, so that the length of an earlier photo isn't reported for
    // this one.
    S_tiffBufferSize = ok ? tiff.getFileSize() : 0;
    return ok ? 1 : 0;
}

// Works on the current drive, which must have been chosen beforehand. It settles the folder first,
// then a free number inside it, then writes the file under its bare name in that folder.
s32 mSD_sdcard_tiff_write(const void* data, u32 size) {
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    enter_root(slot);
    const s32 dirno = mSD_DCIM_dirno_get();
    if (dirno < 0) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_NO_FOLDER_NUMBER;
    }
    char folder[40];
    camera_folder(folder, sizeof folder, dirno);
    if (ZUTSDDrive::setCurrentDirectory(slot, folder) != 0) {
        // DCIM has to exist before the numbered folder can be made inside it.
        if (const s32 r = mSD_sdcard_makeDirectory(slot, "DCIM")) return r;
        if (const s32 r = mSD_sdcard_makeDirectory(slot, folder)) return r == mSD_RES_FAILED ? mSD_RES_FOLDER : r;
        if (ZUTSDDrive::setCurrentDirectory(slot, folder) != 0) {
            mSD_unmout_and_terminate(slot);
            return mSD_RES_FOLDER;
        }
    }
    const s32 number = mSD_tiff_get_spacenumber_get();
    if (number < 0) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_NO_NUMBER;
    }
    char name[24];
    std::snprintf(name, sizeof name, "VINE%04d.TIF", number);
    if (const s32 r = mSD_sdcard_create_fileopen(slot, name, 1)) return r;
    if (const s32 r = mSD_sdcard_filewrite(slot, data, size, name)) return r;
    // The file is whole only once closed: a close that fails leaves no photo.
    if (!S_sdfile00.close()) {
        // The status is fetched before the removal and the unmount, which also work on the card.
        const u16 e = S_sdfile00.getErrorStatus();
        mSD_sdcard_removeFile_common(slot, name);
        mSD_unmout_and_terminate(slot);
        return (e & 0x0400) ? mSD_RES_PROTECTED : mSD_RES_FAILED;
    }
    return mSD_job_end(slot);
}

// Returns 0 only when the file was read and passed valid_photo; on mSD_RES_NOT_PHOTO the buffer
// has already been overwritten.
s32 mSD_sdcard_tiff_read_common(void* buffer, u32 size, s32 number) {
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    char path[40];
    if (!enter_root(slot) || !mSD_set_tiffname(path, number)) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_FAILED;
    }
    // Photos are only read: a file the card holds read-only still opens.
    if (const s32 r = mSD_sdcard_fileopen(slot, path, FS_O_RDONLY)) return r;
    const s32 got = S_sdfile00.readData(buffer, static_cast<s32>(size), 0);
    if (got < 0) {
        const u16 e = S_sdfile00.getErrorStatus();
        mSD_close_unmout_and_terminate(slot);
        if (e == FS_ERR_FORMAT) return mSD_RES_UNUSABLE;
        if (e & 0x4000) return mSD_RES_TIMEOUT;
        return mSD_RES_FAILED;
    }
    if (static_cast<u32>(got) > mSD_TIFF_READ_MAX || !valid_photo(static_cast<const u8*>(buffer), static_cast<u32>(got))) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_NOT_PHOTO;
    }
    if (mSD_fault_on()) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_UNUSABLE;
    }
    S_sdfile00.close();
    return mSD_job_end(slot);
}

s32 mSD_tiff_picno_remove(s32 number) {
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    char path[40];
    s32 r = mSD_RES_FAILED;
    // The result is held until after the unmount, so success and failure leave the card the same
    // way.
    if (enter_root(slot) && mSD_set_tiffname(path, number)) r = mSD_sdcard_removeFile_common(slot, path);
    mSD_unmout_and_terminate(slot);
    return r;
}

s32 mSD_tiff_remove_min(void) {
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    s32 r = mSD_RES_FAILED;
    if (enter_root(slot)) {
        const s32 lowest = mSD_tiff_get_startnumber_common();
        char path[40];
        // With no photo left the answer is -1, which mSD_tiff_remove_all takes as the end of its
        // loop.
        r = lowest > 0 && mSD_set_tiffname(path, lowest) ? mSD_sdcard_removeFile_common(slot, path) : -1;
    }
    mSD_unmout_and_terminate(slot);
    return r;
}

// Each round is a complete job that mounts the card and searches for the lowest number again. The
// first error other than -1 stops the loop, and photos deleted up to then stay deleted.
s32 mSD_tiff_remove_all(void) {
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) return mSD_RES_NO_CARD;
    mCsd_nowdrive_set(slot);
    bool removed = false;
    for (;;) {
        const s32 r = mSD_tiff_remove_min();
        if (r == 0) {
            removed = true;
            continue;
        }
        if (r == -1) return removed ? 0 : mSD_RES_NOT_FOUND;
        return r;
    }
}

// No length is passed in, so tiff must point to at least mSD_TIFF_READ_MAX readable bytes, even
// for a smaller photo.
bool mSD_TiffToRGB565(const void* tiff, void* dst, u32 capacity) {
    if (!tiff || !dst) return false;
    const u8* data = static_cast<const u8*>(tiff);
    if (!valid_photo(data, mSD_TIFF_READ_MAX)) return false;
    return ZUTTiff::convertTiffToTimg(data, mSD_TIFF_READ_MAX, static_cast<u8*>(dst), capacity, ZUTTiff::TEX_RGB565) != 0;
}

void* mSD_Get_tex_p_inResTIMG(void* image) { return image ? static_cast<u8*>(image) + ZUTTiff::TIMG_HEADER : nullptr; }

// Gives the size of the pixels without the header, or 0 for null and for other formats.
u32 mSD_Get_tex_size_inResTIMG(const void* image) {
    if (!image) return 0;
    const u8* h = static_cast<const u8*>(image);
    const u32 w = static_cast<u32>(h[2] << 8 | h[3]), hh = static_cast<u32>(h[4] << 8 | h[5]);
    // Texels are stored in 4 x 4 tiles, so both sides round up: 30 x 30 in RGB565 takes 32 * 32 *
    // 2 = 2048 bytes.
    const u32 w4 = (w + 3) & ~3u, h4 = (hh + 3) & ~3u;
    if (h[0] == ZUTTiff::TEX_RGB565) return w4 * h4 * 2;
    if (h[0] == ZUTTiff::TEX_RGBA8) return w4 * h4 * 4;
    return 0;
}
