/*
 * Makes a fade whose goal, 255, the constructor fixes.
 */
#include "engine/2d/FadeIn.h"

namespace eng {

FadeIn* FadeIn::create(float duration) { return createAction<FadeIn>(duration); }

}  // namespace eng
