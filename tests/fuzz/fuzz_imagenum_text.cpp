// What scripts, the server and chat hand to the image number and the label,
// as a run of operations on one of each: numbers (any 32-bit value, rolled or
// not, of any set), digit texts of any bytes and length, any change share and
// extra space, drawn frames that roll; label texts as UTF-8, GBK and UTF-16
// of any length (odd ones padded as the Lua binding pads them), single or in
// the auto-scale form, and rich runs of either kind ended at any size. The
// digit sets come first from a few generated frames: whole, partial (digits
// 0 to 4) or not at all. The number keeps its digits packed and drawn from
// its sets, its width their sum, the label finite offsets and a text no longer
// than its input; after the input every pool holds what it held.
//
// The input: a byte of sets (bit s: set s from the whole frames, else bit
// s + 4: from the partial ones), the label's width and height, then up to 64
// operations, each chosen by the low 3 bits of its first byte.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFontconfigLeaks.h"
#include "FuzzLayoutStage.h"
#include "FuzzInput.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XControlPicture.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/Control/XLabel.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Texture2D.h"

namespace {

using xfuzz::Require;

constexpr const char* kWhole = "d";  // frames d0.png to d9.png
constexpr const char* kPart = "p";   // frames p0.png to p4.png only
constexpr int kMaxOps = 64;

using xfuzz::InUse;

struct Reader : xfuzz::XByteReader {
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t(Byte()) << (8 * i);
        return value;
    }
    // A length byte (' ' for 0, so that text seeds read well), a repeat
    // count (its low 3 bits, plus 1) and that many bytes, repeated: up to
    // 2,040 bytes, past the label's limit.
    std::string Bytes() {
        const uint8_t length = uint8_t(Byte() - ' ');
        const int repeats = Byte() % 8 + 1;
        std::string bytes;
        for (uint8_t n = length; n && m_dwLeft; --n) bytes += char(Byte());
        std::string text;
        for (int i = 0; i < repeats; ++i) text += bytes;
        return text;
    }
    // A set byte, '0' for set 0 ('1' to '3' the others; any other is set 0).
    uint8_t Set() { return uint8_t(Byte() - '0'); }
};

// The digit frames, each digit a size of its own, on the stage's view.
void Stage() {
    static xfuzz::XLayoutStage* const s_pStage = new xfuzz::XLayoutStage;
    static bool s_bFrames = false;
    if (s_bFrames || !s_pStage->m_pView) return;
    s_bFrames = true;
    const std::vector<unsigned char> white(64 * 16 * 4, 255);
    auto* texture = new eng::Texture2D;
    if (texture->initWithData(white.data(), eng::Texture2D::PixelFormat::RGBA8888, 64, 16, eng::Size(64, 16)))
        for (int d = 0; d < XImageNum::kDigits; ++d) {
            const eng::Rect rect(float(d * 6), 0, float(2 + d % 4), float(3 + d));
            for (const char* name : {kWhole, kPart}) {
                if (name == kPart && d > 4) continue;
                eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                    eng::SpriteFrame::create(texture, rect), (std::string(name) + std::to_string(d) + ".png").c_str());
            }
        }
    texture->release();
}

XSprite** const kSets[] = {XImageNum::m_apNumSprite, XImageNum::m_apFightNumSprite,
                           XImageNum::m_apFightAddNumSprite, XImageNum::m_apFightReduceNumSprite};

void DropSets() {
    for (XSprite** set : kSets)
        for (int d = 0; d < XImageNum::kDigits; ++d) XControlPicture::Drop(set[d]);
}

// The digits stay packed at the front, each a picture of a loaded set (a roll
// to another set shows the old set's digits until its first frame) and the
// window as wide as they are (ReSetNum leaves the size of the last digits).
void CheckNumber(const XImageNum& number) {
    float fWidth = 0.0f;
    bool bEnded = false;
    for (XSprite* digit : number.m_apDigit) {
        if (!digit) {
            bEnded = true;
            continue;
        }
        Require(!bEnded);
        bool bLoaded = false;
        for (XSprite** set : kSets)
            for (int d = 0; d < XImageNum::kDigits; ++d) bLoaded = bLoaded || set[d] == digit;
        Require(bLoaded);
        fWidth += digit->getContentSize().width;
    }
    if (number.m_apDigit[0]) Require(number.m_fW == fWidth);
    Require(std::isfinite(number.m_fW) && number.m_fW >= 0.0f);
    Require(std::isfinite(number.m_fH) && number.m_fH >= 0.0f);
    Require(number.m_byRolling == 0 || number.m_byRolling == XImageNum::ROLLING);
}

// `longest`: the most bytes any text of the input had; an empty or unreadable
// text keeps the one before it.
void CheckLabel(const XLabel& label, size_t longest) {
    Require(std::isfinite(label.m_fTextX) && std::isfinite(label.m_fTextY));
    Require(label.m_fTextX >= 0.0f && label.m_fTextY >= 0.0f);
    Require(std::isfinite(label.m_fW) && std::isfinite(label.m_fH));
    if (label.m_pRenderString) Require(label.m_pRenderString->m_wLength <= longest);
}

// A UTF-16 text as the Lua binding hands it on: padded to whole units, ended.
std::vector<char16_t> Units(const std::string& bytes) {
    std::vector<char16_t> units((bytes.size() + 1) / 2 + 1, u'\0');
    std::memcpy(units.data(), bytes.data(), bytes.size());
    return units;
}
const char* Utf16(const std::vector<char16_t>& units) { return reinterpret_cast<const char*>(units.data()); }

void LabelText(XLabel& label, uint8_t kind, const std::string& text) {
    const std::vector<char16_t> units = Units(text);
    switch (kind % 6) {
        case 0: return label.setText(text.c_str());
        case 1: return label.setTextAutoScale(text.c_str());
        case 2: return label.setTextByGB2132(text.c_str());
        case 3: return label.setTextByGB2132AutoScale(text.c_str());
        case 4: return label.setTextByUnicode(Utf16(units));
        default: return label.setTextByUnicodeAutoScale(Utf16(units));
    }
}

// Runs until a zero count; returns the bytes that went in.
size_t RichText(XLabel& label, Reader& in) {
    size_t dwBytes = 0;
    label.addBegin();
    for (uint8_t runs = in.Byte() % 8; runs; --runs) {
        const uint8_t kind = in.Byte();
        const uint8_t r = in.Byte(), g = in.Byte(), b = in.Byte();
        const std::string text = in.Bytes();
        dwBytes += text.size();
        if (kind & 1)
            label.addTextByUnicode(Utf16(Units(text)), r, g, b);
        else
            label.addText(text.c_str(), r, g, b);
    }
    const uint8_t end = in.Byte(), size = in.Byte(), space = in.Byte();
    if (end & 1)
        label.addEndAutoScale(size, space);
    else
        label.addEnd(size, space);
    return dwBytes;
}

void Draw(XBaseWindow& window, uint8_t frames) {
    for (uint8_t i = 0; i < frames % 8 + 1; ++i) {
        eng::MatrixStack::modelView().loadIdentity();
        window.OnDraw(0.0f, 0.0f, 1.0f, 255);
        window.OnFrame();
    }
}

void Operate(XImageNum& number, XLabel& label, Reader& in, size_t& longest) {
    switch (in.Byte() % 8) {
        case 0: {
            const int32_t n = int32_t(in.Word());
            const uint8_t flags = in.Byte();
            number.SetNum(n, flags & 1, in.Set());
            break;
        }
        case 1: {
            const bool toTarget = in.Byte() & 1;
            number.SetStr(in.Bytes().c_str(), toTarget);
            break;
        }
        case 2: {
            const uint8_t flags = in.Byte();
            number.SetStrChange(in.Bytes().c_str(), flags & 1, flags & 2);
            break;
        }
        case 3: {
            const uint32_t bits = in.Word();
            float share = 0.0f;
            std::memcpy(&share, &bits, sizeof share);
            number.SetChangeSpeed(share);
            number.SetOffSetX(float(int8_t(in.Byte())));
            break;
        }
        case 4: Draw(number, in.Byte()); break;
        case 5: number.ReSetNum(); break;
        case 6: {
            const uint8_t kind = in.Byte();
            const uint8_t speed = in.Byte();
            label.SetAddPerSec(speed, int8_t(in.Byte()));
            const std::string text = in.Bytes();
            longest = std::max(longest, text.size());
            LabelText(label, kind, text);
            CheckLabel(label, longest);
            Draw(label, speed);
            break;
        }
        default: {
            label.setMulti(in.Byte() & 1);
            longest = std::max(longest, RichText(label, in));
            CheckLabel(label, longest);
            label.ChangeColor(in.Byte(), 0, 255);
            Draw(label, in.Byte());
            break;
        }
    }
    CheckNumber(number);
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    Stage();
    Reader in{{data, size}};
    const uint32_t strings = InUse<XRenderString>(), sprites = InUse<XSprite>(), labels = InUse<XLabel>(),
                   numbers = InUse<XImageNum>();
    const uint8_t sets = in.Byte();
    for (uint8_t set = 0; set < 4; ++set) {
        if (sets & (1 << set)) XImageNum::InitImage(kWhole, set);
        else if (sets & (16 << set)) XImageNum::InitImage(kPart, set);
    }
    XImageNum* number = static_cast<XImageNum*>(XImageNum::Create());
    XLabel* label = static_cast<XLabel*>(XLabel::Create());
    Require(number && label);
    number->ShowWindow(true);
    label->ShowWindow(true);
    label->SetSize(float(in.Byte()), float(in.Byte()));
    size_t dwLongest = 0;
    for (int op = 0; op < kMaxOps && in.m_dwLeft; ++op) Operate(*number, *label, in, dwLongest);
    label->Cleanup();
    number->Cleanup();
    DropSets();
    Require(InUse<XRenderString>() == strings);
    Require(InUse<XSprite>() == sprites);
    Require(InUse<XLabel>() == labels);
    Require(InUse<XImageNum>() == numbers);
    xfuzz::XLayoutStage::EndInput();
    return 0;
}
