/*
 * Reads the project settings and checks a whole content folder by loading it. CheckContent goes
 * through the build list, the scene files, the templates and the assets, letting the loading code
 * log its own complaints, and then hands the parsed JSON to the registered passes. A temporary
 * sink counts the warnings and errors, so it and the repeat filter are set up before the first
 * load and removed after the last pass.
 */
#include "engine/core/Project.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/detail/JsonFields.h"

#include <map>
#include <memory>

namespace Engine {

ProjectSettings ParseProject(std::string_view text, std::string_view label)
{
    ProjectSettings p;
    // Empty text skips the reader and leaves the defaults.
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

std::map<std::string, ContentCheckPass>& Passes()
{
    // Sorted by name, so passes run in name order whatever the order of registration.
    static std::map<std::string, ContentCheckPass> passes;
    return passes;
}

bool EndsWith(const std::string& s, std::string_view end)
{
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void RegisterContentCheck(const std::string& name, ContentCheckPass pass) { Passes()[name] = std::move(pass); }

namespace {

/// Parses every scene and JSON resource for the cross-check passes (unreadable files were reported already).
void RunPasses(World& world, const ProjectSettings& project)
{
    if (Passes().empty())
        return;
    Resources& res = world.GetResources();
    std::vector<nlohmann::json> parsed;
    std::vector<std::string> labels;
    std::string why;
    for (const std::string& scene : res.SceneNames())
        if (auto text = res.LoadSceneText(scene)) {
            nlohmann::json j = Detail::ParseJsonObject(*text, why);
            if (!j.is_discarded()) {
                parsed.push_back(std::move(j));
                labels.push_back("scenes/" + scene + ".scene.json");
            }
        }
    for (const std::string& name : res.Names()) {
        std::string rel = res.RelativePath(name);
        // Resource names can lack the extension, so the kind is taken from the relative path.
        // Entries held in memory have an empty path and drop out here.
        if (!EndsWith(rel, ".template.json") && !EndsWith(rel, ".asset.json"))
            continue;
        if (auto text = res.LoadText(name)) {
            nlohmann::json j = Detail::ParseJsonObject(*text, why);
            if (!j.is_discarded()) {
                parsed.push_back(std::move(j));
                labels.push_back(rel);
            }
        }
    }
    ContentCheckInput input{world, project.scenes, {}};
    // Pointers are taken only now that the vector has stopped growing; a push_back after this
    // could move the elements and leave them dangling.
    for (size_t i = 0; i < parsed.size(); ++i)
        input.documents.push_back({labels[i], &parsed[i]});
    for (auto& [name, pass] : Passes())
        pass(input);
}

} // namespace

int CheckContent(World& world)
{
    auto sink = std::make_shared<CountingSink>();
    // The filter works before the sinks are called, so a fault logged with the same text in ten
    // places counts as one problem.
    Log::SetDropRepeats(true);
    Log::AddSink(sink);
    Resources& res = world.GetResources();
    ProjectSettings project = ParseProject(res.ProjectText());
    for (const std::string& scene : project.scenes)
        if (!res.LoadSceneText(scene))
            Log::Error("project.json: scenes: scene \"" + scene + "\" has no file scenes/" + scene + ".scene.json");
    // Starts from the scene files, so scenes missing from the build list are checked as well.
    for (const std::string& scene : res.SceneNames()) {
        auto text = res.LoadSceneText(scene);
        if (text)
            world.CheckSceneText(*text, "scenes/" + scene + ".scene.json");
    }
    for (const std::string& name : res.Names()) {
        std::string rel = res.RelativePath(name);
        // 14 is the length of ".template.json", and 11 below that of ".asset.json".
        if (rel.size() >= 14 && rel.compare(rel.size() - 14, 14, ".template.json") == 0) {
            if (auto t = res.LoadTemplate(name, false))
                world.CheckTemplate(*t);
        } else if (rel.size() >= 11 && rel.compare(rel.size() - 11, 11, ".asset.json") == 0) {
            // Loading is the check here: LoadAsset logs what fails, and the result is not needed.
            res.LoadAsset(name, true);
        }
    }
    RunPasses(world, project);
    Log::RemoveSink(sink);
    Log::SetDropRepeats(false);
    return sink->problems;
}

} // namespace Engine
