// Natives of the bridge test's driver class: they stand in for the GL thread
// and the scripts, which make the bridge's outgoing calls and run its ticks.
// Built with the library's own natives into a test library of its own.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "SDK/XJavaEventQueue.h"
#include "SDK/XSdkManager.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "support/LogCapture.h"

namespace {

xtest::LogCapture& Log() {
    static xtest::LogCapture s_log;
    return s_log;
}

std::string Text(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::string Bytes(JNIEnv* env, jbyteArray bytes) {
    std::string copy(size_t(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, jsize(copy.size()), reinterpret_cast<jbyte*>(&copy[0]));
    return copy;
}

}  // namespace

extern "C" {

#define XC_DRIVER(type, name) JNIEXPORT type JNICALL Java_org_xclient_XBridgeDriver_##name

XC_DRIVER(jboolean, loadChargeTable)(JNIEnv* env, jclass, jstring text) {
    Log().clear();
    std::string bytes = Text(env, text);
    return XTableFile::stCharge.LoadTable(&bytes[0], int(bytes.size())) == 1 ? JNI_TRUE : JNI_FALSE;
}

XC_DRIVER(void, setEdition)(JNIEnv*, jclass, jint edition) { g_wChannelNum = uint16_t(edition); }

XC_DRIVER(void, sendCharge)(JNIEnv*, jclass, jint id) { XSdkManager::SendCharge(id); }

XC_DRIVER(void, setZoneID)(JNIEnv*, jclass, jint id) { XSdkManager::SetZoneID(id); }

XC_DRIVER(void, playVideo)(JNIEnv*, jclass) { XSdkManager::PlayVideo("intro"); }

XC_DRIVER(void, showGoogleShop)(JNIEnv* env, jclass, jstring id) { XSdkManager::ShowGoogleShop(Text(env, id).c_str()); }

XC_DRIVER(void, showUIMail)(JNIEnv* env, jclass, jbyteArray a, jbyteArray b, jbyteArray c) {
    XSdkManager::ShowUIMail(Bytes(env, a).c_str(), Bytes(env, b).c_str(), Bytes(env, c).c_str());
}

XC_DRIVER(jstring, getVersion)(JNIEnv* env, jclass) {
    const char* version = XSdkManager::getVersion();
    return version ? env->NewStringUTF(version) : nullptr;
}

// One logic tick: what Java threads handed over, the state machine's flags and
// the town's head images; returns the script events raised, one a line.
XC_DRIVER(jstring, glTick)(JNIEnv* env, jclass) {
    Log().clear();
    XJavaEventQueue::RunPending();
    XGameStateManger::OnFrame();
    XSdkManager::OnHeadImageCallBack();
    std::string events;
    for (const std::string& line : Log().lines()) {
        size_t at = line.find("] event ");
        if (at != std::string::npos) events += line.substr(at + 2) + "\n";
    }
    return env->NewStringUTF(events.c_str());
}

}  // extern "C"
