// The root of every message map, and command dispatch through the maps.

#include "platform/MessageMap.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, HandlerKind::End, {.command = nullptr}}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code)
{
    // The class's own entries come first, so a derived class takes over a command of its base.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->kind != HandlerKind::End;
             ++entry) {
            if (entry->kind == HandlerKind::Command && entry->message == WM_COMMAND &&
                entry->code == code && entry->id == id) {
                (this->*entry->handler.command)();
                return TRUE;
            }
        }
    }
    return FALSE;
}
