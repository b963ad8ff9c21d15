#pragma once
// One save slot as listed or requested, and the choice of what a load applies.
#include <memory>
#include <string>

namespace Engine {
class Texture;
}

namespace Vask {

/// Slots 0..maxSlots-1 per profile; 0 is the autosave.
constexpr int maxSaveSlots = 50;

class SaveFile {
public:
    int saveID = 0;
    int profileID = 0;
    std::string label;
    std::shared_ptr<Engine::Texture> screenShot;
    std::string fileName;           ///< full path of the file, or the store key
    std::string screenshotFilename;
    bool isAutoSave = false;
    /// Seconds since 1970 of the last write (0: unknown or not shown). Newer saves have larger values.
    int64_t updatedTime = 0;

    SaveFile() = default;
    SaveFile(int saveID, int profileID, std::string label, std::string fileName, bool isAutoSave, int64_t updatedTime)
        : saveID(saveID), profileID(profileID), label(std::move(label)), fileName(std::move(fileName)),
          isAutoSave(isAutoSave), updatedTime(updatedTime)
    {
    }

    /// Stores the label after un-escaping it.
    void SetLabel(std::string_view escapedLabel);
    /// The label escaped ("|" and ":" made safe).
    std::string GetSafeLabel() const;
};

/// Which parts of a save a load applies (all by default).
struct SelectiveLoad {
    bool loadVariables = true;
    bool loadInventory = true;
    bool loadPlayer = true;
    bool loadScene = true;
    bool loadSubScenes = true;
    bool loadSceneObjects = true;

    template <class V>
    void VisitFields(V& v)
    {
        v.Field("loadVariables", loadVariables);
        v.Field("loadInventory", loadInventory);
        v.Field("loadPlayer", loadPlayer);
        v.Field("loadScene", loadScene);
        v.Field("loadSubScenes", loadSubScenes);
        v.Field("loadSceneObjects", loadSceneObjects);
    }
};

} // namespace Vask
