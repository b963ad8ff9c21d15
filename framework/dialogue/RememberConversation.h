#pragma once
// Save component of a conversation: its options' states, labels and the last choice.
#include "framework/save/Remember.h"

namespace Vask {

class RememberConversation : public Remember {
    ENGINE_TYPE(RememberConversation)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

} // namespace Vask
