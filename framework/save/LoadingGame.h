#pragma once

namespace Vask {

/// Whether (and how) a save game is being loaded.
enum class LoadingGame { No = 0, InSameScene = 1, InNewScene = 2, JustSwitchingPlayer = 3 };

} // namespace Vask
