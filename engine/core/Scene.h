#pragma once
#include <string>
#include <vector>

namespace Engine {

class Object;

/// A loaded scene. Objects kept across loads belong to the persistent pseudo-scene (build index -1).
class Scene {
public:
    std::string name;
    int buildIndex = -1;
    /// Unique per load, so a scene loaded twice gives two handles.
    int handle = 0;
    bool isLoaded = false;
    bool isPersistentScene = false;

    std::vector<Object*> GetRootObjects() const;

private:
    friend class World;
    class World* world = nullptr;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    /// 0..0.9 while loading, held at 0.9 while activation is not allowed, 1 when done.
    float progress = 0;
    bool isDone = false;
    /// While false the load holds at 0.9 and blocks later asynchronous loads.
    bool allowSceneActivation = true;
    bool failed = false;
};

} // namespace Engine
