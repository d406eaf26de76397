#pragma once
// What the device's keyboard types: UTF-8 texts and presses of its back key,
// queued from any thread (the Java side's UI thread) and taken in order by the
// GL thread at its next frame.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class TypedInput {
public:
    struct Entry {
        bool m_bBack;         // the back key; otherwise a text
        std::string m_szText; // the typed bytes as they came (may hold NULs)
    };

    // The process-wide queue.
    static TypedInput& instance();

    // Any thread. A null or empty text is not queued.
    void pushText(const char* utf8, size_t length);
    void pushBack();
    // Everything queued so far, oldest first; the queue is left empty.
    std::vector<Entry> take();

private:
    std::mutex m_oLock;
    std::vector<Entry> m_aEntries;  // guarded by m_oLock
};

// Asks the activity to open or close the soft keyboard.
void openKeyboard();
void closeKeyboard();

}  // namespace plat
