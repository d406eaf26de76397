#include "XControl/XJSGesture.h"
