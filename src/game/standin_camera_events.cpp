// The camera, demo and event-manager services that the game uses, until
// they are built. Weak, so their own definitions replace them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "actor_neighbours.h"
#include "m_common_data.h"
#include <cstring>

#define STANDIN __attribute__((weak))

// ---- the camera, the demo queue and the event scheduler of the play scene ----
// The camera looks at the player from a fixed offset, or at the door
// position when there is no player; no demo ever runs.
#include "m_play.h"
#include "m_view.h"
#include "play_neighbours.h"
#include "sys_math3d.h"

STANDIN void Init_Camera2(Game_play* play) {
    Camera2& camera = play->camera;
    std::memset(&camera, 0, sizeof(camera));
    camera.main_index = CAMERA2_MODE_NORMAL;
    camera.requested_index = CAMERA2_MODE_NONE;
    camera.normal_index[0] = camera.normal_index[1] = 1;
    camera.normal_state = 4096;
}
STANDIN void Camera2_ClearActorTalking_Cull(Game_play*) {}
STANDIN void Camera2_process(Game_play* play) {
    xyz_t center = {0.0f, 0.0f, 0.0f};
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        center = player->world.position;
    } else {
        center.x = common_data.door_data.pos[0];
        center.y = common_data.door_data.pos[1];
        center.z = common_data.door_data.pos[2];
    }
    xyz_t eye = {center.x, center.y + 180.0f, center.z + 260.0f};
    const xyz_t up = {0.0f, 1.0f, 0.0f};
    setLookAtView(&play->view, &eye, &center, &up);
    setPerspectiveView(&play->view, 30.0f, 30.0f, 3200.0f);
    // The record tells the camera's readers what the view was given.
    Camera2& camera = play->camera;
    camera.now = {eye, center, 30.0f, 30.0f, 3200.0f};
    camera.target = camera.now;
    camera.up = up;
    camera.mic = center;
    camera.angle_y = atans_table(center.z - eye.z, center.x - eye.x);
    camera.frame_counter++;
}
STANDIN void Camera2_draw(Game_play*) {}
// The sound listener stays at the origin.
STANDIN xyz_t* Camera2_getMicPos_p(Game*) {
    static xyz_t mic = {0.0f, 0.0f, 0.0f};
    return &mic;
}
// The order table is kept; mDemo_Init clears it.
#include "m_demo.h"
static u16 standin_demo_order[mDemo_ORDER_ROWS][mDemo_ORDER_COLS];
STANDIN void mDemo_Init(Game_play*) { std::memset(standin_demo_order, 0, sizeof(standin_demo_order)); }
STANDIN s32 mDemo_Request(s32, Actor*, void (*)(Actor*)) { return 0; }
STANDIN s32 mDemo_Check(s32, Actor*) { return 0; }
STANDIN Actor* mDemo_Get_talk_actor(void) { return nullptr; }
STANDIN void mDemo_Set_OrderValue(s32 row, s32 col, u16 value) {
    if (row >= 0 && row < mDemo_ORDER_ROWS && col >= 0 && col < mDemo_ORDER_COLS) standin_demo_order[row][col] = value;
}
STANDIN u16 mDemo_Get_OrderValue(s32 row, s32 col) {
    if (row < 0 || row >= mDemo_ORDER_ROWS || col < 0 || col >= mDemo_ORDER_COLS) return 0;
    return standin_demo_order[row][col];
}
STANDIN void mDemo_Main(Game_play*) {}
STANDIN void mDemo_stock_clear(void) {}
STANDIN s32 mDemo_CheckDemo(void) { return 0; }


// The camera's talk culling: no camera mode hides anything yet.
STANDIN s32 Camera2_CheckCullingMode(void) { return 0; }
STANDIN s32 Camera2_CheckEnterCullingArea(f32, f32, f32) { return 0; }
// No running event has a layout map.
STANDIN s32 mEvMN_GetEventTypeMap(void) { return -1; }
STANDIN s32 mEvMN_GetMapIdx(s32) { return -1; }
// The play camera's centre and heading as the effects read them.
STANDIN xyz_t* Camera2_getCenterPos_p(Game* game) { return &reinterpret_cast<Game_play*>(game)->camera.now.center; }
STANDIN s16 getCamera2AngleY(Game* game) { return reinterpret_cast<Game_play*>(game)->camera.angle_y; }
// ---- the event manager: no structures or event NPCs are placed yet ----
#include "sdk/os.h"
STANDIN void mEvMN_run(Game_play_event*) {}
STANDIN void mEvMN_finish(Game_play_event*) {}
STANDIN void gohome_mask_start(void) { OSReport("event: the masked visitor would come today\n"); }
