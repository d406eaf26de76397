#include "XNet/XNetWork.h"

#include "XBase/XMemLog.h"

XNetWork::XNetWork() : m_nSocket(-1), m_dwRecvCount(0) { XMemLog::m_dwNew += sizeof(*this); }

XNetWork::~XNetWork() { XMemLog::m_dwNew -= sizeof(*this); }

void XNetWork::Init() {}
