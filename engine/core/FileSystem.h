#pragma once
// File layer for saves, options and logs. Writes are atomic: temp file, flush, rename over the old file,
// so a failure at any step keeps the previous file intact.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct FileResult {
    bool ok = true;
    std::string error; ///< cause, when !ok
    static FileResult Ok() { return {}; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

class FileSystem {
public:
    /// Largest save, options or settings file read; a larger one is refused unread.
    static constexpr uint64_t maxDataFileBytes = 64ull << 20;

    virtual ~FileSystem() = default;
    /// The folder for saves and options ("" for in-memory file systems, whose paths are plain keys).
    virtual std::string PersistentDataPath() const = 0;
    virtual std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr) = 0;
    /// Size in bytes of a file, or none when there is no such file.
    virtual std::optional<uint64_t> Size(const std::string& path) = 0;
    /// ReadAll for a file of at most `maxBytes`; a larger file is refused before it is read, with an error.
    std::optional<std::string> ReadAtMost(const std::string& path, uint64_t maxBytes, std::string* error = nullptr);
    /// Temp file, write, flush, rename. On failure the old file is untouched.
    virtual FileResult WriteAtomic(const std::string& path, std::string_view data) = 0;
    virtual FileResult Delete(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    /// Seconds since 1970 (64-bit), or none.
    virtual std::optional<int64_t> LastWriteTime(const std::string& path) = 0;
    /// File names (not paths) directly inside a folder.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    virtual FileResult CreateDirectories(const std::string& folder) = 0;
    /// Joins a folder and a file name with "/".
    static std::string Join(std::string_view folder, std::string_view file);
};

/// Real files below a persistent data folder.
class DiskFileSystem : public FileSystem {
public:
    explicit DiskFileSystem(std::string persistentDataPath);
    std::string PersistentDataPath() const override { return root; }
    std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr) override;
    std::optional<uint64_t> Size(const std::string& path) override;
    FileResult WriteAtomic(const std::string& path, std::string_view data) override;
    FileResult Delete(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<int64_t> LastWriteTime(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    FileResult CreateDirectories(const std::string& folder) override;
    /// The user's data folder shared by every Storyloom game ($XDG_DATA_HOME/storyloom or ~/.local/share/storyloom).
    static std::string DefaultDataPath();
    /// The folder of one game inside it, named by the game (characters other than letters, digits, " ", "-"
    /// and "_" dropped; "Game" when nothing is left), so one game's saves and options never meet another's.
    static std::string DefaultDataPath(std::string_view game);

private:
    std::string root;
};

/// In-memory files with failure injection, for tests.
class MemoryFileSystem : public FileSystem {
public:
    enum class WriteStep { OpenTemp = 0, Write = 1, Flush = 2, Rename = 3 };
    std::string PersistentDataPath() const override { return "mem"; }
    std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr) override;
    std::optional<uint64_t> Size(const std::string& path) override;
    FileResult WriteAtomic(const std::string& path, std::string_view data) override;
    FileResult Delete(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<int64_t> LastWriteTime(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    FileResult CreateDirectories(const std::string& folder) override { return FileResult::Ok(); }

    /// The next atomic write fails at this step (a crash there leaves only a partial temp file).
    void FailNextWriteAt(WriteStep step) { failAt = static_cast<int>(step); }
    bool readOnly = false;
    bool diskFull = false;
    bool corruptReads = false;
    void SetLastWriteTime(const std::string& path, int64_t seconds) { times[path] = seconds; }
    std::map<std::string, std::string> files;

private:
    std::map<std::string, int64_t> times;
    int failAt = -1;
    int64_t clock = 1700000000;
};

} // namespace Engine
