#pragma once
#include "engine/core/Serialize.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

/// One help page: a picture with a title and body from the "TUTORIAL" sheet.
struct TutorialData {
    int id = 0;
    std::shared_ptr<Engine::Sprite> sprite;
    std::string tutorialNameKey;
    std::string tutorialTextKey;

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("id", id);
        Engine::SpriteField(v, "sprite", sprite);
        v.Field("tutorialNameKey", tutorialNameKey);
        v.Field("tutorialTextKey", tutorialTextKey);
    }
};
