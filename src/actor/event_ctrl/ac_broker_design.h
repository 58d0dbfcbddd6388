// The design broker: the control of the broker's tent room. It lays the
// three goods of the broker's saved record on the tent floor and answers,
// through clip slot 38, which good lies on a floor unit and the report of a
// sale (the good leaves the floor and its record entry).
#pragma once
#include "actors/m_actor.h"
#include "player_records/m_personal_id.h"
#include "services/lb_rtc.h"

#define aBRD_PROFILE_ID 232
#define aBRD_EVENT 75
#define CLIP_BROKER_DESIGN 38
#define aBRD_NONE 0xFFFF
#define aBRD_EMPTY_FLOOR 0x0000  // what a sold good leaves on its unit
enum { aBRD_GOODS_NUM = 3, aBRD_BUYER_NUM = 2 };

// The broker's part of the saved special event.
struct Broker_record {
    Personal_id buyer[aBRD_BUYER_NUM];  // the first two buyers
    lbRTC_time end;                     // the sale's end
    s32 goods_sold;                     // 0-3; 3 ends the sale
    u16 bought[aBRD_BUYER_NUM];         // what the two buyers bought
    u16 goods[aBRD_GOODS_NUM];          // on sale; 0 none
};
static_assert(__builtin_offsetof(Broker_record, end) == 32, "sale end");
static_assert(__builtin_offsetof(Broker_record, goods_sold) == 40, "goods sold");
static_assert(__builtin_offsetof(Broker_record, bought) == 44, "buyers' goods");
static_assert(__builtin_offsetof(Broker_record, goods) == 48, "goods on sale");
static_assert(sizeof(Broker_record) <= 60, "fits the special event's data");

// The record in the saved special event.
Broker_record* aBRD_record(void);

// The floor units of the three goods.
extern const u8 aBRD_good_ux[aBRD_GOODS_NUM];
extern const u8 aBRD_good_uz[aBRD_GOODS_NUM];

struct Broker_Design_clip {
    // The furniture on the floor unit, aBRD_NONE for none or off the floor.
    u16 (*unit_to_item_proc)(s32 ux, s32 uz);
    // The good on the unit is sold: off the floor and out of the record.
    void (*sales_report_proc)(s32 ux, s32 uz);
};

struct Broker_Design_actor {
    Actor actor;
    Broker_Design_clip clip;
};

u16 aBRD_unit_to_item(s32 ux, s32 uz);
void aBRD_sales_report(s32 ux, s32 uz);

extern Actor_profile actor_profile_232;
