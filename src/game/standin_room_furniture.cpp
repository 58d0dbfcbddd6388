// The room furniture manager's services that the field model uses, until
// the manager is built: every known furniture number has a valid profile.
// Weak, so its own definitions replace them.
#include "m_field_conv.h"

__attribute__((weak)) s32 aMR_check_valid_furniture(Item_no item) {
    s32 kind = item >> 12;
    return (kind == 1 || kind == 3) && !mNT_check_unknown(item);
}
