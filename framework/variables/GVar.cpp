/*
 * Holds one variable whose type selects which value field counts: val serves Boolean, Integer and
 * PopUp, while Float, String and Vector3 have their own. The Set methods store first and raise the
 * change event last, so listeners read the final value. Translations are run-time data that copies
 * do not carry; CreateRuntimeTranslations rebuilds them from the line IDs. Download and Upload act
 * according to the link, and the setters call neither, so the caller decides when to synchronise.
 */
#include "framework/variables/GVar.h"

#include "engine/core/Text.h"
#include "framework/variables/RuntimeVariables.h"
#include "framework/variables/VarMath.h"
#include "framework/variables/VariableLinks.h"

#include <algorithm>

namespace Vask {

GVar::GVar(int newId) : label("Variable " + std::to_string(newId + 1)), id(newId) {}

// Fields that CopyFields leaves out keep their in-class defaults, so a copy starts with no
// translations and isEditing false.
GVar::GVar(const GVar& other) { CopyFields(other); }

GVar& GVar::operator=(const GVar& other)
{
    // Without this check, assigning a variable to itself would wipe its translations.
    if (this != &other) {
        CopyFields(other);
        isEditing = false;
        runtimeTranslations.clear();
    }
    return *this;
}

void GVar::CopyFields(const GVar& other)
{
    label = other.label;
    id = other.id;
    type = other.type;
    val = other.val;
    floatVal = other.floatVal;
    textVal = other.textVal;
    popUps = other.popUps;
    vector3Val = other.vector3Val;
    link = other.link;
    pmVar = other.pmVar;
    updateLinkOnStart = other.updateLinkOnStart;
    canTranslate = other.canTranslate;
    textValLineID = other.textValLineID;
    popUpsLineID = other.popUpsLineID;
    // The backups come from the source's current values, not from its backups, so restoring a
    // fresh copy gives back what was copied.
    backupVal = other.val;
    backupFloatVal = other.floatVal;
}

// Works in three steps: apply the method, clamp to the type's range, then compare with the old
// value. A PopUp with 3 labels at index 2 that is increased by 5 reaches 7, is clamped back to 2
// and raises no event.
void GVar::SetValue(int newValue, SetVarMethod method)
{
    const int oldValue = val;
    switch (method) {
    case SetVarMethod::IncreaseByValue:
        val = VarMath::AddClamped(val, newValue);
        break;
    case SetVarMethod::SetAsRandom:
        // A bound of 0 or less has no values to draw from.
        val = newValue > 0 ? VarMath::RandomInt(0, newValue) : 0;
        break;
    default:
        val = newValue;
        break;
    }

    // Boolean ends as 0 or 1 and PopUp as a valid label index, or 0 when there are no labels.
    // Other types keep the number unchanged.
    if (type == VariableType::Boolean) {
        val = val >= 1 ? 1 : 0;
    } else if (type == VariableType::PopUp) {
        const int count = static_cast<int>(popUps.size());
        if (val < 0 || count == 0)
            val = 0;
        else if (val >= count)
            val = count - 1;
    }

    if (val != oldValue)
        VariableLinks::RaiseVariableChange(*this);
}

void GVar::SetFloatValue(float newValue, SetVarMethod method)
{
    const float oldValue = floatVal;
    switch (method) {
    case SetVarMethod::IncreaseByValue:
        floatVal += newValue;
        break;
    case SetVarMethod::SetAsRandom:
        floatVal = VarMath::RandomFloat(0.0f, newValue);
        break;
    default:
        floatVal = newValue;
        break;
    }
    // The new value is stored even when it is too close to the old one to raise the event.
    if (!VarMath::Approximately(oldValue, floatVal))
        VariableLinks::RaiseVariableChange(*this);
}

void GVar::SetStringValue(const std::string& newValue, int lineID)
{
    const bool changed = textVal != newValue;
    textVal = newValue;
    // Translations are rebuilt before the event goes out, so listeners calling GetValue get the
    // new ones. With the default line ID of -1, the existing line ID and translations stay as they
    // are.
    if (lineID >= 0 && type == VariableType::String) {
        textValLineID = lineID;
        CreateRuntimeTranslations();
    }
    if (changed)
        VariableLinks::RaiseVariableChange(*this);
}

void GVar::SetVector3Value(const Engine::Vec3& newValue)
{
    const bool changed = vector3Val.x != newValue.x || vector3Val.y != newValue.y || vector3Val.z != newValue.z;
    vector3Val = newValue;
    if (changed)
        VariableLinks::RaiseVariableChange(*this);
}

// Not const, because reading a PopUp can correct val. Language n is looked up at element n - 1 of
// runtimeTranslations; a language without an entry falls back to the untranslated text.
std::string GVar::GetValue(int languageNumber)
{
    if (!canTranslate)
        languageNumber = 0;
    switch (type) {
    case VariableType::Boolean:
        return val != 0 ? "True" : "False";
    case VariableType::Integer:
        return std::to_string(val);
    case VariableType::Float:
        return VarMath::FormatGeneral(floatVal);
    case VariableType::String:
        if (languageNumber >= 1 && static_cast<size_t>(languageNumber) <= runtimeTranslations.size())
            return runtimeTranslations[languageNumber - 1];
        return textVal;
    case VariableType::PopUp: {
        if (languageNumber >= 1 && static_cast<size_t>(languageNumber) <= runtimeTranslations.size()) {
            // A PopUp's translation is a single string holding all labels: with "Red]Blue" and val
            // 1 the result is "Blue". If it has too few pieces, the untranslated labels below are
            // used.
            const auto pieces = Engine::Text::Split(runtimeTranslations[languageNumber - 1], ']');
            if (val >= 0 && static_cast<size_t>(val) < pieces.size())
                return pieces[val];
        }
        // Must come before the clamp, whose upper bound would be -1 for an empty list; std::clamp
        // requires the lower bound not to exceed the upper.
        if (popUps.empty())
            return {};
        val = std::clamp(val, 0, static_cast<int>(popUps.size()) - 1);
        return popUps[val];
    }
    case VariableType::Vector3:
        return "(" + VarMath::FormatGeneral(vector3Val.x) + ", " + VarMath::FormatGeneral(vector3Val.y) + ", " +
               VarMath::FormatGeneral(vector3Val.z) + ")";
    }
    return {};
}

std::string GVar::GetPopUpsString() const { return Engine::Text::Join(popUps, "]"); }

// Does nothing for links other than CustomScript.
void GVar::Download()
{
    if (link == VarLink::CustomScript)
        VariableLinks::RaiseDownloadVariable(*this);
}

void GVar::Upload()
{
    if (link == VarLink::CustomScript)
        VariableLinks::RaiseUploadVariable(*this);
    else if (link == VarLink::OptionsData)
        VariableLinks::SaveOptionsWithVariables();
}

// Covers only val and floatVal; text and vector values have no backup.
void GVar::BackupValue()
{
    backupVal = val;
    backupFloatVal = floatVal;
}

// Writes the fields directly, so no change event is raised.
void GVar::RestoreBackupValue()
{
    val = backupVal;
    floatVal = backupFloatVal;
}

// The conversion follows this variable's type, which stays as it is, as do its label and ID.
// Numeric targets go through the setters and so are clamped and raise events: an Integer 5 copied
// into a Boolean becomes 1. String and Vector3 targets are written directly, without an event.
void GVar::CopyFromVariable(GVar& oldVar, VariableLocation oldLocation)
{
    if (oldLocation == VariableLocation::Global)
        oldVar.Download();

    const bool sourceTranslates = oldVar.HasTranslations();
    switch (type) {
    case VariableType::Boolean:
    case VariableType::Integer:
    case VariableType::PopUp: {
        int number = oldVar.val;
        if (oldVar.type == VariableType::Float)
            number = VarMath::TruncateToInt(oldVar.floatVal);
        else if (oldVar.type == VariableType::String)
            number = VarMath::TruncateToInt(VarMath::ParseFloatOrZero(oldVar.textVal));
        // Set before SetValue, so that a listener to the change event already sees the matching
        // translations.
        if (type == VariableType::PopUp && sourceTranslates)
            runtimeTranslations = oldVar.runtimeTranslations;
        else
            runtimeTranslations.clear();
        SetValue(number, SetVarMethod::SetValue);
        break;
    }
    case VariableType::String: {
        std::vector<std::string> translations = sourceTranslates ? oldVar.runtimeTranslations : std::vector<std::string>{};
        // Takes the source's display text, so a PopUp source gives its current label and a Boolean
        // gives "True" or "False".
        textVal = oldVar.GetValue(0);
        runtimeTranslations = std::move(translations);
        break;
    }
    case VariableType::Float: {
        float value = 0.0f;
        if (oldVar.type == VariableType::Float || oldVar.type == VariableType::Vector3)
            value = oldVar.floatVal;
        else if (oldVar.type == VariableType::String)
            value = VarMath::ParseFloatOrZero(oldVar.textVal);
        else
            value = static_cast<float>(oldVar.val);
        SetFloatValue(value, SetVarMethod::SetValue);
        break;
    }
    case VariableType::Vector3:
        vector3Val = oldVar.vector3Val;
        break;
    }
}

// Leaves the list empty when the type cannot be translated or the line ID is negative, and
// GetValue then returns the untranslated text.
void GVar::CreateRuntimeTranslations()
{
    runtimeTranslations.clear();
    if (!HasTranslations())
        return;
    const int lineID = type == VariableType::PopUp ? popUpsLineID : textValLineID;
    if (lineID >= 0)
        runtimeTranslations = VariableLinks::GetTranslations(lineID);
}

// Tells whether the variable may be translated, not whether runtimeTranslations holds anything.
bool GVar::HasTranslations() const
{
    return canTranslate && (type == VariableType::String || type == VariableType::PopUp);
}

bool GVar::IsGlobalVariable() const
{
    const RuntimeVariables* runtime = VariableLinks::GetRuntimeVariables();
    if (!runtime)
        return false;
    // Compares addresses rather than IDs, so a copy of a global with the same ID gives false.
    for (const GVar& g : runtime->globalVars)
        if (&g == this)
            return true;
    return false;
}

std::string GVar::GetTranslatableString() const
{
    return type == VariableType::String ? textVal : GetPopUpsString();
}

int GVar::GetTranslationID() const { return type == VariableType::String ? textValLineID : popUpsLineID; }

void GVar::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("id", id);
    v.Field("type", type);
    v.Field("val", val);
    v.Field("floatVal", floatVal);
    v.Field("textVal", textVal);
    v.Field("popUps", popUps);
    v.Field("vector3Val", vector3Val);
    v.Field("link", link);
    v.Field("pmVar", pmVar);
    v.Field("updateLinkOnStart", updateLinkOnStart);
    v.Field("isEditing", isEditing);
    v.Field("canTranslate", canTranslate);
    v.Field("textValLineID", textValLineID);
    v.Field("popUpsLineID", popUpsLineID);
    // Backups are not visited themselves; after a read they start out equal to the loaded values.
    if (v.IsReading()) {
        backupVal = val;
        backupFloatVal = floatVal;
    }
}

} // namespace Vask
