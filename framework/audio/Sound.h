#pragma once
#include "engine/core/Component.h"
#include "framework/audio/SoundType.h"

namespace Vask {

/// A sound source with its volume rules; updated by the state handler.
class Sound : public Engine::Component {
    ENGINE_TYPE(Sound)
public:
    SoundType soundType = SoundType::SFX;
    bool loop = false;
    bool isPlaying = false;

    void OnEnable() override;
    void Start() override { OnEnable(); }
    void OnDisable() override;
    virtual void _Update() {}
    virtual void SetMaxVolume() {}
    virtual void Stop() { isPlaying = false; }
    virtual bool IsPlaying() const { return isPlaying; }
    virtual bool IsLooping() const { return loop; }

    void VisitFields(Engine::FieldVisitor& v) override
    {
        v.Field("soundType", soundType);
        v.Field("loop", loop);
    }
};

} // namespace Vask
