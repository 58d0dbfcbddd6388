// Card images for the file-system tests: made by dosfstools, partitioned by
// sfdisk, filled by mtools or the Python builder, mounted through the
// simulated card, and read back by fsck.fat and mtools.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fs.h"
#include "pi_test.h"
#include "pc_sd_sim.h"

namespace fsfix {

// dosfstools and fdisk install their programs in the superuser's folders.
inline std::string tool(const std::string& cmd) { return "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 " + cmd; }

inline pi_test::CommandResult sh(const std::string& cmd) { return pi_test::run_command(tool(cmd)); }

inline std::string q(const std::string& s) { return "'" + s + "'"; }

// A bare FAT image of `sectors` sectors (no partition table).
inline void mkfs(const std::string& img, u32 sectors, int fat, int spc, const std::string& extra = "") {
    std::remove(img.c_str());
    auto r = sh("mkfs.fat -C --mbr=n -F " + std::to_string(fat) + " -s " + std::to_string(spc) +
                " -S 512 -f 2 -r 512 -i 1234abcd " + extra + " " + q(img) + " " + std::to_string(sectors / 2));
    ASSERT_EQ(r.status, 0) << r.output;
}

// A card of `sectors` sectors with one partition from `start` to the end,
// formatted by mkfs.fat at that offset.
inline void mkfs_partitioned(const std::string& img, u32 sectors, u32 start, int fat, int spc) {
    std::remove(img.c_str());
    auto r = sh("truncate -s " + std::to_string(static_cast<u64>(sectors) * 512) + " " + q(img) + " && echo 'start=" +
                std::to_string(start) + ", type=6' | sfdisk -q " + q(img) + " && mkfs.fat --mbr=n -F " +
                std::to_string(fat) + " -s " + std::to_string(spc) + " -S 512 -f 2 -r 512 -i 1234abcd --offset=" +
                std::to_string(start) + " " + q(img) + " " + std::to_string((sectors - start) / 2));
    ASSERT_EQ(r.status, 0) << r.output;
}

// mtools' image argument for a volume at `offset` sectors.
inline std::string mimg(const std::string& img, u32 offset = 0) {
    return offset ? q(img + "@@" + std::to_string(static_cast<u64>(offset) * 512)) : q(img);
}

// fsck.fat over the volume (extracted when it sits behind a partition table).
inline pi_test::CommandResult fsck(const std::string& img, u32 offset = 0, u32 count = 0) {
    std::string target = img;
    if (offset) {
        target = img + ".part";
        auto r = sh("dd if=" + q(img) + " of=" + q(target) + " bs=512 skip=" + std::to_string(offset) +
                    (count ? " count=" + std::to_string(count) : std::string()) + " conv=sparse status=none");
        if (r.status != 0) return r;
    }
    return sh("fsck.fat -n -v " + q(target));
}

// The simulated card with the file system reset over it.
class Fs : public ::testing::Test {
protected:
    sdsim::Card card;
    pi_test::ScratchDir dir;
    FS_DRV_INFO* info = nullptr;

    void SetUp() override {
        card.install();
        for (auto& ctl : FS_drv_ctl) ctl.info[0].state = ctl.info[1].state = 1;
        for (auto& ctl : FS_drv_ctl)
            for (auto& f : ctl.files) {
                memset(&f, 0, sizeof f);
                f.id = 0xFFFF;
            }
        for (auto& ctl : FS_drv_ctl)
            for (auto& d : ctl.dirs) d = FS_DIR{};
    }
    void TearDown() override { sdsim::Card::uninstall(); }

    std::string path(const std::string& name) const { return dir.file(name); }

    // Loads an image into a card of `sectors` sectors and starts drive 0.
    void insert(const std::string& img, u32 sectors, u32 prot = 0) {
        card.set_size(sectors, prot, 0x32);
        ASSERT_TRUE(card.load_file(img));
        ASSERT_EQ(FS_CardIFReset(), 0);
        ASSERT_EQ(FS_Init(0, 0, 0), 0);
    }
    u16 mount() {
        info = nullptr;
        return FS_Mount(&info, 0);
    }
    // Unmounts and writes the card back to a file for the outside tools.
    void eject(const std::string& img) {
        if (info && info->state == 2) {
            ASSERT_EQ(FS_Umount(info), 0);
        }
        ASSERT_TRUE(card.save_file(img));
    }

    std::string write_file(const char* p, const std::string& text, u16 flags = 0x204) {
        FS_FILE* f = nullptr;
        u16 rc = FS_Open(info, &f, p, flags);
        if (rc) return "open " + std::to_string(rc);
        FS_IO_RESULT r;
        rc = FS_Write(f, text.data(), static_cast<u32>(text.size()), 0, &r);
        if (rc) return "write " + std::to_string(rc);
        rc = FS_Close(f);
        if (rc) return "close " + std::to_string(rc);
        return "";
    }
    std::string read_file(const char* p) {
        FS_FILE* f = nullptr;
        if (u16 rc = FS_Open(info, &f, p, FS_O_RDONLY)) return "open " + std::to_string(rc);
        std::string out(f->size, '\0');
        FS_IO_RESULT r;
        if (!out.empty()) {
            const u16 rc = FS_Read(f, out.data(), static_cast<u32>(out.size()), 0, &r);
            if (rc) return "read " + std::to_string(rc);
        }
        FS_Close(f);
        return out;
    }
};

}  // namespace fsfix
