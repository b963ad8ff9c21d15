/*
 * Keeps typed settings in a map that is filled from a JSON file on construction and written back
 * as a whole by Save. Setters and deletions change only the map, so they are lost unless Save
 * follows. In the file each value carries a type letter, as in {"volume": {"t": "f", "v": 0.5}},
 * because a JSON number alone does not tell an int from a float.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Engine {

using nlohmann::json;

namespace {
// Expects an integer value, which the caller tests first. Unsigned values are compared in their
// own type, since 18446744073709551615 read as int64_t would become -1 and seem to fit.
bool InIntRange(const json& v)
{
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}
} // namespace

KeyValueStore::KeyValueStore(std::shared_ptr<FileSystem> f, std::string p) : fs(std::move(f)), path(std::move(p))
{
    // A file that does not exist is normal and gives an empty store without a warning.
    if (!fs || !fs->Exists(path))
        return;
    std::string error;
    auto text = fs->ReadAtMost(path, FileSystem::maxDataFileBytes, &error);
    if (!text) {
        Log::Warning("Settings file could not be read (" + error + "); starting with defaults");
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Keep what was there: the first save writes it aside before replacing it.
        Log::Warning("Settings file " + path + " is corrupt; starting with defaults and keeping a copy");
        keepCorruptCopy = true;
        corruptText = *text;
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const json& v = it.value();
        if (v.is_object() && v.contains("t") && v.contains("v")) {
            std::string t = v["t"].is_string() ? v["t"].get<std::string>() : "";
            const json& val = v["v"];
            // Range first: converting a value beyond an int or a float would overflow.
            if (t == "i" && val.is_number_integer() && InIntRange(val))
                values[it.key()] = static_cast<int>(val.get<int64_t>());
            else if (t == "f" && val.is_number() && std::fabs(val.get<double>()) <= std::numeric_limits<float>::max())
                values[it.key()] = static_cast<float>(val.get<double>());
            else if (t == "s" && val.is_string())
                values[it.key()] = val.get<std::string>();
            else
                Log::Warning("Settings file " + path + ": skipping malformed entry \"" + it.key() + "\"");
        } else {
            Log::Warning("Settings file " + path + ": skipping malformed entry \"" + it.key() + "\"");
        }
    }
}

// A key stored with another type counts as missing: after SetFloat("x", 2), GetInt("x") returns
// the fallback. Nothing is converted.
int KeyValueStore::GetInt(std::string_view key, int fallback) const
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    if (auto* f = std::get_if<float>(&it->second))
        return *f;
    return fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const
{
    auto it = values.find(key);
    if (it == values.end())
        return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::string(fallback);
}

// The setters replace the old value together with its type.
void KeyValueStore::SetInt(std::string_view key, int value) { values[std::string(key)] = value; }
void KeyValueStore::SetFloat(std::string_view key, float value) { values[std::string(key)] = value; }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { values[std::string(key)] = std::string(value); }
bool KeyValueStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void KeyValueStore::DeleteKey(std::string_view key)
{
    auto it = values.find(key);
    if (it != values.end())
        values.erase(it);
}

void KeyValueStore::DeleteAll() { values.clear(); }

bool KeyValueStore::Save()
{
    // Without a file system there is nothing to write, and that counts as success.
    if (!fs)
        return true;
    if (keepCorruptCopy) {
        // The flag is cleared only once the copy is written; after a failure the next Save tries
        // again.
        if (fs->WriteAtomic(path + ".corrupt", corruptText).ok)
            keepCorruptCopy = false;
    }
    // Built from the map alone, so entries skipped as malformed on loading are not in the new
    // file.
    json j = json::object();
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            j[key] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&value))
            j[key] = {{"t", "f"}, {"v", *f}};
        else
            j[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
    }
    FileResult r = fs->WriteAtomic(path, j.dump(1, ' ', false, json::error_handler_t::replace));
    if (!r.ok)
        Log::Warning("Settings could not be saved: " + r.error);
    return r.ok;
}

} // namespace Engine
