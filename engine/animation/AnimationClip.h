#pragma once
// A sprite animation: sprite keys at times, optional float tracks, a loop flag, a length and events that call
// named methods on the animator's object.
#include "engine/core/Asset.h"
#include "engine/math/Curve.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Sprite;

/// The sprite shown from `time` (seconds) until the next key.
struct SpriteKey {
    float time = 0;
    std::shared_ptr<Sprite> sprite;
    void VisitFields(FieldVisitor& v);
};

/// A float track for a named property. The animator applies "localPosition.x|y|z", "localScale.x|y|z",
/// "localEulerAngles.z" and "color.r|g|b|a" (the SpriteRenderer's tint) itself; other names are only
/// readable through Animator::GetTrackValue.
struct FloatTrack {
    std::string property;
    Curve curve;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("property", property);
        v.Field("curve", curve);
    }
};

/// A call of `functionName` on the animator's object when playback crosses `time` (seconds). The method
/// receives whichever argument its signature takes.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("time", time);
        v.Field("functionName", functionName);
        v.Field("intParameter", intParameter);
        v.Field("floatParameter", floatParameter);
        v.Field("stringParameter", stringParameter);
    }
};

class AnimationClip : public Asset {
    ENGINE_TYPE(AnimationClip)
public:
    /// Frames per second, used for the default length and for AddFrames.
    float frameRate = 12;
    bool loop = true;
    /// Seconds; 0 means derived from the keys (last sprite key + one frame, or the last event or track key).
    float length = 0;
    std::vector<SpriteKey> sprites;
    std::vector<FloatTrack> tracks;
    std::vector<AnimationEvent> events;

    void VisitFields(FieldVisitor& v) override;

    /// Length in seconds, never below one frame.
    float Length() const;
    /// The sprite at a time in seconds (wrapped when looping, held at the ends otherwise); null without keys.
    std::shared_ptr<Sprite> SpriteAt(float seconds) const;
    /// Appends sprites one frame apart after the last key.
    void AddFrames(const std::vector<std::shared_ptr<Sprite>>& frames);
    /// Keeps keys and events in time order (done after loading).
    void SortKeys();
};

} // namespace Engine
