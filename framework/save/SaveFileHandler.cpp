/*
 * Builds the names of save slots and stores their text in one of two places, as files in the
 * persistent data folder or as entries in the key-value store. Both handlers turn a slot ID and
 * profile into a name through SaveNaming, do the read or write at once, and report to answerTo
 * before returning, with failure sent as a false flag or an empty text. SaveNaming settles its
 * names at first use and keeps them until Reset, so the settings and the world should be in place
 * before the first request.
 */
#include "framework/save/SaveFileHandler.h"

#include "engine/core/FileSystem.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Options.h"
#include "framework/core/SettingsManager.h"
#include "framework/save/SaveSystem.h"
#include "framework/save/SaveText.h"
#include "framework/save/Serializer.h"

#include <ctime>
#include <optional>

namespace Vask {

namespace SaveNaming {

namespace {
// Both stay unset until first asked for; after that a changed setting has no effect until Reset,
// so a save and its later load agree on the name.
std::optional<std::string> settledPrefix;
std::optional<std::string> settledOptionsName;

Engine::FileSystem* Files()
{
    Engine::World* world = Engine::World::Current();
    return world ? &world->GetFileSystem() : nullptr;
}
} // namespace

bool IsSafeFileName(std::string_view name)
{
    // ".." is refused anywhere in the name, so "a..b" fails too, while a single dot inside, as in
    // "my.game", passes.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // The cast matters where char is signed: the bytes of accented UTF-8 letters would be
    // negative, so below 0x20, and such names would be refused.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string SavePrefix()
{
    if (!settledPrefix) {
        std::string name = SettingsManager::InUse().saveFileName;
        if (!name.empty() && !IsSafeFileName(name)) {
            std::string shown = name;
            // Only the logged copy is altered, so control characters cannot break up the log line.
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    c = '?';
            VaskDebug::LogWarning("The save file name '" + shown +
                                  "' is not a plain file name (no separators, \"..\" or control characters); using the default name.");
            // Clearing sends a refused name down the same path as an empty setting.
            name.clear();
        }
        if (name.empty()) {
            std::vector<std::string> parts;
            if (Engine::FileSystem* fs = Files())
                for (std::string& p : Engine::Text::Split(fs->PersistentDataPath(), '/'))
                    if (!p.empty())
                        parts.push_back(std::move(p));
            // Takes the last folder but one: "/data/Studio/Game" gives "Studio". A single folder
            // gives its own name, and no folders or no world gives "Save", which then stays
            // settled.
            name = parts.size() >= 2 ? parts[parts.size() - 2] : parts.empty() ? "Save" : parts.back();
        }
        settledPrefix = name;
    }
    return *settledPrefix;
}

std::string SaveSuffix(int saveID, int profileID)
{
    // With profiles off the profile is ignored, so slot 3 is "_3" whichever profile is asked for;
    // with them on, slot 3 of profile 2 is "_3_2".
    if (!SettingsManager::InUse().useProfiles)
        return "_" + std::to_string(saveID);
    if (profileID < 0)
        profileID = Options::GetActiveProfileID();
    return "_" + std::to_string(saveID) + "_" + std::to_string(profileID);
}

std::string OptionsKey(int profileID)
{
    if (!settledOptionsName) {
        std::string name = SettingsManager::InUse().saveFileName;
        // "My Game" with profile 0 gives "Vask_My_Game_0". Unlike the save prefix, an empty name
        // falls back to a fixed word and not to the data folder.
        settledOptionsName = name.empty() ? std::string("Profile") : Engine::Text::ReplaceAll(name, " ", "_");
    }
    return "Vask_" + *settledOptionsName + "_" + std::to_string(profileID);
}

std::string TimeText(int64_t secondsSince1970)
{
    const SettingsManager& settings = SettingsManager::InUse();
    if (settings.saveTimeDisplay == SaveTimeDisplaySetting::None)
        return "";
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    localtime_r(&t, &local);
    // This short date stays in force when a custom format is chosen but empty, as strftime would
    // give no text for an empty pattern.
    const char* pattern = "%x";
    if (settings.saveTimeDisplay == SaveTimeDisplaySetting::TimeAndDate)
        pattern = "%x %H:%M";
    else if (settings.saveTimeDisplay == SaveTimeDisplaySetting::CustomFormat && !settings.customSaveFormat.empty())
        pattern = settings.customSaveFormat.c_str();
    char buffer[128];
    // strftime returns 0 when the text does not fit, and the buffer is then undefined; building
    // the string from n characters keeps it from being read.
    size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    return " (" + std::string(buffer, n) + ")";
}

std::string SlotLabel(int saveID)
{
    return saveID == 0 ? "Autosave" : "Save " + std::to_string(saveID);
}

void Reset()
{
    settledPrefix.reset();
    settledOptionsName.reset();
}

} // namespace SaveNaming

namespace {

// The helper of the same name above sits in SaveNaming's unnamed namespace and cannot be reached
// by its plain name from here.
Engine::FileSystem* Files()
{
    Engine::World* world = Engine::World::Current();
    return world ? &world->GetFileSystem() : nullptr;
}

Engine::KeyValueStore* Store()
{
    Engine::World* world = Engine::World::Current();
    return world ? &world->GetKeyValueStore() : nullptr;
}

} // namespace

// ---- System files ----

std::string SaveFileHandler_SystemFile::GetSaveFilename(int saveID, int profileID)
{
    Engine::FileSystem* fs = Files();
    std::string name = SaveNaming::SavePrefix() + SaveNaming::SaveSuffix(saveID, profileID) +
                       Serializer::ActiveHandler().GetSaveExtension();
    // Without a world the bare name is returned; the methods that touch the disk check for the
    // file system themselves.
    return fs ? Engine::FileSystem::Join(fs->PersistentDataPath(), name) : name;
}

std::string SaveFileHandler_SystemFile::GetDefaultSaveLabel(int saveID)
{
    return SaveNaming::SlotLabel(saveID) + SaveNaming::TimeText(static_cast<int64_t>(std::time(nullptr)));
}

void SaveFileHandler_SystemFile::DeleteAll(int profileID)
{
    // GatherSaveFiles returns its own list, so deleting does not disturb the loop, and a slot that
    // fails to delete does not stop the rest. With profiles off, the slots found are the ones
    // shared by all profiles.
    for (const SaveFile& file : GatherSaveFiles(profileID))
        Delete(file);
}

bool SaveFileHandler_SystemFile::Delete(const SaveFile& saveFile)
{
    Engine::FileSystem* fs = Files();
    // A listed file carries its full path, which wins; a request with only an ID falls back to the
    // slot's derived name.
    std::string path = saveFile.fileName.empty() ? GetSaveFilename(saveFile.saveID, saveFile.profileID) : saveFile.fileName;
    if (!fs || !fs->Exists(path))
        return false;
    if (!fs->Delete(path).ok)
        return false;
    VaskDebug::Log("File deleted: " + path);
    return true;
}

void SaveFileHandler_SystemFile::Save(const SaveFile& saveFile, const std::string& dataToSave)
{
    // Never delete first: the write goes to a temporary file that replaces the old one only when complete.
    std::string path = GetSaveFilename(saveFile.saveID, saveFile.profileID);
    Engine::FileSystem* fs = Files();
    // A missing file system becomes a failed result, so it takes the same warning and answer as a
    // failed write. The path comes from slot and profile alone; fileName is not consulted.
    Engine::FileResult result = fs ? fs->WriteAtomic(path, dataToSave) : Engine::FileResult::Fail("no file system");
    if (result.ok)
        VaskDebug::Log("File written: " + path);
    else
        VaskDebug::LogWarning("Could not save data to file '" + path + "'. Exception: " + result.error);
    // Sent on failure as well, as Save returns nothing the caller could go by.
    if (answerTo)
        answerTo->OnFinishSaveRequest(saveFile, result.ok);
}

void SaveFileHandler_SystemFile::Load(const SaveFile& saveFile, bool doLog)
{
    std::string path = saveFile.fileName.empty() ? GetSaveFilename(saveFile.saveID, saveFile.profileID) : saveFile.fileName;
    std::string text;
    if (Engine::FileSystem* fs = Files()) {
        std::string error;
        // An empty optional means the read failed, which is kept apart from a file that was read
        // but holds nothing.
        if (std::optional<std::string> read = fs->ReadAtMost(path, Engine::FileSystem::maxDataFileBytes, &error)) {
            text = std::move(*read);
            if (text.empty())
                VaskDebug::LogWarning("Could not load save file '" + path + "': the file is empty.");
        } else if (fs->Exists(path)) {
            // Reached only when the file is there but cannot be read; a missing file gives no
            // warning.
            VaskDebug::LogWarning("Could not load save file '" + path + "': " + error + ".");
        }
    }
    if (doLog && !text.empty())
        VaskDebug::Log("File read: " + path);
    // Missing, unreadable and empty files all arrive as empty text, so the receiver cannot tell
    // them apart.
    if (answerTo)
        answerTo->ReceiveDataToLoad(saveFile, text);
}

void SaveFileHandler_SystemFile::Import(const SaveFile& saveFile, bool doLog)
{
    if (answerTo)
        answerTo->ReceiveDataToImport(saveFile, "");
}

std::vector<SaveFile> SaveFileHandler_SystemFile::GatherSaveFiles(int profileID)
{
    std::vector<SaveFile> found;
    Engine::FileSystem* fs = Files();
    if (!fs)
        return found;
    bool showTime = SettingsManager::InUse().saveTimeDisplay != SaveTimeDisplaySetting::None;
    // Probes each slot by name, so gaps are skipped and ID order is kept: with slots 0 and 4 on
    // disk, two entries come back.
    for (int id = 0; id < maxSaveSlots; ++id) {
        std::string path = GetSaveFilename(id, profileID);
        if (!fs->Exists(path))
            continue;
        // An unknown write time becomes 0, which the test below uses to keep a 1970 date out of
        // the label.
        int64_t written = fs->LastWriteTime(path).value_or(0);
        std::string label = SaveNaming::SlotLabel(id);
        if (showTime && written > 0)
            label += SaveNaming::TimeText(written);
        // The autosave gets 0 even when its label shows a time, so updatedTime cannot be used to
        // rank it by age. With times hidden, every slot gets 0.
        SaveFile file(id, profileID < 0 ? Options::GetActiveProfileID() : profileID, label, path, id == 0,
                      id == 0 || !showTime ? 0 : written);
        // The path was built with this same extension at its end, so the cut stays in range: with
        // ".sav", "Game_3.sav" becomes "Game_3.jpg". Whether the image exists is not checked.
        if (SettingsManager::InUse().takeSaveScreenshots)
            file.screenshotFilename = path.substr(0, path.size() - Serializer::ActiveHandler().GetSaveExtension().size()) + ".jpg";
        found.push_back(std::move(file));
    }
    return found;
}

std::vector<SaveFile> SaveFileHandler_SystemFile::GatherImportFiles(int profileID, int boolID,
                                                                    const std::string& separateProductName,
                                                                    const std::string& separateFilePrefix)
{
    // A name from another game's files must be a plain file-name piece.
    if ((!separateProductName.empty() && !SaveNaming::IsSafeFileName(separateProductName)) ||
        (!separateFilePrefix.empty() && !SaveNaming::IsSafeFileName(separateFilePrefix))) {
        VaskDebug::LogWarning("Cannot import save files: the product name and file prefix must not contain path separators or \"..\".");
        return {};
    }
    VaskDebug::LogWarning("Cannot import save files unless running on Windows, Mac or Linux standalone platforms.");
    return {};
}

// ---- Key-value store ----

namespace {
std::string StoreKey(int saveID, int profileID)
{
    // Same prefix and suffix as the file name, but with no folder or extension.
    return SaveNaming::SavePrefix() + SaveNaming::SaveSuffix(saveID, profileID);
}
} // namespace

std::string SaveFileHandler_KeyStore::GetDefaultSaveLabel(int saveID)
{
    return SaveNaming::SlotLabel(saveID) + SaveNaming::TimeText(static_cast<int64_t>(std::time(nullptr)));
}

void SaveFileHandler_KeyStore::DeleteAll(int profileID)
{
    for (const SaveFile& file : GatherSaveFiles(profileID))
        Delete(file);
}

bool SaveFileHandler_KeyStore::Delete(const SaveFile& saveFile)
{
    Engine::KeyValueStore* store = Store();
    // The key is rebuilt from slot and profile; unlike the file handler, fileName is not used.
    std::string key = StoreKey(saveFile.saveID, saveFile.profileID);
    if (!store || !store->HasKey(key))
        return false;
    store->DeleteKey(key);
    store->Save();
    VaskDebug::Log("File deleted: " + key);
    return true;
}

void SaveFileHandler_KeyStore::Save(const SaveFile& saveFile, const std::string& dataToSave)
{
    Engine::KeyValueStore* store = Store();
    std::string key = StoreKey(saveFile.saveID, saveFile.profileID);
    bool ok = false;
    if (store) {
        // Keep the old value if the store cannot be written, so memory and disk agree.
        std::optional<std::string> previous;
        if (store->HasKey(key))
            previous = store->GetString(key);
        store->SetString(key, dataToSave);
        ok = store->Save();
        if (!ok) {
            // A key that was absent must be removed and not set to "", or HasKey would go on to
            // report a slot that was never saved.
            if (previous)
                store->SetString(key, *previous);
            else
                store->DeleteKey(key);
        }
    }
    if (ok)
        VaskDebug::Log("File written: " + key);
    else
        VaskDebug::LogWarning("Could not save data to key '" + key + "'.");
    if (answerTo)
        answerTo->OnFinishSaveRequest(saveFile, ok);
}

void SaveFileHandler_KeyStore::Load(const SaveFile& saveFile, bool doLog)
{
    Engine::KeyValueStore* store = Store();
    std::string key = StoreKey(saveFile.saveID, saveFile.profileID);
    std::string text = store ? store->GetString(key) : std::string();
    if (doLog && !text.empty())
        VaskDebug::Log("File read: " + key);
    if (answerTo)
        answerTo->ReceiveDataToLoad(saveFile, text);
}

void SaveFileHandler_KeyStore::Import(const SaveFile& saveFile, bool doLog)
{
    if (answerTo)
        answerTo->ReceiveDataToImport(saveFile, "");
}

std::vector<SaveFile> SaveFileHandler_KeyStore::GatherSaveFiles(int profileID)
{
    std::vector<SaveFile> found;
    Engine::KeyValueStore* store = Store();
    if (!store)
        return found;
    for (int id = 0; id < maxSaveSlots; ++id) {
        std::string key = StoreKey(id, profileID);
        // No write time is looked up here, so the label carries no time and updatedTime is 0,
        // meaning unknown.
        if (store->HasKey(key))
            found.emplace_back(id, profileID < 0 ? Options::GetActiveProfileID() : profileID, SaveNaming::SlotLabel(id), key,
                               id == 0, 0);
    }
    return found;
}

} // namespace Vask

namespace Vask {

void SaveFile::SetLabel(std::string_view escapedLabel)
{
    // The label is held in plain form and escaped only on the way out by GetSafeLabel, so text
    // assigned to it directly must not be escaped.
    label = SaveText::RestoreSafe(escapedLabel);
}

std::string SaveFile::GetSafeLabel() const
{
    return SaveText::MakeSafe(label);
}

} // namespace Vask
