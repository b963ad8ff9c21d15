#pragma once
// Plays an animator controller on its object: state machine per layer, parameters, cross-fades, clip events
// and the sprite of the object's SpriteRenderer. Animators update once per frame after the routines and
// before the late update (AnimationSystem), by scaled time × speed, or real time in UnscaledTime mode.
// Unknown state or parameter names never fail: reads give 0 / false, writes are ignored with a one-time warning.
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Sprite;

struct AnimatorStateInfo {
    /// "Layer.State".
    std::string fullPath;
    /// "State".
    std::string name;
    /// FNV-1a of "Layer.State" (stable across runs).
    int fullPathHash = 0;
    /// FNV-1a of the state name.
    int shortNameHash = 0;
    /// Passes through the clip: 0 at the start, 1 at the end, 2.5 half way through the third loop.
    float normalizedTime = 0;
    /// Clip length in seconds (1 for a state without a clip).
    float length = 0;
    float speed = 1;
    bool loop = false;
    /// True for "State" or "Layer.State" naming this state.
    bool IsName(std::string_view name) const;
    bool Valid() const { return !fullPath.empty(); }
};

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Animator : public Component {
    ENGINE_TYPE(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    /// Multiplies every state's speed; 0 freezes.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// FNV-1a hash of a name, as used by state infos.
    static int StringToHash(std::string_view name);

    /// Switches a layer (−1: the first layer) to a state at the next update; the normalised time defaults to 0,
    /// or keeps the current time when the state is already playing. No events fire for the skipped span.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Fades to a state over `duration` seconds from the next update.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Play by a state's hash (of "Layer.State" or of the state name), as saved records store it.
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    void CrossFade(int stateHash, float duration, int layer = -1,
                   float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The destination of a running cross-fade; invalid (empty) otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    int ParameterCount() const;
    /// Name and type of a parameter; an empty name when out of range.
    AnimatorControllerParameter GetParameter(int index) const;
    /// Value of a float track of the shown clip on any layer (0 when none).
    float GetTrackValue(std::string_view property) const;

    /// Advances by dt seconds of animator time (before the speed multiplier). Called by AnimationSystem.
    void Advance(float dt);
    /// Back to the default states with default parameters.
    void Rebind();

    /// Where the shown sprite goes; by default the object's SpriteRenderer.
    void SetSpriteSink(std::function<void(const std::shared_ptr<Sprite>&)> sink) { spriteSink = std::move(sink); }

private:
    struct Playing {
        int state = -1;
        float time = 0; ///< seconds into the clip (unbounded for loops)
    };
    struct Request {
        bool pending = false;
        int state = -1;
        float normalizedTime = 0;
        bool hasTime = false;
        bool fade = false;
        float duration = 0;
    };
    struct LayerRun {
        Playing current;
        Playing next;
        bool transitioning = false;
        float fadeElapsed = 0, fadeDuration = 0;
        bool started = false;
        bool currentFresh = false; ///< the next advance also fires events at its start time
        bool nextFresh = false;
        float weight = 1;
        Request request;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void EnsureRuntime();
    bool LayerOk(int layer) const;
    int ResolveLayer(int layer) const;
    int Param(std::string_view name, const char* action) const;
    const AnimatorState* StateAt(int layer, int state) const;
    AnimatorStateInfo InfoFor(int layer, const Playing& p) const;
    float ClipLength(const AnimatorState* s) const;
    void Enter(int layer, int state, float normalizedTime, bool fade, float duration);
    void FinishTransition(int layer);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void CheckTransitions(int layer, float prevNormalized);
    void AdvancePlaying(int layer, Playing& p, float dt, bool includeStart);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeStart);
    void ShowSprite();
    void ApplyTracks();
    void WarnOnce(const std::string& key, const std::string& text) const;
    void QueueRequest(int layer, int state, float duration, float normalizedTime);

    std::vector<LayerRun> runs;
    std::vector<Value> values;
    const AnimatorController* builtFor = nullptr;
    std::function<void(const std::shared_ptr<Sprite>&)> spriteSink;
    mutable std::set<std::string> warned;
};

/// Updates every animator of a world once per frame, in creation order.
class AnimationSystem : public WorldSystem {
public:
    /// The world's animation system, installing it when absent.
    static AnimationSystem& Of(World& world);
    void Animate(World& world) override;
    void Register(Animator* a);
    void Unregister(Animator* a);

private:
    std::vector<Animator*> animators;
};

} // namespace Engine
