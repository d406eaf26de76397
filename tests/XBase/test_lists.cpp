// Singletons, the intrusive lists and the per-tick walk.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "XBase/XLinkManager.h"
#include "XBase/XLogicObj.h"
#include "XBase/XLogicObjMgr.h"
#include "XBase/XSingleton.h"
#include "XBase/XSinglyLink.h"

namespace {

// ---- singletons -------------------------------------------------------------

class XCountedSingleton : public XSingleton<XCountedSingleton> {
public:
    // Only the constructor changes this count, so 0 means nothing was built yet and 1 means no
    // second object was made.
    static std::atomic<int> s_nBuilt;
    int m_nValue = 7;

private:
    // The constructor is private, so the base template needs friendship to build the object.
    // Without it XSingleton could not construct this class.
    friend class XSingleton<XCountedSingleton>;
    XCountedSingleton() { ++s_nBuilt; }
};
std::atomic<int> XCountedSingleton::s_nBuilt{0};

// The zero check has to run before any accessor. The count is static and never reset, so another
// test that used this class first would break it.
TEST(XSingletonTest, BuildsOnceOnFirstUseAndEveryCallGivesThatObject) {
    EXPECT_EQ(XCountedSingleton::s_nBuilt, 0);  // nothing is made before the first call
    XCountedSingleton* first = XSingleton<XCountedSingleton>::InstancePtr();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nValue, 7);
    EXPECT_EQ(XSingleton<XCountedSingleton>::InstancePtr(), first);
    EXPECT_EQ(XSingleton<XCountedSingleton>::Instance(), first);
    EXPECT_EQ(XCountedSingleton::s_nBuilt, 1);
}

class XRacedSingleton : public XSingleton<XRacedSingleton> {
public:
    static std::atomic<int> s_nBuilt;
    // The count goes up before the yield, so a second thread that enters while the first is still
    // constructing is counted too.
    XRacedSingleton() {
        ++s_nBuilt;
        std::this_thread::yield();  // widen the window for a second builder
    }
};
std::atomic<int> XRacedSingleton::s_nBuilt{0};

TEST(XSingletonTest, FirstUseFromManyThreadsBuildsOneObject) {
    // The vector gets its full size before any thread starts. Each thread then writes only its own
    // slot, so no lock is needed and no reallocation can move a slot.
    std::vector<XRacedSingleton*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while earlier threads
    // may not have run yet.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = XSingleton<XRacedSingleton>::Instance(); });
    // Joining comes before the checks, so every slot has been written and is visible to this
    // thread.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(XRacedSingleton::s_nBuilt, 1);
    for (XRacedSingleton* p : seen) EXPECT_EQ(p, seen[0]);
}

// ---- doubly linked list -----------------------------------------------------

struct XNode : XLinkItem<XNode> {
    explicit XNode(int id = 0) : m_nId(id) {}
    int m_nId;
};

// Walks the list both ways and checks every invariant; returns the ids head to tail.
std::vector<int> CheckedIds(const XLinkManager<XNode>& list) {
    // The checks below use EXPECT because the ASSERT macros return without a value, which a
    // function returning a vector does not allow.
    std::vector<int> ids;
    const XNode* prev = nullptr;
    for (const XNode* n = list.m_pHead; n; n = n->m_pLinkNext) {
        EXPECT_EQ(n->m_pLinkPrev, prev);
        // Comparing with this list's own address catches a node that is linked here but still
        // claims to belong to another list.
        EXPECT_EQ(n->m_pLinkOwner, &list);
        ids.push_back(n->m_nId);
        prev = n;
    }
    // After the loop prev is the last node reached, or null if there was none, so the same check
    // covers the empty list.
    EXPECT_EQ(list.m_pTail, prev);
    EXPECT_EQ(list.m_dwCount, ids.size());
    return ids;
}

using Ids = std::vector<int>;

// GoogleTest builds a new fixture for each test, so every test starts with two empty lists and
// four unlinked nodes with ids 1 to 4.
class XLinkManagerTest : public ::testing::Test {
protected:
    XLinkManager<XNode> m_list;
    XLinkManager<XNode> m_other;
    XNode m_a{1}, m_b{2}, m_c{3}, m_d{4};
};

// The list grows as 2, then 1 2, then 1 2 4, and last 1 2 3 4, so both ends and a splice in the
// middle are covered. The first argument of XLM_InsertItem is the anchor and the second is the new
// item, which goes behind it.
TEST_F(XLinkManagerTest, AppendPrependAndInsertKeepOrderAndLinks) {
    EXPECT_EQ(m_list.XLM_AddLinkItem(&m_b), 1);
    EXPECT_EQ(m_list.XLM_AddHeadItem(&m_a), 1);
    EXPECT_EQ(m_list.XLM_AddLinkItem(&m_d), 1);
    EXPECT_EQ(m_list.XLM_InsertItem(&m_b, &m_c), 1);  // spliced between b and d
    EXPECT_EQ(CheckedIds(m_list), (Ids{1, 2, 3, 4}));
}

TEST_F(XLinkManagerTest, PrependAndInsertIntoEmptyOrAtTail) {
    EXPECT_EQ(m_list.XLM_AddHeadItem(&m_a), 1);  // empty list: head and tail
    EXPECT_EQ(CheckedIds(m_list), (Ids{1}));
    // With the anchor at the tail there is no following node to relink, so the tail pointer itself
    // has to move to the new item.
    EXPECT_EQ(m_list.XLM_InsertItem(&m_a, &m_b), 1);  // behind the tail: appended
    EXPECT_EQ(m_list.m_pTail, &m_b);
    EXPECT_EQ(CheckedIds(m_list), (Ids{1, 2}));
}

// The cases share one setup: ids 1 and 2 in m_list, id 3 in m_other, and m_d in no list. They can
// run one after another only because a refused call leaves that setup as it was.
TEST_F(XLinkManagerTest, RefusalsChangeNothing) {
    m_list.XLM_AddLinkItem(&m_a);
    m_list.XLM_AddLinkItem(&m_b);
    m_other.XLM_AddLinkItem(&m_c);

    // Each call is wrapped in a lambda so that it runs inside the loop, under its own trace name,
    // and not while the table is being built.
    const std::vector<std::pair<const char*, std::function<int()>>> cases = {
        {"append null", [&] { return m_list.XLM_AddLinkItem(nullptr); }},
        {"prepend null", [&] { return m_list.XLM_AddHeadItem(nullptr); }},
        {"append an item of another list", [&] { return m_list.XLM_AddLinkItem(&m_c); }},
        {"prepend an item of another list", [&] { return m_list.XLM_AddHeadItem(&m_c); }},
        {"insert behind null", [&] { return m_list.XLM_InsertItem(nullptr, &m_d); }},
        {"insert null", [&] { return m_list.XLM_InsertItem(&m_a, nullptr); }},
        {"insert an item of another list", [&] { return m_list.XLM_InsertItem(&m_a, &m_c); }},
        {"insert behind an item of another list", [&] { return m_list.XLM_InsertItem(&m_c, &m_d); }},
        {"insert behind a free item", [&] { return m_list.XLM_InsertItem(&m_d, &m_d); }},
        {"remove null", [&] { return m_list.XLM_DelLinkItem(nullptr); }},
        {"remove an item of another list", [&] { return m_list.XLM_DelLinkItem(&m_c); }},
        {"remove a free item", [&] { return m_list.XLM_DelLinkItem(&m_d); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(CheckedIds(m_list), (Ids{1, 2}));
        EXPECT_EQ(CheckedIds(m_other), (Ids{3}));
        // The free item is checked as well, since a refused insert could leave both lists right
        // and still have claimed m_d as a member.
        EXPECT_EQ(m_d.m_pLinkOwner, nullptr);
    }
}

// Each item is added again where a move would show: the head is appended and the tail is
// prepended. The result is 1 because the item is in the list, not because anything was relinked.
TEST_F(XLinkManagerTest, AddingAMemberAgainSucceedsAndMovesNothing) {
    m_list.XLM_AddLinkItem(&m_a);
    m_list.XLM_AddLinkItem(&m_b);
    m_list.XLM_AddLinkItem(&m_c);
    EXPECT_EQ(m_list.XLM_AddLinkItem(&m_a), 1);
    EXPECT_EQ(m_list.XLM_AddHeadItem(&m_c), 1);
    // Had this moved m_c behind m_a, the ids would read 1 3 2 in place of 1 2 3.
    EXPECT_EQ(m_list.XLM_InsertItem(&m_a, &m_c), 1);
    EXPECT_EQ(m_list.XLM_InsertItem(&m_d, &m_b), 1);  // the item is checked before the anchor
    EXPECT_EQ(CheckedIds(m_list), (Ids{1, 2, 3}));
}

// The removal order picks a different case each time: m_b from the middle, m_a at the head, m_d at
// the tail, and m_c as the only item left.
TEST_F(XLinkManagerTest, RemovingHeadMiddleTailAndLastClearsLinks) {
    for (XNode* n : {&m_a, &m_b, &m_c, &m_d}) m_list.XLM_AddLinkItem(n);
    EXPECT_EQ(m_list.XLM_DelLinkItem(&m_b), 1);
    EXPECT_EQ(CheckedIds(m_list), (Ids{1, 3, 4}));
    EXPECT_EQ(m_list.XLM_DelLinkItem(&m_a), 1);
    EXPECT_EQ(CheckedIds(m_list), (Ids{3, 4}));
    EXPECT_EQ(m_list.XLM_DelLinkItem(&m_d), 1);
    EXPECT_EQ(CheckedIds(m_list), (Ids{3}));
    EXPECT_EQ(m_list.XLM_DelLinkItem(&m_c), 1);
    EXPECT_EQ(m_list.m_pHead, nullptr);
    EXPECT_EQ(m_list.m_pTail, nullptr);
    EXPECT_EQ(m_list.m_dwCount, 0u);
    // Cleared links matter beyond tidiness: an item whose owner still pointed at the old list
    // would be refused by the next one.
    for (XNode* n : {&m_a, &m_b, &m_c, &m_d}) {
        EXPECT_EQ(n->m_pLinkPrev, nullptr);
        EXPECT_EQ(n->m_pLinkNext, nullptr);
        EXPECT_EQ(n->m_pLinkOwner, nullptr);
    }
    // A removed item may join another list.
    EXPECT_EQ(m_other.XLM_AddLinkItem(&m_b), 1);
}

TEST_F(XLinkManagerTest, CopiedItemSitsInNoList) {
    m_list.XLM_AddLinkItem(&m_a);
    m_list.XLM_AddLinkItem(&m_b);
    // At this point m_a has an owner and a next node, so a plain member-by-member copy would give
    // the copy links that no list knows about.
    XNode copy(m_a);
    EXPECT_EQ(copy.m_pLinkOwner, nullptr);
    EXPECT_EQ(copy.m_pLinkNext, nullptr);
    // Only the id comes across. The node keeps its place behind m_a and now carries 3, so the list
    // reads 1 3.
    m_b = m_c;  // assignment keeps b's own links
    EXPECT_EQ(m_b.m_pLinkOwner, &m_list);
    EXPECT_EQ(CheckedIds(m_list), (Ids{1, 3}));
}

// ---- per-tick walk ----------------------------------------------------------

// An item whose tick runs a scripted action against the list it is in.
struct XTicker : XLogicObj, XLinkItem<XTicker> {
    // The tick is counted before the action runs, so an item that unlinks itself or others still
    // shows its own tick.
    int OnFrame() override {
        ++m_nTicks;
        if (m_fnAction) m_fnAction();
        return 0;
    }
    int m_nTicks = 0;
    // Empty unless a test sets it, and checked before the call because calling an empty
    // std::function throws.
    std::function<void()> m_fnAction;
};

class XLogicObjMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (XTicker& t : m_aItems) m_mgr.XLM_AddLinkItem(&t);
    }
    // Counts come from the array and not from the list, so items that were unlinked during a walk
    // are still reported, in their original order.
    std::vector<int> Ticks() const {
        std::vector<int> ticks;
        for (const XTicker& t : m_aItems) ticks.push_back(t.m_nTicks);
        return ticks;
    }
    XLogicObjMgr<XTicker> m_mgr;
    XTicker m_aItems[3];
};

TEST_F(XLogicObjMgrTest, TicksEveryItemOnceInOrder) {
    std::vector<XTicker*> order;
    // The capture of t refers to the array element itself, which outlives the loop, so each action
    // records its own item.
    for (XTicker& t : m_aItems) t.m_fnAction = [&order, &t] { order.push_back(&t); };
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 3);
    EXPECT_EQ(order, (std::vector<XTicker*>{&m_aItems[0], &m_aItems[1], &m_aItems[2]}));
}

TEST_F(XLogicObjMgrTest, EmptyListTicksNothing) {
    XLogicObjMgr<XTicker> empty;
    EXPECT_EQ(empty.ChildrenOnFrame(), 0);
}

// Removal clears the item's next link, so the walk has nowhere to go after the first tick. The
// result is the count left in the list, here 2, and not the number of items ticked, which is 1.
TEST_F(XLogicObjMgrTest, ItemRemovingItselfEndsTheWalk) {
    m_aItems[0].m_fnAction = [this] { m_mgr.XLM_DelLinkItem(&m_aItems[0]); };
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 2);
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 2);  // next tick the rest run
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 1}));
}

// The count drops from 3 to 2 during the second tick. Two items have then been ticked, so the walk
// stops although the third is still linked.
TEST_F(XLogicObjMgrTest, RemovingAnEarlierItemCutsTheWalkByTheCount) {
    m_aItems[1].m_fnAction = [this] { m_mgr.XLM_DelLinkItem(&m_aItems[0]); };
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 2);
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 0}));
}

// The next link is read after the tick, so the walk goes from item 0 straight to item 2. That is
// the second step, still within the new count of 2.
TEST_F(XLogicObjMgrTest, RemovingTheNextItemSkipsIt) {
    m_aItems[0].m_fnAction = [this] { m_mgr.XLM_DelLinkItem(&m_aItems[1]); };
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 2);
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 0, 1}));
}

TEST_F(XLogicObjMgrTest, ItemAppendedDuringTheWalkIsTickedInIt) {
    XTicker late;
    m_aItems[1].m_fnAction = [this, &late] {
        m_mgr.XLM_AddLinkItem(&late);
        m_aItems[1].m_fnAction = nullptr;
    };
    // The count rises from 3 to 4 during the second tick, and the walk follows both the new count
    // and the new link to reach the late item.
    EXPECT_EQ(m_mgr.ChildrenOnFrame(), 4);
    EXPECT_EQ(late.m_nTicks, 1);
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 1}));
    // The late item is a local and is destroyed before the fixture's list, so it is unlinked
    // first.
    m_mgr.XLM_DelLinkItem(&late);
}

// ---- singly linked list -----------------------------------------------------

struct XEntry {
    int m_nId = 0;
    XEntry* next = reinterpret_cast<XEntry*>(0x1);  // garbage until appended
};

// There are no back links or owners to check here. The walk ends only on a null link, so it also
// relies on the last entry's garbage link having been overwritten.
std::vector<int> SinglyIds(const XSinglyLink<XEntry>& list) {
    std::vector<int> ids;
    const XEntry* last = nullptr;
    for (const XEntry* e = list.m_pHead; e; e = e->next) {
        ids.push_back(e->m_nId);
        last = e;
    }
    EXPECT_EQ(list.m_pTail, last);
    EXPECT_EQ(list.m_dwCount, ids.size());
    return ids;
}

class XSinglyLinkTest : public ::testing::Test {
protected:
    XSinglyLink<XEntry> m_list;
    // The braces set only the id. The link keeps its garbage default, so an append that failed to
    // write it would show up.
    XEntry m_a{1}, m_b{2}, m_c{3};
};

TEST_F(XSinglyLinkTest, AppendsInOrderAndIgnoresNull) {
    m_list.AddObj(&m_a);
    m_list.AddObj(nullptr);
    m_list.AddObj(&m_b);
    m_list.AddObj(&m_c);
    EXPECT_EQ(SinglyIds(m_list), (Ids{1, 2, 3}));
    EXPECT_EQ(m_c.next, nullptr);
}

TEST_F(XSinglyLinkTest, RemovesHeadMiddleAndTail) {
    for (XEntry* e : {&m_a, &m_b, &m_c}) m_list.AddObj(e);
    // With no back link, removing a middle entry means finding the one before it, so that m_a can
    // be joined to m_c.
    m_list.DelObj(&m_b);
    EXPECT_EQ(SinglyIds(m_list), (Ids{1, 3}));
    EXPECT_EQ(m_b.next, &m_c);  // the removed item's own link is left as it was
    m_list.DelObj(&m_c);        // the tail of two: the head becomes the tail
    EXPECT_EQ(SinglyIds(m_list), (Ids{1}));
    EXPECT_EQ(m_list.m_pTail, &m_a);
    // The entry still points at m_c from its earlier stay. Appending has to reset that link, or
    // the walk would run on into the removed m_c and give 1 2 3.
    m_list.AddObj(&m_b);  // appending behind the new tail still works
    EXPECT_EQ(SinglyIds(m_list), (Ids{1, 2}));
    m_list.DelObj(&m_a);
    EXPECT_EQ(SinglyIds(m_list), (Ids{2}));
}

TEST_F(XSinglyLinkTest, RemovingTheOnlyItemEmptiesTheList) {
    m_list.AddObj(&m_a);
    m_list.DelObj(&m_a);
    EXPECT_EQ(m_list.m_pHead, nullptr);
    EXPECT_EQ(m_list.m_pTail, nullptr);
    EXPECT_EQ(m_list.m_dwCount, 0u);
    // Adding to an emptied list has to set the head as well as the tail, as for the first item
    // ever added.
    m_list.AddObj(&m_b);
    EXPECT_EQ(SinglyIds(m_list), (Ids{2}));
}

// No result is looked at, so the ids, tail and count after the calls are what show that nothing
// happened.
TEST_F(XSinglyLinkTest, RemovingNullOrAStrangerChangesNothing) {
    m_list.DelObj(&m_a);  // empty list
    EXPECT_EQ(SinglyIds(m_list), Ids{});
    m_list.AddObj(&m_a);
    m_list.AddObj(&m_b);
    m_list.DelObj(nullptr);
    m_list.DelObj(&m_c);
    EXPECT_EQ(SinglyIds(m_list), (Ids{1, 2}));
}

TEST_F(XSinglyLinkTest, ResetForgetsEveryItem) {
    m_list.AddObj(&m_a);
    m_list.AddObj(&m_b);
    m_list.Reset();
    EXPECT_EQ(SinglyIds(m_list), Ids{});
    // A tail kept from before the reset would take the new entry behind m_b and leave the head
    // empty, so this append checks that both ends were forgotten.
    m_list.AddObj(&m_c);
    EXPECT_EQ(SinglyIds(m_list), (Ids{3}));
}

}  // namespace
