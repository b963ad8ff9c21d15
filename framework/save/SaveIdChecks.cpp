/*
 * Finds IDs used twice within one content document, which would mix up saved state, and logs an
 * error for each clash without changing anything. Scene and template documents are walked object
 * by object for constant IDs, and InventoryManager documents have their item IDs compared. The
 * owner maps live for one document only, so the same ID in two documents is not reported.
 */
#include "framework/save/SaveIdChecks.h"

#include "engine/core/Log.h"
#include "engine/core/Project.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

namespace Vask {

namespace {

using json = nlohmann::json;

// Builds a readable path such as "objects[2](Room).children[0](Door)", preferring "name" to
// "label"; with neither as a string, the index stands alone.
std::string Named(const std::string& path, const char* key, size_t i, const json& element)
{
    std::string p = (path.empty() ? key : path + "." + key) + "[" + std::to_string(i) + "]";
    for (const char* key : {"name", "label"})
        if (auto name = element.find(key); name != element.end() && name->is_string())
            return p + "(" + name->get<std::string>() + ")";
    return p;
}

/// Each object's constant IDs (its ConstantID and remember components share one), against every other object's.
void CheckObject(const std::string& label, const json& object, const std::string& path, std::map<int64_t, std::string>& owners)
{
    if (!object.is_object())
        return;
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        // The set folds an ID shared by several components of one object into one entry, so an
        // object never clashes with itself. Zero is skipped.
        std::set<int64_t> ids;
        for (const json& c : *components)
            if (auto id = c.find("constantID"); id != c.end() && id->is_number_integer() && id->get<int64_t>() != 0)
                ids.insert(id->get<int64_t>());
        const std::string here = path.empty() ? std::string("the root object") : path;
        // emplace keeps the first owner, so three objects with ID 7 give two errors, both naming
        // the first.
        for (int64_t id : ids)
            if (auto [owner, fresh] = owners.emplace(id, here); !fresh)
                Engine::Log::Error(label + ": " + here + ": Constant ID " + std::to_string(id) + " is also on " +
                                   owner->second + "; saves would give one object's state to the other");
    }
    // The same map goes down the recursion, so clashes between nesting levels are found too.
    for (const char* key : {"objects", "children"})
        if (auto list = object.find(key); list != object.end() && list->is_array())
            for (size_t i = 0; i < list->size(); ++i)
                CheckObject(label, (*list)[i], Named(path, key, i, (*list)[i]), owners);
}

void CheckItems(const std::string& label, const json& manager)
{
    auto items = manager.find("items");
    if (items == manager.end() || !items->is_array())
        return;
    // Maps each ID to the first index that has it. Unlike constant IDs, 0 counts here.
    std::map<int64_t, size_t> first;
    for (size_t i = 0; i < items->size(); ++i) {
        const json& item = (*items)[i];
        auto id = item.find("id");
        if (id == item.end() || !id->is_number_integer())
            continue;
        if (auto [at, fresh] = first.emplace(id->get<int64_t>(), i); !fresh)
            Engine::Log::Error(label + ": " + Named("", "items", i, item) + ".id: item ID " + std::to_string(at->first) +
                               " is also items[" + std::to_string(at->second) + "]; saves would give one item's count to the other");
    }
}

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size test must come first, as the unsigned subtraction would wrap for a shorter string.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void CheckSaveIds(const Engine::ContentCheckInput& input)
{
    for (const Engine::ContentCheckInput::Document& document : input.documents) {
        // The pointer is untyped, so whoever fills the input must supply an nlohmann json value.
        const json& j = *static_cast<const json*>(document.json);
        if (!j.is_object())
            continue;
        if (EndsWith(document.label, ".scene.json") || EndsWith(document.label, ".template.json")) {
            std::map<int64_t, std::string> owners;
            CheckObject(document.label, j, "", owners);
        }
        if (auto type = j.find("$type"); type != j.end() && *type == "InventoryManager")
            CheckItems(document.label, j);
    }
}

void RegisterSaveIdChecks() { Engine::RegisterContentCheck("save ids", CheckSaveIds); }

} // namespace Vask
