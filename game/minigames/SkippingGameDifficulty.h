#pragma once
// Tuning records of the skipping-rope game: a level takes over at a score and spins the rope at one of its
// weighted speeds each round.
#include "engine/core/Serialize.h"

#include <string>
#include <vector>

/// One rope speed and its relative weight.
struct SkippingGamePattern {
    /// Playback speed of the rope's animation (1 = the clip's own speed).
    float speed = 1.0f;
    /// Relative weight among the level's patterns; the name is the authored key.
    float probablity = 1.0f;

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("speed", speed);
        v.Field("probablity", probablity);
    }
};

/// A difficulty level of the rope.
struct SkippingGameDifficulty {
    /// Passed: this level never takes over again.
    bool cleared = false;
    /// The score at which this level takes over.
    int threshold = 0;
    /// Text key (sheet "MAIN") shown when the level takes over; "" shows nothing.
    std::string warningCommentKey;
    std::vector<SkippingGamePattern> patternList;

    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("cleared", cleared);
        v.Field("threshold", threshold);
        v.Field("warningCommentKey", warningCommentKey);
        v.Field("patternList", patternList);
    }

    /// A pattern by weight for a uniform draw r01 in [0, 1]; null when the level has no patterns.
    const SkippingGamePattern* Choose(float r01) const;
    /// Choose with a draw from the run's shared generator.
    const SkippingGamePattern* Choose() const;
};
