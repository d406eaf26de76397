// The Java side over JNI, on a VM made of function tables that records the
// attaches, detaches and calls: threads it attaches are detached when they end,
// and the file utility's requests become the activity's static calls.
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/JniJavaSide.h"

namespace {

// Stands in for the VM by filling the two JNI function tables with lambdas. Table entries are
// plain function pointers, so the lambdas cannot capture the object; they reach it through s_pVM
// and keep their records in static members. One fake is therefore in use at a time.
struct FakeVM {
    // Atomic because the calls arrive on threads the tests start as well as on the test's own.
    static std::atomic<int> s_nAttaches;
    static std::atomic<int> s_nDetaches;
    static std::atomic<int> s_nCalls;
    static std::atomic<int> s_nDetachedElsewhere;  // detaches run on another thread than their attach
    static std::string s_szLastMethod;
    static std::string s_szLastText;  // the text argument of the last call
    // One flag per thread, false at first, so a new thread looks unknown to the VM until it
    // attaches.
    static thread_local bool t_bAttached;
    static thread_local std::thread::id t_oAttachedOn;

    // Zeroed, so an entry the constructor does not fill is a null pointer. Code under test that
    // begins to use another JNI function needs an entry here first.
    JNIInvokeInterface_ m_stInvoke{};
    JNINativeInterface_ m_stNative{};
    JavaVM m_oVM{};
    JNIEnv m_oEnv{};
    // The handles only have to be non-null and are never read through.
    int m_nClass = 0;  // what the class and method handles point at
    int m_nMethod = 0;
    // Each string has its own allocation because its address serves as the jstring: the vector may
    // grow without moving the strings. They live as long as the fake.
    std::vector<std::unique_ptr<std::string>> m_aStrings;

    static FakeVM* s_pVM;

    // The arguments of a pack play, as "(path, loop, pack, offset, length)".
    static void PackPlay(va_list args) {
        // The arguments must be taken in the order of the Java signature, so each has its own
        // statement; inside one expression the order would not be fixed.
        const std::string path = *reinterpret_cast<std::string*>(va_arg(args, jstring));
        // A jboolean is promoted to int when passed through variable arguments, so it has to be
        // read as int.
        const int loop = va_arg(args, int);
        const std::string pack = *reinterpret_cast<std::string*>(va_arg(args, jstring));
        const jint offset = va_arg(args, jint);
        const jint length = va_arg(args, jint);
        s_szLastText = "(" + path + ", " + std::to_string(loop) + ", " + pack + ", " + std::to_string(offset) +
                       ", " + std::to_string(length) + ")";
    }

    FakeVM() {
        s_pVM = this;
        m_stInvoke.GetEnv = [](JavaVM*, void** env, jint) -> jint {
            if (!t_bAttached) return JNI_EDETACHED;
            *env = &s_pVM->m_oEnv;
            return JNI_OK;
        };
        m_stInvoke.AttachCurrentThread = [](JavaVM*, void** env, void*) -> jint {
            t_bAttached = true;
            t_oAttachedOn = std::this_thread::get_id();
            ++s_nAttaches;
            *env = &s_pVM->m_oEnv;
            return JNI_OK;
        };
        m_stInvoke.DetachCurrentThread = [](JavaVM*) -> jint {
            if (!t_bAttached) return JNI_EDETACHED;
            if (t_oAttachedOn != std::this_thread::get_id()) ++s_nDetachedElsewhere;
            t_bAttached = false;
            ++s_nDetaches;
            return JNI_OK;
        };
        m_stNative.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
        // Every class name is found, and every class has the same handle.
        m_stNative.FindClass = [](JNIEnv*, const char*) -> jclass {
            return reinterpret_cast<jclass>(&s_pVM->m_nClass);
        };
        // The handle itself serves as the global reference, so the two delete functions have
        // nothing to release.
        m_stNative.NewGlobalRef = [](JNIEnv*, jobject object) -> jobject { return object; };
        m_stNative.DeleteLocalRef = [](JNIEnv*, jobject) {};
        m_stNative.DeleteGlobalRef = [](JNIEnv*, jobject) {};
        m_stNative.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* signature) -> jmethodID {
            // The method is noted when it is looked up, not when it is called, and all methods
            // share one handle. The call entries below therefore rely on the lookup of a method
            // coming right before its call.
            s_szLastMethod = std::string(name) + signature;
            return reinterpret_cast<jmethodID>(&s_pVM->m_nMethod);
        };
        m_stNative.CallStaticVoidMethodV = [](JNIEnv*, jclass, jmethodID, va_list args) {
            ++s_nCalls;
            // The signature tells which arguments were passed. Reading one that was not passed is
            // undefined, so for other signatures the list is left untouched.
            if (s_szLastMethod.find("(Ljava/lang/String;ZLjava/lang/String;II)") != std::string::npos)
                return PackPlay(args);
            if (s_szLastMethod.find("(Ljava/lang/String;)") == std::string::npos) return;
            s_szLastText = *reinterpret_cast<std::string*>(va_arg(args, jstring));
        };
        m_stNative.CallStaticIntMethodV = [](JNIEnv*, jclass, jmethodID, va_list args) -> jint {
            ++s_nCalls;
            // Takes the arguments to be those of a pack play without looking at the signature; an
            // int method with other arguments needs a case of its own.
            PackPlay(args);
            // An arbitrary id that the playEffect checks expect to get back.
            return 41;
        };
        // Strings are std::string objects of the fake.
        m_stNative.NewStringUTF = [](JNIEnv*, const char* text) -> jstring {
            s_pVM->m_aStrings.emplace_back(new std::string(text));
            return reinterpret_cast<jstring>(s_pVM->m_aStrings.back().get());
        };
        // UTF-16 units, kept as the UTF-8 of the code points (a surrogate
        // pair is kept as its two halves, which the checks never meet).
        m_stNative.NewString = [](JNIEnv*, const jchar* units, jsize count) -> jstring {
            std::string text;
            for (jsize i = 0; i < count; ++i) {
                const unsigned unit = units[i];
                if (unit < 0x80) {
                    text += char(unit);
                } else if (unit < 0x800) {
                    // Two bytes: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
                    text += char(0xC0 | unit >> 6);
                    text += char(0x80 | (unit & 0x3F));
                } else {
                    // Three bytes: U+FFFD gives 0xE0 | 0xF, 0x80 | 0x3F and 0x80 | 0x3D, that is
                    // EF BF BD, the bytes the last test looks for.
                    text += char(0xE0 | unit >> 12);
                    text += char(0x80 | (unit >> 6 & 0x3F));
                    text += char(0x80 | (unit & 0x3F));
                }
            }
            s_pVM->m_aStrings.emplace_back(new std::string(text));
            return reinterpret_cast<jstring>(s_pVM->m_aStrings.back().get());
        };
        m_stNative.CallStaticObjectMethodV = [](JNIEnv* env, jclass, jmethodID, va_list) -> jobject {
            ++s_nCalls;
            // Chosen by the method looked up last; anything but getDeviceName gets the storage
            // path.
            const std::string answer = s_szLastMethod == "getDeviceName()Ljava/lang/String;" ? "MI 9" : "/sd/";
            return env->NewStringUTF(answer.c_str());
        };
        m_stNative.GetStringUTFChars = [](JNIEnv*, jstring text, jboolean*) -> const char* {
            // Points into the string the fake holds, so releasing it has nothing to do.
            return reinterpret_cast<std::string*>(text)->c_str();
        };
        m_stNative.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};
        // The C++ JNI types forward their member calls through this pointer, so from here on calls
        // on m_oVM and m_oEnv land in the lambdas.
        m_oVM.functions = &m_stInvoke;
        m_oEnv.functions = &m_stNative;
        // The counters are static and outlive a fake, so each test starts them again from zero.
        s_nAttaches = s_nDetaches = s_nCalls = s_nDetachedElsewhere = 0;
    }
};

std::atomic<int> FakeVM::s_nAttaches{0};
std::atomic<int> FakeVM::s_nDetaches{0};
std::atomic<int> FakeVM::s_nCalls{0};
std::atomic<int> FakeVM::s_nDetachedElsewhere{0};
std::string FakeVM::s_szLastMethod;
std::string FakeVM::s_szLastText;
thread_local bool FakeVM::t_bAttached = false;
thread_local std::thread::id FakeVM::t_oAttachedOn;
FakeVM* FakeVM::s_pVM = nullptr;

// A Java side bound to a fresh fake VM.
class JniSide : public ::testing::Test {
protected:
    // The environment is passed in directly. The tests count attaches from zero after this, so
    // binding must not attach the thread.
    void SetUp() override { ASSERT_TRUE(m_oSide.bind(&m_oFake.m_oVM, &m_oFake.m_oEnv, "org/xclient/XClientActivity")); }

    // Declared before the side, so it is destroyed after it and the VM is still there while the
    // side is torn down.
    FakeVM m_oFake;
    plat::JniJavaSide m_oSide;
};

TEST_F(JniSide, ThreadsAttachedForACallAreDetachedWhenTheyEnd) {
    // Each thread is joined before the next starts. Joining waits for the thread's thread-local
    // objects to be destroyed as well, so a detach made at that point is already counted below.
    for (int thread = 0; thread < 3; ++thread)
        std::thread([&] {
            m_oSide.terminateProcess();
            m_oSide.terminateProcess();  // attached once for the thread's life
            EXPECT_TRUE(FakeVM::t_bAttached);
        }).join();
    // Three threads with two calls each make 6 calls, but only 3 attaches and 3 detaches.
    EXPECT_EQ(FakeVM::s_nCalls.load(), 6);
    EXPECT_EQ(FakeVM::s_nAttaches.load(), 3);
    EXPECT_EQ(FakeVM::s_nDetaches.load(), 3);
    EXPECT_EQ(FakeVM::s_nDetachedElsewhere.load(), 0);
}

TEST_F(JniSide, ThreadsTheVmKnewAlreadyAreLeftAttached) {
    std::thread([&] {
        // Set by hand and not through AttachCurrentThread, so GetEnv succeeds and the attach count
        // stays at zero.
        FakeVM::t_bAttached = true;  // a Java thread, such as the renderer's
        m_oSide.terminateProcess();
        // Detaching a thread that the side did not attach would take the environment away from its
        // owner, so the flag must survive the call.
        EXPECT_TRUE(FakeVM::t_bAttached);
        FakeVM::t_bAttached = false;
    }).join();
    EXPECT_EQ(FakeVM::s_nCalls.load(), 1);
    EXPECT_EQ(FakeVM::s_nAttaches.load(), 0);
    EXPECT_EQ(FakeVM::s_nDetaches.load(), 0);
}

TEST_F(JniSide, FileUtilityRequestsAreTheActivitysStaticCalls) {
    // Marks the test's own thread as known to the VM, so the calls do not attach it.
    FakeVM::t_bAttached = true;
    EXPECT_EQ(m_oSide.deviceName(), "MI 9");
    EXPECT_EQ(FakeVM::s_szLastMethod, "getDeviceName()Ljava/lang/String;");
    EXPECT_EQ(m_oSide.externalStoragePath(), "/sd/");
    EXPECT_EQ(FakeVM::s_szLastMethod, "getSdcardPath()Ljava/lang/String;");
    m_oSide.installPackage("/sd/new.apk");
    EXPECT_EQ(FakeVM::s_szLastMethod, "installAPK(Ljava/lang/String;)V");
    EXPECT_EQ(FakeVM::s_szLastText, "/sd/new.apk");
    m_oSide.openUrl("http://example.org/");
    EXPECT_EQ(FakeVM::s_szLastMethod, "openURL(Ljava/lang/String;)V");
    EXPECT_EQ(FakeVM::s_szLastText, "http://example.org/");
    // One call for each of the four requests.
    EXPECT_EQ(FakeVM::s_nCalls.load(), 4);
    // The flag belongs to the thread, not to the fake, and would carry over into the next test.
    FakeVM::t_bAttached = false;
}

TEST_F(JniSide, PackPlaysAreTheActivitysAudioStatics) {
    FakeVM::t_bAttached = true;
    m_oSide.playBackgroundMusic("/pkg/music/town.ogg", true, "/sd/full.xpf", 1024, 4096);
    EXPECT_EQ(FakeVM::s_szLastMethod, "playBackgroundMusic(Ljava/lang/String;ZLjava/lang/String;II)V");
    // The loop flag is printed as a number, so true shows as 1; offset and length come through
    // unchanged.
    EXPECT_EQ(FakeVM::s_szLastText, "(/pkg/music/town.ogg, 1, /sd/full.xpf, 1024, 4096)");
    EXPECT_EQ(m_oSide.playEffect("/pkg/sfx/hit.ogg", false, "/sd/full.xpf", 7, 9), 41);
    EXPECT_EQ(FakeVM::s_szLastMethod, "playEffect(Ljava/lang/String;ZLjava/lang/String;II)I");
    EXPECT_EQ(FakeVM::s_szLastText, "(/pkg/sfx/hit.ogg, 0, /sd/full.xpf, 7, 9)");
    EXPECT_EQ(FakeVM::s_nCalls.load(), 2);
    // Bytes that are no UTF-8 (a GBK name) reach Java as U+FFFD, never as
    // raw bytes that JNI would refuse.
    EXPECT_EQ(m_oSide.playEffect("/pkg/\xC9\xF9.ogg", false, "/sd/full.xpf", 7, 9), 41);
    // C9 opens a two-byte sequence, but F9 cannot continue it, so each of the two bytes becomes
    // its own U+FFFD, written EF BF BD.
    EXPECT_EQ(FakeVM::s_szLastText, "(/pkg/\xEF\xBF\xBD\xEF\xBF\xBD.ogg, 0, /sd/full.xpf, 7, 9)");
    EXPECT_EQ(FakeVM::s_nCalls.load(), 3);
    FakeVM::t_bAttached = false;
}

}  // namespace
