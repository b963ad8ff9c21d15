/*
 * Combines group settings by walking from an object towards the root, so the order of ancestors
 * matters only for where the walk stops.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"

namespace Engine::UI {

void CanvasGroup::VisitFields(FieldVisitor& v)
{
    Component::VisitFields(v);
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Resolve(const Object& object)
{
    State s;
    for (const Object* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled())
                continue;
            // The alpha is clamped before multiplying: 1.5 counts as 1, and 0.5 under 0.5 gives
            // 0.25.
            s.alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so the stopping object's own groups still count.
        if (stop)
            break;
    }
    return s;
}

} // namespace Engine::UI
