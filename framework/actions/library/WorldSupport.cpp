/*
 * Works out which object, character or NPC an action applies to, and reads values straight from an
 * object template's JSON without making a copy of the object. AssociatedNPCID chains the two
 * template readers: the player template's text field names the NPC template, whose first non-zero
 * constant ID is the answer. A missing world, template, component or field ends a lookup with
 * null, 0 or an empty string, so callers must check for those.
 */
#include "framework/actions/library/WorldSupport.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/characters/Char.h"
#include "framework/characters/Player.h"
#include "framework/core/KickStarter.h"

#include <nlohmann/json.hpp>

namespace Vask::WorldSupport {

Engine::Object* Subject(std::vector<ActionParameter>* parameters, int parameterID, int constantID, Engine::Object* field, bool isPlayer)
{
    if (isPlayer) {
        Player* player = KickStarter::player();
        return player ? &player->GetObject() : nullptr;
    }
    return Action::AssignFile(parameters, parameterID, constantID, field);
}

Char* CharacterOf(Engine::Object* object) { return object ? object->GetComponent<Char>() : nullptr; }

bool Compare(int n, IntCondition condition, int value)
{
    switch (condition) {
    case IntCondition::EqualTo: return n == value;
    case IntCondition::NotEqualTo: return n != value;
    case IntCondition::LessThan: return n < value;
    case IntCondition::MoreThan: return n > value;
    }
    // Reached only by a condition outside the four, such as a bad number cast from data.
    return false;
}

int TemplateConstantID(const Engine::ObjectTemplate& objectTemplate)
{
    // Json() is untyped here, so this cast holds only while templates keep their data as
    // nlohmann::json.
    const auto* root = static_cast<const nlohmann::json*>(objectTemplate.Json());
    if (!root)
        return 0;
    auto components = root->find("components");
    if (components == root->end() || !components->is_array())
        return 0;
    for (const auto& c : *components) {
        auto id = c.find("constantID");
        // Zero means no ID, so the search goes on past it: components with 0, 42 and 7 give 42.
        if (id != c.end() && id->is_number_integer() && id->get<int>() != 0)
            return id->get<int>();
    }
    return 0;
}

std::string TemplateString(const Engine::ObjectTemplate& objectTemplate, std::string_view componentType, std::string_view field)
{
    const auto* root = static_cast<const nlohmann::json*>(objectTemplate.Json());
    if (!root)
        return {};
    auto components = root->find("components");
    if (components == root->end() || !components->is_array())
        return {};
    for (const auto& c : *components) {
        auto type = c.find("$type");
        if (type == c.end() || !type->is_string() || type->get<std::string>() != componentType)
            continue;
        auto value = c.find(std::string(field));
        // The first component of the type decides, even when it lacks the field and a later one
        // has it.
        return value != c.end() && value->is_string() ? value->get<std::string>() : std::string();
    }
    return {};
}

int AssociatedNPCID(const std::string& playerTemplateName, const Engine::ObjectTemplate* playerTemplate)
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return 0;
    std::string npcTemplate;
    // A template passed in wins, and playerTemplateName is then not read.
    if (playerTemplate)
        npcTemplate = TemplateString(*playerTemplate, "Player", "associatedNPCTemplate");
    else if (auto tpl = world->GetResources().LoadTemplate(playerTemplateName, false))
        npcTemplate = TemplateString(*tpl, "Player", "associatedNPCTemplate");
    if (npcTemplate.empty())
        return 0;
    auto npc = world->GetResources().LoadTemplate(npcTemplate, false);
    return npc ? TemplateConstantID(*npc) : 0;
}

} // namespace Vask::WorldSupport
