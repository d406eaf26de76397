/*
 * Answers capability questions from one cached extension string, searched anew on each query. A
 * forced NPOT answer is looked at first, then a replaced list, and the driver's string last, so
 * clearing an override takes effect at the next call.
 */
#include "engine/gl/GLCapabilities.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace eng {
namespace {

int s_nNPOTOverride = -1;
bool s_bExtensionsOverridden = false;
std::string s_szOverride;
bool s_bRead = false;
std::string s_szDriver;

}  // namespace

const std::string& GLCapabilities::extensions() {
    if (s_bExtensionsOverridden) return s_szOverride;
    if (!s_bRead) {
        const GLubyte* list = glGetString(GL_EXTENSIONS);
        s_szDriver = list ? reinterpret_cast<const char*>(list) : "";
        // Before a context is current GL answers nothing: ask again later.
        s_bRead = list != nullptr;
    }
    return s_szDriver;
}

bool GLCapabilities::hasExtension(const char* prefix) {
    if (!prefix || !*prefix) return false;
    const std::string& list = extensions();
    const size_t length = std::strlen(prefix);
    // A match counts only at the start of a name. Jumping past the whole match skips no name start
    // as long as the prefix holds no blank.
    for (size_t at = list.find(prefix); at != std::string::npos; at = list.find(prefix, at + length))
        if (at == 0 || list[at - 1] == ' ') return true;
    return false;
}

bool GLCapabilities::supportsNPOT() {
    if (s_nNPOTOverride >= 0) return s_nNPOTOverride != 0;
    return hasExtension("GL_OES_texture_npot") || hasExtension("GL_ARB_texture_non_power_of_two");
}

void GLCapabilities::overrideNPOT(int supported) { s_nNPOTOverride = supported < 0 ? -1 : supported != 0; }

void GLCapabilities::overrideExtensions(const char* list) {
    s_bExtensionsOverridden = list != nullptr;
    s_szOverride = list ? list : "";
}

void GLCapabilities::forget() {
    s_bRead = false;
    s_szDriver.clear();
}

unsigned GLCapabilities::nextPowerOfTwo(unsigned value) {
    // 100 doubles from 1 up to 128, and 64 stays 64. The bound in the loop stops at the top bit,
    // where another shift would give 0 and never end; larger values therefore return 0x80000000.
    unsigned side = 1;
    while (side < value && side < 0x80000000u) side <<= 1;
    return side;
}

}  // namespace eng
