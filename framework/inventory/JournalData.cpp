/*
 * Keeps a container's contents as entries of an item id, a count and an entry id, and can make
 * itself the player input's active container.
 */
#include "framework/inventory/JournalData.h"

#include "engine/core/Serialize.h"
#include "framework/core/KickStarter.h"
#include "framework/input/PlayerInput.h"

#include <algorithm>

namespace Vask {

void ContainerItem::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("linkedID", linkedID);
    v.Field("count", count);
    v.Field("id", id);
}

void JournalData::VisitFields(Engine::FieldVisitor& v) { v.Field("items", items); }

int JournalData::GetCount(int itemID) const
{
    int n = 0;
    for (const ContainerItem& item : items)
        if (item.linkedID == itemID)
            n += item.count;
    return n;
}

// One above the highest entry id, or 0 when empty: ids 0 and 3 give 4, so gaps are not refilled.
int JournalData::NextEntryID() const
{
    int id = 0;
    for (const ContainerItem& item : items)
        id = std::max(id, item.id + 1);
    return id;
}

void JournalData::Add(int itemID, int amount)
{
    if (amount < 1)
        return;
    for (ContainerItem& item : items)
        if (item.linkedID == itemID) {
            item.count += amount;
            return;
        }
    items.push_back({.linkedID = itemID, .count = amount, .id = NextEntryID()});
}

// Takes from matching entries in order and returns the amount really removed. With entries of 2
// and 3, removing 4 empties the first and leaves 1 in the second; asking for 9 returns 5.
int JournalData::Remove(int itemID, int amount)
{
    int removed = 0;
    for (ContainerItem& item : items) {
        if (item.linkedID != itemID || removed >= amount)
            continue;
        int take = std::min(item.count, amount - removed);
        item.count -= take;
        removed += take;
    }
    // Emptied entries go after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(items, [](const ContainerItem& item) { return item.count <= 0; });
    return removed;
}

void JournalData::Interact()
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->activeContainer = this;
}

} // namespace Vask
