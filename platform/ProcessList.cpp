/*
 * Runs a shell command through popen and reads its output block by block; the process-wide list in
 * use is swapped atomically. A run goes open, read until 0, close.
 */
#include "ProcessList.h"

#include <atomic>

namespace plat {
namespace {

CommandProcessList g_deviceList("/system/bin/top -n 1");
std::atomic<ProcessList*> g_list{&g_deviceList};

}  // namespace

bool CommandProcessList::open() {
    // Ends an earlier run first, so its pipe and child process are not left behind.
    close();
    m_pipe = popen(m_command.c_str(), "r");
    return m_pipe != nullptr;
}

size_t CommandProcessList::read(char* buffer, size_t cap) {
    return m_pipe && cap ? fread(buffer, 1, cap, m_pipe) : 0;
}

void CommandProcessList::close() {
    // pclose waits for the command to exit.
    if (m_pipe) pclose(m_pipe);
    m_pipe = nullptr;
}

ProcessList& processList() { return *g_list.load(std::memory_order_acquire); }

ProcessList* setProcessList(ProcessList* replacement) {
    ProcessList* previous = g_list.exchange(replacement ? replacement : &g_deviceList, std::memory_order_acq_rel);
    return previous == &g_deviceList ? nullptr : previous;
}

}  // namespace plat
