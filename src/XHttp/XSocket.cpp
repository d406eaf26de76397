#include "XHttp/XSocket.h"

#include <unistd.h>

#include <cstring>

#include "XBase/XCatch.h"

namespace XHttp {

uint32_t XSocket::m_dwTimeoutMs = 15000;

XSocket::XSocket() : m_hSocket(-1), m_stAddr{} {}

XSocket::~XSocket() {
    try {
        Close();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSocket::Close() {
    const int hSocket = m_hSocket.exchange(-1);
    if (hSocket >= 0) ::close(hSocket);
    std::memset(&m_stAddr, 0, sizeof m_stAddr);
}

}  // namespace XHttp
