#pragma once
// The fingers a host run replays, by frame: one step a line,
// "FRAME began|moved|ended|cancelled ID X Y" with X and Y in pixels of the
// landscape surface (y from the top); blank lines and text after '#' are ignored. The steps of a
// frame (counted from 0) are handed to the touch entry functions before that
// frame is drawn, in the file's order.
#include <cstdint>
#include <string>
#include <vector>

class XTouchScript {
public:
    // Reads the script; false (with the file, line and reason in *error) when
    // the file cannot be read or a line is not a step.
    bool Load(const std::string& path, std::string* error);
    // Replays the steps of frame dwFrame.
    void Play(uint32_t dwFrame) const;
    bool IsEmpty() const { return m_aSteps.empty(); }

private:
    struct XStep {
        uint32_t m_dwFrame;
        void (*m_pfnTouch)(int, float, float);  // the entry function of the step's phase
        int m_nId;
        float m_fX, m_fY;
    };

    // One line without its comment; false when it holds text that is no step.
    static bool ParseLine(const std::string& line, std::vector<XStep>* steps);

    std::vector<XStep> m_aSteps;  // by frame, the file's order within a frame
};
