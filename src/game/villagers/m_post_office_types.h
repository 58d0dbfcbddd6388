// The records and constants of m_post_office.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "villagers/m_mail_types.h"
#include "save/m_save_counts.h"

#define mPO_KEEP_MAIL_NUM 5

// The post office record of the town save image (1,324 bytes).
struct Post_office {
    u16 keep_mail_sum;     // letters kept for players
    u16 other_mail_sum;    // letters for villagers and the museum since the last delivery
    u16 keep_mail_houses;  // bit n: a kept letter waits for house n
    u16 pad_6;
    Mail keep_mail[mPO_KEEP_MAIL_NUM];
    Mail leaflet;
    Mail event_leaflet;  // letter_kind names its event: 2 or 3
    u16 pad_1310;
    u16 leaflet_done;        // bit n: house n had the leaflet or has no owner
    u16 event_leaflet_done;  // the same for the event leaflet
    lbRTC_time next_delivery;
};
static_assert(sizeof(Post_office) == 1324, "post office record size");
static_assert(__builtin_offsetof(Post_office, keep_mail) == 8, "kept letters");
static_assert(__builtin_offsetof(Post_office, leaflet) == 938, "leaflet");
static_assert(__builtin_offsetof(Post_office, event_leaflet) == 1124, "event leaflet");
static_assert(__builtin_offsetof(Post_office, leaflet_done) == 1312, "leaflet done bits");
static_assert(__builtin_offsetof(Post_office, event_leaflet_done) == 1314, "event leaflet done bits");
static_assert(__builtin_offsetof(Post_office, next_delivery) == 1316, "next delivery");

struct Game;
struct Game_play;
struct Personal_id;

enum { mPO_RECEIPT_MAIL = 0, mPO_RECEIPT_LEAFLET = 1, mPO_RECEIPT_EVENT_LEAFLET = 2 };
// The carrier NPC and the post office building's field-item name.
#define mPO_POST_MAN_NPC 0xD011
#define mPO_POST_OFFICE_FG 0x5808
