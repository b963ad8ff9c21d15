#pragma once
// Where profiles' options texts and the active profile are stored.
#include <string>

namespace Vask {

class iOptionsFileHandler {
public:
    virtual ~iOptionsFileHandler() = default;
    virtual void SaveOptions(int profileID, const std::string& dataString, bool showLog) = 0;
    /// The stored text, "" when none.
    virtual std::string LoadOptions(int profileID, bool showLog) = 0;
    virtual void DeleteOptions(int profileID) = 0;
    /// The active profile (0 when profiles are disabled).
    virtual int GetActiveProfile() = 0;
    virtual void SetActiveProfile(int profileID) = 0;
    /// A profile exists when its options are stored.
    virtual bool DoesProfileExist(int profileID) = 0;
};

/// Options in the engine's key-value store: "Vask_" + name + "_" + ID, and "Vask_ActiveProfile".
class OptionsFileHandler_KeyStore : public iOptionsFileHandler {
public:
    void SaveOptions(int profileID, const std::string& dataString, bool showLog) override;
    std::string LoadOptions(int profileID, bool showLog) override;
    void DeleteOptions(int profileID) override;
    int GetActiveProfile() override;
    void SetActiveProfile(int profileID) override;
    bool DoesProfileExist(int profileID) override;

    static constexpr const char* activeProfileKey = "Vask_ActiveProfile";
};

} // namespace Vask
