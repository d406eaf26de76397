/*
 * Holds the configuration base's virtual destructor, defined out of line.
 */
#include "engine/base/Configuration.h"

namespace eng {

Configuration::~Configuration() = default;

}  // namespace eng
