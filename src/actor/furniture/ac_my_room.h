// actor/furniture/: the room manager of every scene that shows furniture and
// the furniture it runs. The pieces are no actors of their own: the manager
// keeps one record per piece built from the room's item layers, steps their
// state machines, draws them and writes them back to the layers, and
// publishes its services to the player, the item menu and the shops through
// clip slot 32.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"
#include "graphics/c_keyframe.h"
#include "sdk/mtx.h"
#include "field/m_island.h"
#include "zaudio/na_rhythm.h"

struct Game_play;
struct My_Room_actor;
struct Ftr_record;

// Sizes three tables declared here: aMR_profile_rows, aMR_profile_part_table and
// l_bank_index_table. A furniture index is therefore valid from 0 to 1303, and 1304 already reads
// past their ends. Changing the number means supplying a row for each added index as well.
#define aMR_FTR_INDEX_NUM 1304
// Bytes in one bank. With aMR_BANK_MAX at 100, a full set comes to 100 * 2048 = 204800 bytes.
#define aMR_BANK_SIZE 2048
#define aMR_BANK_MAX 100
// This mark and the next are stored in the u8 cells of aMR_place_table. Any other number kept in
// such a cell must stay clear of 200 and 201, or a piece would read as a free unit or a wall.
#define aMR_PLACE_FREE 200
#define aMR_PLACE_WALL 201
#define aMR_FILLER 0xFE22
#define aMR_RESERVE_NUM 3
#define aMR_WOBBLET_NUM 14
#define aMR_CLIP_SLOT 32
#define aMR_COCKROACH_PROFILE 135
#define aMR_PROFILE_ID 11

// Profile flags.
enum : u16 {
    aMR_FLAG_DRAWER = 0x1,
    aMR_FLAG_CABINET = 0x2,
    aMR_FLAG_LOCKER = 0x4,
    aMR_FLAG_MUSIC = 0x8,
    aMR_FLAG_FLAT = 0x10,
    aMR_FLAG_WOBBLET = 0x20,
    aMR_FLAG_FOSSIL = 0x400,
    aMR_FLAG_CONSOLE = 0x800,
    aMR_FLAG_START_OFF = 0x1000,
    aMR_FLAG_DISK = 0x2000,
    aMR_FLAG_RADIO = 0x4000,
    // The top bit of a u16. Copied into an s16, a flag word with this bit set turns negative and
    // sign-extends when widened, so flags should stay in unsigned variables.
    aMR_FLAG_MINIATURE = 0x8000,
};
// The four low bits together, 0xF. Test it with a bitwise and against zero: flags 0x1008 & 0xF
// gives 8, so the piece stores something. Comparing the result with the whole mask would demand
// all four kinds at once.
#define aMR_FLAG_STORAGE (aMR_FLAG_DRAWER | aMR_FLAG_CABINET | aMR_FLAG_LOCKER | aMR_FLAG_MUSIC)

// The five callbacks of a furniture kind; any may be null.
struct Ftr_func {
    // Gets neither the room nor the play scene, unlike mv and dw. A constructor that needs them
    // has to ask aMR_Room and aMR_Play, and both of those can return null.
    void (*ct)(Ftr_record* piece, u8* bank);
    void (*mv)(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank);
    void (*dw)(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank);
    void (*dt)(Ftr_record* piece, u8* bank);
    // Gets an item and a bank but no piece, so what it loads can depend on the item alone. State
    // that differs between two pieces of one kind belongs in their records.
    void (*dma)(u16 item, u8* bank);
};

struct Ftr_key_anime {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
};
struct Ftr_tex_anime {
    void** textures;
    // Number of entries behind textures. The pointer carries no length of its own, so a frame
    // number has to stay in 0 to frames - 1; with 4 frames the last valid one is 3.
    s32 frames;
};

// What one furniture kind looks like and how it behaves, shared by the pieces of that kind.
// Anything that changes while a piece is in the room is kept in its Ftr_record, which is why the
// position, switch and animation fields are there and not here.
struct Ftr_profile {
    Gfx* model_opa;
    Gfx* model_opa2;
    Gfx* model_xlu;
    Gfx* model_xlu2;
    void* texture;
    void* palette;
    const Ftr_key_anime* key_anime;
    const Ftr_tex_anime* tex_anime;
    f32 collision_height;
    f32 scale;
    u8 shape;  // 3 two units, 4 one unit, 5 two by two
    u8 col_shape;
    u8 friction_kind;
    u8 kankyo_kind;
    u8 sit_kind;
    u8 zero;
    u16 flags;
    // Two levels can be null: this pointer, and each callback behind it. Check both before a call.
    const Ftr_func* func;
};

// The numbers of a profile as the disc's table holds them, one 16-byte row
// per furniture index, little-endian: f32 collision height, f32 scale, u8
// shape, col_shape, friction, kankyo, sit kind, layer-set info, u16 flags.
struct aMR_profile_row {
    f32 collision_height;
    f32 scale;
    u8 shape;
    u8 col_shape;
    u8 friction_kind;
    u8 kankyo_kind;
    u8 sit_kind;
    // Ftr_profile has no field of this name. aMR_GetLayerSetInfo is the accessor that hands out a
    // u8 of this kind by furniture index.
    u8 layer_set;
    u16 flags;
};
// The sum is 4 + 4 + 6 * 1 + 2 = 16. The six single bytes end at offset 14, which is even, so
// flags needs no padding before it. One more u8 ahead of flags would shift it and break the match
// with the table's rows, and this check would stop the build.
static_assert(sizeof(aMR_profile_row) == 16, "profile rows are 16 bytes");
extern aMR_profile_row aMR_profile_rows[aMR_FTR_INDEX_NUM];

// The models and callbacks of one furniture index (code and data pointers,
// set by the kinds that are built); the numbers come from the rows.
struct aMR_profile_parts {
    // These seven pointers have no texture or palette among them, and the row holds only numbers.
    // The texture and palette fields of Ftr_profile therefore have no source in either table.
    Gfx* model_opa;
    Gfx* model_opa2;
    Gfx* model_xlu;
    Gfx* model_xlu2;
    const Ftr_key_anime* key_anime;
    const Ftr_tex_anime* tex_anime;
    const Ftr_func* func;
};
// Static storage starts out zeroed, so an index whose kind sets nothing keeps null models and a
// null func. Readers must accept such an entry as a normal case.
extern aMR_profile_parts aMR_profile_part_table[aMR_FTR_INDEX_NUM];
extern const Ftr_profile iam_dummy;
// Rebuilds the profile of one index (or all with -1) from its row and parts.
void aMR_RefreshProfiles(s32 index);

// One collision face of a piece.
struct aMR_corner {
    // Index 1 is z, not y: a start of {40, 80} means x 40 and z 80. Passing the first two floats
    // of an xyz_t instead would put its height in place of z. The vertical extent is kept apart in
    // height.
    f32 start[2];  // x, z
    f32 end[2];
    f32 normal[2];
    f32 height;
    f32 margin;
};

// The live state of one placed piece. Other code refers to it in two ways: by slot number, as in
// aMR_ftrID2Wpos, and by direct pointer, as in bgm_ftr of the room. A pointer is good only while
// the records array stays allocated and the slot still holds the same piece.
struct Ftr_record {
    u16 name;
    s16 made;
    s16 placed_now;
    s32 own_index;
    xyz_t position;
    xyz_t last_position;
    // Position, last position and target are three separate points, so a move can run over several
    // frames while the earlier and final places stay known. Code that relocates a piece at once
    // has to consider all three, or the next step may still work from an old one.
    xyz_t target_position;
    s32 move_direct;
    f32 player_distance;
    f32 angle_y;
    f32 target_angle_y;
    s16 state;
    // Kept beside profile_shape because the working shape belongs to the piece and can be changed
    // for it, while the profile is shared by its whole kind. Unit and collision calculations take
    // a shape as an argument, so it matters which of the two is passed.
    u8 shape;
    u8 profile_shape;
    xyz_t shape_offset;
    // Derived from the piece by aMR_MakeFurnitureCollisionData. The faces hold world-plane
    // coordinates of their own, so they go stale when the piece moves or turns until they are
    // built again.
    aMR_corner corners[4];
    s32 move_bg_id;
    mCoBG_MoveBg move_bg;
    mCoBG_MoveBgContact move_bg_work;
    // An s16 angle next to angle_y, which is a float. The two use different units and must not be
    // assigned to each other directly; aMR_AngleS makes the s16 form from degrees.
    s16 angle_s;
    f32 collision_scale;
    u8 switch_on;
    // Separate from switch_on: one tells the state, the other that it has just changed.
    // aMR_ClearChangeSwitchFlag takes no piece, so the clearing cannot be limited to a single one.
    u8 switch_changed;
    u8 wobblet_step;
    s16 md_state;
    cKF_SkeletonInfo_R keyframe;
    // The root's translation and up to nine joints' rotations.
    s_xyz joint[10];
    s_xyz morph[10];
    TarnMtx joint_mtx[2][12];
    s16 tex_anime_frame;
    xyz_t scale;
    f32 bounce_amplitude;
    s16 bounce_phase;
    s16 bounce_speed;
    s16 rotate_wait;
    // These shorts, the floats after them and work_ptr have no fixed meaning here. They give a
    // kind's callbacks room for values per piece, which the bank cannot do because it is looked up
    // by furniture index.
    s16 work0, work1, work2, work3;
    f32 fwork0, fwork1, fwork2;
    s16 layer;
    s16 demo_timer;
    s16 birth_frame;
    // A storage piece holds at most three items. A fourth has no place to go, so the result of
    // putting an item in has to be checked by the caller.
    u16 items[3];
    void* work_ptr;
};

struct aMR_contact {
    s32 found;
    s32 slot;
    s32 direct;
    s32 range;
    f32 ratio;
    // A borrowed pointer, while start and end are copies. It must not be used after the array it
    // points into is rebuilt or freed, even though the rest of the contact would still be
    // readable.
    const f32* normal;
    f32 start[2];
    f32 end[2];
    s32 part;
};

// A placement that waits in the room instead of happening at the call. aMR_ReserveFurniture
// receives the kind, slot, unit and direction; aMR_SetReserveFurniture gets only the room and the
// play scene, so what it needs has to be stored here.
struct aMR_reserve {
    u8 active;
    u16 ftr_name;
    s32 square;
    s16 direct;
    s32 slot;
    s16 layer;
    s16 countdown;
    s16 birth_count;
    s32 unit_x;
    s32 unit_z;
};

// One item carried along on top of a moving piece. The offset is relative to the carrier and world
// is an absolute point, so the offset stays valid while the carrier moves and world has to be
// worked out again.
struct aMR_fit {
    s32 in_use;
    xyz_t offset;
    s32 slot;
    u16 item;
    s16 angle;
    xyz_t world;
};

// The table through which other parts of the game reach the room without linking to its functions.
// It is a member of My_Room_actor, so its address dies with the actor and a holder must not keep
// it beyond a scene change.
struct My_Room_clip {
    My_Room_actor* room;
    s32 (*judge_breed_new_furniture)(Game_play*, u16, s32*, s32*, u16*, s32*, s32*);
    u16 (*search_pickup_furniture)(u16, Game_play*);
    void (*furniture2itembag)(Game_play*);
    u8 (*judge_player_action)(xyz_t*, xyz_t*, s32);
    void (*player_move_furniture)(s32, const xyz_t*);
    s32 (*ftr_id2wpos)(xyz_t*, s32);
    s32 (*unitnum2ftritemno_ftrid)(u16*, s32*, s32, s32, s32);
    void (*ftrid2extinguish_furniture)(s32);
    void (*redma_ftr_bank)(void);
    s32 (*reserve_furniture)(Game_play*, u16, s32, s32, s32, u16, s32, s32);
    s32 (*count_friend_furniture)(Ftr_record*, u8);
    s32 (*judge_place_2nd_layer)(s32, s32);
    void (*open_close_common_move)(Ftr_record*, My_Room_actor*, Game_play*, f32, f32);
    // Typed as a plain void pointer, so it needs a cast before it can be called and the compiler
    // checks no arguments. The signature to match is that of aMR_GetBedAction: an Actor pointer
    // and an s32 direction, returning s32.
    void* get_bed_action;
    void (*mini_disk_common_move)(Ftr_record*, My_Room_actor*, f32, f32);
    s32 (*set_leaf)(const xyz_t*, f32);
    s32 (*ftr2leaf)(void);
    void (*leaf_start_pos)(xyz_t*);
    s32 (*pickup_ftr_layer)(void);
    void (*leaf_pickuped)(void);
    void (*ruvex_emu_common_move)(Ftr_record*, My_Room_actor*, Game_play*, s32, s32);
    u8* (*ftrno2bank_address)(s32);
    void (*call_sit_down_ongen_pos_se)(const xyz_t*);
    // Data, not a function, unlike the entries around it. Readers see the room's values directly
    // through it and must not write to them.
    u32* clock_info;
    void (*sound_melody)(Ftr_record*, s32);
    s32 (*check_danna_kill)(const xyz_t*);
};
// With 8-byte pointers this is 27 * 8 = 216 bytes. The check catches an entry added or removed
// without adjusting the count, but not two entries swapped, so the order needs care by hand.
static_assert(sizeof(My_Room_clip) == 27 * sizeof(void*), "the room clip has 27 entries");

typedef void (*aMR_goki_proc)(My_Room_actor* room, Game_play* play);

struct My_Room_actor {
    // Has to stay the first member. The profile's callbacks receive an Actor pointer, and treating
    // it as the room works only while both share one address.
    Actor actor;
    s16 player_action;
    aMR_contact contact[2];
    u8 turn_armed;
    cKF_SkeletonInfo_R move_keyframe;
    s_xyz move_joint[3];
    s_xyz move_morph[3];
    s16 move_angle;
    xyz_t hold_pos;
    My_Room_clip clip;
    u16 sit_timer;
    u16 bed_timer;
    s32 leaf_show;
    xyz_t leaf_pos;
    f32 leaf_scale;
    s32 pickup_busy;
    s32 pickup_ftr;
    xyz_t effect_pos;
    s32 ftr_to_leaf;
    s16 pickup_layer;
    s16 bye_dust_timer;
    s16 pickup_icon;
    // Room for three placements waiting at once. A fourth request finds no free entry, so
    // aMR_ReserveFurniture returns a result for its caller to look at.
    aMR_reserve reserve[aMR_RESERVE_NUM];
    s16 msg_now;
    s16 msg_next;
    s32 emu_ftr;
    s16 demo_flag;
    s16 demo_ftr;
    s16 pull_timer, push_timer, demo_frames, bed_head_direct, bed_ftr, pull_refused, push_refused, push_moved,
        pull_moved;
    xyz_t pull_player_pos;
    xyz_t pull_player_pos2;
    // Fourteen places, numbered 0 to 13. aMR_GetHaniwaSwitchVac looks for a vacancy and can find
    // the table full, so its result must be tested before it is used as an index.
    s32 wobblet_on[aMR_WOBBLET_NUM];
    s32 bgm_request;
    s32 bgm_now;
    s16 bgm_wait;
    // This and bgm_ftr point straight at records. When a piece is removed while its music is
    // requested or playing, they would still name the old slot, so removal has to deal with them
    // too.
    Ftr_record* bgm_request_ftr;
    Ftr_record* bgm_ftr;
    s32 emu_request;
    s32 emu_game;
    s32 emu_hby_program;
    s32 emu_go;
    s32 card_game_count;
    s32 card_game_top;
    // Held by pointer and released through aMR_FreeCardGameNames. Texts taken from it must not be
    // kept past that call.
    u8* card_game_names;
    s32 save_timer;
    s32 save_external;
    u32 clock_on_30, clock_on_90, clock_on_0, clock_phase;
    aMR_goki_proc goki_proc;
    s32 weight;
    s32 bank_block_count;
    s32 surprise;
    s16 surprise_kind;
    s16 a_hold_frames;
    s16 open_request;
    s32 emu_msg_busy;
    s32 step_read;
    s32 fit_ftr;
    s16 fit_angle;
    // Four riders match the largest shape the profile lists, two by two: one item on each of its 2
    // * 2 = 4 units.
    aMR_fit fit[4];
    s32 scene;
    s32 throw_lock;
    u8* bank_block;
    u32 hby_image_size;
    void* hby_image;
    s32 link_frames;
    s16 md_return;
};

// The furniture work of the one room manager.
struct aMR_work_t {
    Ftr_record* records;
    u8* used;
    // The length is set at run time, so a slot is checked against this value and not against a
    // constant.
    s32 len;
};
extern aMR_work_t l_aMR_work;
// One table per layer with 256 cells each, enough for 16 by 16 units. A unit number must be
// checked against the room's edge before it is used: the neighbour past the last column would
// otherwise land in another row.
extern u8 aMR_place_table[2][256];
// One byte per furniture kind. Bank numbers 0 to 99 fit, but raising aMR_BANK_MAX beyond 255 would
// need a wider type here.
extern u8 l_bank_index_table[aMR_FTR_INDEX_NUM];
extern u8* l_bank_address_table[aMR_BANK_MAX];

// Where the room's sounds go (positional one-shots); the game's sound by default.
extern void (*aMR_sound_trg)(u16 num, const xyz_t* pos);

// ---- actor
extern Actor_profile My_Room_Profile;
void My_Room_Actor_ct(Actor* actor, Game_play* play);
void My_Room_Actor_dt(Actor* actor, Game_play* play);
void My_Room_Actor_move(Actor* actor, Game_play* play);
void My_Room_Actor_draw(Actor* actor, Game_play* play);
My_Room_actor* aMR_Room(void);  // the manager in clip slot 32, or null
Game_play* aMR_Play(void);      // the play scene the manager lives in, or null
s32 aMR_CheckRoomOwner(s32 player_no, void*, void*);
void aMR_AllFurnitureDestruct(My_Room_actor* room);
void aMR_ClearChangeSwitchFlag(void);
void aMR_SaveWaltzTempo2(void);
void aMR_SaveWaltzTempo(void);
Na_rhythm_info* aMR_NowSceneWaltzTempo(void);
void aMR_GetSavedWaltzTempo(void);
void aMR_SetMelodyData(void);
u8* aMR_GetMelodyData(void);
void aMR_ThrowItem_FurnitureLock(void);
void aMR_ThrowItem_FurnitureUnlock(void);
s32 aMR_lock_camera_shutter(s32 label, Game_play* play);
s32 aMR_unlock_camera_shutter(s32 label, Game_play* play);
void aMR_InitVar(s32 label, Game_play* play);
s32 aMR_EndComm(s32 label, Game_play* play);
aMR_contact* aMR_GetContactInfoLayer1(void);
// cockroaches and surprise
void aMR_GokiInfoCt(My_Room_actor* room, Game_play* play);
s32 aMR_MakeIndoorGoki(const xyz_t* point, s16 arg, s16 angle, Game_play* play);
s32 aMR_RandomMakeIndoorGoki(s16 arg, Game_play* play);
s32 aMR_MakeGokiburi(const xyz_t* point, Game_play* play, s16 arg);
void aMR_GokiInfoDt(My_Room_actor* room);
void aMR_CheckFtrAndGoki(My_Room_actor* room, Ftr_record* piece, Game_play* play);
s32 aMR_CheckFtrAndGoki2(const aMR_corner* corners, const xyz_t* point);
s32 aMR_CheckDannaKill(const xyz_t* point);
void aMR_SetSurprise(My_Room_actor* room, s16 kind);
void aMR_RequestPlayerBikkuri(My_Room_actor* room, Game_play* play);

// ---- records, banks and conversions
const Ftr_profile* aMR_GetFurnitureProfile(s32 index);
s32 aMR_GetSceneFurnitureMax(void);
void aMR_SecureFurnitureRam(void);
void aMR_SecureFurnitureBank(My_Room_actor* room);
void aMR_FreeFurnitureRam(My_Room_actor* room);
void aMR_InitFurnitureWork(void);
void aMR_InitFurnitureBankTable(void);
void aMR_MakeFurnitureActor(My_Room_actor* room, Game_play* play, s32 layer);
s32 aMR_MakeOneFurniture(My_Room_actor* room, u16 item, Game_play* play, s32 ux, s32 uz, s32 layer);
s32 aMR_FurnitureCt(Ftr_record* piece, Game_play* play, s32 ux, s32 uz, u16 item, s32 slot, s16 state, s16 layer,
                    s16 placed_now);
Item_no* aMR_GetLayerTopFg(s32 layer);
u8* aMR_GetLayerPlaceTable(s32 layer);
void aMR_SetInfoFurnitureTable(s32 shape, s32 unit, u8 value, s32 layer);
// Needs the shape as well as the unit, because a piece of two units or two by two is not centred
// on a single unit. aMR_Wpos2PlaceNumber goes the other way and must be given the same shape.
void aMR_UnitNumber2Position(xyz_t* out, s32 shape, s32 ux, s32 uz);
s32 aMR_Wpos2PlaceNumber(s32* ux, s32* uz, s32 shape, f32 wx, f32 wz);
s32 aMR_Direct2PlussUnit(s32* ux, s32* uz, s32 direction);
s32 aMR_GetTypeBPlaceInfo(s32* x, s32* z, s32* x2, s32* z2, s32 shape, f32 wx, f32 wz);
s32 aMR_UnitNum2FtrItemNoFtrID(u16* item, s32* slot, s32 ux, s32 uz, s32 layer);
s32 aMR_ftrID2Wpos(xyz_t* out, s32 slot);
s32 aMR_CheckFurnitureBankExist(s32 index);
s32 aMR_GetFtrBankID(s32 index);
u8* aMR_BankNo2BankAddress(s32 bank);
// Takes only the furniture index, so two pieces of one kind get the same address. Data written
// there for one piece is seen by the other.
u8* aMR_FtrNo2BankAddress(s32 index);
// There are 1304 kinds but at most 100 banks, so a room with 100 different kinds loaded leaves
// nothing for one more. The search can fail, and its result has to be tested before a load.
s32 aMR_SearchFurnitureBankVacancy(void);
s32 aMR_SearchFreeFurnitureBankIdx(void);
s32 aMR_GetFurnitureBank(s32 index, Game_play* play, u16 item);
s32 aMR_GetFurnitureBank2(s32 index, Game_play* play, u16 item);
s32 aMR_DmaFurniture_Common(s32 index, u16 item, u8* bank, s32 bank_no);
void aMR_DeleteFurnitureBank(s32 index);
void aMR_RedmaFtrBank(void);
s32 aMR_SearchFreeFurnitureActorNumber(void);
s32 aMR_CountFurniture(void);
s32 aMR_CountAppointFurniture(s32 index);
void aMR_PlussWeight(My_Room_actor* room, Ftr_record* piece);
void aMR_MinusWeight(My_Room_actor* room, Ftr_record* piece);
s32 aMR_WeightPossible(My_Room_actor* room, s32 shape);
s32 aMR_GetFurnitureUnit(u16 item);
s32 aMR_CorrespondFurniture(u16 a, u16 b);
u16 aMR_FurnitureFg_to_FurnitureFgWithDirect(u16 item, s32 direction);
s32 aMR_check_valid_furniture(u16 item);
u8 aMR_GetLayerSetInfo(s32 index);
s32 aMR_IsFurnitureItem(u16 item);
s16 aMR_AngleS(f32 degrees);
bool aMR_InShop(void);

// ---- contact and collision
void aMR_RewriteFactorInfo(Game_play* play);
// Writes through faces without being told a length. The caller must supply the full set, as the
// four corners of a record do.
void aMR_MakeFurnitureCollisionData(aMR_corner* faces, const Ftr_record* piece);
void aMR_AllContactCheck(My_Room_actor* room, aMR_contact* c0, aMR_contact* c1, Actor* player);
void aMR_ContactRange(aMR_contact* c, const f32* start, const f32* end, const f32* point, f32 margin);
s32 aMR_GroundFlat(const xyz_t* pos);
// Writes the units a piece covers to out. A two by two shape covers four, so the array must have
// room for four entries whatever shape is expected.
s32 aMR_GetFurniturePoccessUnitNo(s32* out, s32 ux, s32 uz, s32 shape);
s32 aMR_PosType2FurniturePoccessUnitNo(s32* out, const xyz_t* pos, s32 shape);
s32 aMR_JudgeFurnitureMove(s32 shape, s32 unit);
void aMR_GetFtrShape4Position(xyz_t* out, const Ftr_record* piece);
void aMR_GetFtrShapeCenter(xyz_t* out, const Ftr_record* piece);
void aMR_GetDust4Position(xyz_t* out, xyz_t* centre, const Ftr_record* piece);
s16 aMR_GetDustAngle(const xyz_t* offset);
void aMR_MoveShapeCenter(Ftr_record* piece);
void aMR_SetNicePos(xyz_t* out, const f32* start, const f32* end, const aMR_contact* c, s32 mode, const xyz_t* player);
void aMR_GetPlayerLookAtUnit(s32* ux, s32* uz, s16 angle, s32 k);
s32 aMR_FtrColCheck(f32 x, f32 z, f32 r);
Ftr_record* aMR_Wpos2FtrInfo(u8* sit_kind, u16* flags, s32 layer, const xyz_t* pos);
f32 aMR_GetDistXZ(const xyz_t* a, const xyz_t* b);
f32 aMR_PointDist2(const xyz_t* a, const xyz_t* b);
s32 aMR_Norm2DirectName(const f32* normal);
s32 aMR_GetPlayerDirect(const f32* normal);
s32 aMR_SearchContactPartName(s32 direct, f32 angle_y);
// Changes v in place, and takes radians, whereas aMR_AngleS takes degrees. A quarter turn is about
// 1.5708 here and 90 there.
void aMR_RotateY(f32* v, f32 radians);
s32 aMR_JudgeStickFull(s32 dir);
s32 aMR_Get3dDirectStatus(s32 dir);
s32 aMR_3DStickNuetral(void);

// ---- kept items, switches, Wobblets and music
s32 aMR_GetItemCountInFurniture(const Ftr_record* piece);
void aMR_TidyItemInFurniture(Ftr_record* piece);
s32 aMR_ItemPutInFurniture(Ftr_record* piece, u16 item);
void aMR_MakeItemDataInFurniture(void);
void aMR_KeepItem2Fg(Ftr_record* piece);
u8* aMR_GetBitSwitchTable(s32 layer, My_Room_actor* room);
u8* aMR_GetHaniwaStepSaveData(s32 layer, My_Room_actor* room);
void aMR_GetSwitchBit(Ftr_record* piece, s16 placed_now, My_Room_actor* room);
void aMR_OperateSwitchBit(Ftr_record* piece);
void aMR_ClearBitSwitch(Ftr_record* piece);
void aMR_SaveSwitchData(My_Room_actor* room);
void aMR_ClearSwitchSaveData(My_Room_actor* room);
void aMR_SetSwitchStepData(Ftr_record* piece, s16 placed_now, My_Room_actor* room);
// Works on a kind, not a piece: the argument is a furniture index. Passing a slot number compiles
// and affects the wrong furniture.
void aMR_SameFurnitureSwitchOFF(s32 index);
s32 aMR_CountFriendFurniture(Ftr_record* piece, u8 mode);
void aMR_InitHaniwaOnTable(My_Room_actor* room);
s32 aMR_GetHaniwaSwitchVac(My_Room_actor* room);
s32 aMR_TidyHaniwaOnTable(My_Room_actor* room, s32 i);
s32 aMR_HaniwaOffReport(My_Room_actor* room, s32 slot);
void aMR_ClearHaniwaSwitch(My_Room_actor* room, Ftr_record* piece);
void aMR_HaniwaSwitchOn(My_Room_actor* room, Ftr_record* piece);
void aMR_GetHaniwaStep(Ftr_record* piece, s16 placed_now, s32* counter, My_Room_actor* room);
void aMR_SaveHaniwaStepData(My_Room_actor* room);
void aMR_MiniDiskCommonCt(Ftr_record* piece, s16 placed_now);
void aMR_MiniDiskCommonDt(Ftr_record* piece, My_Room_actor* room);
void aMR_MiniDiskCommonMove(Ftr_record* piece, My_Room_actor* room, f32 a, f32 b);
void aMR_RadioCommonCt(Ftr_record* piece);
void aMR_RadioCommonDt(Ftr_record* piece, My_Room_actor* room);
void aMR_RadioCommonMove(Ftr_record* piece, My_Room_actor* room);
s32 aMR_RadioBgmNow(void);
void aMR_ReserveBgm(My_Room_actor* room, s32 music, Ftr_record* piece, s16 wait);
void aMR_ReserveDefaultBgm(My_Room_actor* room, Ftr_record* piece);
void aMR_ChangeMDBgm(My_Room_actor* room, Ftr_record* piece);
void aMR_AllMDSwitchOff(void);
void aMR_OneMDSwitchOn_TheOtherSwitchOff(Ftr_record* piece);
void aMR_OneMDFurnitureSwitchOn(void);
void aMR_DeleteMusicWhichMusicBoxDontHave(void);
void aMR_SetMDIslandNPC(void);
s32 aMR_SongMusicNo(u16 song);
void aMR_OpenCloseCommonMove(Ftr_record* piece, My_Room_actor* room, Game_play* play, f32 s, f32 e);
void aMR_CallSitDownOngenPosSE(const xyz_t* pos);
void aMR_SoundMelody(Ftr_record* piece, s32 instrument);

// ---- placing and picking up
s32 aMR_JudgeBreedNewFurniture(Game_play* play, u16 index, s32* ux, s32* uz, u16* direct, s32* square,
                               s32* on_base);
s32 aMR_CheckPlaceSituation(s32 p, s32 u, s32 index, s32 d);
s32 aMR_ReserveFurniture(Game_play* play, u16 index, s32 slot, s32 ux, s32 uz, u16 d, s32 square, s32 layer);
u16 aMR_GetBirthFurniture(s32 index, s32 d);
s32 aMR_SetFurniture2FG(Ftr_record* piece, s32 write, f32 x, f32 z);
u16 aMR_GetSaveAngle(u16 item, f32 degrees);
u16 aMR_SearchPickupFurniture(u16 found, Game_play* play);
s32 aMR_JudgePickUpCommon(u16* out, My_Room_actor* room, s32 slot, u16 item, u16 found);
void aMR_PreparePickingUpFurniture(s32 slot, My_Room_actor* room);
void aMR_Furniture2ItemBag(Game_play* play);
s32 aMR_SetLeaf(const xyz_t* pos, f32 scale);
s32 aMR_Ftr2Leaf(void);
void aMR_LeafStartPos(xyz_t* out);
s32 aMR_PickupFtrLayer(void);
void aMR_LeafPickuped(void);
void aMR_DrawLeaf(My_Room_actor* room, Game_play* play);
void aMR_FtrID2ExtinguishFurniture(s32 slot);
// The item debug screen's removal of the piece in front of the player, on a
// new press of the D-pad's down button; nothing without a room or play.
void aMR_ExtinguishFurniture_Debug(My_Room_actor* room, Game_play* play);
void aMR_DeleteFurniture_Pemrick(Game_play* play);
u8 aMR_JudgePlayerAction(xyz_t* a, xyz_t* b, s32 slot);
void aMR_PlayerMoveFurniture(s32 slot, const xyz_t* pos);
s32 aMR_JudgePlace2ndLayer(s32 ux, s32 uz);
s32 aMR_ItemNo2IconNo(u16 item);
Gfx* aMR_IconNo2Gfx1(s32 icon);
Gfx* aMR_IconNo2Gfx2(s32 icon);
// Six icons with two display lists each, numbered 0 to 5. An icon number from aMR_ItemNo2IconNo
// has to be in that range before it selects a row.
extern Gfx* aMR_icon_display_data[6][2];

// ---- state machine
void aMR_FurnitureMoveFunction(My_Room_actor* room, Game_play* play);
void aMR_HouseOwnerMove(My_Room_actor* room, Game_play* play);
void aMR_HouseOtherMove(My_Room_actor* room, Game_play* play);
void aMR_PreparePlayerAction(My_Room_actor* room, Game_play* play);
void aMR_CheckControllerNeutral(My_Room_actor* room, Game_play* play);
void aMR_SetReserveFurniture(My_Room_actor* room, Game_play* play);
s32 aMR_CheckReserveFlag(My_Room_actor* room, u8 value);
f32 aMR_GetEllipseSpeed(f32 now, f32 target, f32 top, f32 half);
void aMR_SetCleanUpFtrSE(const xyz_t* pos);
void aMR_MakeClockInfo(My_Room_actor* room, Game_play* play);
s32 aMR_Fname2ConpoIndex(s32 name);
void aMR_InitDummyKeyAnime(My_Room_actor* room);

// ---- action input, message machine and riders (their own parts)
void aMR_MngFtrContactAction(My_Room_actor* room, Game_play* play);
void aMR_SetFtrDemoMsg(My_Room_actor* room, Game_play* play);
void aMR_MessageControl(My_Room_actor* room, Game_play* play);
void aMR_GetItemPosOnMovingFurniture(My_Room_actor* room, Ftr_record* piece);
void aMR_RequestItemToUnFitFurniture(My_Room_actor* room);

// ---- riders on moving pieces
s32 aMR_RequestItemToFitFurniture(My_Room_actor* room, Ftr_record* carrier);
void aMR_RegistItemToFitFurniture(My_Room_actor* room, const xyz_t* offset, s32 slot, Item_no* unit, s16 angle);
// Where the facings of the items on furniture tops are read and kept.
extern s16 (*aMR_goods_angle_get)(s32 unit_z, s32 unit_x, s32 layer);
extern void (*aMR_goods_angle_set)(s32 unit_z, s32 unit_x, s32 layer, s16 angle);

// ---- the player's hold, sit and lie-down requests (the player library's by default)
struct aMR_player_requests {
    s32 (*hold)(Game_play* play, s32 slot, s32 direction, const xyz_t* pos);
    void (*sitdown)(Game_play* play, s32 direction, const xyz_t* pos, s32 index);
    void (*lie_bed)(Game_play* play, s32 level, const xyz_t* pos, s32 head_level, s32 index);
};
// One set of pointers for the whole program. A replacement stays in force until someone puts the
// former entries back, so a test has to restore them.
extern aMR_player_requests aMR_player_req;

// ---- action input
void aMR_ManageMoveBottun(My_Room_actor* room, Game_play* play, aMR_contact* c0, aMR_contact* c1);
void aMR_MngPullDirectTimer(My_Room_actor* room, const aMR_contact* c, Actor* player, Game_play* play);
void aMR_MngPushDirectTimer(My_Room_actor* room, const aMR_contact* c, Actor* player, Game_play* play);
s32 aMR_JudgeDemoStart(My_Room_actor* room, aMR_contact* c0, Game_play* play, Actor* player);
s32 aMR_FtrIdx2ChangeFtrSwitch(My_Room_actor* room, s32 slot);
void aMR_RequestForceOpenDemo(My_Room_actor* room);
void aMR_SetOpenFtrDemoData(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c);
void aMR_SetMDFtrDemoData(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c);
s32 aMR_CheckDiaryOnMe(const Ftr_record* piece, Game_play* play);
s32 aMR_CheckHikidashi(const Ftr_record* piece, Actor* player, const aMR_contact* c);
s32 aMR_GetPlayerRoomIdx(void);
s32 aMR_PullDirect2PushDirect(s32 d);
// Puts an item chosen in the inventory into a piece; when the piece has no
// room for it, the item goes back into the pockets. 1 when it went in.
s32 aMR_ItemPutInFurnitureOrReturn(Ftr_record* piece, u16 item);

// ---- push, pull and turn
// The root-motion skeleton of pushing and pulling and its stop, push and
// pull animations, which the disc fills; an animation is played only when it
// fits the skeleton (else none: the piece steps to its place at once).
extern cKF_Skeleton_R cKF_bs_r_furniture_stop;
extern cKF_Animation_R cKF_ba_r_furniture_stop;
extern cKF_Animation_R cKF_ba_r_furniture_push;
extern cKF_Animation_R cKF_ba_r_furniture_pull;
// Can return null when the animation does not fit, so test the result before starting to play it.
cKF_Animation_R* aMR_MoveAnimation(cKF_Animation_R* animation);
void aMR_PlacePullFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play);
void aMR_PlacePushFurniture(My_Room_actor* room, aMR_contact* c, const xyz_t* player_pos, Actor* player,
                            Game_play* play);
void aMR_PlaceKurukuruFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play);
s32 aMR_CheckPullPlayerObstacle(My_Room_actor* room, const aMR_contact* c, Actor* player);
s32 aMR_CheckPullPlayerObstacle2(My_Room_actor* room, const aMR_contact* c, Actor* player);
s32 aMR_CheckSlidePullJudgeType(const Ftr_record* piece, const aMR_contact* c);
void aMR_GetPullSlip(xyz_t* pos2, const xyz_t* end, s32 d);
s32 aMR_DecideKurukuruDirect(My_Room_actor* room, Ftr_record* piece, s32 d);
void aMR_SetTargetAngle(Ftr_record* piece, s32 state);
void aMR_ResetFurnitureType(Ftr_record* piece, s32 d, f32 ratio);
void aMR_TypeChangeByRotate(Ftr_record* piece, s32 state);
// Fills units with the squares a turn would sweep. aMR_SearchCompleteObstacle and
// aMR_SearchFrictionObstacle only read that list, so it has to be filled first and for the same
// shape, state and base unit.
void aMR_GetRotateForbidData(s32* units, s32 shape, s32 state, s32 bx, s32 bz, s32 friction);
s32 aMR_SearchCompleteObstacle(const s32* units, s32 player_unit);
s32 aMR_SearchFrictionObstacle(const s32* units);
s32 aMR_RotatePermission(Ftr_record* piece, s32 state, s32 player_unit);
s32 aMR_SearchNextSituation(const Ftr_record* piece);
void aMR_SetPullMoveAnime(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c);
void aMR_SetPushMoveAnime(My_Room_actor* room, Ftr_record* piece, const aMR_contact* c);
void aMR_SetMoveSE(My_Room_actor* room, Ftr_record* piece);
void aMR_SetRotateSE(Ftr_record* piece);
void aMR_SetBubu(Actor* player, My_Room_actor* room, Game_play* play, s16* flag);
s32 aMR_GokiburiPos_Common(xyz_t* out, const Ftr_record* piece, const xyz_t* player, s32 mode);
void aMR_GokiburiPos_Pull(const Ftr_record* piece, const xyz_t* player, Game_play* play);
void aMR_GokiburiPos_Push(const Ftr_record* piece, const xyz_t* player, Game_play* play);
void aMR_GokiburiPos_Rotate(const Ftr_record* piece, const xyz_t* player, Game_play* play);

// ---- seats and beds
void aMR_SitDownFurniture(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play);
void aMR_JudgeGoToBed(My_Room_actor* room, aMR_contact* c, Actor* player, Game_play* play);
s32 aMR_CheckBedUnderfoot(const aMR_contact* c, Actor* player);
s32 aMR_GetPillowSidePos(xyz_t* out1, xyz_t* out2, const Ftr_record* piece, s32 used);
s32 aMR_GetUnderfootSidePos(xyz_t* out1, xyz_t* out2, const Ftr_record* piece, s32 used);
s32 aMR_GetBedHeadDirect(const Ftr_record* piece);
s32 aMR_ConvertDirectLevel(s32 index);
void aMR_GetBedTurnPos(xyz_t* pos, s32 direction);
s32 aMR_GetBedAction(Actor* player, s32 direction);
// ---- message machine and 8-bit game starts
#define aMR_MSG_STATE_NUM 63
// The demo, player and scene services the machine asks; tests put fakes here.
struct aMR_msg_services {
    s32 (*request)(s32 kind, Actor* actor, void (*setup)(Actor*));
    s32 (*check)(s32 kind, Actor* actor);
    s32 (*check_demo)(void);
    s32 (*close_furniture)(Game_play* play);
    // Takes the game as s16, while aMR_RequestStartEmu and emu_game use s32. A number above 32767
    // would change its value on the way.
    s32 (*goto_emu)(Game_play* play, s16 game);
    // The caller owns the names buffer and passes its capacity; the number found comes back
    // through count. Read the names only up to that count.
    s32 (*titles)(s32* count, char* names, s32 capacity);  // the memory card's disk games
    s32 (*internal_load)(void);   // the built-in games' shared save, before a start
    s32 (*external_check)(void);  // a disk game's own save, before a start
    s32 (*internal_save)(void);
    s32 (*external_save)(void);
};
extern aMR_msg_services aMR_msg_svc;
// The state is meant to lie below aMR_MSG_STATE_NUM, so 62 is the last one. A new state needs the
// number raised and an answer here.
s32 aMR_GetMessageNum(s32 state, My_Room_actor* room);
void aMR_speak_set(Actor* actor);
void aMR_report_set(Actor* actor);
const u8* aMR_GetNameString(My_Room_actor* room, s32 i);
void aMR_SetMemoryCardGameIndex(My_Room_actor* room, s32 i);
void aMR_ReportDisplayMemoryGameSelectCount(My_Room_actor* room, s32 n);
s32 aMR_GetCardRuvexCount(My_Room_actor* room, Game_play* play);
void aMR_SetEmulatorStartMessage(My_Room_actor* room, s32 mode, Game_play* play);
s32 aMR_GetMusicCountInMusicBox(void);
void aMR_DeleteDirectedMD(My_Room_actor* room);
void aMR_RequestStartEmu(My_Room_actor* room, Ftr_record* piece, s32 game, s32 program);
void aMR_RequestStartEmu_MemoryC(My_Room_actor* room, Ftr_record* piece, s32 game, Game_play* play);
void aMR_RuvexEmuCommonMove(Ftr_record* piece, My_Room_actor* room, Game_play* play, s32 game, s32 program);
void aMR_FreeCardGameNames(My_Room_actor* room);

// ---- drawing
void aMR_DrawFurniture(My_Room_actor* room, Game_play* play, s32 mode, s32 index);
void aMR_DrawOneFurniture(Ftr_record* piece, My_Room_actor* room, Game_play* play, s32 riding);
s32 aMR_GetAlphaEdge(s32 index);
s32 aMR_DrawSelkorMode(s32 index);
s32 aMR_GetFitNo(My_Room_actor* room, const Ftr_record* piece);
Ftr_record* aMR_GetParentFactor(const Ftr_record* piece, My_Room_actor* room);
s32 aMR_GetParentAngleOffset(const Ftr_record* piece, My_Room_actor* room);

// ---- port hooks
s32 aMR_PC_FurnitureMax(void);
s32 aMR_PC_RoomQuiet(My_Room_actor* room, Game_play* play);
void aMR_PC_KeepState(My_Room_actor* room, Game_play* play);
void aMR_PC_SyncRoom(My_Room_actor* room, Game_play* play);
// Writes the items kept in pieces into a copy of the town's save data.
void aMR_PC_StorageIntoCopy(u8* image, u32 size);
// The items of the record layer rebuilt as construction does.
void aMR_RebuildPieces(My_Room_actor* room, Game_play* play);
