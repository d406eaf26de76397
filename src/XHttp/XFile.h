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

class XFile {
public:
    enum { PATH_SIZE = 360, BUF_SIZE = 2048 };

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

    XFile* m_pNext;                    // next entry of the caller's download list
    std::atomic<uint8_t> m_byPercent;  // 0-100, written by the worker
    int m_nTag;                        // the caller's label
    XUrlParse m_stUrl;
    char m_szSavePath[PATH_SIZE];
    FILE* m_pFile;                     // the open partial file
    uint32_t m_dwDone;                 // bytes in the partial file
    uint32_t m_dwTotal;                // bytes of the complete file
    char m_szBuf[BUF_SIZE];            // the response header, then body pieces
    int m_nBufLen;                     // bytes held in m_szBuf
    XSocket m_stSocket;
    std::atomic<uint8_t> m_byCancel;   // 255 once Cancel was called, until the next Download
    uint8_t m_byKind;                  // the caller's kind of entry, apart from its tag
    // Optional check of the complete partial file before its rename (a pack
    // must parse): false removes the partial file and fails the download.
    bool (*m_pfnCheck)(const char* szPartialPath);
};

}  // namespace XHttp
