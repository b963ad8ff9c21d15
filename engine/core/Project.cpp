#include "engine/core/Project.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <memory>

namespace Engine {

ProjectSettings ParseProject(std::string_view text, std::string_view label)
{
    ProjectSettings p;
    if (!text.empty())
        ReadJson(text, label, p);
    return p;
}

namespace {
/// Counts warnings and errors while the checker runs.
class CountingSink : public LogSink {
public:
    int problems = 0;
    void Write(const LogEntry& e) override
    {
        if (e.level != LogLevel::Info)
            ++problems;
    }
};
} // namespace

int CheckContent(World& world)
{
    auto sink = std::make_shared<CountingSink>();
    Log::AddSink(sink);
    Resources& res = world.GetResources();
    ProjectSettings project = ParseProject(res.ProjectText());
    for (const std::string& scene : project.scenes)
        if (!res.LoadSceneText(scene))
            Log::Error("project.json: scenes: scene \"" + scene + "\" has no file scenes/" + scene + ".scene.json");
    for (const std::string& scene : res.SceneNames()) {
        auto text = res.LoadSceneText(scene);
        if (text)
            world.CheckSceneText(*text, "scenes/" + scene + ".scene.json");
    }
    for (const std::string& name : res.Names()) {
        std::string rel = res.RelativePath(name);
        if (rel.size() >= 14 && rel.compare(rel.size() - 14, 14, ".template.json") == 0) {
            if (auto t = res.LoadTemplate(name, false))
                world.CheckTemplate(*t);
        } else if (rel.size() >= 11 && rel.compare(rel.size() - 11, 11, ".asset.json") == 0) {
            res.LoadAsset(name, true);
        }
    }
    Log::RemoveSink(sink);
    return sink->problems;
}

} // namespace Engine
