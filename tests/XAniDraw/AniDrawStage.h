#pragma once
// The stage of the animation tests: the sprite stage's director on a headless
// view (one design unit a pixel) with one node whose visit runs the test's
// draw, the four data tables the animations read (Texture, TexCut, TexAni and
// Skill, loaded from table text), and the texture, animation and effect
// tables filled by hand; everything a test puts into them is taken out after
// it. Pictures go into the test's pack: cut sheets under the game's own names
// ("TexCut/XTex%05d.jpg"), so each test uses sheet numbers of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Role/Animation/XAnimation.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/XEffect.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XSprite/SpriteStage.h"
#include "XTable/TableTestUtil.h"
#include "engine/2d/Node.h"
#include "support/TablesLoadedScope.h"

namespace xtest {

class AniDrawStage : public SpriteStage {
protected:
    explicit AniDrawStage(int width = 400, int height = 32) : SpriteStage(width, height) {
        Painter* node = new Painter(*this);
        m_pLayer->addChild(node);
        node->release();
    }

    ~AniDrawStage() override {
        for (uint16_t id : m_awAniIDs) {
            delete XDrawAnimation::m_oapAni[id];
            XDrawAnimation::m_oapAni[id] = nullptr;
        }
        for (XDrawTex* tex : m_apTex) {
            // Whatever a failed test left loaded goes back with the stage's drain.
            if (tex->m_dwRef) tex->OnRelease();
            XDrawTex::m_oapTex[tex->m_wIndex] = nullptr;
            delete tex;
        }
        for (uint16_t id : m_awEffects) XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{};
        for (XTable* table : {&XTableFile::stTblXSpr, &XTableFile::stTblXSprCut, &XTableFile::stTblXAni,
                              &XTableFile::stTblSkill})
            table->Clear();
    }

    // Texture.xls rows: "<row>\t<file>\t<width>\t<height>\t<scale code>".
    static void LoadTextures(const std::vector<std::string>& rows) {
        Load(XTableFile::stTblXSpr, {"DTD\tSTRING\tWORD\tWORD\tBYTE", "NAM\tszFile\twWidth\twHeight\tbyScale",
                                     "RAN\t[0,0]\t[0,65535]\t[0,65535]\t[0,255]"},
             rows);
    }
    // TexCut.xls rows: "<row>\t<sheet>\t<x>\t<y>\t<texture>\t<offset x>\t<offset y>\t<w>\t<h>".
    static void LoadCuts(const std::vector<std::string>& rows) {
        Load(XTableFile::stTblXSprCut,
             {"DTD\tWORD\tWORD\tWORD\tWORD\tSHORT\tSHORT\tWORD\tWORD", "NAM\tsheet\tx\ty\ttex\tosX\tosY\tw\th",
              "RAN\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[-32768,32767]\t[-32768,32767]\t[0,65535]\t[0,65535]"},
             rows);
    }
    // TexAni.xls rows: "<texture>\t<file number>\t<frame>".
    static void LoadTexAni(const std::vector<std::string>& rows) {
        Load(XTableFile::stTblXAni, {"DTD\tWORD\tWORD", "NAM\twFile\twFrame", "RAN\t[0,65535]\t[0,65535]"}, rows);
    }
    // Skill.xls rows of the effects given, each naming its follow-up effect
    // (bytes 31-32 of the 33-byte row); the other cells 0.
    static void LoadSkills(const std::vector<std::pair<uint16_t, uint16_t>>& followUps) {
        std::string types = "DTD", names = "NAM", ranges = "RAN";
        const char* const layout[] = {"BYTE", "BYTE", "SHORT", "SHORT", "SHORT", "SHORT", "BYTE", "BYTE",
                                      "BYTE", "BYTE", "BYTE",  "BYTE",  "WORD",  "BYTE",  "BYTE", "BYTE",
                                      "BYTE", "BYTE", "BYTE",  "BYTE",  "WORD",  "WORD",  "WORD", "WORD"};
        for (size_t i = 0; i < std::size(layout); ++i) {
            types += std::string("\t") + layout[i];
            names += "\tc" + std::to_string(i);
            ranges += "\t[0,65535]";
        }
        std::vector<std::string> rows;
        for (const auto& [effect, next] : followUps) {
            std::string row = std::to_string(effect);
            for (size_t i = 0; i + 1 < std::size(layout); ++i) row += "\t0";
            rows.push_back(row + "\t" + std::to_string(next));
        }
        Load(XTableFile::stTblSkill, {types, names, ranges}, rows);
        ASSERT_EQ(XTableFile::stTblSkill.GetRowSize(), XEffect::kSkillRowSize);
    }

    // A texture object of row `index`, in the table until the test ends.
    XDrawTex* MakeTex(uint16_t index, uint16_t width, uint16_t height) {
        XDrawTex* tex = new XDrawTex(index, width, height);
        XDrawTex::m_oapTex[index] = tex;
        m_apTex.push_back(tex);
        return tex;
    }
    // The cut layout the table reader gives a texture: its TexCut rows and
    // the distinct sheets of their pieces.
    static void Cut(XDrawTex& tex, const std::vector<uint32_t>& rows, const std::vector<uint16_t>& sheets) {
        tex.m_pdwCutRows = new uint32_t[rows.size()];
        std::copy(rows.begin(), rows.end(), tex.m_pdwCutRows);
        tex.m_wCutRowCount = uint16_t(rows.size());
        tex.m_pwSheets = new uint16_t[sheets.size()];
        std::copy(sheets.begin(), sheets.end(), tex.m_pwSheets);
        tex.m_bySheetCount = uint8_t(sheets.size());
        const uint32_t bytes = uint32_t(rows.size() * sizeof(uint32_t) + sheets.size() * sizeof(uint16_t));
        tex.m_dwExtra += bytes;
        XMemLog::m_dwNew += bytes;
    }
    // An animation of `frames` default frames under `id`, each showing the
    // texture given.
    XDrawAnimation* MakeAni(uint16_t id, uint16_t frames, uint16_t texture = XFrameInfo::kNone) {
        XDrawAnimation* ani = new XDrawAnimation;
        ani->m_pFrames = new XFrameInfo[frames];
        ani->m_wFrameCount = frames;
        for (uint16_t i = 0; i < frames; ++i) ani->m_pFrames[i].m_wTexID = texture;
        XDrawAnimation::m_oapAni[id] = ani;
        m_awAniIDs.push_back(id);
        return ani;
    }
    // Effect `effect` shows animation `aniID`.
    void SetEffect(uint16_t effect, uint16_t aniID) {
        XEffect::m_oastEffInfo[effect].m_wAniID = aniID;
        m_awEffects.push_back(effect);
    }

    // A cut sheet of the game's name for `sheet`: its colour JPEG and alpha JPEG.
    std::string AddSheet(uint16_t sheet, const std::string& description) {
        char name[32];
        std::snprintf(name, sizeof name, "TexCut/XTex%05d.jpg", int(sheet));
        std::string colour, alpha, error;
        EXPECT_TRUE(ximage::encodeJpeg(Picture(description), 100, colour, alpha, error)) << error;
        AddEntry(ximage::alphaName(name), alpha);
        return AddEntry(name, colour);
    }

    // What T's pool has handed out (a pool may grow meanwhile).
    template <class T>
    static uint32_t InUse() {
        auto* pool = XMemPool<T>::GetMemPoolInst();
        return pool->GetCapacity() - pool->GetFreeCount();
    }

    // What every frame draws, inside the director's pass.
    std::function<void()> m_fnDraw;

private:
    static void Load(XTable& table, std::vector<std::string> lines, const std::vector<std::string>& rows) {
        lines.insert(lines.end(), rows.begin(), rows.end());
        ASSERT_EQ(LoadBytes(table, CrLf(lines)), 1);
    }

    class Painter : public eng::Node {
    public:
        explicit Painter(AniDrawStage& stage) : m_rStage(stage) {}
        void visit() override {
            if (m_rStage.m_fnDraw) m_rStage.m_fnDraw();
        }

    private:
        AniDrawStage& m_rStage;
    };

    TablesLoadedScope m_oGate;
    std::vector<XDrawTex*> m_apTex;
    std::vector<uint16_t> m_awAniIDs;
    std::vector<uint16_t> m_awEffects;
};

}  // namespace xtest
