/*
 * Carries the library's requests to Java through JNI: static methods through a bound class,
 * instance methods through a bound activity object. A call gets the JNI environment of its thread,
 * attaching the thread if need be, then looks up the method, builds the Java arguments, makes the
 * call and clears a thrown exception. bind stores the VM that this depends on, so it has to come
 * before activity calls too, and bindActivity supplies their object. When a step fails, the caller
 * sees nothing happen or gets an empty text, 0 or false.
 */
#include "platform/JniJavaSide.h"

#include <pthread.h>

#include <cstring>

#include <mutex>
#include <vector>

namespace plat {
namespace {

// Threads this side attached to the VM are detached when they end: the VM keeps
// a thread object for every attached thread, and one that ends attached is
// never released (a device's VM aborts the process on it).
pthread_key_t g_attachedKey;

// Runs as the key's destructor on the ending thread; the argument is the VM pointer stored for
// that thread.
void detachThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

// Marks the calling thread for detaching from vm when it ends.
bool detachAtThreadEnd(JavaVM* vm) {
    static std::once_flag s_once;
    // Remembers the outcome of the single attempt, so that after a failure later calls return
    // false instead of using a key that was not made.
    static bool s_bKeyMade = false;
    std::call_once(s_once, [] { s_bKeyMade = pthread_key_create(&g_attachedKey, detachThread) == 0; });
    return s_bKeyMade && pthread_setspecific(g_attachedKey, vm) == 0;
}

// A pending Java exception must not leak into the next JNI call.
bool clearException(JNIEnv* env) {
    // The result tells callers whether the JNI call just made threw, in which case its return
    // value must not be used.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The code point of the valid UTF-8 sequence at text[*at] (moving *at past
// it), or U+FFFD for a byte that starts none (moving past that byte only).
uint32_t nextCodePoint(const unsigned char* text, size_t length, size_t* at) {
    unsigned char lead = text[*at];
    // The lead byte gives the sequence length. 0x80 to 0xC1 and 0xF5 upwards get 0: they are
    // continuation bytes, leads of overlong forms, or leads beyond U+10FFFF.
    size_t units = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (units == 1) return text[(*at)++];
    // A sequence cut off by the end of the text is refused before its bytes are read. Moving on by
    // one byte keeps the caller's loop advancing and lets the next byte be tried as a lead.
    if (units == 0 || *at + units > length) return ++*at, 0xFFFD;
    // The mask keeps the lead's payload bits. For E2 82 AC it is 0x7F >> 3 = 0x0F, leaving 2; the
    // next bytes add six bits each, giving 0x82 and then 0x20AC.
    uint32_t point = lead & (0x7F >> units);
    for (size_t i = 1; i < units; ++i) {
        if ((text[*at + i] & 0xC0) != 0x80) return ++*at, 0xFFFD;
        point = point << 6 | (text[*at + i] & 0x3F);
    }
    // Indexed by sequence length, the smallest code point that needs that many bytes. E0 80 80
    // decodes to 0, below 0x800, and is refused as overlong; surrogates are refused as well.
    static const uint32_t s_adwLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < s_adwLeast[units] || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000))
        return ++*at, 0xFFFD;
    *at += units;
    return point;
}

// A Java string of text read as UTF-8, built from UTF-16 units.
jstring newJavaText(JNIEnv* env, const char* text) {
    // NewStringUTF would expect JNI's modified UTF-8, which writes characters above U+FFFF
    // differently, so the text is decoded here and passed as UTF-16.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
    size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
    std::vector<jchar> units;
    // The byte count is enough room, as even a four-byte sequence yields just two units.
    units.reserve(length);
    for (size_t at = 0; at < length;) {
        uint32_t point = nextCodePoint(bytes, length, &at);
        if (point < 0x10000) {
            units.push_back(jchar(point));
        } else {
            // A surrogate pair carries the upper and lower ten bits. U+1F600 leaves 0xF600, which
            // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            units.push_back(jchar(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(jchar(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return env->NewString(units.data(), jsize(units.size()));
}
// The parameter part alone; the two play methods append their return type, V or I.
constexpr const char* kPackPlay = "(Ljava/lang/String;ZLjava/lang/String;II)";

}  // namespace

bool JniJavaSide::bind(JavaVM* vm, JNIEnv* env, const char* activityClass) {
    // Stored before the checks, so env() has a VM even when the class cannot be found.
    m_pVM = vm;
    if (!env || !activityClass) return false;
    jclass local = env->FindClass(activityClass);
    if (clearException(env) || !local) return false;
    // The earlier class is released after the new one was found, so a failed lookup leaves it
    // bound. The global reference is needed because a local one ends with the native call and is
    // tied to its thread.
    if (m_pActivity) env->DeleteGlobalRef(m_pActivity);
    m_pActivity = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return m_pActivity != nullptr;
}

JNIEnv* JniJavaSide::env() const {
    if (!m_pVM) return nullptr;
    void* env = nullptr;
    // A thread that is already attached is used as it is and gets no detach mark here; that is for
    // threads attached below.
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
    // A failed lookup returns null and leaves an exception pending. Clearing it makes a missing
    // Java method a quiet no-op for the callers.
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
    jstring argument = newJavaText(jenv, text);
    if (clearException(jenv) || !argument) return;
    jenv->CallStaticVoidMethod(m_pActivity, id, argument);
    clearException(jenv);
    // On an attached native thread local references pile up until it detaches, so they are deleted
    // after use.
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
        // The characters belong to the VM until released, so they are copied first.
        copy = chars;
        jenv->ReleaseStringUTFChars(text, chars);
    }
    clearException(jenv);
    jenv->DeleteLocalRef(result);
    return copy;
}

bool JniJavaSide::makePaths(JNIEnv* env, const char* fullPath, const char* packPath, jstring* paths) {
    paths[0] = newJavaText(env, fullPath);
    // The second text is not attempted after an exception, since JNI does not allow NewString with
    // one pending. Success hands the caller two references to delete; failure hands it none.
    paths[1] = clearException(env) ? nullptr : newJavaText(env, packPath);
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
    // The id is tested first because jenv can be null when there is none.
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
    // After an exception the returned value means nothing, so the play is reported as 0.
    if (clearException(jenv)) handle = 0;
    jenv->DeleteLocalRef(paths[0]);
    jenv->DeleteLocalRef(paths[1]);
    return handle;
}

}  // namespace plat

namespace plat {

bool JniJavaSide::bindActivity(JNIEnv* env, jobject activity) {
    if (!env || !activity) return false;
    jobject global = env->NewGlobalRef(activity);
    // A failure here returns before the swap, so the earlier activity stays bound.
    if (!global) return false;
    if (jobject old = m_pActivityObject.exchange(global, std::memory_order_acq_rel)) env->DeleteGlobalRef(old);
    return true;
}

jmethodID JniJavaSide::activityMethod(const char* method, const char* signature, JNIEnv** env) const {
    JNIEnv* jenv = this->env();
    *env = jenv;
    jobject activity = m_pActivityObject.load(std::memory_order_acquire);
    if (!jenv || !activity) return nullptr;
    // The class comes from the object itself, so methods of its actual type are found and the
    // class given to bind is not needed.
    jclass type = jenv->GetObjectClass(activity);
    if (clearException(jenv) || !type) return nullptr;
    jmethodID id = jenv->GetMethodID(type, method, signature);
    // DeleteLocalRef is among the calls JNI allows with an exception pending, so it can come
    // before the check.
    jenv->DeleteLocalRef(type);
    if (clearException(jenv)) return nullptr;
    return id;
}

void JniJavaSide::callActivity(const char* method, const char* signature, std::initializer_list<BridgeArg> args) {
    JNIEnv* jenv = nullptr;
    jmethodID id = activityMethod(method, signature, &jenv);
    if (!id) return;
    std::vector<jvalue> values;
    bool bMade = true;
    for (const BridgeArg& arg : args) {
        // Zeroed, so that a text that could not be made stays null and the clean-up passes over
        // it.
        jvalue value{};
        if (!arg.m_bText) {
            value.i = arg.m_nValue;
        } else if (!(value.l = newJavaText(jenv, arg.m_szText)) || clearException(jenv)) {
            bMade = false;
        }
        values.push_back(value);
    }
    // One text that could not be made holds back the whole call.
    if (bMade) {
        // The VM reads the values by position and by the types in the signature, so the signature
        // must match the arguments in order and kind.
        jenv->CallVoidMethodA(m_pActivityObject.load(std::memory_order_acquire), id, values.data());
        clearException(jenv);
    }
    // jvalue is a union, so the text flag has to be tested before l is read: an int argument of 5
    // would otherwise be taken for a reference.
    for (size_t i = 0; i < values.size(); ++i)
        if (args.begin()[i].m_bText && values[i].l) jenv->DeleteLocalRef(values[i].l);
}

bool JniJavaSide::callActivityText(const char* method, std::string* text) {
    JNIEnv* jenv = nullptr;
    jmethodID id = activityMethod(method, "()Ljava/lang/String;", &jenv);
    if (!id) return false;
    jobject result = jenv->CallObjectMethod(m_pActivityObject.load(std::memory_order_acquire), id);
    if (clearException(jenv) || !result) return false;
    bool bRead = false;
    if (const char* chars = jenv->GetStringUTFChars(static_cast<jstring>(result), nullptr)) {
        // A null text is allowed when the caller wants to know just whether the method answered.
        if (text) *text = chars;
        jenv->ReleaseStringUTFChars(static_cast<jstring>(result), chars);
        bRead = true;
    }
    // GetStringUTFChars may fail with an exception pending; it is cleared here and the result
    // stays false.
    clearException(jenv);
    jenv->DeleteLocalRef(result);
    return bRead;
}

}  // namespace plat
