#pragma once
// The common report of a C++ exception caught in a member function body.
#include "XBase/XDebugLog.h"

#define X_LOG_CATCH() XDebugLog::Log("%s(%d): Catch c++ exception", __FILE__, __LINE__)
