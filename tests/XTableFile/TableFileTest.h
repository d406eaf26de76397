#pragma once
// Shared set-up of the table registry tests. The tables are static objects of
// the whole test process, so every test starts and ends with them all unloaded
// and the registry empty, and with the edition globals and the roots restored.
//
// The fixture tables are written at build time from fixtures/tables.txt:
// fixtures/app is the application package (Table, Table_tw, Table_th, Table_en,
// Core), fixtures/data the data directory holding "ServerList.xls".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "XHelper/XPackage.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "platform/Storage.h"

namespace xtest {

inline std::string FixtureDir() { return XC_BINARY_DIR "/tests/XTableFile/fixtures"; }

class TableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        XTableFile::ClearAllTable();
        m_sOldRoot = plat::packageRoot();
        m_sOldDataDir = XSingleton<XPackage>::InstancePtr()->GetDataDir();
        UseRoots(FixtureDir() + "/app", FixtureDir() + "/data");
        SetEdition(0, 0);
    }

    void TearDown() override {
        XTableFile::ClearAllTable();
        g_wChannelNum = m_wOldChannel;
        g_wCharge = m_wOldCharge;
        plat::setPackageRoot(m_sOldRoot);
        XSingleton<XPackage>::InstancePtr()->SetInfo(m_sOldDataDir.c_str(), "", "", "");
    }

    static void UseRoots(const std::string& app, const std::string& data) {
        plat::setPackageRoot(app);
        XSingleton<XPackage>::InstancePtr()->SetInfo(data.c_str(), "full", "ver", "");
    }

    static void SetEdition(uint16_t edition, uint16_t charge) {
        g_wChannelNum = edition;
        g_wCharge = charge;
    }

    // The registered table of a name, or null.
    static XTable* Registered(const char* name) {
        auto* node = XTableFile::hshTable.Find(name);
        return node ? node->m_pValue : nullptr;
    }

private:
    std::string m_sOldRoot;
    std::string m_sOldDataDir;
    uint16_t m_wOldChannel = g_wChannelNum;
    uint16_t m_wOldCharge = g_wCharge;
};

}  // namespace xtest
