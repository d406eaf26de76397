#pragma once
// What the GPU can do, as far as the engine and the game ask: textures of any
// size (not only powers of two) and the driver's extensions. Read from GL once
// a context is current and kept; tests replace the answers to run the other
// branch on the same GPU. GL thread only.
#include <string>

namespace eng {

class GLCapabilities {
public:
    // Textures whose sides are not powers of two ("GL_OES_texture_npot").
    static bool supportsNPOT();
    // The driver lists the extension, or one whose name begins with it
    // ("GL_QCOM" matches every vendor extension of that prefix).
    static bool hasExtension(const char* prefix);

    // Tests: forced answers. -1 gives the GPU's answer back.
    static void overrideNPOT(int supported);
    // Tests: a blank-separated extension list in place of the driver's; null
    // gives the driver's back.
    static void overrideExtensions(const char* extensions);
    // Forgets what was read (a new context may answer otherwise); overrides stay.
    static void forget();

    // The smallest power of two at or above the value (1 for 0).
    static unsigned nextPowerOfTwo(unsigned value);
    // The value itself with NPOT support, else its next power of two.
    static unsigned textureSide(unsigned value) { return supportsNPOT() ? value : nextPowerOfTwo(value); }

private:
    static const std::string& extensions();
};

}  // namespace eng
