// Reference counting and the autorelease pools the director drains.
#include "EngineStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

using xtest::EngineStage;

class Counted : public eng::Ref {
public:
    explicit Counted(int* deaths) : m_pDeaths(deaths) {}
    ~Counted() override { ++*m_pDeaths; }

private:
    int* m_pDeaths;
};

// Pooled objects go back to their pool instead of being deleted.
class Pooled : public eng::Ref {
public:
    int m_nReturned = 0;

protected:
    void onLastRelease() override { ++m_nReturned; }
};

TEST_F(EngineStage, RetainReleaseDeletesOnTheLastReference) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    EXPECT_EQ(1u, object->getReferenceCount());
    object->retain();
    EXPECT_FALSE(object->isSingleReference());
    object->release();
    EXPECT_EQ(0, deaths);
    object->release();
    EXPECT_EQ(1, deaths);
}

TEST_F(EngineStage, LastReleaseOfAPooledObjectReturnsItInsteadOfDeleting) {
    Pooled pooled;
    pooled.retain();
    pooled.release();
    pooled.release();
    EXPECT_EQ(1, pooled.m_nReturned);
    pooled.release();  // over-release: logged, no second return
    EXPECT_EQ(1, pooled.m_nReturned);
}

TEST_F(EngineStage, DirectorFrameDrainsThePoolOncePerAutorelease) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->retain();
    kept->autorelease();
    auto* twice = new Counted(&deaths);
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    eng::AutoreleasePool* pool = eng::PoolManager::getInstance()->getCurrentPool();
    EXPECT_TRUE(pool->contains(kept));

    director().startAnimation();
    director().mainLoop();
    EXPECT_EQ(1, deaths);  // `twice` went, `kept` holds its retain
    EXPECT_EQ(0u, pool->count());
    EXPECT_EQ(1u, kept->getReferenceCount());
    kept->release();
    EXPECT_EQ(2, deaths);
}

TEST_F(EngineStage, StoppedAnimationLeavesThePoolForALaterFrame) {
    int deaths = 0;
    (new Counted(&deaths))->autorelease();
    director().stopAnimation();
    director().mainLoop();
    EXPECT_EQ(0, deaths);
    director().startAnimation();
    director().mainLoop();
    EXPECT_EQ(1, deaths);
}

TEST_F(EngineStage, PushedPoolCollectsUntilItsPopAndTheBottomPoolStays) {
    eng::PoolManager* manager = eng::PoolManager::getInstance();
    int deaths = 0;
    (new Counted(&deaths))->autorelease();  // bottom pool
    manager->push();
    EXPECT_EQ(2u, manager->depth());
    (new Counted(&deaths))->autorelease();  // pushed pool
    manager->pop();
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(1u, manager->depth());
    manager->pop();
    EXPECT_EQ(2, deaths);
    EXPECT_EQ(1u, manager->depth());  // the bottom pool is kept
}

// An object whose destructor autoreleases another: the newcomer waits for the
// next drain instead of being released inside the running one.
class Chained : public eng::Ref {
public:
    Chained(int* deaths, eng::Ref* heir) : m_pDeaths(deaths), m_pHeir(heir) {}
    ~Chained() override {
        ++*m_pDeaths;
        if (m_pHeir) m_pHeir->autorelease();
    }

private:
    int* m_pDeaths;
    eng::Ref* m_pHeir;
};

TEST_F(EngineStage, AutoreleaseDuringADrainWaitsForTheNextDrain) {
    int deaths = 0;
    auto* heir = new Counted(&deaths);
    (new Chained(&deaths, heir))->autorelease();
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(1, deaths);
    eng::PoolManager::getInstance()->pop();
    EXPECT_EQ(2, deaths);
}

}  // namespace
