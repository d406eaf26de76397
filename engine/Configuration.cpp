/*
 * Defines the destructor out of line; it adds no cleanup.
 */
#include "engine/Configuration.h"

namespace eng {

Configuration::~Configuration() = default;

}  // namespace eng
