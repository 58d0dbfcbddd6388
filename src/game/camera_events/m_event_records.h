// Saved records of the event calendar, the masked cat and the returning
// villager, as they lie in the town's save data.
#pragma once
#include "camera_events/m_event_records_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

