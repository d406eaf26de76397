#pragma once
// One accepted connection of the server: reads the request header within a
// bound and sends, every wait beside the stop signal so that stop() ends a
// blocked or stalled connection at once. Closes its socket when destroyed.
#include <cstddef>
#include <string>

#include "StopSignal.h"

namespace xhttpd {

class HttpConnection {
public:
    // Header bytes taken, the empty line included; beyond it the answer is 400.
    static constexpr size_t kMaxHeader = 8192;

    enum class Read {
        Header,    // `header` holds the request line to the empty line
        TooLarge,  // no empty line within kMaxHeader; `header` holds what came
        Closed,    // the client left (or the stop came) first
    };

    HttpConnection(int fd, const StopSignal& stop);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    Read readHeader(std::string& header);
    // All of `data`; false when the client left or the stop came.
    bool send(const char* data, size_t size);
    // False when the stop came within `ms` milliseconds.
    bool pause(int ms) const;
    // Sends nothing until the stop comes or the client closes.
    void stall();
    // The end of the answer: no more to send, and what the client still sends
    // is read away for a short while, so that closing does not reset the
    // connection before the client has read the answer.
    void finish();

private:
    // True when the socket is ready for `events` within `ms` (-1: no bound),
    // false on the stop or the bound.
    bool wait(short events, int ms) const;
    // Reads and drops what the client sent; false once it has closed.
    bool drain();

    int m_nFd;
    const StopSignal& m_oStop;
};

}  // namespace xhttpd
