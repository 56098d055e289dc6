#pragma once
// The program's resource table: its dialog templates, the string table, the icon and the
// version block, as constant data the layer looks up by id.

#include "platform/Resources.h"

// The table is constant-initialised, so it is complete before any constructor runs, even that
// of the application object, which hands it to the layer.
const ResourceTable& TrazelResources();
