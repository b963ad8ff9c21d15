/*
 * Stores a clip's keys and answers how long it lasts and which sprite shows at a given time.
 * Loading ends with a sort, because Length and AddFrames take the last sprite key as the latest
 * and SpriteAt searches by halves. Code that fills `sprites` by hand out of order must call
 * SortKeys before using them.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SpriteKey::VisitFields(FieldVisitor& v)
{
    v.Field("time", time);
    SpriteField(v, "sprite", sprite);
}

void AnimationClip::VisitFields(FieldVisitor& v)
{
    v.Field("frameRate", frameRate);
    v.Field("loop", loop);
    v.Field("length", length);
    v.Field("sprites", sprites);
    v.Field("tracks", tracks);
    v.Field("events", events);
    if (v.IsReading())
        SortKeys();
}

void AnimationClip::SortKeys()
{
    // The stable sort keeps keys with equal times in their stored order, so the later one is the
    // one SpriteAt shows.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::Length() const
{
    const float frame = 1.0f / (frameRate > 0 ? frameRate : 12.0f);
    if (length > 0)
        return length;
    float l = 0;
    if (!sprites.empty())
        l = sprites.back().time + frame;
    for (auto& e : events)
        l = std::max(l, e.time);
    for (auto& t : tracks)
        l = std::max(l, t.curve.LastTime());
    return std::max(l, frame);
}

std::shared_ptr<Sprite> AnimationClip::SpriteAt(float seconds) const
{
    if (sprites.empty())
        return nullptr;
    const float len = Length();
    float t = seconds;
    if (loop && len > 0) {
        t = std::fmod(t, len);
        if (t < 0)
            t += len;
    }
    // Finds the first key after t and steps back one: with keys at 0, 0.1 and 0.2, t = 0.15 gives
    // the key at 0.1.
    auto it = std::upper_bound(sprites.begin(), sprites.end(), t, [](float x, const SpriteKey& k) { return x < k.time; });
    return it == sprites.begin() ? sprites.front().sprite : (it - 1)->sprite;
}

void AnimationClip::AddFrames(const std::vector<std::shared_ptr<Sprite>>& frames)
{
    const float frame = 1.0f / (frameRate > 0 ? frameRate : 12.0f);
    float t = sprites.empty() ? 0.0f : sprites.back().time + frame;
    for (auto& f : frames) {
        sprites.push_back({t, f});
        t += frame;
    }
}

} // namespace Engine
