// A game's own executable: registers its own component type next to the framework's and the demo's, then
// plays the installed demo content headless for a few seconds and reports where it got to.
#include "engine/core/Component.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "game/GameLauncher.h"

#include <cstdio>
#include <memory>

namespace {

/// The game's own type: counts the frames it has seen.
class FrameCounter : public Engine::Component {
    ENGINE_TYPE(FrameCounter)
public:
    int frames = 0;
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("frames", frames); }
};

} // namespace

int main(int argc, char** argv)
{
    Engine::World world;
    GameLaunchOptions options{.content = argc > 1 ? argv[1] : HELLO_ROOM_CONTENT,
                              .fileSystem = std::make_shared<Engine::MemoryFileSystem>()};
    if (!PrepareGameWorld(world, options))
        return 1;
    Engine::TypeRegistry::Instance().Register<FrameCounter>();
    if (!StartGame(world, options))
        return 1;
    for (int i = 0; i < 180; ++i)
        world.Step(1.0f / 60.0f);
    bool known = Engine::TypeRegistry::Instance().Find("FrameCounter") != nullptr;
    std::printf("hello-room: ran 180 frames; active scene: %s; own type registered: %s\n",
                world.GetActiveScene() ? world.GetActiveScene()->name.c_str() : "(none)", known ? "yes" : "no");
    return known ? 0 : 1;
}
