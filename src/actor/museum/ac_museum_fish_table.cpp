// The aquarium's table of fish: each fish's body, speeds, timers, tank,
// skeleton and family, and the skeletons, animations and models of the
// room. The models, skeletons and animations are game data objects: the
// skeletons and animations wear the plain shapes until the data gives
// their own, the other models are empty until it fills them.
#include "ac_museum_fish.h"

#include "pc_data_objects.h"
#include "graphics/evw_anime.h"

// A skeleton and its animation wear plain shape k until the game data
// gives their own.
#define MFISH_SKELETON(name, k)                          \
    cKF_Skeleton_R name = {0, 0, mfish_shape_joints[k]}; \
    PC_DATA_OBJECT(name)
// Flags, keys, key counts and constants are four parallel tables read with one k. The key counts
// and flags describe how the keys are laid out, so the four must come from the same shape.
#define MFISH_ANIMATION(name, k)                                                                           \
    cKF_Animation_R name = {mfish_shape_anime_flags[k], mfish_shape_anime_keys[k],                        \
                            mfish_shape_anime_key_counts[k], mfish_shape_anime_consts[k], 0, 0}; \
    PC_DATA_OBJECT(name)
// Just the first of the 32 entries is given, and it is what makes the model empty; the language
// zeroes the other 31. The array is a fixed, 16-byte aligned block, so its address stays good for
// code that points at it.
#define MFISH_MODEL(name)                                               \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), 0}}; \
    PC_DATA_OBJECT(name)
// A single entry with a null last field: until the data object is filled there is nothing behind
// it to animate.
#define MFISH_EVW(name)                             \
    Evw_Anime name[1] = {{-1, 0, -1, {}, nullptr}}; \
    PC_DATA_OBJECT(name)

// The shape number k is the fish's row in mfish_init_data, not its place in this list, which runs
// by name. Shape 47 here is row 47. If a row moves, its skeleton and animation numbers have to
// move with it.
MFISH_SKELETON(cKF_bs_r_act_mus_aji_a1, 47);
MFISH_SKELETON(cKF_bs_r_act_mus_angel_a1, 28);
MFISH_SKELETON(cKF_bs_r_act_mus_aroana_a1, 25);
MFISH_SKELETON(cKF_bs_r_act_mus_ayu_a1, 17);
// Rows 5, 6, 7 and 8 run the same three routines, so the bodies and speeds in their rows are what
// tell them apart: body length goes from 6.1 in row 8 to 12 in row 7.
MFISH_SKELETON(cKF_bs_r_act_mus_bass_a1, 5);
MFISH_SKELETON(cKF_bs_r_act_mus_bassl_a1, 7);
MFISH_SKELETON(cKF_bs_r_act_mus_bassm_a1, 6);
// Rows 30 and 23 share their routines and both have a minimum speed of 0, so a speed drawn from
// their range can be almost nothing. They are also the two kinds that mfish_peck_check answers for
// the second item test.
MFISH_SKELETON(cKF_bs_r_act_mus_demekin_a1, 30);
// Kind 15 has its own rule in Museum_Fish_ObjBGCheck: when it is lifted over the rock, its pitch
// is drawn back toward 30 degrees.
MFISH_SKELETON(cKF_bs_r_act_mus_dojyo_a1, 15);
MFISH_SKELETON(cKF_bs_r_act_mus_donko_a1, 27);
MFISH_SKELETON(cKF_bs_r_act_mus_funa_a1, 0);
MFISH_SKELETON(cKF_bs_r_act_mus_gill_a1, 8);
MFISH_SKELETON(cKF_bs_r_act_mus_gupi_a1, 29);
MFISH_SKELETON(cKF_bs_r_act_mus_hari_a1, 40);
MFISH_SKELETON(cKF_bs_r_act_mus_hera_a1, 1);
MFISH_SKELETON(cKF_bs_r_act_mus_hirame_a1, 41);
// Row 42 has a centre offset of 0, as do rows 43, 45 and 46, so for these fish check_pos is the
// same point as position and turning does not move it.
MFISH_SKELETON(cKF_bs_r_act_mus_ika_a1, 42);
MFISH_SKELETON(cKF_bs_r_act_mus_isidai_a1, 38);
MFISH_SKELETON(cKF_bs_r_act_mus_ito_a1, 21);
MFISH_SKELETON(cKF_bs_r_act_mus_iwana_a1, 19);
// Row 33 is passed over by both the weed pass and the fish-to-fish pass, so its body sizes of 1
// play no part in them.
MFISH_SKELETON(cKF_bs_r_act_mus_kaeru_a1, 33);
// Row 43 has push power 1.2, the one value in the table above 1, so its weight in
// Museum_Fish_Object_Check is negative. Against a fish of 0.75 it is 0.75 / 1.95 * -0.2, about
// -0.08, a small move toward the other fish. The same kind also gets the shorter +z limit of 9 in
// tank 4.
MFISH_SKELETON(cKF_bs_r_act_mus_kajiki_a1, 43);
MFISH_SKELETON(cKF_bs_r_act_mus_karei_a1, 44);
// Row 31 is skipped by the weed pass, and in the fish-to-fish pass it is moved sideways but never
// up or down.
MFISH_SKELETON(cKF_bs_r_act_mus_kaseki_a1, 31);
MFISH_SKELETON(cKF_bs_r_act_mus_kingyo_a1, 23);
// Rows 2, 3 and 11 share one set of routines, but mfish_peck_check answers the first item test for
// rows 2 and 3 alone.
MFISH_SKELETON(cKF_bs_r_act_mus_koi_a1, 2);
MFISH_SKELETON(cKF_bs_r_act_mus_medaka_a1, 34);
// Row 4 has push power 0.85, so lighter fish in its tank do most of the moving. Against row 5
// (0.3) its weight is 0.3 / 1.15 * 0.15, about 0.04, while row 5 gets 0.85 / 1.15 * 0.7, about
// 0.52.
MFISH_SKELETON(cKF_bs_r_act_mus_namazu_a1, 4);
MFISH_SKELETON(cKF_bs_r_act_mus_nigoi_a1, 11);
MFISH_SKELETON(cKF_bs_r_act_mus_niji_a1, 20);
MFISH_SKELETON(cKF_bs_r_act_mus_nisiki_a1, 3);
MFISH_SKELETON(cKF_bs_r_act_mus_oikawa_a1, 13);
MFISH_SKELETON(cKF_bs_r_act_mus_onamazu_a1, 9);
// Row 39 is one of the two entries Museum_Fish_BigFishObjCheck takes by index, with 430 as its z
// band. Its wall margin of -31 is the largest in the table: where the full margin applies, 54 - 31
// leaves a half width of 23.
MFISH_SKELETON(cKF_bs_r_act_mus_pira_a1, 39);
// Row 24 lives in tank 3 but uses the same routines as rows 12 and 17 to 20 of tank 2.
// mfish_peck_check returns 1 for it whenever the player is at its tank, with no item needed.
MFISH_SKELETON(cKF_bs_r_act_mus_pirania_a1, 24);
// Row 10 is the other entry taken by index for the big-fish check, with 530 as its z band. Its
// row, the index and the band belong together and have to change together.
MFISH_SKELETON(cKF_bs_r_act_mus_raigyo_a1, 10);
MFISH_SKELETON(cKF_bs_r_act_mus_sake_a1, 22);
MFISH_SKELETON(cKF_bs_r_act_mus_suzuki_a1, 36);
MFISH_SKELETON(cKF_bs_r_act_mus_tai_a1, 37);
// Row 45 has a swim height of 10, while the other rows lie between 55 and 102. mfish_keep_finite
// uses this height, so a lost fish of this kind is put back low in the tank.
MFISH_SKELETON(cKF_bs_r_act_mus_tako_a1, 45);
MFISH_SKELETON(cKF_bs_r_act_mus_tanago_a1, 14);
MFISH_SKELETON(cKF_bs_r_act_mus_tatu_a1, 46);
MFISH_SKELETON(cKF_bs_r_act_mus_ugui_a1, 12);
// Row 26 is skipped by the rock, weed and fish-to-fish passes; the glass is the only one of these
// that Museum_Fish_BGCheck still holds it to.
MFISH_SKELETON(cKF_bs_r_act_mus_unagi_a1, 26);
MFISH_SKELETON(cKF_bs_r_act_mus_wakasa_a1, 16);
MFISH_SKELETON(cKF_bs_r_act_mus_yamame_a1, 18);
// Row 32 starts its speed range below zero: -0.05 with a range of 0.15 ends at 0.1, so it can move
// backward. Its centre offset is also the one positive value in the table, which puts check_pos 5
// units ahead of position.
MFISH_SKELETON(cKF_bs_r_act_mus_zari, 32);
// Each animation takes the same shape number as its skeleton above. The two are played together,
// so the joints of one must match the key counts of the other; changing k on one side alone would
// pair an animation with the wrong joints.
MFISH_ANIMATION(cKF_ba_r_act_mus_aji_a1, 47);
MFISH_ANIMATION(cKF_ba_r_act_mus_angel_a1, 28);
MFISH_ANIMATION(cKF_ba_r_act_mus_aroana_a1, 25);
MFISH_ANIMATION(cKF_ba_r_act_mus_ayu_a1, 17);
MFISH_ANIMATION(cKF_ba_r_act_mus_bass_a1, 5);
MFISH_ANIMATION(cKF_ba_r_act_mus_bassl_a1, 7);
MFISH_ANIMATION(cKF_ba_r_act_mus_bassm_a1, 6);
MFISH_ANIMATION(cKF_ba_r_act_mus_demekin_a1, 30);
MFISH_ANIMATION(cKF_ba_r_act_mus_dojyo_a1, 15);
MFISH_ANIMATION(cKF_ba_r_act_mus_donko_a1, 27);
MFISH_ANIMATION(cKF_ba_r_act_mus_funa_a1, 0);
MFISH_ANIMATION(cKF_ba_r_act_mus_gill_a1, 8);
MFISH_ANIMATION(cKF_ba_r_act_mus_gupi_a1, 29);
MFISH_ANIMATION(cKF_ba_r_act_mus_hari_a1, 40);
MFISH_ANIMATION(cKF_ba_r_act_mus_hera_a1, 1);
MFISH_ANIMATION(cKF_ba_r_act_mus_hirame_a1, 41);
MFISH_ANIMATION(cKF_ba_r_act_mus_ika_a1, 42);
MFISH_ANIMATION(cKF_ba_r_act_mus_isidai_a1, 38);
MFISH_ANIMATION(cKF_ba_r_act_mus_ito_a1, 21);
MFISH_ANIMATION(cKF_ba_r_act_mus_iwana_a1, 19);
MFISH_ANIMATION(cKF_ba_r_act_mus_kaeru_a1, 33);
MFISH_ANIMATION(cKF_ba_r_act_mus_kajiki_a1, 43);
MFISH_ANIMATION(cKF_ba_r_act_mus_karei_a1, 44);
MFISH_ANIMATION(cKF_ba_r_act_mus_kaseki_a1, 31);
MFISH_ANIMATION(cKF_ba_r_act_mus_kingyo_a1, 23);
MFISH_ANIMATION(cKF_ba_r_act_mus_koi_a1, 2);
MFISH_ANIMATION(cKF_ba_r_act_mus_medaka_a1, 34);
MFISH_ANIMATION(cKF_ba_r_act_mus_namazu_a1, 4);
MFISH_ANIMATION(cKF_ba_r_act_mus_nigoi_a1, 11);
MFISH_ANIMATION(cKF_ba_r_act_mus_niji_a1, 20);
MFISH_ANIMATION(cKF_ba_r_act_mus_nisiki_a1, 3);
MFISH_ANIMATION(cKF_ba_r_act_mus_oikawa_a1, 13);
MFISH_ANIMATION(cKF_ba_r_act_mus_onamazu_a1, 9);
MFISH_ANIMATION(cKF_ba_r_act_mus_pira_a1, 39);
MFISH_ANIMATION(cKF_ba_r_act_mus_pirania_a1, 24);
MFISH_ANIMATION(cKF_ba_r_act_mus_raigyo_a1, 10);
MFISH_ANIMATION(cKF_ba_r_act_mus_sake_a1, 22);
MFISH_ANIMATION(cKF_ba_r_act_mus_suzuki_a1, 36);
MFISH_ANIMATION(cKF_ba_r_act_mus_tai_a1, 37);
MFISH_ANIMATION(cKF_ba_r_act_mus_tako_a1, 45);
MFISH_ANIMATION(cKF_ba_r_act_mus_tanago_a1, 14);
MFISH_ANIMATION(cKF_ba_r_act_mus_tatu_a1, 46);
MFISH_ANIMATION(cKF_ba_r_act_mus_ugui_a1, 12);
// The name ends in a2 although its skeleton ends in a1. Row 26 of the table pairs the two by these
// exact names.
MFISH_ANIMATION(cKF_ba_r_act_mus_unagi_a2, 26);
MFISH_ANIMATION(cKF_ba_r_act_mus_wakasa_a1, 16);
MFISH_ANIMATION(cKF_ba_r_act_mus_yamame_a1, 18);
MFISH_ANIMATION(cKF_ba_r_act_mus_zari, 32);
// The weeds' plain shapes are numbered from MFISH_SHAPE_KUSA. As with the fish, a weed's skeleton
// and animation use the same offset and have to stay a pair.
MFISH_SKELETON(cKF_bs_r_obj_museum5_kusa1, MFISH_SHAPE_KUSA + 0);
MFISH_ANIMATION(cKF_ba_r_obj_museum5_kusa1, MFISH_SHAPE_KUSA + 0);
MFISH_SKELETON(cKF_bs_r_obj_museum5_kusa2, MFISH_SHAPE_KUSA + 1);
MFISH_ANIMATION(cKF_ba_r_obj_museum5_kusa2, MFISH_SHAPE_KUSA + 1);
MFISH_SKELETON(cKF_bs_r_obj_museum5_kusa3, MFISH_SHAPE_KUSA + 2);
MFISH_ANIMATION(cKF_ba_r_obj_museum5_kusa3, MFISH_SHAPE_KUSA + 2);
// A second animation on shape 33, so until its data arrives it plays exactly as the other one of
// that shape. No row of the table points at it.
MFISH_ANIMATION(cKF_ba_r_act_mus_kaeru_a1_big, 33);
// Written out by hand because its joints come from arrays of their own and not from the numbered
// shapes, which the macros index by k. The data object line follows the definition, as it does
// inside the macros.
cKF_Skeleton_R cKF_bs_r_obj_museum5_hasu = {0, 0, mfish_hasu_joints};
PC_DATA_OBJECT(cKF_bs_r_obj_museum5_hasu);
// Flags, keys, counts and constants belong to mfish_hasu_joints and must be changed together with
// it.
cKF_Animation_R cKF_ba_r_obj_museum5_hasu = {mfish_hasu_anime_flags, mfish_hasu_anime_keys,
                                             mfish_hasu_anime_key_counts, mfish_hasu_anime_consts, 0, 0};
PC_DATA_OBJECT(cKF_ba_r_obj_museum5_hasu);
// Row 35 has null for both skeleton and animation, the only row that does, so code that walks the
// table must test those pointers before using them. These two models carry the same name as that
// row's routines.
MFISH_MODEL(act_mus_kurage_sakana_body_model);
MFISH_MODEL(act_mus_kurage_sakana_foot_model);
MFISH_MODEL(obj_takotubo_model);
MFISH_MODEL(obj_suisou1_model);
MFISH_MODEL(obj_suisou1_modelT);
MFISH_MODEL(obj_museum5_pp_model);
MFISH_MODEL(obj_museum5_pp_modelT);
MFISH_MODEL(act_mus_fish_set_mode);
// The names are data objects too, so like the models they must remain arrays defined here, with
// room for the single entry the macro gives them.
MFISH_EVW(obj_museum5_evw_anime);
MFISH_EVW(obj_suisou1_evw_anime);

// scale, body height and length, swim height, speed min and range, speed keep,
// curve rate, push power, centre offset, wall margin; timer base and range,
// turn range, tank; skeleton, animation; ct, mv, dw.
Museum_Fish_Init_data mfish_init_data[MFISH_NUM] = {
    /*  0 */ {0.01f, 3.8f, 7.5f, 74.0f, 0.4f, 0.45f, 0.98995f, 0.2f, 0.4f, -3.5f, -6.0f, 120, 120, 12743, 0, &cKF_bs_r_act_mus_funa_a1, &cKF_ba_r_act_mus_funa_a1, mfish_afish_ct, mfish_afish_mv, mfish_afish_dw},
    /*  1 */ {0.01f, 4.6f, 7.0f, 78.0f, 0.4f, 0.6f, 0.98995f, 0.2f, 0.4f, -3.5f, -6.0f, 100, 160, 12743, 0, &cKF_bs_r_act_mus_hera_a1, &cKF_ba_r_act_mus_hera_a1, mfish_afish_ct, mfish_afish_mv, mfish_afish_dw},
    /*  2 */ {0.01f, 6.0f, 10.6f, 80.0f, 0.35f, 0.3f, 0.98995f, 0.2f, 0.6f, -5.0f, -9.0f, 100, 150, 16384, 0, &cKF_bs_r_act_mus_koi_a1, &cKF_ba_r_act_mus_koi_a1, mfish_koi_ct, mfish_koi_mv, mfish_koi_dw},
    /*  3 */ {0.01f, 6.0f, 10.7f, 85.0f, 0.35f, 0.3f, 0.98995f, 0.2f, 0.6f, -5.0f, -9.0f, 100, 120, 16384, 0, &cKF_bs_r_act_mus_nisiki_a1, &cKF_ba_r_act_mus_nisiki_a1, mfish_koi_ct, mfish_koi_mv, mfish_koi_dw},
    /*  4 */ {0.011f, 6.0f, 13.6f, 63.0f, 0.05f, 0.075f, 0.995f, 0.4f, 0.85f, -2.5f, -10.0f, 600, 900, 10922, 1, &cKF_bs_r_act_mus_namazu_a1, &cKF_ba_r_act_mus_namazu_a1, mfish_namazu_ct, mfish_namazu_mv, mfish_namazu_dw},
    /*  5 */ {0.011f, 3.0f, 8.0f, 85.0f, 0.7f, 0.5f, 0.97468f, 0.2f, 0.3f, -4.0f, -6.0f, 100, 100, 12743, 1, &cKF_bs_r_act_mus_bass_a1, &cKF_ba_r_act_mus_bass_a1, mfish_bass_ct, mfish_bass_mv, mfish_bass_dw},
    /*  6 */ {0.011f, 4.7f, 9.8f, 92.0f, 0.7f, 0.5f, 0.97468f, 0.2f, 0.6f, -5.0f, -8.0f, 150, 110, 12743, 1, &cKF_bs_r_act_mus_bassm_a1, &cKF_ba_r_act_mus_bassm_a1, mfish_bass_ct, mfish_bass_mv, mfish_bass_dw},
    /*  7 */ {0.011f, 5.5f, 12.0f, 90.0f, 0.6f, 0.5f, 0.97468f, 0.2f, 0.8f, -5.5f, -10.0f, 160, 120, 12743, 1, &cKF_bs_r_act_mus_bassl_a1, &cKF_ba_r_act_mus_bassl_a1, mfish_bass_ct, mfish_bass_mv, mfish_bass_dw},
    /*  8 */ {0.01f, 4.3f, 6.1f, 95.0f, 0.7f, 0.5f, 0.97468f, 0.2f, 0.3f, -3.5f, -5.0f, 80, 80, 12743, 1, &cKF_bs_r_act_mus_gill_a1, &cKF_ba_r_act_mus_gill_a1, mfish_bass_ct, mfish_bass_mv, mfish_bass_dw},
    /*  9 */ {0.012f, 7.6f, 19.4f, 65.0f, 0.075f, 0.15f, 0.995f, 0.4f, 0.95f, -6.0f, -18.0f, 720, 1000, 10922, 1, &cKF_bs_r_act_mus_onamazu_a1, &cKF_ba_r_act_mus_onamazu_a1, mfish_namazu_ct, mfish_namazu_mv, mfish_namazu_dw},
    /* 10 */ {0.012f, 9.6f, 20.8f, 65.0f, 0.05f, 0.1f, 0.98489f, 0.4f, 0.95f, -13.0f, -19.0f, 240, 480, 16384, 3, &cKF_bs_r_act_mus_raigyo_a1, &cKF_ba_r_act_mus_raigyo_a1, mfish_big_fish_ct, mfish_big_fish_mv, mfish_big_fish_dw},
    /* 11 */ {0.01f, 4.8f, 10.5f, 102.0f, 0.35f, 0.3f, 0.98995f, 0.2f, 0.7f, -3.5f, -9.0f, 150, 120, 12743, 0, &cKF_bs_r_act_mus_nigoi_a1, &cKF_ba_r_act_mus_nigoi_a1, mfish_koi_ct, mfish_koi_mv, mfish_koi_dw},
    /* 12 */ {0.01f, 3.0f, 10.6f, 75.0f, 0.75f, 1.5f, 0.94868f, 0.2f, 0.6f, -4.5f, -8.0f, 480, 150, 8192, 2, &cKF_bs_r_act_mus_ugui_a1, &cKF_ba_r_act_mus_ugui_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 13 */ {0.01f, 2.5f, 7.0f, 90.0f, 0.05f, 0.475f, 0.94868f, 0.4f, 0.3f, -3.5f, -6.0f, 240, 200, 9102, 2, &cKF_bs_r_act_mus_oikawa_a1, &cKF_ba_r_act_mus_oikawa_a1, mfish_small_fish_ct, mfish_small_fish_mv, mfish_small_fish_dw},
    /* 14 */ {0.01f, 3.5f, 6.0f, 76.0f, 0.35f, 0.4f, 0.98995f, 0.4f, 0.4f, -3.0f, -6.0f, 100, 120, 8192, 0, &cKF_bs_r_act_mus_tanago_a1, &cKF_ba_r_act_mus_tanago_a1, mfish_afish_ct, mfish_afish_mv, mfish_afish_dw},
    /* 15 */ {0.01f, 4.0f, 6.4f, 65.0f, 0.1f, 0.15f, 0.89443f, 0.4f, 0.2f, -2.0f, -6.0f, 240, 240, 9102, 1, &cKF_bs_r_act_mus_dojyo_a1, &cKF_ba_r_act_mus_dojyo_a1, mfish_dojou_ct, mfish_dojou_mv, mfish_dojou_dw},
    /* 16 */ {0.01f, 2.0f, 6.0f, 96.0f, 0.1f, 0.45f, 0.94868f, 0.2f, 0.1f, -3.5f, -6.0f, 300, 120, 9102, 2, &cKF_bs_r_act_mus_wakasa_a1, &cKF_ba_r_act_mus_wakasa_a1, mfish_small_fish_ct, mfish_small_fish_mv, mfish_small_fish_dw},
    /* 17 */ {0.01f, 3.0f, 9.8f, 75.0f, 1.0f, 1.5f, 0.94868f, 0.2f, 0.5f, -3.5f, -7.5f, 480, 120, 8192, 2, &cKF_bs_r_act_mus_ayu_a1, &cKF_ba_r_act_mus_ayu_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 18 */ {0.01f, 3.5f, 9.3f, 85.0f, 0.75f, 1.0f, 0.94868f, 0.2f, 0.5f, -3.0f, -8.0f, 540, 120, 8192, 2, &cKF_bs_r_act_mus_yamame_a1, &cKF_ba_r_act_mus_yamame_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 19 */ {0.01f, 2.5f, 10.6f, 80.0f, 0.75f, 1.0f, 0.94868f, 0.2f, 0.7f, -3.0f, -9.0f, 600, 140, 12743, 2, &cKF_bs_r_act_mus_iwana_a1, &cKF_ba_r_act_mus_iwana_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 20 */ {0.01f, 2.5f, 8.8f, 80.0f, 0.5f, 1.0f, 0.94868f, 0.2f, 0.5f, -4.0f, -7.0f, 660, 160, 8192, 2, &cKF_bs_r_act_mus_niji_a1, &cKF_ba_r_act_mus_niji_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 21 */ {0.012f, 6.1f, 19.8f, 75.0f, 0.05f, 0.1f, 0.98489f, 0.4f, 0.95f, -14.0f, -19.0f, 360, 720, 16384, 2, &cKF_bs_r_act_mus_ito_a1, &cKF_ba_r_act_mus_ito_a1, mfish_ito_ct, mfish_ito_mv, mfish_ito_dw},
    /* 22 */ {0.014f, 6.2f, 15.0f, 80.0f, 0.3f, 1.0f, 0.995f, 0.1f, 0.7f, -6.0f, -10.0f, 120, 220, 7281, 4, &cKF_bs_r_act_mus_sake_a1, &cKF_ba_r_act_mus_sake_a1, mfish_seafish_ct, mfish_seafish_mv, mfish_seafish_dw},
    /* 23 */ {0.008f, 2.2f, 4.9f, 90.0f, 0.0f, 0.25f, 0.89443f, 0.2f, 0.1f, -1.5f, -3.0f, 120, 240, 9102, 0, &cKF_bs_r_act_mus_kingyo_a1, &cKF_ba_r_act_mus_kingyo_a1, mfish_kingyo_ct, mfish_kingyo_mv, mfish_kingyo_dw},
    /* 24 */ {0.012f, 4.2f, 7.0f, 75.0f, 0.75f, 1.0f, 0.94868f, 0.2f, 0.4f, -3.5f, -6.0f, 240, 240, 16384, 3, &cKF_bs_r_act_mus_pirania_a1, &cKF_ba_r_act_mus_pirania_a1, mfish_ani_base_ct, mfish_ani_base_mv, mfish_ani_base_dw},
    /* 25 */ {0.013f, 5.0f, 13.4f, 70.0f, 0.5f, 0.75f, 0.98995f, 0.2f, 0.6f, -4.5f, -12.0f, 240, 300, 10922, 3, &cKF_bs_r_act_mus_aroana_a1, &cKF_ba_r_act_mus_aroana_a1, mfish_aroana_ct, mfish_aroana_mv, mfish_aroana_dw},
    /* 26 */ {0.0095f, 3.4f, 15.0f, 55.0f, 0.2f, 0.25f, 0.98995f, 0.6f, 0.7f, -13.5f, -4.0f, 60, 1120, 12743, 0, &cKF_bs_r_act_mus_unagi_a1, &cKF_ba_r_act_mus_unagi_a2, mfish_unagi_ct, mfish_unagi_mv, mfish_unagi_dw},
    /* 27 */ {0.012f, 3.3f, 8.0f, 75.0f, 0.3f, 0.6f, 0.97468f, 0.2f, 0.2f, -2.0f, -7.0f, 240, 240, 12743, 1, &cKF_bs_r_act_mus_donko_a1, &cKF_ba_r_act_mus_donko_a1, mfish_donko_ct, mfish_donko_mv, mfish_donko_dw},
    /* 28 */ {0.01f, 5.1f, 6.0f, 85.0f, 0.2f, 0.2f, 0.94868f, 0.5f, 0.2f, -3.0f, -4.0f, 120, 360, 9102, 3, &cKF_bs_r_act_mus_angel_a1, &cKF_ba_r_act_mus_angel_a1, mfish_small_fish_ct, mfish_small_fish_mv, mfish_small_fish_dw},
    /* 29 */ {0.008f, 2.7f, 4.9f, 96.0f, 0.2f, 0.4f, 0.89443f, 0.5f, 0.1f, -3.0f, -3.0f, 120, 360, 5461, 3, &cKF_bs_r_act_mus_gupi_a1, &cKF_ba_r_act_mus_gupi_a1, mfish_gupi_ct, mfish_gupi_mv, mfish_gupi_dw},
    /* 30 */ {0.008f, 2.5f, 4.9f, 102.0f, 0.0f, 0.25f, 0.89443f, 0.2f, 0.1f, -2.0f, -3.0f, 120, 240, 9102, 0, &cKF_bs_r_act_mus_demekin_a1, &cKF_ba_r_act_mus_demekin_a1, mfish_kingyo_ct, mfish_kingyo_mv, mfish_kingyo_dw},
    /* 31 */ {0.016f, 7.1f, 22.8f, 65.0f, 0.1f, 0.3f, 0.98995f, 0.4f, 0.85f, -2.5f, -20.5f, 300, 420, 3640, 4, &cKF_bs_r_act_mus_kaseki_a1, &cKF_ba_r_act_mus_kaseki_a1, mfish_kaseki_ct, mfish_kaseki_mv, mfish_kaseki_dw},
    /* 32 */ {0.0165f, 5.8f, 10.4f, 70.0f, -0.05f, 0.15f, 0.94868f, 0.2f, 0.4f, 5.0f, -14.0f, 120, 180, 12743, 2, &cKF_bs_r_act_mus_zari, &cKF_ba_r_act_mus_zari, mfish_zarigani_ct, mfish_zarigani_mv, mfish_zarigani_dw},
    /* 33 */ {0.01f, 1.0f, 1.0f, 70.0f, 0.5f, 0.5f, 0.94868f, 0.2f, 0.4f, -1.0f, -9.0f, 120, 180, 12743, 1, &cKF_bs_r_act_mus_kaeru_a1, &cKF_ba_r_act_mus_kaeru_a1, mfish_kaeru_ct, mfish_kaeru_mv, mfish_kaeru_dw},
    /* 34 */ {0.008f, 1.5f, 3.9f, 102.0f, 0.15f, 0.4f, 0.89443f, 0.1f, 0.4f, -1.0f, -3.0f, 120, 360, 5461, 0, &cKF_bs_r_act_mus_medaka_a1, &cKF_ba_r_act_mus_medaka_a1, mfish_medaka_ct, mfish_medaka_mv, mfish_medaka_dw},
    /* 35 */ {0.01f, 4.0f, 5.5f, 70.0f, 0.2f, 0.15f, 0.94868f, 0.1f, 0.4f, -1.0f, -3.0f, 60, 120, 12743, 4, nullptr, nullptr, mfish_kurage_ct, mfish_kurage_mv, mfish_kurage_dw},
    /* 36 */ {0.012f, 4.0f, 11.5f, 80.0f, 0.3f, 0.8f, 0.995f, 0.1f, 0.75f, -6.5f, -5.0f, 160, 200, 4551, 4, &cKF_bs_r_act_mus_suzuki_a1, &cKF_ba_r_act_mus_suzuki_a1, mfish_seafish_ct, mfish_seafish_mv, mfish_ani_base_dw},
    /* 37 */ {0.01f, 6.0f, 11.4f, 90.0f, 0.25f, 0.35f, 0.995f, 0.2f, 0.45f, -6.0f, -6.5f, 120, 240, 5461, 4, &cKF_bs_r_act_mus_tai_a1, &cKF_ba_r_act_mus_tai_a1, mfish_tai_ct, mfish_tai_mv, mfish_tai_dw},
    /* 38 */ {0.01f, 5.0f, 10.9f, 95.0f, 0.25f, 0.45f, 0.995f, 0.2f, 0.4f, -5.0f, -6.0f, 120, 240, 5461, 4, &cKF_bs_r_act_mus_isidai_a1, &cKF_ba_r_act_mus_isidai_a1, mfish_tai_ct, mfish_tai_mv, mfish_tai_dw},
    /* 39 */ {0.012f, 9.3f, 31.5f, 75.0f, 0.05f, 0.1f, 0.97468f, 0.2f, 0.9f, -14.0f, -31.0f, 240, 480, 16384, 3, &cKF_bs_r_act_mus_pira_a1, &cKF_ba_r_act_mus_pira_a1, mfish_big_fish_ct, mfish_big_fish_mv, mfish_big_fish_dw},
    /* 40 */ {0.01f, 3.3f, 8.5f, 80.0f, 0.2f, 0.4f, 0.97468f, 0.2f, 0.4f, -5.0f, -9.0f, 240, 480, 16384, 4, &cKF_bs_r_act_mus_hari_a1, &cKF_ba_r_act_mus_hari_a1, mfish_hari_ct, mfish_hari_mv, mfish_hari_dw},
    /* 41 */ {0.01f, 1.3f, 11.5f, 55.0f, 0.6f, 0.5f, 0.98995f, 0.2f, 0.6f, -5.0f, -9.0f, 480, 720, 16384, 4, &cKF_bs_r_act_mus_hirame_a1, &cKF_ba_r_act_mus_hirame_a1, mfish_hirame_ct, mfish_hirame_mv, mfish_hirame_dw},
    /* 42 */ {0.0125f, 1.6f, 6.8f, 75.0f, 1.4f, 0.5f, 0.98995f, 0.2f, 0.6f, 0.0f, -9.0f, 160, 80, 16384, 4, &cKF_bs_r_act_mus_ika_a1, &cKF_ba_r_act_mus_ika_a1, mfish_ika_ct, mfish_ika_mv, mfish_ika_dw},
    /* 43 */ {0.01f, 5.3f, 18.5f, 80.0f, 0.3f, 1.0f, 0.995f, 0.1f, 1.2f, 0.0f, -9.0f, 120, 220, 7281, 4, &cKF_bs_r_act_mus_kajiki_a1, &cKF_ba_r_act_mus_kajiki_a1, mfish_seafish_ct, mfish_seafish_mv, mfish_seafish_dw},
    /* 44 */ {0.01f, 1.3f, 11.5f, 55.0f, 0.6f, 0.6f, 0.98995f, 0.2f, 0.6f, -5.0f, -9.0f, 480, 720, 16384, 4, &cKF_bs_r_act_mus_karei_a1, &cKF_ba_r_act_mus_karei_a1, mfish_hirame_ct, mfish_hirame_mv, mfish_hirame_dw},
    /* 45 */ {0.01f, 5.0f, 11.5f, 10.0f, 0.05f, 0.1f, 0.97468f, 0.2f, 0.9f, 0.0f, -9.0f, 240, 480, 16384, 4, &cKF_bs_r_act_mus_tako_a1, &cKF_ba_r_act_mus_tako_a1, mfish_tako_ct, mfish_tako_mv, mfish_tako_dw},
    /* 46 */ {0.01f, 5.3f, 5.5f, 75.0f, 0.05f, 0.1f, 0.97468f, 0.2f, 0.2f, 0.0f, -9.0f, 240, 420, 16384, 4, &cKF_bs_r_act_mus_tatu_a1, &cKF_ba_r_act_mus_tatu_a1, mfish_tatu_ct, mfish_tatu_mv, mfish_tatu_dw},
    /* 47 */ {0.01f, 4.0f, 9.5f, 80.0f, 0.3f, 0.8f, 0.995f, 0.1f, 0.75f, -3.5f, -5.0f, 160, 200, 4551, 4, &cKF_bs_r_act_mus_aji_a1, &cKF_ba_r_act_mus_aji_a1, mfish_seafish_ct, mfish_seafish_mv, mfish_seafish_dw},
};
