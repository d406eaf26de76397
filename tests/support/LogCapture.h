/*
 * Installs itself as a log sink on construction and keeps the text of each message in order of
 * arrival. Writing and reading take the same mutex, so a message may come from another thread
 * while a test looks.
 */
#pragma once
// Collects everything written to the platform log while it is installed.
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace xtest {

class LogCapture final : public plat::LogSink {
public:
    LogCapture() : m_scope(*this) {}

    void write(plat::LogPriority, std::string_view, std::string_view text) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.emplace_back(text);
    }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }

    bool contains(const std::string& needle) const {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::string& line : m_lines)
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }

    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    // Declared last: the mutex and the list exist before the sink is installed, and outlive this
    // member on destruction.
    plat::ScopedLogSink m_scope;
};

}  // namespace xtest
