#pragma once
// A crafting recipe: the items that go into the crafting slots and the item they make.
#include "engine/core/Serialize.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class ActionListAsset;

/// What happens once a recipe's item is made. Values are stored in data.
enum class OnCreateRecipe { JustMoveToInventory = 0, SelectItem = 1, RunActionList = 2 };

/// One item a recipe needs.
class Ingredient {
public:
    int itemID = 0;
    /// Units needed (counted items); a slot holding more keeps the rest.
    int amount = 1;
    /// The crafting slot it must sit in, from 0 (only with useSpecificSlots).
    int slotNumber = 0;

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("itemID", itemID);
        v.Field("amount", amount);
        v.Field("slotNumber", slotNumber);
    }
};

class Recipe {
public:
    int id = 0;
    std::string label;
    std::vector<Ingredient> ingredients;
    /// The item made.
    int resultID = 0;
    /// Each ingredient must sit in its own slot; otherwise any slot will do.
    bool useSpecificSlots = false;
    /// Made as soon as the slots hold the ingredients; otherwise when the result slot is clicked.
    bool autoCreate = false;
    OnCreateRecipe onCreateRecipe = OnCreateRecipe::JustMoveToInventory;
    std::shared_ptr<ActionListAsset> actionListOnCreate;

    void VisitFields(Engine::FieldVisitor& v);
};

} // namespace Vask
