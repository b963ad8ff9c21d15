#include "framework/characters/Char.h"

#include "engine/core/Object.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"

namespace Vask {

void Char::OnEnable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Register(this);
}

void Char::OnDisable()
{
    if (StateHandler* s = KickStarter::stateHandler())
        s->Unregister(this);
}

std::string Char::GetName(int) const
{
    return speechLabel.empty() ? GetObject().name : speechLabel;
}

void Char::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("speechLabel", speechLabel);
}

} // namespace Vask
