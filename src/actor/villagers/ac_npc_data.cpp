// The NPC engine's tables. The animations and draw records are game data
// that the disc's models provide (tests fill them from a synthetic set); the
// id and looks tables hold the rows the game is known to have.
#include "ac_npc.h"

#include "pc_data_objects.h"

#include <cstdint>

aNPC_anime_entry aNPC_anime_table[aNPC_ANIME_NUM];

aNPC_disc_draw_row aNPC_disc_draw_table[aNPC_DISC_DRAW_ROWS];
PC_DATA_OBJECT(aNPC_disc_draw_table);

aNPC_disc_anime_row aNPC_disc_anime_table[aNPC_ANIME_NUM];
PC_DATA_OBJECT(aNPC_disc_anime_table);

alignas(16) cKF_Skeleton_R aNPC_disc_skeletons[aNPC_DISC_DRAW_ROWS];
PC_DATA_OBJECT(aNPC_disc_skeletons);

alignas(16) Gfx aNPC_disc_looks[aNPC_DISC_DRAW_ROWS][aNPC_DISC_LOOKS_COMMANDS];
PC_DATA_OBJECT(aNPC_disc_looks);

// Special NPC id -> profile. Characters with a profile of their own that
// names their id need no row.
aNPC_id_row aNPC_id_table[64] = {
    {0xD01E, 116}, {0xD03A, 116}, {0xD03B, 116}, {0xD03C, 116},  // the lottery-day shopkeeper
    {0xD071, 137},                                               // the elder tailor sister
    {0xD026, 24}, {0xD037, 24}, {0xD097, 24},                    // the two-clerk shop's clerks
    {0xD066, 174},                                               // the clock setter
    {0xD06A, 176},                                               // the restart visitor
    {0xD090, 257}, {0xD091, 257},                                // the reset visitor
    {0xD07C, 108}, {0xD07D, 108}, {0xD07E, 108}, {0xD080, 108},  // the short scoldings
    {0xD045, 145}, {0xD046, 145}, {0xD047, 145}, {0xD048, 145},  // the countdown's revellers
    {0xD012, 28},                                                // the post office's night clerk
    {0xD098, 153},                                               // the birthday musician
    {0xD088, 238}, {0xD089, 238}, {0xD08A, 238}, {0xD08B, 238},  // the groundhog day's listeners
    {0xD059, 152}, {0xD05A, 152}, {0xD05B, 152},                 // the leader's fellow shrine visitors
    {0xD028, 26},  {0xD029, 26},  {0xD02A, 26},  {0xD02B, 26},   // the fireworks' fan wavers
    {0xD032, 98},  {0xD033, 98},  {0xD034, 98},  {0xD035, 98},   // the cherry-blossom sitters
    {0xD082, 234}, {0xD083, 234}, {0xD084, 234}, {0xD085, 234},  // the harvest festival's sitters
    {0xD03F, 142}, {0xD040, 142}, {0xD041, 142}, {0xD042, 142}, {0xD043, 142},  // the moon viewers
    {0xD049, 146}, {0xD04A, 146}, {0xD04B, 146}, {0xD04C, 146}, {0xD04D, 146},  // the pond's anglers
    {0xD077, 208},                                                // the returning villager
    {0xD067, 29},                                                // the locomotive's engineer
    {0xD020, 21},  {0xD021, 21},  {0xD022, 21},  {0xD023, 21}, {0xD024, 21},  // Halloween's villagers
    {0xD04E, 147}, {0xD04F, 147}, {0xD050, 147}, {0xD051, 147}, {0xD052, 147},  // the radio exercisers
    {0xD078, 147},                                                // and the chief who leads them
};
PC_DATA_OBJECT(aNPC_id_table);

aNPC_looks_row l_sp_actor_looks[16] = {
    {0xD07E, 1752}, {0xD091, 1752},
    {0xD03E, 1248}, {0xD07C, 1248}, {0xD07D, 1248}, {0xD080, 1248}, {0xD065, 1248},
    {0xD068, 1248}, {0xD069, 1248}, {0xD06B, 1248}, {0xD090, 1248},
    {0xD018, 532},  {0xD05D, 532},  {0xD066, 532},  {0xD098, 532},
};
PC_DATA_OBJECT(l_sp_actor_looks);
