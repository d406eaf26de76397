#pragma once
// The Java side reached through JNI: the library's load hook hands over the VM,
// binds the activity class and installs this implementation. Methods are looked
// up by name and signature at each call; a method the class lacks is skipped.
#include <jni.h>

#include <atomic>
#include <string>

#include "platform/JavaSide.h"

namespace plat {

class JniJavaSide final : public JavaSide {
public:
    JniJavaSide() = default;
    ~JniJavaSide() override = default;
    JniJavaSide(const JniJavaSide&) = delete;
    JniJavaSide& operator=(const JniJavaSide&) = delete;

    // Keeps the VM and a global reference to the activity class (a JNI class
    // name such as "org/xclient/XClientActivity"), resolved with the class
    // loader of the calling thread; false when the class cannot be found.
    bool bind(JavaVM* vm, JNIEnv* env, const char* activityClass);

    // The activity's static "terminateProcess", "()V".
    void terminateProcess() override;
    // Its statics "installAPK" and "openURL", "(Ljava/lang/String;)V".
    void installPackage(const char* path) override;
    void openUrl(const char* url) override;
    // Its statics "getSdcardPath" and "getDeviceName", "()Ljava/lang/String;";
    // "" when the method is missing or returns null.
    std::string externalStoragePath() override;
    std::string deviceName() override;

    // ---- The Java bridge -----------------------------------------------------
    // Keeps a global reference to the activity object for the bridge's calls
    // (a later one replaces it); false for a null object.
    bool bindActivity(JNIEnv* env, jobject activity);
    // Instance methods of that object, looked up on its class at each call.
    // Texts become Java strings through UTF-16, never from bytes that are not
    // valid UTF-8 (each such byte becomes U+FFFD).
    void callActivity(const char* method, const char* signature, std::initializer_list<BridgeArg> args) override;
    bool callActivityText(const char* method, std::string* text) override;

private:
    // The activity object's method, or null (with the environment in *env).
    jmethodID activityMethod(const char* method, const char* signature, JNIEnv** env) const;

    // The calling thread's environment, attaching the thread when it is not yet
    // known to the VM (it is detached again when it ends); null before bind.
    JNIEnv* env() const;
    // The activity's static method, or null (with the environment in *env).
    jmethodID staticMethod(const char* method, const char* signature, JNIEnv** env) const;
    void callStaticVoid(const char* method, const char* signature) const;
    void callStaticWithText(const char* method, const char* text) const;
    std::string callStaticText(const char* method) const;

    JavaVM* m_pVM = nullptr;
    jclass m_pActivity = nullptr;
    std::atomic<jobject> m_pActivityObject{nullptr};

public:
    // The audio engine's pack plays: the statics "playBackgroundMusic",
    // "(Ljava/lang/String;ZLjava/lang/String;II)V", and "playEffect",
    // "(Ljava/lang/String;ZLjava/lang/String;II)I" (0 when it is missing). A
    // path that is not modified UTF-8 plays nothing: the VM would abort on it.
    void playBackgroundMusic(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                             uint32_t length) override;
    int playEffect(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                   uint32_t length) override;

private:
    // The two paths as Java strings, or false (and none) when one cannot be.
    static bool makePaths(JNIEnv* env, const char* fullPath, const char* packPath, jstring* paths);
};

}  // namespace plat
