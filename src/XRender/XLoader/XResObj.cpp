#include "XRender/XLoader/XResObj.h"

XResObj::~XResObj() = default;
