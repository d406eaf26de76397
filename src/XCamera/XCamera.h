#pragma once
// The camera, in its least form: the view size the game scene gives it. The
// camera's own issue completes it with positions, parallax and effects.
#include <cstdint>

#include "XBase/XSingleton.h"

class XCamera : public XSingleton<XCamera> {
public:
    // Stores the view size and its integer halves.
    void SetViewSize(int width, int height);

    int m_nViewW = 0;
    int m_nViewH = 0;
    int m_nHalfW = 0;
    int m_nHalfH = 0;
    uint32_t m_dwViewStamp = 0;  // XCallStamp of the last SetViewSize
};
