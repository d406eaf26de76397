/*
 * Keeps XMemLog::m_dwNew in step with the frame records alive, adding a record's size on
 * construction and subtracting it on destruction.
 */
#include "Role/Animation/XFrameInfo.h"

#include "XBase/XMemLog.h"

XFrameInfo::XFrameInfo() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XFrameInfo::~XFrameInfo() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }
