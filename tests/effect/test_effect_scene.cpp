// The effect test scene shared by every effect test of this program.
#include "effect_scene.h"
#include "pc_mp_world_hooks.h"

// The multiplayer layer is told of every positional one-shot sound; this
// program listens in its place.
void pc_mp_fx_sound(u16 sound, const xyz_t* pos) { effect_test::sounds().push_back({sound, *pos}); }

// Held sounds are logged, then reach the sound layer as they would.
extern "C" {
// The linker's wrap option sends calls of sAdo_OngenPos to the __wrap_ name and keeps the original
// under __real_. The names hold the mangled signature, so a change to the parameter types must be
// repeated here, and extern "C" keeps them from being mangled again.
void __real__Z13sAdo_OngenPosihPK5xyz_t(s32 id, u8 num, const xyz_t* pos);
void __wrap__Z13sAdo_OngenPosihPK5xyz_t(s32 id, u8 num, const xyz_t* pos) {
    effect_test::held_sounds().push_back({id, num});
    __real__Z13sAdo_OngenPosihPK5xyz_t(id, num, pos);
}
}

namespace effect_test {

// The logs are built on first use and live until the program ends, which is why SetUp has to empty
// them for each test.
std::vector<Request>& requests() {
    static std::vector<Request> log;
    return log;
}
std::vector<Sound>& sounds() {
    static std::vector<Sound> log;
    return log;
}
std::vector<HeldSound>& held_sounds() {
    static std::vector<HeldSound> log;
    return log;
}

namespace {
// The make function that was in the clip before the recorder took its place; while null, requests
// are only logged.
decltype(Effect_clip::effect_make_proc) forward_make = nullptr;
void recorder(s32 kind, xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 a, s16 b) {
    // Logged before it is forwarded, so requests made while an effect is being created come after
    // the one that caused them.
    requests().push_back({kind, pos, prio, angle, item, a, b});
    if (forward_make != nullptr) forward_make(kind, pos, prio, angle, game, item, a, b);
}
// Copies the commands written so far, from the start of the buffer to its write position. The copy
// stays valid after new buffers are set up.
std::vector<Cmd> read_back(THA_GA* buf) {
    std::vector<Cmd> out;
    for (const Gfx* g = reinterpret_cast<const Gfx*>(buf->tha.start); g < reinterpret_cast<const Gfx*>(buf->tha.head);
         g++)
        out.push_back({static_cast<u32>(g->w0), g->w1});
    return out;
}
}  // namespace

// Builds a fresh play state at noon, in summer, with weather 0, and puts back the globals the
// effects read, so that tests do not depend on their order.
void EffectScene::SetUp() {
    requests().clear();
    sounds().clear();
    held_sounds().clear();
    play_ = std::make_unique<Game_play>();
    std::memset(play_.get(), 0, sizeof(Game_play));
    // The arena must have its memory before THA_ct is given the pointer.
    state_arena_.assign(kStateArenaSize, 0);
    THA_ct(&play_->game.tha, state_arena_.data(), kStateArenaSize);
    play_->game.graph = &graph_class;
    graph_setup_double_buffer(&graph_class);
    new_Matrix(&play_->game);
    gamePT = &play_->game;
    clip_clear();
    Global_light_ct(&play_->global_light);
    MtxF_clear(&play_->projection_view_mtx);
    MtxF_clear(&play_->billboard_mtxf);
    _MtxF_to_Mtx(&play_->billboard_mtxf, &billboard_);
    play_->billboard_mtx = &billboard_;
    season(mTM_SEASON_SUMMER);
    term(6);
    weather(0);
    scene(0);
    time_of_day(12 * 3600);
    // A fixed seed makes effects that use random numbers repeat from run to run.
    sqrand(1);
    sou_scene_mode = 0;  // sounds reach the recorder, not the engine
    std::memset(&eEC_ctrl_work, 0, sizeof(eEC_ctrl_work));
}

void EffectScene::TearDown() {
    // Runs only if a control is still there, and before gamePT is dropped, since the destructor is
    // handed the play state.
    if (control_) destroy();
    clip_clear();
    gamePT = nullptr;
    sou_scene_mode = 0;
    weather(0);
    scene(0);
}

void EffectScene::camera(s16 heading, xyz_t centre, xyz_t eye) {
    play_->camera.angle_y = heading;
    play_->camera.now.center = centre;
    play_->camera.now.eye = eye;
}

// Starts from a zeroed actor and sets the facing in both the world angle and the shape rotation,
// then makes it the head of the player list.
void EffectScene::place_player(xyz_t pos, s16 facing) {
    std::memset(&player_, 0, sizeof(player_));
    player_.id = 0;
    player_.part = ACTOR_PART_PLAYER;
    player_.world.position = pos;
    player_.world.angle.y = facing;
    player_.shape_info.rot.y = facing;
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player_;
    player_present_ = true;
}

void EffectScene::remove_player() {
    play_->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
    player_present_ = false;
}

Effect_Control* EffectScene::build(xyz_t pos) {
    control_ = std::make_unique<Effect_Control>();
    std::memset(control_.get(), 0, sizeof(Effect_Control));
    control_->actor.id = 33;
    control_->actor.world.position = pos;
    // The id and position are in place before the constructor runs.
    eEC_actor_ct(&control_->actor, play());
    return control_.get();
}

void EffectScene::destroy() {
    // The destructor needs the control, so the memory is released only afterwards.
    eEC_actor_dt(&control_->actor, play());
    control_.reset();
}

// Call it once per clip, when the clip already holds its real make function. A second call would
// save the recorder as its own target, and it would then call itself without end.
void EffectScene::record_requests() {
    Effect_clip* clip = eEC_clip();
    forward_make = clip->effect_make_proc;
    clip->effect_make_proc = recorder;
}

void EffectScene::new_buffers() { graph_setup_double_buffer(&graph_class); }
void EffectScene::move() { eEC_actor_move(&control_->actor, play()); }
void EffectScene::draw() { eEC_actor_draw(&control_->actor, play()); }
// New buffers come first, so the readers return this frame's commands alone. The counter goes up
// last, so the first frame runs with it at 0.
void EffectScene::frame() {
    new_buffers();
    move();
    draw();
    play_->frame_counter++;
}

std::vector<Cmd> EffectScene::opaque() const { return read_back(gfx_buf_opaque(&graph_class)); }
std::vector<Cmd> EffectScene::translucent() const { return read_back(gfx_buf_translucent(&graph_class)); }
std::vector<Cmd> EffectScene::shadow() const { return read_back(gfx_buf_shadow(&graph_class)); }
std::vector<Cmd> EffectScene::background() const { return read_back(gfx_buf_bg(&graph_class)); }

}  // namespace effect_test
