/*
 * Copies the object's name into a record on save and puts it back on load, leaving it alone when
 * the text yields no record.
 */
#include "framework/save/RememberName.h"

#include "engine/core/Object.h"
#include "framework/save/RememberData.h"

namespace Vask {

std::string RememberName::SaveData()
{
    NameData data = NewRecord<NameData>();
    data.newName = GetObject().name;
    return Serializer::SaveScriptData(data);
}

void RememberName::LoadData(const std::string& stringData)
{
    if (std::optional<NameData> data = LoadRecord<NameData>(stringData))
        GetObject().name = data->newName;
}

} // namespace Vask
