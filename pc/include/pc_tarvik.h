// The bridge between the game's 8-bit front end and the 8-bit console core:
// loading a cartridge, one emulated frame per call, the controller byte, the
// work RAM, the picture into the window and the sound into the sound
// library's external mix callback.
#pragma once
#include "pc_types.h"

// 0 when the cartridge runs; -1 when the image is shorter than a header (16
// bytes), holds no program byte or its board is unsupported (nothing then
// runs and no sound is registered). size is the buffer the image lies in:
// the PRG and CHR sizes the header gives are cut down to it.
s32 pc_tarvik_init(const u8* image, u32 size);
// What the loaded cartridge starts from: its reset vector and the bytes of
// PRG-ROM and CHR-ROM it was given (0 each while nothing is loaded).
void pc_tarvik_reset_info(u32* pc, u32* prg_size, u32* chr_size);
// Runs one emulated frame when a cartridge is loaded; returns the picture
// (256 x 240, 16 bits a pixel).
u16* pc_tarvik_frame(void);
void pc_tarvik_render_frame(const u16* picture);
// Bit 0 A, 1 B, 2 Select, 3 Start, 4 Up, 5 Down, 6 Left, 7 Right.
void pc_tarvik_set_input(u8 buttons);
void pc_tarvik_write_wram(u32 offset, const void* source, u32 length);
void pc_tarvik_sync_wram(void* destination);
void pc_tarvik_cleanup(void);
s32 pc_tarvik_initialized(void);
// The cartridge's PRG-RAM (battery RAM included) while one is loaded.
extern u8* emuPrgRAM;
extern u32 emuPrgRAMsize;

// The sound path, public for the sound library and for tests.
constexpr u32 TARVIK_RING_FRAMES = 8192;
constexpr s32 TARVIK_MIX_MAX = 2048;
constexpr u32 TARVIK_PRIME_FRAMES = 1120;
constexpr u32 TARVIK_BACKLOG = 2240;
void tarvik_sound_start(void);
void tarvik_sound_exit(void);
void tarvik_capture_audio(void);
// Resamples b stereo frames (interleaved left, right) into the ring.
void tarvik_resample(const s16* input, u32 frames);
s16* tarvik_mix_callback(s32 count);
// Frames waiting in the ring.
u32 tarvik_ring_fill(void);
// Where the picture was last drawn (window pixels, origin lower left).
void tarvik_picture_rect(s32 window_w, s32 window_h, s32 aspect, s32* x, s32* y, s32* w, s32* h);
