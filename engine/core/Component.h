#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Method.h"
#include "engine/core/Routine.h"
#include "engine/core/Serialize.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Object;
class Transform;
class World;
class Collider2D;
struct Collision2D;

/// Base of every component. Owned by its object; reference it with Ref<T>.
class Component : public Serializable {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    std::string_view TypeName() const override { return "Component"; }

    Object& GetObject() const { return *owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool IsEnabled() const { return enabled; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return !token->alive; }
    /// Whether the type declares the callback (FrameCallback bit); a component made other than through
    /// AddComponent<T> or the type registry answers yes to every one.
    bool Declares(FrameCallback callback) const { return (frameCallbacks & callback) != 0; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }

    // Callbacks the engine calls. Awake runs at creation (or first activation); Start before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Each fixed physics step (none while the time scale is 0).
    virtual void PhysicsStep() {}
    /// Once per frame after rendering, in GUI space.
    virtual void Gui() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// The app goes to the background (true) or comes back (false); see World::ApplicationPause.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    /// Lower runs earlier in every phase; ties go by creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Calls by name.
    static const MethodTable& StaticMethodTable();
    virtual const MethodTable& Methods() const { return StaticMethodTable(); }
    /// Calls a method of this component's table; false (and no call) when the name is not in it.
    bool CallMethod(std::string_view name, const MethodArg& arg = {});

    // Routines: work that spans frames. They end with the component (destroyed, or its object deactivated).
    /// Runs the routine now until its first wait.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    /// Takes effect at the routine's next wait.
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Scheduled calls on scaled time.
    /// Calls the named method (from the method table) after delay seconds; repeats every `repeat` seconds if > 0.
    void Invoke(std::string_view method, float delay, float repeat = 0.0f);
    /// Calls fn after delay seconds under the given name.
    void Schedule(std::string_view name, float delay, std::function<void()> fn, float repeat = 0.0f);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    void CancelInvoke(std::string_view name);
    void CancelInvoke();

private:
    friend class Object;
    friend class World;
    Object* owner = nullptr;
    std::shared_ptr<LifeToken> token;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnabledCalled = false;
    uint64_t creationIndex = 0;
    int routineCount = 0; ///< routines this component owns that have not ended
    /// FrameCallback bits of the type's declared callbacks; every bit for a component made some other way.
    uint8_t frameCallbacks = CallsEveryFrameCallback;
    friend void Detail::NoteFrameCallbacks(Serializable& made, uint8_t callbacks);
};

namespace Detail {
template <class T>
Object* ObjectOf(T* component)
{
    return component ? &static_cast<Component*>(component)->GetObject() : nullptr;
}
} // namespace Detail

} // namespace Engine
