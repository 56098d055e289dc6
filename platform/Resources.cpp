// The application's resource table and the look-ups in it.

#include "platform/Resources.h"

namespace {

// Set once at start-up by the program; read-only after that.
const ResourceTable* g_resourceTable = nullptr;

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive every look-up; with null, all three
// finders return null.
void AfxSetResourceTable(const ResourceTable* table) { g_resourceTable = table; }

const ResourceTable* AfxGetResourceTable() { return g_resourceTable; }

// Scans in table order, so the first of two templates with the same id wins.
const DialogTemplate* FindDialogTemplate(UINT id)
{
    if (!g_resourceTable)
        return nullptr;
    for (const DialogTemplate* dialog : g_resourceTable->dialogs) {
        // Null slots in the table are skipped.
        if (dialog && dialog->id == id)
            return dialog;
    }
    return nullptr;
}

// The text stays the table's own. An entry whose text is null looks the same as a missing id.
const char* FindStringResource(UINT id)
{
    if (!g_resourceTable)
        return nullptr;
    for (const StringResource& entry : g_resourceTable->strings) {
        if (entry.id == id)
            return entry.text;
    }
    return nullptr;
}

const IconResource* FindIconResource(UINT id)
{
    if (!g_resourceTable)
        return nullptr;
    for (const IconResource* icon : g_resourceTable->icons) {
        // One id covers both the large and the small image.
        if (icon && icon->id == id)
            return icon;
    }
    return nullptr;
}
