/*
 * Turns authored button and axis bindings into key codes that can be compared directly. Maps come
 * from JSON, through VisitFields, or from the built-in defaults, and both routes end in Resolve,
 * which fills the code lists from the key names. Code that edits the names or bindings by hand
 * must call Resolve again, or the codes stay as they were.
 */
#include "engine/input/InputMap.h"

#include "engine/core/Log.h"
#include "engine/core/Serialize.h"

namespace Engine {

// `keyCodes` is left out because it is derived from `keys` and would only duplicate them in the
// file.
void InputButtonBinding::VisitFields(FieldVisitor& v)
{
    v.Field("name", name);
    v.Field("keys", keys);
    v.Field("mouseButtons", mouseButtons);
}

void InputAxisBinding::VisitFields(FieldVisitor& v)
{
    v.Field("name", name);
    v.Field("positiveKeys", positiveKeys);
    v.Field("negativeKeys", negativeKeys);
    v.Field("mouseAxis", mouseAxis);
    v.Field("deadZone", deadZone);
    v.Field("sensitivity", sensitivity);
    v.Field("gravity", gravity);
    v.Field("snap", snap);
    v.Field("invert", invert);
}

void InputMap::VisitFields(FieldVisitor& v)
{
    v.Field("buttons", buttons);
    v.Field("axes", axes);
    // Reading replaces the key names, so the codes must be rebuilt; writing leaves them and
    // `version` alone.
    if (v.IsReading())
        Resolve();
}

namespace {

// Keeps order and duplicates but drops unknown names, so the result can be shorter than `names`
// and its indexes need not line up.
std::vector<KeyCode> ResolveKeys(const std::vector<std::string>& names, const std::string& mapName, const std::string& binding)
{
    std::vector<KeyCode> out;
    for (const auto& n : names) {
        KeyCode k = KeyCode::None;
        if (KeyCodeFromName(n, k))
            out.push_back(k);
        else
            Log::Warning("Input map '" + mapName + "': unknown key \"" + n + "\" in \"" + binding + "\"");
    }
    return out;
}

} // namespace

void InputMap::Resolve()
{
    // Each list is assigned afresh rather than appended to, so resolving twice doesn't double the
    // codes.
    for (auto& b : buttons)
        b.keyCodes = ResolveKeys(b.keys, name, b.name);
    for (auto& a : axes) {
        a.positiveCodes = ResolveKeys(a.positiveKeys, name, a.name);
        a.negativeCodes = ResolveKeys(a.negativeKeys, name, a.name);
        // The clamp overwrites the authored value: -3 becomes 0 and is saved as 0 if the map is
        // written later. Use `invert` to flip an axis.
        if (a.sensitivity < 0)
            a.sensitivity = 0;
        if (a.gravity < 0)
            a.gravity = 0;
    }
    ++version;
}

bool InputMap::HasButton(std::string_view n) const
{
    for (const auto& b : buttons)
        if (b.name == n)
            return true;
    return false;
}

bool InputMap::HasAxis(std::string_view n) const
{
    for (const auto& a : axes)
        if (a.name == n)
            return true;
    return false;
}

std::shared_ptr<InputMap> InputMap::FromJson(std::string_view jsonText, std::string_view label)
{
    auto map = std::make_shared<InputMap>();
    // Set before reading, since VisitFields runs Resolve, whose warnings quote the name.
    map->name = std::string(label);
    // "$type" is the asset header, not a field.
    bool ok = ReadJsonFields(jsonText, label, [&](FieldVisitor& v) {
        std::string type;
        // Declared so that the reader knows the key; the value itself is dropped.
        v.Field("$type", type);
        map->VisitFields(v);
    });
    if (!ok)
        return nullptr;
    return map;
}

std::shared_ptr<InputMap> InputMap::CreateDefault()
{
    auto map = std::make_shared<InputMap>();
    map->name = "DefaultInputMap";
    auto button = [&](std::string name, std::vector<std::string> keys, std::vector<int> mouse = {}) {
        InputButtonBinding b;
        b.name = std::move(name);
        b.keys = std::move(keys);
        b.mouseButtons = std::move(mouse);
        map->buttons.push_back(std::move(b));
    };
    auto axis = [&](std::string name, std::vector<std::string> pos, std::vector<std::string> neg) {
        InputAxisBinding a;
        a.name = std::move(name);
        a.positiveKeys = std::move(pos);
        a.negativeKeys = std::move(neg);
        // Sensitivity and gravity keep their default of 3 units per second, so going from 0 to 1
        // takes about a third of a second.
        a.snap = true;
        map->axes.push_back(std::move(a));
    };
    axis("Horizontal", {"RightArrow", "D"}, {"LeftArrow", "A"});
    axis("Vertical", {"UpArrow", "W"}, {"DownArrow", "S"});
    button("Run", {"LeftShift", "RightShift"});
    button("SkipSpeech", {"Space", "Return"});
    // Escape also drives "EndCutscene" and "Menu" below, so one press answers all three names.
    button("EndConversation", {"Escape"});
    button("EndCutscene", {"Escape"});
    button("InteractionA", {}, {0});
    button("InteractionB", {}, {1});
    button("Jump", {"Space"});
    button("Menu", {"Escape"});
    // For i = 3 this binds "DialogueOption3" to "Alpha3" and "Keypad3".
    for (int i = 1; i <= 9; ++i)
        button("DialogueOption" + std::to_string(i), {"Alpha" + std::to_string(i), "Keypad" + std::to_string(i)});
    // These bindings never pass through VisitFields, so without this call their code lists would
    // stay empty.
    map->Resolve();
    return map;
}

void RegisterInputTypes()
{
    // Shared by all callers, so building several input systems still registers the type once.
    static bool done = false;
    if (done)
        return;
    done = true;
    TypeRegistry::Instance().Register<InputMap>();
}

} // namespace Engine
