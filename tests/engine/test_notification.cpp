// The notification centre: post by name, object filters, removal inside a post.
#include "EngineStage.h"
#include "engine/base/NotificationCenter.h"

namespace {

using eng::NotificationCenter;
using eng::Ref;
using xtest::EngineStage;

// The listener keeps the objects in the order they arrive, null included, so a test can check both
// how often it was called and with what. The optional hook runs after the recording, so a call
// counts even if the hook removes the listener.
class Listener : public Ref {
public:
    void heard(Ref* object) {
        m_aHeard.push_back(object);
        if (m_fnDuring) m_fnDuring();
    }
    std::vector<Ref*> m_aHeard;
    std::function<void()> m_fnDuring;
};

class Thing : public Ref {};

class NotificationTest : public EngineStage {
protected:
    // A centre of its own keeps these tests apart from the shared instance and from each other.
    NotificationCenter m_oCentre;
};

TEST_F(NotificationTest, PostReachesObserversOfThatNameWithTheirObjectFilter) {
    Listener any, filtered;
    Thing mine, other;
    m_oCentre.addObserver(&any, callfuncO_selector(Listener::heard), "go", nullptr);
    m_oCentre.addObserver(&any, callfuncO_selector(Listener::heard), "go", nullptr);  // once only
    m_oCentre.addObserver(&filtered, callfuncO_selector(Listener::heard), "go", &mine);
    EXPECT_EQ(2u, m_oCentre.observerCount());

    // The return value is the number of observers called. Posting &other skips the filtered
    // observer and gives 1, while &mine matches its filter and gives 2.
    EXPECT_EQ(2u, m_oCentre.postNotification("go"));  // no object: the filtered one gets its own
    EXPECT_EQ(1u, m_oCentre.postNotification("go", &other));
    EXPECT_EQ(2u, m_oCentre.postNotification("go", &mine));
    EXPECT_EQ(0u, m_oCentre.postNotification("stop"));
    // The unfiltered observer gets exactly what was posted, so the post without an object reaches
    // it as null. The filtered one got &mine for that same post.
    EXPECT_EQ((std::vector<Ref*>{nullptr, &other, &mine}), any.m_aHeard);
    EXPECT_EQ((std::vector<Ref*>{&mine, &mine}), filtered.m_aHeard);

    m_oCentre.removeObserver(&any, "go");
    EXPECT_EQ(1u, m_oCentre.postNotification("go"));
    EXPECT_EQ(1u, m_oCentre.removeAllObservers(&filtered));
    EXPECT_EQ(0u, m_oCentre.postNotification("go"));
}

TEST_F(NotificationTest, ObserversMayRemoveThemselvesAndOthersInsideAPost) {
    Listener first, second, third;
    for (Listener* l : {&first, &second, &third})
        m_oCentre.addObserver(l, callfuncO_selector(Listener::heard), "tick", nullptr);
    // The hook changes the list while the post is still going through it. The second listener is
    // taken out before its turn, and adding it again does not bring it back into the running post,
    // so first and third make 2.
    first.m_fnDuring = [&] {
        m_oCentre.removeAllObservers(&first);
        m_oCentre.removeObserver(&second, "tick");
        m_oCentre.addObserver(&second, callfuncO_selector(Listener::heard), "tick", nullptr);  // next post
    };
    EXPECT_EQ(2u, m_oCentre.postNotification("tick"));
    EXPECT_EQ(1u, first.m_aHeard.size());
    EXPECT_EQ(0u, second.m_aHeard.size());
    EXPECT_EQ(1u, third.m_aHeard.size());
    EXPECT_EQ(2u, m_oCentre.postNotification("tick"));  // third, then second re-added
    EXPECT_EQ(1u, second.m_aHeard.size());
}

TEST_F(EngineStage, SharedCentreIsPurgedAndMadeAgain) {
    Listener listener;
    NotificationCenter::getInstance()->addObserver(&listener, callfuncO_selector(Listener::heard),
                                                   NotificationCenter::kEventComeToForeground, nullptr);
    // The post uses the text where the observer used the constant, so this also pins down the
    // constant's value.
    EXPECT_EQ(1u, NotificationCenter::getInstance()->postNotification("event_come_to_foreground"));
    NotificationCenter::purgeNotificationCenter();
    // A new instance starts empty, so the observer registered before the purge is gone with the
    // old one.
    EXPECT_EQ(0u, NotificationCenter::getInstance()->observerCount());
}

}  // namespace
