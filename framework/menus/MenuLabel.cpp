/*
 * Works out the text of a label from the source its labelType names, such as a hotspot, a speech
 * line or a global variable. PreDisplay gathers the text, decides whether an empty result may
 * replace the current one, converts tokens and stores it in newLabel, passing it on to a linked
 * control if there is one. It also records the speaker's colour in speechColour, which LabelStyle
 * reads for own drawing, so PreDisplay has to run first. LinkedLine chooses the speech line and
 * ClearSpeech lets go of it.
 */
#include "framework/menus/MenuLabel.h"
#include "engine/render/Texture.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Font.h"

#include "framework/characters/Char.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/interaction/Hotspot.h"
#include "framework/inventory/InvItem.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/Tokens.h"

namespace Vask {

void MenuLabel::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("label", label);
    v.Field("anchor", anchor);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("labelType", labelType);
    v.Field("variableID", variableID);
    v.Field("useCharacterColour", useCharacterColour);
    v.Field("autoAdjustHeight", autoAdjustHeight);
    v.Field("updateIfEmpty", updateIfEmpty);
    v.Field("showPendingWhileMovingToHotspot", showPendingWhileMovingToHotspot);
    v.Field("itemPropertyID", itemPropertyID);
    v.Field("inventoryPropertyType", inventoryPropertyType);
}

void MenuLabel::ClearSpeech()
{
    // PreDisplay may keep an old newLabel when no new text arrives, so a finished line has to be
    // blanked here or it could stay on show.
    if (labelType == Vask_LabelType::DialogueLine || labelType == Vask_LabelType::DialogueSpeaker) {
        newLabel.clear();
        if (UISlot* ui = GetUISlot(0))
            ui->SetText("");
    }
    speech = nullptr;
}

// A duplicate menu, or a label marked by isDuppingSpeech, stays with the line it was given; others
// follow the latest one. The result is a bare pointer that does not keep the line alive, so use it
// at once and do not store it.
const Speech* MenuLabel::LinkedLine() const
{
    if (isDuppingSpeech || (owner && owner->isDuplicate))
        return speech;
    Dialog* dialog = KickStarter::dialog();
    std::shared_ptr<Speech> latest = dialog ? dialog->GetLatestSpeech() : nullptr;
    // The latest line may belong to another menu, in which case this label has no line at all.
    if (latest && owner && !latest->MenuCanShow(owner))
        return nullptr;
    return latest.get();
}

void MenuLabel::PreDisplay(int, int languageNumber, bool)
{
    // While the menu fades out a speech label keeps its text.
    bool speechKind = labelType == Vask_LabelType::DialogueLine || labelType == Vask_LabelType::DialogueSpeaker;
    if (speechKind && owner && owner->IsFadingOut())
        return;
    std::string text;
    // Starting rule for an empty result. Cases that set it to false always follow their source,
    // even to an empty text.
    bool keepWhenEmpty = !updateIfEmpty;
    switch (labelType) {
    case Vask_LabelType::Normal:
        text = TranslateLabel(label, languageNumber);
        keepWhenEmpty = false;
        break;
    case Vask_LabelType::Hotspot:
        // A hotspot set on this label goes before the general hotspot text of the player menus.
        if (hotspot)
            text = hotspot->GetName(languageNumber);
        else if (PlayerMenus* menus = KickStarter::playerMenus())
            text = menus->GetHotspotLabel();
        break;
    case Vask_LabelType::DialogueLine: {
        const Speech* line = LinkedLine();
        if (line && line->isAlive) {
            text = line->displayText;
            // Kept in a member, so the colour still fits if the text stays after the line has
            // ended.
            if (useCharacterColour)
                if (Char* talker = line->GetSpeakingCharacter())
                    speechColour = talker->speechColor;
        } else {
            SpeechManager* settings = KickStarter::speechManager();
            // Reached only without a live line: the speech settings can then keep the last text
            // even if updateIfEmpty is on.
            keepWhenEmpty = keepWhenEmpty || (settings && settings->keepTextInBuffer);
        }
        break;
    }
    case Vask_LabelType::DialogueSpeaker: {
        const Speech* line = LinkedLine();
        if (line && line->isAlive)
            text = line->GetSpeaker(languageNumber);
        keepWhenEmpty = false;
        break;
    }
    case Vask_LabelType::GlobalVariable:
        if (GVar* var = GlobalVariables::GetVariable(variableID))
            text = var->GetValue(languageNumber);
        else
            VaskDebug::LogWarning("Label element '" + title + "' cannot display Global Variable " + std::to_string(variableID) +
                                  " as it does not exist!");
        keepWhenEmpty = false;
        break;
    case Vask_LabelType::ActiveSaveProfile: text = Options::GetProfileIDName(Options::GetActiveProfileID()); break;
    case Vask_LabelType::InventoryProperty:
    case Vask_LabelType::DocumentTitle: break; // items carry no properties and no documents open in this game
    }
    // Leaves before newLabel or the control is touched, so the earlier text stays in both.
    if (text.empty() && keepWhenEmpty && !newLabel.empty())
        return;
    // Tokens are converted after the test above, so a text that converts to nothing still replaces
    // the old one.
    newLabel = Tokens::ConvertTokens(text);
    if (UISlot* ui = GetUISlot(0)) {
        ui->SetText(newLabel);
        if (labelType == Vask_LabelType::DialogueLine && useCharacterColour)
            ui->SetColour(speechColour);
    }
}

Engine::GuiStyle MenuLabel::LabelStyle(bool highlighted) const
{
    // Passing false keeps a label in its normal colour under the pointer. The speech colour is set
    // last because the base style has already filled in fontColor.
    Engine::GuiStyle style = MenuElement::LabelStyle(false);
    ApplyText(style, anchor, textEffects, outlineSize);
    if (labelType == Vask_LabelType::DialogueLine && useCharacterColour)
        style.textColor = speechColour;
    return style;
}

} // namespace Vask
