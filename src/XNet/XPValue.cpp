#include "XNet/XPValue.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XProtoType.h"

XPValue::XPValue() : m_byType(PT_UNPARSED) { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XPValue::~XPValue() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }

// The codec step fills this in; until then nothing is read.
int XPValue::ReadFromBuf(lua_State*, char*, uint16_t) { return 0; }

// The codec step fills this in; until then nothing is written.
int XPValue::WriteToBuf(lua_State*, char*, uint16_t) { return 0; }
