/*
 * Makes a fade whose goal, 0, the constructor fixes.
 */
#include "engine/2d/FadeOut.h"

namespace eng {

FadeOut* FadeOut::create(float duration) { return createAction<FadeOut>(duration); }

}  // namespace eng
