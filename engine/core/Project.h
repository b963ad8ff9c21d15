#pragma once
#include "engine/core/Serialize.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// Project tables of a content folder (project.json).
struct ProjectSettings {
    std::string name = "Storyloom";
    /// Build list: scene names, index = build number.
    std::vector<std::string> scenes;
    /// Physics/camera layer names by index (up to 32).
    std::vector<std::string> layers;
    /// Sorting layers in draw order (first drawn first).
    std::vector<std::string> sortingLayers;
    std::vector<std::string> tags;
    int designWidth = 1280;
    int designHeight = 720;
    /// Resource name of the input map asset ("" for none).
    std::string inputMap;
    /// Default font resource name.
    std::string defaultFont;
    void VisitFields(FieldVisitor& v)
    {
        v.Field("name", name);
        v.Field("scenes", scenes);
        v.Field("layers", layers);
        v.Field("sortingLayers", sortingLayers);
        v.Field("tags", tags);
        v.Field("designWidth", designWidth);
        v.Field("designHeight", designHeight);
        v.Field("inputMap", inputMap);
        v.Field("defaultFont", defaultFont);
    }
};

/// Reads project.json text; problems are logged and defaults kept.
ProjectSettings ParseProject(std::string_view text, std::string_view label = "project.json");

/// What a cross-check pass is given: the world the content is mounted in and every JSON file the checker read.
struct ContentCheckInput {
    class World& world;
    /// The build list (project.json: scenes).
    std::vector<std::string> scenes;
    struct Document {
        /// "scenes/Ranch.scene.json", "resources/managers/Settings.asset.json".
        std::string label;
        /// The parsed file (a nlohmann::json object), valid while the pass runs.
        const void* json = nullptr;
    };
    std::vector<Document> documents;
};
/// A pass that checks what ties files together (ids, names, indices) and logs each fault as a warning or error
/// with the file and field path.
using ContentCheckPass = std::function<void(const ContentCheckInput&)>;
/// Adds a pass to every later CheckContent; registering a name again replaces its pass.
void RegisterContentCheck(const std::string& name, ContentCheckPass pass);

/// Loads every scene, template and asset of a mounted content folder without running anything, runs the
/// registered cross-check passes and logs each problem with its file and field path, each distinct message
/// once. Returns the number of errors and warnings found.
int CheckContent(class World& world);

} // namespace Engine
