/*
 * Finds item definitions by id and passes the asset's fields to a visitor.
 */
#include "framework/inventory/InventoryManager.h"

#include "framework/actions/ActionListAsset.h"

namespace Vask {

// The first definition wins if ids repeat. The pointer leads into items, so it must not be kept
// across changes to that vector.
const InvItem* InventoryManager::GetItem(int id) const
{
    for (const InvItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

void InventoryManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("items", items);
    v.Field("bins", bins);
    v.Field("invVars", invVars);
    v.Field("unhandledCombine", unhandledCombine);
    v.Field("unhandledHotspot", unhandledHotspot);
    v.Field("unhandledGive", unhandledGive);
    v.Field("recipes", recipes);
    v.Field("passUnhandledHotspotAsParameter", passUnhandledHotspotAsParameter);
    v.Field("documentsOnStart", documentsOnStart);
    v.Field("settings", settings);
}

} // namespace Vask
