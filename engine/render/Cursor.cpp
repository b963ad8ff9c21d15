/*
 * Keeps one process-wide record of the system cursor and hands what its setters accept to an
 * optional backend. A setter stores the new value first and then calls the matching backend
 * function if there is one, so the getters answer the same with or without a window. Picture
 * changes are also appended to a list that grows until ClearChanges or Reset.
 */
#include "engine/render/Cursor.h"

#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace Engine {

namespace {

struct CursorState {
    bool visible = true;
    CursorLockMode lock = CursorLockMode::None;
    std::shared_ptr<Texture> texture;
    Vec2 hotspot{0, 0};
    std::vector<CursorChange> changes;
    Cursor::Backend backend;
};

CursorState& State()
{
    static CursorState state;
    return state;
}

} // namespace

bool Cursor::IsVisible()
{
    return State().visible;
}

void Cursor::SetVisible(bool visible)
{
    CursorState& s = State();
    s.visible = visible;
    if (s.backend.setVisible)
        s.backend.setVisible(visible);
}

CursorLockMode Cursor::GetLockState()
{
    return State().lock;
}

void Cursor::SetLockState(CursorLockMode mode)
{
    CursorState& s = State();
    s.lock = mode;
    if (s.backend.setLockState)
        s.backend.setLockState(mode);
}

void Cursor::SetCursor(std::shared_ptr<Texture> texture, const Vec2& hotspot)
{
    CursorState& s = State();
    Vec2 h{0, 0};
    if (texture) {
        // A picture 32 pixels wide allows 0 to 31, so 40 becomes 31. The inner max keeps the upper
        // bound at 0 for an empty texture, because std::clamp needs its low bound no greater than
        // its high one.
        h.x = std::clamp(hotspot.x, 0.0f, static_cast<float>(std::max(0, texture->Width() - 1)));
        h.y = std::clamp(hotspot.y, 0.0f, static_cast<float>(std::max(0, texture->Height() - 1)));
    }
    // The clamped hot spot is compared, so two different requests that clamp to the same pixel
    // count as one change.
    if (s.texture == texture && s.hotspot == h)
        return;
    s.texture = std::move(texture);
    s.hotspot = h;
    CursorChange change;
    change.texture = s.texture;
    change.textureName = s.texture ? s.texture->name : std::string();
    change.hotspot = h;
    if (World* w = World::Current())
        change.frame = w->time.frameCount;
    s.changes.push_back(std::move(change));
    if (s.backend.setPicture)
        s.backend.setPicture(s.texture.get(), h);
}

const std::shared_ptr<Texture>& Cursor::CurrentTexture()
{
    return State().texture;
}

Vec2 Cursor::CurrentHotspot()
{
    return State().hotspot;
}

const std::vector<CursorChange>& Cursor::Changes()
{
    return State().changes;
}

void Cursor::ClearChanges()
{
    State().changes.clear();
}

void Cursor::SetBackend(Backend backend)
{
    // The present state is not replayed: a new backend hears only of later changes.
    State().backend = std::move(backend);
}

void Cursor::Reset()
{
    State() = CursorState{};
}

} // namespace Engine
