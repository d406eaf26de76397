// The update screen on a 1,067 x 600 design screen: both layouts read back
// piece by piece, the bar's length from the shown percentage, edition 100's
// bar window moving and dropping, the labels' fonts by edition, pieces that
// cannot be made, the one scissor stack, and everything given back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UpdateScreenStage.h"
#include "XRender/XDesignClip.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/Control/XScreen.h"
#include "engine/gl/GLStateCache.h"
#include "engine/text/LabelTTF.h"

namespace {

using xtest::kBarColour;
using xtest::kBgColour;
using xtest::kDecoColour;
using xtest::kFrameColour;
using xtest::kLeftColour;
using xtest::kLoadColour;
using xtest::kRightHalfColour;

// Edition 100's bar window: (56, 24), 959 x 16 on this screen.
constexpr int kWindowX = 56, kWindowW = 1067 - 108, kWindowRow = 32;
// The other editions' bar: from x = 1067 / 480 * 142 = 315.65, 533.5 wide when
// full, between the background's rows that stand at y 133.1 and 178.1.
constexpr int kBarRow = 136;

// An empty fixture that names the suite for the tests without parameters. GoogleTest builds a new
// fixture object for each test, so each one installs its own pictures and creates its own layer
// before it reads anything.
class UpdateScreenLayout : public xtest::UpdateScreenStage {};

// The null check comes first because both comparisons dereference the label. Positions are
// compared exactly, not within a tolerance, so expected values must be ones a float holds exactly,
// such as 533 or 1.875 * 74 = 138.75. The result carries the real position and anchor into the
// failure message.
testing::AssertionResult Placed(const eng::LabelTTF* label, const eng::Vec2& at, const eng::Vec2& anchor) {
    if (!label) return testing::AssertionFailure() << "no label";
    if (label->getPosition() == at && label->getAnchorPoint() == anchor) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at (" << label->getPosition().x << ", " << label->getPosition().y
                                       << ") anchor (" << label->getAnchorPoint().x << ", "
                                       << label->getAnchorPoint().y << ")";
}

// Edges are pinned by pairs of neighbouring pixels, one just inside a piece and one just outside,
// so a shift of one pixel fails. Rows count from the bottom: the frame covers rows 0 to 65 and row
// 66 is background again.
TEST_F(UpdateScreenLayout, Edition100PlacesEveryPieceAndDrawsThemInOrder) {
    Install(100);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    Frames(20);  // the window's move to a full bar
    // The right decoration and the loading label from their left edges.
    EXPECT_TRUE(Shows(Pixel(614, 80), kDecoColour));
    EXPECT_TRUE(Shows(Pixel(613, 80), kBgColour));
    EXPECT_TRUE(Shows(Pixel(438, 115), kLoadColour));
    EXPECT_TRUE(Shows(Pixel(437, 115), kBgColour));
    // Column 620 lies in both pieces: the decoration starts at 614, and a 190 wide label starting
    // at 438 reaches 627. The colour read here therefore tells which of the two is drawn later.
    EXPECT_TRUE(Shows(Pixel(620, 105), kLoadColour)) << "the loading label over the right decoration";
    // The left decoration at (0, 70), mirrored: its right half shows on the left.
    EXPECT_TRUE(Shows(Pixel(5, 90), kRightHalfColour));
    // The picture is 60 wide with its colours split at 30, so columns 5 and 55 fall in different
    // halves. Unmirrored, these two checks would see each other's colour.
    EXPECT_TRUE(Shows(Pixel(55, 90), kLeftColour));
    EXPECT_TRUE(Shows(Pixel(5, 69), kBgColour));
    // The frame: (20, 0), 1,027 x 66.
    EXPECT_TRUE(Shows(Pixel(20, 10), kFrameColour));
    EXPECT_TRUE(Shows(Pixel(19, 10), kBgColour));
    EXPECT_TRUE(Shows(Pixel(1046, 65), kFrameColour));
    EXPECT_TRUE(Shows(Pixel(1047, 10), kBgColour));
    EXPECT_TRUE(Shows(Pixel(100, 66), kBgColour));
    // The full bar window over the frame, its picture stretched to 959 x 16.
    EXPECT_TRUE(Shows(Pixel(kWindowX, 24), kBarColour));
    // The last pixel inside the window: column 56 + 959 - 1 = 1014 and row 24 + 16 - 1 = 39. The
    // checks after it step one pixel outside on each side and expect the frame again.
    EXPECT_TRUE(Shows(Pixel(kWindowX + kWindowW - 1, 39), kBarColour));
    EXPECT_TRUE(Shows(Pixel(kWindowX - 1, kWindowRow), kFrameColour));
    EXPECT_TRUE(Shows(Pixel(kWindowX + kWindowW, kWindowRow), kFrameColour));
    EXPECT_TRUE(Shows(Pixel(100, 23), kFrameColour));
    EXPECT_TRUE(Shows(Pixel(100, 40), kFrameColour));

    EXPECT_EQ(layer->GetPercentLabel()->getString(), "100%") << "nothing shown yet: a full bar";
    EXPECT_TRUE(Placed(layer->GetPercentLabel(), eng::Vec2(533, 40), eng::Vec2(0.5f, 0.0f)));
    EXPECT_TRUE(Placed(layer->GetTextLabel(), eng::Vec2(533, 68), eng::Vec2(0.5f, 0.0f)));
}

TEST_F(UpdateScreenLayout, OtherEditionsShowTheBarSpriteOverTheBackground) {
    Install(0);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    Frame();
    EXPECT_EQ(layer->GetScreenBar(), nullptr);
    EXPECT_TRUE(Shows(Pixel(316, kBarRow), kBarColour));
    EXPECT_TRUE(Shows(Pixel(315, kBarRow), kBgColour));
    EXPECT_TRUE(Shows(Pixel(848, kBarRow), kBarColour));
    EXPECT_TRUE(Shows(Pixel(849, kBarRow), kBgColour));
    EXPECT_TRUE(Shows(Pixel(5, 90), kBgColour)) << "no decorations";
    EXPECT_TRUE(Shows(Pixel(25, 10), kBgColour)) << "no frame";

    // The vertical stretch from the 320 high background to the screen is 1.875, which a float
    // holds exactly, so the label heights 138.75 and 75 can be compared without a tolerance.
    const float sy = 600.0f / 320.0f;
    EXPECT_TRUE(Placed(layer->GetPercentLabel(), eng::Vec2(533, sy * 74), eng::Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(Placed(layer->GetTextLabel(), eng::Vec2(533, sy * 40), eng::Vec2(0.5f, 0.5f)));
}

// The full length is measured first and serves as the base for the ratio, so the check does not
// depend on the bar's absolute width. The percentage label's bottom is at 138.75, above the
// counted row 136, so its text takes no pixels from the run.
TEST_F(UpdateScreenLayout, TheBarIsTheShownShareOfItsFullLength) {
    Install(0);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    Frame();
    const int full = RunOf(kBarColour, kBarRow);
    EXPECT_NEAR(full, 533, 1);
    EXPECT_EQ(layer->GetPercentLabel()->getString(), "100%");

    layer->ShowPercent(37);
    Frame();
    EXPECT_EQ(layer->GetShowPercent(), 37);
    EXPECT_EQ(layer->GetPercentLabel()->getString(), "37%");
    // At 37 the bar is about 197 of 533 pixels long. One pixel is about 0.0019 of the full length,
    // so the tolerance allows for roughly two pixels of rounding.
    EXPECT_NEAR(double(RunOf(kBarColour, kBarRow)) / full, 0.37, 0.004);
}

struct PercentCase {
    int source;
    int shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a case would be printed as raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.source; }

class ShownPercentage : public xtest::UpdateScreenStage, public testing::WithParamInterface<PercentCase> {};

// No frame is drawn here: ShowPercent has to update both the stored value and the label's text
// before it returns. Sources below 1 show as 1 and those above 99 as 99, so 100% appears only
// while no percentage has been given.
TEST_P(ShownPercentage, KeepsOneToNinetyNine) {
    Install(0);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    layer->ShowPercent(GetParam().source);
    EXPECT_EQ(layer->GetShowPercent(), GetParam().shown);
    EXPECT_EQ(layer->GetPercentLabel()->getString(), std::to_string(GetParam().shown) + "%");
}

INSTANTIATE_TEST_SUITE_P(Sources, ShownPercentage,
                         testing::Values(PercentCase{0, 1}, PercentCase{1, 1}, PercentCase{37, 37},
                                         PercentCase{99, 99}, PercentCase{100, 99}, PercentCase{255, 99}));

// The steps build on each other, since each move starts from the ratio the last one left. A rise
// is split into twenty equal steps of the distance: 0 to 0.5 moves 0.025 a frame and stands at
// 0.25 after ten. A drop is complete after one frame.
TEST_F(UpdateScreenLayout, Edition100WindowDropsAtOnceAndRisesOverTwentyFrames) {
    Install(100);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    XScreen* bar = layer->GetScreenBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetCurRatio(), 0.0f) << "it starts empty";

    layer->ShowPercent(50);
    Frames(10);
    EXPECT_NEAR(bar->GetCurRatio(), 0.25f, 1e-4f) << "half way after ten of twenty frames";
    EXPECT_NEAR(RunOf(kBarColour, kWindowRow), kWindowW * 0.25, 1.5);
    Frames(10);
    // Compared exactly: the last step must land on the target itself, with no rounding left over
    // from adding up the twenty steps. IsShowing turns false once the move has ended.
    EXPECT_EQ(bar->GetCurRatio(), 0.5f);
    EXPECT_FALSE(bar->IsShowing());
    EXPECT_NEAR(RunOf(kBarColour, kWindowRow), kWindowW * 0.5, 1.5);

    layer->ShowPercent(10);  // a new file starts
    Frame();
    EXPECT_EQ(bar->GetCurRatio(), 0.1f);
    EXPECT_NEAR(RunOf(kBarColour, kWindowRow), kWindowW * 0.1, 1.5);

    layer->ShowPercent(30);
    Frame();
    // The distance is 0.3 - 0.1 = 0.2, so one step is 0.01 and the first frame reaches 0.11.
    EXPECT_NEAR(bar->GetCurRatio(), 0.11f, 1e-5f) << "a rise moves one step a frame";
    EXPECT_TRUE(bar->IsShowing());
}

struct FontCase {
    int channel;
    const char* font;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << "edition" << c.channel; }

class LabelFont : public xtest::UpdateScreenStage, public testing::WithParamInterface<FontCase> {};

TEST_P(LabelFont, FollowsTheEdition) {
    Install(GetParam().channel);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    for (eng::LabelTTF* label : {layer->GetPercentLabel(), layer->GetTextLabel()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontName(), GetParam().font);
        EXPECT_EQ(label->getFontSize(), 24.0f);
        EXPECT_EQ(label->getOpacity(), 255);
    }
    // The text is 0% when the layer is created and becomes 100% only when a frame is drawn with no
    // percentage given, so this check must come before any call to Frame.
    EXPECT_EQ(layer->GetPercentLabel()->getString(), "0%") << "before the first drawn frame";
    EXPECT_EQ(layer->GetPercentLabel()->getColor(), eng::Color3B(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Editions, LabelFont,
                         testing::Values(FontCase{0, "FZY4JW--GB1-0.ttf"}, FontCase{2, "Tahoma.ttf"},
                                         FontCase{3, "FZY4JW--GB1-0.ttf"}, FontCase{4, "Tahoma.ttf"},
                                         FontCase{5, "Tahoma.ttf"}, FontCase{100, "FZY4JW--GB1-0.ttf"}));

// One picture to leave out and one pixel that it alone would cover above the piece beneath, so the
// colour expected there is that of the lower piece: the frame under edition 100's bar, the
// background elsewhere.
struct MissingCase {
    int channel;
    const char* picture;  // left out of the package
    int x, y;             // where it would show
    eng::Color4B instead;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.picture << "_edition" << c.channel; }

class MissingPicture : public xtest::UpdateScreenStage, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPicture, LeavesItsPieceOutAndTheRestShows) {
    const MissingCase& c = GetParam();
    Install(c.channel, c.picture);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    // Twenty frames bring edition 100's window to its full length. With fewer, the bar's pixel
    // could show the frame merely because the window had not reached it yet.
    Frames(20);
    EXPECT_TRUE(Shows(Pixel(c.x, c.y), c.instead));
    EXPECT_TRUE(Shows(Pixel(400, 300), kBgColour)) << "the background still shows";
    if (c.channel == 100 && std::string(c.picture) != "progress_bg") {
        EXPECT_TRUE(Shows(Pixel(25, 10), kFrameColour)) << "the frame still shows";
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, MissingPicture,
                         testing::Values(MissingCase{100, "hm", 620, 80, kBgColour},
                                         MissingCase{100, "nm", 5, 90, kBgColour},
                                         MissingCase{100, "loadlabel", 440, 115, kBgColour},
                                         MissingCase{100, "progress_bg", 25, 10, kBgColour},
                                         MissingCase{100, "bar", 100, kWindowRow, kFrameColour},
                                         MissingCase{0, "bar", 500, kBarRow, kBgColour}),
                         [](const testing::TestParamInfo<MissingCase>& i) {
                             // Test names within a suite must be unique, and "bar" is used twice,
                             // so the edition number is part of the name.
                             return std::string(i.param.picture) + "_edition" + std::to_string(i.param.channel);
                         });

// The background is the one picture that creation cannot do without: create returns null and
// GetFailure names the file, whereas the other missing pictures only leave a gap.
TEST_F(UpdateScreenLayout, WithoutItsBackgroundTheScreenCannotStart) {
    Install(100, "bg");
    EXPECT_EQ(UpdateScene::create(), nullptr);
    EXPECT_EQ(UpdateScene::GetFailure(), "Core/bg.png: missing or unreadable");
}

// A node that draws the update layer inside a clip of its own and notes the
// clip in force right after.
class OuterClip : public eng::Node {
public:
    // The layer is not added as a child, so this reference is what keeps it alive. The destructor
    // gives it back.
    explicit OuterClip(UpdateScene* layer) : m_pUpdate(layer) { m_pUpdate->retain(); }
    ~OuterClip() override { m_pUpdate->release(); }
    void visit() override {
        XDesignClip::Push(0, 0, 300, 600);
        m_pUpdate->visit();
        // Read before Pop, while the outer clip should be the only one left: a depth of 1 means
        // that the layer popped as many clips as it pushed.
        m_nDepthAfter = int(eng::GLStateCache::scissorDepth());
        m_bHasBox = eng::GLStateCache::currentScissor(m_stAfter);
        XDesignClip::Pop();
    }

    UpdateScene* m_pUpdate;
    int m_nDepthAfter = -1;
    bool m_bHasBox = false;
    eng::GLStateCache::ScissorBox m_stAfter{};
};

TEST_F(UpdateScreenLayout, TheWindowClipsInsideTheClipInForceAndGivesItBack) {
    Install(100);
    UpdateScene* layer = UpdateScene::create();
    ASSERT_NE(layer, nullptr);
    OuterClip* outer = new OuterClip(layer);
    m_pLayer->addChild(outer);
    // Gives up the reference from new. The stage's layer took its own in addChild, so the node
    // stays valid for the checks below.
    outer->release();
    Frames(20);
    EXPECT_EQ(outer->m_nDepthAfter, 1);
    ASSERT_TRUE(outer->m_bHasBox);
    EXPECT_EQ(outer->m_stAfter.x, 0);
    EXPECT_EQ(outer->m_stAfter.width, 300);
    // The full window would cover columns 56 to 1014. Cut by the outer clip's 300 columns, it ends
    // at 299, so these two pixels stand on either side of the cut.
    EXPECT_TRUE(Shows(Pixel(299, kWindowRow), kBarColour));
    EXPECT_FALSE(Shows(Pixel(300, kWindowRow), kBarColour)) << "the window stays inside the outer clip";
    // The labels come after the window: still clipped, the percentage shows nowhere.
    int lit = 0;
    // Scans the area around (533, 40), where the percentage would stand. The threshold picks out
    // its white text, since neither the frame nor the background is that bright, and the yellow
    // bar, which would also pass, ends at row 39.
    for (int y = 40; y < 70; ++y)
        for (int x = 500; x < 570; x += 2) lit += Pixel(x, y).r > 150 && Pixel(x, y).g > 150 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

// Objects of a pool handed out now.
template <class T>
uint32_t InUse() {
    const auto* pool = XMemPool<T>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

TEST_F(UpdateScreenLayout, DestructionGivesEveryPieceBack) {
    // Counts are taken before the layer exists and compared as differences, so objects that other
    // code already holds in the pools do not matter.
    const uint32_t sprites = InUse<XSprite>(), batches = InUse<XSpriteBatchNode>();
    const uint32_t frames = InUse<XScale9Sprite>(), windows = InUse<XScreen>();
    Install(100);
    UpdateScene* layer = Show();
    ASSERT_NE(layer, nullptr);
    Frames(2);
    EXPECT_EQ(InUse<XScale9Sprite>(), frames + 1);
    EXPECT_EQ(InUse<XScreen>(), windows + 1);
    eng::LabelTTF* percent = layer->GetPercentLabel();
    // This extra reference keeps the label readable after the layer has gone. The count must then
    // fall by exactly one, the reference the layer's tree held.
    percent->retain();
    const unsigned held = percent->getReferenceCount();
    layer->removeFromParentAndCleanup(true);  // its last reference
    EXPECT_EQ(percent->getReferenceCount(), held - 1);
    percent->release();
    EXPECT_EQ(InUse<XSprite>(), sprites);
    EXPECT_EQ(InUse<XSpriteBatchNode>(), batches);
    EXPECT_EQ(InUse<XScale9Sprite>(), frames);
    EXPECT_EQ(InUse<XScreen>(), windows);
}

}  // namespace
