/*
 * Implements inputs that can be switched on and off during play, tested against the player's
 * input, and saved as a short string. Saving writes ID and flag pairs, and loading applies them
 * through SetIsEnabled, so the rule that a nameless input stays disabled holds there too.
 */
#include "framework/input/ActiveInput.h"

#include "engine/core/Serialize.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"

#include <charconv>

namespace Vask {

void ActiveInput::SetIsEnabled(bool value)
{
    if (value && inputName.empty()) {
        VaskDebug::LogWarning("Active input " + std::to_string(ID) + " has no input name!");
        isEnabled = false;
        return;
    }
    isEnabled = value;
}

std::string ActiveInput::Label()
{
    if (!label.empty())
        return label;
    if (!inputName.empty()) {
        label = inputName;
        return label;
    }
    return "(Untitled)";
}

// Neither isEnabled nor gameState is checked here. An axis threshold of -0.2 fires at -0.5 but not
// at -0.1; a threshold of 0 fires on any positive value.
bool ActiveInput::TestForInput() const
{
    PlayerInput* input = KickStarter::playerInput();
    if (!input || inputName.empty())
        return false;
    if (inputType == SimulateInputType::Button)
        return input->InputGetButtonDown(inputName);
    float value = input->InputGetAxis(inputName);
    return axisThreshold < 0.0f ? value < axisThreshold : value > axisThreshold;
}

std::string ActiveInput::GetSaveData(const std::vector<ActiveInput>& inputs)
{
    std::string out;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (i > 0)
            out += "|";
        out += std::to_string(inputs[i].ID) + (inputs[i].isEnabled ? ":1" : ":0");
    }
    return out;
}

// Inputs that the data does not mention keep their state, and with duplicate IDs only the first is
// set.
void ActiveInput::LoadSaveData(std::vector<ActiveInput>& inputs, std::string_view data)
{
    size_t start = 0;
    while (start <= data.size()) {
        size_t bar = data.find('|', start);
        std::string_view piece = data.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        // Moving past the end after the last piece stops the loop.
        start = bar == std::string_view::npos ? data.size() + 1 : bar + 1;
        size_t colon = piece.find(':');
        if (colon == std::string_view::npos)
            continue;
        int id = 0;
        std::string_view idText = piece.substr(0, colon);
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        std::string_view flag = piece.substr(colon + 1);
        // The whole ID must be a number, so "3x:1" is skipped while "3:1" is applied.
        if (ec != std::errc() || end != idText.data() + idText.size() || (flag != "1" && flag != "0"))
            continue;
        for (auto& input : inputs)
            if (input.ID == id) {
                input.SetIsEnabled(flag == "1");
                break;
            }
    }
}

// isEnabled is left out, since it is play state carried by GetSaveData.
void ActiveInput::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("ID", ID);
    v.Field("inputName", inputName);
    v.Field("enabledOnStart", enabledOnStart);
    v.Field("gameState", gameState);
    v.Field("actionListAsset", actionListAsset);
    v.Field("inputType", inputType);
    v.Field("axisThreshold", axisThreshold);
}

} // namespace Vask
