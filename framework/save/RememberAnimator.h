#pragma once
// Remembers an animator's parameters, layer weights and current states. Values are restored by position, so
// a record made for a controller with another number of parameters or layers is not applied.
#include "framework/save/Remember.h"

namespace Engine {
class SpriteRenderer;
}

namespace Vask {

class RememberAnimator : public Remember {
    ENGINE_TYPE(RememberAnimator)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// Remembers the asset IDs of a sprite renderer's material slots. A sprite renderer has no material of its own,
/// so without slots the sprite it shows stands for its material, and comes back by the same stable ID.
class RememberMaterial : public Remember {
    ENGINE_TYPE(RememberMaterial)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;

private:
    void RestoreSprite(Engine::SpriteRenderer& renderer, const std::string& idText);
};

} // namespace Vask
