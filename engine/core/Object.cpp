/*
 * Implements the nodes of the scene tree: activity, sibling order, lookup by path, attaching
 * components and calling methods by name. An object reorders its parent's child list itself, but
 * passes re-parenting, activity changes and new components on to its World. Calls by name go
 * through references collected beforehand, because the called code may change the very lists being
 * walked.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

Object::Object(World& w, std::string n) : name(std::move(n)), world(&w), token(std::make_shared<LifeToken>())
{
    transform.owner = this;
}

Object::~Object()
{
    // The token is shared and can outlive the object, so a holder of a copy learns of the end
    // without touching freed memory.
    token->alive = false;
}

bool Object::ActiveInHierarchy() const
{
    for (const Object* o = this; o; o = o->parent)
        if (!o->activeSelf)
            return false;
    return !IsDestroyed();
}

void Object::SetActive(bool on)
{
    if (on == activeSelf || IsDestroyed())
        return;
    // The effective state has to be read before the flag changes. Under an inactive parent it is
    // false both before and after.
    bool was = ActiveInHierarchy();
    activeSelf = on;
    world->NotifyActiveChanged(*this, was);
}

void Object::SetParent(Object* newParent, bool worldPositionStays) { world->SetParent(*this, newParent, worldPositionStays); }

void Object::SetAsFirstSibling()
{
    if (!parent)
        return;
    auto& s = parent->children;
    auto it = std::find(s.begin(), s.end(), this);
    // Moves this object to the front and keeps the others in order: [A, B, C] with C moving gives
    // [C, A, B], where a swap would give [C, B, A].
    if (it != s.end())
        std::rotate(s.begin(), it, it + 1);
}

void Object::SetAsLastSibling()
{
    if (!parent)
        return;
    auto& s = parent->children;
    auto it = std::find(s.begin(), s.end(), this);
    if (it != s.end())
        std::rotate(it, it + 1, s.end());
}

int Object::GetSiblingIndex() const
{
    if (!parent)
        return 0;
    auto& s = parent->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Object* Object::FindChild(std::string_view path) const
{
    const Object* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : current->children)
            if (!c->IsDestroyed() && c->name == part) {
                // The first match in sibling order wins and there is no backtracking: with two
                // children named "a", the path "a/b" searches only below the first.
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object, and that counts as not found.
    return const_cast<Object*>(current == this ? nullptr : current);
}

bool Object::IsChildOf(const Object* ancestor) const
{
    for (const Object* o = parent; o; o = o->parent)
        if (o == ancestor)
            return true;
    return false;
}

std::string Object::Path() const
{
    std::string p = name;
    for (const Object* o = parent; o; o = o->parent)
        p = o->name + "/" + p;
    return p;
}

Component* Object::AddComponent(std::string_view typeName)
{
    auto made = TypeRegistry::Instance().CreateAs<Component>(typeName);
    if (!made) {
        Log::Error("Cannot add component \"" + std::string(typeName) + "\" to " + name + ": unknown component type", this);
        return nullptr;
    }
    Component* raw = made.get();
    AttachComponent(std::move(made));
    return raw;
}

void Object::AttachComponent(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    // The owner is set and the list holds the component before the world hears of it, so
    // ComponentAdded meets an attached component.
    c->owner = this;
    components.push_back(std::move(component));
    world->ComponentAdded(*c);
}

bool Object::CallMethodRecursive(std::string_view method, const MethodArg& arg, bool includeChildren)
{
    bool handled = false;
    // Copy: a called method may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : components)
        comps.emplace_back(c.get());
    for (auto& c : comps)
        if (Component* live = c.Get())
            handled |= live->CallMethod(method, arg);
    if (includeChildren) {
        // Copied only after the object's own components have run, so children they added are
        // called too.
        std::vector<Ref<Object>> kids(children.begin(), children.end());
        for (auto& k : kids)
            if (Object* live = k.Get())
                handled |= live->CallMethodRecursive(method, arg, true);
    }
    return handled;
}

bool Object::CallMethod(std::string_view method, const MethodArg& arg, bool includeChildren, bool warnIfUnhandled)
{
    bool handled = CallMethodRecursive(method, arg, includeChildren);
    // Checked once for the whole subtree, which is why the recursion is a separate method: a child
    // without the method causes no warning of its own.
    if (!handled && warnIfUnhandled)
        Log::Warning("No callable method \"" + std::string(method) + "\" on " + name, this);
    return handled;
}

std::vector<Object*> Scene::GetRootObjects() const
{
    std::vector<Object*> out;
    if (!world)
        return out;
    for (Object* o : world->AllObjects(true))
        if (o->GetScene() == this && !o->Parent())
            out.push_back(o);
    return out;
}

} // namespace Engine
