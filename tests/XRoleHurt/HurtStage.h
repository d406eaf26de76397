#pragma once
// The stage of the hit tests: the command stage's role 1 as the victim and a
// second role 1 as the attacker, both on the instance map (not in its list),
// camp 0 and 1. Effect 700 is the attacker's, with a skill row the test
// fills (no hit effect, camera effect, sounds or derived effect unless set). The tables the
// hits read come from table sources: SklLvl.xls rows by slot, ItemLogic.xls,
// Config.xls row 33 and Skill.xls row 9999; sounds 1-9 are loose files
// "sfx/sN.ogg" played through a recording audio engine. Numbers and free
// effects the hits put on the map are cleaned up after each test.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <cstring>
#include <string>
#include <vector>

#include "Role/XEffect.h"
#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "XRoleCmd/CmdStage.h"
#include "XSound/XSoundManager.h"
#include "engine/FileTestRoots.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "support/NumberGlyphs.h"
#include "platform/Random.h"
#include "platform/ScriptedRandom.h"

namespace xtest {

class HurtStage : public CmdStage {
protected:
    static constexpr uint16_t kEffect = 700;
    static constexpr int kFrames = 3;

    HurtStage() {
        // Role 1 again, with its skill percents, sounds and a chained act 4.
        RoleRow({});
        std::string xml = "<R><Role id=\"1\">";
        for (int act = 0; act < XRole::kActs; ++act)
            xml += "<Act id=\"" + std::to_string(act) + "\" aniId=\"" + std::to_string(100 + act) + "\"" +
                   (act == 4 ? " hitnext=\"8\"" : "") + "/>";
        RoleXml(xml + "</Role></R>");
        m_rOwner.SetRoleID(1);
        m_rOwner.m_pMap = &m_oMap;
        m_rOwner.m_byMapKind = uint8_t(XMap::TYPE_IZ);
        m_rOwner.m_byCamp = 1;
        m_rOwner.m_byTypeB = 7;
        m_rRole.m_byTypeB = 7;
        m_rRole.ChangeAct(0, true, 9);
        m_rOwner.ChangeAct(4, true, 9);
        m_aRow.fill(0);
        for (size_t at : {16, 25, 27, 29, 31}) m_aRow[at] = m_aRow[at + 1] = 0xFF;
        XEffect::m_oastEffInfo[kEffect] = XEffect::tagEffInfo{150, m_aRow.data(), 0, 0, 0, 0, -1, 0};
        m_oEffect.m_wEffectID = kEffect;
        m_oEffect.m_pOwner = &m_rOwner;
        m_oEffect.m_bySkillSlot = 255;
        m_oAnis.Add(150, kFrames);
        XRole::m_obyIZStart = 255;
        XMapObj::m_bySlow = 0;
        XJoystick::m_byKeyCache = 0;
        eng::AudioEngine::setInstance(&m_oAudio);
        XSoundManager::m_bySoundNum = 0;
    }
    ~HurtStage() override {
        ClearMap();
        m_oEffect.m_pOwner = nullptr;
        m_rOwner.m_pMap = nullptr;
        XEffect::m_oastEffInfo[kEffect] = XEffect::tagEffInfo{};
        for (uint16_t id : m_aRecords) XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{};
        for (XTable* table : {&XTableFile::stItemLogic, &XTableFile::stConfig, &XTableFile::stTblSkill,
                              &XTableFile::stSound})
            table->Clear();
        XMapObj::m_bySlow = 0;
        XJoystick::m_byKeyCache = 255;
        XSoundManager::m_bySoundNum = 0;
        eng::AudioEngine::setInstance(nullptr);
    }

    // Role 1's row, given to both roles: skill percents 100, 150, 100, 100,
    // death sound 3 at 40 %, hurt sound 4, and the fields given.
    void RoleRow(const RoleFields& more) {
        RoleFields fields = {{5, 100}, {7, 200}, {9, 500}, {32, 50}, {45, 100}, {47, 150},
                             {49, 100}, {51, 100}, {69, 3}, {71, 40}, {73, 4}};
        for (const auto& [at, value] : more) fields[at] = value;
        RoleTable({{1, fields}});
        m_rRole.SetRoleID(1);
        m_rOwner.SetRoleID(1);
    }
    // Every object the hits put on the map, cleaned up.
    void ClearMap() {
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = m_oMap.m_pHead) {
            m_oMap.DelMapObj(obj);
            obj->Cleanup();
        }
    }
    // How often `needle` stands in `text`.
    static size_t Count(const std::string& text, const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
    // A table of the given column types ("LONG" signed 32-bit) and rows.
    static void Table(XTable& table, const std::vector<std::string>& types,
                      const std::map<long, std::vector<long>>& rows) {
        std::string text = "DTD", names = "NAM", ranges = "RAN";
        for (size_t i = 0; i < types.size(); ++i) {
            text += "\t" + types[i];
            names += "\tc" + std::to_string(i);
            ranges += types[i] == "LONG" ? "\t[-2147483648,2147483647]" : "\t" + Range(types[i]);
        }
        text += "\n" + names + "\n" + ranges + "\n";
        for (const auto& [id, cells] : rows) {
            text += std::to_string(id);
            for (long cell : cells) text += "\t" + std::to_string(cell);
            text += "\n";
        }
        Load(table, text);
    }
    // SklLvl.xls row `id` with a multiplier (ten-thousandths) and flat damage
    // for every slot; costs 0.
    static void SklLvl(long id, long mul, long flat) {
        std::vector<std::string> types(5, "WORD");
        std::vector<long> cells(5, 0);
        for (int slot = 0; slot < 4; ++slot) {
            for (const char* type : {"DWORD", "WORD", "LONG", "DWORD", "WORD"}) types.push_back(type);
            for (long cell : {mul, 0L, flat, 0L, 0L}) cells.push_back(cell);
        }
        Table(XTableFile::stTblSklLvl, types, {{id, cells}});
    }
    // Config.xls row 33 with the SP gains per kill and per hurt.
    static void SPGains(long kill, long hurt) {
        Table(XTableFile::stConfig, {"WORD", "WORD", "SHORT", "WORD", "SHORT", "WORD"}, {{33, {0, 0, kill, 0, hurt, 0}}});
    }
    // ItemLogic.xls row `id`: kind, mode or amount, four values.
    static void Item(long id, long kind, long amount, long value) {
        Table(XTableFile::stItemLogic, {"WORD", "DWORD", "DWORD", "DWORD", "DWORD", "DWORD"},
              {{id, {kind, amount, value, 0, 0, 0}}});
    }
    // Skill.xls row 9999: the death knock, distance and knock-up on the
    // ground and in the air.
    static void DeathKnock(long dist, long up, long airDist, long airUp) {
        std::vector<std::string> types = {"BYTE", "BYTE", "SHORT", "SHORT", "SHORT", "SHORT"};
        for (int i = 0; i < 6; ++i) types.push_back("BYTE");
        types.push_back("WORD");
        for (int i = 0; i < 9; ++i) types.push_back("BYTE");
        for (int i = 0; i < 3; ++i) types.push_back("WORD");
        std::vector<long> cells = {0, 0, dist, up, airDist, airUp};
        cells.resize(types.size(), 0);
        Table(XTableFile::stTblSkill, types, {{9999, cells}});
    }
    // Loose sounds 1-9, "sfx/sN.ogg".
    void Sounds() {
        std::string text = "DTD\tSTRING\tBYTE\nNAM\tszFile\tbyKind\nRAN\t[0,0]\t[0,255]\n";
        for (int id = 1; id <= 9; ++id) {
            const std::string name = "sfx/s" + std::to_string(id) + ".ogg";
            m_oRoots.writePackage(name, "OggS");
            text += std::to_string(id) + "\t" + name + "\t1\n";
        }
        Load(XTableFile::stSound, text);
    }
    // The sounds played so far, as "sN" in order.
    std::string Played() const {
        std::string text;
        for (const std::string& call : m_oAudio.getCalls()) {
            const size_t at = call.find("playEffect(sfx/");
            if (at == std::string::npos) continue;
            text += (text.empty() ? "" : " ") + call.substr(at + 15, call.find('.', at) - at - 15);
        }
        return text;
    }

    // Skill row bytes of the effect.
    void RowWord(size_t at, uint16_t value) {
        m_aRow[at] = uint8_t(value);
        m_aRow[at + 1] = uint8_t(value >> 8);
    }
    // Another skill effect record `id` (animation 150, bind `bind`) with a
    // skill row of its own (all zero, no sub-effects).
    void Record(uint16_t id, uint8_t bind) {
        m_aRows.emplace_back();
        std::array<uint8_t, XEffect::kSkillRowSize>& row = m_aRows.back();
        row.fill(0);
        for (size_t at : {16, 25, 27, 29, 31}) row[at] = row[at + 1] = 0xFF;
        XEffect::m_oastEffInfo[id] = XEffect::tagEffInfo{150, row.data(), bind, 0, 0, 0, -1, 0};
        m_aRecords.push_back(id);
    }

    bool Hurt(bool side = true) { return m_rRole.OnHurt(&m_oEffect, side); }
    // The hit with the draws given (repeated as they run out); how many it took.
    uint32_t HurtWith(std::initializer_list<long> draws, bool side = true) {
        plat::ScriptedRandom random(draws);
        plat::ScopedRandom scope(random);
        Hurt(side);
        return random.drawCount();
    }
    // The floating numbers on the map as "value@style", in list order.
    std::string Numbers() const {
        std::string text;
        for (XMapObj* obj = m_oMap.m_pHead; obj; obj = obj->m_pLinkNext) {
            if (const auto* number = dynamic_cast<const XNumEffect*>(obj))
                text += (text.empty() ? "" : " ") + std::to_string(number->m_nValue) + "@" +
                        std::to_string(number->m_byStyle);
            if (const auto* supply = dynamic_cast<const XSupplyNum*>(obj))
                text += (text.empty() ? "" : " ") + std::string("+") + std::to_string(supply->m_nValue) + "#" +
                        std::to_string(supply->m_byKind);
        }
        return text;
    }
    // Attacker and victim in one go: physical attack and defence, HP.
    void Fight(uint32_t att, uint32_t def, uint32_t hp = 100000) {
        m_rOwner.m_dwAttPhy = att;
        m_rRole.m_dwDefPhy = def;
        m_rRole.m_dwHP = m_rRole.m_dwMaxHP = hp;
    }

    XRole& m_rOwner = m_aoRoles[1];
    std::array<uint8_t, XEffect::kSkillRowSize> m_aRow{};
    NumberGlyphsScope m_oGlyphs;  // the hits' numbers are made
    XEffect m_oEffect;
    FileTestRoots m_oRoots;
    eng::RecordingAudioEngine m_oAudio;

private:
    std::vector<uint16_t> m_aRecords;
    std::deque<std::array<uint8_t, XEffect::kSkillRowSize>> m_aRows;
};

}  // namespace xtest
