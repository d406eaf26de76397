// The library's JNI entry points. Each native only hands over to XAppEntry,
// which catches everything: no C++ exception reaches the VM.
#include <jni.h>

#include "XAppEntry.h"
#include "platform/JniJavaSide.h"
#include "platform/Log.h"

namespace {

const char* const kActivityClass = "org/xclient/XClientActivity";

plat::JniJavaSide g_oJavaSide;

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) env = nullptr;
    if (!g_oJavaSide.bind(vm, static_cast<JNIEnv*>(env), kActivityClass))
        plat::logPrint(plat::LogPriority::Warn, "XClient", "Java class %s not found", kActivityClass);
    return XAppEntry::OnLoad(g_oJavaSide);
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (!XAppEntry::RendererInit(width, height))
        plat::logPrint(plat::LogPriority::Error, "XClient", "the application did not start: %s",
                       XAppEntry::GetLaunchFailure().c_str());
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeRender(JNIEnv*, jclass) {
    XAppEntry::RendererFrame();
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeOnPause(JNIEnv*, jclass) { XAppEntry::OnPause(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeOnResume(JNIEnv*, jclass) { XAppEntry::OnResume(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientActivity_OnInitSuc(JNIEnv*, jclass) { XAppEntry::OnInitSuc(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientActivity_OnExitGame(JNIEnv*, jclass) { XAppEntry::OnExitGame(); }

}  // extern "C"
