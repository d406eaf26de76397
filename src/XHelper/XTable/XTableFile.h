#pragma once
// The game's data tables. Each is loaded once into its static object below and
// then read for the whole process: game code reads the objects directly, while
// scripts and the update scene find them by name in hshTable.
//
// The edition (g_wChannelNum) picks the table folder ("Table", or "Table_tw",
// "Table_th", "Table_en" for editions 3, 4 and 5), edition 2's own text and sound
// tables, edition 100's tables in place of the elf tables and edition 3's name
// tables; the payment mode (g_wCharge) picks the payment table.
#include "XBase/ZUNP/XStrHash.h"
#include "XHelper/XTable/XTable.h"

namespace tinyxml2 {
class XMLDocument;
}

class XTableFile {
public:
    XTableFile() = delete;

    // The update scene's texts, from the application package (the packs have not
    // started yet); registered as "InitLang". 1, or 0 after a log line.
    static int InitLangTable();
    // Every other table, in a fixed order, each registered under its name once it
    // has loaded. Stops with 0 at the first table that must load and does not
    // (the tables before it stay loaded and registered); 1 when all are in.
    static int InitAllTable();
    // Unloads every table and empties the registry, for a full reload. Rows and
    // texts taken from the tables before are invalid afterwards.
    static void ClearAllTable();
    // The edition's table folder: "Table", or "Table_tw", "Table_th",
    // "Table_en" for editions 3, 4 and 5. Other data files of the edition
    // (the animation files) lie there too.
    static const char* TableFolder();
    // Loads the data XML `file` of the edition's table folder through the
    // packs into `doc`, its path written to `path`; false when it fails.
    static bool LoadFolderXml(tinyxml2::XMLDocument& doc, const char* file, char* path, size_t size);

    // Table name -> table; never owns the tables.
    static ZUNP::XStrHash<XTable, 256, 32, 1024, true> hshTable;

    static XTable stInitLang;
    static XTable stTblSvrLst;
    static XTable stTblXSpr;
    static XTable stTblXSprCut;
    static XTable stTblXAni;
    static XTable stTblRole;
    static XTable stExpValue;
    static XTable stTblNpc;
    static XTable stTblAI;
    static XTable stTblSkill;
    static XTable stTblSklLvl;
    static XTable stTblCamera;
    static XTable stEquipAttr;
    static XTable stEquip;
    static XTable stGemAttr;
    static XTable stMap;
    static XTable stIZChapter;
    static XTable stInstZones;
    static XTable stIZTarget;
    static XTable stItem;
    static XTable stItemLogic;
    static XTable stAward;
    static XTable stShop;
    static XTable stWheel;
    static XTable stMission;
    static XTable stVip;
    static XTable stTblAlchemy;
    static XTable stTblTitle;
    static XTable stBox;
    static XTable stBoxItem;
    static XTable stBuff;
    static XTable stConfig;
    static XTable stSignIn;
    static XTable stDrop;
    static XTable stSynthesis;
    static XTable stTalent;
    static XTable stMissDaily;
    static XTable stRiskerGames;
    static XTable stCharge;
    static XTable stCharge2;
    static XTable stTalk;
    static XTable stEvent;
    static XTable stSvrLang;
    static XTable stSound;

    // Every edition but 100.
    static XTable stElf;
    static XTable stElfAttr;
    static XTable stElfAttrExt;
    static XTable stElfEgg;
    static XTable stTblXElfStar;

    // Edition 100.
    static XTable stRide;
    static XTable stRideForm;
    static XTable stRideAttr;
    static XTable stGuard;
    static XTable stStronghold;
    static XTable stDurability;
    static XTable stArtifact;
    static XTable stIZCondition;
    static XTable stRideSkill;
    static XTable stIZChpAward;
    static XTable stArrest;
    static XTable stSignInMonth;
    static XTable stBuyCount;
    static XTable stPet;
    static XTable stPetStr;
    static XTable stMilitaryRank;
    static XTable stArenaAward;
    static XTable stIZTopAward;
    static XTable stIZTopDayAward;
    static XTable stItemTips;
    static XTable stLottery;
    static XTable stLotteryLights;
    static XTable stSHCore;
    static XTable stActivityAward;
    static XTable stMissVitality;

    // Edition 3.
    static XTable stName1;
    static XTable stName2;
    static XTable stName3;
};
