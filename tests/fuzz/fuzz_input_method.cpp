// A focused text input fed arbitrary keyboard work on a headless GL view:
// typed bytes (NULs, CR and LF included) and back keys through the keyboard's
// queue and the input method, insertions whose claimed length runs from
// negative to past the buffer, taps in and out, script texts and draws. Each
// input is a list of operations, one byte each (its value mod 6) with its
// arguments after it. The field keeps its promises throughout: at most 255
// bytes, ended, with no NUL inside, exactly what a plain model of the typing
// expects (a script's text is taken as the field cut it); focused only while
// it has the input method.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzFontconfigLeaks.h"
#include "FuzzInput.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XUI/Control/XInputText.h"
#include "XUI/XUIManger.h"
#include "engine/base/Touch.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/text/IMEDispatcher.h"
#include "platform/TypedInput.h"

namespace {

using xfuzz::Require;

struct Reader : xfuzz::XByteReader {
    // Up to `count` bytes, as many as are left.
    std::string Bytes(size_t count) {
        std::string bytes;
        while (count-- && m_dwLeft) bytes += char(Byte());
        return bytes;
    }
};

// What typing should leave: Enters dropped, the text ended at a NUL, an
// insertion that would not fit refused whole, the back key by characters.
struct Model {
    std::string m_szText;
    void Insert(const std::string& typed, int len) {
        if (len < 0 || len > XInputText::kMaxBytes) return;
        std::string kept;
        for (size_t i = 0; i < size_t(len) && typed[i]; ++i)
            if (typed[i] != '\r' && typed[i] != '\n') kept += typed[i];
        if (m_szText.size() + kept.size() <= XInputText::kMaxBytes) m_szText += kept;
    }
    void Back() {
        if (m_szText.empty()) return;
        size_t start = m_szText.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(m_szText[start]) & 0xC0) == 0x80) --start;
        m_szText.erase(start);
    }
};

struct Stage {
    Stage() : m_pView(eng::GLView::create(64, 48)) {}
    std::unique_ptr<eng::GLView> m_pView;
};

void Tap(XInputText& field, bool inside) {
    eng::Touch touch;
    touch.setTouchInfo(1, inside ? 5.0f : 60.0f, inside ? 5.0f : 45.0f);
    field.ccTouchBegan(&touch, nullptr);
}

void Typed(const std::string& bytes) {
    plat::TypedInput::instance().pushText(bytes.data(), bytes.size());
    eng::IMEDispatcher::instance().dispatchTyped();
}

bool Holds(XInputText& field) {
    return eng::IMEDispatcher::instance().attached() == static_cast<eng::IMEDelegate*>(&field);
}

void Check(XInputText& field, const Model& model) {
    Require(field.m_wInputLen <= XInputText::kMaxBytes);
    Require(field.m_szInput[field.m_wInputLen] == '\0');
    Require(std::strlen(field.m_szInput) == field.m_wInputLen);
    Require(model.m_szText == field.GetText());
    Require(std::memchr(field.m_szPlaceholder, 0, sizeof field.m_szPlaceholder) != nullptr);
    Require(!field.IsFocused() || (Holds(field) && XUIManger::m_pIMEControl == &field));
}

// A script's text: ended at its first NUL, as a Lua string is read.
void ScriptText(XInputText& field, Model& model, Reader& in) {
    const uint8_t byChoice = in.Byte();
    const std::string text = in.Bytes(in.Byte() % 64 * 5);
    const char* szText = text.c_str();
    switch (byChoice % 4) {
        case 0:
            field.SetText(szText);
            model.m_szText = field.GetText();  // the cut is the field's, checked by the tests
            break;
        case 1:
            field.SetStr(szText);
            break;
        case 2:
            field.Clear();
            model.m_szText.clear();
            break;
        default:
            field.m_bPassword = !field.m_bPassword;
            break;
    }
}

// What the keyboard types reaches the field only while it has the input method.
void Step(XInputText& field, Model& model, Reader& in) {
    switch (in.Byte() % 6) {
        case 0: {
            const std::string typed = in.Bytes(in.Byte() % 64);
            if (Holds(field)) model.Insert(typed, int(typed.size()));
            Typed(typed);
            break;
        }
        case 1:
            if (Holds(field)) model.Back();
            plat::TypedInput::instance().pushBack();
            eng::IMEDispatcher::instance().dispatchTyped();
            break;
        case 2: {
            const std::string enter = in.Byte() % 2 ? "\r\n" : "\n";
            Typed(enter);
            break;
        }
        case 3: {
            // A claim past the bytes at hand is padded, never read beyond.
            const int nClaim = (int(in.Byte()) - 64) * 5;
            std::string typed = in.Bytes(size_t(std::max(nClaim, 0)));
            typed.resize(size_t(std::max(nClaim, 0)), 'p');
            model.Insert(typed, nClaim);
            field.insertText(typed.data(), nClaim);
            break;
        }
        case 4:
            Tap(field, in.Byte() % 2 == 0);
            break;
        default:
            ScriptText(field, model, in);
            break;
    }
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static Stage* const s_pStage = new Stage;
    (void)s_pStage;
    auto* field = static_cast<XInputText*>(XInputText::Create());
    Require(field != nullptr);
    field->SetSize(40, 30);
    field->ShowWindow(true);
    Tap(*field, true);
    Model model;
    Reader in{{data, size}};
    while (in.m_dwLeft) {
        Step(*field, model, in);
        eng::MatrixStack::modelView().loadIdentity();
        field->OnDraw(0.0f, 0.0f, 1.0f, 255);
        Check(*field, model);
    }
    field->Cleanup();
    Require(eng::IMEDispatcher::instance().attached() == nullptr);
    Require(XUIManger::m_pIMEControl == nullptr);
    return 0;
}
