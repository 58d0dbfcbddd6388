// A player for the buildings' door tests on the structure bench: the
// player record with its door-walk request slot and its door-label query
// answered here, so that a test sets where the player stands, faces and
// walks and reads which door walk a building asked for.
#pragma once
#include "structure_bench.h"

#include "camera_events/m_demo.h"
#include "graphics/m_disc_store.h"
#include "player/m_player.h"

#include <initializer_list>
#include <vector>

namespace building_rig {

struct DoorWalk {
    xyz_t pos;
    s16 angle;
    s32 type;
    void* label;
};

inline std::vector<DoorWalk>& door_walks() {
    static std::vector<DoorWalk> walks;
    return walks;
}
inline s32& door_walk_accept() {
    static s32 accept = 1;
    return accept;
}
inline void*& door_label() {
    static void* label = nullptr;
    return label;
}

inline s32 fake_door_request(Game_play*, const Player_request_pass* pass, s32) {
    door_walks().push_back({{pass->floats[0], pass->floats[1], pass->floats[2]},
                            (s16)pass->values[0],
                            pass->values[1],
                            nullptr});
    return door_walk_accept();
}
inline Door_data* fake_door_label(Game_play*) { return static_cast<Door_data*>(door_label()); }
inline Door_data* fake_none(Game_play*) { return nullptr; }

// The main index of an ordinary walk: not a door, intro or return action.
constexpr s32 kWalking = 2;

class BuildingBench : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        manager();
        mDemo_Init(play());
        door_walks().clear();
        door_walk_accept() = 1;
        door_label() = nullptr;
    }
    void TearDown() override {
        mDemo_Init(play());
        common_data.player_present = 0;
        door_label() = nullptr;
        StructureBench::TearDown();
    }
    // The player at a place, facing and walking a way.
    Player_actor* player(xyz_t at, s16 facing = 0, s16 heading = 0, f32 speed = 0.0f) {
        if (player_ == nullptr) {
            add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
            player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 0.0f, 0.0f));
            for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(fake_none);
            player_->entry_table[13] = reinterpret_cast<Player_entry>(fake_door_request);
            player_->entry_table[36] = reinterpret_cast<Player_entry>(fake_door_label);
        }
        common_data.player_present = 1;
        player_->main_index = kWalking;
        player_->actor.world.position = at;
        player_->actor.shape_info.rot.y = facing;
        player_->actor.world.angle.y = heading;
        player_->actor.speed = speed;
        return player_;
    }
    void move(Structure_actor* s) { s->actor.move(&s->actor, play()); }
    void frames(Structure_actor* s, s32 n) {
        for (s32 i = 0; i < n; i++) move(s);
    }
    // The message of the talk demo chosen from this frame's requests, or -1.
    s32 chosen_talk(Actor* owner) {
        mDemo_frame(play());
        const mDemo_Info* info = mDemo_Get_info();
        const s32 msg = (info->state != mDemo_STATE_NONE && info->owner == owner && info->kind == mDemo_TYPE_TALK)
                            ? info->msg_num
                            : -1;
        mDemo_Init(play());
        return msg;
    }
    Player_actor* player_ = nullptr;
};

// The models led into their shapes, as a map's leads make them (see
// BranchModels).
inline std::vector<const Gfx*>& branch_models() {
    static std::vector<const Gfx*> models;
    return models;
}

// The plain building shapes an actor's draw calls, in shape order, in the
// opaque, the translucent and the ground lists: called directly, or through
// a model made a branch into one.
inline std::vector<s32> shapes_drawn(Actor* a, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* const bufs[4] = {gfx_buf_opaque(g), gfx_buf_translucent(g), gfx_buf_bg(g), gfx_buf_shadow(g)};
    const Gfx* starts[4];
    for (s32 i = 0; i < 4; i++) starts[i] = THA_GA_getHeadPtr(bufs[i]);
    a->draw(a, play);
    std::vector<Gfx> drawn;
    for (s32 i = 0; i < 4; i++) {
        const std::vector<Gfx> r = structure_bench::records(starts[i], bufs[i]);
        drawn.insert(drawn.end(), r.begin(), r.end());
    }
    std::vector<s32> out;
    for (s32 shape = 0; shape < aSTR_SHAPE_NUM; shape++) {
        for (const Gfx& c : drawn) {
            if (c.w0 != 0xDE000000u) continue;
            u64 target = c.w1;
            for (const Gfx* m : branch_models()) {
                if (target == gfx_addr(m) && m[0].w0 == 0xDE010000u) target = m[0].w1;
            }
            if (target == gfx_addr(aSTR_shape_model[shape])) {
                out.push_back(shape);
                break;
            }
        }
    }
    return out;
}
inline std::vector<s32> shapes_drawn(Structure_actor* s, Game_play* play) { return shapes_drawn(&s->actor, play); }

// The joints the disc gives a shape's skeletons: the root and the body,
// and for the buildings whose draws hang a part on a later joint as many
// bare joints after the body as reach it (the mailbox's flag on joint 3 of
// 6, the cottages' windows on joint 6 of 7, the moon-viewing bench's seat
// on joint 7 of 8); the player's house wears its body on joint 2 of 3.
inline s32 plain_joint_count(s32 shape) {
    switch (shape) {
    case aSTR_SHAPE_MY_HOUSE:
        return 3;
    case aSTR_SHAPE_MAILBOX:
        return 6;
    case aSTR_SHAPE_COTTAGE_MY:
    case aSTR_SHAPE_COTTAGE_NPC:
        return 7;
    case aSTR_SHAPE_MOON_STAND:
        return 8;
    default:
        return 2;
    }
}

// The shape whose joint table a skeleton points at, or -1.
inline s32 shape_of(const cKF_Skeleton_R* skeleton) {
    for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) {
        if (skeleton->joint_table == aSTR_shape_joints[i]) return i;
    }
    return -1;
}

// Fills every plain shape as the disc does: each shape's own skeleton and
// the given game-named skeletons their shape's joints with the body drawn,
// each shape's root with the body as its one child and the body with the
// joints after it as its children; all put back when done.
class FilledShapes {
public:
    explicit FilledShapes(std::initializer_list<cKF_Skeleton_R*> named = {}) : named_(named) {
        for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) {
            skeletons_[i] = aSTR_shape_skeleton[i];
            for (s32 j = 0; j < aSTR_SHAPE_JOINTS; j++) joints_[i][j] = aSTR_shape_joints[i][j];
            fill(&aSTR_shape_skeleton[i], i);
            aSTR_shape_joints[i][0].child_count = 1;
            aSTR_shape_joints[i][1].child_count = (u8)(plain_joint_count(i) - 2);
        }
        for (cKF_Skeleton_R* k : named_) {
            unfilled_.push_back(*k);
            fill(k, shape_of(k));
        }
    }
    ~FilledShapes() {
        for (s32 i = 0; i < aSTR_SHAPE_NUM; i++) {
            aSTR_shape_skeleton[i] = skeletons_[i];
            for (s32 j = 0; j < aSTR_SHAPE_JOINTS; j++) aSTR_shape_joints[i][j] = joints_[i][j];
        }
        for (size_t i = 0; i < named_.size(); i++) *named_[i] = unfilled_[i];
    }
    FilledShapes(const FilledShapes&) = delete;
    FilledShapes& operator=(const FilledShapes&) = delete;

private:
    // The mailbox draws its post and its flag (its joint 3 wears it).
    static void fill(cKF_Skeleton_R* skeleton, s32 shape) {
        skeleton->num_joints = (u8)(shape < 0 ? 2 : plain_joint_count(shape));
        skeleton->num_dl_joints = shape == aSTR_SHAPE_MAILBOX ? 2 : 1;
    }
    std::vector<cKF_Skeleton_R*> named_;
    std::vector<cKF_Skeleton_R> unfilled_;
    cKF_Skeleton_R skeletons_[aSTR_SHAPE_NUM];
    cKF_Joint_R joints_[aSTR_SHAPE_NUM][aSTR_SHAPE_JOINTS];
};

// Fills a skeleton that wears a plain shape as the disc does (two joints,
// the body drawn) and the shape's root, and puts both back when done.
class FilledShape {
public:
    FilledShape(cKF_Skeleton_R* skeleton, s32 shape)
        : skeleton_(skeleton), unfilled_(*skeleton), root_(aSTR_shape_joints[shape][0]), shape_(shape) {
        skeleton->num_joints = 2;
        skeleton->num_dl_joints = 1;
        aSTR_shape_joints[shape][0].child_count = 1;
    }
    ~FilledShape() {
        *skeleton_ = unfilled_;
        aSTR_shape_joints[shape_][0] = root_;
    }
    FilledShape(const FilledShape&) = delete;
    FilledShape& operator=(const FilledShape&) = delete;

private:
    cKF_Skeleton_R* skeleton_;
    cKF_Skeleton_R unfilled_;
    cKF_Joint_R root_;
    s32 shape_;
};

// Leads models into plain shapes as a relocation map's leads do (their
// first command a branch into the shape), and ends them again when done.
class BranchModels {
public:
    struct Lead {
        Gfx* model;
        s32 shape;
    };
    explicit BranchModels(std::initializer_list<Lead> leads) : leads_(leads) {
        for (const Lead& l : leads_) {
            l.model[0] = Gfx{0xDE010000u, gfx_addr(aSTR_shape_model[l.shape])};
            branch_models().push_back(l.model);
        }
    }
    ~BranchModels() {
        for (const Lead& l : leads_) l.model[0] = Gfx{0xDF000000u, 0};
        branch_models().clear();
    }
    BranchModels(const BranchModels&) = delete;
    BranchModels& operator=(const BranchModels&) = delete;

private:
    std::vector<Lead> leads_;
};

// Every list an actor's draw calls, in the opaque, translucent, ground
// and shadow lists, in that order.
inline std::vector<u64> lists_called(Actor* a, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* const bufs[4] = {gfx_buf_opaque(g), gfx_buf_translucent(g), gfx_buf_bg(g), gfx_buf_shadow(g)};
    const Gfx* starts[4];
    for (s32 i = 0; i < 4; i++) starts[i] = THA_GA_getHeadPtr(bufs[i]);
    a->draw(a, play);
    std::vector<u64> out;
    for (s32 i = 0; i < 4; i++) {
        for (const Gfx& c : structure_bench::records(starts[i], bufs[i])) {
            if (c.w0 == 0xDE000000u) out.push_back(c.w1);
        }
    }
    return out;
}
inline std::vector<u64> lists_called(Structure_actor* s, Game_play* play) { return lists_called(&s->actor, play); }
inline bool calls(const std::vector<u64>& called, const void* list) {
    for (u64 c : called) {
        if (c == gfx_addr(list)) return true;
    }
    return false;
}

// A skeleton the data gives whole, as the disc gives it: `joints` joints in
// a chain from the root at the end of the store of joint tables (clear of
// whatever a map placed), joint 1 wearing `body`; put back when done.
class StoreSkeleton {
public:
    StoreSkeleton(cKF_Skeleton_R* skeleton, s32 joints, Gfx* body)
        : skeleton_(skeleton), kept_(*skeleton), table_(disc_joint_store + DISC_JOINT_STORE - aSTR_JOINT_MAX) {
        for (s32 j = 0; j < aSTR_JOINT_MAX; j++) kept_joints_[j] = table_[j];
        for (s32 j = 0; j < joints; j++) {
            table_[j] = cKF_Joint_R{j == 1 ? body : nullptr, static_cast<u8>(j + 1 < joints ? 1 : 0), 0, {0, 0, 0}};
        }
        skeleton->num_joints = static_cast<u8>(joints);
        skeleton->num_dl_joints = body != nullptr ? 1 : 0;
        skeleton->joint_table = table_;
    }
    ~StoreSkeleton() {
        *skeleton_ = kept_;
        for (s32 j = 0; j < aSTR_JOINT_MAX; j++) table_[j] = kept_joints_[j];
    }
    StoreSkeleton(const StoreSkeleton&) = delete;
    StoreSkeleton& operator=(const StoreSkeleton&) = delete;

private:
    cKF_Skeleton_R* skeleton_;
    cKF_Skeleton_R kept_;
    cKF_Joint_R* table_;
    cKF_Joint_R kept_joints_[aSTR_JOINT_MAX];
};

}  // namespace building_rig
