#pragma once

namespace Vask {

/// Direction of a fade: in (the overlay or sound goes away / comes up) or out.
enum class FadeType { fadeIn = 0, fadeOut = 1 };

} // namespace Vask
