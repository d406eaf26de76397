#include "XCamera/XCamera.h"

#include "XBase/XCallStamp.h"

void XCamera::SetViewSize(int width, int height) {
    m_nViewW = width;
    m_nViewH = height;
    m_nHalfW = width / 2;
    m_nHalfH = height / 2;
    m_dwViewStamp = XCallStamp::Next();
}
