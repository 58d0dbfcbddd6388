// What the port asks of the game's matrix stack: whether it exists yet
// (after the first game frame). The menus and the updater wait for it before
// drawing over the game.
#pragma once

bool pc_matrix_ready(void);
