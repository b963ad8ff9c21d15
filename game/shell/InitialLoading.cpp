/*
 * Starts an asynchronous load of the scene named by the field when the component starts, or only
 * logs a warning when that name is empty.
 */
#include "game/shell/InitialLoading.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

InitialLoading* InitialLoading::instance = nullptr;

void InitialLoading::Awake() { instance = this; }

void InitialLoading::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void InitialLoading::Start()
{
    if (scene.empty()) {
        Engine::Log::Warning("InitialLoading on " + GetObject().name + " names no scene to load", &GetObject());
        return;
    }
    GetWorld().LoadSceneAsync(scene);
}
