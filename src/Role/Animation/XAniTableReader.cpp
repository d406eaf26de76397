/*
 * Fills the shared animation table from two XML documents, role animations first and effect
 * animations after them. Each pass walks the root's elements, checks the id, reads attributes and
 * frames, and only then stores the finished animation. An unusable id, a taken id or an animation
 * without frames ends its pass, but what was stored before stays. Both passes write into one id
 * space, so an effect cannot reuse a role animation's id.
 */
#include "Role/Animation/XAniTableReader.h"

#include <tinyxml2.h>

#include <cstdio>
#include <memory>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XCatch.h"
#include "XHelper/XTable/XTableFile.h"
#include "XHelper/XXmlAttr.h"
#include "XRender/XDirector.h"
#include "engine/io/XmlLoader.h"

namespace {

using tinyxml2::XMLElement;

const char* const kFiles[] = {"Animation.xml", "EffectAnimation.xml"};

// The loader's own pack handle: the resource loader reads with handle 0.
const unsigned char kReadIndex = 1;

const size_t kPathSize = 512;
const int64_t kMaxID = 0xFFFF;
const uint32_t kMaxFrames = 0xFFFF;  // the frame count is 16-bit

bool Attr(const XMLElement& e, const char* name, int64_t& value) { return XXmlAttr::Int(e, name, value); }

template <typename T>
void ReadInto(const XMLElement& e, const char* name, T& field) {
    XXmlAttr::ReadInto(e, name, field);
}

// An id within the tables; negative ones have no entry either.
bool TableID(const XMLElement& e, uint16_t& id) {
    int64_t value = 0;
    // Checked at 64 bits before the narrowing: 70000 is refused here, where a bare cast would turn
    // it into 4464, another animation's slot.
    if (!Attr(e, "id", value) || value < 0 || value > kMaxID) return false;
    id = uint16_t(value);
    return true;
}

void ReadCommon(const XMLElement& e, XFrameInfo& frame) {
    ReadInto(e, "movX", frame.m_sMovX);
    ReadInto(e, "spdH", frame.m_sSpdH);
    ReadInto(e, "osX", frame.m_sOffX);
    ReadInto(e, "osH", frame.m_sOffH);
    ReadInto(e, "rcX", frame.m_sRcX);
    ReadInto(e, "rcY", frame.m_sRcY);
    ReadInto(e, "rcW", frame.m_sRcW);
    ReadInto(e, "rcH", frame.m_sRcH);
    ReadInto(e, "rcTh", frame.m_byRcTh);
    ReadInto(e, "rcTp", frame.m_byRcTp);
    static const char* const kEffects[XFrameInfo::kEffects] = {"effId", "effId_1", "effId_2", "effId_3", "effId_4"};
    for (uint8_t i = 0; i < XFrameInfo::kEffects; ++i) ReadInto(e, kEffects[i], frame.m_awEffID[i]);
    ReadInto(e, "cameraID", frame.m_wCameraID);
    ReadInto(e, "soundID", frame.m_wSoundID);
    ReadInto(e, "stay", frame.m_byStay);
    int64_t flip = 0;
    if (Attr(e, "FlipX", flip)) frame.m_byFlipX = flip > 0 ? 1 : 0;
}

// False when the frame has no integer id: the reading of frames stops there.
bool ReadFrame(const XMLElement& e, XAniTableReader::Pass pass, XFrameInfo& frame) {
    int64_t id = 0;
    if (!Attr(e, "id", id)) return false;
    // True keeps the frame's place, so the frames after it hold their index.
    if (id < 0 || id > kMaxID) return true;  // counted, at its defaults
    frame.m_wTexID = uint16_t(id);
    ReadCommon(e, frame);
    if (pass == XAniTableReader::PASS_EFFECT) return true;
    ReadInto(e, "break", frame.m_byBreak);
    ReadInto(e, "hurtbreak", frame.m_byHurtBreak);
    ReadInto(e, "CutIn", frame.m_byCutIn);
    return true;
}

uint32_t CountFrom(const XMLElement* e) {
    uint32_t count = 0;
    for (; e; e = e->NextSiblingElement()) ++count;
    return count;
}

// The frames are filled before the animation enters the table.
void ReadFrames(const XMLElement& first, uint32_t count, XAniTableReader::Pass pass, XDrawAnimation& ani) {
    // Sized for all the siblings and owned by the animation, whose destructor deletes it. The
    // caller keeps `count` within 65535, so the 16-bit `read` cannot wrap.
    ani.m_pFrames = new XFrameInfo[count];
    uint16_t read = 0;
    for (const XMLElement* e = &first; e && read < count; e = e->NextSiblingElement()) {
        if (!ReadFrame(*e, pass, ani.m_pFrames[read])) break;
        ++read;
    }
    // The frames really read, not the array's size: of 5 elements whose third has no id, the count
    // is 2 and the other slots stay out of reach.
    ani.m_wFrameCount = read;
}

void ReadAnimationAttrs(const XMLElement& e, XAniTableReader::Pass pass, uint16_t id, XDrawAnimation& ani) {
    if (pass == XAniTableReader::PASS_EFFECT) {
        int64_t add = 0;
        if (Attr(e, "add", add) && add != 0) ani.m_byAdditive = 255;
        return;
    }
    // Cool-downs sit in a table of their own, by the same id; the effect pass has returned above
    // and leaves them alone.
    uint16_t cd = 0;
    ReadInto(e, "cd", cd);
    XDrawAnimation::m_oawCD[id] = cd;
    ReadInto(e, "flyH", ani.m_wFlyH);
    ReadInto(e, "flySpd", ani.m_wFlySpd);
}

// In the effect pass the id may belong to a role animation or to an earlier effect, since the
// table does not tell them apart.
void LogExisting(XAniTableReader::Pass pass, const char* file, uint16_t id) {
    if (pass == XAniTableReader::PASS_ROLE)
        XDirector::DebugLog("[WARNING]XDrawAnimation::Initialize load file %s  wAniID = %d IS EXIST!!!!!", file, id);
    else
        XDirector::DebugLog("[ERROR]maybe role ani and effect ani are the same aniID! aniID = [%d]", id);
}

enum XStep { STEP_NEXT, STEP_END };

// One "Animate" element into the table.
XStep ReadAnimation(const XMLElement& e, XAniTableReader::Pass pass, const char* file) {
    uint16_t id = 0;
    if (!TableID(e, id)) return STEP_END;
    // Tested before the attributes are read, so a duplicate leaves the first animation and its
    // cool-down as they were.
    if (XDrawAnimation::m_oapAni[id]) {
        LogExisting(pass, file, id);
        return STEP_END;
    }
    // Frees a half-read animation if something throws; release() below hands it to the table, and
    // ClearTable deletes it.
    std::unique_ptr<XDrawAnimation> ani(new XDrawAnimation);
    ReadAnimationAttrs(e, pass, id, *ani);
    const XMLElement* first = e.FirstChildElement("Frame");
    const uint32_t count = CountFrom(first);
    // With too many frames the animation is stored empty and the pass goes on; with none it is
    // stored empty too, but the pass ends.
    if (count > kMaxFrames)
        XDirector::DebugLog("[ERROR]XDrawAnimation::Initialize ani %d has %u frames, more than %u!", id, count,
                            kMaxFrames);
    else if (count > 0)
        ReadFrames(*first, count, pass, *ani);
    XDrawAnimation::m_oapAni[id] = ani.release();
    return count == 0 ? STEP_END : STEP_NEXT;
}

bool LoadFile(tinyxml2::XMLDocument& doc, const char* file) {
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%s/%s", XTableFile::TableFolder(), file);
    if (eng::loadXmlFile(doc, path, kReadIndex) == tinyxml2::XML_SUCCESS) return true;
    XDirector::DebugLog("[ERROR]XDrawAnimation::Initialize load file %s failed!", file);
    return false;
}

}  // namespace

// Without the role file the effects are not read either. A role pass that ends early does not hold
// the effect pass back.
void XAniTableReader::Read() {
    try {
        tinyxml2::XMLDocument doc;
        if (!LoadFile(doc, kFiles[PASS_ROLE])) return;
        ReadPass(doc, PASS_ROLE, kFiles[PASS_ROLE]);
        if (LoadFile(doc, kFiles[PASS_EFFECT])) ReadPass(doc, PASS_EFFECT, kFiles[PASS_EFFECT]);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XAniTableReader::ReadPass(const tinyxml2::XMLDocument& doc, Pass pass, const char* file) {
    try {
        const XMLElement* root = doc.FirstChildElement();
        if (!root) {
            if (pass == PASS_EFFECT)
                XDirector::DebugLog("[ERROR]XDrawAnimation::Initialize load file %s with step[%d]!", file, 0);
            return false;
        }
        // Only the first element is looked up by name; its later siblings are taken whatever they
        // are called.
        for (const XMLElement* e = root->FirstChildElement("Animate"); e; e = e->NextSiblingElement())
            if (ReadAnimation(*e, pass, file) == STEP_END) return false;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
