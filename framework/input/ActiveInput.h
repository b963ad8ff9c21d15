#pragma once
// A named input bound to an action list that runs in one game state; switched on and off during play.
#include "framework/core/GameState.h"
#include "framework/input/InputTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class FieldVisitor;
}

namespace Vask {

class ActionListAsset;

class ActiveInput {
public:
    std::string label;
    int ID = 0;
    std::string inputName;
    bool enabledOnStart = true;
    GameState gameState = GameState::Normal;
    std::shared_ptr<ActionListAsset> actionListAsset;
    SimulateInputType inputType = SimulateInputType::Button;
    /// Axis inputs fire beyond this value (below it when negative).
    float axisThreshold = 0.2f;
    bool isEnabled = true;

    /// Brings old definitions up to date (nothing to do yet).
    static void Upgrade(std::vector<ActiveInput>& inputs) {}
    void SetDefaultState() { isEnabled = enabledOnStart; }
    bool IsEnabled() const { return isEnabled; }
    /// Enabling an entry without an input name warns and leaves it disabled.
    void SetIsEnabled(bool value);
    /// label, else the input name (then kept as the label), else "(Untitled)".
    std::string Label();
    /// The input fires this frame (a button press, or the axis beyond its threshold).
    bool TestForInput() const;

    /// Enabled flags as "ID:1|ID:0".
    static std::string GetSaveData(const std::vector<ActiveInput>& inputs);
    /// Applies saved flags; unknown IDs and malformed entries are skipped.
    static void LoadSaveData(std::vector<ActiveInput>& inputs, std::string_view data);

    void VisitFields(Engine::FieldVisitor& v);
};

} // namespace Vask
