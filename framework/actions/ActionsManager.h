#pragma once
// The catalogue of action kinds (manager asset); at run time it only labels actions.
#include "engine/core/Asset.h"
#include "framework/actions/ActionCategory.h"

#include <string>
#include <vector>

namespace Vask {

class Action;

class ActionType {
public:
    /// The action class's name.
    std::string fileName;
    ActionCategory category = ActionCategory::Custom;
    std::string title;
    std::string description;
    bool isEnabled = true;
    void VisitFields(Engine::FieldVisitor& v);
};

class ActionsManager : public Engine::Asset {
    ENGINE_TYPE(ActionsManager)
public:
    std::vector<ActionType> AllActions;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// "Category: Title" from the catalogue entry of the action's class, else from the action.
    std::string GetActionTypeLabel(const Action& action) const;
};

} // namespace Vask
