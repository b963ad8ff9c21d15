#pragma once
// Static access to the global working copies. Everything returns a default without RuntimeVariables.
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Vask {

class GVar;

class GlobalVariables {
public:
    /// The working copies (null without RuntimeVariables).
    static std::vector<GVar>* GetAllVars();
    /// The first global with that ID, or null.
    static GVar* GetVariable(int id);
    /// The first global with exactly that label, or null.
    static GVar* GetVariableByLabel(const std::string& label);

    // Reads; with synchronise the variable is downloaded first. An unknown ID warns and gives the default.
    static int GetIntegerValue(int id, bool synchronise = true);
    static bool GetBooleanValue(int id, bool synchronise = true);
    static float GetFloatValue(int id, bool synchronise = true);
    static Engine::Vec3 GetVector3Value(int id, bool synchronise = true);
    static std::string GetStringValue(int id, bool synchronise = true, int languageNumber = 0);
    static std::string GetPopupValue(int id, bool synchronise = true, int languageNumber = 0);

    // Direct writes: no clamping, no change event, line ID untouched; with synchronise, uploaded afterwards.
    static void SetIntegerValue(int id, int value, bool synchronise = true);
    static void SetBooleanValue(int id, bool value, bool synchronise = true);
    static void SetStringValue(int id, const std::string& value, bool synchronise = true);
    static void SetFloatValue(int id, float value, bool synchronise = true);
    static void SetVector3Value(int id, const Engine::Vec3& value, bool synchronise = true);
    static void SetPopupValue(int id, int value, bool synchronise = true);

    static void BackupAll();
    static void UploadAll();
    static void DownloadAll();
};

} // namespace Vask
