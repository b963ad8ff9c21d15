#pragma once
// Lookups shared by the variable and list actions.
#include "framework/actions/Action.h"
#include "framework/variables/VariableType.h"

#include <string>

namespace Engine {
class Object;
}

namespace Vask {

class ActionList;
class GVar;
class LocalVariables;

namespace LibrarySupport {

/// The LocalVariables of the scene that holds the list's object, else the current scene's; null when none.
LocalVariables* LocalVariablesFor(ActionList* list);
/// A variable by location. Actions of asset lists never address locals: Local means Global for them.
GVar* FindVariable(int id, VariableLocation location, LocalVariables* locals, bool isAssetFile);
/// The location an action really uses (Local becomes Global inside asset lists).
VariableLocation EffectiveLocation(VariableLocation location, bool isAssetFile);
/// Tells the scene's action-list manager that a variable was set, so the on-variable-change list can run.
void NotifyVariableChanged();
/// Current language index from the options.
int CurrentLanguage();
/// The object's constant ID (from its ConstantID component); false when it has none.
bool ConstantIDOf(Engine::Object* object, int& constantID);
/// The scene list on an object (null for null or none).
ActionList* ListOn(Engine::Object* object);
/// True when the sequence holds this very action.
bool Contains(const ActionSequence& actions, const Action* action);

/// Animator parameters of an object by name (0 / false without an animator or name).
int AnimatorInteger(Engine::Object* object, const std::string& name);
float AnimatorFloat(Engine::Object* object, const std::string& name);
bool AnimatorBool(Engine::Object* object, const std::string& name);
/// A text-input's contents as a variable stores them: reversed by code point (never by byte) for right-to-left languages.
std::string InputTextForVariable(const std::string& text, bool rightToLeft);
/// Text of a menu element for a slot (a text-input's contents, reversed by code point for right-to-left
/// languages; another element's label). Warns and gives "" when the element does not exist.
std::string MenuElementText(const std::string& menuName, const std::string& elementName, int slot);

} // namespace LibrarySupport
} // namespace Vask
