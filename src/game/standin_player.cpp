// The player core's one query the actor layer makes, until the player core
// is built.
#include "actor_neighbours.h"
#include "m_play.h"

__attribute__((weak)) Actor* get_player_actor_withoutCheck(Game_play* play) {
    return play->actor_info.list[ACTOR_PART_PLAYER].head;
}
