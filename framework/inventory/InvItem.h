#pragma once
// Item definitions, and the copies of them that a player carries.
#include "engine/core/Serialize.h"
#include "framework/variables/GVar.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {

class ActionListAsset;

/// One word of a use-this-on-that hotspot label.
class HotspotPrefix {
public:
    std::string label;
    int lineID = -1;
    void VisitFields(Engine::FieldVisitor& v);
};

/// An extra interaction of an item, chosen by cursor icon.
class InvInteraction {
public:
    std::shared_ptr<ActionListAsset> actionList;
    /// Cursor icon id.
    int icon = -1;
    void VisitFields(Engine::FieldVisitor& v);
};

/// An item category.
class InvBin {
public:
    std::string label;
    int id = 0;
    void VisitFields(Engine::FieldVisitor& v);
};

/// An item property: a variable, optionally limited to items of some categories.
class InvVar : public GVar {
public:
    bool limitToCategories = false;
    std::vector<int> categoryIDs;
    /// The property applies to items of category `binID`.
    bool AppliesTo(int binID) const;
    void VisitFields(Engine::FieldVisitor& v);
};

/// An inventory item definition, and (as a copy) an item that the player carries.
class InvItem {
public:
    std::string label;
    int id = 0;
    std::string altLabel;
    bool carryOnStart = false;
    bool carryOnStartNotDefault = false;
    int carryOnStartID = 0;
    std::vector<InvVar> vars;
    bool canCarryMultiple = false;
    int count = 1;
    bool useSeparateSlots = false;
    bool selectSingle = false;
    /// Texture resource names of the normal, hovered and selected icons.
    std::string tex;
    std::string activeTex;
    std::string selectedTex;
    /// Object template that stands for the item in a scene.
    std::string linkedTemplate;
    /// Texture resource name of the cursor shown while selected.
    std::string cursorIcon;
    int lineID = -1;
    int useIconID = 0;
    int binID = -1;
    bool isEditing = false;
    /// Crafting slot; -1 when not in a recipe.
    int recipeSlot = -1;
    int lastInteractionIndex = 0;
    bool overrideUseSyntax = false;
    HotspotPrefix hotspotPrefix1;
    HotspotPrefix hotspotPrefix2;
    std::shared_ptr<ActionListAsset> useActionList;
    std::shared_ptr<ActionListAsset> lookActionList;
    std::vector<InvInteraction> interactions;
    std::vector<std::shared_ptr<ActionListAsset>> combineActionList;
    std::vector<int> combineID;
    std::shared_ptr<ActionListAsset> unhandledActionList;
    std::shared_ptr<ActionListAsset> unhandledCombineActionList;
    bool canBeAnimated = false;
    /// The player may still walk while this item is selected.
    bool canMoveWhenActive = false;

    /// The name shown to the player (`altLabel` when set).
    const std::string& GetLabel() const { return altLabel.empty() ? label : altLabel; }
    /// The property with that id, or null.
    InvVar* GetProperty(int propertyID);
    void VisitFields(Engine::FieldVisitor& v);
};

} // namespace Vask
