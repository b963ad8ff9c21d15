/*
 * Plays the layers of an AnimatorController and applies the result to the object. Play and
 * CrossFade only leave a request on a layer; AnimationSystem::Animate later calls Advance, which
 * takes the request, moves time, fires clip events, checks transitions and tells state behaviours,
 * then shows the sprite and applies the tracks. `runs` follows the order of the controller's
 * layers and `values` that of its parameters, so an index found in the controller is used directly
 * on them. EnsureRuntime must therefore run before either is indexed.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Returns the first match, so of two states with the same name only the first can be found by
// name.
int AnimatorLayer::FindState(std::string_view stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName)
            return static_cast<int>(i);
    return -1;
}

// The empty path test makes a default info, as returned for a bad layer or state, match no name at
// all, not even an empty one.
bool AnimatorStateInfo::IsName(std::string_view n) const { return !fullPath.empty() && (n == fullPath || n == name); }

int Animator::StringToHash(std::string_view name) { return static_cast<int>(Fnv1a(name)); }

void Animator::VisitFields(FieldVisitor& v)
{
    v.Field("controller", controller);
    v.Field("speed", speed);
    v.Field("updateMode", updateMode);
    v.Field("applyRootMotion", applyRootMotion);
}

// Of() adds the animation system to the world if it has none, so no separate set-up call is
// needed.
void Animator::Awake() { AnimationSystem::Of(GetWorld()).Register(this); }

void Animator::OnDestroy()
{
    // Looks the system up with GetSystem rather than Of, so destroying an animator can't add a new
    // system.
    if (auto* s = GetWorld().GetSystem<AnimationSystem>())
        s->Unregister(this);
}

// insert() reports true only for a new key, which limits checks repeated each frame to one log
// line. The prefix in the key ("state:", "param:") keeps a state and a parameter of the same name
// apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) const
{
    if (warned.insert(key).second)
        Log::Warning(text, &GetObject());
}

// Rebuilds only when the controller pointer or its layer count has changed, so it is cheap to call
// before each operation. A rebuild drops playback positions, pending requests and parameter
// values.
void Animator::EnsureRuntime()
{
    if (controller.get() == builtFor && runs.size() == (controller ? controller->layers.size() : 0))
        return;
    builtFor = controller.get();
    runs.clear();
    values.clear();
    if (!controller)
        return;
    runs.resize(controller->layers.size());
    // The base layer gets full weight whatever its defaultWeight says.
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].weight = i == 0 ? 1.0f : controller->layers[i].defaultWeight;
    for (auto& p : controller->parameters) {
        Value v;
        // Numbers are kept in both forms, so conditions and getters can read either: an Int
        // default of 3 also gives 3.0, and a Float default of 2.7 also gives 2. A trigger starts
        // unset even if its defaultBool is true.
        v.f = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
        v.i = p.type == AnimatorControllerParameterType::Float ? static_cast<int>(p.defaultFloat) : p.defaultInt;
        v.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
        values.push_back(v);
    }
}

void Animator::Rebind()
{
    // Forgetting the controller makes EnsureRuntime rebuild even though it is the same one.
    // Parameters return to their defaults, and the next Advance enters the default states again.
    builtFor = nullptr;
    runs.clear();
    EnsureRuntime();
}

int Animator::ResolveLayer(int layer) const { return layer < 0 ? 0 : layer; }

bool Animator::LayerOk(int layer) const { return controller && layer >= 0 && layer < static_cast<int>(controller->layers.size()); }

// Returns null for a bad layer or state, including a negative state, which stands for nothing
// playing. The pointer leads into the controller's own vector, so it must not be kept across
// changes to the states.
const AnimatorState* Animator::StateAt(int layer, int state) const
{
    if (!LayerOk(layer) || state < 0 || state >= static_cast<int>(controller->layers[static_cast<size_t>(layer)].states.size()))
        return nullptr;
    return &controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// A state without a clip counts as one second long. Clip lengths are above zero too, so callers
// can divide by the result.
float Animator::ClipLength(const AnimatorState* s) const { return s && s->clip ? s->clip->Length() : 1.0f; }

AnimatorStateInfo Animator::InfoFor(int layer, const Playing& p) const
{
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(layer, p.state);
    if (!s)
        return info;
    info.name = s->name;
    info.fullPath = controller->layers[static_cast<size_t>(layer)].name + "." + s->name;
    info.fullPathHash = StringToHash(info.fullPath);
    info.shortNameHash = StringToHash(s->name);
    info.length = ClipLength(s);
    // Not wrapped for loops: 1.25 seconds into a 0.5 second clip gives 2.5, that is two full
    // passes and half of the third.
    info.normalizedTime = p.time / info.length;
    info.speed = s->speed;
    info.loop = s->clip && s->clip->loop;
    return info;
}

// ---- Requests ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    // A duration of 0 makes QueueRequest record a jump instead of a fade.
    CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime)
{
    // The runs must exist before QueueRequest indexes them, and this may be called before the
    // first Advance.
    EnsureRuntime();
    layer = ResolveLayer(layer);
    if (!LayerOk(layer)) {
        WarnOnce("layer:" + std::to_string(layer), "Animator on '" + GetObject().name + "' has no layer " + std::to_string(layer));
        return;
    }
    int state = controller->layers[static_cast<size_t>(layer)].FindState(stateName);
    if (state < 0) {
        WarnOnce("state:" + std::string(stateName),
                 "Animator on '" + GetObject().name + "' has no state '" + std::string(stateName) + "'");
        return;
    }
    QueueRequest(layer, state, duration, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) { CrossFade(stateHash, 0, layer, normalizedTime); }

void Animator::CrossFade(int stateHash, float duration, int layer, float normalizedTime)
{
    EnsureRuntime();
    layer = ResolveLayer(layer);
    if (LayerOk(layer)) {
        const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
        // The hash may come from "Layer.State" or from the bare state name; the first state
        // matching either one is taken.
        for (size_t i = 0; i < L.states.size(); ++i)
            if (StringToHash(L.name + "." + L.states[i].name) == stateHash || StringToHash(L.states[i].name) == stateHash) {
                QueueRequest(layer, static_cast<int>(i), duration, normalizedTime);
                return;
            }
    }
    WarnOnce("hash:" + std::to_string(stateHash),
             "Animator on '" + GetObject().name + "' has no state with hash " + std::to_string(stateHash));
}

void Animator::QueueRequest(int layer, int state, float duration, float normalizedTime)
{
    // Each layer has a single slot, so a second request before the next Advance replaces the
    // first.
    Request& r = runs[static_cast<size_t>(layer)].request;
    r.pending = true;
    r.state = state;
    // An infinite or NaN time means that the caller gave none. Advance uses this to leave a state
    // that is already playing alone instead of restarting it.
    r.hasTime = std::isfinite(normalizedTime);
    r.normalizedTime = r.hasTime ? normalizedTime : 0.0f;
    r.fade = duration > 0;
    r.duration = duration;
}

// ---- State changes ----

void Animator::Enter(int layer, int state, float normalizedTime, bool fade, float duration)
{
    // Behaviours hear of the change from here at once, while the clip's own events wait for the
    // next AdvancePlaying.
    LayerRun& run = runs[static_cast<size_t>(layer)];
    const AnimatorState* s = StateAt(layer, state);
    if (!s)
        return;
    // The start is a fraction of the clip: 0.25 in a 2 second clip begins at 0.5 seconds.
    Playing p{state, normalizedTime * ClipLength(s)};
    auto tell = [&](const Playing& who, bool entering) {
        const AnimatorState* st = StateAt(layer, who.state);
        if (!st)
            return;
        AnimatorStateInfo info = InfoFor(layer, who);
        for (auto& b : st->behaviours)
            if (b) {
                if (entering)
                    b->OnStateEnter(*this, info, layer);
                else
                    b->OnStateExit(*this, info, layer);
            }
    };
    // A fade needs a state to fade from; without one the request falls through to the direct
    // switch below.
    if (fade && run.current.state >= 0) {
        if (run.transitioning)
            tell(run.next, false); // an interrupted fade drops its destination
        run.next = p;
        // The old state stays in `current` and keeps running until FinishTransition, so it gets no
        // exit call yet.
        run.transitioning = true;
        run.fadeElapsed = 0;
        run.fadeDuration = duration;
        // Marks the landing point as not yet played, so the first advance also fires events lying
        // exactly on it.
        run.nextFresh = true;
        tell(run.next, true);
        return;
    }
    // A direct switch ends both sides of a running fade: the destination exits first, then the old
    // state, and only then does the new state enter.
    if (run.transitioning)
        tell(run.next, false);
    if (run.current.state >= 0)
        tell(run.current, false);
    run.transitioning = false;
    run.current = p;
    run.currentFresh = true;
    tell(run.current, true);
}

// Only the old state is told here; the destination had its enter call when the fade began. Its
// time moves over with it, so playback goes on without a jump.
void Animator::FinishTransition(int layer)
{
    LayerRun& run = runs[static_cast<size_t>(layer)];
    const AnimatorState* old = StateAt(layer, run.current.state);
    if (old) {
        AnimatorStateInfo info = InfoFor(layer, run.current);
        for (auto& b : old->behaviours)
            if (b)
                b->OnStateExit(*this, info, layer);
    }
    run.current = run.next;
    run.currentFresh = run.nextFresh;
    run.transitioning = false;
    run.next = {};
}

// Each condition must hold, and a transition without conditions passes. Nothing is changed here,
// so a trigger remains set when a later condition fails.
bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    for (auto& c : t.conditions) {
        int idx = controller->FindParameter(c.parameter);
        if (idx < 0) {
            WarnOnce("param:" + c.parameter, "Animator on '" + GetObject().name + "' has no parameter '" + c.parameter + "'");
            return false;
        }
        const Value& v = values[static_cast<size_t>(idx)];
        const auto type = controller->parameters[static_cast<size_t>(idx)].type;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v.b; break;
        case AnimatorConditionMode::IfNot: ok = !v.b; break;
        case AnimatorConditionMode::Greater:
            // An Int parameter is compared as an integer with the float threshold: above 2.5, the
            // value 3 passes and 2 does not.
            ok = type == AnimatorControllerParameterType::Int ? v.i > c.threshold : v.f > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = type == AnimatorControllerParameterType::Int ? v.i < c.threshold : v.f < c.threshold;
            break;
        // The threshold is cut to a whole number, so 2.9 compares as 2. The integer form of the
        // value is used, so a Float parameter set to 2.7 equals 2 as well.
        case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Called only once a transition is taken. Until then a trigger stays set over any number of
// frames, unless ResetTrigger or SetBool clears it.
void Animator::ConsumeTriggers(const AnimatorTransition& t)
{
    for (auto& c : t.conditions) {
        int idx = controller->FindParameter(c.parameter);
        if (idx >= 0 && controller->parameters[static_cast<size_t>(idx)].type == AnimatorControllerParameterType::Trigger)
            values[static_cast<size_t>(idx)].b = false;
    }
}

void Animator::CheckTransitions(int layer, float prevNormalized)
{
    LayerRun& run = runs[static_cast<size_t>(layer)];
    const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
    const AnimatorState* cur = StateAt(layer, run.current.state);
    if (!cur)
        return;
    const float curNorm = run.current.time / ClipLength(cur);
    const bool curLoops = cur->clip && cur->clip->loop;
    // List order is priority: the first transition that passes all its tests is taken and the rest
    // are not looked at.
    for (const AnimatorTransition& t : L.transitions) {
        const bool any = t.from.empty() || t.from == "Any" || t.from == "Any State";
        if (!any && t.from != cur->name)
            continue;
        int dest = L.FindState(t.to);
        if (dest < 0) {
            WarnOnce("state:" + t.to, "Animator on '" + GetObject().name + "' has no state '" + t.to + "'");
            continue;
        }
        if (any && dest == run.current.state) {
            // A transition from any state back into the current one is allowed only if a trigger
            // guards it, because taking it uses the trigger up.
            bool hasTrigger = false;
            for (auto& c : t.conditions) {
                int idx = controller->FindParameter(c.parameter);
                hasTrigger = hasTrigger || (idx >= 0 && controller->parameters[static_cast<size_t>(idx)].type ==
                                                            AnimatorControllerParameterType::Trigger);
            }
            if (!hasTrigger)
                continue; // "any state" would otherwise restart the current state every frame
        }
        if (t.hasExitTime) {
            // In a loop, an exit time below 1 is met once per pass, when playback crosses it. With
            // exit time 0.75, going from 0.7 to 0.8 takes the floors from -1 to 0 and passes;
            // going from 1.5 to 1.7 leaves both at 0 and does not. The equality covers standing
            // exactly on the exit time. In other cases the test stays true once the time is
            // reached.
            bool reached = curLoops && t.exitTime < 1
                               ? std::floor(prevNormalized - t.exitTime) < std::floor(curNorm - t.exitTime) || curNorm == t.exitTime
                               : curNorm >= t.exitTime;
            if (!reached)
                continue;
        }
        if (!ConditionsHold(t))
            continue;
        // Triggers are cleared before Enter, because Enter calls behaviours; a trigger set by one
        // of them is then kept for a later transition.
        ConsumeTriggers(t);
        Enter(layer, dest, t.offset, t.duration > 0, t.duration);
        return;
    }
}

// ---- Time and events ----

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeStart)
{
    // Events are due after `from` and up to and including `to`, so one lying on the border of two
    // frames fires once. includeStart adds those exactly at `from`, which also lets a step of zero
    // length fire them.
    if (clip.events.empty() || !(to > from || includeStart))
        return;
    // Due events are gathered before any is called, since the calls can run arbitrary methods of
    // the object.
    std::vector<const AnimationEvent*> due;
    const float len = clip.Length();
    auto collect = [&](float lo, float hi, bool inclusiveLo) {
        for (auto& e : clip.events)
            if ((e.time > lo || (inclusiveLo && e.time >= lo)) && e.time <= hi)
                due.push_back(&e);
    };
    if (!clip.loop) {
        // Time keeps growing after a clip without loop has ended. Cutting at the length leaves an
        // empty range from then on, so nothing fires again.
        collect(from, std::min(to, len), includeStart);
    } else {
        // Whole passes are counted with an integer, so rounding can never replay or skip a pass boundary.
        const double L = len, f = from, t = to;
        // The division can round across a pass border, so the two checks below move k until `from`
        // lies within pass k.
        long long k = static_cast<long long>(std::floor(f / L));
        if (f < k * L)
            --k;
        if (f >= (k + 1) * L)
            ++k;
        // The cap bounds the work when a huge step covers a very short clip; events beyond 1000
        // passes are dropped.
        for (int passes = 0; passes < 1000; ++passes, ++k) {
            // With length 1, a step from 0.9 to 2.1 collects 0.9 to 1 in the first pass, 0 to 1 in
            // the second and 0 to 0.1 in the third.
            const double base = k * L;
            const double lo = passes == 0 ? f - base : 0.0;
            const double hi = std::min(t - base, L);
            // A pass that begins at its own start also owes the events at time 0.
            collect(static_cast<float>(lo), static_cast<float>(hi), includeStart || passes > 0 || (lo == 0 && f > 0));
            if (t <= base + L)
                break;
        }
    }
    // An event method may destroy this animator. The reference is tested before any member is
    // touched again, and the remaining events are dropped.
    Ref<Animator> self(this);
    for (const AnimationEvent* e : due) {
        MethodArg arg;
        // The first parameter that is set decides the kind, in the order string, float, int. Zero
        // and empty count as not set, so an event with only intParameter = 0 is sent as None.
        arg.kind = !e->stringParameter.empty() ? MethodArg::Kind::String
                   : e->floatParameter != 0    ? MethodArg::Kind::Float
                   : e->intParameter != 0      ? MethodArg::Kind::Int
                                               : MethodArg::Kind::None;
        arg.intValue = e->intParameter;
        arg.floatValue = e->floatParameter;
        arg.stringValue = e->stringParameter;
        GetObject().CallMethod(e->functionName, arg, false, true);
        if (!self || GetObject().IsDestroyed())
            return;
    }
}

// Adds the state's own speed to the already scaled step. Playing backwards moves the time but
// fires no events; a step of zero still reaches FireEvents, so a fresh landing is not missed while
// paused.
void Animator::AdvancePlaying(int layer, Playing& p, float dt, bool includeStart)
{
    const AnimatorState* s = StateAt(layer, p.state);
    if (!s)
        return;
    const float from = p.time;
    const float delta = dt * s->speed;
    p.time = from + delta;
    if (s->clip && delta >= 0)
        FireEvents(*s->clip, from, p.time, includeStart);
}

void Animator::Advance(float dt)
{
    EnsureRuntime();
    if (!controller || controller->layers.empty())
        return;
    Ref<Animator> self(this);
    // The animator's speed scales clip time and fade time alike, while a state's speed affects
    // only its clip.
    const float scaled = dt * speed;
    for (int layer = 0; layer < static_cast<int>(runs.size()); ++layer) {
        LayerRun& run = runs[static_cast<size_t>(layer)];
        const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
        if (!run.started) {
            run.started = true;
            // Without a default name, or with one that is not found, the first state is used. A
            // layer with no states never gets a current state and is skipped below.
            int def = L.defaultState.empty() ? 0 : L.FindState(L.defaultState);
            if (def < 0 && !L.states.empty())
                def = 0;
            if (def >= 0 && def < static_cast<int>(L.states.size()))
                Enter(layer, def, 0, false, 0);
        }
        if (run.request.pending) {
            // The request is copied and cleared before Enter runs behaviours, so a Play made by
            // one of them stays queued for the next Advance.
            Request r = run.request;
            run.request.pending = false;
            // During a fade `current` is the outgoing state, so asking for it then counts as a
            // change and enters it again.
            const bool same = r.state == run.current.state && !run.transitioning;
            if (r.fade) {
                if (!same || r.hasTime)
                    Enter(layer, r.state, r.normalizedTime, true, r.duration);
            } else if (same && !r.hasTime) {
                // Already playing: keep its time.
            } else {
                Enter(layer, r.state, r.normalizedTime, false, 0);
                // A jump fires none of the events it skipped, but those at the landing time do fire.
            }
        }
        if (run.current.state < 0)
            continue;
        const AnimatorState* cur = StateAt(layer, run.current.state);
        // Taken before time moves, because CheckTransitions needs both ends of the step to see
        // whether an exit time was crossed.
        const float prevNorm = run.current.time / ClipLength(cur);
        bool fresh = run.currentFresh;
        // Cleared before the events run, so the landing point is included in one step only.
        run.currentFresh = false;
        AdvancePlaying(layer, run.current, scaled, fresh);
        // An event may have destroyed this animator, and `run` and `runs` would be gone with it.
        if (!self)
            return;
        if (run.transitioning) {
            bool nextFresh = run.nextFresh;
            run.nextFresh = false;
            AdvancePlaying(layer, run.next, scaled, nextFresh);
            if (!self)
                return;
            // A fade of 0.25 seconds advanced in steps of 0.1 ends on the third step. Transitions
            // are not checked in that step; they wait for the next Advance.
            run.fadeElapsed += scaled;
            if (run.fadeElapsed >= run.fadeDuration)
                FinishTransition(layer);
        } else {
            CheckTransitions(layer, prevNorm);
        }
        // The state is looked up again because the step above may have replaced it. A state just
        // entered directly gets its first update in this same step, and during a fade only the
        // outgoing state is updated.
        if (const AnimatorState* s = StateAt(layer, run.current.state)) {
            AnimatorStateInfo info = InfoFor(layer, run.current);
            for (auto& b : s->behaviours)
                if (b)
                    b->OnStateUpdate(*this, info, layer);
        }
    }
    ShowSprite();
    ApplyTracks();
}

void Animator::ApplyTracks()
{
    // Layers are applied in order and a later one overwrites the same property. Weight acts as a
    // switch here: above 0 the track value is written in full, not blended.
    for (int layer = 0; layer < static_cast<int>(runs.size()); ++layer) {
        const LayerRun& run = runs[static_cast<size_t>(layer)];
        if (layer > 0 && run.weight <= 0)
            continue;
        const Playing& p = run.transitioning ? run.next : run.current;
        const AnimatorState* s = StateAt(layer, p.state);
        if (!s || !s->clip || s->clip->tracks.empty())
            continue;
        float t = p.time;
        const float len = s->clip->Length();
        if (s->clip->loop && len > 0) {
            t = std::fmod(t, len);
            // fmod keeps the sign, so backwards playback needs the shift: -0.25 in a 1 second clip
            // becomes 0.75.
            if (t < 0)
                t += len;
        }
        Transform& tr = GetObject().transform;
        for (auto& track : s->clip->tracks) {
            const float v = track.curve.Evaluate(t);
            const std::string& name = track.property;
            // Accepts a name made of the prefix and one letter, and changes only that component of
            // the current vector. As the vector is read afresh for each track, separate x and y
            // tracks add up. False lets the caller try the next prefix.
            auto axis = [&](const Vec3& current, std::string_view prefix, void (Transform::*set)(const Vec3&)) {
                if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
                    return false;
                Vec3 vec = current;
                char c = name.back();
                if (c == 'x') vec.x = v;
                else if (c == 'y') vec.y = v;
                else if (c == 'z') vec.z = v;
                else return false;
                (tr.*set)(vec);
                return true;
            };
            if (axis(tr.LocalPosition(), "localPosition.", &Transform::SetLocalPosition) ||
                axis(tr.LocalScale(), "localScale.", &Transform::SetLocalScale))
                continue;
            if (name == "localEulerAngles.z") {
                Vec3 e = tr.GetLocalEulerAngles();
                tr.SetLocalEulerAngles({e.x, e.y, v});
                continue;
            }
            if (name.size() == 7 && name.compare(0, 6, "color.") == 0) {
                if (auto* sr = GetObject().GetComponent<SpriteRenderer>()) {
                    char c = name.back();
                    if (c == 'r') sr->color.r = v;
                    else if (c == 'g') sr->color.g = v;
                    else if (c == 'b') sr->color.b = v;
                    else if (c == 'a') sr->color.a = v;
                }
            }
        }
    }
}

void Animator::ShowSprite()
{
    // The highest layer that yields a sprite wins outright. Layers above the base count only with
    // a weight above 0.
    std::shared_ptr<Sprite> shown;
    for (int layer = 0; layer < static_cast<int>(runs.size()); ++layer) {
        const LayerRun& run = runs[static_cast<size_t>(layer)];
        if (layer > 0 && run.weight <= 0)
            continue;
        // During a cross-fade the destination shows.
        const Playing& p = run.transitioning ? run.next : run.current;
        const AnimatorState* s = StateAt(layer, p.state);
        if (s && s->clip && !s->clip->sprites.empty())
            if (auto sp = s->clip->SpriteAt(p.time))
                shown = sp;
    }
    // With no sprite from any layer, the renderer keeps the one it has.
    if (!shown)
        return;
    // A sink takes the sprite in place of the object's own renderer.
    if (spriteSink) {
        spriteSink(shown);
        return;
    }
    if (auto* sr = GetObject().GetComponent<SpriteRenderer>())
        sr->sprite = shown;
}

// ---- Queries ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    if (!LayerOk(layer))
        return {};
    // Before the first Advance nothing has been entered, so the state that Advance would start
    // with is reported at time 0, using the same fallback to the first state.
    if (layer >= static_cast<int>(runs.size()) || !runs[static_cast<size_t>(layer)].started) {
        const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
        int def = L.defaultState.empty() ? 0 : std::max(0, L.FindState(L.defaultState));
        return InfoFor(layer, Playing{def, 0});
    }
    // During a fade this is the outgoing state; GetNextAnimatorStateInfo gives the destination.
    return InfoFor(layer, runs[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    if (!LayerOk(layer) || layer >= static_cast<int>(runs.size()) || !runs[static_cast<size_t>(layer)].transitioning)
        return {};
    return InfoFor(layer, runs[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const
{
    return LayerOk(layer) && layer < static_cast<int>(runs.size()) && runs[static_cast<size_t>(layer)].transitioning;
}

bool Animator::HasState(int layer, int stateHash) const
{
    // Unlike Play and CrossFade, a negative layer is not taken as layer 0 here.
    if (!LayerOk(layer))
        return false;
    const AnimatorLayer& L = controller->layers[static_cast<size_t>(layer)];
    for (auto& s : L.states)
        if (StringToHash(s.name) == stateHash || StringToHash(L.name + "." + s.name) == stateHash)
            return true;
    return false;
}

// ---- Parameters ----

int Animator::Param(std::string_view name, const char* action) const
{
    int idx = controller ? controller->FindParameter(name) : -1;
    // The getters are const and do not build the runtime, so `values` may still be empty; the size
    // test then makes them return false or 0 instead of reading past the end.
    if (idx < 0 || static_cast<size_t>(idx) >= values.size()) {
        WarnOnce("param:" + std::string(name), std::string("Animator on '") + GetObject().name + "' has no parameter '" +
                                                    std::string(name) + "' to " + action);
        return -1;
    }
    return idx;
}

void Animator::SetBool(std::string_view name, bool value)
{
    EnsureRuntime();
    if (int i = Param(name, "set"); i >= 0)
        values[static_cast<size_t>(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value)
{
    EnsureRuntime();
    if (int i = Param(name, "set"); i >= 0) {
        values[static_cast<size_t>(i)].i = value;
        // Both forms are written together, so the parameter reads the same through either getter.
        values[static_cast<size_t>(i)].f = static_cast<float>(value);
    }
}
void Animator::SetFloat(std::string_view name, float value)
{
    EnsureRuntime();
    if (int i = Param(name, "set"); i >= 0) {
        values[static_cast<size_t>(i)].f = value;
        // The cast cuts towards zero: 2.9 is stored as 2 and -2.9 as -2.
        values[static_cast<size_t>(i)].i = static_cast<int>(value);
    }
}
// A trigger shares the bool slot, so GetBool shows whether it is still waiting.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }
bool Animator::GetBool(std::string_view name) const
{
    int i = Param(name, "read");
    return i >= 0 && values[static_cast<size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const
{
    int i = Param(name, "read");
    return i >= 0 ? values[static_cast<size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const
{
    int i = Param(name, "read");
    return i >= 0 ? values[static_cast<size_t>(i)].f : 0.0f;
}

int Animator::LayerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }
std::string Animator::GetLayerName(int layer) const { return LayerOk(layer) ? controller->layers[static_cast<size_t>(layer)].name : std::string(); }
int Animator::GetLayerIndex(std::string_view name) const
{
    for (int i = 0; i < LayerCount(); ++i)
        if (controller->layers[static_cast<size_t>(i)].name == name)
            return i;
    return -1;
}
float Animator::GetLayerWeight(int layer) const
{
    if (!LayerOk(layer))
        return 0;
    if (layer < static_cast<int>(runs.size()))
        return runs[static_cast<size_t>(layer)].weight;
    // Without runs yet, this answers with the weight that EnsureRuntime would assign.
    return layer == 0 ? 1.0f : controller->layers[static_cast<size_t>(layer)].defaultWeight;
}
void Animator::SetLayerWeight(int layer, float weight)
{
    EnsureRuntime();
    // The base layer's weight can't be changed, and a bad layer index is ignored.
    if (LayerOk(layer) && layer > 0)
        runs[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}
int Animator::ParameterCount() const { return controller ? static_cast<int>(controller->parameters.size()) : 0; }
AnimatorControllerParameter Animator::GetParameter(int index) const
{
    if (index < 0 || index >= ParameterCount())
        return {};
    return controller->parameters[static_cast<size_t>(index)];
}

// Reads the value without applying it, whatever the layer's weight. The last layer with a matching
// track wins, and 0 is returned if there is none.
float Animator::GetTrackValue(std::string_view property) const
{
    float value = 0;
    for (int layer = 0; layer < static_cast<int>(runs.size()); ++layer) {
        const LayerRun& run = runs[static_cast<size_t>(layer)];
        const Playing& p = run.transitioning ? run.next : run.current;
        const AnimatorState* s = StateAt(layer, p.state);
        if (!s || !s->clip)
            continue;
        float t = p.time;
        float len = s->clip->Length();
        if (s->clip->loop && len > 0)
            t = std::fmod(t, len);
        for (auto& tr : s->clip->tracks)
            if (tr.property == property)
                value = tr.curve.Evaluate(t);
    }
    return value;
}

// ---- System ----

AnimationSystem& AnimationSystem::Of(World& world)
{
    if (auto* s = world.GetSystem<AnimationSystem>())
        return *s;
    RegisterAnimationTypes();
    return *world.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Register(Animator* a)
{
    // A second entry would advance the same animator twice per frame.
    if (std::find(animators.begin(), animators.end(), a) == animators.end())
        animators.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) { animators.erase(std::remove(animators.begin(), animators.end(), a), animators.end()); }

void AnimationSystem::Animate(World& world)
{
    // Works on a copy, as events and behaviours can add or remove animators during the loop. New
    // ones wait for the next call, and destroyed ones read as null.
    std::vector<Ref<Animator>> list(animators.begin(), animators.end());
    for (auto& r : list) {
        Animator* a = r.Get();
        if (!a || !a->IsActiveAndEnabled())
            continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? world.time.unscaledDeltaTime : world.time.deltaTime);
    }
}

void RegisterAnimationTypes()
{
    // Registration is reached from static initialisation and from Of(), so the flag lets only the
    // first call do the work.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.Register<AnimationClip>();
    r.Register<AnimatorController>();
    r.Register<Animator>();
}

namespace {
// The constant exists for its initialiser, which registers the types when the program's statics
// are set up.
const bool animationTypesRegistered = (RegisterAnimationTypes(), true);
} // namespace

} // namespace Engine
