#include "platform/JniJavaSide.h"

#include <pthread.h>

#include <mutex>

namespace plat {
namespace {

// Threads this side attached to the VM are detached when they end: the VM keeps
// a thread object for every attached thread, and one that ends attached is
// never released (a device's VM aborts the process on it).
pthread_key_t g_attachedKey;

void detachThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

// Marks the calling thread for detaching from vm when it ends.
bool detachAtThreadEnd(JavaVM* vm) {
    static std::once_flag s_once;
    static bool s_bKeyMade = false;
    std::call_once(s_once, [] { s_bKeyMade = pthread_key_create(&g_attachedKey, detachThread) == 0; });
    return s_bKeyMade && pthread_setspecific(g_attachedKey, vm) == 0;
}

// A pending Java exception must not leak into the next JNI call.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A Java string may only be made of modified UTF-8: sequences of one to three
// bytes (the supplementary characters as surrogate pairs).
bool isModifiedUtf8(const char* text) {
    for (const auto* at = reinterpret_cast<const unsigned char*>(text); *at;) {
        const int follow = *at < 0x80 ? 0 : (*at & 0xE0) == 0xC0 ? 1 : (*at & 0xF0) == 0xE0 ? 2 : -1;
        if (follow < 0) return false;
        ++at;
        for (int i = 0; i < follow; ++i, ++at)
            if ((*at & 0xC0) != 0x80) return false;
    }
    return true;
}

constexpr const char* kPackPlay = "(Ljava/lang/String;ZLjava/lang/String;II)";

}  // namespace

bool JniJavaSide::bind(JavaVM* vm, JNIEnv* env, const char* activityClass) {
    m_pVM = vm;
    if (!env || !activityClass) return false;
    jclass local = env->FindClass(activityClass);
    if (clearException(env) || !local) return false;
    if (m_pActivity) env->DeleteGlobalRef(m_pActivity);
    m_pActivity = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return m_pActivity != nullptr;
}

JNIEnv* JniJavaSide::env() const {
    if (!m_pVM) return nullptr;
    void* env = nullptr;
    if (m_pVM->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) return static_cast<JNIEnv*>(env);
    if (m_pVM->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    if (!detachAtThreadEnd(m_pVM)) {
        // Without the mark the thread would end attached: keep the call out.
        m_pVM->DetachCurrentThread();
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

void JniJavaSide::terminateProcess() { callStaticVoid("terminateProcess", "()V"); }

void JniJavaSide::installPackage(const char* path) { callStaticWithText("installAPK", path); }

void JniJavaSide::openUrl(const char* url) { callStaticWithText("openURL", url); }

std::string JniJavaSide::externalStoragePath() { return callStaticText("getSdcardPath"); }

std::string JniJavaSide::deviceName() { return callStaticText("getDeviceName"); }

jmethodID JniJavaSide::staticMethod(const char* method, const char* signature, JNIEnv** env) const {
    JNIEnv* jenv = this->env();
    *env = jenv;
    if (!jenv || !m_pActivity) return nullptr;
    jmethodID id = jenv->GetStaticMethodID(m_pActivity, method, signature);
    if (clearException(jenv)) return nullptr;
    return id;
}

void JniJavaSide::callStaticVoid(const char* method, const char* signature) const {
    JNIEnv* jenv = nullptr;
    jmethodID id = staticMethod(method, signature, &jenv);
    if (!id) return;
    jenv->CallStaticVoidMethod(m_pActivity, id);
    clearException(jenv);
}

void JniJavaSide::callStaticWithText(const char* method, const char* text) const {
    JNIEnv* jenv = nullptr;
    jmethodID id = staticMethod(method, "(Ljava/lang/String;)V", &jenv);
    if (!id) return;
    jstring argument = jenv->NewStringUTF(text ? text : "");
    if (clearException(jenv) || !argument) return;
    jenv->CallStaticVoidMethod(m_pActivity, id, argument);
    clearException(jenv);
    jenv->DeleteLocalRef(argument);
}

std::string JniJavaSide::callStaticText(const char* method) const {
    JNIEnv* jenv = nullptr;
    jmethodID id = staticMethod(method, "()Ljava/lang/String;", &jenv);
    if (!id) return std::string();
    jobject result = jenv->CallStaticObjectMethod(m_pActivity, id);
    if (clearException(jenv) || !result) return std::string();
    jstring text = static_cast<jstring>(result);
    std::string copy;
    if (const char* chars = jenv->GetStringUTFChars(text, nullptr)) {
        copy = chars;
        jenv->ReleaseStringUTFChars(text, chars);
    }
    clearException(jenv);
    jenv->DeleteLocalRef(result);
    return copy;
}

bool JniJavaSide::makePaths(JNIEnv* env, const char* fullPath, const char* packPath, jstring* paths) {
    const char* texts[2] = {fullPath ? fullPath : "", packPath ? packPath : ""};
    if (!isModifiedUtf8(texts[0]) || !isModifiedUtf8(texts[1])) return false;
    paths[0] = env->NewStringUTF(texts[0]);
    paths[1] = clearException(env) ? nullptr : env->NewStringUTF(texts[1]);
    if (!clearException(env) && paths[0] && paths[1]) return true;
    if (paths[0]) env->DeleteLocalRef(paths[0]);
    if (paths[1]) env->DeleteLocalRef(paths[1]);
    return false;
}

void JniJavaSide::playBackgroundMusic(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                                      uint32_t length) {
    JNIEnv* jenv = nullptr;
    jmethodID id = staticMethod("playBackgroundMusic", (std::string(kPackPlay) + "V").c_str(), &jenv);
    jstring paths[2] = {nullptr, nullptr};
    if (!id || !makePaths(jenv, fullPath, packPath, paths)) return;
    jenv->CallStaticVoidMethod(m_pActivity, id, paths[0], jboolean(loop), paths[1], jint(offset), jint(length));
    clearException(jenv);
    jenv->DeleteLocalRef(paths[0]);
    jenv->DeleteLocalRef(paths[1]);
}

int JniJavaSide::playEffect(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                            uint32_t length) {
    JNIEnv* jenv = nullptr;
    jmethodID id = staticMethod("playEffect", (std::string(kPackPlay) + "I").c_str(), &jenv);
    jstring paths[2] = {nullptr, nullptr};
    if (!id || !makePaths(jenv, fullPath, packPath, paths)) return 0;
    jint handle = jenv->CallStaticIntMethod(m_pActivity, id, paths[0], jboolean(loop), paths[1], jint(offset),
                                            jint(length));
    if (clearException(jenv)) handle = 0;
    jenv->DeleteLocalRef(paths[0]);
    jenv->DeleteLocalRef(paths[1]);
    return handle;
}

}  // namespace plat
