#pragma once
// The one header through which the plot engine reaches the drawing surface and the window
// layer.

#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Types.h"
