/*
 * Supplies the base engine's fixed answers: a route holding just the target, marked Direct, and
 * the zero vector as the nearby point, whatever the arguments.
 */
#include "framework/navigation/NavigationEngine.h"

namespace Vask {

std::vector<Engine::Vec3> NavigationEngine::GetPointsArray(const Engine::Vec3& originPos, const Engine::Vec3& targetPos, Char* character)
{
    (void)originPos;
    (void)character;
    lastStatus = NavRouteStatus::Direct;
    return {targetPos};
}

Engine::Vec3 NavigationEngine::GetPointNear(const Engine::Vec3& point, float minDistance, float maxDistance)
{
    (void)point;
    (void)minDistance;
    (void)maxDistance;
    return Engine::Vec3(0, 0, 0);
}

} // namespace Vask
