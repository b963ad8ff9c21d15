#pragma once
#include "engine/core/Asset.h"
#include "framework/inventory/Recipe.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/InventorySettings.h"

#include <memory>
#include <vector>

namespace Vask {

class ActionListAsset;

/// Item and document definitions (manager asset).
class InventoryManager : public Engine::Asset {
    ENGINE_TYPE(InventoryManager)
public:
    std::vector<InvItem> items;
    std::vector<InvBin> bins;
    std::vector<InvVar> invVars;
    std::shared_ptr<ActionListAsset> unhandledCombine;
    std::shared_ptr<ActionListAsset> unhandledHotspot;
    std::shared_ptr<ActionListAsset> unhandledGive;
    /// Crafting recipes.
    std::vector<Recipe> recipes;
    bool passUnhandledHotspotAsParameter = false;
    /// IDs of documents carried from the start.
    std::vector<int> documentsOnStart;
    /// Item-handling settings as older inventory assets carried them; start-up moves them onto the settings
    /// asset, where they are read from.
    InventorySettings settings;

    /// The definition with that id, or null.
    const InvItem* GetItem(int id) const;
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
