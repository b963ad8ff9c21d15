/*
 * Connects a component to the object that owns it and, through that object, to the world, which
 * carries out its routines and scheduled calls. The component itself holds little more than its
 * state flags and a life token shared with outside holders. Apart from IsActiveAndEnabled, the
 * members that go through the owner use it unchecked, and the constructor leaves it null, so they
 * need the owner set first.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

Component::Component() : token(std::make_shared<LifeToken>()) {}

Component::~Component()
{
    // Holders of the token can outlive the component, so they read its end here without touching
    // freed memory.
    token->alive = false;
}

Transform& Component::GetTransform() const { return owner->transform; }
World& Component::GetWorld() const { return owner->GetWorld(); }

void Component::SetEnabled(bool on)
{
    if (on == enabled || IsDestroyed())
        return;
    // The flag changes before the world is told, so code run by the notice already sees the new
    // value.
    enabled = on;
    owner->GetWorld().NotifyEnabledChanged(*this);
}

void Detail::NoteFrameCallbacks(Serializable& made, uint8_t callbacks)
{
    if (auto* c = dynamic_cast<Component*>(&made))
        c->frameCallbacks = callbacks;
}

bool Component::IsActiveAndEnabled() const { return enabled && !IsDestroyed() && owner && owner->ActiveInHierarchy(); }

const MethodTable& Component::StaticMethodTable()
{
    static const MethodTable table(nullptr, {});
    return table;
}

bool Component::CallMethod(std::string_view name, const MethodArg& arg)
{
    const MethodEntry* e = Methods().Find(name);
    if (!e)
        return false;
    e->call(*this, arg);
    return true;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name)
{
    return owner->GetWorld().StartRoutine(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    // Only raises a flag; a handle without state, or one for another component's routine, is
    // ignored.
    if (auto s = handle.State())
        if (s->owner == this)
            s->stopRequested = true;
}

void Component::StopRoutine(std::string_view name) { owner->GetWorld().StopRoutines(*this, name, false); }
void Component::StopAllRoutines() { owner->GetWorld().StopRoutines(*this, {}, true); }

void Component::Invoke(std::string_view method, float delay, float repeat)
{
    // The view may be gone when the call fires, so the lambda keeps its own string. It also looks
    // the component up again through the Ref each time, and turns to the object's CallMethod when
    // this component's table lacks the name.
    std::string m(method);
    Ref<Component> self(this);
    owner->GetWorld().ScheduleCall(*this, m, delay, repeat, [self, m] {
        if (Component* c = self.Get())
            if (!c->CallMethod(m))
                c->GetObject().CallMethod(m, {}, false, true);
    });
}

void Component::Schedule(std::string_view name, float delay, std::function<void()> fn, float repeat)
{
    owner->GetWorld().ScheduleCall(*this, std::string(name), delay, repeat, std::move(fn));
}

bool Component::IsInvoking(std::string_view name) const { return owner->GetWorld().IsCallScheduled(*this, name); }
bool Component::IsInvoking() const { return owner->GetWorld().IsCallScheduled(*this, {}); }
void Component::CancelInvoke(std::string_view name) { owner->GetWorld().CancelCalls(*this, name, false); }
void Component::CancelInvoke() { owner->GetWorld().CancelCalls(*this, {}, true); }

} // namespace Engine
