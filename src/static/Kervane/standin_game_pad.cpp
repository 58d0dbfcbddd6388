// The framework's game pad while it is not built: no buttons.
#include "Kervane/ZUtility/ZUTGamePad.h"

ZUTGamePad::ZUTGamePad(s32 port) : mPort(port), mButton(0), mTrigger(0) {}

ZUTGamePad::~ZUTGamePad() {}

void ZUTGamePad::read() {}

void ZUTGamePad::checkResetCallback(OSTime heldTime) { (void)heldTime; }
