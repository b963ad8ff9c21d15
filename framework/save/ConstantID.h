#pragma once
// The number by which a scene object is found again after a load; base of the remember components.
#include "engine/core/Component.h"
#include "framework/save/SaveText.h"

#include <string>

namespace Engine {
class Scene;
}

namespace Vask {

enum class AutoManual { Automatic = 0, Manual = 1 };

class ConstantID : public Engine::Component {
    ENGINE_TYPE(ConstantID)
public:
    /// 0 means none.
    int constantID = 0;
    bool retainInTemplate = false;
    AutoManual autoManual = AutoManual::Automatic;

    virtual std::string SaveData() { return {}; }
    virtual void LoadData(const std::string& stringData) {}
    virtual void LoadData(const std::string& stringData, bool restoringSaveFile) { LoadData(stringData); }

    void VisitFields(Engine::FieldVisitor& v) override
    {
        v.Field("constantID", constantID);
        v.Field("retainInTemplate", retainInTemplate);
        v.Field("autoManual", autoManual);
    }

    /// Always true: the game is running whenever components exist (no editor here).
    static bool GameIsPlaying() { return true; }
    // The array text form of the records' text arrays.
    static std::vector<bool> StringToBoolArray(std::string_view text) { return SaveText::StringToBoolArray(text); }
    static std::optional<std::vector<int>> StringToIntArray(std::string_view text) { return SaveText::StringToIntArray(text); }
    static std::optional<std::vector<float>> StringToFloatArray(std::string_view text) { return SaveText::StringToFloatArray(text); }
    static std::vector<std::string> StringToStringArray(std::string_view text) { return SaveText::StringToStringArray(text); }
    template <class T>
    static std::string ArrayToString(const std::vector<T>& values) { return SaveText::ArrayToString(values); }

    /// The object's constant ID, 0 when it has none (no warning).
    static int Of(const Engine::Object* object);
    /// First object (in the given scene, else in all loaded scenes) whose ConstantID holds id; null for 0.
    static Engine::Object* FindObject(int id, const Engine::Scene* scene = nullptr);
    /// First T on such an object.
    template <class T>
    static T* FindComponent(int id, const Engine::Scene* scene = nullptr);
};

} // namespace Vask

#include "engine/core/World.h"

namespace Vask {
template <class T>
T* ConstantID::FindComponent(int id, const Engine::Scene* scene)
{
    if (id == 0)
        return nullptr;
    Engine::World* world = Engine::World::Current();
    if (!world)
        return nullptr;
    for (T* t : world->FindObjectsOfType<T>(true, scene))
        if (Of(&t->GetObject()) == id)
            return t;
    return nullptr;
}
} // namespace Vask
