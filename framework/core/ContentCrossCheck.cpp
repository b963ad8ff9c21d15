// The checker's framework pass: what ties one file to another. Every scene, template and asset is walked as
// JSON (so each finding carries its file and field path) against what the manager assets and the build list
// define: scenes, list indices, items, variables, lines, menus, cursor icons, players, method names, animator
// states and parameters, translations and voice files.
#include "framework/core/ContentCrossCheck.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Method.h"
#include "engine/core/Project.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vask {

namespace {

using json = nlohmann::json;

/// An enumeration field by member name or number; `fallback` when absent or of another kind.
int EnumValue(const json& j, const char* key, std::initializer_list<const char*> names, int fallback)
{
    // A string is matched by its place in `names`, so the list must keep the enumeration's own
    // order: with {"Continue", "Stop", "Skip", "RunCutscene"}, "Skip" gives 2. An unlisted string
    // gives `fallback`; an integer is returned as it stands, without a range test.
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (it->is_number_integer())
        return it->get<int>();
    if (it->is_string()) {
        int i = 0;
        for (const char* n : names) {
            if (it->get<std::string>() == n)
                return i;
            ++i;
        }
    }
    return fallback;
}

// A value of 3.0 or "3" is not an integer here and gives `fallback`. nlohmann's `find` returns
// `end()` on anything but an object, so callers may pass array elements without testing their kind
// first.
int IntValue(const json& j, const char* key, int fallback)
{
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// An absent key, a value of another kind and an empty string all come back empty. Callers for whom
// an absent key differs from an empty one ask `contains` first.
std::string StringValue(const json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool BoolValue(const json& j, const char* key, bool fallback)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

/// A value taken from an action parameter at run time is not the authored one.
bool FromParameter(const json& j, const char* parameterKey) { return IntValue(j, parameterKey, -1) >= 0; }

/// Text with tokens ("[var:3]") is only known at run time.
bool HasTokens(const std::string& s) { return s.find('[') != std::string::npos; }

/// States and parameters of one animator controller asset.
struct Controller {
    // The states of all layers merged, so a name counts if any layer has it. CheckController
    // builds its own set for each layer instead.
    std::set<std::string> states;
    std::set<std::string> parameters;
};

/// What the manager assets, the build list and the registered types define.
struct Known {
    // Kept in build order, because a scene's position here is the number SceneByNumber tests.
    std::vector<std::string> scenes;
    // Borrowed pointers into the input's documents, which must outlive this object. Keys are full
    // labels such as "resources/References.asset.json".
    std::map<std::string, const json*> byLabel;
    std::set<int> items, globals, lines, cursorIcons, players;
    // Each flag says that the manager itself was found. A manager with an empty list makes every
    // ID of 0 or more a fault, while an absent manager turns its check off.
    bool haveItems = false, haveGlobals = false, haveLines = false, haveCursor = false;
    std::set<std::string> menus;
    bool haveMenus = false;
    std::set<std::string> methods;
    std::map<std::string, Controller> controllers; ///< by resource name ("animators/Herman")

    bool SceneInBuild(const std::string& name) const
    {
        for (const std::string& s : scenes)
            if (s == name)
                return true;
        return false;
    }
};

// Turns a file label into the name that content uses: "resources/animators/Herman.asset.json"
// loses the prefix and the extension and becomes "animators/Herman". A label with neither comes
// back unchanged.
std::string ResourceName(const std::string& label)
{
    std::string name = label;
    const std::string prefix = "resources/";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    // The first size test keeps the subtraction from wrapping below zero on names shorter than the
    // extension.
    for (const char* ext : {".asset.json", ".template.json"})
        if (name.size() > std::string(ext).size() && name.compare(name.size() - std::string(ext).size(), std::string::npos, ext) == 0)
            name.erase(name.size() - std::string(ext).size());
    return name;
}

/// The manager asset of a kind, through the References asset ("managers/Speech" → its parsed file).
const json* Manager(const Known& k, const char* field)
{
    auto refs = k.byLabel.find("resources/References.asset.json");
    if (refs == k.byLabel.end())
        return nullptr;
    // The name held in References is turned back into a label by adding the prefix and extension
    // that ResourceName strips. An empty field, or a name with no document behind it, gives null,
    // which the callers take as "no such manager".
    std::string name = StringValue(*refs->second, field);
    auto it = k.byLabel.find("resources/" + name + ".asset.json");
    return name.empty() || it == k.byLabel.end() ? nullptr : it->second;
}

// `have` is set before the list is looked at, so a manager whose list is absent still counts as
// found, with no IDs. An entry without an integer ID is entered as 0.
void CollectIds(const json* manager, const char* listKey, const char* idKey, std::set<int>& out, bool& have)
{
    if (!manager)
        return;
    have = true;
    auto list = manager->find(listKey);
    if (list == manager->end() || !list->is_array())
        return;
    for (const json& e : *list)
        if (e.is_object())
            out.insert(IntValue(e, idKey, 0));
}

Known Gather(const Engine::ContentCheckInput& input)
{
    Known k;
    k.scenes = input.scenes;
    // This must be filled before the Manager calls below, which look up both References and the
    // manager files in it. If two documents share a label, the later one replaces the earlier.
    for (const auto& d : input.documents)
        k.byLabel[d.label] = static_cast<const json*>(d.json);

    CollectIds(Manager(k, "inventoryManager"), "items", "id", k.items, k.haveItems);
    CollectIds(Manager(k, "variablesManager"), "vars", "id", k.globals, k.haveGlobals);
    CollectIds(Manager(k, "speechManager"), "lines", "lineID", k.lines, k.haveLines);
    CollectIds(Manager(k, "cursorManager"), "cursorIcons", "id", k.cursorIcons, k.haveCursor);
    // Not kept in Known: CheckIds tests whether `players` is empty instead, so a settings asset
    // without players turns the player check off.
    bool havePlayers = false;
    CollectIds(Manager(k, "settingsManager"), "players", "ID", k.players, havePlayers);
    if (const json* menus = Manager(k, "menuManager")) {
        k.haveMenus = true;
        if (auto list = menus->find("menus"); list != menus->end() && list->is_array())
            for (const json& m : *list)
                if (m.is_object())
                    k.menus.insert(StringValue(m, "title"));
    }

    // One instance of each registered type that can be made as a component is asked for its method
    // names. They all go into one set, so a later lookup tells that some type has the method, not
    // that the target object has it.
    auto& registry = Engine::TypeRegistry::Instance();
    for (const std::string& name : registry.Names())
        if (auto component = registry.CreateAs<Engine::Component>(name))
            component->Methods().CollectNames(k.methods);

    // Only files whose root is an AnimatorController are entered. The key is the ResourceName form
    // because animators refer to their controller that way.
    for (const auto& [label, j] : k.byLabel) {
        if (StringValue(*j, "$type") != "AnimatorController")
            continue;
        // The entry is made even when the asset has no layers or parameters, so an empty
        // controller is still known as one.
        Controller& c = k.controllers[ResourceName(label)];
        if (auto ps = j->find("parameters"); ps != j->end() && ps->is_array())
            for (const json& p : *ps)
                if (p.is_object())
                    c.parameters.insert(StringValue(p, "name"));
        if (auto layers = j->find("layers"); layers != j->end() && layers->is_array())
            for (const json& layer : *layers)
                if (auto states = layer.find("states"); states != layer.end() && states->is_array())
                    for (const json& s : *states)
                        if (s.is_object())
                            c.states.insert(StringValue(s, "name"));
    }
    return k;
}

/// Walks one file, reporting each fault with the file and the JSON path of the field.
class FileCheck {
public:
    // The parameter `label` hides the member and has been moved from by the time the body runs,
    // which is why the body reads `this->label`. `known` and `root` are held by reference and must
    // outlive the check.
    FileCheck(const Known& known, std::string label, const json& root) : k(known), label(std::move(label)), root(root)
    {
        rootType = StringValue(root, "$type");
        isScene = this->label.compare(0, 7, "scenes/") == 0;
        // Done for the whole file before Run, so a variable reference that comes earlier in the
        // walk than its LocalVariables component still finds its ID.
        CollectLocals(root);
    }

    void Run() { Walk(root, ""); }

private:
    const Known& k;
    std::string label;
    const json& root;
    std::string rootType;
    bool isScene = false;
    std::set<int> locals;

    // Joins path and key without a leading dot at the root: path "objects[0]" with key "iconID"
    // gives "objects[0].iconID", and an empty path gives "iconID".
    void Report(const std::string& path, const std::string& key, const std::string& message) const
    {
        Engine::Log::Error(label + ": " + (path.empty() ? key : path + "." + key) + ": " + message);
    }

    // Searches every depth, arrays within arrays included. If a file has several LocalVariables
    // components, their IDs share one set.
    void CollectLocals(const json& j)
    {
        if (j.is_object()) {
            if (StringValue(j, "$type") == "LocalVariables")
                if (auto vars = j.find("localVars"); vars != j.end() && vars->is_array())
                    for (const json& v : *vars)
                        if (v.is_object())
                            locals.insert(IntValue(v, "id", 0));
            for (const auto& [key, value] : j.items())
                CollectLocals(value);
        } else if (j.is_array()) {
            for (const json& e : j)
                CollectLocals(e);
        }
    }

    // Adds a readable tag to the index, the type if there is one and otherwise the name: element 2
    // of "objects" named "Door" becomes "objects[2](Door)". CheckList and CheckCharacter build
    // their paths with it too, so their findings match those of Walk.
    static std::string ElementPath(const std::string& path, const std::string& key, size_t i, const json& e)
    {
        std::string p = (path.empty() ? key : path + "." + key) + "[" + std::to_string(i) + "]";
        if (e.is_object()) {
            if (std::string type = StringValue(e, "$type"); !type.empty())
                p += "(" + type + ")";
            else if (std::string name = StringValue(e, "name"); !name.empty())
                p += "(" + name + ")";
        }
        return p;
    }

    // Visits an object before its members, so a finding on a parent is logged ahead of those on
    // its children. Anything that is not an object ends the walk at that point.
    void Walk(const json& j, const std::string& path)
    {
        if (!j.is_object())
            return;
        CheckObject(j, path);
        CheckCharacter(j, path);
        for (const auto& [key, value] : j.items()) {
            if (value.is_object()) {
                Walk(value, path.empty() ? key : path + "." + key);
            } else if (value.is_array()) {
                // The list is checked as a whole because a skip target depends on its length,
                // which a single action does not know. It gets the owner's path, as CheckList adds
                // "actions[i]" itself.
                if (key == "actions")
                    CheckList(value, path);
                for (size_t i = 0; i < value.size(); ++i)
                    Walk(value[i], ElementPath(path, key, i, value[i]));
            }
        }
    }

    // ---- Action lists: where each outcome goes

    void CheckList(const json& actions, const std::string& path)
    {
        const int count = static_cast<int>(actions.size());
        // Tests one outcome, and only if it is Skip (2). An absent result key reads as Continue,
        // so the lambda can be tried with every key pair on every action, whichever of them the
        // action really has.
        auto target = [&](const json& end, const std::string& at, const char* resultKey, const char* skipKey) {
            if (EnumValue(end, resultKey, {"Continue", "Stop", "Skip", "RunCutscene"}, 0) != 2)
                return;
            // An absent target reads as -1, which is accepted like any index in the list. With
            // three actions, -1 to 2 pass, while 3 and -2 are reported.
            const int skip = IntValue(end, skipKey, -1);
            if (skip >= count || skip < -1)
                Report(at, skipKey, "skips to action " + std::to_string(skip) + ", but the list has " + std::to_string(count) + " action" +
                                        (count == 1 ? "" : "s"));
        };
        for (size_t i = 0; i < actions.size(); ++i) {
            const json& a = actions[i];
            if (!a.is_object())
                continue;
            const std::string at = ElementPath(path, "actions", i, a);
            target(a, at, "endAction", "skipAction");
            target(a, at, "resultActionTrue", "skipActionTrue");
            target(a, at, "resultActionFail", "skipActionFail");
            if (auto endings = a.find("endings"); endings != a.end() && endings->is_array()) {
                for (size_t e = 0; e < endings->size(); ++e)
                    if ((*endings)[e].is_object())
                        target((*endings)[e], at + ".endings[" + std::to_string(e) + "]", "resultAction", "skipAction");
                // More outputs than endings is a fault: 3 sockets with 2 endings is reported, 2
                // sockets with 3 endings is not. An absent count reads as -1 and so can't exceed
                // the size.
                const int sockets = IntValue(a, "numSockets", -1);
                if (sockets > static_cast<int>(endings->size()))
                    Report(at, "numSockets", std::to_string(sockets) + " outputs, but only " + std::to_string(endings->size()) +
                                                 " endings say where they go");
            }
        }
    }

    // ---- One object: the fields that name something defined elsewhere

    void CheckObject(const json& j, const std::string& path)
    {
        // The checks are tried on every object in the file; each picks out its own by type or by
        // the keys present. An object without a type still gets the checks that go by key alone.
        const std::string type = StringValue(j, "$type");
        CheckScenes(j, type, path);
        CheckIds(j, type, path);
        CheckMethods(j, type, path);
        CheckAnimation(j, type, path);
        if (type == "AnimatorController")
            CheckController(j, path);
        if (type == "SpeechManager")
            CheckSpeech(j, path);
    }

    void SceneByName(const std::string& path, const char* key, const std::string& name) const
    {
        // An empty name is taken as no reference, and a name with tokens can't be compared before
        // the game runs.
        if (!name.empty() && !HasTokens(name) && !k.SceneInBuild(name))
            Report(path, key, "scene \"" + name + "\" is not in the build list (project.json: scenes)");
    }
    void SceneByNumber(const std::string& path, const char* key, int number) const
    {
        // Scene numbers count from 0, so a build list of four scenes accepts 0 to 3.
        if (number < 0 || number >= static_cast<int>(k.scenes.size()))
            Report(path, key, "scene " + std::to_string(number) + " is not in the build list (project.json: scenes has " +
                                  std::to_string(k.scenes.size()) + ")");
    }

    void CheckScenes(const json& j, const std::string& type, const std::string& path)
    {
        if (type == "ActionScene" || type == "ActionSceneAdd" || type == "ActionSceneCheck") {
            // A scene is chosen by number unless the field says Name, so an absent field leads to
            // the number check.
            const bool byName = EnumValue(j, "chooseSceneBy", {"Number", "Name"}, 0) == 1;
            const std::string name = StringValue(j, "sceneName");
            // Name mode with an empty name goes on to the number check below. A name that a
            // parameter supplies is left alone and does not fall through to the number.
            if (byName && !name.empty()) {
                if (!FromParameter(j, "sceneNameParameterID"))
                    SceneByName(path, "sceneName", name);
            } else if (!FromParameter(j, "sceneNumberParameterID")) {
                SceneByNumber(path, "sceneNumber", IntValue(j, "sceneNumber", 0));
            }
        } else if (type == "PlayerStart") {
            if (EnumValue(j, "chooseSceneBy", {"Number", "Name"}, 0) == 1) {
                SceneByName(path, "previousSceneName", StringValue(j, "previousSceneName"));
            } else if (int previous = IntValue(j, "previousScene", -1); previous >= 0) {
                // Reached only for 0 or more; an absent or negative previous scene is not
                // reported.
                SceneByNumber(path, "previousScene", previous);
            }
        } else if (type == "SettingsManager" && BoolValue(j, "useLoadingScreen", false)) {
            if (EnumValue(j, "loadingSceneIs", {"Number", "Name"}, 0) == 1)
                SceneByName(path, "loadingSceneName", StringValue(j, "loadingSceneName"));
            else
                SceneByNumber(path, "loadingScene", IntValue(j, "loadingScene", 0));
        }
    }

    // An absent key reads as -1 and passes, so this can be called on any object without first
    // asking whether it has the field. `have` false silences the check when there is nothing to
    // compare with.
    void Id(const json& j, const std::string& path, const char* key, const std::set<int>& ids, bool have, const std::string& what,
            const std::string& where) const
    {
        const int id = IntValue(j, key, -1);
        if (have && id >= 0 && !ids.count(id))
            Report(path, key, "no " + what + " with ID " + std::to_string(id) + " (" + where + ")");
    }

    void CheckIds(const json& j, const std::string& type, const std::string& path)
    {
        // In the speech manager's own file `lineID` defines a line, and Gather collected the set
        // from there, so testing it against that set would say nothing.
        if (rootType != "SpeechManager")
            Id(j, path, "lineID", k.lines, k.haveLines, "speech line", "the speech manager's lines");
        if (rootType != "InventoryManager" && !FromParameter(j, "invParameterID"))
            Id(j, path, "invID", k.items, k.haveItems, "inventory item", "the inventory manager's items");
        if (rootType != "CursorManager") {
            Id(j, path, "iconID", k.cursorIcons, k.haveCursor, "cursor icon", "the cursor manager's icons");
            Id(j, path, "useIconID", k.cursorIcons, k.haveCursor, "cursor icon", "the cursor manager's icons");
        }
        // `rfind(text, 0) == 0` is a "begins with" test, used the same way for "Menu" below. Only
        // action types are asked about `playerID`, and only when the settings list at least one
        // player.
        if (!k.players.empty() && type.rfind("Action", 0) == 0 && !FromParameter(j, "playerIDParameterID"))
            Id(j, path, "playerID", k.players, true, "player", "the settings' players");
        if (j.contains("variableID") && !FromParameter(j, "parameterID")) {
            // A local variable in an asset list means a global one; in a scene or template it is that scene's.
            // A template's list reaches the locals of whichever scene it is placed in, which are not known here.
            const bool local = EnumValue(j, j.contains("varLocation") ? "varLocation" : "location", {"Global", "Local"}, 0) == 1 &&
                               rootType.empty();
            // `have` is passed as true even when the scene has no LocalVariables, so there every
            // local ID of 0 or more is reported. The global check instead depends on the variables
            // manager having been found.
            if (local && isScene)
                Id(j, path, "variableID", locals, true, "local variable", "this scene's LocalVariables");
            else if (!local)
                Id(j, path, "variableID", k.globals, k.haveGlobals, "global variable", "the variables manager");
        }
        // Within the menu manager's own file only objects whose type begins with "Menu" are
        // checked; in other files every object is. Both keys follow the same rule, each with its
        // own parameter key.
        if (rootType != "MenuManager" || type.rfind("Menu", 0) == 0)
            for (const auto& [key, parameterKey] : {std::pair{"menuName", "menuNameParameterID"}, std::pair{"menuToChange", "menuToChangeParameterID"}}) {
                const std::string menu = StringValue(j, key);
                if (k.haveMenus && !menu.empty() && !HasTokens(menu) && !FromParameter(j, parameterKey) && !k.menus.count(menu))
                    Report(path, key, "no menu titled \"" + menu + "\" (the menu manager's menus)");
            }
    }

    void Method(const std::string& path, const char* key, const std::string& name) const
    {
        if (!name.empty() && !k.methods.count(name))
            Report(path, key, "no type offers a method \"" + name + "\"");
    }

    void CheckMethods(const json& j, const std::string& type, const std::string& path)
    {
        // These two keys are checked on any object that has them, whatever its type. An absent key
        // gives an empty name, which Method ignores.
        Method(path, "customScriptFunction", StringValue(j, "customScriptFunction"));
        Method(path, "functionName", StringValue(j, "functionName"));
        // Callback bindings name a target object and the method called on it.
        if (j.contains("target"))
            Method(path, "method", StringValue(j, "method"));
        // The custom text matters only when the message is Custom (4). For the other choices, or
        // an absent one, which reads as TurnOn, whatever the field holds is ignored.
        if (type == "ActionSendMessage" && EnumValue(j, "messageToSend", {"TurnOn", "TurnOff", "Interact", "Kill", "Custom"}, 0) == 4 &&
            !FromParameter(j, "customMessageParameterID") && !HasTokens(StringValue(j, "customMessage")))
            Method(path, "customMessage", StringValue(j, "customMessage"));
    }

    /// The controller of the animator on the object with this constant ID in this file, or of any animator in it.
    const Controller* ControllerOf(const json& j, int constantID) const
    {
        const json* found = nullptr;
        // A `std::function` because the lambda calls itself. `inside` is handed down, so once an
        // object carries the wanted ID, animators on its descendants count as well; the first one
        // met, depth first, is kept.
        std::function<void(const json&, bool)> find = [&](const json& o, bool inside) {
            if (found || !o.is_object())
                return;
            bool here = inside;
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array()) {
                // All components are searched for the ID before any animator is taken, so the
                // order of the two in the array does not matter.
                for (const json& c : *cs)
                    if (StringValue(c, "$type") == "ConstantID" && IntValue(c, "constantID", 0) == constantID)
                        here = true;
                if (here)
                    for (const json& c : *cs)
                        if (StringValue(c, "$type") == "Animator" && !found)
                            found = &c;
            }
            // The file's root holds its objects under "objects" and each object holds its own
            // under "children", so one loop serves both levels.
            for (const char* key : {"objects", "children"})
                if (auto list = o.find(key); list != o.end() && list->is_array())
                    for (const json& child : *list)
                        find(child, here);
        };
        find(j, false);
        if (!found)
            return nullptr;
        // Null also covers an animator whose controller name is not among the known controllers;
        // the caller then has no states to compare and reports nothing.
        auto it = k.controllers.find(StringValue(*found, "controller"));
        return it == k.controllers.end() ? nullptr : &it->second;
    }

    void CheckAnimation(const json& j, const std::string& type, const std::string& path)
    {
        if (type == "Animator") {
            const std::string controller = StringValue(j, "controller");
            // Reports a name whose asset file exists but is of another type. A name without a file
            // of that label is not reported by this test.
            if (!controller.empty() && !k.controllers.count(controller) && k.byLabel.count("resources/" + controller + ".asset.json"))
                Report(path, "controller", "\"" + controller + "\" is not an animator controller");
            return;
        }
        if ((type == "ActionAnim" || type == "ActionCharAnim") && !FromParameter(j, "clip2DParameterID") &&
            !BoolValue(j, "includeDirection", false)) {
            const std::string clip = StringValue(j, "clip2D");
            const int id = IntValue(j, "constantID", 0);
            // An ID of 0 is ruled out first because ControllerOf reads a ConstantID component
            // without a value as 0 and would match it. The lookup covers this file alone and is
            // made only for scenes.
            const Controller* c = id != 0 && isScene ? ControllerOf(root, id) : nullptr;
            if (!clip.empty() && c && !c->states.count(clip))
                Report(path, "clip2D", "the animator controller has no state \"" + clip + "\"");
        }
    }

    /// The controllers of the animators on an object and its children.
    void AnimatorsOf(const json& object, std::vector<const Controller*>& out) const
    {
        // Animators with an unknown controller are left out, so the size of `out` counts usable
        // controllers rather than animators.
        if (auto cs = object.find("components"); cs != object.end() && cs->is_array())
            for (const json& c : *cs)
                if (StringValue(c, "$type") == "Animator")
                    if (auto it = k.controllers.find(StringValue(c, "controller")); it != k.controllers.end())
                        out.push_back(&it->second);
        if (auto children = object.find("children"); children != object.end() && children->is_array())
            for (const json& child : *children)
                AnimatorsOf(child, out);
    }

    /// A sprite character's standing, walking and talking animations are states of its animator, with or
    /// without a direction suffix ("idle" or "idle_D").
    void CheckCharacter(const json& object, const std::string& path)
    {
        auto cs = object.find("components");
        if (cs == object.end() || !cs->is_array())
            return;
        std::vector<const Controller*> animators;
        AnimatorsOf(object, animators);
        // With none there is nothing to compare, and with several it is unclear which one the
        // character plays, so both cases are skipped.
        if (animators.size() != 1)
            return;
        const Controller& c = *animators.front();
        for (size_t i = 0; i < cs->size(); ++i) {
            const json& character = (*cs)[i];
            const std::string type = StringValue(character, "$type");
            // An absent field reads as SpritesNative (2), the one engine checked here, so a
            // character that says nothing about its engine is still checked.
            const int engine = EnumValue(character, "animationEngine",
                                         {"Legacy", "Sprites2DToolkit", "SpritesNative", "StateMachine", "SpritesNativeComplex", "Custom"}, 2);
            if ((type != "Player" && type != "NPC") || engine != 2)
                continue;
            const std::string at = ElementPath(path, "components", i, character);
            for (const auto& [key, fallback] : {std::pair{"idleAnimSprite", "idle"}, std::pair{"walkAnimSprite", "walk"}, std::pair{"talkAnimSprite", "talk"}}) {
                // An absent key stands for the default name, "idle" for instance, and must exist
                // as a state. A key that is present but empty means no animation, and the next
                // line accepts it.
                const std::string name = character.contains(key) ? StringValue(character, key) : std::string(fallback);
                bool found = name.empty();
                // The underscore is part of the prefix: "walk" is satisfied by "walk" or "walk_L",
                // but not by "walking".
                for (const std::string& state : c.states)
                    found = found || state == name || state.rfind(name + "_", 0) == 0;
                if (!found)
                    Report(at, key, "the character's animator controller has no state \"" + name + "\" (or \"" + name + "_D\" and the other directions)");
            }
        }
    }

    void CheckController(const json& j, const std::string& path)
    {
        const Controller& c = k.controllers.at(ResourceName(label));
        auto layers = j.find("layers");
        if (layers == j.end() || !layers->is_array())
            return;
        for (size_t l = 0; l < layers->size(); ++l) {
            const json& layer = (*layers)[l];
            const std::string at = ElementPath(path, "layers", l, layer);
            // Built afresh for each layer, so a default state or transition that names a state of
            // another layer is reported, although the merged set in the controller has it.
            std::set<std::string> states;
            if (auto ss = layer.find("states"); ss != layer.end() && ss->is_array())
                for (const json& s : *ss)
                    states.insert(StringValue(s, "name"));
            if (std::string d = StringValue(layer, "defaultState"); !d.empty() && !states.count(d))
                Report(at, "defaultState", "no state \"" + d + "\" in this layer");
            auto transitions = layer.find("transitions");
            if (transitions == layer.end() || !transitions->is_array())
                continue;
            for (size_t t = 0; t < transitions->size(); ++t) {
                const json& tr = (*transitions)[t];
                const std::string tat = at + ".transitions[" + std::to_string(t) + "]";
                const std::string from = StringValue(tr, "from");
                // "Any" and "Any State" are accepted as a source without being in the list. They
                // get no such exception as a destination below.
                if (!from.empty() && from != "Any" && from != "Any State" && !states.count(from))
                    Report(tat, "from", "no state \"" + from + "\" in this layer");
                if (std::string to = StringValue(tr, "to"); !to.empty() && !states.count(to))
                    Report(tat, "to", "no state \"" + to + "\" in this layer");
                // Parameters belong to the whole controller, so conditions are tested against its
                // shared set and not per layer.
                if (auto conds = tr.find("conditions"); conds != tr.end() && conds->is_array())
                    for (size_t n = 0; n < conds->size(); ++n)
                        if (std::string p = StringValue((*conds)[n], "parameter"); !p.empty() && !c.parameters.count(p))
                            Report(tat + ".conditions[" + std::to_string(n) + "]", "parameter", "the controller has no parameter \"" + p + "\"");
            }
        }
    }

    // ---- Translations and voice files

    void CheckSpeech(const json& j, const std::string& path)
    {
        std::vector<std::string> languages;
        // An entry that is not a string is kept as an empty one, since dropping it would shift
        // every later language away from its translations.
        if (auto ls = j.find("languages"); ls != j.end() && ls->is_array())
            for (const json& l : *ls)
                languages.push_back(l.is_string() ? l.get<std::string>() : std::string());
        auto lines = j.find("lines");
        // Language 0 is the base language, whose words are in "text", so a single language leaves
        // nothing to translate.
        if (languages.size() < 2 || lines == j.end() || !lines->is_array())
            return;
        for (size_t i = 0; i < lines->size(); ++i) {
            const json& line = (*lines)[i];
            if (!line.is_object() || StringValue(line, "text").empty())
                continue;
            const std::string at = path + (path.empty() ? "" : ".") + "lines[" + std::to_string(i) + "]";
            auto translations = line.find("translationText");
            for (size_t l = 1; l < languages.size(); ++l) {
                // Translations leave out the base language and so sit one place lower: with
                // English, French and German, French is at 0 and German at 1. The size test must
                // come before the indexing. A short array, an entry of another kind and an empty
                // string all count as no translation.
                const bool has = translations != line.end() && translations->is_array() && l - 1 < translations->size() &&
                                 (*translations)[l - 1].is_string() && !(*translations)[l - 1].get<std::string>().empty();
                if (!has)
                    Report(at, "translationText[" + std::to_string(l - 1) + "]",
                           "line " + std::to_string(IntValue(line, "lineID", -1)) + " has no " + languages[l] + " text");
            }
        }
    }
};

void CheckVoiceFiles(const Engine::ContentCheckInput& input, const Known& k)
{
    const json* speech = Manager(k, "speechManager");
    if (!speech)
        return;
    std::string label;
    // Manager returns only the parsed file, so its label for the messages is found by comparing
    // addresses.
    for (const auto& [l, j] : k.byLabel)
        if (j == speech)
            label = l;
    std::vector<std::string> languages;
    if (auto ls = speech->find("languages"); ls != speech->end() && ls->is_array())
        for (const json& l : *ls)
            languages.push_back(l.is_string() ? l.get<std::string>() : std::string());
    auto lines = speech->find("lines");
    // Voices are compared across languages, so this needs at least two of them. An absent
    // `translateAudio` counts as true.
    if (languages.size() < 2 || !BoolValue(*speech, "translateAudio", true) || lines == speech->end() || !lines->is_array())
        return;
    Engine::Resources& res = input.world.GetResources();
    const bool byName = BoolValue(*speech, "autoNameSpeechFiles", false);
    // An absent key means the folder "Speech", while a key present but empty means no folder at
    // all, which is why the slash below is added only to a non-empty name.
    std::string folder = speech->contains("autoSpeechFolder") ? StringValue(*speech, "autoSpeechFolder") : "Speech";
    if (!folder.empty() && folder.back() != '/')
        folder += "/";
    const bool subfolders = BoolValue(*speech, "placeAudioInSubfolders", false);
    for (size_t i = 0; i < lines->size(); ++i) {
        const json& line = (*lines)[i];
        if (!line.is_object())
            continue;
        const int id = IntValue(line, "lineID", -1);
        // Per language: the voice file, and whether it is there.
        std::vector<std::pair<std::string, bool>> files;
        if (byName) {
            // The owner becomes part of the file name. Player lines use "Player" unless the real
            // name is asked for, and a line still without an owner uses "Narrator".
            std::string owner = StringValue(line, "owner");
            if (BoolValue(line, "isPlayer", false) && !BoolValue(*speech, "usePlayerRealName", false))
                owner = "Player";
            if (owner.empty())
                owner = "Narrator";
            for (size_t l = 0; l < languages.size(); ++l) {
                // With folder "Speech/", subfolders on, owner "Herman" and ID 12, the base
                // language gives "Speech/Herman/Herman12" and French gives
                // "Speech/French/Herman/Herman12". With subfolders off, French gives
                // "Speech/French/Herman12".
                std::string path = folder + (l > 0 ? languages[l] + "/" : "") + (subfolders ? owner + "/" : "") + owner + std::to_string(id);
                // The name is built from authored text, so Exists is asked only about names that
                // IsSafeName accepts; a refused name counts as no file.
                files.emplace_back(path, Engine::Resources::IsSafeName(path) && res.Exists(path));
            }
        } else {
            // In this mode the flag means that a clip is named; the resources are not asked
            // whether it exists.
            const std::string base = StringValue(line, "customAudioClip");
            files.emplace_back(base, !base.empty());
            auto clips = line.find("customTranslationAudioClips");
            for (size_t l = 1; l < languages.size(); ++l) {
                std::string clip = clips != line.end() && clips->is_array() && l - 1 < clips->size() && (*clips)[l - 1].is_string()
                                       ? (*clips)[l - 1].get<std::string>()
                                       : std::string();
                files.emplace_back(clip, !clip.empty());
            }
        }
        // Only a line voiced in some language is missing a voice in another; an unvoiced game is not at fault.
        bool voiced = false;
        for (const auto& f : files)
            voiced = voiced || f.second;
        if (!voiced)
            continue;
        // Both branches above add one entry per language in the order of `languages`, so the same
        // index serves both lists. A change to either branch must keep that.
        for (size_t l = 0; l < files.size(); ++l)
            if (!files[l].second)
                Engine::Log::Warning(label + ": lines[" + std::to_string(i) + "]: line " + std::to_string(id) + " has no " +
                                     (languages[l].empty() ? "base-language" : languages[l]) + " voice file" +
                                     (byName ? " (" + files[l].first + ")" : ""));
    }
}

} // namespace

void CheckFrameworkContent(const Engine::ContentCheckInput& input)
{
    // Everything is gathered before the first file is checked, because any document may refer to
    // something another one defines. `known` points into `input`, so it must not be kept beyond
    // this call.
    const Known known = Gather(input);
    for (const auto& d : input.documents)
        FileCheck(known, d.label, *static_cast<const json*>(d.json)).Run();
    CheckVoiceFiles(input, known);
}

void RegisterFrameworkContentChecks() { Engine::RegisterContentCheck("framework", CheckFrameworkContent); }

} // namespace Vask
