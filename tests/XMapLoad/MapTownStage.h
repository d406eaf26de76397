#pragma once
// The stage of the map loading and drawing tests: the animation stage's
// director on a headless view of the town's design size (one unit a pixel),
// with its node that runs the test's draw inside each frame, and the fixture
// town of fixtures/CMakeLists.txt: Map.xls and Texture.xls loaded into
// the game's tables, the texture objects made from them, and the decoration
// and NPC tables and the layer pictures put into the test's pack under their
// own names.
// Everything the town put into the game's tables is taken out after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "XGameState/CurrMap.h"
#include "Role/Animation/XDrawTex.h"
#include "XCamera/XCamera.h"
#include "XControl/XJoystick.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XAniDraw/AniDrawStage.h"

namespace xtest {

// The folder the fixture town is written to at build time.
inline std::string MapTownDir() { return XC_BINARY_DIR "/tests/XMapLoad/fixtures/town"; }

// The fixture town's rows of Map.xls.
enum MapTownRow : unsigned short {
    kTownMap = 1,       // every decoration kind, an NPC table
    kBareMap = 2,       // no files; weather 1 always
    kOddWeatherMap = 3, // chances 30/30/30
    kFullLayerMap = 4,  // 257 effects on one layer, then the NPC table
    kCopiesMap = 5,     // one row's copies fill a layer
    kWideMap = 6,       // copies beyond 32 bits
    kMissingSprMap = 7,
    kParentSprMap = 8,  // "../" in the decoration table's name
    kRootSprMap = 9,    // an absolute name
    kInnerDotsMap = 10, // ".." inside the name
};

// A map the test made, with the texts of the NPC tables its loads asked for.
class RecordingMap : public XMap {
public:
    bool LoadMapInfo(const char* file) override {
        m_aInfoFiles.emplace_back(file);
        return XMap::LoadMapInfo(file);
    }
    std::vector<std::string> m_aInfoFiles;
};

// Gives the map back as the engine does: its last reference.
struct MapRelease {
    void operator()(XMap* map) const {
        if (map) map->release();
    }
};
using MapPtr = std::unique_ptr<XMap, MapRelease>;
using RecordingMapPtr = std::unique_ptr<RecordingMap, MapRelease>;

// The fixture town's Texture.xls rows and the town's decoration layers.
enum MapTownTexture : uint16_t { kSkyTex = 0, kHillsTex = 1, kGroundTex = 2, kFrontTex = 3, kWideTex = 4 };
enum MapTownLayer : int { kSkyLayer = 0, kHillsLayer = 2, kGroundLayer = 4, kEffectLayer = 5, kFrontLayer = 6 };

// The fixture pictures' colours (fixtures/*.txt), and a pixel the tests probe.
const eng::Color4B kSky(40, 60, 200, 255);
const eng::Color4B kHills(40, 160, 40, 255);
const eng::Color4B kGround(150, 100, 40, 255);
const eng::Color4B kFront(220, 220, 60, 255);
const eng::Color4B kClear(0, 0, 0, 255);  // where nothing is drawn

struct Probe {
    int x;
    int y;
    eng::Color4B colour;
};

class MapTownStage : public AniDrawStage {
protected:
    static constexpr int kViewW = 1066;
    static constexpr int kViewH = 600;

    explicit MapTownStage(int width = kViewW, int height = kViewH) : AniDrawStage(width, height) {
        EXPECT_EQ(1, XTableFile::stMap.LoadTableFromFile((MapTownDir() + "/Map.xls").c_str()));
        EXPECT_EQ(1, XTableFile::stTblXSpr.LoadTableFromFile((MapTownDir() + "/Texture.xls").c_str()));
        XDrawTex::Initialize();
        const std::filesystem::path pack = MapTownDir() + "/pack";
        for (const auto& file : std::filesystem::recursive_directory_iterator(pack)) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path(), std::ios::binary);
            AddEntry(std::filesystem::relative(file.path(), pack).generic_string(),
                     std::string(std::istreambuf_iterator<char>(in), {}));
        }
        StartPacks();
        XCamera::Instance()->SetViewSize(kViewW, kViewH);
    }

    ~MapTownStage() override {
        xtest::SetCurrMap(nullptr);
        XJoystick::m_opCtrlRole = nullptr;
        Drain();
        for (XDrawTex* tex : XDrawTex::m_oapTex)
            if (tex && tex->m_dwRef) tex->OnRelease();  // what a failed test left loaded
        XDrawTex::ClearTable();
        XTableFile::stMap.Clear();
        XCamera& camera = *XCamera::Instance();
        camera.m_fX = camera.m_fY = camera.m_fShakeX = camera.m_fShakeY = 0;
    }

    // A map of its own kind loaded from a row; the loads it asked for are kept.
    static RecordingMapPtr Load(unsigned short row, bool expectLoaded = true) {
        RecordingMapPtr map(new RecordingMap);
        EXPECT_EQ(map->InitByID(row), expectLoaded) << "row " << row;
        return map;
    }

    // The texture object of a Texture.xls row.
    static XDrawTex& Tex(uint16_t row) { return *XDrawTex::m_oapTex[row]; }

    // Loads the four layer pictures the town references: the frame after
    // their decoding delivers them.
    void DeliverPictures() { FrameAfterDecode(4); }
};

}  // namespace xtest
