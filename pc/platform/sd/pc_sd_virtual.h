// The virtual SD card: a FAT12/16 image file behind the simulated card in
// card slot B, for the `sd_card_image` setting. With no image set no SD
// card is ever found, as on a console without the adapter.
#pragma once
#include "pc_types.h"

constexpr s32 PC_SD_VIRTUAL_SLOT = 1;

// Puts the image in the slot: false (and no card) when it cannot be opened
// or its size is no card's. An image the user may not write is a
// write-protected card.
bool pc_sd_virtual_attach(const char* image_path);
void pc_sd_virtual_detach(void);
// The expansion bus's probe of a channel: 1 when a simulated card answers
// there, else -1.
s32 pc_sd_virtual_probe(s32 channel);
