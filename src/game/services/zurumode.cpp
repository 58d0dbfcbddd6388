// Zuru mode: the debug level and the key check on controller 2 that
// switches it.
//
// The sequence (controller 2, game button bits), eleven inputs:
//   1. hold L and R, then press Z;
//   2. D-pad up;  3. C down;  4. C up;  5. D-pad down;  6. D-pad left;
//   7. C left;  8. C right;  9. D-pad right;
//  10. A and B, together or one after the other in either order;
//  11. START.
// After inputs 1, 3, 5, 7 and 9 every button must be let go before the next
// one. Any other press starts over. Completing it toggles the switch.
//
// The PC's controller read does not run the check, so the level stays 0 in
// a run; the pad manager's console path and the fault hook would run it.
#include "m_debug.h"

#include "Kervane/ZCWrap.h"
#include "Kervane/kervwrap.h"
#include "frame/boot.h"
#include "frame/padmgr.h"
#include "sdk/os.h"

s32 zurumode_flag = 0;
u8 zurumode_initialized = 0;
zuruKeyCheck zuru_keycheck;
static void (*zurumode_onFaultCallback)(u16 buttons) = nullptr;

#define Z_A 0x8000
#define Z_B 0x4000
#define Z_Z 0x2000
#define Z_START 0x1000
#define Z_DU 0x0800
#define Z_DD 0x0400
#define Z_DL 0x0200
#define Z_DR 0x0100
#define Z_L 0x0020
#define Z_R 0x0010
#define Z_CU 0x0008
#define Z_CD 0x0004
#define Z_CL 0x0002
#define Z_CR 0x0001

// Inputs 2-9 and 11; input 1 is the chord, input 10 the pair.
static const u16 zuru_singles[ZURU_SEQUENCE_STEPS] = {0, Z_DU, Z_CD, Z_CU, Z_DD, Z_DL, Z_CL, Z_CR, Z_DR, 0, Z_START};
#define ZURU_CHORD_HELD (Z_L | Z_R)
#define ZURU_CHORD_PRESS Z_Z
#define ZURU_PAIR (Z_A | Z_B)

void zurucheck_init(zuruKeyCheck* check) {
    check->step = 0;
    check->release_pending = 0;
    check->prev_buttons = 0;
    check->pair_half = 0;
    check->switch_on = 0;
}

// Whether the press completes input number step (0-based); a split pair
// records its first half and waits.
static bool judge(zuruKeyCheck* check, u16 buttons, u16 pressed, bool* half) {
    *half = false;
    switch (check->step) {
    case 0: return pressed == ZURU_CHORD_PRESS && (buttons & ZURU_CHORD_HELD) == ZURU_CHORD_HELD;
    case 9:
        if (pressed == ZURU_PAIR) return true;
        if (check->pair_half == 0 && (pressed == Z_A || pressed == Z_B)) {
            check->pair_half = pressed == Z_A ? 1 : 2;
            *half = true;
            return false;
        }
        if (check->pair_half != 0 && pressed == (check->pair_half == 1 ? Z_B : Z_A)) return true;
        return false;
    default: return pressed == zuru_singles[check->step];
    }
}

u8 zurucheck_key_check(zuruKeyCheck* check, u16 buttons) {
    const u16 pressed = buttons & static_cast<u16>(~check->prev_buttons);
    check->prev_buttons = buttons;
    if (buttons == 0 && check->release_pending) {
        check->release_pending = 0;
        return check->switch_on;
    }
    if (pressed == 0) return check->switch_on;
    if (check->release_pending) {
        check->step = 0;
        check->release_pending = 0;
        check->pair_half = 0;
    }
    bool half = false;
    if (!judge(check, buttons, pressed, &half)) {
        if (!half) {
            check->step = 0;
            check->pair_half = 0;
        }
        return check->switch_on;
    }
    check->pair_half = 0;
    const u8 done = check->step;
    check->step++;
    if (check->step >= ZURU_SEQUENCE_STEPS) {
        check->switch_on ^= 1;
        check->step = 0;
        check->release_pending = 0;
    } else if (done == 0 || done == 2 || done == 4 || done == 6 || done == 8) {
        check->release_pending = 1;
    }
    return check->switch_on;
}

s32 zurumode_update(void) {
    const u32 flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    const s32 old = zurumode_flag;
    zurumode_flag = ((flags & BOOT_FLAG_ZURUMODE) && (flags & BOOT_FLAG_DEBUG_DISPLAY)) ? 2 : 0;
    if (zurumode_flag != old) {
        OSReport("zurumode_flag が %d から %d に変更されました\n", old, zurumode_flag);
        if (zurumode_flag == 0) {
            ZC_ZUTAssertion_changeDevice(2);
            ZC_ZUTDbPrint_setVisible(ZC_ZUTDbPrint_getManager(), 0);
        } else if (flags & (BOOT_FLAG_ASSERT_SHOWN | BOOT_FLAG_ZURUMODE)) {
            ZC_ZUTAssertion_changeDevice(3);
            ZC_ZUTDbPrint_setVisible(ZC_ZUTDbPrint_getManager(), 1);
        }
    }
    return zurumode_flag;
}

void zurumode_callback(void* mgr) {
    padmgr* pm = static_cast<padmgr*>(mgr);
    zurucheck_key_check(&zuru_keycheck, static_cast<u16>(pm->raw[1].button));
    u32& flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    const bool on = (flags & BOOT_FLAG_PROCBAR) || ((flags & BOOT_FLAG_ASSERT_SHOWN) && padmgr_isConnectedController(1)) ||
                    zuru_keycheck.switch_on;
    if (on) {
        flags |= BOOT_FLAG_ZURUMODE;
    } else {
        flags &= ~static_cast<u32>(BOOT_FLAG_ZURUMODE);
    }
    if ((flags & BOOT_FLAG_PROCBAR) && zuru_keycheck.step != 0 && !zuru_keycheck.switch_on) {
        ZW_ZUTReport(60, 90, 1, "ZURU %d/%d", zuru_keycheck.step, zuru_keycheck.release_pending);
    }
    zurumode_update();
}

void zurumode_onFault(u16 buttons) {
    if (!zurumode_initialized) return;
    zurucheck_key_check(&zuru_keycheck, buttons);
    u32& flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    if (zuru_keycheck.switch_on) {
        flags |= BOOT_FLAG_ZURUMODE;
    } else {
        flags &= ~static_cast<u32>(BOOT_FLAG_ZURUMODE);
    }
    zurumode_update();
}

void zurumode_init(void) {
    zurumode_flag = 0;
    zurucheck_init(&zuru_keycheck);
    zuru_keycheck.switch_on = (osAppNMIBuffer[NMI_FLAGS_WORD] & BOOT_FLAG_ZURUMODE) ? 1 : 0;
    padmgr_class.read_callback = zurumode_callback;
    padmgr_class.read_callback_param = &padmgr_class;
    zurumode_update();
    zurumode_onFaultCallback = zurumode_onFault;
    zurumode_initialized = 1;
}

void zurumode_cleanup(void) {
    zurumode_initialized = 0;
    zurumode_onFaultCallback = nullptr;
    if (padmgr_class.read_callback == zurumode_callback && padmgr_class.read_callback_param == &padmgr_class) {
        padmgr_class.read_callback = nullptr;
        padmgr_class.read_callback_param = nullptr;
    }
    zurumode_flag = 0;
}
