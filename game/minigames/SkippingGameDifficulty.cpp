#include "game/minigames/SkippingGameDifficulty.h"

#include "engine/math/Random.h"

const SkippingGamePattern* SkippingGameDifficulty::Choose(float r01) const
{
    if (patternList.empty())
        return nullptr;
    float sum = 0;
    for (const SkippingGamePattern& p : patternList)
        sum += p.probablity;
    float r = sum * r01;
    for (const SkippingGamePattern& p : patternList) {
        if (p.probablity > r)
            return &p;
        r -= p.probablity;
    }
    return &patternList.back();
}

const SkippingGamePattern* SkippingGameDifficulty::Choose() const
{
    return Choose(Engine::Random::Value());
}
