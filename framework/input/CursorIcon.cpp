/*
 * Draws a cursor icon, either as a still texture or as frames cut from a sheet of rows and
 * columns. Draw first advances or resets frameIndex, then fetches the matching frame, which is
 * cropped once and cached by its whole frame number. The frame size fields are shared between
 * these steps, so they must be set before a frame is cropped. Changing the texture or the sheet
 * layout calls for ClearCache, which Copy does itself.
 */
#include "framework/input/CursorIcon.h"

#include "engine/core/Time.h"
#include "engine/render/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "framework/core/VaskDebug.h"

#include <cmath>

namespace Vask {

bool CursorIconBase::IsPlayable() const { return isAnimated && numFrames >= 1 && numRows >= 1 && numCols >= 1; }

int CursorIconBase::CurrentColumn(int& row) const
{
    int column = static_cast<int>(std::floor(frameIndex)) + 1;
    row = 1;
    while (column > numCols) {
        column -= numCols;
        ++row;
    }
    return column;
}

Engine::Rect CursorIconBase::GetAnimatedRect()
{
    if (!IsPlayable())
        return Engine::Rect{0, 0, 1, 1};
    frameWidth = 1.0f / static_cast<float>(numCols);
    frameHeight = 1.0f / static_cast<float>(numRows);

    // When the animation stops on its last frame, the index no longer advances once it gets there.
    const float limit = static_cast<float>(endAnimOnLastFrame ? numFrames - 1 : numFrames);
    if (frameIndex >= 0.0f && frameIndex < limit) {
        const size_t slot = static_cast<size_t>(std::floor(frameIndex));
        const float factor = slot < frameSpeeds.size() ? frameSpeeds[slot] : 1.0f;
        float dt = Engine::Time::DeltaTime();
        // A zero time step is replaced so that the cursor keeps moving while game time stands
        // still.
        if (dt == 0.0f)
            dt = 0.02f;
        frameIndex += factor * dt * animSpeed;
    }
    if (frameIndex < 0.0f)
        frameIndex = 0.0f;
    // Wrapping drops the overshoot: with 4 frames, 4.1 goes to 0, or to 1 when the first frame is
    // skipped. If the animation ends on its last frame, 3.4 is set back to exactly 3.
    if (frameIndex >= static_cast<float>(numFrames)) {
        if (endAnimOnLastFrame)
            frameIndex = static_cast<float>(numFrames - 1);
        else
            frameIndex = (skipFirstFrameWhenLooping && numFrames > 1) ? 1.0f : 0.0f;
    } else if (endAnimOnLastFrame && frameIndex > static_cast<float>(numFrames - 1)) {
        frameIndex = static_cast<float>(numFrames - 1);
    }

    int row = 1;
    const int column = CurrentColumn(row);
    uniqueIdentifier = (texture ? texture->name : std::string()) + std::to_string(column) + std::to_string(row);
    // Row 1 gets the largest y. In a sheet of 4 columns and 2 rows, column 2 of row 2 starts at x
    // 0.25, y 0.
    return Engine::Rect{frameWidth * static_cast<float>(column - 1), frameHeight * static_cast<float>(numRows - row), frameWidth,
                        frameHeight};
}

// Both sides come from the screen width, so the box is square. At width 1000, size 0.05 gives 50
// units; with clickOffset.x 0.1 and a GUI x of 400, the left edge is 400 - 25 - 5 = 370.
Engine::Rect CursorIconBase::GetDrawRect(Engine::Vec2 centre) const
{
    const float side = size * static_cast<float>(Engine::Screen::Width());
    const Engine::Vec2 gui = Engine::Screen::ScreenToGui(centre);
    return Engine::Rect{gui.x - side / 2 - clickOffset.x * side, gui.y - side / 2 - clickOffset.y * side, side, side};
}

// Uses the stored frameWidth and frameHeight, which Draw sets beforehand. Frame 5 of a 128 by 64
// sheet with 4 columns and 2 rows is cropped at x 32, y 0, 32 by 32 pixels.
std::shared_ptr<Engine::Texture> CursorIconBase::GetCurrentFrameTexture()
{
    const int key = static_cast<int>(std::floor(frameIndex));
    auto it = frameTextures.find(key);
    if (it != frameTextures.end())
        return it->second;
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        VaskDebug::LogWarning("Cannot animate the cursor texture '" + (texture ? texture->name : std::string()) +
                              "' because it is not a 2D texture.");
        return nullptr;
    }
    int row = 1;
    const int column = CurrentColumn(row);
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    const int x = static_cast<int>(std::lround(frameWidth * static_cast<float>(column - 1) * w));
    const int y = static_cast<int>(std::lround(frameHeight * static_cast<float>(numRows - row) * h));
    auto frame = texture->Crop(x, y, static_cast<int>(std::lround(frameWidth * w)), static_cast<int>(std::lround(frameHeight * h)),
                               texture->name + std::to_string(column) + std::to_string(row));
    frameTextures[key] = frame;
    return frame;
}

// Returns the texture drawn, or null if there is none. An animated frame is owned by the cache, so
// the pointer must not be kept across ClearCache or Copy.
Engine::Texture* CursorIconBase::Draw(Engine::Vec2 centre, bool canAnimate)
{
    if (!texture)
        return nullptr;
    const Engine::Rect box = GetDrawRect(centre);
    if (isAnimated && (numRows < 1 || numCols < 1) && !warnedUnplayable) {
        // A sheet without rows or columns cannot be cut into frames; it is shown whole.
        warnedUnplayable = true;
        VaskDebug::LogWarning("The cursor texture '" + texture->name + "' has no rows or columns and is shown as a still icon.");
    }
    if (!IsPlayable()) {
        Engine::Gui::DrawTexture(box, texture.get(), Engine::ScaleMode::ScaleToFit);
        return texture.get();
    }
    // At rest the icon shows frame 0. With skipFirstFrameWhenLooping, that frame is kept for rest
    // and animation begins at frame 1.
    if (!canAnimate && !alwaysAnimate)
        frameIndex = 0.0f;
    else if (skipFirstFrameWhenLooping && frameIndex < 1.0f)
        frameIndex = 1.0f;
    // Either branch sets the frame size that the crop below depends on; only the first moves the
    // animation on.
    if (canAnimate || alwaysAnimate)
        GetAnimatedRect();
    else
        frameWidth = 1.0f / static_cast<float>(numCols), frameHeight = 1.0f / static_cast<float>(numRows);
    std::shared_ptr<Engine::Texture> frame = GetCurrentFrameTexture();
    if (frame)
        Engine::Gui::DrawTexture(box, frame.get());
    return frame.get();
}

void CursorIconBase::ClearCache()
{
    frameTextures.clear();
    sprite.reset();
}

// Covers the whole texture, not the current frame, and is reused until ClearCache.
std::shared_ptr<Engine::Sprite> CursorIconBase::GetSharedSprite()
{
    if (!sprite && texture)
        sprite = Engine::Sprite::Create(texture, Engine::Rect{0, 0, static_cast<float>(texture->Width()),
                                                                static_cast<float>(texture->Height())},
                                        Engine::Vec2{0.5f, 0.5f});
    return sprite;
}

// Cached frames are keyed by frame number alone, so without clearing them the old texture's frames
// would still be drawn. frameIndex is not copied.
void CursorIconBase::Copy(const CursorIconBase& icon)
{
    texture = icon.texture;
    isAnimated = icon.isAnimated;
    numFrames = icon.numFrames;
    numRows = icon.numRows;
    numCols = icon.numCols;
    size = icon.size;
    animSpeed = icon.animSpeed;
    endAnimOnLastFrame = icon.endAnimOnLastFrame;
    skipFirstFrameWhenLooping = icon.skipFirstFrameWhenLooping;
    clickOffset = icon.clickOffset;
    frameSpeeds = icon.frameSpeeds;
    alwaysAnimate = icon.alwaysAnimate;
    ClearCache();
}

void CursorIconBase::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("texture", texture);
    v.Field("isAnimated", isAnimated);
    v.Field("numFrames", numFrames);
    v.Field("numRows", numRows);
    v.Field("numCols", numCols);
    v.Field("size", size);
    v.Field("animSpeed", animSpeed);
    v.Field("endAnimOnLastFrame", endAnimOnLastFrame);
    v.Field("skipFirstFrameWhenLooping", skipFirstFrameWhenLooping);
    v.Field("clickOffset", clickOffset);
    v.Field("frameSpeeds", frameSpeeds);
    v.Field("alwaysAnimate", alwaysAnimate);
}

// The id is copied as well, so both icons then answer to the same one.
void CursorIcon::Copy(const CursorIcon& icon)
{
    CursorIconBase::Copy(icon);
    dontCycle = icon.dontCycle;
    label = icon.label;
    lineID = icon.lineID;
    id = icon.id;
}

void CursorIcon::VisitFields(Engine::FieldVisitor& v)
{
    CursorIconBase::VisitFields(v);
    v.Field("dontCycle", dontCycle);
    v.Field("label", label);
    v.Field("lineID", lineID);
    v.Field("id", id);
}

} // namespace Vask
