// Authored JSON as `storyloom check` and the loader read it: a scene, an object template and a typed asset.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::DemoWorld& demo = Fuzz::Demo();
    std::string text(Fuzz::Text(data, size));
    Engine::World& world = demo.world;
    world.CheckSceneText(text, "fuzz.scene.json");
    auto t = std::make_shared<Engine::ObjectTemplate>();
    if (t->Parse(text, "fuzz.template.json"))
        world.CheckTemplate(*t);
    // A typed asset is made, read and dropped; nothing keeps it in the resource cache.
    (void)world.GetResources().LoadTypedAsset("FuzzAsset", text, "fuzz.asset.json");
    return 0;
}
