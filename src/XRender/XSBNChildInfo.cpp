/*
 * Counts the memory of the queue records and resets them at hand-out, because a record taken back
 * keeps its old field values.
 */
#include "XRender/XSBNChildInfo.h"

#include "XBase/XMemLog.h"
#include "engine/base/Log.h"

XSBNChildInfo::XSBNChildInfo() { XMemLog::m_dwNew += sizeof(XSBNChildInfo); }

XSBNChildInfo::~XSBNChildInfo() { XMemLog::m_dwNew -= sizeof(XSBNChildInfo); }

void XSBNChildInfo::OnException(const char* file, int line, const char* text) {
    eng::log("[XSBNChildInfo::OnException]\n%s(%d) : %s", file, line, text);
}

bool XSBNChildInfo::OnCreate() {
    m_byFlipX = 0;
    m_fX = 0.0f;
    m_fY = 0.0f;
    m_stRect = eng::Rect();
    // A link left from the last use would join the record to an old queue.
    next = nullptr;
    return true;
}

void XSBNChildInfo::OnRelease() {}
