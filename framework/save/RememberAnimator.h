#pragma once
// Remembers an animator's parameters, layer weights and current states. Values are restored by position, so
// a record made for a controller with another number of parameters or layers is not applied.
#include "framework/save/Remember.h"

namespace Vask {

class RememberAnimator : public Remember {
    ENGINE_TYPE(RememberAnimator)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// Remembers the asset IDs of a sprite renderer's material slots.
class RememberMaterial : public Remember {
    ENGINE_TYPE(RememberMaterial)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

} // namespace Vask
