#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class FileSystem;

/// Typed settings store shared by all profiles. Persists in one file, written atomically on Save().
class KeyValueStore {
public:
    /// In memory only.
    KeyValueStore() = default;
    /// Backed by a file in the given file system; reads it now (a corrupt file is kept aside, with a warning).
    KeyValueStore(std::shared_ptr<FileSystem> fs, std::string path);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the file (no-op in memory). False when the write failed; the old file is then kept.
    bool Save();

    const std::string& Path() const { return path; }

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> values;
    std::shared_ptr<FileSystem> fs;
    std::string path;
    bool keepCorruptCopy = false;
    std::string corruptText;
};

} // namespace Engine
