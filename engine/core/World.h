#pragma once
// The world: every object, the frame loop, routines, scenes and the services modules plug in.
//
// One frame, in this order (the only place it is written down is World::Step):
//   1. advance the clocks; systems' BeginFrame (input sampling, queued platform callbacks)
//   2. activation point: pending scene loads/unloads take effect; new objects wake; scene-loaded fires
//   3. physics steps (0..8, from scaled time): PhysicsStep callbacks, systems' PhysicsStep (simulation,
//      contact and trigger events), then routines waiting for a physics step
//   4. Start for components not yet started
//   5. systems' PreUpdate (UI pointer dispatch), then Update in execution order
//   6. routines: next-frame resumes, timed waits, predicates; scheduled calls
//   7. systems' Animate (animators)
//   8. LateUpdate in execution order
//   9. systems' Render (all cameras)
//  10. GUI pass: systems' BeginGui, Gui callbacks in execution order, systems' EndGui
//  11. end-of-frame routines; systems' EndOfFrame (screen capture reads the finished frame)
//  12. deferred destroys
// An object created during a phase is not visited by the rest of that phase; destroyed ones are skipped.
#include "engine/core/Handle.h"
#include "engine/core/Project.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Detail {
inline size_t nextTypeSlot = 0;
/// A small number per type, handed out on first use, for tables indexed by type.
template <class T>
size_t TypeSlot()
{
    static const size_t slot = nextTypeSlot++;
    return slot;
}
} // namespace Detail

class Resources;
class KeyValueStore;
class FileSystem;
class ObjectTemplate;
struct SceneData;

/// A module's hook into the frame (physics, animation, rendering, input, UI, audio). Lower order runs first.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void BeginFrame(World&) {}
    virtual void PhysicsStep(World&, float dt) {}
    virtual void PreUpdate(World&) {}
    virtual void Animate(World&) {}
    virtual void Render(World&) {}
    virtual void BeginGui(World&) {}
    virtual void EndGui(World&) {}
    virtual void EndOfFrame(World&) {}
    /// An object is about to be destroyed (its components are still there).
    virtual void ObjectDestroyed(World&, Object&) {}
    /// The app goes to the background (true) or comes back to the foreground (false).
    virtual void ApplicationPause(World&, bool paused) {}
};

/// Settings of a world, fixed at creation.
struct WorldSettings {
    /// Progress added per frame to an asynchronous scene load (headless determinism).
    float asyncLoadStepPerFrame = 0.3f;
    int maxPhysicsStepsPerFrame = 8;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world whose frame is running (or the most recently created one); null when none exists.
    static World* Current();
    void MakeCurrent();

    TimeState time;
    /// Project tables of the mounted content (build list, layers, sorting layers, design size).
    ProjectSettings project;

    /// Mounts a content folder: indexes its resources and scenes, reads project.json and sets the build list.
    bool MountContent(const std::string& contentRoot);

    // ---- Services ----
    Resources& GetResources() const { return *resources; }
    KeyValueStore& GetKeyValueStore() const { return *keyValueStore; }
    FileSystem& GetFileSystem() const { return *fileSystem; }
    void SetFileSystem(std::shared_ptr<FileSystem> fs);
    void SetKeyValueStore(std::shared_ptr<KeyValueStore> store);

    /// Adds a module system; the world owns it.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system)
    {
        T* raw = system.get();
        InsertSystem(std::move(system));
        const size_t slot = Detail::TypeSlot<T>();
        if (systemBySlot.size() <= slot)
            systemBySlot.resize(slot + 1, nullptr);
        systemBySlot[slot] = raw;
        return raw;
    }
    template <class T>
    T* GetSystem() const
    {
        // Every frame asks for systems many times: a slot per type, no hashing of type names.
        const size_t slot = Detail::TypeSlot<T>();
        if (slot < systemBySlot.size() && systemBySlot[slot])
            return static_cast<T*>(systemBySlot[slot]);
        for (auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // ---- Objects ----
    /// Creates an active, empty object in the active scene (or the given one). Valid until destroyed.
    Object* CreateObject(std::string name, Scene* scene = nullptr);
    /// Deep copy of a live object tree, named name + "(Clone)". Awake/OnEnable run inside the call; Start later.
    Object* Instantiate(const Object& original, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                        Object* parent = nullptr);
    Object* Instantiate(const ObjectTemplate& original, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                        Object* parent = nullptr);
    /// Loads the template resource by name and instantiates it; null (with a warning) when missing.
    Object* InstantiateTemplate(std::string_view templateName, std::optional<Vec3> position = {},
                                std::optional<Quat> rotation = {}, Object* parent = nullptr);
    /// Destroys at the end of this frame, or after `delay` scaled seconds.
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component);
    /// Destroys at once: callbacks run now, references read null now; memory goes at the end of the frame.
    void DestroyImmediate(Object* object);
    void DestroyImmediate(Component* component);
    /// Keeps a root object (and its children) across single-mode scene loads.
    void DontDestroyOnLoad(Object* object);
    void MoveObjectToScene(Object* object, Scene* scene);

    /// Every live object in creation order (children after their parents as created).
    std::vector<Object*> AllObjects(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false, const Scene* onlyScene = nullptr) const
    {
        for (const auto& [component, t] : ComponentsOfType<T>())
            if (!component->IsDestroyed() && Usable(component->GetObject(), includeInactive, onlyScene))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false, const Scene* onlyScene = nullptr) const
    {
        std::vector<T*> out;
        for (const auto& [component, t] : ComponentsOfType<T>())
            if (!component->IsDestroyed() && Usable(component->GetObject(), includeInactive, onlyScene))
                out.push_back(t);
        return out;
    }
    /// Grows whenever a component is added or destroyed, an object is destroyed, re-parented or turned on or
    /// off: caches of what components exist where compare it.
    uint64_t StructureVersion() const { return structureVersion; }
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    /// First active object with this name, or a path "Root/Child".
    Object* Find(std::string_view nameOrPath) const;

    // ---- Scenes ----
    /// The ordered list of scene names (build index = position).
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& BuildList() const { return buildList; }
    int SceneBuildIndex(std::string_view name) const;
    std::string SceneNameAt(int buildIndex) const;
    /// Source of scene data by name (default: the resources' "scenes/<name>.scene.json").
    void SetSceneSource(std::function<std::optional<std::string>(const std::string&)> source);

    /// Queues a load that takes effect at the next activation point. False (with an error) for unknown scenes.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Null (with an error) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    /// Creates an empty loaded scene at once (not in the build list unless it is named there).
    Scene* CreateScene(std::string name);
    /// Builds a scene from JSON text now (tests, tools). Returns null on unreadable text.
    Scene* LoadSceneFromText(std::string_view jsonText, std::string_view label, LoadSceneMode mode = LoadSceneMode::Additive,
                             std::string sceneName = {});
    /// Builds a scene's or template's objects and reads every field without waking anything, then discards
    /// them: what the content checker runs. Problems go to the log; returns false when the text is unreadable.
    bool CheckSceneText(std::string_view jsonText, std::string_view label);
    bool CheckTemplate(const ObjectTemplate& original);
    /// True when the build scene has data that reads as a scene file; otherwise `why` names the file and the fault.
    bool CanLoadScene(int buildIndex, std::string* why = nullptr) const;
    Scene* GetActiveScene() const { return activeScene; }
    bool SetActiveScene(Scene* scene);
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* PersistentScene() const { return persistentScene.get(); }
    bool IsSceneLoadPending() const { return !pendingLoads.empty(); }

    using SceneLoadedCallback = std::function<void(Scene&, LoadSceneMode)>;
    using ActiveSceneChangedCallback = std::function<void(Scene*, Scene*)>;
    /// Returns an id for removal. Fires after the new objects' Awake/OnEnable and before their Start.
    int OnSceneLoaded(SceneLoadedCallback cb);
    int OnActiveSceneChanged(ActiveSceneChangedCallback cb);
    void RemoveCallback(int id);

    // ---- Frame loop ----
    /// Runs one frame: scaled and real seconds may differ (headless injects both).
    void Step(float deltaSeconds, float realDeltaSeconds);
    void Step(float deltaSeconds) { Step(deltaSeconds, deltaSeconds); }
    /// Calls OnApplicationQuit on every component.
    void Quit();
    /// The platform says the app goes to the background (true: phone home button, incoming call, the OS
    /// about to end it) or is back (false): systems, then every component, get OnApplicationPause. A repeated
    /// report of the same state does nothing.
    void ApplicationPause(bool paused);
    bool IsApplicationPaused() const { return applicationPaused; }
    /// Which phase is running (1..12, 0 between frames).
    int CurrentPhase() const { return phase; }

    // ---- Routines (used by Component) ----
    RoutineHandle StartRoutine(Component& owner, Routine routine, std::string name);
    void StopRoutines(Component& owner, std::string_view name, bool all);
    void Suspend(RoutineState& state, WaitKind kind, double amount, std::function<bool()> predicate);
    void ScheduleCall(Component& owner, std::string name, float delay, float repeat, std::function<void()> fn);
    bool IsCallScheduled(const Component& owner, std::string_view name) const;
    void CancelCalls(Component& owner, std::string_view name, bool all);
    size_t RunningRoutineCount() const;

    // ---- Used by Object/Component ----
    void NotifyActiveChanged(Object& object, bool wasActive);
    void NotifyEnabledChanged(Component& component);
    void ComponentAdded(Component& component);
    void SetParent(Object& child, Object* parent, bool keepWorld);

private:
    struct PendingLoad {
        int buildIndex = -1;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool async = false;
        std::shared_ptr<AsyncOperation> op;
        Scene* unload = nullptr; ///< set for unload operations
    };
    struct PendingDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double atTime = 0;
    };
    struct ScheduledCall {
        Ref<Component> owner;
        std::string name;
        double at = 0;
        float repeat = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void InsertSystem(std::unique_ptr<WorldSystem> system);
    std::vector<WorldSystem*> SystemSnapshot() const;
    bool Usable(const Object& o, bool includeInactive, const Scene* onlyScene) const;
    Object* NewObject(std::string name, Scene* scene);
    void WakeObjectTree(Object& root);
    void AwakeAndEnable(Object& object);
    void DisableTree(Object& object, bool destroying);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void ActivationPoint();
    void ApplyLoad(PendingLoad& load);
    void UnloadScene(Scene& scene);
    void RunPhysics();
    void RunStarts();
    void RunRoutines();
    void RunEndOfFrame();
    void RunDeferredDestroys();
    void RebuildOrder();
    /// Calls f for each started, enabled, active component whose type declares the callback, in execution order.
    template <class F>
    void ForEachComponent(FrameCallback callback, F&& f);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void KillRoutinesOf(Component& owner);
    void ForgetRoutine(RoutineState& state);
    /// Ends a waiting routine that was stopped or lost its owner; true when it did.
    bool ReapIfStopped(RoutineState& state);
    Object* BuildFromData(const void* objectJson, std::string_view label, Scene* scene, Object* parent, bool wake,
                          std::vector<Object*>* created);
    std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, LoadSceneMode mode, bool async);
    friend class SceneBuilder;

    WorldSettings settings;
    std::shared_ptr<Resources> resources;
    std::shared_ptr<KeyValueStore> keyValueStore;
    std::shared_ptr<FileSystem> fileSystem;
    std::vector<std::unique_ptr<WorldSystem>> systems;
    std::vector<WorldSystem*> systemBySlot; ///< systems by their type's slot

    /// Every component of one type, in creation order of their objects, kept until the structure changes.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        uint64_t version = 0;
    };
    template <class T>
    struct TypeList : TypeListBase {
        std::vector<std::pair<Component*, T*>> items;
    };
    template <class T>
    const std::vector<std::pair<Component*, T*>>& ComponentsOfType() const
    {
        const size_t slot = Detail::TypeSlot<T>();
        if (typeLists.size() <= slot)
            typeLists.resize(slot + 1);
        if (!typeLists[slot])
            typeLists[slot] = std::make_unique<TypeList<T>>();
        auto& list = static_cast<TypeList<T>&>(*typeLists[slot]);
        if (list.version != structureVersion) {
            list.items.clear();
            for (auto& o : objects)
                for (auto& c : o->Components())
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        list.items.emplace_back(c.get(), t);
            list.version = structureVersion;
        }
        return list.items;
    }
    mutable std::vector<std::unique_ptr<TypeListBase>> typeLists;
    uint64_t structureVersion = 1;

    std::vector<std::unique_ptr<Object>> objects;
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<Component*> ordered;
    /// ordered, kept to the components whose types declare each frame callback (by the callback's bit).
    std::vector<Component*> orderedFor[4];
    bool orderDirty = true;
    std::vector<Ref<Component>> needsStart;
    std::vector<PendingDestroy> pendingDestroys;
    uint64_t nextCreationIndex = 1;
    int nextInstanceId = -1;
    int phase = 0;
    bool applicationPaused = false;
    int buildDepth = 0; ///< > 0 while objects are built from data (they wake together afterwards)

    std::vector<std::string> buildList;
    std::function<std::optional<std::string>(const std::string&)> sceneSource;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistentScene;
    Scene* activeScene = nullptr;
    int nextSceneHandle = 1;
    std::deque<std::unique_ptr<PendingLoad>> pendingLoads;
    struct Callback {
        int id;
        SceneLoadedCallback loaded;
        ActiveSceneChangedCallback activeChanged;
    };
    std::vector<Callback> callbacks;
    int nextCallbackId = 1;

    std::unordered_map<RoutineState*, std::shared_ptr<RoutineState>> allRoutines;
    std::vector<std::shared_ptr<RoutineState>> frameWaiters;
    std::vector<std::shared_ptr<RoutineState>> endOfFrameWaiters;
    std::vector<std::shared_ptr<RoutineState>> physicsWaiters;
    std::vector<ScheduledCall> scheduledCalls;
    uint64_t waitSequence = 0;
};

/// The component GetComponentInChildren<T> finds below one object, looked up again only after the world's
/// structure changed (per-frame code that asks every frame pays a number comparison).
template <class T>
class ChildComponentCache {
public:
    T* Get(const Object& root, bool includeInactive = false)
    {
        const uint64_t version = root.GetWorld().StructureVersion();
        if (&root != lastRoot || version != lastVersion || includeInactive != lastInactive) {
            found = root.GetComponentInChildren<T>(includeInactive);
            lastRoot = &root;
            lastVersion = version;
            lastInactive = includeInactive;
        }
        return found;
    }

private:
    T* found = nullptr;
    const Object* lastRoot = nullptr;
    uint64_t lastVersion = 0;
    bool lastInactive = false;
};

} // namespace Engine
