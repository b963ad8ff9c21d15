/*
 * Owns the objects, scenes, routines and scheduled calls of one world and advances them frame by
 * frame. Step drives it all: clocks, queued scene loads, physics, first starts, updates, routines,
 * animation, late updates, rendering, GUI, end of frame and deferred destroys. Waking and enabling
 * components feed needsStart, which the start phase turns into Start calls. Waiting routines sit
 * in one of three lists by kind of wait, while allRoutines registers the unfinished ones.
 * Destroyed storage is parked in graveyards until the last phase, so pointers still on the call
 * stack stay valid.
 */
#include "engine/core/World.h"

#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <bit>

namespace Engine {

namespace {
World* g_current = nullptr;
}


World::World(WorldSettings s) : settings(s)
{
    resources = std::make_shared<Resources>();
    fileSystem = std::make_shared<MemoryFileSystem>();
    keyValueStore = std::make_shared<KeyValueStore>();
    // Kept outside the scenes list, so LoadedScenes, GetSceneByName and the release of unloaded
    // scenes do not touch it.
    persistentScene = std::make_unique<Scene>();
    persistentScene->name = "DontDestroyOnLoad";
    persistentScene->isLoaded = true;
    persistentScene->isPersistentScene = true;
    persistentScene->world = this;
    persistentScene->handle = nextSceneHandle++;
    Scene* initial = CreateScene("Untitled");
    // Assigned directly rather than through SetActiveScene, so no change callback runs during
    // construction.
    activeScene = initial;
    g_current = this;
}

World::~World()
{
    // Tear down without callbacks into systems that may already be gone.
    for (auto& [_, r] : allRoutines)
        if (r->handle) {
            // Destroying a suspended frame runs the destructors of its locals, so this comes
            // first, while the components those locals may refer to still exist.
            r->handle.destroy();
            r->handle = {};
            r->finished = true;
        }
    allRoutines.clear();
    frameWaiters.clear();
    endOfFrameWaiters.clear();
    physicsWaiters.clear();
    // Tokens are cleared before storage is freed, so a destructor that looks at another object's
    // token finds it dead, whatever the order of destruction.
    for (auto& o : objects)
        o->token->alive = false;
    for (auto& o : objects)
        for (auto& c : o->components)
            c->token->alive = false;
    objects.clear();
    graveyard.clear();
    componentGraveyard.clear();
    systems.clear();
    // Another world may have become current since; that one is left in place.
    if (g_current == this)
        g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

bool World::MountContent(const std::string& contentRoot)
{
    // A failed mount returns before the project and build list are replaced. The project text can
    // only be read once the mount has succeeded.
    if (!resources->Mount(contentRoot))
        return false;
    project = ParseProject(resources->ProjectText(), contentRoot + "/project.json");
    SetBuildList(project.scenes);
    return true;
}

void World::SetFileSystem(std::shared_ptr<FileSystem> fs) { fileSystem = std::move(fs); }
void World::SetKeyValueStore(std::shared_ptr<KeyValueStore> store) { keyValueStore = std::move(store); }

std::vector<WorldSystem*> World::SystemSnapshot() const
{
    // Systems added while the world iterates (a collider waking installs physics) join the next pass.
    std::vector<WorldSystem*> out;
    out.reserve(systems.size());
    for (auto& s : systems)
        out.push_back(s.get());
    return out;
}

void World::InsertSystem(std::unique_ptr<WorldSystem> system)
{
    // Inserts behind systems of equal order, so ties run in the order they were added: 10 into 0,
    // 10, 20 lands just before 20. The search relies on the list already being sorted, which this
    // insertion preserves.
    auto at = std::upper_bound(systems.begin(), systems.end(), system->Order(),
                               [](int order, const std::unique_ptr<WorldSystem>& s) { return order < s->Order(); });
    systems.insert(at, std::move(system));
}

// ---------------------------------------------------------------- objects

bool World::Usable(const Object& o, bool includeInactive, const Scene* onlyScene) const
{
    if (o.IsDestroyed())
        return false;
    if (onlyScene && o.scene != onlyScene)
        return false;
    return includeInactive || o.ActiveInHierarchy();
}

Object* World::NewObject(std::string name, Scene* scene)
{
    auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    obj->scene = scene ? scene : activeScene;
    // Instance ids count down, while creation indices count up and are shared with components,
    // giving one creation order across both.
    obj->instanceId = nextInstanceId--;
    obj->creationIndex = nextCreationIndex++;
    Object* raw = obj.get();
    // Appending keeps the list in creation order, so searches that return the first match return
    // the oldest one. The world owns the object; callers get a plain pointer.
    objects.push_back(std::move(obj));
    return raw;
}

Object* World::CreateObject(std::string name, Scene* scene)
{
    return NewObject(std::move(name), scene);
}

void World::ComponentAdded(Component& c)
{
    c.creationIndex = nextCreationIndex++;
    orderDirty = true;
    ++structureVersion;
    Object& o = c.GetObject();
    if (o.pendingDestroy && o.IsDestroyed())
        return;
    // Objects being built from data wake together once all their fields are read.
    if (buildDepth > 0)
        return;
    if (o.ActiveInHierarchy()) {
        // Set before the call, so a nested wake or enable triggered by Awake cannot run it a
        // second time.
        c.awoken = true;
        c.Awake();
        // Checked afresh because Awake may have destroyed, disabled or deactivated the component,
        // or NotifyEnabledChanged may already have sent OnEnable.
        if (!c.IsDestroyed() && c.enabled && o.ActiveInHierarchy() && !c.onEnabledCalled) {
            c.onEnabledCalled = true;
            c.OnEnable();
        }
    }
    // Queued even when inactive or disabled; RunStarts carries the entry over until the component
    // may start.
    needsStart.emplace_back(&c);
}

void World::AwakeAndEnable(Object& o)
{
    // Index loop: Awake may add components, which wake themselves.
    size_t n = o.components.size();
    // The count is fixed before any callback, and the second bound guards against Awake removing
    // components. Activity is tested again for each component, since an earlier one may have
    // switched the object off.
    for (size_t i = 0; i < n && i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (c->IsDestroyed() || !o.ActiveInHierarchy())
            continue;
        if (!c->awoken) {
            c->awoken = true;
            c->Awake();
        }
        if (!c->IsDestroyed() && c->enabled && !c->onEnabledCalled && o.ActiveInHierarchy()) {
            c->onEnabledCalled = true;
            c->OnEnable();
        }
        // A component may be queued more than once, for example after being toggled twice before
        // its first start; RunStarts skips the extra entries.
        if (!c->started)
            needsStart.emplace_back(c);
    }
}

void World::WakeObjectTree(Object& root)
{
    if (root.IsDestroyed() || !root.ActiveInHierarchy())
        return;
    // The parent wakes before its children.
    AwakeAndEnable(root);
    // A copy of weak references, because Awake may reparent or destroy children while this loop
    // runs.
    std::vector<Ref<Object>> kids(root.children.begin(), root.children.end());
    for (auto& k : kids)
        if (Object* c = k.Get())
            if (c->activeSelf)
                WakeObjectTree(*c);
}

void World::DisableTree(Object& o, bool destroying)
{
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (c->onEnabledCalled) {
            // Cleared before the callback, so disabling again from inside OnDisable does not
            // repeat it.
            c->onEnabledCalled = false;
            c->OnDisable();
        }
        // Deactivation ends routines and scheduled calls for good; they do not resume on
        // reactivation. The awoken and started flags stay set, so Awake and Start are not repeated
        // either.
        KillRoutinesOf(*c);
        CancelCalls(*c, {}, true);
    }
    // Copied because OnDisable may change the child list. Children that were switched off
    // themselves are normally skipped as already disabled, but destruction visits them too, since
    // calls can still be scheduled on inactive owners.
    std::vector<Object*> kids = o.children;
    for (Object* k : kids)
        if (destroying || k->activeSelf)
            DisableTree(*k, destroying);
}

void World::NotifyActiveChanged(Object& o, bool wasActive)
{
    ++structureVersion;
    bool now = o.ActiveInHierarchy();
    // Only a change of the effective state matters: switching on a child under an inactive parent
    // compares false with false and wakes nothing. While objects are being built, waking is left
    // until the build is complete.
    if (now == wasActive || buildDepth > 0)
        return;
    if (now)
        WakeObjectTree(o);
    else
        DisableTree(o, false);
}

void World::NotifyEnabledChanged(Component& c)
{
    Object& o = c.GetObject();
    // On an inactive object only the flag matters for now; WakeObjectTree reads it when the object
    // becomes active.
    if (!o.ActiveInHierarchy() || buildDepth > 0)
        return;
    if (c.enabled) {
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (!c.onEnabledCalled) {
            c.onEnabledCalled = true;
            c.OnEnable();
        }
        if (!c.started)
            needsStart.emplace_back(&c);
    } else if (c.onEnabledCalled) {
        // Unlike deactivating the object, disabling a component leaves its routines and scheduled
        // calls running.
        c.onEnabledCalled = false;
        c.OnDisable();
    }
}

void World::SetParent(Object& child, Object* parent, bool keepWorld)
{
    // Refuses a parent that is the child itself or one of its descendants; such a cycle would make
    // the walks up the parent chain endless.
    if (parent == child.parent || parent == &child || (parent && parent->IsChildOf(&child)))
        return;
    bool wasActive = child.ActiveInHierarchy();
    // The world pose has to be read before relinking, because afterwards it would be computed
    // through the new parent.
    Vec3 pos = child.transform.GetPosition();
    Quat rot = child.transform.GetRotation();
    Vec3 scale = child.transform.GetLossyScale();
    if (child.parent) {
        auto& s = child.parent->children;
        s.erase(std::remove(s.begin(), s.end(), &child), s.end());
    }
    child.parent = parent;
    child.transform.Touch(); // the world pose now composes with another chain
    ++structureVersion;
    if (parent) {
        parent->children.push_back(&child);
        child.scene = parent->scene;
        child.persistent = parent->persistent;
    }
    if (keepWorld) {
        // Each setter depends only on the parent's pose, so the order of these three writes does
        // not matter.
        child.transform.SetPosition(pos);
        child.transform.SetRotation(rot);
        Vec3 parentScale = parent ? parent->transform.GetLossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. A parent axis of 0 cannot be
        // divided out, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        child.transform.SetLocalScale(Vec3{div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Moving under an inactive parent disables the tree, and moving out from under one wakes it.
    if (buildDepth == 0)
        NotifyActiveChanged(child, wasActive);
}

void World::DontDestroyOnLoad(Object* object)
{
    if (!object || object->IsDestroyed())
        return;
    Object* root = object;
    while (root->parent)
        root = root->parent;
    if (root != object)
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the whole tree of " + root->name, object);
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->persistent = true;
        // UnloadScene destroys only roots that belong to the scene being unloaded, so leaving that
        // scene is what keeps the tree alive.
        o->scene = persistentScene.get();
        for (Object* c : o->children)
            stack.push_back(c);
    }
}

void World::MoveObjectToScene(Object* object, Scene* scene)
{
    // Only roots can be moved, because a child takes its scene from its parent.
    if (!object || !scene || object->parent)
        return;
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->persistent = scene->isPersistentScene;
        o->scene = scene;
        for (Object* c : o->children)
            stack.push_back(c);
    }
}

void World::Destroy(Object* object, float delay)
{
    if (!object || object->IsDestroyed())
        return;
    // The deadline is in scaled time: a delay of 1.5 at time 10 is due at 11.5 and does not come
    // closer while the time scale is 0. A negative delay counts as none.
    pendingDestroys.push_back(PendingDestroy{Ref<Object>(object), nullptr, time.time + (delay > 0 ? delay : 0)});
    if (delay <= 0)
        object->pendingDestroy = true;
}

void World::Destroy(Component* component)
{
    if (!component || component->IsDestroyed())
        return;
    // Due in the last phase of the current frame, or of the next one if requested while that phase
    // is already carrying out destroys.
    pendingDestroys.push_back(PendingDestroy{nullptr, Ref<Component>(component), time.time});
}

void World::DestroyImmediate(Object* object)
{
    if (!object || object->IsDestroyed())
        return;
    // The callbacks finish before this returns, but the storage still waits in the graveyard.
    DestroyNow(*object);
}

void World::DestroyImmediate(Component* component)
{
    if (!component || component->IsDestroyed())
        return;
    DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& c)
{
    // The order is fixed: OnDisable if it was enabled, then the end of its routines and calls,
    // then OnDestroy. The token dies last, so the component still counts as alive during its own
    // callbacks.
    if (c.onEnabledCalled) {
        c.onEnabledCalled = false;
        c.OnDisable();
    }
    KillRoutinesOf(c);
    CancelCalls(c, {}, true);
    // A component that never had Awake gets no OnDestroy.
    if (c.awoken)
        c.OnDestroy();
    c.token->alive = false;
    Object& o = c.GetObject();
    auto it = std::find_if(o.components.begin(), o.components.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components.end()) {
        // The component may be the one whose method is running right now, so ownership moves
        // instead of the storage being freed.
        componentGraveyard.push_back(std::move(*it));
        o.components.erase(it);
    }
    orderDirty = true;
    ++structureVersion;
}

void World::DestroyNow(Object& object)
{
    // Systems hear of it first, while the hierarchy and tokens are still intact. They are told
    // about the object passed in, not about each descendant.
    for (WorldSystem* s : SystemSnapshot())
        s->ObjectDestroyed(*this, object);
    bool wasActive = object.ActiveInHierarchy();
    if (wasActive)
        DisableTree(object, true);
    // Collect the tree first: callbacks below must not see a half-detached hierarchy.
    std::vector<Object*> tree;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        // Pushed in reverse so they pop in list order: A with children B and C is collected as A,
        // B, C.
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it)
            stack.push_back(*it);
    }
    for (Object* o : tree) {
        // Covers trees that were inactive and so skipped DisableTree, and components that a
        // callback enabled again. This pass ends before the next begins, so OnDisable calls here
        // precede the OnDestroy calls below.
        for (auto& c : o->components) {
            KillRoutinesOf(*c);
            CancelCalls(*c, {}, true);
            if (c->onEnabledCalled) {
                c->onEnabledCalled = false;
                c->OnDisable();
            }
        }
    }
    for (Object* o : tree)
        for (auto& c : o->components)
            if (c->awoken && c->token->alive) {
                // The token check skips a component that an earlier callback has already destroyed
                // on its own.
                c->OnDestroy();
            }
    // Tokens die only after the OnDestroy pass, so during it the members of the tree still see
    // each other as alive.
    for (Object* o : tree) {
        o->token->alive = false;
        for (auto& c : o->components)
            c->token->alive = false;
    }
    // The surviving parent must drop its pointer, or it would refer to freed memory once the
    // graveyard is cleared.
    if (object.parent) {
        auto& s = object.parent->children;
        s.erase(std::remove(s.begin(), s.end(), &object), s.end());
        object.parent = nullptr;
    }
    // Storage goes to the graveyard, freed at the end of the frame, so code on the call stack stays safe.
    for (Object* o : tree) {
        auto it = std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == o; });
        if (it != objects.end()) {
            graveyard.push_back(std::move(*it));
            objects.erase(it);
        }
    }
    orderDirty = true;
    ++structureVersion;
}

std::vector<Object*> World::AllObjects(bool includeInactive) const
{
    std::vector<Object*> out;
    out.reserve(objects.size());
    for (auto& o : objects)
        if (Usable(*o, includeInactive, nullptr))
            out.push_back(o.get());
    return out;
}

Object* World::FindWithTag(std::string_view tag) const
{
    for (auto& o : objects)
        if (Usable(*o, false, nullptr) && o->tag == tag)
            return o.get();
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const
{
    std::vector<Object*> out;
    for (auto& o : objects)
        if (Usable(*o, false, nullptr) && o->tag == tag)
            out.push_back(o.get());
    return out;
}

Object* World::Find(std::string_view nameOrPath) const
{
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects) {
        if (!Usable(*o, false, nullptr))
            continue;
        // A plain name matches at any depth. In "Arm/Hand" the first part must be a root, and the
        // rest goes to FindChild. If one root called "Arm" has no such child, the search goes on
        // to the next root of that name.
        if (slash == std::string_view::npos) {
            if (o->name == first)
                return o.get();
        } else if (!o->parent && o->name == first) {
            if (Object* c = o->FindChild(nameOrPath.substr(slash + 1)))
                return c;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine, std::string name)
{
    // Release hands the coroutine frame to this function, which must destroy it itself if the
    // start is refused.
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    if (owner.IsDestroyed() || !owner.GetObject().ActiveInHierarchy()) {
        Log::Warning("Routine \"" + name + "\" could not start: " + owner.GetObject().name + " is inactive or destroyed",
                     &owner.GetObject());
        h.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->name = std::move(name);
    state->world = this;
    // State, map entry and owner count must be in place before the first resume, because the body
    // can suspend inside it and Suspend ignores a state that is not registered.
    h.promise().state = state;
    allRoutines[state.get()] = state;
    ++owner.routineCount;
    // The body runs up to its first wait before StartRoutine returns, so the returned handle may
    // belong to a routine that has already finished.
    ResumeRoutine(state);
    return RoutineHandle(state);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& state)
{
    if (state->finished || !state->handle)
        return;
    // While this is set, KillRoutinesOf and ReapIfStopped leave the coroutine frame alone;
    // destroying a frame that is executing would be undefined behaviour.
    state->running = true;
    state->waitKind = WaitKind::None;
    World* previous = g_current;
    g_current = this;
    state->handle.resume();
    g_current = previous ? previous : this;
    state->running = false;
    // The body may have destroyed its own owner. The owner's storage is still in the graveyard at
    // this point, so the pointer can be read.
    bool ownerGone = !state->owner || state->owner->IsDestroyed();
    // Cleanup postponed during the run happens here: a finished body, a stop request or a lost
    // owner each end the routine.
    if (state->handle.done() || state->stopRequested || ownerGone) {
        state->handle.destroy();
        state->handle = {};
        state->finished = true;
        ForgetRoutine(*state);
    }
}

void World::Suspend(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate)
{
    if (state.stopRequested)
        return; // ends when control returns to the scheduler
    state.waitKind = kind;
    state.waitSequence = ++waitSequence;
    state.predicate = std::move(predicate);
    // Frame waiters resume only when this is less than the current frame, so a wait begun in frame
    // 7 ends in frame 8 at the earliest, even for zero seconds.
    state.waitFrame = time.frameCount;
    auto found = allRoutines.find(&state);
    if (found == allRoutines.end())
        return;
    std::shared_ptr<RoutineState> shared = found->second;
    switch (kind) {
    case WaitKind::ScaledSeconds:
        state.waitUntil = time.time + amount;
        frameWaiters.push_back(shared);
        break;
    case WaitKind::RealSeconds:
        state.waitUntil = time.realtimeSinceStartup + amount;
        frameWaiters.push_back(shared);
        break;
    // A wait begun during Update in frame 7 stores 6 and resumes at the end of frame 7. One begun
    // in phase 11 keeps 7 and resumes at the end of frame 8.
    case WaitKind::EndOfFrame:
        // From within the end-of-frame phase, wait for the next frame's.
        if (phase != 11)
            state.waitFrame = time.frameCount - 1;
        endOfFrameWaiters.push_back(shared);
        break;
    case WaitKind::PhysicsStep:
    case WaitKind::PhysicsWhile:
        // Records the present physics time; the routine becomes eligible only after a step has
        // moved fixedTime past it.
        state.waitUntil = time.fixedTime;
        physicsWaiters.push_back(shared);
        break;
    // Next-frame, until and while waits have no deadline; RunRoutines decides them by frame number
    // or predicate.
    default:
        frameWaiters.push_back(shared);
        break;
    }
}

bool World::ReapIfStopped(RoutineState& r)
{
    // A true result tells the caller to drop the routine from its waiting list.
    if (!r.stopRequested && r.owner && !r.owner->IsDestroyed())
        return false;
    if (r.handle && !r.running) {
        r.handle.destroy();
        r.handle = {};
    }
    r.finished = true;
    ForgetRoutine(r);
    return true;
}

void World::ForgetRoutine(RoutineState& state)
{
    auto it = allRoutines.find(&state);
    if (it == allRoutines.end())
        return;
    // The count lets KillRoutinesOf and StopRoutines return at once for owners without routines,
    // so it must follow the map exactly.
    if (state.owner && state.owner->routineCount > 0)
        --state.owner->routineCount;
    // This drops the map's reference, so a caller that goes on using the state needs a shared
    // pointer of its own.
    allRoutines.erase(it);
}

void World::KillRoutinesOf(Component& owner)
{
    if (owner.routineCount == 0)
        return;
    // Collected first because ForgetRoutine erases from the map being searched.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (auto& [_, r] : allRoutines)
        if (r->owner == &owner)
            mine.push_back(r);
    for (auto& r : mine) {
        r->stopRequested = true;
        if (r->running)
            continue; // ends when control returns to the scheduler
        if (r->handle)
            r->handle.destroy();
        r->handle = {};
        // Entries in the waiting lists are not searched for here; the phases see this flag and
        // discard them.
        r->finished = true;
        ForgetRoutine(*r);
    }
}

void World::StopRoutines(Component& owner, std::string_view name, bool all)
{
    if (owner.routineCount == 0)
        return;
    // Only marks the routines. A suspended one is released when its list is next processed, a
    // running one when it returns to ResumeRoutine.
    for (auto& [_, r] : allRoutines)
        if (r->owner == &owner && (all || r->name == name))
            r->stopRequested = true;
}

size_t World::RunningRoutineCount() const { return allRoutines.size(); }

void World::RunRoutines()
{
    std::vector<std::shared_ptr<RoutineState>> current;
    // Routines that wait again while being resumed land in the emptied list, so each list entry is
    // looked at once per pass.
    current.swap(frameWaiters);
    std::vector<std::shared_ptr<RoutineState>> keep;
    for (auto& r : current) {
        if (r->finished)
            continue;
        if (ReapIfStopped(*r))
            continue;
        bool ready = false;
        if (r->waitFrame < time.frameCount) {
            switch (r->waitKind) {
            case WaitKind::NextFrame: ready = true; break;
            // The small tolerance keeps rounding in the summed clock from costing an extra frame.
            case WaitKind::ScaledSeconds: ready = time.time >= r->waitUntil - 1e-9; break;
            case WaitKind::RealSeconds: ready = time.realtimeSinceStartup >= r->waitUntil - 1e-9; break;
            // A missing predicate counts as ready, so the routine cannot wait for ever.
            case WaitKind::Until: ready = !r->predicate || r->predicate(); break;
            case WaitKind::While: ready = !r->predicate || !r->predicate(); break;
            default: ready = true; break;
            }
        }
        if (ready)
            ResumeRoutine(r);
        else
            keep.push_back(r);
    }
    // Older waiters first, then those that began waiting during this phase.
    keep.insert(keep.end(), frameWaiters.begin(), frameWaiters.end());
    frameWaiters.swap(keep);

    // Scheduled calls.
    std::vector<size_t> due;
    // Due calls are chosen before any runs, so a call scheduled by one of them waits for the next
    // frame.
    for (size_t i = 0; i < scheduledCalls.size(); ++i) {
        auto& c = scheduledCalls[i];
        if (!c.cancelled && c.owner && time.time >= c.at - 1e-9)
            due.push_back(i);
    }
    for (size_t i : due) {
        if (i >= scheduledCalls.size())
            break;
        // Copied because the function may schedule more calls and make the vector reallocate. An
        // earlier call in this pass may also have cancelled this one, so that is checked again.
        ScheduledCall call = scheduledCalls[i];
        if (call.cancelled || !call.owner)
            continue;
        // Advances from the planned time, not the current one, which keeps the rhythm. A call
        // planned for 10 with repeat 0.5 that runs at 10.7 is next due at 10.5, so it catches up
        // by one call per frame.
        if (call.repeat > 0)
            scheduledCalls[i].at += call.repeat;
        else
            scheduledCalls[i].cancelled = true;
        if (call.fn)
            call.fn();
    }
    // Removal waits until the loop is over, because the due list holds indices into this vector.
    scheduledCalls.erase(std::remove_if(scheduledCalls.begin(), scheduledCalls.end(),
                                        [](const ScheduledCall& c) { return c.cancelled || !c.owner; }),
                         scheduledCalls.end());
}

void World::RunEndOfFrame()
{
    std::vector<std::shared_ptr<RoutineState>> current;
    current.swap(endOfFrameWaiters);
    std::vector<std::shared_ptr<RoutineState>> keep;
    for (auto& r : current) {
        if (r->finished)
            continue;
        if (ReapIfStopped(*r))
            continue;
        // Routines that began waiting during this same phase carry the current frame number and
        // stay for the next frame.
        if (r->waitFrame < time.frameCount)
            ResumeRoutine(r);
        else
            keep.push_back(r);
    }
    keep.insert(keep.end(), endOfFrameWaiters.begin(), endOfFrameWaiters.end());
    endOfFrameWaiters.swap(keep);
}

void World::ScheduleCall(Component& owner, std::string name, float delay, float repeat, std::function<void()> fn)
{
    // A call without delay made during Update runs in the same frame, since the routine phase
    // follows; made in a later phase, it runs in the next frame.
    scheduledCalls.push_back(ScheduledCall{Ref<Component>(&owner), std::move(name), time.time + (delay > 0 ? delay : 0), repeat,
                                           std::move(fn), false});
}

bool World::IsCallScheduled(const Component& owner, std::string_view name) const
{
    // An empty name asks whether the owner has any call pending.
    for (auto& c : scheduledCalls)
        if (!c.cancelled && c.owner.Get() == &owner && (name.empty() || c.name == name))
            return true;
    return false;
}

void World::CancelCalls(Component& owner, std::string_view name, bool all)
{
    // Calls are only marked, not erased, so cancelling from inside a scheduled call does not
    // disturb the loop in RunRoutines.
    for (auto& c : scheduledCalls)
        if (c.owner.Get() == &owner && (all || c.name == name))
            c.cancelled = true;
}

// ---------------------------------------------------------------- frame loop

void World::RebuildOrder()
{
    if (!orderDirty)
        return;
    // The lists hold plain pointers. Destruction sets orderDirty and keeps the storage until the
    // end of the frame, so they are rebuilt before a freed component could be reached.
    ordered.clear();
    for (auto& o : objects)
        for (auto& c : o->components)
            if (!c->IsDestroyed())
                ordered.push_back(c.get());
    // Lower execution order runs first, and equal orders run by creation: (order 0, index 8) comes
    // before (order 5, index 2).
    std::stable_sort(ordered.begin(), ordered.end(), [](const Component* a, const Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        if (oa != ob)
            return oa < ob;
        return a->creationIndex < b->creationIndex;
    });
    // Most components declare few frame callbacks: each phase walks only the ones that do.
    for (size_t bit = 0; bit < std::size(orderedFor); ++bit) {
        // The list at position n holds the components whose flags include 1 << n; ForEachComponent
        // finds its list by the same rule.
        orderedFor[bit].clear();
        for (Component* c : ordered)
            if (c->frameCallbacks & (1u << bit))
                orderedFor[bit].push_back(c);
    }
    orderDirty = false;
}

template <class F>
void World::ForEachComponent(FrameCallback callback, F&& f)
{
    // The callback must be a single flag, as its lowest set bit selects the list: flag 4 selects
    // list 2.
    RebuildOrder();
    // Components added during the phase wait for the next one: the lists are only rebuilt at the start of a
    // phase, so walking one by index needs no copy each frame (the bound guards a rebuild from a nested phase).
    const std::vector<Component*>& list = orderedFor[std::countr_zero(static_cast<unsigned>(callback))];
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        // The component's own flags first: they sit beside the pointer just read.
        if (!c->started || !c->enabled || c->IsDestroyed() || !c->GetObject().ActiveInHierarchy())
            continue;
        f(*c);
    }
}

void World::RunStarts()
{
    // This phase runs after physics, so a component started here gets its first PhysicsStep in the
    // next frame at the earliest, while its first Update can follow in this one.
    std::vector<Ref<Component>> pending;
    pending.swap(needsStart);
    std::vector<Ref<Component>> later;
    for (auto& r : pending) {
        Component* c = r.Get();
        // Drops components that are gone and repeated entries for one that has already started.
        if (!c || c->started)
            continue;
        if (!c->enabled || !c->GetObject().ActiveInHierarchy()) {
            // Kept until the component is enabled and its object active.
            later.push_back(r);
            continue;
        }
        // Set before the call, so that re-enabling from inside Start does not queue it again.
        c->started = true;
        c->Start();
    }
    // Components added by the Start calls above go behind those carried over and wait for the next
    // frame.
    later.insert(later.end(), needsStart.begin(), needsStart.end());
    needsStart.swap(later);
}

void World::RunPhysics()
{
    // With no scaled time passing, physics stands still even if an earlier remainder is stored.
    if (time.deltaTime <= 0)
        return;
    time.physicsAccumulator += time.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; another such
    // frame then has 0.06 and runs three. The tolerance keeps rounding from delaying a step that
    // is due.
    while (time.physicsAccumulator >= time.fixedDeltaTime - 1e-7 && steps < settings.maxPhysicsStepsPerFrame) {
        time.physicsAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        // While this is set, Time::DeltaTime returns the fixed step.
        time.inPhysicsStep = true;
        // Components act before the systems, so what they change in PhysicsStep is in place when
        // the systems step.
        ForEachComponent(CallsPhysicsStep, [](Component& c) { c.PhysicsStep(); });
        for (WorldSystem* s : SystemSnapshot())
            s->PhysicsStep(*this, time.fixedDeltaTime);
        // Cleared before routines resume, so they read the frame's delta and not the fixed step.
        time.inPhysicsStep = false;
        // Routines waiting for a physics step.
        std::vector<std::shared_ptr<RoutineState>> current;
        current.swap(physicsWaiters);
        std::vector<std::shared_ptr<RoutineState>> keep;
        for (auto& r : current) {
            if (r->finished)
                continue;
            if (ReapIfStopped(*r))
                continue;
            // A routine that began waiting during this step recorded the same fixedTime and is
            // held for the next step.
            bool stepped = time.fixedTime > r->waitUntil + 1e-9;
            // A conditional wait goes on while its predicate returns true, and the predicate is
            // asked at most once per step.
            bool ready = stepped && (r->waitKind == WaitKind::PhysicsStep || !r->predicate || !r->predicate());
            if (ready)
                ResumeRoutine(r);
            else {
                if (stepped)
                    r->waitUntil = time.fixedTime;
                keep.push_back(r);
            }
        }
        keep.insert(keep.end(), physicsWaiters.begin(), physicsWaiters.end());
        physicsWaiters.swap(keep);
        ++steps;
    }
    // With a limit of 5 steps of 0.02, a one-second frame runs 0.1 seconds of physics and discards
    // the other 0.9, so the next frame does not start overloaded.
    if (steps >= settings.maxPhysicsStepsPerFrame && time.physicsAccumulator > time.fixedDeltaTime)
        time.physicsAccumulator = 0; // spiral of death: drop the backlog
}

void World::RunDeferredDestroys()
{
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : pendingDestroys) {
        if (d.atTime <= time.time + 1e-9)
            due.push_back(d);
        else
            later.push_back(d);
    }
    // Swapped before any callback runs, so destroys requested by the callbacks below wait for the
    // next frame.
    pendingDestroys.swap(later);
    for (auto& d : due) {
        // Looked up at this moment, because an earlier entry in the loop may have destroyed the
        // target already.
        if (Component* c = d.component.Get())
            DestroyComponentNow(*c);
        if (Object* o = d.object.Get())
            DestroyNow(*o);
    }
    // Storage of objects and components destroyed since the last clearing is freed here, after
    // their callbacks have finished.
    graveyard.clear();
    componentGraveyard.clear();
    // Unloaded scenes are released only here, so pointers held during the frame stay valid.
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [](const std::unique_ptr<Scene>& s) { return !s->isLoaded; }),
                 scenes.end());
}

void World::Step(float dt, float realDt)
{
    World* previous = g_current;
    g_current = this;
    if (dt < 0)
        dt = 0;
    if (realDt < 0)
        realDt = 0;

    // 1. Clocks.
    phase = 1;
    // Scaled time moves by the previous frame's delta, so it marks the start of the frame: with
    // steps of 0.1 the first three frames read 0, 0.1 and 0.2. Real time below already includes
    // the present frame.
    if (time.frameCount > 0) {
        time.time += time.deltaTime;
        time.unscaledTime += time.unscaledDeltaTime;
    }
    time.frameCount += 1;
    // The scale is applied once per frame, so a change made during a frame affects the delta of
    // the next.
    time.deltaTime = dt * time.timeScale;
    time.unscaledDeltaTime = dt;
    time.realDeltaTime = realDt;
    time.realtimeSinceStartup += realDt;
    for (WorldSystem* s : SystemSnapshot())
        s->BeginFrame(*this);

    // 2. Activation point.
    phase = 2;
    // Runs before physics and starts, so objects of a scene activated here can start and update in
    // this same frame.
    ActivationPoint();

    // 3. Physics.
    phase = 3;
    RunPhysics();

    // 4. Starts.
    phase = 4;
    RunStarts();

    // 5. Update.
    phase = 5;
    for (WorldSystem* s : SystemSnapshot())
        s->PreUpdate(*this);
    ForEachComponent(CallsUpdate, [](Component& c) { c.Update(); });

    // 6. Routines and scheduled calls.
    phase = 6;
    RunRoutines();

    // 7. Animators.
    phase = 7;
    for (WorldSystem* s : SystemSnapshot())
        s->Animate(*this);

    // 8. Late update.
    phase = 8;
    ForEachComponent(CallsLateUpdate, [](Component& c) { c.LateUpdate(); });

    // 9. Render.
    phase = 9;
    for (WorldSystem* s : SystemSnapshot())
        s->Render(*this);

    // 10. GUI pass, once per frame.
    phase = 10;
    for (WorldSystem* s : SystemSnapshot())
        s->BeginGui(*this);
    ForEachComponent(CallsGui, [](Component& c) { c.Gui(); });
    for (WorldSystem* s : SystemSnapshot())
        s->EndGui(*this);

    // 11. End of frame.
    phase = 11;
    // Routines waiting for the end of the frame run before the systems close it, and objects due
    // for destruction still exist at this point.
    RunEndOfFrame();
    for (WorldSystem* s : SystemSnapshot())
        s->EndOfFrame(*this);

    // 12. Deferred destroys.
    phase = 12;
    RunDeferredDestroys();
    phase = 0;
    g_current = previous ? previous : this;
}

void World::ApplicationPause(bool paused)
{
    // Repeated notices of the same state are dropped, so callbacks see only changes.
    if (paused == applicationPaused)
        return;
    applicationPaused = paused;
    World* previous = g_current;
    g_current = this;
    for (auto& system : systems)
        system->ApplicationPause(*this, paused);
    RebuildOrder();
    // A copy, because callbacks may change the component lists. It includes disabled and inactive
    // components, which are notified as well.
    std::vector<Component*> snapshot = ordered;
    for (Component* c : snapshot)
        if (!c->IsDestroyed())
            c->OnApplicationPause(paused);
    g_current = previous ? previous : this;
}

void World::Quit()
{
    RebuildOrder();
    // Disabled and inactive components are told too. This only sends the notice; it destroys
    // nothing.
    std::vector<Component*> snapshot = ordered;
    for (Component* c : snapshot)
        if (!c->IsDestroyed())
            c->OnApplicationQuit();
}

// ---------------------------------------------------------------- scenes

void World::SetBuildList(std::vector<std::string> names) { buildList = std::move(names); }

int World::SceneBuildIndex(std::string_view name) const
{
    // If a name is listed twice, the first position wins.
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string World::SceneNameAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(buildList.size()))
        return {};
    return buildList[static_cast<size_t>(index)];
}

void World::SetSceneSource(std::function<std::optional<std::string>(const std::string&)> source) { sceneSource = std::move(source); }

Scene* World::CreateScene(std::string name)
{
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    // Taken from the build list as it is now, and -1 for a scene that is not in it. Setting a new
    // list later does not update it.
    s->buildIndex = SceneBuildIndex(s->name);
    s->handle = nextSceneHandle++;
    s->isLoaded = true;
    s->world = this;
    Scene* raw = s.get();
    scenes.push_back(std::move(s));
    return raw;
}

bool World::SetActiveScene(Scene* scene)
{
    if (!scene || !scene->isLoaded || scene->isPersistentScene)
        return false;
    Scene* old = activeScene;
    activeScene = scene;
    if (old != scene) {
        // Copied so that a callback can add or remove callbacks. The active scene is already the
        // new one when they run, and the old one may be null after an unload.
        auto cbs = callbacks;
        for (auto& cb : cbs)
            if (cb.activeChanged)
                cb.activeChanged(old, scene);
    }
    return true;
}

std::vector<Scene*> World::LoadedScenes() const
{
    std::vector<Scene*> out;
    // An unloaded scene stays in the list until the last phase of the frame, hence the filter.
    for (auto& s : scenes)
        if (s->isLoaded)
            out.push_back(s.get());
    return out;
}

Scene* World::GetSceneByName(std::string_view name) const
{
    for (auto& s : scenes)
        if (s->isLoaded && s->name == name)
            return s.get();
    return nullptr;
}

int World::OnSceneLoaded(SceneLoadedCallback cb)
{
    // Both kinds of callback draw ids from one counter, so RemoveCallback needs only the id.
    callbacks.push_back(Callback{nextCallbackId, std::move(cb), nullptr});
    return nextCallbackId++;
}

int World::OnActiveSceneChanged(ActiveSceneChangedCallback cb)
{
    callbacks.push_back(Callback{nextCallbackId, nullptr, std::move(cb)});
    return nextCallbackId++;
}

void World::RemoveCallback(int id)
{
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(), [&](const Callback& c) { return c.id == id; }),
                    callbacks.end());
}

std::shared_ptr<AsyncOperation> World::QueueLoad(int buildIndex, LoadSceneMode mode, bool async)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " could not be loaded because it is not in the build list");
        return nullptr;
    }
    auto load = std::make_unique<PendingLoad>();
    load->buildIndex = buildIndex;
    load->name = buildList[static_cast<size_t>(buildIndex)];
    load->mode = mode;
    load->async = async;
    load->op = std::make_shared<AsyncOperation>();
    // Taken before the entry is moved into the queue. Caller and queue share the operation,
    // through which progress is reported and activation can be held back.
    auto op = load->op;
    pendingLoads.push_back(std::move(load));
    return op;
}

bool World::LoadScene(std::string_view name, LoadSceneMode mode)
{
    int index = SceneBuildIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return QueueLoad(index, mode, false) != nullptr;
}

bool World::LoadScene(int buildIndex, LoadSceneMode mode) { return QueueLoad(buildIndex, mode, false) != nullptr; }

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    int index = SceneBuildIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return QueueLoad(index, mode, true);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) { return QueueLoad(buildIndex, mode, true); }

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* scene)
{
    if (!scene || !scene->isLoaded || scene->isPersistentScene)
        return nullptr;
    auto load = std::make_unique<PendingLoad>();
    // A set scene pointer is what marks a queue entry as an unload. Nothing is destroyed until the
    // activation point.
    load->unload = scene;
    load->async = true;
    load->op = std::make_shared<AsyncOperation>();
    auto op = load->op;
    pendingLoads.push_back(std::move(load));
    return op;
}

void World::UnloadScene(Scene& scene)
{
    std::vector<Object*> roots;
    // Roots are collected first because DestroyNow removes entries from the list being walked;
    // children go with their roots.
    for (auto& o : objects)
        if (!o->IsDestroyed() && o->scene == &scene && !o->parent)
            roots.push_back(o.get());
    // A callback of one root may have destroyed a later one, whose storage is still in the
    // graveyard, so it can be tested here.
    for (Object* r : roots)
        if (!r->IsDestroyed())
            DestroyNow(*r);
    scene.isLoaded = false;
    if (activeScene == &scene) {
        // Cleared first, so the callbacks receive null as the old scene and not one that is
        // unloaded. If no loaded scene is left, the active scene stays null.
        activeScene = nullptr;
        for (auto& s : scenes)
            if (s->isLoaded) {
                SetActiveScene(s.get());
                break;
            }
    }
}

void World::ActivationPoint()
{
    if (pendingLoads.empty())
        return;
    // Loads queued while applying these wait for the next activation point.
    size_t count = pendingLoads.size();
    bool blocked = false;
    std::deque<std::unique_ptr<PendingLoad>> remaining;
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<PendingLoad> load = std::move(pendingLoads.front());
        pendingLoads.pop_front();
        if (load->unload) {
            UnloadScene(*load->unload);
            load->op->progress = 1;
            load->op->isDone = true;
            continue;
        }
        // Only asynchronous loads can be held. Unloads and ordinary loads go ahead even when an
        // earlier asynchronous one is blocked.
        if (load->async) {
            if (blocked) {
                remaining.push_back(std::move(load));
                continue;
            }
            // Progress stops at 0.9 until activation. With a step of 0.5 the passes give 0.5 and
            // then 0.9, and the second applies the scene if activation is allowed.
            load->op->progress = std::min(0.9f, load->op->progress + settings.asyncLoadStepPerFrame);
            if (load->op->progress < 0.9f || !load->op->allowSceneActivation) {
                blocked = true; // a held load blocks later asynchronous loads
                remaining.push_back(std::move(load));
                continue;
            }
        }
        ApplyLoad(*load);
    }
    // Held loads keep their place ahead of loads queued during this pass.
    for (auto& p : pendingLoads)
        remaining.push_back(std::move(p));
    pendingLoads.swap(remaining);
}

} // namespace Engine
