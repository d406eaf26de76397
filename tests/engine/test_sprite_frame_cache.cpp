// Sheets: the dictionary reader, frames read from property lists built here
// (offsets, rotated frames, source sizes, the three frame forms), sheets that
// lie or are malformed, frames by name and sprites drawn from them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FakePacks.h"
#include "ImageFixtures.h"
#include "SpriteFixtures.h"
#include "engine/io/PlistValue.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/TextureCache.h"
#include "support/LogCapture.h"

namespace {

using eng::PlistValue;
using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::Vec2;
using xtest::Owned;

// Wraps the entries in a root dictionary. Nothing is escaped here or in the helpers below, so a
// name or value must not contain markup characters unless the test wants the reader to see them as
// markup.
std::string plist(const std::string& rootBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + rootBody + "</dict></plist>";
}

std::string key(const std::string& name) { return "<key>" + name + "</key>"; }
std::string text(const std::string& value) { return "<string>" + value + "</string>"; }

// A frame in the "frame"/"offset"/"rotated"/"sourceSize" form.
std::string frame(const std::string& name, const std::string& rect, const std::string& offset = "{0,0}",
                  bool rotated = false, const std::string& sourceSize = "") {
    // Offset and rotation are written every time, even with their defaults. Only the source size
    // can be left out, in which case the reader has to fall back on the rectangle's size;
    // "red.png" relies on that.
    std::string body = key("frame") + text(rect) + key("offset") + text(offset) + key("rotated") +
                       (rotated ? "<true/>" : "<false/>");
    if (!sourceSize.empty()) body += key("sourceSize") + text(sourceSize);
    return key(name) + "<dict>" + body + "</dict>";
}

std::string sheet(const std::string& frames, const std::string& textureName = "sheet.png") {
    std::string meta;
    // An empty texture name drops the whole metadata dictionary, not just the one key, so the
    // reader finds no hint at all about the texture. Otherwise the metadata follows the frames, as
    // the reader has to cope with finding the name last.
    if (!textureName.empty())
        meta = key("metadata") + "<dict>" + key("format") + "<integer>2</integer>" + key("textureFileName") +
               text(textureName) + "</dict>";
    return plist(key("frames") + "<dict>" + frames + "</dict>" + meta);
}

// 8 x 8 texels (rows from the top): red at x 0-3, y 0-3; green at x 4-5, y 0-1;
// a 4 x 2 picture (blue left half, white right half) stored turned a quarter
// clockwise at x 0-1, y 4-7 (blue on top); the rest transparent.
std::string sheetPng() {
    // Zero bytes are transparent black, so everything not painted below stays invisible.
    std::vector<unsigned char> rgba(8 * 8 * 4, 0);
    auto paint = [&rgba](int x0, int y0, int w, int h, const eng::Color4B& c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Four bytes per texel and eight texels per row: (4, 0) starts at byte 16 and (0,
                // 4) at byte 128. There is no range check, so a painted rectangle must stay within
                // 8 x 8.
                unsigned char* p = &rgba[size_t(y * 8 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    };
    paint(0, 0, 4, 4, xtest::kRed);
    paint(4, 0, 2, 2, xtest::kGreen);
    // These two squares form the turned picture: its left half, blue, is on top and its right
    // half, white, is below.
    paint(0, 4, 2, 2, xtest::kBlue);
    paint(0, 6, 2, 2, xtest::kWhite);
    return xtest::asString(xtest::encodeRgbaPng(8, 8, rgba));
}

// One plain frame, one trimmed and one rotated. The rotated rectangle gives the upright size 4 x 2
// but takes up 2 columns and 4 rows, x 0-1 and y 4-7, which just fits the texture's height of 8.
const std::string kGoodFrames = frame("red.png", "{{0,0},{4,4}}") +
                                frame("trim.png", "{{4,0},{2,2}}", "{1,-1}", false, "{6,6}") +
                                frame("turned.png", "{{0,4},{4,2}}", "{0,0}", true, "{4,2}");

class SheetTest : public xtest::SpriteGLTest {
protected:
    // Both caches are installed as the engine's own, so a sprite that looks up a frame or texture
    // by name reaches these members. The picture is in place for every test; each test adds its
    // own property list beside it.
    void SetUp() override {
        xtest::SpriteGLTest::SetUp();
        eng::TextureCache::setInstance(&m_oTextures);
        SpriteFrameCache::setInstance(&m_oFrames);
        m_oPacks.add("ui/sheet.png", sheetPng());
    }
    // The members are destroyed after this runs, so the global pointers are cleared while both
    // caches still exist.
    void TearDown() override {
        SpriteFrameCache::setInstance(nullptr);
        eng::TextureCache::setInstance(nullptr);
    }

    // Members are destroyed in reverse order: the frames go before the cache of the textures they
    // use, and the packs go last.
    xtest::FakePacks m_oPacks;
    eng::TextureCache m_oTextures;
    SpriteFrameCache m_oFrames;
};

TEST(PlistValueTest, GeometryTextFormsReadStrictly) {
    struct Case {
        const char* text;
        bool isRect;
        bool ok;
        float a, b, c, d;
    };
    // The reader allows spaces around every part, signs, exponents and a bare trailing point:
    // "+3e1" is 30 and "4." is 4. It refuses missing numbers or braces, text after the end, a
    // point where a rectangle is wanted, hexadecimal, "nan" and "inf". "1e39" is refused as well,
    // because the largest float is about 3.4e38.
    const Case cases[] = {
        {"{{1,2},{3,4}}", true, true, 1, 2, 3, 4},
        {" { { 1.5 , -2 } , { +3e1 , 4. } } ", true, true, 1.5f, -2, 30, 4},
        {"{7,8}", false, true, 7, 8, 0, 0},
        {"{{1,2},{3}}", true, false, 0, 0, 0, 0},
        {"{{1,2},{3,4}}x", true, false, 0, 0, 0, 0},
        {"{{1,2},{3,4}", true, false, 0, 0, 0, 0},
        {"{1,2}", true, false, 0, 0, 0, 0},
        {"{0x10,2}", false, false, 0, 0, 0, 0},
        {"{nan,2}", false, false, 0, 0, 0, 0},
        {"{inf,2}", false, false, 0, 0, 0, 0},
        {"{1e39,2}", false, false, 0, 0, 0, 0},
        {"{,2}", false, false, 0, 0, 0, 0},
        {"", false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Not const, because the reader takes a pointer to bytes it may write to.
        std::string data = plist(key("v") + text(c.text));
        PlistValue root;
        ASSERT_TRUE(PlistValue::readData(root, reinterpret_cast<unsigned char*>(data.data()), data.size(), "t"));
        const PlistValue* value = root.find("v");
        ASSERT_NE(value, nullptr);
        // Nines occur in no expected value, so a refused text that wrote even one number, or reset
        // the output to zero, would show.
        Rect rect(9, 9, 9, 9);
        Vec2 point(9, 9);
        // A refusal leaves the output as it was.
        if (c.isRect) {
            ASSERT_EQ(value->toRect(rect), c.ok);
            EXPECT_EQ(rect, c.ok ? Rect(c.a, c.b, c.c, c.d) : Rect(9, 9, 9, 9));
        } else {
            ASSERT_EQ(value->toPoint(point), c.ok);
            EXPECT_EQ(point, c.ok ? Vec2(c.a, c.b) : Vec2(9, 9));
        }
    }
}

TEST(PlistValueTest, ValuesKeepTheirKindsAndKeysTheirOrder) {
    // The key "s" comes first and again last, with different texts, to tell access by position
    // from access by name.
    std::string data = plist(key("s") + text("3.5") + key("i") + "<integer>1</integer>" + key("r") +
                             "<real>-2.25</real>" + key("t") + "<true/>" + key("a") + "<array>" + text("x") +
                             "<dict/></array>" + key("s") + text("last"));
    PlistValue root;
    ASSERT_TRUE(PlistValue::readData(root, reinterpret_cast<unsigned char*>(data.data()), data.size(), "t"));
    ASSERT_TRUE(root.isDict());
    // Both entries of the repeated key count: s, i, r, t, a, s.
    ASSERT_EQ(root.size(), 6u);
    EXPECT_EQ(root.keyAt(1), "i");
    EXPECT_EQ(root.find("s")->text(), "last");  // a repeated key: the last one
    float number = 0;
    bool flag = false;
    // Access by position still reaches the first "s", which a search by name hides. Its text "3.5"
    // is read as a number although it was stored as a string.
    EXPECT_TRUE(root.valueAt(0).toFloat(number));
    EXPECT_FLOAT_EQ(number, 3.5f);
    EXPECT_TRUE(root.find("r")->toFloat(number));
    EXPECT_FLOAT_EQ(number, -2.25f);
    // A non-zero integer is accepted as a boolean, but an arbitrary text such as "last" below is
    // refused.
    EXPECT_TRUE(root.find("i")->toBool(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(root.find("t")->toBool(flag));
    EXPECT_FALSE(root.find("s")->toBool(flag));
    ASSERT_TRUE(root.find("a")->isArray());
    EXPECT_EQ(root.find("a")->size(), 2u);
    // An empty dictionary element is still a dictionary, not a missing value.
    EXPECT_TRUE(root.find("a")->valueAt(1).isDict());
    // A value of another kind is treated like an absent one, so callers need a single null check.
    EXPECT_EQ(root.findDict("a"), nullptr);
    EXPECT_EQ(root.find("missing"), nullptr);
}

TEST(PlistValueTest, ReadsTheSameOnManyThreadsAtOnce) {
    xtest::FakePacks packs;
    packs.add("ui/sheet.plist", sheet(kGoodFrames));
    // One slot for each thread, sized before any starts, so the threads write without a lock and
    // the vector never moves beneath them.
    std::vector<size_t> frames(4, 0);
    std::vector<std::thread> threads;
    for (unsigned char t = 0; t < 4; ++t)
        threads.emplace_back([&frames, t] {
            // Three frames in each of 25 rounds make the 75 expected from every thread. A failed
            // read leaves the thread early with a smaller sum, so the one comparison after the
            // joins catches it without any assertion inside a thread.
            for (int round = 0; round < 25; ++round) {
                PlistValue root;
                if (!PlistValue::readFile(root, "ui/sheet.plist", t)) return;
                frames[t] += root.findDict("frames") ? root.findDict("frames")->size() : 0;
            }
        });
    // All threads must have ended before their sums are read and before the packs they read from
    // are destroyed.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(frames, std::vector<size_t>(4, 75));
}

TEST_F(SheetTest, FramesCarryTheirRectOffsetRotationAndSourceSize) {
    m_oPacks.add("ui/sheet.plist", sheet(kGoodFrames));
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    EXPECT_TRUE(m_oFrames.isSheetLoaded("ui/sheet.plist"));
    ASSERT_EQ(m_oFrames.getSpriteFrameCount(), 3u);
    eng::Texture2D* texture = m_oTextures.textureForKey("ui/sheet.png");  // relative to the sheet
    ASSERT_NE(texture, nullptr);

    SpriteFrame* red = m_oFrames.spriteFrameByName("red.png");
    SpriteFrame* trim = m_oFrames.spriteFrameByName("trim.png");
    SpriteFrame* turned = m_oFrames.spriteFrameByName("turned.png");
    // A missing frame ends the test here, before the pointers are used.
    ASSERT_TRUE(red && trim && turned);
    EXPECT_EQ(red->getTexture(), texture);
    // The sheet gives no source size for this frame, so its rectangle's size is taken.
    EXPECT_EQ(red->getOriginalSize(), Size(4, 4));
    EXPECT_EQ(trim->getRect(), Rect(4, 0, 2, 2));
    EXPECT_EQ(trim->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trim->getOriginalSize(), Size(6, 6));
    EXPECT_FALSE(trim->isRotated());
    EXPECT_TRUE(turned->isRotated());
    // Width and height stay as written, in upright order; the rotation flag alone says that the
    // texels lie the other way.
    EXPECT_EQ(turned->getRect(), Rect(0, 4, 4, 2));
    EXPECT_EQ(m_oFrames.spriteFrameByName("nothing.png"), nullptr);

    // Loading again changes nothing.
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    // The same pointer, not merely an equal frame: a sheet already loaded is not read again, so
    // frames held elsewhere stay current.
    EXPECT_EQ(m_oFrames.spriteFrameByName("red.png"), red);
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 3u);
}

TEST_F(SheetTest, SpritesOfFrameNamesDrawTheirFrames) {
    m_oPacks.add("ui/sheet.plist", sheet(kGoodFrames));
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");

    Owned<eng::Sprite> turned(new eng::Sprite());
    ASSERT_TRUE(turned->initWithSpriteFrameName("turned.png"));
    // The content has the upright size, not the 2 x 4 that the picture takes up in the sheet.
    EXPECT_EQ(turned->getContentSize(), Size(4, 2));
    turned->setScale(5.0f);
    turned->setPosition(32.0f, 32.0f);  // 20 x 10 from (22, 27)
    m_gl.clear(xtest::kBlack);
    turned->visit();
    // Upright again, blue is on the left (x 22 to 31) and white on the right (x 32 to 41). Both
    // samples lie well inside their halves.
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(26, 32), xtest::kBlue));
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(38, 32), xtest::kWhite));
    // 20 x 10 pixels, all coloured: the transparent texels next to the picture are not drawn into
    // it.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.r || c.g || c.b; }), 200);

    Owned<eng::Sprite> trim(new eng::Sprite());
    ASSERT_TRUE(trim->initWithSpriteFrameName("trim.png"));
    EXPECT_EQ(trim->getContentSize(), Size(6, 6));
    // Half the trimmed margin is (6 - 2) / 2 = 2 in both directions; adding the centre offset (1,
    // -1) gives (3, 1).
    EXPECT_EQ(trim->getOffsetPosition(), Vec2(3, 1));
    trim->setPosition(32.0f, 32.0f);  // content from (29, 29): the frame at (32, 30)-(34, 32)
    m_gl.clear(xtest::kBlack);
    trim->visit();
    // Drawn at its own size, the 2 x 2 frame covers four pixels.
    EXPECT_EQ(m_gl.countPixels(0, 0, 64, 64, [](const eng::Color4B& c) { return c.g > 200; }), 4);
    EXPECT_TRUE(xtest::rgbNear(m_gl.pixel(32, 30), xtest::kGreen));

    xtest::LogCapture log;
    // An unknown name gives null and a log line that carries the name.
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: no sprite frame named nothing.png"));
}

TEST_F(SheetTest, OtherFrameFormsAndDefaults) {
    // The second form names each property differently, but its values use the same text forms as
    // the first.
    const std::string textureRectForm = key("packed.png") + "<dict>" + key("textureRect") + text("{{4,0},{2,2}}") +
                                        key("spriteOffset") + text("{0,1}") + key("spriteSourceSize") +
                                        text("{2,4}") + key("textureRotated") + "<false/></dict>";
    // The third form keeps plain numbers under separate keys. The vertical offset and the original
    // height are left out on purpose: the first must count as 0 and the second as the frame's own
    // height, which gives the offset (-1, 0) and the size 6 x 4 below.
    const std::string numberForm = key("numbers.png") + "<dict>" + key("x") + "<integer>0</integer>" + key("y") +
                                   "<integer>0</integer>" + key("width") + "<real>4</real>" + key("height") +
                                   "<real>4</real>" + key("offsetX") + "<real>-1</real>" + key("originalWidth") +
                                   "<integer>6</integer>" + "</dict>";
    // The least a frame may hold: a rectangle. Offset, rotation and source size all take their
    // defaults.
    const std::string bare = key("bare.png") + "<dict>" + key("frame") + text("{{0,0},{2,3}}") + "</dict>";
    // All three forms share one sheet, so the reader has to recognise the form for each frame
    // separately and not once for the file.
    m_oPacks.add("ui/forms.plist", sheet(textureRectForm + numberForm + bare));
    m_oFrames.addSpriteFramesWithFile("ui/forms.plist");
    ASSERT_EQ(m_oFrames.getSpriteFrameCount(), 3u);

    SpriteFrame* packed = m_oFrames.spriteFrameByName("packed.png");
    EXPECT_EQ(packed->getRect(), Rect(4, 0, 2, 2));
    EXPECT_EQ(packed->getOffset(), Vec2(0, 1));
    EXPECT_EQ(packed->getOriginalSize(), Size(2, 4));
    SpriteFrame* numbers = m_oFrames.spriteFrameByName("numbers.png");
    EXPECT_EQ(numbers->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(numbers->getOffset(), Vec2(-1, 0));
    EXPECT_EQ(numbers->getOriginalSize(), Size(6, 4));
    SpriteFrame* plain = m_oFrames.spriteFrameByName("bare.png");
    EXPECT_EQ(plain->getOffset(), Vec2(0, 0));
    EXPECT_EQ(plain->getOriginalSize(), Size(2, 3));
    EXPECT_FALSE(plain->isRotated());
}

TEST_F(SheetTest, WithoutTextureNameTheSheetsOwnNameIsTried) {
    // The extra dot shows that only the last extension is replaced: "sheet.v1.plist" leads to
    // "sheet.v1.png", not to "sheet.png", which also exists in the packs.
    m_oPacks.add("ui/sheet.v1.plist", sheet(kGoodFrames, ""));
    m_oPacks.add("ui/sheet.v1.png", sheetPng());
    xtest::LogCapture log;
    m_oFrames.addSpriteFramesWithFile("ui/sheet.v1.plist");
    EXPECT_TRUE(log.contains("SpriteFrameCache: Trying to use file ui/sheet.v1.png as texture"));
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 3u);
    EXPECT_EQ(m_oFrames.spriteFrameByName("red.png")->getTexture(), m_oTextures.textureForKey("ui/sheet.v1.png"));

    PlistValue none;
    // An empty value stands for a sheet without metadata, so the path comes from the sheet's name
    // alone.
    EXPECT_EQ(SpriteFrameCache::textureFilePath(none, "ui/icons.plist"), "ui/icons.png");
    // The dot belongs to the folder, not to the file name. With no extension to replace, ".png" is
    // appended; cutting at the last dot would give "ui.png".
    EXPECT_EQ(SpriteFrameCache::textureFilePath(none, "ui.d/icons"), "ui.d/icons.png");
}

TEST_F(SheetTest, MalformedOrLyingSheetsAreRefusedWhole) {
    std::string deep = text("x");
    // Forty arrays around one string, put below as the value of a frame, exceed the depth that the
    // reader accepts.
    for (int i = 0; i < 40; ++i) deep = "<array>" + deep + "</array>";
    struct Case {
        const char* what;
        std::string data;
        const char* logged;
    };
    // Each case pairs a sheet with a part of the message it must log, so a sheet refused for the
    // wrong reason fails too. The texture is 8 x 8: {{6,6},{4,4}} reaches 10. The rotated
    // {{4,0},{2,6}} would fit as written, but turned it is 6 wide and reaches 4 + 6 = 10. In the
    // mixed sheet "bad" reaches 9, and "good" must then be dropped with it.
    const Case cases[] = {
        {"not XML", "frames {{0,0},{4,4}}", "is not readable XML"},
        {"empty file", "", "no data"},
        {"root not a dictionary", "<plist><array/></plist>", "its root is not <plist><dict>"},
        {"no frames", plist(key("metadata") + "<dict>" + key("textureFileName") + text("sheet.png") + "</dict>"),
         "it has no frames dictionary"},
        {"frame outside the texture", sheet(frame("a", "{{6,6},{4,4}}")), "frame 'a' lies outside its texture"},
        {"rotated frame outside the texture", sheet(frame("a", "{{4,0},{2,6}}", "{0,0}", true)),
         "frame 'a' lies outside its texture"},
        {"negative position", sheet(frame("a", "{{-1,0},{2,2}}")), "frame 'a' has a negative position or size"},
        {"negative source size", sheet(frame("a", "{{0,0},{2,2}}", "{0,0}", false, "{-2,2}")),
         "has a negative position or size"},
        {"short rectangle", sheet(frame("a", "{{1,2},{3}}")), "has a malformed rectangle"},
        {"not a number", sheet(frame("a", "{{nan,0},{1,1}}")), "has a malformed rectangle"},
        {"too large a number", sheet(frame("a", "{{1e39,0},{1,1}}")), "has a malformed rectangle"},
        {"bad offset", sheet(frame("a", "{{0,0},{1,1}}", "{1}")), "has a malformed rectangle"},
        {"frame is a string", sheet(key("a") + text("{{0,0},{1,1}}")), "frame 'a' is not a dictionary"},
        {"frame without rectangle", sheet(key("a") + "<dict>" + key("offset") + text("{0,0}") + "</dict>"),
         "frame 'a' is not a dictionary of a known form"},
        {"number form without height", sheet(key("a") + "<dict>" + key("x") + "<integer>0</integer>" + key("y") +
                                             "<integer>0</integer>" + key("width") + "<integer>1</integer></dict>"),
         "frame 'a' has a malformed number"},
        {"nameless frame", sheet(frame("", "{{0,0},{1,1}}")), "frame '' has no name"},
        {"one good, one bad", sheet(frame("good", "{{0,0},{1,1}}") + frame("bad", "{{0,0},{9,1}}")),
         "frame 'bad' lies outside"},
        {"nested too deep", sheet(key("a") + deep), "nested too deep"},
        {"key without value", plist(key("frames")), "a dictionary entry is not a key and a value"},
        {"unknown element", plist(key("frames") + "<dict>" + key("a") + "<blob/></dict>"), "unknown element"},
        {"missing texture", sheet(frame("a", "{{0,0},{1,1}}"), "nothere.png"),
         "its texture ui/nothere.png could not be loaded"},
        {"texture outside the folder", sheet(frame("a", "{{0,0},{1,1}}"), "../escape.png"),
         "leaves the sheet's folder"},
        {"absolute texture", sheet(frame("a", "{{0,0},{1,1}}"), "/etc/passwd"), "leaves the sheet's folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one path. That works only because a refused sheet is not remembered as
        // loaded; otherwise the later cases would be skipped.
        m_oPacks.add("ui/bad.plist", c.data);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        xtest::LogCapture log;
        m_oFrames.addSpriteFramesWithFile("ui/bad.plist");
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        // The count is zero in the case with one good frame as well: frames enter the cache only
        // when the whole sheet is accepted.
        EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 0u);
        EXPECT_FALSE(m_oFrames.isSheetLoaded("ui/bad.plist"));
    }
    xtest::LogCapture log;
    // Neither a null name nor a missing file throws; both are logged and leave the cache as it
    // was. A missing file gets the same message as one that is not XML.
    m_oFrames.addSpriteFramesWithFile(nullptr);
    m_oFrames.addSpriteFramesWithFile("ui/missing.plist");
    EXPECT_TRUE(log.contains("plist filename should not be NULL"));
    EXPECT_TRUE(log.contains("Plist(ui/missing.plist) is not readable XML"));
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 0u);
}

TEST_F(SheetTest, FramesGoByNameSheetTextureOrDisuse) {
    m_oPacks.add("ui/sheet.plist", sheet(kGoodFrames));
    // This sheet uses the same texture as the first. One of its names is already taken and one is
    // new, so the count goes from 3 to 4, not to 5.
    m_oPacks.add("ui/more.plist", sheet(frame("red.png", "{{4,0},{2,2}}") + frame("extra.png", "{{0,0},{1,1}}")));
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    Owned<SpriteFrame> oldRed(m_oFrames.spriteFrameByName("red.png"));
    // The cache only lends the pointer, while the owner releases a reference at its end. The extra
    // reference balances that and keeps the frame alive once the cache replaces it.
    oldRed->retain();
    m_oFrames.addSpriteFramesWithFile("ui/more.plist");  // a later sheet's frame of the same name wins
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 4u);
    EXPECT_EQ(m_oFrames.spriteFrameByName("red.png")->getRect(), Rect(4, 0, 2, 2));
    EXPECT_EQ(oldRed->getReferenceCount(), 1u);  // only the test holds the replaced one

    Owned<eng::Sprite> user(new eng::Sprite());
    // A sprite made from a frame keeps the texture but not the frame, so "trim.png" still counts
    // as unused below.
    ASSERT_TRUE(user->initWithSpriteFrameName("trim.png"));
    Owned<SpriteFrame> held(m_oFrames.spriteFrameByName("turned.png"));
    held->retain();
    m_oFrames.removeUnusedSpriteFrames();  // only "turned.png" is held beyond the cache
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 1u);
    EXPECT_NE(m_oFrames.spriteFrameByName("turned.png"), nullptr);
    // Losing some of its frames makes the cache forget the sheet. If it still counted as loaded,
    // the next call would do nothing and the frames would stay missing.
    EXPECT_FALSE(m_oFrames.isSheetLoaded("ui/sheet.plist"));  // so it loads again
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    // "red.png" and "trim.png" return and "turned.png" is there once; "extra.png" came from the
    // other sheet and stays away.
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 3u);

    m_oFrames.removeSpriteFrameByName("red.png");
    EXPECT_EQ(m_oFrames.spriteFrameByName("red.png"), nullptr);
    // One frame of the sheet is already gone by name; removing by file takes the other two and
    // does not mind the gap.
    m_oFrames.removeSpriteFramesFromFile("ui/sheet.plist");
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 0u);
    EXPECT_FALSE(m_oFrames.isSheetLoaded("ui/sheet.plist"));
    // Loading works again since the removal also forgot the sheet. This fills the cache for the
    // removal by texture.
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    m_oFrames.removeSpriteFramesFromTexture(m_oTextures.textureForKey("ui/sheet.png"));
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 0u);
    EXPECT_EQ(user->getTexture(), m_oTextures.textureForKey("ui/sheet.png"));  // the sprite keeps its texture
}

TEST_F(SheetTest, InstalledCacheIsTheEnginesUntilItGoes) {
    // Installed by the fixture's set-up.
    EXPECT_EQ(SpriteFrameCache::getInstance(), &m_oFrames);
    {
        // The inner scope destroys this cache while it is still the installed one.
        SpriteFrameCache other;
        SpriteFrameCache::setInstance(&other);
        EXPECT_EQ(SpriteFrameCache::getInstance(), &other);
    }
    SpriteFrameCache* own = SpriteFrameCache::getInstance();  // the destroyed one uninstalled itself
    // The earlier cache does not come back: installing replaces the pointer and keeps no stack.
    // With none installed, the engine supplies one of its own and returns the same one on the next
    // call.
    EXPECT_NE(own, &m_oFrames);
    EXPECT_EQ(SpriteFrameCache::getInstance(), own);
}

}  // namespace
