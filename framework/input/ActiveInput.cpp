#include "framework/input/ActiveInput.h"

#include "engine/core/Serialize.h"

namespace Vask {

void ActiveInput::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("ID", ID);
    v.Field("inputName", inputName);
    v.Field("enabledOnStart", enabledOnStart);
}

} // namespace Vask
