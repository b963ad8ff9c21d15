#pragma once
// Resources by name. Names resolve against an in-memory index built from the content root at mount time,
// never against raw paths, so names that come from save files or data cannot reach other files.
#include "engine/core/Asset.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ObjectTemplate;

class Resources {
public:
    /// Turns a file's bytes into an asset; null when the bytes are unusable (the loader reports why).
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, const std::string& bytes, const std::string& label)>;

    /// Opens a file itself (mapping it, say) instead of taking its bytes; null when unusable (it reports why).
    using FileLoader = std::function<std::shared_ptr<Asset>(const std::string& name, const std::string& path, const std::string& label)>;

    Resources();
    /// Indexes <root>/resources/** (resource names, relative, without extension) and <root>/scenes/*.scene.json,
    /// and reads <root>/project.json when present. False when the folder does not exist.
    bool Mount(const std::string& contentRoot);
    const std::string& ContentRoot() const { return root; }

    /// False for names with "..", a leading "/", a backslash, NUL or control characters.
    static bool IsSafeName(std::string_view name);

    bool Exists(std::string_view name) const;
    /// Text of a resource (any kind); none when missing.
    std::optional<std::string> LoadText(std::string_view name);
    /// The asset for a name (cached; the same pointer on every call). Null (with a warning) when missing.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, bool warnIfMissing = true);
    template <class T>
    std::shared_ptr<T> Load(std::string_view name, bool warnIfMissing = true)
    {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, warnIfMissing));
    }
    std::shared_ptr<ObjectTemplate> LoadTemplate(std::string_view name, bool warnIfMissing = true);
    /// Calls `visit` for every asset loaded so far (the cache), in name order.
    void ForEachLoaded(const std::function<void(const std::shared_ptr<Asset>&)>& visit) const;
    /// Finds a loaded asset by its ID.
    std::shared_ptr<Asset> FindByAssetID(int64_t assetID) const;
    /// Every indexed resource name below a folder prefix ("" for all), sorted.
    std::vector<std::string> Names(std::string_view prefix = {}) const;
    /// The file's path relative to the content root ("" when not a file resource).
    std::string RelativePath(std::string_view name) const;

    /// Loaders by file extension (".png", ".wav", ...); later registrations replace earlier ones.
    void RegisterLoader(const std::string& extension, Loader loader);
    /// For files on disk of that extension, used instead of the bytes loader (in-memory files still take that).
    void RegisterFileLoader(const std::string& extension, FileLoader loader);
    /// Adds an in-memory resource file (tests, generated content).
    void AddFile(std::string name, std::string extension, std::string bytes);
    /// Adds a ready asset under a name.
    void AddAsset(std::string name, std::shared_ptr<Asset> asset);
    void ClearCache();

    // Scenes and project data.
    std::optional<std::string> LoadSceneText(std::string_view sceneName) const;
    void AddScene(std::string sceneName, std::string jsonText);
    std::vector<std::string> SceneNames() const;
    /// Text of <root>/project.json ("" when absent).
    const std::string& ProjectText() const { return projectText; }

    /// Builds an asset from an "*.asset.json" text: {"$type": "TypeName", fields...}.
    std::shared_ptr<Asset> LoadTypedAsset(const std::string& name, const std::string& text, const std::string& label);

private:
    struct Entry {
        std::string extension; ///< ".png", ".asset.json", ...
        std::string path;      ///< on disk, "" for in-memory
        std::string bytes;     ///< in-memory contents
        bool inMemory = false;
        std::string relativePath; ///< on disk: the path relative to the content root, "/"-separated
    };
    std::optional<std::string> ReadEntry(const Entry& e) const;
    std::string root;
    std::map<std::string, Entry, std::less<>> index;
    std::map<std::string, std::string, std::less<>> scenes; ///< name -> path or text
    std::map<std::string, bool, std::less<>> sceneInMemory;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
    std::map<std::string, Loader> loaders;
    std::map<std::string, FileLoader> fileLoaders;
    std::string projectText;
};

/// An object tree kept as data, instantiated by World::Instantiate.
class ObjectTemplate : public Asset {
    ENGINE_TYPE(ObjectTemplate)
public:
    ObjectTemplate();
    ~ObjectTemplate() override;
    /// Parses the object JSON ({"name", "components", "children", ...}); false when not JSON.
    bool Parse(std::string_view jsonText, std::string label);
    const void* Json() const;
    const std::string& Label() const { return label; }

private:
    struct Data;
    std::unique_ptr<Data> data;
    std::string label;
};

} // namespace Engine
