#pragma once
// Where save strings are stored. Handlers answer the save system through answerTo (set by the save system
// before each request), so a stale or repeated answer is matched against the request it belongs to.
#include "framework/save/SaveFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class FileSystem;
}

namespace Vask {

class SaveSystem;

class iSaveFileHandler {
public:
    virtual ~iSaveFileHandler() = default;
    /// "Autosave" for 0, else "Save " + ID, plus the current time as the settings show it.
    virtual std::string GetDefaultSaveLabel(int saveID) = 0;
    /// Deletes every slot of a profile.
    virtual void DeleteAll(int profileID) = 0;
    /// Deletes one slot; true when it existed and is gone.
    virtual bool Delete(const SaveFile& saveFile) = 0;
    /// Stores the text; answers OnFinishSaveRequest. A failure keeps the previous save.
    virtual void Save(const SaveFile& saveFile, const std::string& dataToSave) = 0;
    /// Reads the text; answers ReceiveDataToLoad ("" when missing).
    virtual void Load(const SaveFile& saveFile, bool doLog) = 0;
    /// Importing another game's saves; answers ReceiveDataToImport.
    virtual void Import(const SaveFile& saveFile, bool doLog) = 0;
    /// The existing slots 0..49 of a profile, in ID order.
    virtual std::vector<SaveFile> GatherSaveFiles(int profileID) = 0;
    virtual std::vector<SaveFile> GatherImportFiles(int profileID, int boolID, const std::string& separateProductName,
                                                    const std::string& separateFilePrefix) = 0;
    virtual void SaveScreenshot(const SaveFile& saveFile) = 0;

    SaveSystem* answerTo = nullptr;
};

/// Save files in the persistent data folder of the engine's file system, written atomically.
class SaveFileHandler_SystemFile : public iSaveFileHandler {
public:
    std::string GetDefaultSaveLabel(int saveID) override;
    void DeleteAll(int profileID) override;
    bool Delete(const SaveFile& saveFile) override;
    void Save(const SaveFile& saveFile, const std::string& dataToSave) override;
    void Load(const SaveFile& saveFile, bool doLog) override;
    void Import(const SaveFile& saveFile, bool doLog) override;
    std::vector<SaveFile> GatherSaveFiles(int profileID) override;
    std::vector<SaveFile> GatherImportFiles(int profileID, int boolID, const std::string& separateProductName,
                                            const std::string& separateFilePrefix) override;
    void SaveScreenshot(const SaveFile& saveFile) override {}

    /// Full path of a slot's file with the active extension (profile -1: the active profile).
    static std::string GetSaveFilename(int saveID, int profileID = -1);
};

/// Save strings in the key-value store, under save prefix + suffix.
class SaveFileHandler_KeyStore : public iSaveFileHandler {
public:
    std::string GetDefaultSaveLabel(int saveID) override;
    void DeleteAll(int profileID) override;
    bool Delete(const SaveFile& saveFile) override;
    void Save(const SaveFile& saveFile, const std::string& dataToSave) override;
    void Load(const SaveFile& saveFile, bool doLog) override;
    void Import(const SaveFile& saveFile, bool doLog) override;
    std::vector<SaveFile> GatherSaveFiles(int profileID) override;
    std::vector<SaveFile> GatherImportFiles(int, int, const std::string&, const std::string&) override { return {}; }
    void SaveScreenshot(const SaveFile&) override {}
};

/// Names shared by the handlers and the options.
namespace SaveNaming {
/// True for a plain file-name piece: not empty, no path separator, no "..", no control character.
bool IsSafeFileName(std::string_view name);
/// The save prefix: the settings' save file name, else derived from the data folder (settled at first use).
/// A name that is not a plain file-name piece is replaced by the derived one with a warning, so saves stay
/// inside the data folder.
std::string SavePrefix();
/// "_" + ID, plus "_" + profile when profiles are enabled (profile -1: the active profile).
std::string SaveSuffix(int saveID, int profileID);
/// "Vask_" + save file name (spaces as "_", "Profile" when empty) + "_" + profile; the name is settled at
/// first use so the key cannot change during a run.
std::string OptionsKey(int profileID);
/// " (" + date/time as the settings show it + ")", or "" for SaveTimeDisplay::None.
std::string TimeText(int64_t secondsSince1970);
/// "Autosave" or "Save N".
std::string SlotLabel(int saveID);
/// Forgets the settled names (a new run or test).
void Reset();
} // namespace SaveNaming

} // namespace Vask
