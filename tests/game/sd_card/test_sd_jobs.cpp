// The SD jobs over the simulated card with volumes made by dosfstools:
// photos in camera folders, town files, the result codes.
#include "sd_card_fixture.h"

#include <vector>

#include "Kervane/ZUtility/ZUTSDFile.h"
#include "Kervane/ZUtility/ZUTTiff.h"
#include "frame/game_neighbours.h"

namespace {

using sdcard_fix::Card;
using sdcard_fix::q;
using sdcard_fix::sh;

// A test picture of 640 by 480 pixels at two bytes each. A row is 1,280 bytes, and i * 7 alone
// would repeat in every row. The added i >> 9 makes neighbouring rows differ, so a shifted or
// swapped row is noticed.
std::vector<u8> screen() {
    std::vector<u8> s(640 * 480 * 2);
    for (size_t i = 0; i < s.size(); i++) s[i] = static_cast<u8>(i * 7 + (i >> 9));
    return s;
}

// Encodes the test screen as the game does and cuts the buffer to the size the encoder reports.
// The check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
// value.
std::vector<u8> photo() {
    std::vector<u8> src = screen(), out(1228800);
    EXPECT_EQ(mSD_tiff_make(src.data(), out.data(), static_cast<u32>(out.size())), 1);
    out.resize(mSD_tiff_made_size());
    return out;
}

using SdPhoto = Card;

// Follows a photo through its whole life on an empty card: write, read back, convert, list and
// remove. The steps build on one another, so their order matters.
TEST_F(SdPhoto, FirstPhotoOnAnEmptyCardMakesTheCameraFolders) {
    const std::vector<u8> file = photo();
    EXPECT_LE(file.size(), mSD_TIFF_READ_MAX);  // a photo the game made reads back
    ASSERT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), 0);
    EXPECT_NE(listing("/DCIM/100HLVSK").find("VINE0001.TIF"), std::string::npos) << listing("/DCIM/100HLVSK");
    fsck_clean();
    // Read back through the job: the same bytes, and a texture of them.
    std::vector<u8> back(933120);
    ASSERT_EQ(mSD_sdcard_tiff_read_common(back.data(), static_cast<u32>(back.size()), 1), 0);
    // The read buffer is larger than the file, so only the file's own length is compared.
    EXPECT_TRUE(std::equal(file.begin(), file.end(), back.begin()));
    std::vector<u8> tex(640 * 480 * 2 + 32);
    // The texture starts with a 32-byte header and the pixels follow it. That is why the buffer
    // has 32 bytes more than 640 * 480 * 2 = 614,400, and why the pixel pointer is tex + 32.
    ASSERT_TRUE(mSD_TiffToRGB565(back.data(), tex.data(), static_cast<u32>(tex.size())));
    EXPECT_EQ(mSD_Get_tex_size_inResTIMG(tex.data()), 614400u);
    EXPECT_EQ(mSD_Get_tex_p_inResTIMG(tex.data()), tex.data() + 32);
    // Listing, removing one, removing all.
    s32 number = 0, index = 0;
    // index carries the search from one call to the next and has to start at 0. The end of the
    // list is told by number -1 while the result stays 0, so a caller must look at the number.
    EXPECT_EQ(mSD_tiff_nextnumber_get(&number, &index), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(mSD_tiff_nextnumber_get(&number, &index), 0);
    EXPECT_EQ(number, -1);
    // A second photo is stored so that one is left after photo 1 is removed, and remove_all has
    // something to find.
    ASSERT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), 0);
    EXPECT_EQ(mSD_tiff_picno_remove(1), 0);
    // Removing one missing photo answers "failed", while remove_all on a card without photos
    // answers "not found". The two jobs do not share a code for this.
    EXPECT_EQ(mSD_tiff_picno_remove(1), mSD_RES_FAILED);
    EXPECT_EQ(mSD_tiff_remove_all(), 0);
    EXPECT_EQ(mSD_tiff_remove_all(), mSD_RES_NOT_FOUND);
    EXPECT_EQ(listing("/DCIM/100HLVSK").find("VINE"), std::string::npos);
    fsck_clean();
}

// Checks the written file with programs that share no code with the game, so an error made alike
// in its writer and its reader would still show.
TEST_F(SdPhoto, PhotoFileMatchesTheOutsideTools) {
    const std::vector<u8> file = photo();
    ASSERT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), 0);
    // The outside tools work on the image file, so the simulated card has to be saved to it before
    // mcopy runs.
    save();
    const std::string out = dir.file("p.tif");
    ASSERT_EQ(sh("mcopy -o -i " + q(img) + " ::/DCIM/100HLVSK/VINE0001.TIF " + q(out)).status, 0);
    auto info = sh("tiffinfo -D " + q(out));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Image Width: 640 Image Length: 480"), std::string::npos) << info.output;
    // Five rows per strip make 480 / 5 = 96 strips of 640 * 5 * 3 = 9,600 bytes, the figures that
    // tiffdump has to list below.
    EXPECT_NE(info.output.find("Rows/Strip: 5"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Make: Halvorsk Co.,Ltd."), std::string::npos) << info.output;
    auto dump = sh("tiffdump " + q(out));
    EXPECT_NE(dump.output.find("StripByteCounts (279) LONG (4) 96<9600 9600"), std::string::npos) << dump.output;
    auto exif = sh("exiftool -s -ExifVersion -FlashpixVersion -Make -Model -Software -Artist " + q(out));
    EXPECT_NE(exif.output.find("ExifVersion                     : 0220"), std::string::npos) << exif.output;
    EXPECT_NE(exif.output.find("FlashpixVersion                 : 0100"), std::string::npos) << exif.output;
    EXPECT_NE(exif.output.find("Model                           : HALVORSK VANTOR"), std::string::npos) << exif.output;
    auto id = sh("identify -format '%w %h %[compression]' " + q(out));
    EXPECT_EQ(id.output, "640 480 None") << id.output;
}

// The camera folder and the photo number as the DCF rule chooses them.
TEST_F(SdPhoto, FolderAndNumberRules) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        const char* expect;  // the new photo's path
    } cases[] = {
        {"number 2 taken by another file", {"/DCIM", "/DCIM/100HLVSK"},
         {"/DCIM/100HLVSK/VINE0001.TIF", "/DCIM/100HLVSK/IMGX0002.JPG"}, "/DCIM/100HLVSK/VINE0003.TIF"},
        {"another camera's folder", {"/DCIM", "/DCIM/100ABCDE"}, {}, "/DCIM/101HLVSK/VINE0001.TIF"},
        {"a file under the folder's name is no folder", {"/DCIM"}, {"/DCIM/100HLVSK"}, "/DCIM/101HLVSK/VINE0001.TIF"},
        {"number 0 is never chosen", {"/DCIM", "/DCIM/100HLVSK"}, {"/DCIM/100HLVSK/VINE0000.TIF"},
         "/DCIM/100HLVSK/VINE0001.TIF"},
    };
    const std::vector<u8> file = photo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again for every case, so that no case sees the folders and files of the one
        // before.
        SetUp();
        // Folders are made first because the files are placed inside them.
        for (const auto& d : c.folders) mkdir(d);
        for (const auto& f : c.files) place(f, "x");
        ASSERT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), 0);
        // "/DCIM/100HLVSK" is 14 characters long, and position 14 is the slash, so the file name
        // starts at 15. An expected path with a longer folder part would need other numbers.
        const std::string dirpart = std::string(c.expect).substr(0, 14);
        const std::string name = std::string(c.expect).substr(15);
        EXPECT_NE(listing(dirpart).find(name), std::string::npos) << listing(dirpart);
        fsck_clean();
    }
}

// A camera folder whose numbers are all taken gets no photo (40) and is left
// as it was; with the last number free the photo takes it.
TEST_F(SdPhoto, EveryNumberTaken) {
    const std::vector<u8> file = photo();
    struct Case {
        const char* last;  // the highest number taken
        s32 answer;
    } cases[] = {{"9999", mSD_RES_NO_NUMBER}, {"9998", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // Thousands of files are put on the image by the outside tool and not through the jobs.
        // The result has to be loaded into the simulated card before the game sees it.
        ASSERT_EQ(pi_test::run_tool("make_fat_card.py", {img, "--sectors", std::to_string(kSectors), "--fill",
                                                        "/DCIM/100HLVSK", "VINE%04d.TIF", "1", c.last}),
                  0);
        load();
        EXPECT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(type("/DCIM/100HLVSK/VINE9999.TIF").size(), file.size());
        } else {
            EXPECT_EQ(type("/DCIM/100HLVSK/VINE9999.TIF").size(), 0u);
            // A full folder must not make the job open the next one, so no 101HLVSK may appear.
            EXPECT_EQ(listing("/DCIM").find("101HLVSK"), std::string::npos);
        }
        fsck_clean();
    }
}

TEST_F(SdPhoto, NoFreeNumberAndNoPhoto) {
    s32 number = 5, index = 0;
    // number starts at 5, so the -1 shows that the job wrote it even though there is no photo.
    EXPECT_EQ(mSD_tiff_nextnumber_get(&number, &index), 0);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(mSD_tiff_remove_all(), mSD_RES_NOT_FOUND);
    // A stored file that is no photo of the game's size reads as 43.
    mkdir("/DCIM");
    mkdir("/DCIM/100HLVSK");
    place("/DCIM/100HLVSK/VINE0001.TIF", "II*\0not a picture");
    std::vector<u8> back(933120);
    // A file exists under photo 1's name, so the job gets as far as its contents and rejects
    // those. Photo 2 has no file at all, which gives the other code.
    EXPECT_EQ(mSD_sdcard_tiff_read_common(back.data(), static_cast<u32>(back.size()), 1), mSD_RES_NOT_PHOTO);
    EXPECT_EQ(mSD_sdcard_tiff_read_common(back.data(), static_cast<u32>(back.size()), 2), mSD_RES_NOT_FOUND);
}

// ---- town files ----

using SdTown = Card;

// Each town is filled with one byte value, so a comparison of the whole file tells which save is
// on the card and whether it is complete.
std::vector<u8> town(u8 fill, size_t n = 242132) { return std::vector<u8>(n, fill); }

// Takes town files through writing, replacing, reading, listing and removing. A save goes into
// NAME.TMP first and becomes NAME.PLV only when it is complete.
TEST_F(SdTown, WriteReadListCountRemove) {
    const auto a = town(0x11);
    mSD_mura_name_set("ABC.TMP");
    ASSERT_EQ(mSD_sdcard_mura_write(a.data(), static_cast<u32>(a.size()), 0), 0);
    // The write job changes the stored name from TMP to PLV. That is why the name is set again
    // before each further write.
    EXPECT_STREQ(S_eng_name, "ABC.PLV");
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/ABC.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(listing("/PRIVATE/VANTOR/HALVORSK/PELLAVI").find("ABC.TMP"), std::string::npos);
    // Replaced through the TMP file: the new content, one file.
    const auto b = town(0x22);
    mSD_mura_name_set("ABC.TMP");
    // The last argument allows an existing town to be replaced. With 0 the job answers "exists"
    // and leaves the old file.
    ASSERT_EQ(mSD_sdcard_mura_write(b.data(), static_cast<u32>(b.size()), 1), 0);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/ABC.PLV"), std::string(b.begin(), b.end()));
    // Without overwrite an existing town stays as it is.
    mSD_mura_name_set("ABC.TMP");
    EXPECT_EQ(mSD_sdcard_mura_write(a.data(), static_cast<u32>(a.size()), 0), mSD_RES_EXISTS);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/ABC.PLV"), std::string(b.begin(), b.end()));
    fsck_clean();

    std::vector<u8> back(245760, 0xEE);
    // Reading uses the stored name as it stands, so here it is set with the PLV ending.
    mSD_mura_name_set("ABC.PLV");
    ASSERT_EQ(mSD_sdcard_mura_read(back.data(), static_cast<u32>(back.size())), 0);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), back.begin()));

    // Listing by the name rule: A-B.PLV and ABCDEFGHI.PLV are not towns.
    place("/PRIVATE/VANTOR/HALVORSK/PELLAVI/A-B.PLV", "x");
    place("/PRIVATE/VANTOR/HALVORSK/PELLAVI/ABCDEFGHI.PLV", "x");
    place("/PRIVATE/VANTOR/HALVORSK/PELLAVI/Z_9.PLV", "x");
    std::vector<std::string> names;
    s32 index = 0;
    // The name comes back as eight characters padded with spaces and has no terminator, so the
    // strings below are built with an explicit length.
    u8 name[8];
    while (mSD_mura_nextname_get_common(name, &index) == 0) names.emplace_back(reinterpret_cast<char*>(name), 8);
    // A-B is left out for its hyphen and ABCDEFGHI for its nine characters, one more than the
    // eight allowed. Digits and the underscore are accepted.
    EXPECT_EQ(names, (std::vector<std::string>{"ABC     ", "Z_9     "}));
    s32 count = -1;
    EXPECT_EQ(mSD_mura_allcount_get_common(&count), 0);
    EXPECT_EQ(count, 2);
    place("/PRIVATE/VANTOR/HALVORSK/PELLAVI/D.PLV", "x");
    EXPECT_EQ(mSD_mura_allcount_get_common(&count), 0);
    // D.PLV makes a third town, yet the count still reads 2, so this value does not give the
    // number of towns beyond that.
    EXPECT_EQ(count, 2);

    // The name is passed in the padded eight-character form that the listing returns, without an
    // ending.
    EXPECT_EQ(mSD_mura_named_remove(reinterpret_cast<const u8*>("Z_9     ")), 0);
    EXPECT_EQ(mSD_mura_remove_all(), 0);
    EXPECT_EQ(mSD_mura_remove_all(), mSD_RES_NOT_FOUND);
    EXPECT_EQ(mSD_mura_allcount_get_common(&count), 0);
    EXPECT_EQ(count, 0);
    fsck_clean();
}

// Each name breaks the rule in its own way: a path separator, small letters, an empty name, nine
// characters or a space. The jobs refuse it before touching the card, so not even the PRIVATE
// folder is made.
TEST_F(SdTown, NamesOutsideTheRuleReachNoPath) {
    const auto a = town(1, 100);
    for (const char* bad : {"..\\X.TMP", "A/B.TMP", "abc.TMP", ".TMP", "ABCDEFGHI.TMP", "A B.TMP"}) {
        SCOPED_TRACE(bad);
        mSD_mura_name_set(bad);
        EXPECT_EQ(mSD_sdcard_mura_write(a.data(), 100, 1), mSD_RES_FOLDER);
    }
    EXPECT_EQ(mSD_mura_named_remove(reinterpret_cast<const u8*>("A/B     ")), mSD_RES_FOLDER);
    EXPECT_EQ(listing("/").find("PRIVATE"), std::string::npos);
}

// Three ways for a save to fail, each of which must leave the old town byte for byte and no TMP
// file behind. They run on one card, so the filler from the first is still there for the others.
TEST_F(SdTown, FailedWritesKeepTheOldTown) {
    const auto a = town(0x33);
    mSD_mura_name_set("OLD.TMP");
    ASSERT_EQ(mSD_sdcard_mura_write(a.data(), static_cast<u32>(a.size()), 1), 0);
    // A card too full for a second copy: 36, the old file whole, no TMP.
    place("/FILLER.BIN", std::string(32 * 1024 * 1024 - 2 * 1024 * 1024 - 300000, 'f'));
    // Four megabytes do not fit into what the filler leaves, so the write runs out of space part
    // of the way.
    const auto b = town(0x44, 4 * 1024 * 1024);
    mSD_mura_name_set("OLD.TMP");
    EXPECT_EQ(mSD_sdcard_mura_write(b.data(), static_cast<u32>(b.size()), 1), mSD_RES_FULL);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/OLD.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(listing("/PRIVATE/VANTOR/HALVORSK/PELLAVI").find("OLD.TMP"), std::string::npos);
    fsck_clean();
    // The same with a TMP file an interrupted save left: opened again and
    // emptied for the write, it leaves the card with the failed write.
    place("/PRIVATE/VANTOR/HALVORSK/PELLAVI/OLD.TMP", "left by a save that stopped");
    mSD_mura_name_set("OLD.TMP");
    EXPECT_EQ(mSD_sdcard_mura_write(b.data(), static_cast<u32>(b.size()), 1), mSD_RES_FULL);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/OLD.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(listing("/PRIVATE/VANTOR/HALVORSK/PELLAVI").find("OLD.TMP"), std::string::npos);
    fsck_clean();
    // A rename that fails (a folder holds the old file's spare name) keeps
    // the old file.
    mkdir("/PRIVATE/VANTOR/HALVORSK/PELLAVI/OLD.OLD");
    mSD_mura_name_set("OLD.TMP");
    // At 1,000 bytes this town does fit, so the data is written and the failure comes from the
    // rename. The exact code is left open, and only success is ruled out.
    const auto c = town(0x55, 1000);
    EXPECT_NE(mSD_sdcard_mura_write(c.data(), 1000, 1), 0);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/OLD.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(listing("/PRIVATE/VANTOR/HALVORSK/PELLAVI").find("OLD.TMP"), std::string::npos);
    fsck_clean();
}

TEST_F(SdTown, WriteProtectedCard) {
    const auto a = town(0x66, 5000);
    mSD_mura_name_set("KEEP.TMP");
    ASSERT_EQ(mSD_sdcard_mura_write(a.data(), 5000, 1), 0);
    save();
    card.inverted = true;  // the adapter's write-protect switch
    // The check reports the switch by itself, and the two write jobs below must answer with the
    // same code.
    EXPECT_EQ(mSD_sdcard_write_protect_check(), mSD_RES_PROTECTED);
    mSD_mura_name_set("KEEP.TMP");
    EXPECT_EQ(mSD_sdcard_mura_write(a.data(), 100, 1), mSD_RES_PROTECTED);
    const auto file = photo();
    EXPECT_EQ(mSD_sdcard_tiff_write(file.data(), static_cast<u32>(file.size())), mSD_RES_PROTECTED);
    // Reading still works on a protected card.
    std::vector<u8> back(8000);
    mSD_mura_name_set("KEEP.PLV");
    EXPECT_EQ(mSD_sdcard_mura_read(back.data(), 8000), 0);
    card.inverted = false;
    // The file still has its 5,000 bytes and was not replaced by the 100 of the refused write. The
    // refused photo left no DCIM folder either.
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/KEEP.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(listing("/").find("DCIM"), std::string::npos);
    fsck_clean();
    EXPECT_EQ(mSD_sdcard_write_protect_check(), 0);
    // No file with DAMMY in its name may stay in the town folder after the checks and writes
    // above.
    EXPECT_EQ(listing("/PRIVATE/VANTOR/HALVORSK/PELLAVI").find("DAMMY"), std::string::npos);
}

// ---- the frame and the codes ----

using SdFrame = Card;

// Without a card the slot check answers -1, and the jobs answer with their own "no card" code
// instead of an empty list or "not found".
TEST_F(SdFrame, NoCardAnywhere) {
    sdsim::Card::uninstall();
    EXPECT_EQ(mCsd_sdcard_slot_chk(), -1);
    EXPECT_EQ(mCsd_sdcard_sweet_chk(), 0);
    EXPECT_EQ(mSD_sdcard_test(0), mSD_RES_NO_CARD);
    EXPECT_EQ(mSD_tiff_remove_all(), mSD_RES_NO_CARD);
    u8 name[8];
    s32 index = 0;
    EXPECT_EQ(mSD_mura_nextname_get_common(name, &index), mSD_RES_NO_CARD);
    // The card is put back so that the fixture finishes with the state it set up.
    card.install();
}

// The simulated card sits in slot B, which is drive 1, the number passed to the jobs in this
// group.
TEST_F(SdFrame, CardInSlotBAndTheDeveloperFault) {
    EXPECT_EQ(mCsd_sdcard_slot_chk(), 1);
    EXPECT_EQ(mSD_sdcard_test(1), 0);
    EXPECT_EQ(mSD_mura_make_directory(), 0);
    // The frame hands the developer's fault value over.
    zurumode_flag = 2;
    // The fault value takes effect only while zurumode_flag is 2. With the flag at 1 the same
    // stored 7 is ignored and the test job succeeds again.
    S_CRV32SET(7);
    EXPECT_EQ(S_CRV32, 7u);
    EXPECT_EQ(mSD_sdcard_test(1), mSD_RES_UNUSABLE);
    zurumode_flag = 1;
    EXPECT_EQ(mSD_sdcard_test(1), 0);
    // An unusable volume: 35 at the mount.
    for (u32 s = 0; s < 4; s++) card.data.erase(s);
    // The first four sectors have been erased, so the card is still present but holds no volume
    // that can be mounted.
    EXPECT_EQ(mSD_sdcard_test(1), mSD_RES_UNUSABLE);
}

TEST_F(SdFrame, FormatMakesAnEmptyUsableCard) {
    place("/X.TXT", "x");
    // The format job takes no drive argument and works on the current drive, so this has to be set
    // first.
    mCsd_nowdrive_set(1);
    // Success has its own code here and is not 0, so a caller must not treat every nonzero result
    // as a failure.
    EXPECT_EQ(mSD_sdcard_format(), mSD_RES_FORMATTED);
    EXPECT_EQ(listing("/").find("X.TXT"), std::string::npos);
    fsck_clean();
}

TEST_F(SdFrame, SaveLayerTakesTheCardAsItsDefaultStack) {
    EXPECT_EQ(mSD_get_stack(), &mSD_card_stack);
    const auto file = photo();
    EXPECT_EQ(mSD_get_stack()->tiff_write(file.data(), static_cast<u32>(file.size())), 0);
    const auto a = town(0x77, 1000);
    // This entry takes the final PLV name as an argument, so no mSD_mura_name_set call is needed
    // before it.
    EXPECT_EQ(mSD_get_stack()->mura_write(a.data(), 1000, 0, "TOWN.PLV"), 0);
    EXPECT_EQ(mSD_get_stack()->mura_write(a.data(), 1000, 0, "TOWN.PLV"), mSD_RES_EXISTS);
    EXPECT_EQ(type("/PRIVATE/VANTOR/HALVORSK/PELLAVI/TOWN.PLV"), std::string(a.begin(), a.end()));
    EXPECT_EQ(mSD_get_stack()->remove("TOWN.PLV"), 0);
    EXPECT_EQ(mSD_get_stack()->remove("TOWN.PLV"), mSD_RES_FAILED);
}

// ---- the drive and file classes ----

using SdFile = Card;

TEST_F(SdFile, ReadAtTheEndAndShortReads) {
    place("/F.TXT", "hello");
    // Files can be opened only between mSD_job_begin, which mounts the drive, and mSD_job_end. The
    // last checks of this test run after the end on purpose.
    ASSERT_EQ(mSD_job_begin(1), 0);
    ZUTSDFile f;
    ASSERT_TRUE(f.open("F.TXT", FS_O_RDONLY));
    char buf[16];
    // The arguments are buffer, size and offset. A read that stops at the end returns the bytes it
    // got with status 0, and only the read that starts at offset 5 and gets nothing leaves the
    // end-of-file note. A short count is therefore no error.
    EXPECT_EQ(f.readData(buf, 16, 0), 5);
    EXPECT_EQ(f.getErrorStatus(), 0);
    EXPECT_EQ(f.readData(buf, 4, 5), 0);
    EXPECT_EQ(f.getErrorStatus(), FS_NOTE_EOF);
    EXPECT_EQ(f.getFileSize(), 5);
    EXPECT_EQ(f.writeData("x", 1, 0), -1);  // opened read-only
    EXPECT_TRUE(f.close());
    // A folder that is not there leaves the current one as it was.
    EXPECT_NE(ZUTSDDrive::setCurrentDirectory(1, "NOPE"), 0);
    EXPECT_STREQ(ZUTSDDrive::GetCurrentPath(1), "\\");
    {
        // The inner scope ends the finder's life before the job is closed. A finder on a missing
        // folder simply finds nothing.
        ZUTSDCardFinder missing("NOPE");
        EXPECT_FALSE(missing.findNextFile());
    }
    mSD_job_end(1);
    // Opening on a drive that is not mounted is refused, not fatal.
    EXPECT_FALSE(f.open(1, "F.TXT", FS_O_RDONLY));
    EXPECT_EQ(f.getErrorStatus(), FS_ERR_NOT_MOUNTED);
}

// The folder is changed in place in the caller's buffer. Both kinds of slash separate elements, a
// leading one starts again from the root, a trailing one is dropped, and going up stops at the
// root.
TEST(SdPath, AppendDirectory) {
    struct Case {
        const char* folder;
        const char* path;
        const char* result;
    } cases[] = {
        {"\\", "DCIM", "\\DCIM"},       {"\\DCIM", "..", "\\"},          {"\\", "..", "\\"},
        {"\\X\\Y", "../Z", "\\X\\Z"},   {"\\A", "//PRIVATE/Q", "\\PRIVATE\\Q"}, {"\\A\\B", "\\\\DCIM", "\\DCIM"},
        {"\\X", "./Y/", "\\X\\Y"},      {"", "Q", "\\Q"},                {"\\X", "...", "\\"},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.folder);
        EXPECT_STREQ(ZUTAppendDirectory(buf, c.path), c.result) << c.folder << " + " << c.path;
    }
    const char* next = nullptr;
    const char* element = nullptr;
    s32 length = -1;
    // The result tells the kind of element: 0 for the end of the path, 1 for a name, 2 for one
    // level up and 3 for the same folder.
    EXPECT_EQ(ZUTSeekPathString("", &next, &element, &length), 0);
    EXPECT_EQ(ZUTSeekPathString("AB//C", &next, &element, &length), 1);
    EXPECT_EQ(length, 2);
    // Both slashes are skipped, so next points at the following element and not at an empty one
    // between them.
    EXPECT_STREQ(next, "C");
    // Anything that begins with two dots counts as one level up, which is also why "\X" with "..."
    // ends at the root above. After the last element next is null.
    EXPECT_EQ(ZUTSeekPathString("..X", &next, &element, &length), 2);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(ZUTSeekPathString("./", &next, &element, &length), 3);
}

}  // namespace
