/*
 * Holds the out-of-line destructor through which derived objects are destroyed.
 */
#include "XRender/XLoader/XEventObj.h"

XEventObj::~XEventObj() = default;
