/*
 * Makes the timed action whose update() leaves the node alone.
 */
#include "engine/2d/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return createAction<DelayTime>(duration); }

}  // namespace eng
