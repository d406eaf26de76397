/*
 * Fills the static table objects from their files and enters each loaded one in hshTable, under a
 * name that may differ from its file's. The load lists tie file, registry name and object
 * together; LoadList turns their entries into paths and hands them to LoadAndRegister, which the
 * single tables reach without a list. The edition and payment mode are read during the load, so
 * both must be set before it starts. InitAllTable chains the steps and ends at the first failure
 * that counts, and ClearAllTable walks the same lists to empty what they filled.
 */
#include "XHelper/XTable/XTableFile.h"

#include <cstddef>
#include <cstdio>

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XHelper/XPackage.h"
#include "XHelper/XTable/XEdition.h"
#include "engine/io/XmlLoader.h"

// Holds addresses of the static tables below. A name is found here only after LoadAndRegister has
// loaded its table, so a lookup can miss even though the object exists.
ZUNP::XStrHash<XTable, 256, 32, 1024, true> XTableFile::hshTable;

// A table added here also needs an entry in a load list or in s_apSingle; otherwise ClearAllTable
// passes it by and its old rows outlive a reload.
XTable XTableFile::stInitLang;
XTable XTableFile::stTblSvrLst;
XTable XTableFile::stTblXSpr;
XTable XTableFile::stTblXSprCut;
XTable XTableFile::stTblXAni;
XTable XTableFile::stTblRole;
XTable XTableFile::stExpValue;
XTable XTableFile::stTblNpc;
XTable XTableFile::stTblAI;
XTable XTableFile::stTblSkill;
XTable XTableFile::stTblSklLvl;
XTable XTableFile::stTblCamera;
XTable XTableFile::stEquipAttr;
XTable XTableFile::stEquip;
XTable XTableFile::stGemAttr;
XTable XTableFile::stMap;
XTable XTableFile::stIZChapter;
XTable XTableFile::stInstZones;
XTable XTableFile::stIZTarget;
XTable XTableFile::stItem;
XTable XTableFile::stItemLogic;
XTable XTableFile::stAward;
XTable XTableFile::stShop;
XTable XTableFile::stWheel;
XTable XTableFile::stMission;
XTable XTableFile::stVip;
XTable XTableFile::stTblAlchemy;
XTable XTableFile::stTblTitle;
XTable XTableFile::stBox;
XTable XTableFile::stBoxItem;
XTable XTableFile::stBuff;
XTable XTableFile::stConfig;
XTable XTableFile::stSignIn;
XTable XTableFile::stDrop;
XTable XTableFile::stSynthesis;
XTable XTableFile::stTalent;
XTable XTableFile::stMissDaily;
XTable XTableFile::stRiskerGames;
XTable XTableFile::stCharge;
XTable XTableFile::stCharge2;
XTable XTableFile::stTalk;
XTable XTableFile::stEvent;
XTable XTableFile::stSvrLang;
XTable XTableFile::stSound;
XTable XTableFile::stElf;
XTable XTableFile::stElfAttr;
XTable XTableFile::stElfAttrExt;
XTable XTableFile::stElfEgg;
XTable XTableFile::stTblXElfStar;
XTable XTableFile::stRide;
XTable XTableFile::stRideForm;
XTable XTableFile::stRideAttr;
XTable XTableFile::stGuard;
XTable XTableFile::stStronghold;
XTable XTableFile::stDurability;
XTable XTableFile::stArtifact;
XTable XTableFile::stIZCondition;
XTable XTableFile::stRideSkill;
XTable XTableFile::stIZChpAward;
XTable XTableFile::stArrest;
XTable XTableFile::stSignInMonth;
XTable XTableFile::stBuyCount;
XTable XTableFile::stPet;
XTable XTableFile::stPetStr;
XTable XTableFile::stMilitaryRank;
XTable XTableFile::stArenaAward;
XTable XTableFile::stIZTopAward;
XTable XTableFile::stIZTopDayAward;
XTable XTableFile::stItemTips;
XTable XTableFile::stLottery;
XTable XTableFile::stLotteryLights;
XTable XTableFile::stSHCore;
XTable XTableFile::stActivityAward;
XTable XTableFile::stMissVitality;
XTable XTableFile::stName1;
XTable XTableFile::stName2;
XTable XTableFile::stName3;

namespace {

// One table of a load list.
struct XTableEntry {
    // Doubles as the failure text, even when szKoFile was the file that was tried.
    const char* szFile;              // below the table folder
    // The key that scripts use, so changing it breaks their lookups. It need not match the file:
    // TexAni.xls is registered as "XAni".
    const char* szName;              // its name in the registry
    XTable* pTable;
    // When false, a failed load is passed over without a log line and the name stays out of the
    // registry.
    bool bMust = true;               // a failure ends the load
    const char* szKoFile = nullptr;  // edition 2's own file, when it has one
};

using TF = XTableFile;

// Loaded between the server list and the payment tables. Only the two entries marked false may be
// absent; any other failure keeps the later entries and lists from being tried.
const XTableEntry s_astMain[] = {
    {"Texture.xls", "Texture", &TF::stTblXSpr},
    {"TexCut.xls", "TexCut", &TF::stTblXSprCut, false},
    {"TexAni.xls", "XAni", &TF::stTblXAni, false},
    {"Role.xls", "Role", &TF::stTblRole},
    {"RoleLevel.xls", "RoleLevel", &TF::stExpValue},
    {"Npc.xls", "NPC", &TF::stTblNpc},
    {"AI.xls", "AI", &TF::stTblAI},
    {"Skill.xls", "Skill", &TF::stTblSkill},
    {"SkillLvl.xls", "SkillLvl", &TF::stTblSklLvl},
    {"Camera.xls", "Camera", &TF::stTblCamera},
    {"EquipAttr.xls", "EquipAttr", &TF::stEquipAttr},
    {"Equip.xls", "Equip", &TF::stEquip},
    {"GemAttr.xls", "GemAttr", &TF::stGemAttr},
    {"Map.xls", "Map", &TF::stMap},
    {"IZChapter.xls", "IZChapter", &TF::stIZChapter},
    {"InstZones.xls", "InstZones", &TF::stInstZones},
    {"IZTarget.xls", "IZTarget", &TF::stIZTarget},
    {"Item.xls", "Item", &TF::stItem},
    {"ItemLogic.xls", "ItemLogic", &TF::stItemLogic},
    {"Award.xls", "Award", &TF::stAward},
    {"Shop.xls", "Shop", &TF::stShop},
    {"Wheel.xls", "Wheel", &TF::stWheel},
    {"Mission.xls", "Mission", &TF::stMission},
    {"Vip.xls", "Vip", &TF::stVip},
    {"Alchemy.xls", "Alchemy", &TF::stTblAlchemy},
    {"Title.xls", "Title", &TF::stTblTitle},
    {"Box.xls", "Box", &TF::stBox},
    {"BoxItem.xls", "BoxItem", &TF::stBoxItem},
    {"Buff.xls", "Buff", &TF::stBuff},
    {"Config.xls", "Config", &TF::stConfig},
    {"SignIn.xls", "SignIn", &TF::stSignIn},
    {"Drop.xls", "Drop", &TF::stDrop},
    {"Synthesis.xls", "Synthesis", &TF::stSynthesis},
    {"Talent.xls", "Talent", &TF::stTalent},
    {"MissDaily.xls", "MissDaily", &TF::stMissDaily},
    {"RiskerGames.xls", "RiskerGames", &TF::stRiskerGames},
};

// After the payment tables.
const XTableEntry s_astText[] = {
    {"Talk.xls", "Talk", &TF::stTalk, true, "Talk_Ko.xls"},
    {"Events.xls", "Events", &TF::stEvent, true, "Events_Ko.xls"},
    {"SvrLang.xls", "SvrLang", &TF::stSvrLang, true, "SvrLang_Ko.xls"},
    {"Music.xls", "Music", &TF::stSound, true, "Music_Ko.xls"},
};

// Loaded by every edition but 100; edition 3 adds its name tables after these.
const XTableEntry s_astElf[] = {
    {"Elf.xls", "Elf", &TF::stElf},
    {"ElfAttr.xls", "ElfAttr", &TF::stElfAttr},
    {"ElfAttrExt.xls", "ElfAttrExt", &TF::stElfAttrExt},
    {"ElfEgg.xls", "ElfEgg", &TF::stElfEgg},
    {"ElfStar.xls", "ElfStar", &TF::stTblXElfStar},
};

// Takes the place of the elf list. "RideFrom" is spelled alike in file and registry name though
// the object is stRideForm; a correction here alone would miss the file and the scripts' key.
const XTableEntry s_astEdition100[] = {
    {"Ride.xls", "Ride", &TF::stRide},
    {"RideFrom.xls", "RideFrom", &TF::stRideForm},
    {"RideAttr.xls", "RideAttr", &TF::stRideAttr},
    {"Guard.xls", "Guard", &TF::stGuard},
    {"Stronghold.xls", "Stronghold", &TF::stStronghold},
    {"Durability.xls", "Durability", &TF::stDurability},
    {"Artifact.xls", "Artifact", &TF::stArtifact},
    {"IZCondition.xls", "IZCondition", &TF::stIZCondition},
    {"RideSkill.xls", "RideSkill", &TF::stRideSkill},
    {"IZChpAward.xls", "IZChpAward", &TF::stIZChpAward},
    {"Arrest.xls", "Arrest", &TF::stArrest},
    {"SignInMonth.xls", "SignInMonth", &TF::stSignInMonth},
    {"BuyCount.xls", "BuyCount", &TF::stBuyCount},
    {"Pet.xls", "Pet", &TF::stPet},
    {"PetStr.xls", "PetStr", &TF::stPetStr},
    {"MilitaryRank.xls", "MilitaryRank", &TF::stMilitaryRank},
    {"ArenaAward.xls", "ArenaAward", &TF::stArenaAward},
    {"IZTopAward.xls", "IZTopAward", &TF::stIZTopAward},
    {"IZTopDayAward.xls", "IZTopDayAward", &TF::stIZTopDayAward},
    {"ItemTips.xls", "ItemTips", &TF::stItemTips},
    {"Lottery.xls", "Lottery", &TF::stLottery},
    {"LotteryLights.xls", "LotteryLights", &TF::stLotteryLights},
    {"SHCore.xls", "SHCore", &TF::stSHCore},
    {"ActivityAward.xls", "ActivityAward", &TF::stActivityAward},
    {"MissVitality.xls", "MissVitality", &TF::stMissVitality},
};

// Comes on top of the elf tables, not instead of them.
const XTableEntry s_astEdition3[] = {
    {"Name1.xls", "Name1", &TF::stName1},
    {"Name2.xls", "Name2", &TF::stName2},
    {"Name3.xls", "Name3", &TF::stName3},
};

// The tables outside the lists above.
XTable* const s_apSingle[] = {&TF::stInitLang, &TF::stTblSvrLst, &TF::stCharge, &TF::stCharge2};

// The payment tables carry their own folders; whatever the variant, a failure
// names the plain one.
const char* const CHARGE_TEXT = "Table/Charge.xls";
// Read for payment mode 300 only, whichever edition is running.
const char* const CHARGE2_FILE = "Table_th/Charge_google_th2.xls";
// Used both to pick the first payment file and to decide on the second, so the two choices cannot
// drift apart.
const uint16_t CHARGE_WITH_SECOND = 300;


// A data directory of 359 bytes, a slash and a file name fit.
const size_t PATH_SIZE = 512;

// Gives a whole path, not one below TableFolder. Editions without a case, 100 among them, share
// the plain file.
const char* LangFile() {
    switch (g_wChannelNum) {
    case EDITION_KO: return "Core/InitLang_Ko.xls";
    case EDITION_TW: return "Core/InitLang_tw.xls";
    case EDITION_TH: return "Core/InitLang_th.xls";
    case EDITION_EN: return "Core/InitLang_en.xls";
    default: return "Core/InitLang.xls";
    }
}

// Null for a payment mode without a table.
const char* ChargeFile() {
    // The folder follows the payment mode, not the edition: mode 200 reads from Table_tw even in
    // edition 4. Only modes 0 to 3 look at the edition, so mode 2 gives Table/Charge.xls in
    // edition 100 and Table/Charge_qv.xls in the others.
    switch (g_wCharge) {
    case 0:
    case 1:
    case 2:
    case 3: return g_wChannelNum == EDITION_100 ? "Table/Charge.xls" : "Table/Charge_qv.xls";
    case 100: return "Table/Charge_google.xls";
    case 200: return "Table_tw/Charge_google_tw.xls";
    case CHARGE_WITH_SECOND: return "Table_th/Charge_google_th.xls";
    case 400: return "Table_en/Charge_google_en.xls";
    default: return nullptr;
    }
}

void LogLoadFailed(const char* text) { XDebugLog::Log("[ERROR]Load table %s failed!", text); }

// Loads and registers one table. A failure of a table with a failure text logs
// that text and gives false; without one the table stays unregistered.
bool LoadAndRegister(XTable& table, const char* path, const char* name, const char* failText) {
    // Registered only after the load succeeds, so a failed load adds no entry.
    if (table.LoadTable(path, 0)) {
        XTableFile::hshTable.Push(name, &table);
        return true;
    }
    // True here means "carry on", not "loaded"; a caller cannot tell the two apart from the
    // result.
    if (!failText) return true;
    LogLoadFailed(failText);
    return false;
}

// N is deduced from the array, so a list can grow without a count to keep in step.
template <size_t N>
bool LoadList(const XTableEntry (&list)[N]) {
    const char* folder = XTableFile::TableFolder();
    for (const XTableEntry& entry : list) {
        // In edition 2, Talk becomes Table/Talk_Ko.xls, since that edition has no folder of its
        // own, while Role has no second file and stays Table/Role.xls.
        const char* file = g_wChannelNum == EDITION_KO && entry.szKoFile ? entry.szKoFile : entry.szFile;
        char path[PATH_SIZE];
        std::snprintf(path, sizeof path, "%s/%s", folder, file);
        // A null failure text is what makes an entry optional.
        if (!LoadAndRegister(*entry.pTable, path, entry.szName, entry.bMust ? entry.szFile : nullptr)) return false;
    }
    return true;
}

// Downloaded by the update scene into the data directory.
bool LoadServerList() {
    // Without a package instance the directory part is empty and the path becomes
    // "/ServerList.xls".
    const XPackage* package = XSingleton<XPackage>::InstancePtr();
    char path[PATH_SIZE];
    std::snprintf(path, sizeof path, "%s/%s", package ? package->GetDataDir() : "", "ServerList.xls");
    // The full path serves as failure text too, as the directory varies by installation.
    return LoadAndRegister(XTableFile::stTblSvrLst, path, "SvrLst", path);
}

bool LoadCharge() {
    const char* file = ChargeFile();
    // An unknown payment mode fails the whole load, just as a missing file does.
    if (!file) {
        LogLoadFailed(CHARGE_TEXT);
        return false;
    }
    if (!LoadAndRegister(XTableFile::stCharge, file, "Charge", CHARGE_TEXT)) return false;
    // Other modes are done here and leave stCharge2 empty. In mode 300 stCharge is already
    // registered when the second file fails.
    return g_wCharge != CHARGE_WITH_SECOND ||
           LoadAndRegister(XTableFile::stCharge2, CHARGE2_FILE, "Charge2", CHARGE_TEXT);
}

bool LoadEditionTables() {
    if (XEditionIs100()) return LoadList(s_astEdition100);
    if (!LoadList(s_astElf)) return false;
    // Edition 4, for instance, satisfies the left side and succeeds without touching the name
    // tables.
    return g_wChannelNum != EDITION_TW || LoadList(s_astEdition3);
}

template <size_t N>
void ClearList(const XTableEntry (&list)[N]) {
    // Runs over tables that were never loaded as well, so Clear has to accept an empty table.
    for (const XTableEntry& entry : list) entry.pTable->Clear();
}

}  // namespace

// `size` is the full size of the `path` buffer; a longer path is cut to fit. The path is written
// before the load, so a caller can name the file after a failure too.
bool XTableFile::LoadFolderXml(tinyxml2::XMLDocument& doc, const char* file, char* path, size_t size) {
    std::snprintf(path, size, "%s/%s", TableFolder(), file);
    return eng::loadXmlFile(doc, path) == tinyxml2::XML_SUCCESS;
}

// Returns a literal, so the pointer stays valid and must not be freed. Editions 2 and 100 get the
// plain folder.
const char* XTableFile::TableFolder() {
    switch (g_wChannelNum) {
    case EDITION_TW: return "Table_tw";
    case EDITION_TH: return "Table_th";
    case EDITION_EN: return "Table_en";
    default: return "Table";
    }
}

int XTableFile::InitLangTable() {
    try {
        // The log line names the plain file whichever edition's file was tried.
        return LoadAndRegister(stInitLang, LangFile(), "InitLang", "Core/InitLang.xls") ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XTableFile::InitAllTable() {
    try {
        // && fixes the order and skips the rest after a failure: without a server list, none of
        // the lists is tried.
        bool ok = LoadServerList() && LoadList(s_astMain) && LoadCharge() && LoadList(s_astText) &&
                  LoadEditionTables();
        return ok ? 1 : 0;
    } catch (...) {
        // An exception ends as 0, like a failed table, and does not reach the caller.
        X_LOG_CATCH();
    }
    return 0;
}

// Clears every edition's lists, not just the current one's, so nothing is left if the edition
// changes before the reload. stInitLang is emptied too, and InitAllTable does not bring it back: a
// full reload has to call InitLangTable as well.
void XTableFile::ClearAllTable() {
    // Goes first, so that no name leads to a table already emptied.
    hshTable.Clear();
    ClearList(s_astMain);
    ClearList(s_astText);
    ClearList(s_astElf);
    ClearList(s_astEdition100);
    ClearList(s_astEdition3);
    for (XTable* table : s_apSingle) table->Clear();
}
