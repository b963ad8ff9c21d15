/*
 * Turns resource names into assets, drawn from a mounted folder or from content added in memory.
 * Mount only indexes the resource files by name; LoadAsset later vets the name, tries the cache,
 * picks a loader by extension and caches the result. Scenes live in a separate table and are
 * handed out as text. Loaders are looked up at load time, so one has to be registered before the
 * first load that needs it, not before Mount.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/detail/JsonFields.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;
using nlohmann::json;

// Keeps the JSON type inside this source file: Json hands the value out as const void*, and the
// user has to cast it back to nlohmann::json.
struct ObjectTemplate::Data {
    json root;
};

ObjectTemplate::ObjectTemplate() = default;
ObjectTemplate::~ObjectTemplate() = default;

bool ObjectTemplate::Parse(std::string_view text, std::string l)
{
    label = std::move(l);
    std::string why;
    json j = Detail::ParseJsonObject(text, why);
    if (j.is_discarded()) {
        Log::Error(label + ": not a valid template: " + why);
        // A failed parse also discards the result of an earlier one, so Json returns null and not
        // old content under the new label.
        data.reset();
        return false;
    }
    data = std::make_unique<Data>();
    data->root = std::move(j);
    return true;
}

const void* ObjectTemplate::Json() const { return data ? &data->root : nullptr; }

namespace {
/// Extension as the index knows it: compound ".scene.json", ".template.json", ".asset.json", else the last one.
std::string KindOf(const std::string& file)
{
    // Compound endings go first: "door.asset.json" gives ".asset.json", where the last dot alone
    // would give ".json". The strict size test leaves a string that is nothing but the ending to
    // the rule below.
    for (const char* compound : {".scene.json", ".template.json", ".asset.json"})
        if (file.size() > std::strlen(compound) && file.compare(file.size() - std::strlen(compound), std::string::npos, compound) == 0)
            return compound;
    auto dot = file.find_last_of('.');
    auto slash = file.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "v1.2/readme" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = file.substr(dot);
    // "Door.PNG" and "door.png" thus share a loader. The unsigned char matters because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    // Binary mode prevents newline translation, so loaders get the bytes as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

Resources::Resources()
{
    RegisterLoader(".txt", [](const std::string& name, const std::string& bytes, const std::string&) {
        auto t = std::make_shared<TextAsset>();
        t->text = bytes;
        return t;
    });
    // A ".json" file without a compound ending therefore loads as unparsed text. Registering
    // another loader for one of these extensions replaces this default.
    for (const char* ext : {".xml", ".csv", ".json"})
        loaders[ext] = loaders[".txt"];
}

// Accepts relative names with forward slashes only. "." and ".." are refused as whole parts, so
// "a/../b" fails while "a..b" passes; an empty part, as in "a//b", is accepted.
bool Resources::IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\')
            return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part == ".")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

bool Resources::Mount(const std::string& contentRoot)
{
    std::error_code ec;
    if (!fs::is_directory(contentRoot, ec)) {
        Log::Error("Content folder not found: " + contentRoot);
        return false;
    }
    root = contentRoot;
    const fs::path rootDir(contentRoot);
    fs::path resDir = rootDir / "resources";
    if (fs::is_directory(resDir, ec)) {
        // With the error_code forms, a failure to open or advance ends the walk without an
        // exception, and the names indexed so far stay.
        for (auto it = fs::recursive_directory_iterator(resDir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file())
                continue;
            // Every path found here lies below resDir as written, so it is taken apart as text: canonicalising
            // would ask the file system about each folder above every file, and would give a linked file the
            // name of its target.
            const fs::path& file = it->path();
            std::string rel = file.lexically_relative(resDir).generic_string();
            std::string kind = KindOf(rel);
            // "ui/Door.png" splits into the name "ui/Door" and the kind ".png", and is indexed
            // under both "ui/Door" and "ui/Door.png".
            std::string name = rel.substr(0, rel.size() - kind.size());
            Entry e{kind, file.string(), {}, false, file.lexically_relative(rootDir).generic_string()};
            // With "Door.png" and "Door.txt", the short name "Door" goes to the one the walk meets
            // first, and directory order is unspecified. Both stay reachable by full file name.
            if (index.count(name))
                Log::Warning("Resource name \"" + name + "\" is used by two files; keeping the first (" + index[name].path + ")");
            else
                index[name] = e;
            index[rel] = e; // also by full file name
        }
    }
    fs::path sceneDir = fs::path(contentRoot) / "scenes";
    if (fs::is_directory(sceneDir, ec)) {
        // Not recursive: a scene file in a subfolder of scenes is not picked up.
        for (auto it = fs::directory_iterator(sceneDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::string file = it->path().filename().string();
            if (KindOf(file) == ".scene.json")
                scenes[file.substr(0, file.size() - std::strlen(".scene.json"))] = it->path().string();
        }
    }
    // A missing project.json does not make the mount fail.
    if (auto p = ReadFile((fs::path(contentRoot) / "project.json").string()))
        projectText = *p;
    return true;
}

std::optional<std::string> Resources::ReadEntry(const Entry& e) const
{
    if (e.inMemory)
        return e.bytes;
    return ReadFile(e.path);
}

bool Resources::Exists(std::string_view name) const
{
    // The cache counts too, because AddAsset stores an asset without an index entry.
    return IsSafeName(name) && (index.find(name) != index.end() || cache.find(name) != cache.end());
}

std::optional<std::string> Resources::LoadText(std::string_view name)
{
    if (!IsSafeName(name))
        return std::nullopt;
    auto it = index.find(name);
    if (it == index.end()) {
        auto c = cache.find(name);
        // Only a text asset can answer for a name known to the cache alone; other kinds yield
        // nothing.
        if (c != cache.end())
            if (auto* t = dynamic_cast<TextAsset*>(c->second.get()))
                return t->text;
        return std::nullopt;
    }
    return ReadEntry(it->second);
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view name, bool warnIfMissing)
{
    if (!IsSafeName(name)) {
        Log::Warning("Refusing resource name \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Looked up before the index, so an asset given to AddAsset hides a file of the same name. The
    // key is the name as requested: "Door" and "Door.png" load and cache one file as two assets.
    if (auto c = cache.find(name); c != cache.end())
        return c->second;
    auto it = index.find(name);
    if (it == index.end()) {
        if (warnIfMissing)
            Log::Warning("Resource \"" + std::string(name) + "\" not found");
        return nullptr;
    }
    const Entry& e = it->second;
    std::string label = e.inMemory ? std::string(name) + e.extension : e.relativePath;
    std::shared_ptr<Asset> asset;
    // A file loader is given a path to read by itself. Entries in memory have no path, so they go
    // by their bytes even when a file loader exists for the extension.
    auto fileLoader = e.inMemory ? fileLoaders.end() : fileLoaders.find(e.extension);
    std::optional<std::string> bytes;
    // Reads only when no file loader takes the entry, and returns on failure, so the branches
    // below that use *bytes find it set.
    if (fileLoader == fileLoaders.end() && !(bytes = ReadEntry(e))) {
        Log::Warning("Resource \"" + std::string(name) + "\" could not be read");
        return nullptr;
    }
    if (fileLoader != fileLoaders.end()) {
        asset = fileLoader->second(std::string(name), e.path, label);
    } else if (e.extension == ".asset.json") {
        asset = LoadTypedAsset(std::string(name), *bytes, label);
    } else if (e.extension == ".template.json") {
        auto t = std::make_shared<ObjectTemplate>();
        if (t->Parse(*bytes, label))
            asset = t;
    } else if (auto l = loaders.find(e.extension); l != loaders.end()) {
        asset = l->second(std::string(name), *bytes, label);
    } else {
        Log::Warning(label + ": no loader for \"" + e.extension + "\" files");
    }
    // Failures are not cached, so the next request tries again and logs again.
    if (!asset)
        return nullptr;
    // A name chosen by the loader is kept and decides the ID, while the cache key remains the
    // requested name.
    if (asset->name.empty())
        asset->name = std::string(name);
    asset->assetID = Fnv1a(asset->name);
    cache[std::string(name)] = asset;
    return asset;
}

std::shared_ptr<Asset> Resources::LoadTypedAsset(const std::string& name, const std::string& text, const std::string& label)
{
    std::string why;
    json j = Detail::ParseJsonObject(text, why);
    if (j.is_discarded()) {
        Log::Error(label + ": not valid JSON: " + why);
        return nullptr;
    }
    auto t = j.find("$type");
    if (t == j.end() || !t->is_string()) {
        Log::Error(label + ": $type: an asset file needs \"$type\"");
        return nullptr;
    }
    auto made = TypeRegistry::Instance().CreateAs<Asset>(t->get<std::string>());
    if (!made) {
        Log::Error(label + ": $type: unknown asset type \"" + t->get<std::string>() + "\"");
        return nullptr;
    }
    std::shared_ptr<Asset> asset(std::move(made));
    // Name and ID must be in place before the asset is cached: if A refers to B and B back to A, B
    // receives A while A's fields are still being read.
    asset->name = name;
    asset->assetID = Fnv1a(name);
    // Cache before reading fields, so assets that refer to each other resolve instead of recursing.
    cache[name] = asset;
    Detail::JsonFieldReader reader(j, label, "", nullptr, true);
    asset->VisitFields(reader);
    reader.Finish();
    return asset;
}

std::shared_ptr<ObjectTemplate> Resources::LoadTemplate(std::string_view name, bool warnIfMissing)
{
    auto a = LoadAsset(name, warnIfMissing);
    auto t = std::dynamic_pointer_cast<ObjectTemplate>(a);
    // Tells a resource of another kind from a missing one, about which LoadAsset has already
    // warned.
    if (a && !t && warnIfMissing)
        Log::Warning("Resource \"" + std::string(name) + "\" is not a template");
    return t;
}

// Scans the loaded assets only, so the ID of a resource not yet loaded gives null.
std::shared_ptr<Asset> Resources::FindByAssetID(int64_t id) const
{
    for (auto& [_, a] : cache)
        if (a && a->assetID == id)
            return a;
    return nullptr;
}

void Resources::ForEachLoaded(const std::function<void(const std::shared_ptr<Asset>&)>& visit) const
{
    // Walks the live cache, so a visit must not remove entries, for example through ClearCache.
    for (const auto& [_, a] : cache)
        if (a)
            visit(a);
}

std::vector<std::string> Resources::Names(std::string_view prefix) const
{
    std::vector<std::string> out;
    // Keys that end in their own extension are left out, so "Door.png" is listed as "Door" and not
    // twice. Calling rfind from position 0 tests for the prefix; an empty prefix matches every
    // name.
    for (auto& [name, e] : index)
        if (name.rfind(prefix, 0) == 0 && (e.extension.empty() || name.size() < e.extension.size() ||
                                            name.compare(name.size() - e.extension.size(), std::string::npos, e.extension) != 0))
            out.push_back(name);
    return out;
}

std::string Resources::RelativePath(std::string_view name) const
{
    auto it = index.find(name);
    if (it == index.end() || it->second.inMemory)
        return {};
    return it->second.relativePath;
}

void Resources::RegisterLoader(const std::string& extension, Loader loader) { loaders[extension] = std::move(loader); }

void Resources::RegisterFileLoader(const std::string& extension, FileLoader loader) { fileLoaders[extension] = std::move(loader); }

void Resources::AddFile(std::string name, std::string extension, std::string bytes)
{
    // Without this, LoadAsset would go on returning the asset built from the earlier bytes.
    // Holders of that asset keep it.
    cache.erase(name);
    index[name] = Entry{std::move(extension), {}, std::move(bytes), true};
}

void Resources::AddAsset(std::string name, std::shared_ptr<Asset> asset)
{
    if (!asset)
        return;
    // The given object itself is changed, so one object added under two names answers to both but
    // carries the last name and ID.
    asset->name = name;
    asset->assetID = Fnv1a(name);
    cache[std::move(name)] = std::move(asset);
}

// Assets from AddAsset go as well, and without an index entry they cannot be loaded again.
void Resources::ClearCache() { cache.clear(); }

std::optional<std::string> Resources::LoadSceneText(std::string_view sceneName) const
{
    auto it = scenes.find(sceneName);
    if (it == scenes.end())
        return std::nullopt;
    // The scene table holds either a file path or the JSON text itself, and this flag tells which.
    auto mem = sceneInMemory.find(sceneName);
    if (mem != sceneInMemory.end() && mem->second)
        return it->second;
    return ReadFile(it->second);
}

void Resources::AddScene(std::string sceneName, std::string jsonText)
{
    // The flag is set first because the next line moves the name away.
    sceneInMemory[sceneName] = true;
    scenes[std::move(sceneName)] = std::move(jsonText);
}

std::vector<std::string> Resources::SceneNames() const
{
    std::vector<std::string> out;
    for (auto& [n, _] : scenes)
        out.push_back(n);
    return out;
}

} // namespace Engine
