#pragma once
// An animator controller asset: parameters, and layers of named states joined by transitions.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("name", name);
        v.Field("type", type);
        v.Field("defaultFloat", defaultFloat);
        v.Field("defaultInt", defaultInt);
        v.Field("defaultBool", defaultBool);
    }
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

/// If / IfNot test a bool or trigger; Greater / Less compare floats and ints; Equals / NotEqual ints.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("parameter", parameter);
        v.Field("mode", mode);
        v.Field("threshold", threshold);
    }
};

/// A transition from `from` ("" or "Any" for any state) to `to` when every condition holds and, with an exit
/// time, once the source's normalised time reaches `exitTime`. `duration` is in seconds (0: at once).
struct AnimatorTransition {
    std::string from;
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    /// Normalised time the destination starts at.
    float offset = 0;
    std::vector<AnimatorCondition> conditions;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("from", from);
        v.Field("to", to);
        v.Field("hasExitTime", hasExitTime);
        v.Field("exitTime", exitTime);
        v.Field("duration", duration);
        v.Field("offset", offset);
        v.Field("conditions", conditions);
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    /// "clip" names a clip resource; "clipData" holds a clip written inline in the controller instead.
    void VisitFields(FieldVisitor& v)
    {
        v.Field("name", name);
        v.Field("clip", clip);
        if (v.IsReading()) {
            if (v.BeginStruct("clipData")) {
                auto inlineClip = std::make_shared<AnimationClip>();
                inlineClip->VisitFields(v);
                v.EndStruct();
                clip = std::move(inlineClip);
            }
        } else if (clip && clip->name.empty() && v.BeginStruct("clipData")) {
            clip->VisitFields(v);
            v.EndStruct();
        }
        v.Field("speed", speed);
        v.Field("behaviours", behaviours);
    }
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    /// Name of the state entered first ("" = the first state).
    std::string defaultState;
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("name", name);
        v.Field("defaultState", defaultState);
        v.Field("defaultWeight", defaultWeight);
        v.Field("states", states);
        v.Field("transitions", transitions);
    }
    /// Index of a state by exact name, −1 when none.
    int FindState(std::string_view stateName) const;
};

class AnimatorController : public Asset {
    ENGINE_TYPE(AnimatorController)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorLayer> layers;
    void VisitFields(FieldVisitor& v) override
    {
        v.Field("parameters", parameters);
        v.Field("layers", layers);
    }
    /// Index of a parameter by name, −1 when none.
    int FindParameter(std::string_view parameterName) const;
};

/// Registers the animation asset and component types (idempotent).
void RegisterAnimationTypes();

} // namespace Engine
