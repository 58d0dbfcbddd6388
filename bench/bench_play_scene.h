// A play scene with no field, for benchmarks of the game's menus: the game's
// arenas, its graph and matrix stack, a player whose 15 pockets hold items,
// and the submenu set up; frame() steps and draws the submenu as the play
// scene does.
#pragma once

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"

namespace pi_bench {

struct PlayScene {
    std::unique_ptr<Game_play> play = std::make_unique<Game_play>();
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 20);

    PlayScene() {
        std::memset(play.get(), 0, sizeof(Game_play));
        brevik_InitArena(arena.data(), static_cast<u32>(arena.size()));
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        common_data_init();
        common_data.now_private = &common_data.save.save.private_info[0];
        Private_info* priv = common_data.now_private;
        for (int i = 0; i < 15; i++) priv->pockets[i] = static_cast<u16>(0x2200 + i);
        priv->money = 12345;
        play->menu_cloth_bank = -1;
        mSM_submenu_ovlptr_init(play.get());
        mSM_submenu_ct(&play->submenu);
    }
    ~PlayScene() {
        mSM_submenu_ovlptr_cleanup(&play->submenu);
        brevik_CleanupArena();
        gamePT = nullptr;
    }

    void frame() {
        graph_setup_double_buffer(&graph_class);
        Submenu* submenu = &play->submenu;
        mSM_submenu_ctrl(play.get());
        mSM_submenu_move(submenu);
        if (submenu->process_status == 2) {
            submenu->process_status = 3;
        } else if (submenu->process_status == 1) {
            submenu->process_status = 2;
        }
        mSM_submenu_draw(submenu, play.get());
    }
};

}  // namespace pi_bench
