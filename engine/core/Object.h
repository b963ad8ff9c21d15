#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class World;

/// A scene object: a named node of the hierarchy holding components. Owned by the World.
class Object {
public:
    std::string name;
    /// "Untagged" unless set; "Player" and "MainCamera" have meaning to the framework.
    std::string tag = "Untagged";
    /// Physics and camera layer, 0..31.
    int layer = 0;
    Transform transform;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    World& GetWorld() const { return *world; }
    /// The scene that holds the object; the persistent pseudo-scene for objects kept across loads.
    Scene* GetScene() const { return scene; }
    /// Per-session ID, always negative (never equal to an authored constant ID).
    int GetInstanceID() const { return instanceId; }
    bool IsDestroyed() const { return !token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activating wakes components not yet awoken and enables them; deactivating disables them and ends their routines.
    void SetActive(bool on);

    Object* Parent() const { return parent; }
    const std::vector<Object*>& Children() const { return children; }
    /// Re-parents (null: root). Keeps the world pose when worldPositionStays.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    int GetSiblingIndex() const;
    /// Direct child by name, or a path "a/b/c" below this object; null when none.
    Object* FindChild(std::string_view pathOrName) const;
    bool IsChildOf(const Object* ancestor) const;
    /// "Root/Child/Grandchild".
    std::string Path() const;

    template <class T>
    T* AddComponent()
    {
        auto* c = new T();
        c->frameCallbacks = Detail::FrameCallbacksOf<T>();
        AttachComponent(std::unique_ptr<Component>(c));
        return c;
    }
    /// Creates a registered component type by name; null (with an error) when unknown.
    Component* AddComponent(std::string_view typeName);
    void AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const
    {
        for (auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    /// Self first, then children depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Object* child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Self first, then the parent chain.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Object* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Calls the named method on every component that has it (and on all descendants when includeChildren).
    /// Returns whether any component had it; warns when none did and `warnIfUnhandled`.
    bool CallMethod(std::string_view method, const MethodArg& arg = {}, bool includeChildren = false, bool warnIfUnhandled = true);

private:
    friend class World;
    friend class Component;
    Object(World& world, std::string name);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (Object* child : children)
            child->CollectInChildren<T>(out, includeInactive);
    }
    bool CallMethodRecursive(std::string_view method, const MethodArg& arg, bool includeChildren);

    World* world = nullptr;
    Scene* scene = nullptr;
    Object* parent = nullptr;
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
    std::shared_ptr<LifeToken> token;
    bool activeSelf = true;
    bool persistent = false;
    bool pendingDestroy = false;
    int instanceId = 0;
    uint64_t creationIndex = 0;
};

namespace Detail {
template <class T>
T* ComponentOf(Object* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}
} // namespace Detail

} // namespace Engine
