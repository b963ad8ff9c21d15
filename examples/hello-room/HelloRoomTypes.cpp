// The game's own types, registered through the player's entry point: a component that counts the frames it
// has seen. `hello_room types` lists it beside the framework's, and content can place it on any object.
#include "engine/core/Component.h"
#include "engine/core/Serialize.h"

namespace {

class FrameCounter : public Engine::Component {
    ENGINE_TYPE(FrameCounter)
public:
    /// Frames seen since the object started.
    int frames = 0;
    void Update() override { ++frames; }
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("frames", frames); }
};

} // namespace

/// The registration entry point storyloom_add_game links into the player.
void StoryloomRegisterGame() { Engine::TypeRegistry::Instance().Register<FrameCounter>(); }
