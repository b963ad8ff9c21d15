/*
 * Two stores behind one interface: real files, reached through stdio, streams and std::filesystem,
 * and a map from path to bytes whose writes can be made to fail on request. Reads give an empty
 * optional on failure, while writes and deletes give a FileResult with the cause. The size-limited
 * read lives in the base class and calls the virtual Size and then ReadAll, so it works the same
 * on both stores.
 */
#include "engine/core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

std::string FileSystem::Join(std::string_view folder, std::string_view file)
{
    if (folder.empty())
        return std::string(file);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    out += file;
    return out;
}

std::optional<std::string> FileSystem::ReadAtMost(const std::string& path, uint64_t maxBytes, std::string* error)
{
    // A file whose size is unknown goes on to ReadAll, which then reports why it cannot be read.
    if (std::optional<uint64_t> size = Size(path); size && *size > maxBytes) {
        if (error)
            *error = path + " is larger than " + std::to_string(maxBytes >> 20) + " MB (" + std::to_string(*size) +
                     " bytes) and was not read";
        return std::nullopt;
    }
    return ReadAll(path, error);
}

DiskFileSystem::DiskFileSystem(std::string path) : root(std::move(path)) {}

std::string DiskFileSystem::DefaultDataPath()
{
    // A variable that is set but empty counts as unset, otherwise the path would start at the root
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/storyloom";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/storyloom";
    return "storyloom-data";
}

std::string DiskFileSystem::DefaultDataPath(std::string_view game)
{
    std::string folder;
    // Dropping slashes and dots keeps the result a single folder name: "../My Game: 2" becomes "My
    // Game 2".
    for (char c : game)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_')
            folder += c;
    return DefaultDataPath() + "/" + (folder.empty() ? "Game" : folder);
}

std::optional<std::string> DiskFileSystem::ReadAll(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the input stream, not the output one: copying an empty file sets the fail bit on ss,
    // yet it is a good read that returns an empty string.
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return ss.str();
}

std::optional<uint64_t> DiskFileSystem::Size(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return std::nullopt;
    return static_cast<uint64_t>(size);
}

FileResult DiskFileSystem::WriteAtomic(const std::string& path, std::string_view data)
{
    std::error_code ec;
    fs::path target(path);
    // The error code is not examined here; a folder that could not be made shows up when the temp
    // file fails to open.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // The temp file sits beside the target because a rename replaces a file in one step only
    // within one file system.
    std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return FileResult::Fail("cannot create " + temp + ": " + std::strerror(errno));
    // The first failing step names the cause (a full disk shows at the write or the flush, not at close).
    std::string failure;
    // Each step's call is made as an argument, so later steps still run after a failure and the
    // file is always closed; only the first cause is kept.
    auto step = [&](bool ok, const char* what) {
        if (!ok && failure.empty())
            failure = std::string("cannot ") + what + " " + temp + ": " + std::strerror(errno);
    };
    step(std::fwrite(data.data(), 1, data.size(), f) == data.size(), "write");
    // Order matters: fflush moves stdio's buffer to the system, then fsync moves it to the disk,
    // all before the rename makes the new data visible under the real name.
    step(std::fflush(f) == 0, "write");
    step(::fsync(fileno(f)) == 0, "flush");
    step(std::fclose(f) == 0, "close");
    if (!failure.empty()) {
        std::remove(temp.c_str());
        return FileResult::Fail(failure);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Copied before the cleanup, since remove may change errno.
        std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return FileResult::Fail("cannot replace " + path + ": " + why);
    }
    // The rename itself reaches the disk only with its folder; without this a power cut could bring back
    // the old file (never a broken one).
    std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // Best effort: the new file is already in place, so a failure here does not fail the write.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult::Ok();
}

FileResult DiskFileSystem::Delete(const std::string& path)
{
    std::error_code ec;
    // remove returns false without an error when nothing was there, so deleting a missing file
    // succeeds.
    if (!fs::remove(path, ec) && ec)
        return FileResult::Fail("cannot delete " + path + ": " + ec.message());
    return FileResult::Ok();
}

bool DiskFileSystem::Exists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<int64_t> DiskFileSystem::LastWriteTime(const std::string& path)
{
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    // The file clock may count from another epoch, so the time is converted to the system clock
    // before its seconds are taken.
    auto sys = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(t));
    return static_cast<int64_t>(sys.time_since_epoch().count());
}

std::vector<std::string> DiskFileSystem::List(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing or unreadable folder sets the error code and ends the loop at once, giving an
    // empty list.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            out.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

FileResult DiskFileSystem::CreateDirectories(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return FileResult::Fail("cannot create " + folder + ": " + ec.message());
    return FileResult::Ok();
}

// ---- In memory ----

std::optional<uint64_t> MemoryFileSystem::Size(const std::string& path)
{
    auto it = files.find(path);
    if (it == files.end())
        return std::nullopt;
    return it->second.size();
}

std::optional<std::string> MemoryFileSystem::ReadAll(const std::string& path, std::string* error)
{
    auto it = files.find(path);
    if (it == files.end()) {
        if (error)
            *error = "no file " + path;
        return std::nullopt;
    }
    // Alters bytes 0, 3, 6 and so on in a copy, so the stored file is intact once the switch is
    // off again. The length stays the same, and the read still reports success.
    if (corruptReads) {
        std::string garbled = it->second;
        for (size_t i = 0; i < garbled.size(); i += 3)
            garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
        return garbled;
    }
    return it->second;
}

FileResult MemoryFileSystem::WriteAtomic(const std::string& path, std::string_view data)
{
    int fail = failAt;
    // The injected failure is used up before any check, so it affects one write only, even one
    // refused as read-only.
    failAt = -1;
    std::string temp = path + ".tmp";
    if (readOnly)
        return FileResult::Fail("read-only file system: " + path);
    if (fail == static_cast<int>(WriteStep::OpenTemp))
        return FileResult::Fail("cannot create " + temp);
    if (diskFull || fail == static_cast<int>(WriteStep::Write)) {
        // Half the data goes in, 5 of 10 bytes, and is then removed; the entry under the real path
        // is not touched on this or the other failing paths.
        files[temp] = std::string(data.substr(0, data.size() / 2));
        files.erase(temp);
        return FileResult::Fail(diskFull ? "disk full: " + temp : "cannot write " + temp);
    }
    files[temp] = std::string(data);
    if (fail == static_cast<int>(WriteStep::Flush)) {
        files.erase(temp);
        return FileResult::Fail("cannot flush " + temp);
    }
    if (fail == static_cast<int>(WriteStep::Rename)) {
        files.erase(temp);
        return FileResult::Fail("cannot replace " + path);
    }
    files[path] = std::move(files[temp]);
    files.erase(temp);
    // Each successful write moves the clock on by one, so later writes get later times without
    // real time passing: the first gets 1700000001, the second 1700000002.
    times[path] = ++clock;
    return FileResult::Ok();
}

FileResult MemoryFileSystem::Delete(const std::string& path)
{
    if (readOnly)
        return FileResult::Fail("read-only file system: " + path);
    files.erase(path);
    times.erase(path);
    return FileResult::Ok();
}

bool MemoryFileSystem::Exists(const std::string& path) { return files.count(path) > 0; }

std::optional<int64_t> MemoryFileSystem::LastWriteTime(const std::string& path)
{
    auto it = times.find(path);
    // Files put straight into the public map have no recorded time and report 0; a path in neither
    // map reports none.
    if (it == times.end())
        return files.count(path) ? std::optional<int64_t>(0) : std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryFileSystem::List(const std::string& folder)
{
    std::vector<std::string> out;
    std::string prefix = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    // Keeps paths that start with the prefix and have no further slash. For "saves", the prefix is
    // "saves/": "saves/a.dat" gives "a.dat", while "saves/old/b.dat" is skipped. The map is
    // ordered by path, so the names come out sorted.
    for (auto& [path, _] : files)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            out.push_back(path.substr(prefix.size()));
    return out;
}

} // namespace Engine
