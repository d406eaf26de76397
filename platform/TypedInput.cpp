/*
 * Queues keyboard entries behind a mutex for collection in batches, and forwards the opening and
 * closing of the keyboard to the activity by method name.
 */
#include "platform/TypedInput.h"

#include "platform/JavaSide.h"

namespace plat {

TypedInput& TypedInput::instance() {
    static TypedInput s_oInput;
    return s_oInput;
}

void TypedInput::pushText(const char* utf8, size_t length) {
    if (!utf8 || !length) return;
    std::lock_guard<std::mutex> lock(m_oLock);
    m_aEntries.push_back(Entry{false, std::string(utf8, length)});
}

void TypedInput::pushBack() {
    std::lock_guard<std::mutex> lock(m_oLock);
    m_aEntries.push_back(Entry{true, std::string()});
}

std::vector<TypedInput::Entry> TypedInput::take() {
    std::vector<Entry> entries;
    std::lock_guard<std::mutex> lock(m_oLock);
    // Swapping with an empty vector clears the queue without copying texts, so the lock is held
    // only briefly.
    entries.swap(m_aEntries);
    return entries;
}

void openKeyboard() { javaSide().callActivity("openKeyboard", "()V", {}); }

void closeKeyboard() { javaSide().callActivity("closeKeyboard", "()V", {}); }

}  // namespace plat
