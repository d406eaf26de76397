// The role pass of the animation reader ("Animation.xml") on arbitrary bytes.
#include "FuzzAnimationPass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return xfuzz::RunAnimationPass(data, size, XAniTableReader::PASS_ROLE, "Animation.xml");
}
