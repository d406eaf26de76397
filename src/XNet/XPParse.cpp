#include "XNet/XPParse.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"

XPParse::XPParse() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XPParse::~XPParse() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }

// The codec step fills this in; until then nothing is read.
int XPParse::ReadFromBuf(lua_State*, char*, uint16_t) { return 0; }

// The codec step fills this in; until then nothing is written.
int XPParse::WriteToBuf(lua_State*, char*, uint16_t) { return 0; }
