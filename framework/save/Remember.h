#pragma once
// Base of the components that give and take a per-object record when a scene is stored or restored.
#include "framework/save/ConstantID.h"
#include "framework/save/Serializer.h"

#include <optional>

namespace Vask {

class Remember : public ConstantID {
    ENGINE_TYPE(Remember)
public:
    /// A prevented record is still written, but restores nothing.
    bool savePrevented = false;

    void VisitFields(Engine::FieldVisitor& v) override
    {
        ConstantID::VisitFields(v);
        v.Field("savePrevented", savePrevented);
    }

protected:
    /// The record of kind T in the text, with savePrevented taken from it; nothing when the text holds another
    /// kind or the record is prevented.
    template <class T>
    std::optional<T> LoadRecord(const std::string& stringData)
    {
        std::optional<T> data = Serializer::LoadScriptData<T>(stringData);
        if (!data)
            return std::nullopt;
        savePrevented = data->savePrevented;
        if (savePrevented)
            return std::nullopt;
        return data;
    }
    /// Fills the base fields of a record.
    template <class T>
    T NewRecord() const
    {
        T data;
        data.objectID = constantID;
        data.savePrevented = savePrevented;
        return data;
    }
};

} // namespace Vask
