#pragma once
// Named buttons and axes, authored as a JSON asset ("*.asset.json" with "$type": "InputMap"):
//
//   {"$type": "InputMap",
//    "buttons": [{"name": "SkipSpeech", "keys": ["Space", "Return"], "mouseButtons": []}],
//    "axes":    [{"name": "Horizontal", "positiveKeys": ["RightArrow", "D"], "negativeKeys": ["LeftArrow", "A"],
//                 "deadZone": 0.001, "sensitivity": 3, "gravity": 3, "snap": true}]}
//
// A name may appear several times; its entries combine. A button name also answers axis queries (1 while held)
// and an axis name answers button queries (held while its positive keys are).
#include "engine/core/Asset.h"
#include "engine/input/KeyCode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Which mouse movement drives an axis.
enum class MouseAxis { None = 0, X = 1, Y = 2, Wheel = 3 };

struct InputButtonBinding {
    std::string name;
    /// Key names (see KeyCodeFromName).
    std::vector<std::string> keys;
    /// 0 left, 1 right, 2 middle.
    std::vector<int> mouseButtons;

    /// Resolved from `keys` by InputMap::Resolve.
    std::vector<KeyCode> keyCodes;

    void VisitFields(FieldVisitor& v);
};

struct InputAxisBinding {
    std::string name;
    std::vector<std::string> positiveKeys;
    std::vector<std::string> negativeKeys;
    MouseAxis mouseAxis = MouseAxis::None;
    /// Smoothed values closer to 0 than this read as 0.
    float deadZone = 0.001f;
    /// Units per second towards a pressed direction; for mouse axes, the factor on pixels moved.
    float sensitivity = 3;
    /// Units per second back to 0 when no key is held.
    float gravity = 3;
    /// Jump to 0 when the opposite direction is pressed.
    bool snap = false;
    bool invert = false;

    std::vector<KeyCode> positiveCodes;
    std::vector<KeyCode> negativeCodes;

    void VisitFields(FieldVisitor& v);
};

class InputMap : public Asset {
    ENGINE_TYPE(InputMap)
public:
    std::vector<InputButtonBinding> buttons;
    std::vector<InputAxisBinding> axes;

    void VisitFields(FieldVisitor& v) override;

    /// Turns key names into codes; unknown names are warned about (naming the asset and binding) and skipped.
    void Resolve();
    bool HasButton(std::string_view name) const;
    bool HasAxis(std::string_view name) const;
    /// A button or axis of that name exists.
    bool Defines(std::string_view name) const { return HasButton(name) || HasAxis(name); }

    /// Reads a map from JSON text (the asset form, "$type" optional); null when the text is not JSON.
    static std::shared_ptr<InputMap> FromJson(std::string_view jsonText, std::string_view label);
    /// Bindings for desktop play and tests: arrows/WASD axes, "Run", "SkipSpeech", "EndConversation",
    /// "EndCutscene", "InteractionA"/"InteractionB", "Jump", "Menu" and "DialogueOption1".."9" on the number keys.
    static std::shared_ptr<InputMap> CreateDefault();

    /// Bumped by Resolve, so users can tell a re-resolved map.
    int version = 0;
};

/// Registers the "InputMap" asset type with the type registry (once; the input system's constructor calls it).
void RegisterInputTypes();

} // namespace Engine
