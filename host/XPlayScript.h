#pragma once
// What a host run plays: one step a line, carried out in the file's order
// before the next frame is drawn, a wait holding the steps after it back.
//   wait frames N          N more frames are drawn (1 to 10,000,000)
//   wait state NAME [N]    until the run has reached state NAME (XRunState's
//                          names and order), at most N frames (default: the
//                          run's wait limit)
//   touch PHASE ID X Y     a finger: PHASE began|moved|ended|cancelled, X and Y
//                          in pixels of the landscape surface from its top left
//   key back|menu          the device's keys
//   key delete|enter       the soft keyboard's back key and its Enter
//   text TEXT              typed on the soft keyboard: the rest of the line
//   pause / resume         the activity goes to the background / comes back
// Blank lines and text after '#' are ignored.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class XPlayScript {
public:
    enum class XKind : uint8_t { WaitFrames, WaitState, Touch, Key, Text, Pause, Resume };
    enum class XKey : uint8_t { Back, Menu, Delete, Enter };

    struct XStep {
        XKind m_eKind = XKind::WaitFrames;
        int m_nLine = 0;              // in the file, from 1
        std::string m_szSource;       // the line as written, without its comment
        uint32_t m_dwFrames = 0;      // a wait's frames; 0 for a state wait: the run's limit
        std::string m_szText;         // the state waited for, or the typed text
        void (*m_pfnTouch)(int, float, float) = nullptr;  // the touch entry of the step's phase
        int m_nId = 0;
        float m_fX = 0, m_fY = 0;
        XKey m_eKey = XKey::Back;
    };

    // Reads the script; false (with the file, line and reason in *error) when
    // the file cannot be read or a line is not a step.
    bool Load(const std::string& path, std::string* error);
    const std::vector<XStep>& GetSteps() const { return m_aSteps; }
    const std::string& GetPath() const { return m_szPath; }
    // "file:line (source)" of step nIndex, for messages.
    std::string Where(size_t nIndex) const;

    // Carries out an input step (not a wait) through the entry functions.
    static void Perform(const XStep& stStep);

private:
    // One line without its comment into *step; false (reason in *why) when
    // it is not a step. *step keeps the kind WaitFrames with 0 frames for a
    // blank line.
    static bool ParseLine(const std::string& line, XStep* step, std::string* why);
    static bool ParseWait(std::istringstream& in, XStep* step, std::string* why);
    static bool ParseTouch(std::istringstream& in, XStep* step, std::string* why);
    static bool ParseKey(std::istringstream& in, XStep* step, std::string* why);

    std::string m_szPath;
    std::vector<XStep> m_aSteps;
};
