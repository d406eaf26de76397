#pragma once
// The common report of a C++ exception caught in a member function body.
#include "XRender/XDirector.h"

#define X_LOG_CATCH() XDirector::DebugLog("%s(%d): Catch c++ exception", __FILE__, __LINE__)
