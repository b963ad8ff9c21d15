#pragma once
// Overlays: component fields replaced by object path as scenes load, so a test or a tuning run can change a
// few values (a shorter game, a faster cycle) without a second copy of the content.
//
//   { "overrides": {
//       "JumpRope/Game.SkippingGameController.goalScore": 3,
//       "JumpRope/Canvas/Score.UI.Text.fontSize": 40 } }
//
// A key is scene name "/" object path "." component type "." field. The object path is "Root/Child/..."
// within that scene (object names there may not contain "."); the component type may (e.g. "UI.Text").
// A value is anything the field reads in scene data, arrays and records included (they replace the whole field).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class World;

class FieldOverrides {
public:
    /// Reads an overlay; false with `error` naming the label (and key) when it is not one.
    bool Parse(std::string_view jsonText, std::string_view label, std::string* error = nullptr);
    bool LoadFile(const std::string& path, std::string* error = nullptr);

    /// Applies the entries for this scene, reading the fields as scene data would (after the scene's objects
    /// have woken and before they start). A missing object, component or field is a warning naming the key.
    /// Returns the number of entries applied.
    int Apply(Scene& scene) const;
    /// Applies to every scene this world loads from now on.
    static void Install(World& world, std::shared_ptr<const FieldOverrides> overrides);

    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::string key;
        std::string scene;
        std::string objectPath;
        std::string component;
        std::string field;
        std::string valueJson;
    };
    std::vector<Entry> entries;
    std::string label;
};

} // namespace Engine
