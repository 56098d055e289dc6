#pragma once
// The program's icon IDR_MAINICON: one 32 x 32 and one 16 x 16 picture in 16 colours.

#include "platform/Resources.h"

extern const IconResource kMainIcon;
