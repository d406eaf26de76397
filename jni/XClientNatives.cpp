// The library's JNI entry points. Each native only turns its Java arguments
// into C++ ones and hands over to XAppEntry or XSdkManager, which catch
// everything: no C++ exception reaches the VM.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XAppEntry.h"
#include "platform/JniJavaSide.h"
#include "platform/Log.h"
#include "platform/TypedInput.h"

namespace {

const char* const kActivityClass = "org/xclient/XClientActivity";

// One bridge for the whole library: JNI_OnLoad binds it to the VM and the activity class, and
// InitJNIBridge later binds the activity object.
plat::JniJavaSide g_oJavaSide;

// A Java string's modified UTF-8 for the length of a native call; null for a
// null string.
class JavaText {
public:
    // GetStringUTFChars can also give null when memory runs out, so get() may be null even for a
    // real string.
    JavaText(JNIEnv* env, jstring text) : m_pEnv(env), m_pText(text) {
        if (text) m_szChars = env->GetStringUTFChars(text, nullptr);
    }
    // The characters go back through the same env and string, so the object has to stay within the
    // native call and thread that made it.
    ~JavaText() {
        if (m_szChars) m_pEnv->ReleaseStringUTFChars(m_pText, m_szChars);
    }
    // A copy would release the same characters a second time.
    JavaText(const JavaText&) = delete;
    JavaText& operator=(const JavaText&) = delete;
    // The pointer is valid only as long as this object lives.
    const char* get() const { return m_szChars; }

private:
    JNIEnv* m_pEnv;
    jstring m_pText;
    const char* m_szChars = nullptr;
};

// The texts of a Java string array; a null array is empty, a null entry "".
std::vector<std::string> JavaTexts(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> texts;
    if (!array) return texts;
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto entry = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        {
            // The inner scope ends before the reference is deleted below, because the destructor
            // still needs the string to release its characters.
            JavaText text(env, entry);
            texts.emplace_back(text.get() ? text.get() : "");
        }
        // Freed on every pass: otherwise a long array would pile up local references until the
        // native returns, and the VM's room for them is limited.
        if (entry) env->DeleteLocalRef(entry);
    }
    return texts;
}

// The scrambler's buffer: one byte per Java char (its low 8 bits), so that the
// platform class gets back exactly the bytes it meant.
constexpr jsize kScrambleChars = 511;

jstring Scrambled(JNIEnv* env, jstring text) {
    // Longer texts are cut to kScrambleChars, and a null text is handled as an empty one.
    const jsize length = text ? std::min(env->GetStringLength(text), kScrambleChars) : 0;
    // The extra element keeps data() a usable pointer for an empty text, which still goes through
    // NewString below.
    std::vector<jchar> chars(size_t(length) + 1);
    if (length) env->GetStringRegion(text, 0, length, chars.data());
    std::string bytes(size_t(length), '\0');
    // A char such as 0x4E2D keeps only 0x2D.
    for (jsize i = 0; i < length; ++i) bytes[size_t(i)] = char(chars[size_t(i)] & 0xFF);
    // Works in place: the bytes read back below are the result.
    XSdkManager::XSimpleEncrypt(&bytes[0], int(length));
    // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9.
    for (jsize i = 0; i < length; ++i) chars[size_t(i)] = jchar(static_cast<unsigned char>(bytes[size_t(i)]));
    // Made from UTF-16 units and a length, so zero bytes and bytes above 0x7F come through as
    // single chars, which modified UTF-8 input would not allow.
    return env->NewString(chars.data(), length);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* env = nullptr;
    // Without an environment, bind is still called, with null. Its failure is only logged, and
    // loading goes on.
    if (vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) env = nullptr;
    if (!g_oJavaSide.bind(vm, static_cast<JNIEnv*>(env), kActivityClass))
        plat::logPrint(plat::LogPriority::Warn, "XClient", "Java class %s not found", kActivityClass);
    // The VM takes the returned number as the JNI version the library needs and refuses to load it
    // if it does not support that version.
    return XAppEntry::OnLoad(g_oJavaSide);
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    // The native returns nothing, so the Java side gets no sign of a failed start; the reason goes
    // to the log.
    if (!XAppEntry::RendererInit(width, height))
        plat::logPrint(plat::LogPriority::Error, "XClient", "the application did not start: %s",
                       XAppEntry::GetLaunchFailure().c_str());
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeRender(JNIEnv*, jclass) {
    XAppEntry::RendererFrame();
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeOnPause(JNIEnv*, jclass) { XAppEntry::OnPause(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeOnResume(JNIEnv*, jclass) { XAppEntry::OnResume(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    XAppEntry::TouchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeTouchMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    XAppEntry::TouchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    XAppEntry::TouchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeTouchCancelled(JNIEnv*, jclass, jint id, jfloat x,
                                                                             jfloat y) {
    XAppEntry::TouchCancelled(id, x, y);
}

// The soft keyboard's typing, from the Java side's UI thread: UTF-8 bytes as
// typed (Enter as "\n") and the back key, queued for the GL thread's next frame.
JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeInsertText(JNIEnv* env, jclass, jbyteArray utf8) {
    if (!utf8) return;
    std::vector<jbyte> bytes(size_t(env->GetArrayLength(utf8)));
    if (bytes.empty()) return;
    // Copies the bytes out of the Java array, so there is nothing to release afterwards. The
    // length goes along to pushText, as the bytes have no terminator.
    env->GetByteArrayRegion(utf8, 0, jsize(bytes.size()), bytes.data());
    plat::TypedInput::instance().pushText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

JNIEXPORT void JNICALL Java_org_xclient_XClientRenderer_nativeDeleteBackward(JNIEnv*, jclass) {
    plat::TypedInput::instance().pushBack();
}

JNIEXPORT void JNICALL Java_org_xclient_XClientActivity_OnInitSuc(JNIEnv*, jclass) { XAppEntry::OnInitSuc(); }

JNIEXPORT void JNICALL Java_org_xclient_XClientActivity_OnExitGame(JNIEnv*, jclass) { XAppEntry::OnExitGame(); }

// The VM finds a native by its symbol name, which spells out package, class and method:
// XC_ACTIVITY(SureExitGame) becomes Java_org_xclient_XClientActivity_SureExitGame. Renaming any of
// these on one side alone breaks the lookup.
#define XC_ACTIVITY(name) Java_org_xclient_XClientActivity_##name

// An instance method in Java, unlike the static natives around it: its second argument is the
// activity object itself, which the bridge binds.
JNIEXPORT void JNICALL XC_ACTIVITY(InitJNIBridge)(JNIEnv* env, jobject activity) {
    const bool bBound = g_oJavaSide.bindActivity(env, activity);
    plat::logPrint(plat::LogPriority::Debug, "XShmAnd", "InitJNIBridge: %s", bBound ? "bound" : "no activity");
}

JNIEXPORT void JNICALL XC_ACTIVITY(OnLoginSuc)(JNIEnv* env, jclass, jstring account, jstring token) {
    // Both texts are released when this function returns, after the call below is over. A null
    // account or token is passed on as null.
    JavaText szAccount(env, account), szToken(env, token);
    XSdkManager::OnLoginSuc(szAccount.get(), szToken.get());
}

JNIEXPORT void JNICALL XC_ACTIVITY(OnLogoutSuc)(JNIEnv*, jclass) { XSdkManager::OnLogoutSuc(); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnInviteSuc)(JNIEnv*, jclass, jint result) { XSdkManager::OnInviteSuc(result); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnHongxiSuc)(JNIEnv*, jclass, jint result) { XSdkManager::OnHongxiSuc(result); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnUnregisterSuc)(JNIEnv*, jclass) { XSdkManager::OnUnregisterSuc(); }

JNIEXPORT void JNICALL XC_ACTIVITY(SetPalluLoginType)(JNIEnv*, jclass, jint type) {
    XSdkManager::SetPalluLoginType(type);
}

JNIEXPORT void JNICALL XC_ACTIVITY(SureExitGame)(JNIEnv*, jclass) { XSdkManager::SureExitGame(); }

JNIEXPORT void JNICALL XC_ACTIVITY(nativePaySuccess)(JNIEnv*, jclass, jint charge) {
    XSdkManager::nativePaySuccess(charge);
}

JNIEXPORT void JNICALL XC_ACTIVITY(nativePayFailure)(JNIEnv*, jclass) { XSdkManager::nativePayFailure(); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnGetFriendList)(JNIEnv* env, jclass, jobjectArray a, jobjectArray b,
                                                     jobjectArray c, jobjectArray d, jobjectArray e,
                                                     jboolean invite) {
    // Building the lists allocates memory before XSdkManager is entered, so an exception from that
    // has to be caught here.
    try {
        // The arrays fill the lists in the order a to e. A null array gives an empty list, so the
        // five may differ in length.
        XSdkManager::FriendLists lists{JavaTexts(env, a), JavaTexts(env, b), JavaTexts(env, c), JavaTexts(env, d),
                                       JavaTexts(env, e)};
        XSdkManager::OnGetFriendList(lists, invite == JNI_TRUE);
    } catch (...) {
        X_LOG_CATCH();
    }
}

JNIEXPORT void JNICALL XC_ACTIVITY(OnWebViewLoadSucc)(JNIEnv*, jclass) { XSdkManager::OnWebViewLoadSucc(); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnVideoViewPlayFinish)(JNIEnv*, jclass) { XSdkManager::OnVideoViewPlayFinish(); }

JNIEXPORT void JNICALL XC_ACTIVITY(OnSetImageView)(JNIEnv* env, jclass, jstring path, jint value) {
    JavaText szPath(env, path);
    XSdkManager::OnSetImageView(szPath.get(), value);
}

// Unlike the activity's native of the same name, this one brings an order and a receipt and goes
// to OnPayVerify instead of XSdkManager::nativePaySuccess.
JNIEXPORT void JNICALL Java_org_xclient_XPayControl_nativePaySuccess(JNIEnv* env, jclass, jint charge, jstring order,
                                                                     jstring receipt) {
    JavaText szOrder(env, order), szReceipt(env, receipt);
    XSdkManager::OnPayVerify(charge, szOrder.get(), szReceipt.get());
}

// Ends in the same call as the activity's nativePayFailure.
JNIEXPORT void JNICALL Java_org_xclient_XPayControl_nativePayFailure(JNIEnv*, jclass) {
    XSdkManager::nativePayFailure();
}

// The empty bodies of this native and the next still give the VM a symbol to link, so a Java call
// to them does nothing instead of throwing UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_org_xclient_XPushService_subPush(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_org_xclient_XPushService_unsubPush(JNIEnv*, jclass) {}

JNIEXPORT jstring JNICALL Java_org_xclient_XPlatformKr_XSimpleEncrypt(JNIEnv* env, jclass, jstring text) {
    // The vector and the string in Scrambled can throw, and that must not pass into the VM.
    try {
        return Scrambled(env, text);
    } catch (...) {
        X_LOG_CATCH();
    }
    // Reached only after a caught exception, so the Java caller gets null then.
    return nullptr;
}

}  // extern "C"
