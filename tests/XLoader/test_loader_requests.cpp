// Requests: slots at once, decoding on the worker, completions on the GL
// thread, joined and repeated requests, refusals, failures that stay failed,
// the counters and the director's wiring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "LoaderStage.h"
#include "XRender/XDirector.h"
#include "XRender/XTextureCache.h"
#include "engine/io/Image.h"
#include "support/LogCapture.h"

namespace {

using namespace xtest;

using LoaderRequest = LoaderStage;

TEST_F(LoaderRequest, RequestReturnsItsSlotAtOnceAndCompletesOnTheGLThreadInALaterFrame) {
    const std::string path = WritePng("a.png", SolidImage(4, 2, kRed));
    Requester who;
    const uint32_t total = XResLoader::_dwTotal, loaded = XResLoader::_dwLoaded;

    const unsigned short slot = Request(who, path);
    // A slot below MAX_RES means that the request was accepted, as a refusal returns NO_SLOT. It
    // is asserted because the slot is used as an index next.
    ASSERT_LT(slot, XResLoader::MAX_RES);
    XResPNG* res = Res(slot);
    ASSERT_NE(res, nullptr);
    EXPECT_NE(res->m_pTexture, nullptr);  // the texture object exists from the request on
    EXPECT_STREQ(res->m_szName, path.c_str());
    EXPECT_EQ(res->m_dwSlot, slot);
    // Holds even if the worker has already decoded the file: a finished decode waits for
    // UpdateCallback and does not call the requester itself.
    EXPECT_TRUE(who.m_aCalls.empty());
    EXPECT_EQ(XResLoader::_dwTotal, total + 1);

    ASSERT_TRUE(WaitDone(1));
    // The worker sets LOADED and leaves the image with the resource. It doesn't move on to
    // DELIVERED until the completions have run.
    EXPECT_EQ(res->GetState(), XResType::STATE_LOADED);
    ASSERT_NE(res->m_pImage, nullptr);
    EXPECT_EQ(res->m_pImage->getWidth(), 4);
    EXPECT_TRUE(who.m_aCalls.empty());  // only UpdateCallback calls back

    loader().UpdateCallback(1.0f);
    ASSERT_EQ(who.m_aCalls.size(), 1u);
    EXPECT_EQ(who.m_aCalls[0], slot);
    // The test's own thread plays the GL thread, so a matching id proves that the worker did not
    // make the call.
    EXPECT_EQ(who.m_aThreads[0], std::this_thread::get_id());
    EXPECT_EQ(res->GetState(), XResType::STATE_DELIVERED);
    EXPECT_EQ(XResLoader::_dwLoaded, loaded + 1);
    res->DropImage();  // nobody uploaded it
}

TEST_F(LoaderRequest, TwoRequestsInOneFrameShareOneDecodeAndOneSlotAndAreCalledInOrder) {
    const std::string path = WritePng("b.png", SolidImage(8, 8, kRed));
    std::vector<int> order;
    Viewer first, second;
    Requester third;
    third.m_fnHook = [&](long) { order.push_back(3); };
    const uint32_t decodes = eng::Image::getDataAllocations();

    const unsigned short slot = Request(first, path);
    EXPECT_EQ(Request(second, path), slot);
    EXPECT_EQ(Request(third, path), slot);
    // Three requests but one finished decode, so one delivery is waited for and it serves all
    // three.
    Deliver(1);

    EXPECT_EQ(eng::Image::getDataAllocations(), decodes + 1);
    EXPECT_EQ(first.m_nCalls, 1);
    EXPECT_EQ(second.m_nCalls, 1);
    ASSERT_EQ(third.m_aCalls.size(), 1u);
    EXPECT_EQ(third.m_aCalls[0], slot);
    // The first completion uploaded; the others found the texture filled.
    EXPECT_EQ(first.m_pShown, second.m_pShown);
    ASSERT_NE(first.m_pShown, nullptr);
    EXPECT_EQ(first.m_pShown->getPixelsWide(), 8u);
    // The upload by the first completion consumed the decoded image. The later ones must therefore
    // use the texture and not expect pixels.
    EXPECT_EQ(Res(slot)->m_pImage, nullptr);
    EXPECT_EQ(XSingleton<XTextureCache>::InstancePtr()->textureForKey(path.c_str()), first.m_pShown);
}

TEST_F(LoaderRequest, RequestForADeliveredResourceIsDeliveredAgainWithoutDecoding) {
    const std::string path = WritePng("c.png", SolidImage(2, 2, kRed));
    Viewer first, later;
    const unsigned short slot = Request(first, path);
    Deliver(1);
    const uint32_t decodes = eng::Image::getDataAllocations();
    const uint32_t total = XResLoader::_dwTotal, loaded = XResLoader::_dwLoaded;

    EXPECT_EQ(Request(later, path), slot);
    // A delivered resource goes straight back to LOADED, without being queued for the worker, yet
    // the request still adds one to the total.
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_LOADED);
    EXPECT_EQ(XResLoader::_dwTotal, total + 1);
    EXPECT_EQ(later.m_nCalls, 0);

    // There is no wait for the worker here, because nothing was decoded: the completion is ready
    // for the next frame.
    loader().UpdateCallback(1.0f);
    EXPECT_EQ(later.m_nCalls, 1);
    EXPECT_EQ(later.m_pShown, first.m_pShown);
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_DELIVERED);
    EXPECT_EQ(XResLoader::_dwLoaded, loaded + 1);
    EXPECT_EQ(eng::Image::getDataAllocations(), decodes);
}

TEST_F(LoaderRequest, FailedLoadCompletesWithItsFailureAndStaysFailed) {
    xtest::LogCapture log;
    const std::string path = Path("missing.png");
    Viewer who;
    const unsigned short slot = Request(who, path);
    ASSERT_LT(slot, XResLoader::MAX_RES);
    Deliver(1);

    EXPECT_EQ(who.m_nCalls, 1);  // the completion still runs, and finds nothing
    EXPECT_EQ(who.m_nUploaded, 0);
    EXPECT_EQ(who.m_pShown, nullptr);
    EXPECT_TRUE(log.contains("can not load " + path));
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_FAILED);

    // Cleared so that the checks below see only what the second request writes, not the first
    // one's load error.
    log.clear();
    Requester again;
    // The first request got a slot because the failure was not known yet. Now the resource is
    // FAILED, so the same name is refused at once and its requester is not called.
    EXPECT_EQ(Request(again, path), XResLoader::NO_SLOT);
    EXPECT_TRUE(log.contains("AddResLoad error 3"));
    EXPECT_TRUE(log.contains("XResLoader::AddResLoad failed:[0]" + path));
    IdleFrame();
    EXPECT_FALSE(log.contains("can not load"));  // the file is not tried again
    EXPECT_TRUE(again.m_aCalls.empty());
}

TEST_F(LoaderRequest, RefusedRequestsLogTheirReasonAndReturnNoSlot) {
    Requester who;
    const std::string path = Path("refused.png");
    // NAME_SIZE characters leave no room for the terminator, so this is the shortest name that is
    // too long.
    const std::string longName(XResType::NAME_SIZE, 'n');
    // A null line means that the refusal must be silent, as for type 1. A null name has its own
    // message, and the summary line with type and name is not checked for it.
    struct Case {
        unsigned char type;
        XEventObj* obj;
        XEventFunc fn;
        const char* name;
        const char* line;
    } cases[] = {
        {0, &who, xevent_selector(Requester::OnLoaded), nullptr, "AddResLoaded no name"},
        {1, &who, xevent_selector(Requester::OnLoaded), path.c_str(), nullptr},
        {0, nullptr, xevent_selector(Requester::OnLoaded), path.c_str(), "AddResLoad error 1"},
        {4, &who, xevent_selector(Requester::OnLoaded), path.c_str(), "AddResLoad error 1"},
        {0, &who, nullptr, path.c_str(), "AddResLoad error 1"},
        {0, &who, xevent_selector(Requester::OnLoaded), longName.c_str(), "AddResLoad error 5"},
    };
    const uint16_t slots = loader().m_wResNum;
    const uint32_t total = XResLoader::_dwTotal;
    for (const Case& c : cases) {
        xtest::LogCapture log;
        EXPECT_EQ(loader().AddResLoad(c.type, c.obj, c.fn, c.name), XResLoader::NO_SLOT) << int(c.type);
        if (!c.line) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        if (c.name) {
            EXPECT_TRUE(log.contains("XResLoader::AddResLoad failed:[" + std::to_string(c.type) + "]"));
        }
    }
    {
        // A type whose functions are not plugged in (the worker is idle: nothing is queued).
        xtest::LogCapture log;
        // The function table is shared by the whole process, so the entry is copied and put back
        // right after the request, before anything is checked.
        const XResType::XResFuncs plugged = XResType::m_afnType[0];
        XResType::m_afnType[0].Load = nullptr;
        EXPECT_EQ(Request(who, path), XResLoader::NO_SLOT);
        XResType::m_afnType[0] = plugged;
        EXPECT_TRUE(log.contains("AddResLoad error 2"));
    }
    // A refusal must leave no trace: no slot used, nothing added to the total, and no completion
    // in a later frame.
    EXPECT_EQ(loader().m_wResNum, slots);
    EXPECT_EQ(XResLoader::_dwTotal, total);
    IdleFrame();
    EXPECT_TRUE(who.m_aCalls.empty());
}

// The file exists (in nested folders: a folder name holds at most 255 bytes),
// so the second request joins the first however far the worker has got; and
// the decode shows that the whole name reached the file.
TEST_F(LoaderRequest, NameOfTheLongestLengthIsKeptWithItsTerminator) {
    // The length of the full path without its extension. Were NAME_SIZE 512 and the test folder 30
    // characters long, this would be 507. Two folders of 201 characters, slash included, leave 507
    // - 31 - 402 = 74 for the file name, and the path comes to 511.
    const size_t stem = XResType::NAME_SIZE - 1 - std::strlen(".png");
    std::string folders;
    while (stem - (m_szDir.size() + 1 + folders.size()) > 200) folders += std::string(200, 'd') + "/";
    std::error_code error;
    std::filesystem::create_directories(Path(folders), error);
    // The folder itself is checked, not the result of create_directories, which is also false when
    // the folders already exist.
    ASSERT_TRUE(std::filesystem::is_directory(Path(folders))) << error.message();
    std::string relative = folders;
    // The loop stops with at most 200 characters left, so the file name with its extension stays
    // within the 255-byte limit. It takes 201 only while more than 200 remain, so the unsigned
    // difference can't wrap.
    relative.append(stem - m_szDir.size() - 1 - folders.size(), 'x').append(".png");
    const std::string name = WritePng(relative, SolidImage(3, 1, kRed));
    ASSERT_EQ(name.size(), XResType::NAME_SIZE - 1);

    Requester who;
    const unsigned short slot = Request(who, name);
    ASSERT_LT(slot, XResLoader::MAX_RES);
    EXPECT_STREQ(Res(slot)->m_szName, name.c_str());
    EXPECT_EQ(Request(who, name), slot);  // the index holds the whole name
    Deliver(1);
    EXPECT_EQ(who.m_aCalls, (std::vector<long>{slot, slot}));
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_DELIVERED);
    ASSERT_NE(Res(slot)->m_pImage, nullptr);
    EXPECT_EQ(Res(slot)->m_pImage->getWidth(), 3);
    Res(slot)->DropImage();
}

TEST(LoaderProcess, CountersStartAtOneAndTheDirectorStartsTheWorker) {
    // The counters only have their starting values in a process where no request was made. The
    // threadsafe style starts a new one, and they are read there before the director is created.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool fresh = XResLoader::_dwTotal == 1 && XResLoader::_dwLoaded == 1 &&
                               XResLoader::_dwReTotal == 1 && XResLoader::_dwReloaded == 1;
            XDirector::sharedDirector();
            std::_Exit(fresh && XResLoader::Instance()->IsLoadThreadRunning() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LoaderProcess, FullSlotTableRefusesFurtherNames) {
    // Runs in a process of its own, because a full slot table would make later tests' requests
    // fail. Slots are expected in order from 0, so the loop counts each one that differs from its
    // index.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            XResLoader& loader = *XResLoader::Instance();
            Requester who;
            const XEventFunc fn = xevent_selector(Requester::OnLoaded);
            int failures = 0;
            for (unsigned i = 0; i < XResLoader::MAX_RES; ++i)
                if (loader.AddResLoad(0, &who, fn, "") != i) ++failures;  // empty names always make a resource
            xtest::LogCapture log;
            const bool refused = loader.AddResLoad(0, &who, fn, "one.png") == XResLoader::NO_SLOT &&
                                 log.contains("AddResLoad error 6");
            std::_Exit(failures == 0 && refused && loader.m_wResNum == XResLoader::MAX_RES ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LoaderRequest, DirectorHandsItsFrameBudgetToTheLoader) {
    const std::string path = WritePng("d.png", SolidImage(1, 1, kRed));
    Requester who;
    const unsigned short slot = Request(who, path);
    ASSERT_TRUE(WaitDone(1));
    XDirector director;
    // 0.01 s is passed on as the frame's budget. The first step runs whatever the budget is, so
    // the single completion is made in this one call.
    director.UpdateLoader(0.01f);
    ASSERT_EQ(who.m_aCalls.size(), 1u);
    EXPECT_EQ(who.m_aCalls[0], slot);
    Res(slot)->DropImage();
}

}  // namespace
