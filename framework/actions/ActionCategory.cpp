/*
 * Maps an action's category to fixed text through a single stateless switch, with "Custom" as the
 * answer for anything it doesn't recognise.
 */
#include "framework/actions/ActionCategory.h"

namespace Vask {

// Returns a string literal, so the pointer stays valid for the whole run and callers must not free
// it.
const char* CategoryName(ActionCategory category)
{
    // Without a default label, compilers can warn when a new enumerator has no case here.
    switch (category) {
    case ActionCategory::ActionList: return "ActionList";
    case ActionCategory::Camera: return "Camera";
    case ActionCategory::Character: return "Character";
    case ActionCategory::Container: return "Container";
    case ActionCategory::Dialogue: return "Dialogue";
    case ActionCategory::Document: return "Document";
    case ActionCategory::Engine: return "Engine";
    case ActionCategory::Hotspot: return "Hotspot";
    case ActionCategory::Input: return "Input";
    case ActionCategory::Inventory: return "Inventory";
    case ActionCategory::Menu: return "Menu";
    case ActionCategory::Moveable: return "Moveable";
    case ActionCategory::Object: return "Object";
    case ActionCategory::Player: return "Player";
    case ActionCategory::Save: return "Save";
    case ActionCategory::Scene: return "Scene";
    case ActionCategory::Sound: return "Sound";
    case ActionCategory::ThirdParty: return "ThirdParty";
    case ActionCategory::Variable: return "Variable";
    case ActionCategory::Custom: return "Custom";
    }
    // Reached only by a value outside the enumerators, such as 20 cast from stored data; callers
    // therefore never get null.
    return "Custom";
}

} // namespace Vask
