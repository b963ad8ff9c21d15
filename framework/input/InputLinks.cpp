/*
 * Holds one shared InputLinks block, built on first use and overwritten in place by Reset.
 */
#include "framework/input/InputLinks.h"

namespace Vask {

namespace {
InputLinks& Links()
{
    static InputLinks links;
    return links;
}
} // namespace

InputLinks& InputLinks::Current() { return Links(); }
void InputLinks::Reset() { Links() = InputLinks{}; }

} // namespace Vask
