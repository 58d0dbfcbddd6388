// The game's one global record and its initialisation.
#include "m_common_data.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "save/m_flashrom_types.h"

Common_data common_data;

// The tailor sisters' talk marks of a run live with the sisters; they go
// with the rest of the run-time record.
void aNNW_clear_talk_flags(void);

void common_data_reinit(void) {
    const u8 connected = common_data.controller_connected;
    std::memset(&common_data, 0, sizeof(common_data));
    common_data.fade_in_wipe_type = COMMON_DATA_WIPE_NONE;
    common_data.field_not_ready = 1;
    common_data.last_scene_no = -1;
    common_data.profile_no_a = COMMON_DATA_PROFILE_NONE;
    common_data.profile_no_b = COMMON_DATA_PROFILE_NONE;
    common_data.controller_connected = connected;
    mFRm_ClearSaveCheckData(&Save_Get(save_check));
    aNNW_clear_talk_flags();
}

void common_data_init(void) { common_data_reinit(); }

void common_data_clear(void) { clip_clear(); }
