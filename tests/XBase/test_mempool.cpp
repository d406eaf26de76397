// Object pools and the pool registry.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "XBase/XMemPool.h"
#include "XBase/XMemPoolRelease.h"
#include "support/LogCapture.h"

namespace {

// One recorded OnException call. The texts are copied into strings, so a test can compare them
// after the call has returned.
struct XPoolError {
    std::string m_szFile;
    int m_nLine;
    std::string m_szText;
};

// A polymorphic first base, so that the pool part sits behind other data as it
// does in the engine's nodes and the controls.
struct XFront {
    virtual ~XFront() = default;
    // Checked after a hand-out, to show that the data in front of the pool part is intact.
    int m_nFront = 0x5a5a;
};

// Every test takes its own pool (N objects per block, Tag to tell pools apart):
// pools are per class and ReleaseAll ends one for the rest of the process.
template <uint16_t N, int Tag>
class XPooled : public XFront, public XMemPool<XPooled<N, Tag>> {
public:
    using Pool = XMemPool<XPooled>;

    // These statics exist once per combination of N and Tag. Tests with different tags therefore
    // start from zero without resetting anything.
    static inline int s_nBuilt = 0;
    static inline int s_nDestroyed = 0;
    // Numbers count from 0, so 3 makes the fourth construction throw. The default of -1 never
    // matches, as the build count starts at 0 and only grows.
    static inline int s_nThrowAt = -1;  // the construction number that throws
    static inline bool s_bRefuse = false;
    static inline std::vector<XPoolError> s_vErrors;

    XPooled() {
        // The throw comes before the count goes up, so a failed object is not counted as built.
        // Its destructor does not run either, which keeps the two counts comparable. The build
        // count also stays at the throwing number, so a retry throws again until s_nThrowAt is
        // changed.
        if (s_nBuilt == s_nThrowAt) throw std::runtime_error("no room");
        ++s_nBuilt;
    }
    ~XPooled() override { ++s_nDestroyed; }

    // The call is counted even when it is refused, which lets a test recognise an object that was
    // offered once before.
    bool OnCreate() override {
        ++m_nCreated;
        return !s_bRefuse;
    }
    void OnRelease() override { ++m_nReleased; }
    void OnException(const char* file, int line, const char* text) override {
        s_vErrors.push_back({file, line, text});
    }

    // The base depends on the template parameters, so its member is found only through this->. The
    // tests see 255 while an object is handed out and 0 once it is back.
    uint8_t InUse() const { return this->m_byInUse; }
    void ForceInUse() { this->m_byInUse = 255; }

    // Both counts belong to the object and carry on across hand-outs, because the pool reuses
    // objects without constructing them again.
    int m_nCreated = 0;
    int m_nReleased = 0;
};

}  // namespace

// The specialisation stands outside the unnamed namespace because it must share a namespace with
// its primary template. It also has to come before the tests, whose first use of a pool would
// otherwise fix the block size from the primary.
template <uint16_t N, int Tag>
struct XMemPoolBlock<XPooled<N, Tag>> {
    static constexpr uint16_t value = N;
};

namespace {

// The comparisons are exact, so the closing line break is part of the expected text.
const char kNotFromPool[] = "XMemPoolInst::pushObj() Error : pObj is not create from XMemPool!\n";
const char kBlockFull[] = "XMemPoolInst::pushObj() Error!\n";

TEST(XMemPoolTest, HandsOutInStackOrderAndGrowsByBlocks) {
    using Obj = XPooled<2, 1>;
    auto* inst = Obj::Pool::GetMemPoolInst();
    EXPECT_EQ(Obj::s_nBuilt, 2);  // the first block is built whole on first use
    EXPECT_EQ(inst->GetBlockCount(), 1u);
    EXPECT_EQ(inst->GetFreeCount(), 2u);

    Obj* a = Obj::Pool::TakeFromPool();
    Obj* b = Obj::Pool::TakeFromPool();
    // Stops the test here if either is null, since the lines below read through the pointers.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->InUse(), 255);
    EXPECT_EQ(a->m_nCreated, 1);
    EXPECT_EQ(a->m_nFront, 0x5a5a);
    EXPECT_EQ(inst->GetFreeCount(), 0u);

    // ReleaseToPool sets the caller's pointer to null on success, so copies are kept to inspect
    // the objects and to compare addresses later.
    Obj* aSeen = a;
    Obj* bSeen = b;
    Obj::Pool::ReleaseToPool(a, __FILE__, __LINE__);
    Obj::Pool::ReleaseToPool(b, __FILE__, __LINE__);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(aSeen->m_nReleased, 1);
    EXPECT_EQ(aSeen->InUse(), 0);
    EXPECT_EQ(inst->GetFreeCount(), 2u);
    a = Obj::Pool::TakeFromPool();
    b = Obj::Pool::TakeFromPool();
    EXPECT_EQ(a, bSeen);  // the last one returned comes out first
    EXPECT_EQ(b, aSeen);

    Obj* c = Obj::Pool::TakeFromPool();  // the third needs a second block
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Obj::s_nBuilt, 4);
    EXPECT_EQ(inst->GetBlockCount(), 2u);
    EXPECT_EQ(inst->GetCapacity(), 4u);
    // Two blocks of two give four objects, and a, b and c are out, which leaves one.
    EXPECT_EQ(inst->GetFreeCount(), 1u);

    Obj* cSeen = c;
    Obj::Pool::ReleaseToPool(c, __FILE__, __LINE__);
    EXPECT_EQ(Obj::Pool::TakeFromPool(), cSeen);
    EXPECT_TRUE(Obj::s_vErrors.empty());
    EXPECT_EQ(Obj::s_nDestroyed, 0);
}

// Block 1 holds a and b, and block 2 holds c and one spare. Returning a gives both blocks a free
// object, so the next take shows which one is asked first.
TEST(XMemPoolTest, HintBlockIsServedBeforeAnEarlierBlock) {
    using Obj = XPooled<2, 2>;
    Obj* a = Obj::Pool::TakeFromPool();
    Obj* b = Obj::Pool::TakeFromPool();
    Obj* c = Obj::Pool::TakeFromPool();  // opens block 2, which becomes the hint
    ASSERT_TRUE(a && b && c);
    Obj* aSeen = a;
    Obj::Pool::ReleaseToPool(a, __FILE__, __LINE__);  // block 1 has room again

    Obj* d = Obj::Pool::TakeFromPool();  // still from the hint block
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, aSeen);
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetBlockCount(), 2u);

    EXPECT_EQ(Obj::Pool::TakeFromPool(), aSeen);  // the full hint is dropped, the walk finds block 1
    EXPECT_NE(Obj::Pool::TakeFromPool(), nullptr);
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetBlockCount(), 3u);
    // Three blocks hold six objects. Five are out by now: b, c, d, the one first known as a, and
    // the newest, so one is free.
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetFreeCount(), 1u);
}

TEST(XMemPoolTest, FirstUseRegistersReleaseAllOnce) {
    using Obj = XPooled<1, 3>;
    XMemPoolRelease* registry = XMemPoolRelease::GetMemPoolRelease();
    ASSERT_EQ(registry, XMemPoolRelease::GetMemPoolRelease());
    // Pools used by earlier tests are in the same process-wide registry, so the checks are
    // relative to the count found here. It is also the slot the next registration will take.
    const uint16_t wBefore = registry->GetCount();
    Obj::Pool::GetMemPoolInst();
    ASSERT_EQ(registry->GetCount(), wBefore + 1);
    EXPECT_EQ(registry->GetFunc(wBefore), &Obj::Pool::ReleaseAll);
    Obj* obj = Obj::Pool::TakeFromPool();
    Obj::Pool::ReleaseToPool(obj, __FILE__, __LINE__);
    EXPECT_EQ(registry->GetCount(), wBefore + 1);
}

TEST(XMemPoolTest, MisusedReturnsReachOnExceptionAndChangeNothing) {
    using Obj = XPooled<1, 4>;

    Obj* none = nullptr;
    Obj::Pool::ReleaseToPool(none, "null.cpp", 1);
    EXPECT_TRUE(Obj::s_vErrors.empty());

    // Constructed directly, so it belongs to no block. The pool has to notice this and report it
    // through the object's own OnException.
    Obj loose;  // made outside any pool
    Obj* pLoose = &loose;
    Obj::Pool::ReleaseToPool(pLoose, "caller.cpp", 77);
    ASSERT_EQ(Obj::s_vErrors.size(), 1u);
    EXPECT_EQ(Obj::s_vErrors[0].m_szFile, "caller.cpp");
    EXPECT_EQ(Obj::s_vErrors[0].m_nLine, 77);
    EXPECT_EQ(Obj::s_vErrors[0].m_szText, kNotFromPool);
    // A refused return leaves the caller's pointer alone, unlike a successful one, which sets it
    // to null.
    EXPECT_EQ(pLoose, &loose);
    EXPECT_EQ(loose.m_nReleased, 0);

    Obj* obj = Obj::Pool::TakeFromPool();
    ASSERT_NE(obj, nullptr);
    Obj* stale = obj;
    Obj::Pool::ReleaseToPool(obj, __FILE__, __LINE__);
    Obj::Pool::ReleaseToPool(stale, __FILE__, __LINE__);  // already free: left alone
    EXPECT_EQ(stale->m_nReleased, 1);
    EXPECT_NE(stale, nullptr);
    EXPECT_EQ(Obj::s_vErrors.size(), 1u);

    // An object that claims to be in use while its block is full.
    stale->ForceInUse();
    Obj::Pool::ReleaseToPool(stale, "full.cpp", 9);
    ASSERT_EQ(Obj::s_vErrors.size(), 2u);
    EXPECT_EQ(Obj::s_vErrors[1].m_szFile, "full.cpp");
    EXPECT_EQ(Obj::s_vErrors[1].m_nLine, 9);
    EXPECT_EQ(Obj::s_vErrors[1].m_szText, kBlockFull);
    EXPECT_NE(stale, nullptr);
    EXPECT_EQ(stale->m_nReleased, 1);
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetFreeCount(), 1u);
}

TEST(XMemPoolTest, RefusedHandOutLeavesTheObjectFree) {
    using Obj = XPooled<2, 5>;
    auto* inst = Obj::Pool::GetMemPoolInst();
    Obj::s_bRefuse = true;
    EXPECT_EQ(Obj::Pool::TakeFromPool(), nullptr);
    // The refused object went back, so both are still free. A refusal is also no reason to open
    // another block.
    EXPECT_EQ(inst->GetFreeCount(), 2u);
    EXPECT_EQ(inst->GetBlockCount(), 1u);
    Obj::s_bRefuse = false;

    Obj* obj = Obj::Pool::TakeFromPool();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->m_nCreated, 2);  // the refused object is the next one out
    EXPECT_EQ(obj->InUse(), 255);
}

TEST(XMemPoolTest, ReleaseAllDestroysEveryObjectOnceAndEndsThePool) {
    using Obj = XPooled<3, 6>;
    // Four objects from blocks of three need two blocks, so six are built and two of them stay
    // free. ReleaseAll must destroy both kinds.
    for (int i = 0; i < 4; ++i) ASSERT_NE(Obj::Pool::TakeFromPool(), nullptr);
    auto* inst = Obj::Pool::GetMemPoolInst();
    ASSERT_EQ(inst->GetBlockCount(), 2u);
    EXPECT_EQ(Obj::s_nBuilt, 6);

    Obj::Pool::ReleaseAll();
    EXPECT_EQ(Obj::s_nDestroyed, 6);
    EXPECT_EQ(inst->m_pFirst, nullptr);
    EXPECT_EQ(inst->GetCapacity(), 0u);
    EXPECT_EQ(Obj::Pool::TakeFromPool(), nullptr);
    EXPECT_EQ(Obj::s_nBuilt, 6);  // nothing is rebuilt

    // A second run finds no blocks, so the destroyed count stays at 6.
    Obj::Pool::ReleaseAll();
    EXPECT_EQ(Obj::s_nDestroyed, 6);
}

// Objects 0 and 1 fill the first block. In the second block object 2 is built and object 3 throws,
// so object 2 is destroyed again and the new block is not kept. The first block stays in use.
TEST(XMemPoolTest, BlockWhoseConstructorThrowsUndoesItself) {
    using Obj = XPooled<2, 7>;
    xtest::LogCapture log;
    ASSERT_NE(Obj::Pool::TakeFromPool(), nullptr);
    ASSERT_NE(Obj::Pool::TakeFromPool(), nullptr);

    Obj::s_nThrowAt = 3;  // the second object of the second block
    EXPECT_EQ(Obj::Pool::TakeFromPool(), nullptr);
    EXPECT_EQ(Obj::s_nDestroyed, 1);  // the one built before the throw
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetBlockCount(), 1u);
    EXPECT_TRUE(log.contains("XMemPool.h("));
    EXPECT_TRUE(log.contains("): Catch c++ exception"));

    // Unlike a failure on the very first block, a failed growth is not final: the next take tries
    // again and adds the block.
    Obj::s_nThrowAt = -1;
    EXPECT_NE(Obj::Pool::TakeFromPool(), nullptr);
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->GetBlockCount(), 2u);
}

TEST(XMemPoolTest, FirstBlockThatCannotBeBuiltLeavesAnEmptyPool) {
    using Obj = XPooled<2, 8>;
    xtest::LogCapture log;
    // The first object is built and the second throws, so even the first block is undone.
    Obj::s_nThrowAt = 1;
    EXPECT_EQ(Obj::Pool::TakeFromPool(), nullptr);
    EXPECT_EQ(Obj::Pool::GetMemPoolInst()->m_pFirst, nullptr);
    EXPECT_EQ(Obj::s_nDestroyed, 1);
    EXPECT_TRUE(log.contains("): Catch c++ exception"));
    Obj::s_nThrowAt = -1;
    EXPECT_EQ(Obj::Pool::TakeFromPool(), nullptr);  // the pool stays empty
}

// ---- the registry -----------------------------------------------------------

std::vector<int> g_vRan;
// Each number gives a separate function with its own address, so the recorded numbers tell which
// entry ran.
template <int K>
void Note() {
    g_vRan.push_back(K);
}

class XMemPoolReleaseTest : public ::testing::Test {
protected:
    void SetUp() override { g_vRan.clear(); }
    // A registry of the test's own: the process one keeps the real pools.
    std::unique_ptr<XMemPoolRelease> m_pRegistry = std::make_unique<XMemPoolRelease>();
};

TEST_F(XMemPoolReleaseTest, RunsNewestFirstAndEmptiesItself) {
    EXPECT_FALSE(m_pRegistry->Register(nullptr));
    for (XMemPoolRelease::XReleaseFunc fn : {&Note<1>, &Note<2>, &Note<3>}) EXPECT_TRUE(m_pRegistry->Register(fn));
    EXPECT_EQ(m_pRegistry->GetCount(), 3);
    m_pRegistry->Release();
    EXPECT_EQ(g_vRan, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(m_pRegistry->GetCount(), 0);
    // An index at or past the count gives null rather than the old entry.
    EXPECT_EQ(m_pRegistry->GetFunc(0), nullptr);
    m_pRegistry->Release();  // a second run has nothing left
    EXPECT_EQ(g_vRan.size(), 3u);
}

// RegisterLate is called without arguments, so the registry it adds to has to be reachable from
// here.
XMemPoolRelease* g_pReentrant = nullptr;
void RegisterLate() {
    g_vRan.push_back(10);
    g_pReentrant->Register(&Note<11>);
}

// RegisterLate is the newest, so it runs first and records 10. The function it adds is then the
// newest of what is left and runs before the older Note<1>, giving 10 11 1. A run over a count
// taken at the start would miss it.
TEST_F(XMemPoolReleaseTest, FunctionRegisteredDuringTheRunIsRunToo) {
    g_pReentrant = m_pRegistry.get();
    m_pRegistry->Register(&Note<1>);
    m_pRegistry->Register(&RegisterLate);
    m_pRegistry->Release();
    EXPECT_EQ(g_vRan, (std::vector<int>{10, 11, 1}));
    EXPECT_EQ(m_pRegistry->GetCount(), 0);
}

TEST_F(XMemPoolReleaseTest, FullRegistryRefusesAndSaysSoOnce) {
    xtest::LogCapture log;
    // The same function is registered each time and accepted, so duplicates are kept as separate
    // entries.
    for (int i = 0; i < XMemPoolRelease::MAX_RELEASE; ++i) ASSERT_TRUE(m_pRegistry->Register(&Note<1>));
    EXPECT_FALSE(m_pRegistry->Register(&Note<2>));
    EXPECT_FALSE(m_pRegistry->Register(&Note<2>));
    EXPECT_EQ(m_pRegistry->GetCount(), XMemPoolRelease::MAX_RELEASE);
    // Two registrations were refused but only one line was logged, so the second refusal shows
    // only in the return value.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "XMemPoolRelease::Register() Error : more than 1024 pools, the rest are not released!");
    m_pRegistry->Release();
    // The parentheses build a vector of MAX_RELEASE ones. Every duplicate ran once, and no 2 from
    // the refused functions appears.
    EXPECT_EQ(g_vRan, std::vector<int>(XMemPoolRelease::MAX_RELEASE, 1));
}

}  // namespace
