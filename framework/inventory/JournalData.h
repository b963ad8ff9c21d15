#pragma once
// A container in the scene: items kept apart from the player's inventory, taken out or put in by actions
// and by the container's menu.
#include "engine/core/Component.h"

#include <vector>

namespace Vask {

/// One entry of a container: an item, how many, and the entry's own ID.
struct ContainerItem {
    /// The inventory item's ID.
    int linkedID = 0;
    int count = 1;
    /// The entry's ID, unique within the container.
    int id = 0;
    void VisitFields(Engine::FieldVisitor& v);
};

class JournalData : public Engine::Component {
    ENGINE_TYPE(JournalData)
public:
    std::vector<ContainerItem> items;

    /// Units of item `itemID` held (0 when none).
    int GetCount(int itemID) const;
    /// Puts `amount` units of an item in (one entry per item).
    void Add(int itemID, int amount);
    /// Takes up to `amount` units of an item out; the units actually removed.
    int Remove(int itemID, int amount);
    void RemoveAll() { items.clear(); }
    /// Opens the container: the player's input holds it as the active container.
    void Interact();

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    int NextEntryID() const;
};

} // namespace Vask
