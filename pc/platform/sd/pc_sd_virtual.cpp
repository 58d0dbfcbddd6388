// The `sd_card_image` setting's card: the simulated SPI card, loaded from the
// image file and writing every sector it takes back to it.
#include "pc_sd_virtual.h"

#include "pc_main.h"
#include "pc_sd_sim.h"

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::unique_ptr<sdsim::Card> s_card;
}

bool pc_sd_virtual_attach(const char* image_path) {
    pc_sd_virtual_detach();
    if (!image_path || !*image_path) return false;
    bool writable = true;
    int fd = open(image_path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        writable = false;
        fd = open(image_path, O_RDONLY | O_CLOEXEC);
    }
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        pc_log("[SD] cannot open the card image %s\n", image_path);
        return false;
    }
    // A file marked read-only is a protected card even for a user whom the
    // system lets write it anyway (root).
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) writable = false;
    // A card's size is a whole number of 512-byte blocks that its CSD can
    // state: (C_SIZE + 1) x 2^(mult + 2) with C_SIZE below 4,096.
    const u64 sectors = static_cast<u64>(st.st_size) / 512;
    bool fits = st.st_size % 512 == 0 && sectors >= 64 && sectors <= 4096ull * 512;
    if (fits) {
        u32 m = 7;
        while (m > 0 && (sectors % (4u << m) != 0 || sectors / (4u << m) == 0)) m--;
        fits = sectors % (4u << m) == 0 && sectors / (4u << m) <= 4096;
    }
    if (!fits) {
        close(fd);
        pc_log("[SD] the card image %s is not a card's size\n", image_path);
        return false;
    }
    auto card = std::make_unique<sdsim::Card>();
    card->set_size(static_cast<u32>(sectors), 0, 0x32);
    card->channel = PC_SD_VIRTUAL_SLOT;
    card->inverted = !writable;
    card->observe = false;
    if (!card->load_file(image_path)) {
        close(fd);
        return false;
    }
    card->backing_fd = writable ? fd : -1;
    if (!writable) close(fd);
    s_card = std::move(card);
    s_card->install();
    pc_log("[SD] card image %s in slot B%s\n", image_path, writable ? "" : " (write-protected)");
    return true;
}

void pc_sd_virtual_detach(void) {
    if (!s_card) return;
    if (sdsim::Card::current() == s_card.get()) sdsim::Card::uninstall();
    if (s_card->backing_fd >= 0) {
        fsync(s_card->backing_fd);
        close(s_card->backing_fd);
    }
    s_card.reset();
}

s32 pc_sd_virtual_probe(s32 channel) {
    const sdsim::Card* c = sdsim::Card::current();
    return c && c->present && c->channel == channel ? 1 : -1;
}
