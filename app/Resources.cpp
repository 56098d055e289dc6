// The program's resource table. Everything here is constant data (addresses of other files'
// constant objects included), so the table exists before any constructor runs.

#include "app/Resources.h"

#include "app/GraphTemplate.h"
#include "app/Icon.h"
#include "app/ResourceIds.h"
#include "app/Templates.h"

namespace {

constexpr const DialogTemplate* kDialogs[] = {
    &kAboutTemplate,
    &kMainTemplate,
    &kGraphTemplate,
    &kPreferencesTemplate,
};

constexpr StringResource kStrings[] = {
    {IDS_ABOUT, "&About Trazel..."},
    {IDS_PREFERENCES, "P&references...\tCtrl+P"},
    // After a tab, the key, as desktop menus show it.
    {IDS_COPY_PICTURE, "Copy &Picture\tCtrl+C"},
    {IDS_SAVE_PICTURE, "&Save Picture As...\tCtrl+S"},
    {IDS_FOLLOW_FILE, "&Follow File"},
};

constexpr const IconResource* kIcons[] = {
    &kMainIcon,
};

constexpr VersionInfo kVersion = {
    {1, 0, 0, 1},         {1, 0, 0, 1}, "1, 0, 0, 1", "1, 0, 0, 1",
    "Trazel Application", "Trazel",     "Trazel.EXE", "040904b0",
};

constinit const ResourceTable kTable = {
    kDialogs,
    kStrings,
    kIcons,
    &kVersion,
};

}  // namespace

const ResourceTable& TrazelResources() { return kTable; }
