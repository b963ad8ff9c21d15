#pragma once
// A multicast callback list. Handlers run in the order added; a handler removed or added during a raise
// is not called by that raise; a handler whose owner component has been destroyed is skipped and pruned.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vask {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns its ID for removal. With an owner, the handler dies with it.
    int Add(Handler handler, const Engine::Component* owner = nullptr)
    {
        auto e = std::make_shared<Entry>();
        e->id = nextId++;
        e->handler = std::move(handler);
        if (owner) {
            e->owner = owner->Token();
            e->hasOwner = true;
        }
        entries.push_back(e);
        return e->id;
    }
    /// Removes the handler with that ID; an unknown ID changes nothing.
    void Remove(int id)
    {
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i]->id == id) {
                entries[i]->removed = true;
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Raise(Args... args)
    {
        if (entries.empty())
            return;
        auto snapshot = entries;
        bool prune = false;
        for (auto& e : snapshot) {
            if (e->removed)
                continue;
            if (e->hasOwner && (!e->owner || !e->owner->alive)) {
                prune = true;
                continue;
            }
            e->handler(args...);
        }
        if (prune)
            Prune();
    }
    /// Live handlers.
    size_t Count() const
    {
        size_t n = 0;
        for (auto& e : entries)
            if (!e->hasOwner || (e->owner && e->owner->alive))
                ++n;
        return n;
    }
    void Clear()
    {
        for (auto& e : entries)
            e->removed = true;
        entries.clear();
    }

private:
    struct Entry {
        int id = 0;
        Handler handler;
        std::shared_ptr<Engine::LifeToken> owner;
        bool hasOwner = false;
        bool removed = false;
    };
    void Prune()
    {
        std::vector<std::shared_ptr<Entry>> kept;
        for (auto& e : entries)
            if (!e->hasOwner || (e->owner && e->owner->alive))
                kept.push_back(e);
            else
                e->removed = true;
        entries.swap(kept);
    }
    std::vector<std::shared_ptr<Entry>> entries;
    int nextId = 1;
};

} // namespace Vask
