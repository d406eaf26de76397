/*
 * Downloads one file over HTTP into a ".xd" partial file beside the save path and renames it once
 * it is whole. Download only prepares: it resets the state, parses the URL and opens the partial
 * file. DownloadInThread then sends the request and reads header and body, while ReceiveReply does
 * the reading alone, for a request already sent. Both end in Conclude, which closes the socket and
 * finishes or keeps the partial file. m_dwDone counts the bytes in that file and is both the
 * offset asked for and the point where a later try goes on.
 */
#include "XHttp/XFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "XBase/XCatch.h"
#include "XHttp/XDownloadLog.h"
#include "XHttp/XFileAPIC.h"
#include "XHttp/XResponse.h"
#include "platform/FileWriter.h"

namespace XHttp {
namespace {

// The host's port is named only when it is not HTTP's own.
const char kRequest[] =
    "GET /%s HTTP/1.1\r\n"
    "Accept: */*\r\n"
    "Accept-Language: zh-cn\r\n"
    "Accept-Encoding: identity\r\n"
    "User-Agent: VornUpdater/1.0\r\n"
    "Host: %s%s\r\n"
    "Range: bytes=%u-\r\n"
    "Connection: Keep-Alive\r\n"
    "\r\n";

const char kHeaderEnd[] = "\r\n\r\n";

}  // namespace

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
      m_pfnCheck(nullptr),
      m_bRefused(false),
      m_szBody{} {}

XFile::~XFile() {
    try {
        ClosePartial();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XFile::Download(const char* url, const char* savePath, bool resume) {
    try {
        // A partial file left open by an earlier download is closed before its path and counts are
        // replaced.
        ClosePartial();
        m_byPercent = 0;
        m_dwDone = 0;
        m_dwTotal = 0;
        m_nBufLen = 0;
        m_byCancel = 0;
        m_bRefused = false;
        if (!url || !*url || !savePath || !*savePath) {
            XDebugLog::Log("[XHttpFile]url or save path is not valid!");
            return 0;
        }
        if (!m_stUrl.Parse(url) || !m_stUrl.m_szPath) {
            XDebugLog::Log("[XHttpFile]url %s is not valid!", url);
            return 0;
        }
        if (!KeepSavePath(savePath)) return 0;
        // A failed open still returns 1 here; the null m_pFile makes DownloadInThread or
        // ReceiveReply fail later.
        OpenPartial(resume);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Copies the path and creates its folder. A path that fills PATH_SIZE without a terminator is
// refused rather than cut, since a cut path would name another file.
int XFile::KeepSavePath(const char* savePath) {
    try {
        const size_t nLen = strnlen(savePath, PATH_SIZE);
        if (nLen >= PATH_SIZE) {
            XDebugLog::Log("[XHttpFile]save path of %d bytes or more refused!", int(PATH_SIZE));
            return 0;
        }
        std::memcpy(m_szSavePath, savePath, nLen + 1);
        char szFolder[PATH_SIZE];
        const size_t nFolder = std::string_view(m_szSavePath, nLen).find_last_of("/\\");
        // With no folder part, or only a leading separator, there is nothing to create. For
        // "a/b.bin" nFolder is 1 and the folder is "a".
        if (nFolder == std::string_view::npos || nFolder == 0) return 1;
        std::memcpy(szFolder, m_szSavePath, nFolder);
        szFolder[nFolder] = '\0';
        if (XFileAPIC::MakeDirAll(szFolder, false)) return 1;
        XDebugLog::Log("[XHttpFile]make dir '%s' failed!", szFolder);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The four extra bytes hold ".xd" even after the longest path that KeepSavePath accepts.
void XFile::PartialName(char (&szName)[PATH_SIZE + 4]) const {
    try {
        std::snprintf(szName, sizeof szName, "%s.xd", m_szSavePath);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFile::OpenPartial(bool resume) {
    try {
        char szPartial[PATH_SIZE + 4];
        PartialName(szPartial);
        m_pFile = plat::fileWriter().open(szPartial, resume ? "ab" : "wb");
        if (!m_pFile || !resume) return;
        // Append mode need not start with the position at the end, so the seek comes before ftell
        // is taken as the size. A failed seek or ftell gives -1, which is refused below like a
        // size over 32 bits.
        const long nSize = std::fseek(m_pFile, 0, SEEK_END) == 0 ? std::ftell(m_pFile) : -1;
        if (nSize >= 0 && uint64_t(nSize) <= 0xFFFFFFFFull) {
            m_dwDone = uint32_t(nSize);
            return;
        }
        // A size the counts cannot hold: no partial file, as if it could not be opened.
        XDebugLog::Log("[XHttpFile]partial file %s of %ld bytes refused!", szPartial, nSize);
        ClosePartial();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XFile::ClosePartial() {
    try {
        if (m_pFile) plat::fileWriter().close(m_pFile);
        m_pFile = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Reopening with "wb" truncates the file. The count goes back to 0 even when that fails, so it
// never claims bytes that are gone.
int XFile::EmptyPartial() {
    try {
        ClosePartial();
        OpenPartial(false);
        m_dwDone = 0;
        if (m_pFile) return 1;
        XDebugLog::Log("[XHttpFile]partial file of %s cannot be emptied (%d)!", m_szSavePath, errno);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFile::PartialMissing() const {
    XDebugLog::Log("[XHttpFile]file is not exist!");
    return 0;
}

void XFile::Cancel() {
    try {
        // The flag is set before the shutdown, so that a Recv ended by it is reported as a
        // cancellation by ReadEnded. It stays set until the next Download.
        m_byCancel = 255;
        m_stSocket.Shutdown();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XFile::DownloadInThread() {
    try {
        if (!m_pFile) return PartialMissing();
        // A failed reset or header still passes through Conclude, so the socket is closed and the
        // partial file flushed on that path too.
        return Conclude(m_stSocket.Reset() && GetFileSize());
    } catch (...) {
        X_LOG_CATCH();
    }
    EndTransfer(0);
    return 0;
}

int XFile::ReceiveReply() {
    try {
        if (!m_pFile) return PartialMissing();
        return Conclude(ReadHeader());
    } catch (...) {
        X_LOG_CATCH();
    }
    EndTransfer(0);
    return 0;
}

int XFile::GetFileSize() {
    try {
        return SendRequest() && ReadHeader();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFile::CreateHttpHeader(char* buf, bool) {
    try {
        char szPort[8] = "";
        if (m_stUrl.m_wPort != 80) std::snprintf(szPort, sizeof szPort, ":%u", unsigned(m_stUrl.m_wPort));
        const char* szPath = m_stUrl.m_szPath ? m_stUrl.m_szPath : "";
        const int nLen = std::snprintf(buf, BUF_SIZE, kRequest, szPath, m_stUrl.m_szHost, szPort, m_dwDone);
        // snprintf returns the length it needed, so BUF_SIZE or more means the request was cut and
        // must not be sent.
        if (nLen > 0 && nLen < BUF_SIZE) return nLen;
        XDebugLog::Log("[XHttpFile]request for %s does not fit!", szPath);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFile::SendRequest() {
    try {
        if (!m_stSocket.Connect(m_stUrl.m_szHost, m_stUrl.m_wPort)) return 0;
        const int nLen = CreateHttpHeader(m_szBuf, false);
        // A short send counts as a failure, because the server would wait for the rest of the
        // request.
        return nLen > 0 && m_stSocket.Send(m_szBuf, uint32_t(nLen)) == nLen;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Collects the reply in m_szBuf until the blank line that ends the header; the last read may bring
// the first body bytes along. A header that does not end within BUF_SIZE fails.
int XFile::ReadHeader() {
    try {
        std::memset(m_szBuf, 0, sizeof m_szBuf);
        m_nBufLen = 0;
        int nHeadLen = -1;
        while (nHeadLen < 0) {
            if (m_nBufLen >= BUF_SIZE) {
                XDebugLog::Log("[XHttpFile]reply header of %s over %d bytes!", m_szSavePath, int(BUF_SIZE));
                return 0;
            }
            // The search backs up three bytes because the four-byte end mark can be split between
            // reads: with 10 bytes held, ending in CR LF CR, it starts at 7 and finds the mark
            // once the LF arrives.
            const int nFrom = m_nBufLen < 3 ? 0 : m_nBufLen - 3;
            const int nRead = m_byCancel ? -1 : m_stSocket.Recv(m_szBuf + m_nBufLen, uint32_t(BUF_SIZE - m_nBufLen));
            if (nRead <= 0) return ReadEnded(nRead, false);
            m_nBufLen += nRead;
            nHeadLen = FindHeaderEnd(nFrom);
        }
        XResponse stReply;
        return ApplyReply(stReply.Read(m_szBuf, nHeadLen, m_dwDone), stReply, nHeadLen);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Gives the header's length including its end mark, or -1: a mark found at 100 gives 104. The
// sizeof counts the terminating zero, hence the minus one.
int XFile::FindHeaderEnd(int nFrom) const {
    const size_t nAt = std::string_view(m_szBuf, size_t(m_nBufLen)).find(kHeaderEnd, size_t(nFrom));
    return nAt == std::string_view::npos ? -1 : int(nAt + sizeof kHeaderEnd - 1);
}

int XFile::ApplyReply(int nRead, const XResponse& stReply, int nHeadLen) {
    try {
        if (!nRead) {
            // The attempt fails either way, but an emptied partial file makes the next request
            // start from byte 0.
            if (stReply.m_byEmpty) EmptyPartial();
            return 0;
        }
        // This must come before the total is computed, since EmptyPartial sets m_dwDone to 0.
        if (stReply.m_byOutcome == XResponse::RESTART && !EmptyPartial()) return 0;
        const bool bComplete = stReply.m_byOutcome == XResponse::COMPLETE;
        // The reply's length covers only what is still to come: 1000 bytes held and a length of
        // 500 make a total of 1500.
        m_dwTotal = m_dwDone + (bComplete ? 0 : stReply.m_dwLength);
        // Bytes past the body's end are never the file's.
        const uint32_t dwCame = bComplete ? 0 : uint32_t(m_nBufLen - nHeadLen);
        const uint32_t dwBody = std::min(dwCame, m_dwTotal - m_dwDone);
        // The body bytes move to the front of the buffer, over the header, where ReceiveBody
        // writes them first. The ranges may overlap, hence memmove.
        std::memmove(m_szBuf, m_szBuf + nHeadLen, dwBody);
        m_nBufLen = int(dwBody);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFile::ReceiveBody() {
    try {
        if (m_nBufLen > 0 && !WriteHeld(m_szBuf)) return 0;
        while (m_dwDone < m_dwTotal) {
            // Never asks for more than the body still lacks, so m_dwDone cannot pass m_dwTotal.
            const uint32_t dwWant = std::min(uint32_t(BODY_SIZE), m_dwTotal - m_dwDone);
            const int nRead = m_byCancel ? -1 : m_stSocket.Recv(m_szBody, dwWant);
            if (nRead <= 0) return ReadEnded(nRead, true);
            m_nBufLen = nRead;
            if (!WriteHeld(m_szBody)) return 0;
        }
        // Set here as well because a reply with nothing left to fetch never reaches WriteHeld.
        m_byPercent = 100;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XFile::WriteHeld(const char* pData) {
    try {
        const size_t nHeld = size_t(m_nBufLen);
        const size_t nWritten = plat::fileWriter().write(m_pFile, pData, nHeld);
        m_nBufLen = 0;
        // What went in stays counted, so that a later try goes on after it.
        m_dwDone += uint32_t(nWritten);
        if (nWritten != nHeld) {
            XDebugLog::Log("[XHttpFile]need write %d write %d!", int(nHeld), int(nWritten));
            return 0;
        }
        // Computed in double, as m_dwDone * 100 would overflow 32 bits from about 43 MB on. The
        // fraction is dropped: 999 of 1000 bytes give 99. The total is not 0 here, since held
        // bytes are part of it.
        m_byPercent = uint8_t(double(m_dwDone) * 100.0 / double(m_dwTotal));
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Always gives 0, so callers can return it directly. A negative read without a cancellation adds
// no line here.
int XFile::ReadEnded(int nRead, bool bBody) const {
    if (m_byCancel)
        XDebugLog::Log("[XHttpFile]download of %s cancelled!", m_szSavePath);
    else if (nRead == 0 && bBody)
        XDebugLog::Log("[XHttpSocket]Recv closed by the server at %u of %u bytes!", m_dwDone, m_dwTotal);
    else if (nRead == 0)
        XDebugLog::Log("[XHttpSocket]Recv closed by the server inside the header!");
    return 0;
}

int XFile::Conclude(int nHeader) {
    try {
        if (!nHeader) XDebugLog::Log("[XHttpFile]get file length failed!");
        const int nBody = nHeader && ReceiveBody();
        // The socket is closed before Complete runs, so the check and the rename do not hold the
        // connection open.
        EndTransfer(nBody);
        return nBody ? Complete() : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    EndTransfer(0);
    return 0;
}

void XFile::EndTransfer(int nComplete) {
    try {
        m_stSocket.Close();
        m_nBufLen = 0;
        // A complete file is synced by Complete; a kept one is flushed for a later resumption.
        if (!nComplete && m_pFile) plat::fileWriter().sync(m_pFile);
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XFile::Complete() {
    try {
        char szPartial[PATH_SIZE + 4];
        PartialName(szPartial);
        FILE* pFile = m_pFile;
        // The member is cleared first, so that ClosePartial cannot close the same file again.
        m_pFile = nullptr;
        const bool bSynced = plat::fileWriter().sync(pFile);
        // The close stands left of the && so that it happens even after a failed sync.
        const bool bClosed = plat::fileWriter().close(pFile) && bSynced;
        if (!bClosed) {
            XDebugLog::Log("[XHttpFile]write of %s failed with %d!", szPartial, errno);
            return 0;
        }
        // The check sees the partial file, before anything at the save path is replaced. A refused
        // file is removed, so that no later download resumes from it.
        if (m_pfnCheck && !m_pfnCheck(szPartial)) {
            std::remove(szPartial);
            m_bRefused = true;
            XDebugLog::Log("[XHttpFile]check of %s failed!", szPartial);
            return 0;
        }
        // rename replaces an older file in one step: the save path never lacks a whole file.
        if (std::rename(szPartial, m_szSavePath) == 0) {
            XDownloadLog::Add(m_szSavePath, m_dwDone);
            return 1;
        }
        XDebugLog::Log("[XHttpFile]rename %s failed with %d!", szPartial, errno);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace XHttp
