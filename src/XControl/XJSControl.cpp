#include "XControl/XJSControl.h"
