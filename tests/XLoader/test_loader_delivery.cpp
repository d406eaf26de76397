// Delivery on the GL thread: the budget rule, the idle release of unshown
// textures, and the rebuilding of textures after a GL context loss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LoaderStage.h"
#include "XRender/XTextureCache.h"
#include "engine/io/Image.h"
#include "engine/gl/Texture2D.h"
#include "platform/ManualClock.h"
#include "support/LogCapture.h"

namespace {

using namespace xtest;

// The tests share the loader's static counters and the texture cache with the rest of the process,
// so they compare against readings taken just before the step under test, not against fixed
// totals.
class LoaderDelivery : public LoaderStage {
protected:
    // A red picture of the test's folder requested, delivered and shown by `who`.
    unsigned short ShowRed(Viewer& who, const std::string& name) {
        const unsigned short slot = Request(who, WritePng(name, SolidImage(2, 2, kRed)));
        Deliver(1);
        // The helper returns a value, so gtest's fatal ASSERT macros can't be used in it. A miss
        // is only recorded here, and callers assert m_pShown themselves before they dereference
        // it.
        EXPECT_NE(who.m_pShown, nullptr) << name;
        return slot;
    }
};

eng::TextureCache& Cache() { return *XSingleton<XTextureCache>::InstancePtr(); }

TEST_F(LoaderDelivery, StepsRunWhileTheRunningSumOfElapsedTimesStaysBelowTheBudget) {
    plat::ManualClock clock;
    // Declared after the clock it installs, so it is destroyed first and the installed clock
    // outlives its use.
    plat::ScopedClock scoped(clock);
    const std::string path = WritePng("budget.png", SolidImage(1, 1, kRed));
    Requester who;
    // The hook is the only thing in this test that moves the clock, so elapsed time in a frame
    // equals the number of completions run in it.
    who.m_fnHook = [&](long) { clock.advanceMillis(1); };  // every completion takes 1 ms
    unsigned short slot = 0;
    for (int i = 0; i < 10; ++i) slot = Request(who, path);
    // Ten requests for one path join into one decode. One finished resource is therefore enough to
    // wait for, with ten completions still to run one step at a time.
    ASSERT_TRUE(WaitDone(1));

    // After the k-th step the sum is 1 + 2 + ... + k ms: 1, 3, 6, 10 reaches 9.5 ms.
    loader().UpdateCallback(0.0095f);
    // The sum is compared after a step has run: after three steps it is 6 ms, below 9.5, so a
    // fourth runs and brings it to 10.
    EXPECT_EQ(who.m_aCalls.size(), 4u);
    loader().UpdateCallback(0.0095f);
    EXPECT_EQ(who.m_aCalls.size(), 8u);
    // Eight of the ten completions have run. The resource stays LOADED until a step finds no
    // completion left, not until the last one is called.
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_LOADED);
    // Two completions (1, 3 ms) and the step that finds none left (still 2 ms
    // elapsed: 5 ms) empty the list before the budget is reached.
    loader().UpdateCallback(0.0095f);
    EXPECT_EQ(who.m_aCalls.size(), 10u);
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_DELIVERED);
    EXPECT_EQ(loader().m_lstDelivery.m_dwCount, 0u);
    Res(slot)->DropImage();
}

TEST_F(LoaderDelivery, BudgetOfZeroOrLessRunsOneStepPerFrameAndKCallbacksTakeKPlusOneSteps) {
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string path = WritePng("zero.png", SolidImage(1, 1, kRed));
    Requester who;
    unsigned short slot = 0;
    for (int i = 0; i < 3; ++i) slot = Request(who, path);
    ASSERT_TRUE(WaitDone(1));
    // Read after the decode has finished, because this counter moves on delivery. It rises by one
    // for the resource, not by three for its requests.
    const uint32_t loaded = XResLoader::_dwLoaded;

    // The clock stands still, so the elapsed sum stays 0 after a step. 0 is not below 0 or -1, so
    // each frame ends after the one step it had already run.
    const float budgets[] = {0.0f, -1.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        loader().UpdateCallback(budgets[i]);
        EXPECT_EQ(who.m_aCalls.size(), i + 1);
    }
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_LOADED);
    loader().UpdateCallback(0.0f);  // the fourth step removes it
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_DELIVERED);
    EXPECT_EQ(XResLoader::_dwLoaded, loaded + 1);
    EXPECT_EQ(who.m_aCalls, (std::vector<long>{slot, slot, slot}));
    Res(slot)->DropImage();
}

TEST_F(LoaderDelivery, IdleFrameDropsAnUnshownTextureAndTheNextRequestDecodesAgainUnderTheSameSlot) {
    const std::string path = WritePng("idle.png", SolidImage(2, 2, kRed));
    Viewer first;
    const unsigned short slot = Request(first, path);
    Deliver(1);
    XResPNG* res = Res(slot);
    ASSERT_NE(first.m_pShown, nullptr);
    // Counted while the texture is in the cache, so its release must show as exactly one fewer.
    const size_t cached = Cache().getTextureCount();

    IdleFrame();  // still shown: kept
    EXPECT_EQ(res->GetState(), XResType::STATE_DELIVERED);
    EXPECT_EQ(res->m_pTexture, first.m_pShown);
    Cache().removeUnusedTextures();  // the cache alone never drops a resource's texture
    EXPECT_EQ(Cache().textureForKey(path.c_str()), res->m_pTexture);

    // With no viewer left the texture still survives the cache's own sweep, because the resource
    // keeps it. It goes in the idle frame, which also clears the resource's pointer and the cache
    // entry.
    first.Hide();
    Cache().removeUnusedTextures();
    EXPECT_EQ(Cache().textureForKey(path.c_str()), res->m_pTexture);
    IdleFrame();
    EXPECT_EQ(res->GetState(), XResType::STATE_RELEASED);
    EXPECT_EQ(res->m_pTexture, nullptr);
    EXPECT_EQ(Cache().textureForKey(path.c_str()), nullptr);
    EXPECT_EQ(Cache().getTextureCount(), cached - 1);

    // The same path now holds another colour, so green at the end can only come from a fresh
    // decode, not from a texture that was kept.
    WritePng("idle.png", SolidImage(2, 2, kGreen));
    // Both counters are read before the request, since the worker may start decoding as soon as it
    // is queued.
    const uint32_t decodes = eng::Image::getDataAllocations(), total = XResLoader::_dwTotal;
    Viewer again;
    EXPECT_EQ(Request(again, path), slot);
    // The state is copied once because the worker can change it between the two comparisons below.
    // Reading it twice could miss both values.
    const uint8_t state = res->GetState();  // queued again; the worker may have decoded it already
    EXPECT_TRUE(state == XResType::STATE_QUEUED || state == XResType::STATE_LOADED) << int(state);
    EXPECT_NE(res->m_pTexture, nullptr);
    EXPECT_EQ(XResLoader::_dwTotal, total + 1);
    Deliver(1);
    EXPECT_EQ(eng::Image::getDataAllocations(), decodes + 1);
    ASSERT_NE(again.m_pShown, nullptr);
    EXPECT_TRUE(xtest::rgbNear(DrawnColour(*again.m_pShown), eng::Color4B(0, 255, 0, 255)));
}

TEST_F(LoaderDelivery, ContextLossRefillsTheSameTextureObjectOnce) {
    Viewer who;
    const unsigned short slot = ShowRed(who, "lost.png");
    const std::string path = Path("lost.png");
    XTexture2D* texture = who.m_pShown;
    ASSERT_NE(texture, nullptr);
    // The baseline for the reload's extra reference: one more while the reload is queued, back to
    // this number once it has been delivered.
    const uint32_t refs = texture->getReferenceCount();
    const uint32_t reTotal = XResLoader::_dwReTotal, reloaded = XResLoader::_dwReloaded;

    WritePng("lost.png", SolidImage(2, 2, kGreen));  // shows that the file is read again
    eng::Texture2D::contextLost();
    loader().Reload();
    EXPECT_EQ(XResLoader::_dwReTotal, reTotal + 1);
    // 255 marks a reload under way. The mark is set on the texture when it is queued, and it makes
    // the second Reload below pass this texture over.
    EXPECT_EQ(texture->m_byReloading, 255);
    EXPECT_EQ(texture->getReferenceCount(), refs + 1);  // held for the reload
    loader().Reload();  // already reloading: not queued twice
    EXPECT_EQ(XResLoader::_dwReTotal, reTotal + 1);

    // Two calls to Reload leave a single completion to wait for, because the second queued
    // nothing.
    Deliver(1);
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_EQ(texture->m_byReloading, 0);
    EXPECT_EQ(texture->getReferenceCount(), refs);
    // Whoever holds the texture pointer can keep it: the pixels are replaced inside the same
    // object, and the resource ends in the DELIVERED state it had before.
    EXPECT_EQ(Res(slot)->m_pTexture, texture);
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_DELIVERED);
    EXPECT_TRUE(xtest::rgbNear(DrawnColour(*texture), eng::Color4B(0, 255, 0, 255)));
}

TEST_F(LoaderDelivery, ContextLossLeavesReleasedAndFailedResourcesAlone) {
    Viewer shown, failed;
    const unsigned short released = Request(shown, WritePng("gone.png", SolidImage(1, 1, kRed)));
    const unsigned short missing = Request(failed, Path("none.png"));
    // A failed decode completes too, so both requests count towards the two deliveries.
    Deliver(2);
    // Hiding comes before the idle frame, since a texture still shown would be kept and the
    // resource would not reach RELEASED.
    shown.Hide();
    IdleFrame();
    ASSERT_EQ(Res(released)->GetState(), XResType::STATE_RELEASED);
    ASSERT_EQ(Res(missing)->GetState(), XResType::STATE_FAILED);
    const uint32_t reTotal = XResLoader::_dwReTotal;

    eng::Texture2D::contextLost();
    loader().Reload();
    EXPECT_EQ(XResLoader::_dwReTotal, reTotal);  // a failed reload would never complete
    // The pending list is shared with the worker, so its lock is held while reading it. The
    // counter shows that nothing was counted, the empty list that nothing was queued.
    std::lock_guard<ZUNP::XThreadLock> guard(loader().m_stPendingLock);
    EXPECT_EQ(loader().m_lstPending.m_pHead, nullptr);
}

// A reload whose file has gone ends all the same: the rebuild's progress
// reaches its total, the texture is dropped once unshown, and a later context
// loss reloads it again.
TEST_F(LoaderDelivery, FailedReloadLeavesTheTextureFreeToBeReloadedAgainOrDropped) {
    xtest::LogCapture log;
    Viewer who;
    const unsigned short slot = ShowRed(who, "vanish.png");
    ASSERT_NE(who.m_pShown, nullptr);
    XTexture2D& texture = *who.m_pShown;
    const uint32_t refs = texture.getReferenceCount(), reTotal = XResLoader::_dwReTotal;
    const uint32_t reloaded = XResLoader::_dwReloaded;

    // The file must be gone before Reload queues the work, as the worker may open it at once.
    std::filesystem::remove(Path("vanish.png"));
    eng::Texture2D::contextLost();
    loader().Reload();
    Deliver(1);
    EXPECT_TRUE(log.contains("[ERROR]XTexture2D::ResHandle load res failed."));
    // Compares the growth of both counters: a failed reload counts as finished, or the progress
    // would stay one short of its total for good.
    EXPECT_EQ(XResLoader::_dwReloaded - reloaded, XResLoader::_dwReTotal - reTotal);
    EXPECT_EQ(texture.m_byReloading, 0);
    EXPECT_EQ(texture.getReferenceCount(), refs);

    // With the file back, a second loss must queue the texture again. That works only if the
    // failure cleared the reload mark, and the total then stands two above the start.
    WritePng("vanish.png", SolidImage(2, 2, kGreen));
    eng::Texture2D::contextLost();
    loader().Reload();
    EXPECT_EQ(XResLoader::_dwReTotal, reTotal + 2);
    Deliver(1);
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 2);
    EXPECT_TRUE(xtest::rgbNear(DrawnColour(texture), eng::Color4B(0, 255, 0, 255)));

    // A third loss fails again just before the texture is hidden, so the idle release is tested
    // right after a failure, when a reference left behind would still count.
    std::filesystem::remove(Path("vanish.png"));
    eng::Texture2D::contextLost();
    loader().Reload();
    Deliver(1);
    who.Hide();
    IdleFrame();
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_RELEASED);
    EXPECT_EQ(Res(slot)->m_pTexture, nullptr);
}

TEST_F(LoaderDelivery, FailedReloadOfARegisteredTextureIsLoggedAndGivesBackItsHold) {
    xtest::LogCapture log;
    const std::string path = WritePng("syncgone.png", SolidImage(2, 2, kRed));
    eng::Texture2D* texture = Cache().addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    // This texture was loaded directly through the cache and has no resource in the loader. The
    // record made here carries its name and reload mark, so a context loss can refill it.
    XSprCallback* record = loader().RegSpr(path.c_str(), texture);
    ASSERT_NE(record, nullptr);
    // Taken after registration, so that a reference held by the record is part of the baseline and
    // only the reload's own hold shows as a difference.
    const uint32_t refs = texture->getReferenceCount();
    const uint32_t reloaded = XResLoader::_dwReloaded;

    std::filesystem::remove(path);
    eng::Texture2D::contextLost();
    loader().Reload();
    EXPECT_EQ(record->m_byReloading, 255);
    Deliver(1);
    EXPECT_TRUE(log.contains("[ERROR]XSprCallback::ResHandle load res failed."));
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_EQ(record->m_byReloading, 0);
    EXPECT_EQ(texture->getReferenceCount(), refs);
    loader().DelSpr(record);
    Cache().removeTextureForKey(path.c_str());
}

// Direct calls: arguments that are no reload's outcome change nothing; a
// decoded outcome that cannot refill the texture ends the reload, logged.
TEST_F(LoaderDelivery, RegisteredTextureCallbackEndsTheReloadOnlyWithItsOutcome) {
    const char* const failed = "[ERROR]XSprCallback::ResHandle load res failed.";
    const std::string path = WritePng("direct.png", SolidImage(2, 2, kRed));
    eng::Texture2D* texture = Cache().addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    XSprCallback* record = loader().RegSpr(path.c_str(), texture);
    ASSERT_NE(record, nullptr);
    // The resource is taken straight from the pool and not queued, so the worker doesn't touch it
    // and the test alone sets its state.
    XResPNG* png = XMemPool<XResPNG>::TakeFromPool();
    ASSERT_NE(png, nullptr);
    png->m_byType = XResType::TYPE_RELOAD;
    const uint32_t refs = texture->getReferenceCount();

    // The callback receives a resource's address as a long, with 0 for none. Ending the reload and
    // logging are separate outcomes: no resource is logged but ends nothing, and a queued one does
    // neither.
    struct Case {
        const char* what;
        long res;
        uint8_t state;
        bool emptyImage;
        bool ends;
        bool logged;
    } cases[] = {
        {"no resource", 0, 0, false, false, true},
        {"queued, not decoded", long(png), XResType::STATE_QUEUED, false, false, false},
        {"failed decode", long(png), XResType::STATE_FAILED, false, true, true},
        {"image that does not upload", long(png), XResType::STATE_LOADED, true, true, true},
    };
    for (const Case& c : cases) {
        texture->retain();  // as Reload does when it queues
        record->m_byReloading = 255;
        const uint32_t reloaded = XResLoader::_dwReloaded;
        png->SetState(c.state);
        // An image without pixel data gets past the LOADED check but can't fill the texture, so
        // this case reaches the failure after decoding rather than the failed decode.
        if (c.emptyImage) png->m_pImage = new eng::Image;
        xtest::LogCapture log;
        record->ResHandle(c.res);
        EXPECT_EQ(log.contains(failed), c.logged) << c.what;
        EXPECT_EQ(record->m_byReloading, c.ends ? 0 : 255) << c.what;
        EXPECT_EQ(texture->getReferenceCount(), c.ends ? refs : refs + 1) << c.what;
        EXPECT_EQ(XResLoader::_dwReloaded, reloaded + (c.ends ? 1 : 0)) << c.what;
        // A case that ends nothing leaves the mark and the extra reference in place. They are
        // undone by hand so that the next case starts from refs again.
        if (!c.ends) {
            record->m_byReloading = 0;
            texture->release();
        }
    }
    XMemPool<XResPNG>::ReleaseToPool(png, __FILE__, __LINE__);
    loader().DelSpr(record);
    Cache().removeTextureForKey(path.c_str());
}

TEST(LoaderProcess, RegistrationPastTheReloadIndexIsLogged) {
    // The threadsafe style runs the statement in a freshly started process, so filling the reload
    // index there leaves this process's loader untouched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            XResLoader& loader = *XResLoader::Instance();
            eng::Texture2D* texture = new eng::Texture2D;
            bool quiet = true;
            int names = 0;
            for (; loader.m_hshSpr.GetFreeCount() > 0; ++names) {
                xtest::LogCapture log;
                // One texture serves all the registrations, since each different name takes its
                // own place in the index. The loop ends when the index is full, and the exit code
                // then checks that this took 256 names.
                loader.RegSpr(("t" + std::to_string(names) + ".png").c_str(), texture);
                quiet = quiet && log.lines().empty();
            }
            xtest::LogCapture log;
            XSprCallback* past = loader.RegSpr("past.png", texture);
            const bool logged = log.contains("RegSpr: past.png is not rebuilt after a context loss");
            std::_Exit(names == 256 && quiet && past && logged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LoaderDelivery, RegisteredTextureIsRefilledAndItsRecordOutlivesItsLastRegistrationUntilThen) {
    xtest::LogCapture log;
    const std::string path = WritePng("sync.png", SolidImage(2, 2, kRed));
    eng::Texture2D* texture = Cache().addImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    // This reference also keeps the object alive after its cache entry is removed, so the last
    // count can still be read.
    texture->retain();  // the sprite's hold
    auto* pool = XMemPool<XSprCallback>::GetMemPoolInst();
    const uint32_t free = pool->GetFreeCount();

    EXPECT_EQ(loader().RegSpr(nullptr, texture), nullptr);
    EXPECT_EQ(loader().RegSpr(path.c_str(), nullptr), nullptr);
    EXPECT_TRUE(log.contains("RegSpr no name"));
    XSprCallback* record = loader().RegSpr(path.c_str(), texture);
    ASSERT_NE(record, nullptr);
    // Registering the same name again raises the record's count to 2 and takes nothing more from
    // the pool. The DelSpr below brings it back to 1.
    EXPECT_EQ(loader().RegSpr(path.c_str(), texture), record);  // a second sprite of the file
    EXPECT_EQ(record->m_dwRef, 2u);
    EXPECT_EQ(pool->GetFreeCount(), free - 1);
    loader().DelSpr(record);
    EXPECT_EQ(record->m_dwRef, 1u);
    loader().DelSpr(nullptr);

    WritePng("sync.png", SolidImage(2, 2, kGreen));
    const uint32_t reTotal = XResLoader::_dwReTotal, reloaded = XResLoader::_dwReloaded;
    eng::Texture2D::contextLost();
    loader().Reload();
    EXPECT_EQ(XResLoader::_dwReTotal, reTotal + 1);
    EXPECT_EQ(record->m_byReloading, 255);
    // The count drops to 0, but the queued reload still needs the record, so it stays in the index
    // and out of the pool. Completions run only in Deliver, so the reload can't have ended before
    // this call.
    loader().DelSpr(record);  // the last sprite goes while the reload is queued
    EXPECT_EQ(pool->GetFreeCount(), free - 1);
    ASSERT_NE(loader().m_hshSpr.Find(path.c_str()), nullptr);

    Deliver(1);
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_EQ(pool->GetFreeCount(), free);  // freed by its completion
    EXPECT_EQ(loader().m_hshSpr.Find(path.c_str()), nullptr);
    EXPECT_TRUE(xtest::rgbNear(DrawnColour(*texture), eng::Color4B(0, 255, 0, 255)));
    Cache().removeTextureForKey(path.c_str());
    EXPECT_EQ(texture->getReferenceCount(), 1u);  // the record gave its reference back
    // The record and the cache have given up their references, so the remaining one is the test's
    // own and this call destroys the texture.
    texture->release();
}

}  // namespace
