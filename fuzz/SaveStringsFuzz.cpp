// Every reader of the save strings kept inside a save record, called directly: the first byte picks the
// reader, the rest is its text.
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/ActionParameter.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/input/ActiveInput.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveText.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VariablesData.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, and size - 1 below would wrap around to a huge length.
    if (size < 1)
        return 0;
    Fuzz::Demo();
    std::string text(Fuzz::Text(data + 1, size - 1));
    using Vask::KickStarter;
    // The remainder maps every byte value onto a case: byte 14 gives 14 % 12 = 2, the local
    // variables reader.
    switch (data[0] % 12) {
    case 0: Vask::VariablesData::AssignVariables(text, false); break;
    case 1: Vask::VariablesData::AssignVariables(text, true); break;
    case 2: Vask::VariablesData::UnloadVariablesData(text, KickStarter::localVariables()); break;
    case 3:
        // The component is looked up anew for each input; when it is null the case does nothing.
        if (auto* v = KickStarter::runtimeVariables())
            v->AssignCustomTokensFromString(text);
        break;
    case 4:
        if (auto* inventory = KickStarter::runtimeInventory())
            inventory->LoadItems(text);
        break;
    case 5:
        if (auto* lists = KickStarter::actionListManager())
            lists->LoadData(text);
        break;
    case 6:
        if (auto* assets = KickStarter::actionListAssetManager())
            assets->LoadData(text);
        break;
    case 7: {
        // A fresh parameter for each input, so nothing read from an earlier text is left in it.
        Vask::ActionParameter parameter;
        parameter.LoadData(text);
        break;
    }
    // Two selectors share this body, so 42 of the 256 byte values lead here. The same text is put
    // in all four menu fields, and a single LoadMainData call receives them together.
    case 8:
    case 9: {
        if (auto* menus = KickStarter::playerMenus()) {
            Vask::MainData main;
            main.menuLockData = text;
            main.menuVisibilityData = text;
            main.menuElementVisibilityData = text;
            main.menuJournalData = text;
            menus->LoadMainData(main);
        }
        break;
    }
    case 10:
        if (auto* settings = KickStarter::settingsManager()) {
            // Loading works on a copy of the list, so the settings' own list keeps its entries
            // from one input to the next.
            std::vector<Vask::ActiveInput> inputs = settings->activeInputs;
            Vask::ActiveInput::LoadSaveData(inputs, text);
        }
        break;
    case 11: (void)Vask::SaveText::RestorePathData(std::string_view(text)); break;
    }
    return 0;
}
