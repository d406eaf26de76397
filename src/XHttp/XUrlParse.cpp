#include "XHttp/XUrlParse.h"

namespace XHttp {

XUrlParse::XUrlParse() : m_szHost(m_szBuf), m_szPath(nullptr), m_wPort(80), m_szBuf{} {}

}  // namespace XHttp
