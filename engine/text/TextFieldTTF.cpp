/*
 * Connects a label to the input dispatcher: the dispatcher calls insertText and deleteBackward,
 * which build a new string and pass it to setString, so an edit renders the label again.
 */
#include "engine/text/TextFieldTTF.h"

#include <string>

#include "engine/text/IMEDispatcher.h"

namespace eng {

// Leaves no dangling receiver in the dispatcher; does nothing when another receiver, or none, is
// attached.
TextFieldTTF::~TextFieldTTF() { IMEDispatcher::instance().detach(this); }

bool TextFieldTTF::attachWithIME() { return IMEDispatcher::instance().attach(this); }

bool TextFieldTTF::detachWithIME() { return IMEDispatcher::instance().detach(this); }

bool TextFieldTTF::isAttached() const {
    return IMEDispatcher::instance().attached() == static_cast<const IMEDelegate*>(this);
}

const char* TextFieldTTF::getContentText() { return LabelTTF::getString().c_str(); }

const char* TextFieldTTF::getString() { return LabelTTF::getString().c_str(); }

void TextFieldTTF::insertText(const char* text, int len) {
    if (!text || len <= 0) return;
    const std::string typed(text, size_t(len));
    const size_t enter = typed.find('\n');
    // "ab\ncd" appends "ab", detaches and drops "cd". Without an Enter, substr takes the whole
    // text; a leading Enter adds nothing.
    if (enter != 0) setString((LabelTTF::getString() + typed.substr(0, enter)).c_str());
    if (enter != std::string::npos) detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    std::string text = LabelTTF::getString();
    if (text.empty()) return;
    // Back over continuation bytes to the lead byte of the last character.
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // For "aé" (61 C3 A9) start moves from 2 to 1, and erasing from there leaves "a".
    text.erase(start);
    setString(text.c_str());
}

}  // namespace eng
