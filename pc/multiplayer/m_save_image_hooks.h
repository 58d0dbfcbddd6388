// Where the town's records lie in a save image (the bytes a town file's
// main and backup parts hold): one list for the game's loader and for the
// port's check of a town received over the network, which reads an image
// that is not (yet) the running town. m_land_check.cpp asserts every offset
// against the records once.
#pragma once
#include "pc_types.h"

// The image's header and the town's identity.
constexpr u32 mSI_CHECKSUM = 18;
constexpr u32 mSI_LAND_NAME = 20;
constexpr u32 mSI_LAND_NAME_LEN = 6;
constexpr u32 mSI_LAND_ID = 28;
// Counts and indices of the town record.
constexpr u32 mSI_NOW_NPC_MAX = 44;
constexpr u32 mSI_REMOVE_ANIMAL_NO = 45;
constexpr u32 mSI_SOUND_OPTION = 413;
constexpr u32 mSI_VOICE_OPTION = 414;
constexpr u32 mSI_INSECT_TERM_MONTH = 142096;
constexpr u32 mSI_FISH_TERM_NEXT = 142098;
constexpr u32 mSI_STATION_KIND = 142104;
constexpr u32 mSI_ADDED_BRIDGE = 143360;
constexpr u32 mSI_MONUMENT_SET = 148620;
constexpr u32 mSI_MONUMENT_NUM = 185992;
constexpr u32 mSI_GROUND_TEX_SET = 186352;
// The player records: four of them, each with its pockets.
constexpr u32 mSI_PLAYERS = 448;
constexpr u32 mSI_PLAYER_SIZE = 9888;
constexpr u32 mSI_PLAYER_NUM = 4;
constexpr u32 mSI_PLAYER_POCKETS = 100;
constexpr u32 mSI_POCKETS_NUM = 15;
// The houses: four, each with its size byte.
constexpr u32 mSI_HOMES = 41792;
constexpr u32 mSI_HOME_SIZE = 14432;
constexpr u32 mSI_HOME_NUM = 4;
constexpr u32 mSI_HOME_SIZE_INFO = 38;
// Inside a house: the number of the owner's design its flag shows (0xFF the
// plain mark), then its three rooms (ground floor, upper floor, basement).
// The fourth house ends where the item grids begin.
constexpr u32 mSI_HOME_FLAG_DESIGN = 43;
constexpr u32 mSI_HOME_ROOMS = 48;
constexpr u32 mSI_ROOM_SIZE = 2216;
constexpr u32 mSI_ROOM_NUM = 3;
// Each player's eight own designs: name, palette byte, texture.
constexpr u32 mSI_PLAYER_DESIGNS = 4544;
constexpr u32 mSI_DESIGN_SIZE = 544;
constexpr u32 mSI_DESIGN_NUM = 8;
constexpr u32 mSI_DESIGN_NAME_LEN = 10;
constexpr u32 mSI_DESIGN_PALETTE = 10;
constexpr u32 mSI_DESIGN_TEXTURE = 32;
constexpr u32 mSI_DESIGN_TEXTURE_SIZE = 512;
// The villagers: fifteen records, each with where its house stands.
constexpr u32 mSI_ANIMALS = 115024;
constexpr u32 mSI_ANIMAL_SIZE = 1664;
constexpr u32 mSI_ANIMAL_NUM = 15;
constexpr u32 mSI_ANIMAL_HOME = 1425;  // block x, block z, unit x, unit z
// The item grids of the town's thirty saved blocks (16 x 16 item numbers
// each), the combination word of each of its 7 x 10 blocks, and each house's
// island with its two grids.
constexpr u32 mSI_FG = 99520;
constexpr u32 mSI_FG_BLOCKS = 30;
constexpr u32 mSI_FG_UNITS = 256;
constexpr u32 mSI_COMBI = 114880;
constexpr u32 mSI_COMBI_NUM = 70;
constexpr u32 mSI_HOME_ISLAND_FG = 8752;
constexpr u32 mSI_ISLAND_FG_BLOCKS = 2;

// Whether an item number may lie in a town's item grid: empty, a field
// object of the draw tables' rows, or an item or furniture of its kind's
// table. Structures, markers and reservations (4000 and above) are read by
// range wherever they are used.
bool mFRm_FieldItemOk(u16 item);

// Why the image would make the game read outside a table or a record when
// loaded (a count past its records, an index past its table), or null when
// every count and index the loader and the town's start read lies within
// them. `image` holds a whole image whose checksum and header were checked.
const char* mFRm_LandIndexProblem(const u8* image);
