/*
 * Turns an overlay's JSON into a list of entries, then writes them into the live components of a
 * scene. Parse splits each key into scene, object path, component and field and keeps the value as
 * JSON text; Apply later finds the target and hands that text to the normal field reader. Install
 * ties the two together by running Apply on each scene load, so the overlay must be parsed before
 * it is installed.
 */
#include "engine/core/FieldOverrides.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine {

bool FieldOverrides::Parse(std::string_view jsonText, std::string_view fileLabel, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = std::string(fileLabel) + ": " + why;
        // A bad key late in the file also drops the entries read before it, so an overlay is taken
        // whole or not at all.
        entries.clear();
        return false;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail("not a JSON object");
    auto o = j.find("overrides");
    if (o == j.end() || !o->is_object())
        return fail("\"overrides\" must be an object of \"Scene/Object.Component.field\": value");
    entries.clear();
    label = std::string(fileLabel);
    for (auto it = o->begin(); it != o->end(); ++it) {
        const std::string& key = it.key();
        Entry e;
        e.key = key;
        size_t slash = key.find('/');
        if (slash == std::string::npos || slash == 0)
            return fail("\"" + key + "\": the key must start with a scene name and \"/\"");
        e.scene = key.substr(0, slash);
        std::string rest = key.substr(slash + 1);
        size_t lastSlash = rest.rfind('/');
        // The object path ends at the first dot after the last slash, and the field starts after
        // the last dot, so a component type may contain dots itself.
        // "Canvas/Score.UI.Text.fontSize" has these dots at 12 and 20, which gives "Canvas/Score",
        // "UI.Text" and "fontSize".
        size_t objectEnd = rest.find('.', lastSlash == std::string::npos ? 0 : lastSlash);
        size_t fieldDot = rest.rfind('.');
        // Equal positions mean there is a single dot and so no component part; the last test
        // refuses an empty field name.
        if (objectEnd == std::string::npos || objectEnd == 0 || fieldDot == objectEnd || fieldDot + 1 >= rest.size())
            return fail("\"" + key + "\": expected \"Scene/Object.Component.field\"");
        e.objectPath = rest.substr(0, objectEnd);
        e.component = rest.substr(objectEnd + 1, fieldDot - objectEnd - 1);
        e.field = rest.substr(fieldDot + 1);
        // The reader expects an object of fields, so a value 3 for goalScore is stored as
        // {"goalScore":3}.
        nlohmann::json wrapped = nlohmann::json::object();
        wrapped[e.field] = it.value();
        e.valueJson = wrapped.dump();
        entries.push_back(std::move(e));
    }
    return true;
}

bool FieldOverrides::LoadFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = path + ": cannot be read";
        // Entries from an earlier load stay in place here, unlike after a failed parse.
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

int FieldOverrides::Apply(Scene& scene) const
{
    int applied = 0;
    for (const Entry& e : entries) {
        if (e.scene != scene.name)
            continue;
        const std::string where = label + ": \"" + e.key + "\": ";
        size_t slash = e.objectPath.find('/');
        std::string rootName = e.objectPath.substr(0, slash);
        Object* target = nullptr;
        for (Object* root : scene.GetRootObjects())
            if (root->name == rootName) {
                // Roots can share a name, so the search goes on to the next one when this root
                // lacks the child path.
                target = slash == std::string::npos ? root : root->FindChild(e.objectPath.substr(slash + 1));
                if (target)
                    break;
            }
        if (!target) {
            Log::Warning(where + "no object \"" + e.objectPath + "\" in scene " + scene.name);
            continue;
        }
        Component* component = nullptr;
        for (auto& c : target->Components())
            if (!c->IsDestroyed() && c->TypeName() == e.component) {
                component = c.get();
                break;
            }
        if (!component) {
            Log::Warning(where + "\"" + e.objectPath + "\" has no " + e.component);
            continue;
        }
        // Unknown keys are reported by the reader, so a mistyped field name names itself.
        if (ReadJsonFields(e.valueJson, where, [&](FieldVisitor& v) { component->VisitFields(v); }))
            ++applied;
    }
    return applied;
}

void FieldOverrides::Install(World& world, std::shared_ptr<const FieldOverrides> overrides)
{
    if (!overrides || overrides->Size() == 0)
        return;
    // The callback shares ownership, so the overlay lives as long as the world keeps the callback.
    world.OnSceneLoaded([overrides](Scene& scene, LoadSceneMode) { overrides->Apply(scene); });
}

} // namespace Engine
