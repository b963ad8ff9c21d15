/*
 * Keeps each profile's options text, and the number of the active profile, in the key-value store
 * of the current world. Every call looks the store up again, so with no world current, reads give
 * "", 0 or false and writes do nothing. Each change is made in the store first and then written
 * out with Save.
 */
#include "framework/save/OptionsFileHandler.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/SaveFileHandler.h"
#include "framework/core/SettingsManager.h"

namespace Vask {

namespace {
Engine::KeyValueStore* Store()
{
    Engine::World* world = Engine::World::Current();
    return world ? &world->GetKeyValueStore() : nullptr;
}
} // namespace

void OptionsFileHandler_KeyStore::SaveOptions(int profileID, const std::string& dataString, bool showLog)
{
    Engine::KeyValueStore* store = Store();
    if (!store)
        return;
    std::string key = SaveNaming::OptionsKey(profileID);
    store->SetString(key, dataString);
    // A failed write gives a warning whatever showLog says; showLog governs only the plain log
    // line below.
    if (!store->Save())
        VaskDebug::LogWarning("Could not write the options of profile " + std::to_string(profileID) + ".");
    if (showLog)
        VaskDebug::Log("Options key '" + key + "' saved");
}

std::string OptionsFileHandler_KeyStore::LoadOptions(int profileID, bool showLog)
{
    Engine::KeyValueStore* store = Store();
    if (!store)
        return "";
    std::string key = SaveNaming::OptionsKey(profileID);
    std::string text = store->GetString(key);
    if (showLog && !text.empty())
        VaskDebug::Log("Options key '" + key + "' loaded");
    return text;
}

void OptionsFileHandler_KeyStore::DeleteOptions(int profileID)
{
    if (Engine::KeyValueStore* store = Store()) {
        store->DeleteKey(SaveNaming::OptionsKey(profileID));
        store->Save();
    }
}

int OptionsFileHandler_KeyStore::GetActiveProfile()
{
    // With profiles disabled the stored number is neither read nor changed, so it applies again
    // once they are enabled.
    if (!SettingsManager::InUse().useProfiles)
        return 0;
    Engine::KeyValueStore* store = Store();
    return store ? store->GetInt(activeProfileKey, 0) : 0;
}

void OptionsFileHandler_KeyStore::SetActiveProfile(int profileID)
{
    if (Engine::KeyValueStore* store = Store()) {
        store->SetInt(activeProfileKey, profileID);
        store->Save();
    }
}

bool OptionsFileHandler_KeyStore::DoesProfileExist(int profileID)
{
    Engine::KeyValueStore* store = Store();
    // Negative IDs, such as the -1 that stands for "no profile", are turned away before a key is
    // built from them.
    return store && profileID >= 0 && store->HasKey(SaveNaming::OptionsKey(profileID));
}

} // namespace Vask
