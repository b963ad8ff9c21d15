#pragma once
#include "framework/save/Remember.h"

namespace Vask {

/// Remembers its object's name.
class RememberName : public Remember {
    ENGINE_TYPE(RememberName)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

} // namespace Vask
