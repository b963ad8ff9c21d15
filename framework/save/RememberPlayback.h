#pragma once
// Remember components whose subjects this engine has only in part: moveable objects (their layer and pose),
// blend-shape groups, timelines and video players (the engine plays neither, so they are always stopped).
#include "framework/save/Remember.h"

namespace Vask {

/// A moveable object: whether it can be picked up (its layer) and its pose.
class RememberMoveable : public Remember {
    ENGINE_TYPE(RememberMoveable)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// The active key and value of each blend-shape group; 2D objects have none.
class RememberShapeable : public Remember {
    ENGINE_TYPE(RememberShapeable)
public:
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
};

/// A timeline director: never playing here, since the engine has no sequencer.
class RememberTimeline : public Remember {
    ENGINE_TYPE(RememberTimeline)
public:
    bool saveBindings = false;
    bool saveTimelineAsset = false;
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// A video player: never playing here, since the engine plays no video.
class RememberVideoPlayer : public Remember {
    ENGINE_TYPE(RememberVideoPlayer)
public:
    bool saveClipAsset = false;
    using ConstantID::LoadData;
    std::string SaveData() override;
    void LoadData(const std::string& stringData) override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

} // namespace Vask
