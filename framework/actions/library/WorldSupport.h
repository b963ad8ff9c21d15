#pragma once
// Lookups shared by the world, character and media actions.
#include "framework/actions/Action.h"
#include "framework/actions/library/ActionEnums.h"

#include <string>

namespace Engine {
class Object;
class ObjectTemplate;
} // namespace Engine

namespace Vask {

class Char;

namespace WorldSupport {

/// The action's subject: the current player's object with isPlayer, else the usual parameter / constant ID / field order.
Engine::Object* Subject(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field, bool isPlayer);
/// The character on the subject, or null.
Char* CharacterOf(Engine::Object* object);
/// n compared with value.
bool Compare(int n, IntCondition condition, int value);
/// The constant ID an object template gives its copies (0 when none).
int TemplateConstantID(const Engine::ObjectTemplate& objectTemplate);
/// A text field of the first component of a type in an object template ("" when absent).
std::string TemplateString(const Engine::ObjectTemplate& objectTemplate, std::string_view componentType, std::string_view field);
/// The constant ID of the NPC that stands in for the player a template makes (0 when none).
int AssociatedNPCID(const std::string& playerTemplateName, const Engine::ObjectTemplate* playerTemplate = nullptr);
/// The object a component or reference belongs to (null for null).
template <class T>
Engine::Object* ObjectOf(T* component)
{
    return component ? &component->GetObject() : nullptr;
}

} // namespace WorldSupport
} // namespace Vask
