/*
 * Stores the catalogue of action kinds and builds an action's display label by comparing its type
 * name with each entry's fileName.
 */
#include "framework/actions/ActionsManager.h"

#include "engine/core/Serialize.h"
#include "framework/actions/Action.h"

namespace Vask {

void ActionType::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("fileName", fileName);
    v.Field("category", category);
    v.Field("title", title);
    v.Field("description", description);
    v.Field("isEnabled", isEnabled);
}

void ActionsManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("AllActions", AllActions);
}

std::string ActionsManager::GetActionTypeLabel(const Action& action) const
{
    // The first match wins; isEnabled is not consulted, so a disabled kind still gets its
    // catalogue label.
    for (auto& t : AllActions)
        if (t.fileName == action.TypeName())
            return std::string(CategoryName(t.category)) + ": " + t.title;
    return std::string(CategoryName(action.category)) + ": " + action.title;
}

} // namespace Vask
