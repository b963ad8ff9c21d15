#pragma once
// Remembers a non-player character: its hotspot, its transform and the character's own record.
#include "framework/save/RememberComponents.h"

namespace Vask {

class RememberNPC : public RememberWithStartState {
    ENGINE_TYPE(RememberNPC)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;

protected:
    /// The NPC's own hotspot on or off, with its layer.
    void ApplyOnOff(bool isOn, bool fromStartState) override;
};

} // namespace Vask
