#pragma once
// The common report of a C++ exception caught in a member function body, with
// this source file, or with the source name a subsystem reports under.
#include "XBase/XDebugLog.h"

#define X_LOG_CATCH_IN(source) XDebugLog::Log("%s(%d): Catch c++ exception", source, __LINE__)
#define X_LOG_CATCH() X_LOG_CATCH_IN(__FILE__)
