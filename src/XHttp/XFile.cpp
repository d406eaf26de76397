#include "XHttp/XFile.h"

#include "XBase/XCatch.h"
#include "platform/FileWriter.h"

namespace XHttp {

XFile::XFile()
    : m_pNext(nullptr),
      m_byPercent(0),
      m_nTag(0),
      m_szSavePath{},
      m_pFile(nullptr),
      m_dwDone(0),
      m_dwTotal(0),
      m_szBuf{},
      m_nBufLen(0),
      m_byCancel(0),
      m_byKind(0),
      m_pfnCheck(nullptr) {}

XFile::~XFile() {
    try {
        if (m_pFile) plat::fileWriter().close(m_pFile);
        m_pFile = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

}  // namespace XHttp
