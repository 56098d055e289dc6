#pragma once
// The application's resources: dialog templates, the string table, icons and the version
// block. The program hands its table to the layer once (AfxSetResourceTable); the layer finds
// templates, strings and icons in it by id.

#include <cstdint>
#include <span>

#include "platform/DialogTemplate.h"
#include "platform/Types.h"

// A square picture in 16 colours: `pixels` holds size * size indices into `palette`; index
// `transparentIndex` (or -1 for none) is not drawn.
struct IconImage {
    int size;
    const COLORREF* palette;  // 16 entries
    const std::uint8_t* pixels;
    int transparentIndex;
};

struct IconResource {
    UINT id;
    IconImage large;  // 32 x 32
    IconImage small;  // 16 x 16
};

struct StringResource {
    UINT id;
    const char* text;
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    const char* fileVersionText;
    const char* productVersionText;
    const char* productName;
    const char* internalName;
    const char* originalFilename;
    const char* stringBlock;  // language and code page, e.g. "040904b0"
};

struct ResourceTable {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource* const> icons;
    const VersionInfo* version;
};

void AfxSetResourceTable(const ResourceTable* table);
const ResourceTable* AfxGetResourceTable();
const DialogTemplate* FindDialogTemplate(UINT id);
// Null when the table has no such string.
const char* FindStringResource(UINT id);
const IconResource* FindIconResource(UINT id);
