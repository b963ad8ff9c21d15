#pragma once
// Remember components for sounds, containers, navigation-mesh holes and footstep clips.
#include "framework/save/Remember.h"

namespace Vask {

/// A Sound's playback: clip, position, volumes and fades.
class RememberSound : public Remember {
    ENGINE_TYPE(RememberSound)
public:
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override { LoadData(stringData, false); }
    /// Music objects, and sounds that outlive scene changes outside a save restore, keep playing as they are.
    void LoadData(const std::string& stringData, bool restoringSaveFile) override;
};

/// A container's items, in order.
class RememberContainer : public Remember {
    ENGINE_TYPE(RememberContainer)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// The holes of a polygon navigation mesh, by their constant IDs.
class RememberNavMesh2D : public Remember {
    ENGINE_TYPE(RememberNavMesh2D)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// A FootstepSounds component's walking and running clips, by asset ID.
class RememberFootstepSounds : public Remember {
    ENGINE_TYPE(RememberFootstepSounds)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

} // namespace Vask
