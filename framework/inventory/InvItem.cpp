/*
 * Passes the fields of item definitions and their parts to a visitor under string keys, and
 * answers whether a property applies to a category and which property of an item has a given id.
 * The keys are written out separately from the members, so renaming a member leaves its key
 * unchanged.
 */
#include "framework/inventory/InvItem.h"

#include "framework/actions/ActionListAsset.h"

#include <algorithm>

namespace Vask {

void HotspotPrefix::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("lineID", lineID);
}

void InvInteraction::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("actionList", actionList);
    v.Field("icon", icon);
}

void InvBin::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("id", id);
}

// Without the limit every category passes, including -1, the default binID of an item. With it,
// the id must be listed: for {2, 5}, 5 passes while 3 and -1 fail, and an empty list matches
// nothing.
bool InvVar::AppliesTo(int binID) const
{
    return !limitToCategories || std::find(categoryIDs.begin(), categoryIDs.end(), binID) != categoryIDs.end();
}

void InvVar::VisitFields(Engine::FieldVisitor& v)
{
    // The inherited fields reach the visitor only through this call.
    GVar::VisitFields(v);
    v.Field("limitToCategories", limitToCategories);
    v.Field("categoryIDs", categoryIDs);
}

// The first match wins if ids repeat. The pointer leads into vars, so it can dangle once entries
// are added or removed.
InvVar* InvItem::GetProperty(int propertyID)
{
    for (InvVar& var : vars)
        if (var.id == propertyID)
            return &var;
    return nullptr;
}

void InvItem::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("id", id);
    v.Field("altLabel", altLabel);
    v.Field("carryOnStart", carryOnStart);
    v.Field("carryOnStartNotDefault", carryOnStartNotDefault);
    v.Field("carryOnStartID", carryOnStartID);
    v.Field("vars", vars);
    v.Field("canCarryMultiple", canCarryMultiple);
    v.Field("count", count);
    v.Field("useSeparateSlots", useSeparateSlots);
    v.Field("selectSingle", selectSingle);
    v.Field("tex", tex);
    v.Field("activeTex", activeTex);
    v.Field("selectedTex", selectedTex);
    v.Field("linkedTemplate", linkedTemplate);
    v.Field("cursorIcon", cursorIcon);
    v.Field("lineID", lineID);
    v.Field("useIconID", useIconID);
    v.Field("binID", binID);
    v.Field("isEditing", isEditing);
    v.Field("recipeSlot", recipeSlot);
    v.Field("lastInteractionIndex", lastInteractionIndex);
    v.Field("overrideUseSyntax", overrideUseSyntax);
    v.Field("hotspotPrefix1", hotspotPrefix1);
    v.Field("hotspotPrefix2", hotspotPrefix2);
    v.Field("useActionList", useActionList);
    v.Field("lookActionList", lookActionList);
    v.Field("interactions", interactions);
    v.Field("combineActionList", combineActionList);
    v.Field("combineID", combineID);
    v.Field("unhandledActionList", unhandledActionList);
    v.Field("unhandledCombineActionList", unhandledCombineActionList);
    v.Field("canBeAnimated", canBeAnimated);
    v.Field("canMoveWhenActive", canMoveWhenActive);
}

} // namespace Vask
