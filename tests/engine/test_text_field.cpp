// The input method: typed text and back keys queued from another thread and
// handed to the attached receiver at the director's next frame, in order;
// attaching and detaching with the keyboard; the text-input field's own editing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EngineStage.h"
#include "GLTestView.h"
#include "engine/text/IMEDispatcher.h"
#include "engine/text/TextFieldTTF.h"
#include "platform/JavaSide.h"
#include "platform/TypedInput.h"

namespace {

using Strings = std::vector<std::string>;

// Writes each operation the dispatcher calls, typed texts as "text:<bytes>".
class RecordingReceiver final : public eng::IMEDelegate {
public:
    // Detaching here keeps the dispatcher from holding a pointer to a destroyed stack object. If
    // this receiver is still attached, the detach calls back into it, which works because m_aCalls
    // is destroyed only after this body. If it is not attached, detach() just returns false.
    ~RecordingReceiver() override { eng::IMEDispatcher::instance().detach(this); }
    const char* getContentText() override { return ""; }
    // The length comes from len and not from a terminator, so a text with a zero byte inside is
    // recorded whole.
    void insertText(const char* text, int len) override { m_aCalls.push_back("text:" + std::string(text, size_t(len))); }
    void deleteBackward() override { m_aCalls.push_back("back"); }
    void keyboardWillShow() override { m_aCalls.push_back("willShow"); }
    void keyboardDidShow() override { m_aCalls.push_back("didShow"); }
    void keyboardWillHide() override { m_aCalls.push_back("willHide"); }
    void keyboardDidHide() override { m_aCalls.push_back("didHide"); }
    void didAttachWithIME() override { m_aCalls.push_back("attached"); }
    void didDetachWithIME() override { m_aCalls.push_back("detached"); }
    const char* getString() override { return ""; }

    Strings m_aCalls;
};

// Starts and ends with an empty queue, no receiver and no recorded calls.
class TypedInputReset {
protected:
    // As a base class this resets before the fixture's own members are built and again after they
    // are destroyed, so a field that detaches in its destructor leaves nothing behind for the next
    // test.
    TypedInputReset() { reset(); }
    ~TypedInputReset() { reset(); }
    static void reset() {
        // The receiver goes first, because detaching it records a closeKeyboard() call on the Java
        // side; resetting that side last wipes the call. With no receiver, detach() gets null. The
        // result of take() is dropped, which empties the queue.
        eng::IMEDispatcher::instance().detach(eng::IMEDispatcher::instance().attached());
        plat::TypedInput::instance().take();
        plat::desktopJavaSide().reset();
    }
    static Strings keyboardCalls() { return plat::desktopJavaSide().bridgeCalls(); }
};

class InputMethodTest : public xtest::EngineStage, protected TypedInputReset {
protected:
    void SetUp() override { director().startAnimation(); }
};

TEST_F(InputMethodTest, TypingFromAnotherThreadReachesTheReceiverAtTheNextFrameInOrder) {
    RecordingReceiver receiver;
    ASSERT_TRUE(eng::IMEDispatcher::instance().attach(&receiver));
    // Attaching has already recorded "attached", "willShow" and "didShow"; they are cleared so
    // that the comparisons below see typing alone.
    receiver.m_aCalls.clear();
    std::thread typist([] {
        plat::TypedInput& input = plat::TypedInput::instance();
        input.pushText("ab", 2);
        input.pushBack();
        input.pushText("\xE4\xB8\xAD", 3);
        // The explicit length of 3 carries the zero byte through. The expected entry is 8 bytes
        // long, 5 for "text:" and 3 for the text, and is built with a length for the same reason.
        input.pushText("x\0y", 3);
        // An empty text and a null pointer, even one with a length of 4, queue nothing: seven
        // pushes give five recorded calls.
        input.pushText("", 0);
        input.pushText(nullptr, 4);
        input.pushBack();
    });
    // The join makes sure that every push is done before the checks, so the result doesn't depend
    // on thread timing.
    typist.join();
    EXPECT_TRUE(receiver.m_aCalls.empty()) << "nothing before the frame";
    director().mainLoop();
    EXPECT_EQ(receiver.m_aCalls,
              (Strings{"text:ab", "back", "text:\xE4\xB8\xAD", std::string("text:x\0y", 8), "back"}));
    receiver.m_aCalls.clear();
    director().mainLoop();
    EXPECT_TRUE(receiver.m_aCalls.empty()) << "handed over once";
}

TEST_F(InputMethodTest, TypingWithoutAReceiverIsDropped) {
    plat::TypedInput::instance().pushText("lost", 4);
    // This frame takes the text out of the queue although nobody is attached. The frame after
    // attaching then shows that the text was dropped and not held back for a later receiver.
    director().mainLoop();
    RecordingReceiver receiver;
    eng::IMEDispatcher::instance().attach(&receiver);
    receiver.m_aCalls.clear();
    director().mainLoop();
    EXPECT_TRUE(receiver.m_aCalls.empty());
}

TEST_F(InputMethodTest, AttachAndDetachOpenAndCloseTheKeyboardAndTellTheReceivers) {
    eng::IMEDispatcher& ime = eng::IMEDispatcher::instance();
    RecordingReceiver first, second;
    EXPECT_FALSE(ime.attach(nullptr));
    EXPECT_TRUE(ime.attach(&first));
    // Attaching over a current receiver first hides the keyboard and detaches the old one, then
    // opens it again for the new one. That is why first has its full list of six calls without a
    // successful detach of its own.
    EXPECT_TRUE(ime.attach(&second));
    EXPECT_EQ(ime.attached(), &second);
    EXPECT_FALSE(ime.detach(&first)) << "no longer the receiver";
    EXPECT_TRUE(ime.detach(&second));
    EXPECT_EQ(ime.attached(), nullptr);
    EXPECT_EQ(first.m_aCalls, (Strings{"attached", "willShow", "didShow", "willHide", "didHide", "detached"}));
    EXPECT_EQ(second.m_aCalls, (Strings{"attached", "willShow", "didShow", "willHide", "didHide", "detached"}));
    // The refused attach of null and the refused detach of first leave no trace here: the two
    // pairs come from first being replaced by second and from second being detached.
    EXPECT_EQ(keyboardCalls(),
              (Strings{"openKeyboard()", "closeKeyboard()", "openKeyboard()", "closeKeyboard()"}));
}

class TextFieldTest : public testing::Test, protected TypedInputReset {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        ASSERT_TRUE(m_oField.init());
    }
    // Types each text (a null entry is the back key) and hands it over.
    void type(const std::vector<const char*>& keys) {
        for (const char* key : keys) {
            if (key)
                plat::TypedInput::instance().pushText(key, std::char_traits<char>::length(key));
            else
                plat::TypedInput::instance().pushBack();
        }
        // This fixture runs no director, so the queue is handed over directly, as one batch for
        // all the keys.
        eng::IMEDispatcher::instance().dispatchTyped();
    }

    // Declared before the field, so the GL context exists when the field is built and still exists
    // when it is destroyed.
    xtest::GLTestView m_gl{64, 32};
    eng::TextFieldTTF m_oField;
};

TEST_F(TextFieldTest, EditsItsTextAndEndsTheEntryOnEnter) {
    struct Case {
        std::vector<const char*> keys;
        std::string text;
        bool attached;
    };
    // One back key removes a whole UTF-8 character, here three bytes, and does nothing on an empty
    // text. A newline ends the entry: the text before it stays, what follows it in the same push
    // is dropped, and so is a later push of the same batch, since the field has detached by then.
    const Case cases[] = {
        {{"a", "b", "c", nullptr}, "ab", true},
        {{"ab", "\xE4\xB8\xAD", nullptr}, "ab", true},
        {{nullptr, "a"}, "a", true},
        {{"ab\ncd"}, "ab", false},
        {{"a", "\n", "b"}, "a", false},
    };
    for (const Case& c : cases) {
        // One field serves all the cases, so its text is emptied first. The first three cases
        // leave it attached, so attachWithIME() must also succeed on a field that is attached
        // already.
        m_oField.setString("");
        ASSERT_TRUE(m_oField.attachWithIME());
        type(c.keys);
        EXPECT_EQ(m_oField.getContentText(), c.text);
        EXPECT_STREQ(m_oField.getString(), c.text.c_str());
        EXPECT_EQ(m_oField.isAttached(), c.attached) << c.text;
    }
}

TEST_F(TextFieldTest, DestroyedWhileAttachedGivesTheInputMethodUp) {
    {
        eng::TextFieldTTF field;
        ASSERT_TRUE(field.attachWithIME());
    }
    EXPECT_EQ(eng::IMEDispatcher::instance().attached(), nullptr);
    EXPECT_EQ(keyboardCalls(), (Strings{"openKeyboard()", "closeKeyboard()"}));
    type({"a"});  // no receiver left to reach
    // m_oField was never attached in this test, so there is nothing to give up and the call
    // returns false.
    EXPECT_FALSE(m_oField.detachWithIME());
}

}  // namespace
