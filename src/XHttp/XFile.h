#pragma once
// One file fetched over HTTP/1.1 into "<save path>.xd", moved to the save
// path once every byte has arrived. A request asks for the bytes from the
// partial file's size on, so an interrupted download resumes in a later run.
// Download runs on the GL thread, DownloadInThread on the update worker.
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "XHttp/XSocket.h"
#include "XHttp/XUrlParse.h"

namespace XHttp {

class XResponse;

class XFile {
public:
    // BODY_SIZE: the body's pieces after the header's; 2,048-byte ones bound
    // a transfer to about half a plain client's rate on loopback.
    enum { PATH_SIZE = 360, BUF_SIZE = 2048, BODY_SIZE = 65536 };

    XFile();
    virtual ~XFile();
    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    // Prepares a download: 1/0 (logged). With resume the partial file is
    // continued, else emptied.
    int Download(const char* url, const char* savePath, bool resume);
    // Performs the prepared download: 1 when the save path holds the whole
    // file, 0 (logged) with the partial file kept.
    int DownloadInThread();
    // Connects, sends the request and reads the response header: 1/0.
    int GetFileSize();
    // Writes the request into buf (at least BUF_SIZE bytes); its length.
    int CreateHttpHeader(char* buf, bool);
    // From another thread: the transfer in progress ends as failed at its
    // next read (the worker's stop).
    void Cancel();
    // DownloadInThread's second half, for a socket the caller connected and
    // sent the request on (m_stSocket.m_hSocket): reads the reply into the
    // partial file and completes it; 1/0 as DownloadInThread.
    int ReceiveReply();

    XFile* m_pNext;                    // next entry of the caller's download list
    std::atomic<uint8_t> m_byPercent;  // 0-100, written by the worker
    int m_nTag;                        // the caller's label
    XUrlParse m_stUrl;
    char m_szSavePath[PATH_SIZE];
    FILE* m_pFile;                     // the open partial file
    uint32_t m_dwDone;                 // bytes in the partial file
    uint32_t m_dwTotal;                // bytes of the complete file
    char m_szBuf[BUF_SIZE];            // the response header and the body bytes that came with it
    int m_nBufLen;                     // bytes held to write: in m_szBuf, then in m_szBody
    XSocket m_stSocket;
    std::atomic<uint8_t> m_byCancel;   // 255 once Cancel was called, until the next Download
    uint8_t m_byKind;                  // the caller's kind of entry, apart from its tag
    // Optional check of the complete partial file before its rename (a pack
    // must parse): false removes the partial file and fails the download.
    bool (*m_pfnCheck)(const char* szPartialPath);
    // The last download failed because the whole file arrived and the check
    // refused it (a fault of the file, not of the transfer).
    bool m_bRefused;

private:
    // The partial file's name: the save path followed by ".xd".
    void PartialName(char (&szName)[PATH_SIZE + 4]) const;
    // Keeps the save path and makes its folders: 1/0 (logged).
    int KeepSavePath(const char* savePath);
    // Opens the partial file, appending when resumed (m_dwDone its size).
    void OpenPartial(bool resume);
    // Closes the partial file if open.
    void ClosePartial();
    // Reopens the partial file emptied, m_dwDone 0: 1/0 (logged).
    int EmptyPartial();
    // Logs that no partial file is open; 0 then.
    int PartialMissing() const;
    // Connects and sends the request: 1/0.
    int SendRequest();
    // Reads the reply's header and acts on it: 1 when the body can follow.
    int ReadHeader();
    // The end of the header in m_szBuf, CR LF CR LF included, searched from
    // nFrom on; -1 while it has not arrived.
    int FindHeaderEnd(int nFrom) const;
    // The header's outcome (nRead: XResponse::Read's result) on the partial
    // file and the counts: 1/0.
    int ApplyReply(int nRead, const XResponse& stReply, int nHeadLen);
    // Writes the held bytes and reads the rest of the body: 1 when complete.
    int ReceiveBody();
    // Writes m_nBufLen bytes of pData (m_szBuf or m_szBody) to the partial file: 1/0 (logged).
    int WriteHeld(const char* pData);
    // Logs why a read of the header or (bBody) the body ended without bytes; 0.
    int ReadEnded(int nRead, bool bBody) const;
    // Takes the body after a header read (nHeader 1) and completes the
    // file: 1/0. The connection is closed either way.
    int Conclude(int nHeader);
    // Closes the connection and empties the buffer; an incomplete partial
    // file is flushed.
    void EndTransfer(int nComplete);
    // Syncs, closes, checks and renames the complete partial file: 1/0 (logged).
    int Complete();

    char m_szBody[BODY_SIZE];  // body pieces read after the header
};

}  // namespace XHttp
