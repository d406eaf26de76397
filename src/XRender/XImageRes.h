#pragma once
// The two ends of a background image load shared by the pooled sprite and the
// batch node: the request, which hands back the resource's texture object at
// once (still empty), and the delivery, which makes sure the decoded image is
// in that texture. GL thread only.
#include <cstdint>

#include "XRender/XLoader/XEventObj.h"

class XTexture2D;

class XImageRes {
public:
    // Asks the loader for the image file (png, jpg, jpeg names) for a later
    // call target->*fn(slot); the texture object of its resource, or null when
    // the request is refused.
    static XTexture2D* Request(XEventObj* target, XEventFunc fn, const char* path);
    // On delivery of slot `index`: the texture of the image resource with the
    // decoded image uploaded (on its first delivery), its filtering linear when
    // antiAlias is set, else nearest; null when the slot names no image
    // resource or the image could not be decoded or uploaded.
    static XTexture2D* Delivered(long index, uint8_t antiAlias);
};
