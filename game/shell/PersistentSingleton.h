#pragma once
// The game's single persistent components (controller, HUD, journal, inventory screen, advertising) share one
// rule: the first copy becomes `instance` and survives scene loads; a copy that comes later with the next
// scene's shell removes its own object. The winner leaves its scene when it starts rather than when it wakes,
// so a scene's overlays (applied between the two) still find it there.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

/// Claims `instance` for `self` (on waking); false (and `self`'s object queued for removal) when another
/// instance exists.
template <class T>
bool ClaimPersistentInstance(T*& instance, T& self)
{
    if (instance && instance != &self) {
        self.GetWorld().Destroy(&self.GetObject());
        return false;
    }
    instance = &self;
    return true;
}

/// Keeps the instance's root object across scene loads (on starting); false for a copy that lost the claim.
template <class T>
bool KeepPersistentInstance(T* instance, T& self)
{
    if (instance != &self)
        return false;
    Engine::Object* root = &self.GetObject();
    while (root->Parent())
        root = root->Parent();
    self.GetWorld().DontDestroyOnLoad(root);
    return true;
}

/// Gives up `instance` when `self` holds it.
template <class T>
void ReleasePersistentInstance(T*& instance, const T& self)
{
    if (instance == &self)
        instance = nullptr;
}
