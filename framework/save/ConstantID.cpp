/*
 * Looks up the constant ID of an object and the object of an ID through its ConstantID component,
 * giving 0 or null when there is none.
 */
#include "framework/save/ConstantID.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Vask {

int ConstantID::Of(const Engine::Object* object)
{
    if (!object)
        return 0;
    if (auto* c = object->GetComponent<ConstantID>())
        return c->constantID;
    return 0;
}

Engine::Object* ConstantID::FindObject(int id, const Engine::Scene* scene)
{
    if (ConstantID* c = FindComponent<ConstantID>(id, scene))
        return &c->GetObject();
    return nullptr;
}

} // namespace Vask
