#include "ac_merchant.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_shop.h"

aMRC_result aMRC_sell(u16 item, u32 cond, u32 price) {
    Private_info* me = common_data.now_private;
    if (me == nullptr) return aMRC_NO_POCKET;
    const s32 slot = mPr_GetPossessionItemIdx(me, 0);
    if (slot < 0) return aMRC_NO_POCKET;
    if (!mSP_money_check(price) || !mSP_get_sell_price(price)) return aMRC_NO_MONEY;
    mPr_SetPossessionItem(me, slot, item, cond);
    return aMRC_SOLD;
}

bool aMRC_pay_from_wallet(u32 price) {
    Private_info* me = common_data.now_private;
    if (me == nullptr || me->money < price) return false;
    me->money -= price;
    return true;
}

HandOverItem_clip* aMRC_hand_over(void) { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }

void aMRC_set_number_str(s32 slot, u32 value, s32 width) {
    u8 buf[16];
    if (width < 1) width = 1;
    if (width > static_cast<s32>(sizeof buf)) width = static_cast<s32>(sizeof buf);
    mFont_UnintToString(buf, width, value, width, 0, 0, 0);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), slot, buf, width);
}

u32 aMRC_sunday_price(void) { return Save_Get(kabu_price_schedule).price[0]; }
