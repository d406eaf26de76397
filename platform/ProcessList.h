#pragma once
// The device's process-list command, read through a pipe by the debug
// overlay's monitor. Tests install recorded outputs in its place.
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/ScopedReplacement.h"

namespace plat {

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Starts one run of the command; false when its pipe cannot be opened.
    virtual bool open() = 0;
    // One read of at most `cap` bytes of the run's output; 0 when nothing came.
    virtual size_t read(char* buffer, size_t cap) = 0;
    // Ends the run.
    virtual void close() = 0;
};

// A shell command run through popen.
class CommandProcessList final : public ProcessList {
public:
    explicit CommandProcessList(std::string command) : m_command(std::move(command)) {}
    ~CommandProcessList() override { close(); }

    bool open() override;
    size_t read(char* buffer, size_t cap) override;
    void close() override;

private:
    std::string m_command;
    FILE* m_pipe = nullptr;
};

// The list in use: "/system/bin/top -n 1" unless another was installed.
ProcessList& processList();
// Installs a list (nullptr restores the command); returns the previous one.
ProcessList* setProcessList(ProcessList* replacement);

// Installs a list for the life of a scope.
using ScopedProcessList = ScopedReplacement<ProcessList, setProcessList>;

}  // namespace plat
