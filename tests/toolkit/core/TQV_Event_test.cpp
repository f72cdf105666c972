/*
 * Binds functions and object members to delegates, attaches them to events and checks who is
 * called, in what order and with what. AddHandler passes the delegate to the event, which deletes
 * it on removal, on clearing or in its own destructor; a delegate never attached stays with the
 * test. Fire runs the handlers in the order they were added and returns false when it calls none,
 * as with an empty, disabled or already firing event. The listeners belong to the tests and must
 * outlive the calls.
 */
#include "toolkit/core/TQV_Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plain function has no object to record into, so its calls go here. The list outlives each
// test, and a test that uses it clears it first.
std::vector<long> g_PlainCalls;
void PlainHandler(long v) { g_PlainCalls.push_back(v); }

struct Listener {
    virtual ~Listener() = default;
    virtual void OnValue(long v) { calls.push_back(v); }
    std::vector<long> calls;
};

// Records into a list of its own, so a test can tell whether the base version or the override ran.
struct DerivedListener : Listener {
    void OnValue(long v) override { overridden.push_back(v); }
    std::vector<long> overridden;
};

// A listener that records who ran, to check the visiting order.
struct Recorder {
    // Not owned, and shared by several recorders in one test, so the sequence of ids in it is the
    // sequence of calls.
    std::vector<int>* log;
    int id;
    void OnFire(int) { log->push_back(id); }
};

TEST(TQV_Event, FireWithoutHandlersCallsNothing)
{
    TQV_Event<long> e;
    EXPECT_FALSE(e.Fire(1));
}

TEST(TQV_Event, PlainAndMemberDelegates)
{
    g_PlainCalls.clear();
    Listener plain;
    DerivedListener derived;
    TQV_Event<long> e;
    e.AddHandler(QV_NewDelegate(&PlainHandler));
    e.AddHandler(QV_NewDelegate(&plain, &Listener::OnValue));
    // Bound through the base member, dispatched to the override.
    e.AddHandler(QV_NewDelegate(static_cast<Listener*>(&derived), &Listener::OnValue));
    EXPECT_TRUE(e.Fire(7));
    EXPECT_EQ(g_PlainCalls, std::vector<long>{7});
    EXPECT_EQ(plain.calls, std::vector<long>{7});
    EXPECT_TRUE(derived.calls.empty());
    EXPECT_EQ(derived.overridden, std::vector<long>{7});
}

TEST(TQV_Event, HandlersRunOnceInTheOrderAdded)
{
    // The delegates are created in the same order in both rounds and only the adding is reversed.
    // Getting {3, 2, 1} in the second round shows that the order comes from AddHandler.
    for (bool reverse : {false, true}) {
        std::vector<int> log;
        Recorder a{&log, 1}, b{&log, 2}, c{&log, 3};
        TQV_Delegate1<int>* da = MakeDelegate(&a, &Recorder::OnFire);
        TQV_Delegate1<int>* db = MakeDelegate(&b, &Recorder::OnFire);
        TQV_Delegate1<int>* dc = MakeDelegate(&c, &Recorder::OnFire);
        TQV_Event<int> e;
        if (reverse) {
            e.AddHandler(dc);
            e.AddHandler(db);
            e.AddHandler(da);
        } else {
            e.AddHandler(da);
            e.AddHandler(db);
            e.AddHandler(dc);
        }
        ASSERT_TRUE(e.Fire(0));
        EXPECT_EQ(log, reverse ? std::vector<int>({3, 2, 1}) : std::vector<int>({1, 2, 3})) << "reverse " << reverse;
    }
}

TEST(TQV_Event, SameDelegateIsHeldOnce)
{
    std::vector<int> log;
    Recorder r{&log, 5};
    TQV_Delegate1<int>* d = QV_NewDelegate(&r, &Recorder::OnFire);
    TQV_Event<int> e;
    e.AddHandler(d);
    // The second add of the same pointer is dropped. Kept twice, the record would be called twice
    // and also deleted twice.
    e.AddHandler(d);
    e.Fire(0);
    EXPECT_EQ(log.size(), 1u);
}

// A handler that fires its own event again.
struct Refire {
    // Set after construction and not owned: the event must exist before it can be fired from
    // inside one of its own handlers.
    TQV_Event<int>* event = nullptr;
    std::vector<bool> innerResults;
    int calls = 0;
    void OnFire(int) {
        ++calls;
        innerResults.push_back(event->Fire(1));
    }
};

TEST(TQV_Event, ReentrantFireReturnsFalseAndOuterContinues)
{
    TQV_Event<int> e;
    Refire r1, r2;
    r1.event = r2.event = &e;
    e.AddHandler(QV_NewDelegate(&r1, &Refire::OnFire));
    e.AddHandler(QV_NewDelegate(&r2, &Refire::OnFire));
    // The outer call reaches r1, whose inner Fire(1) returns false without calling anyone, and
    // then r2 does the same. Without the guard the handlers would call each other without end.
    EXPECT_TRUE(e.Fire(0));
    EXPECT_EQ(r1.calls, 1);
    EXPECT_EQ(r2.calls, 1);
    EXPECT_EQ(r1.innerResults, std::vector<bool>{false});
    EXPECT_EQ(r2.innerResults, std::vector<bool>{false});
    // The guard is cleared afterwards.
    EXPECT_TRUE(e.Fire(0));
    EXPECT_EQ(r1.calls, 2);
}

TEST(TQV_Event, DisabledEventCallsNothing)
{
    std::vector<int> log;
    Recorder r{&log, 1};
    TQV_Event<int> e;
    e.AddHandler(QV_NewDelegate(&r, &Recorder::OnFire));
    // Switching the event off leaves the handler attached, and Fire checks the flag before calling
    // it.
    e.m_bEnabled = false;
    EXPECT_FALSE(e.Fire(0));
    EXPECT_TRUE(log.empty());
}

// Destroying the event and RemoveAllHandlers delete the delegates: the leak checker of the
// sanitizer build fails this program otherwise.
TEST(TQV_Event, RemoveAllHandlersAndDestructionFreeDelegates)
{
    std::vector<int> log;
    Recorder r{&log, 1};
    {
        TQV_Event<int> e;
        e.AddHandler(QV_NewDelegate(&r, &Recorder::OnFire));
        e.AddHandler(QV_NewDelegate(&r, &Recorder::OnFire));
        // Frees the first two delegates. The event stays usable, and the third one, added below,
        // is freed by the destructor at the end of the block.
        e.RemoveAllHandlers();
        EXPECT_FALSE(e.Fire(0));
        EXPECT_TRUE(log.empty());
        e.AddHandler(QV_NewDelegate(&r, &Recorder::OnFire));
    }
    SUCCEED();
}

TEST(TQV_Event, PointerArguments)
{
    // An argument of class type has to pass through the delegate whole. The sink keeps its own
    // copy, because the Point given to Fire is a temporary.
    struct Point { double x, y; };
    struct Sink {
        Point seen{0, 0};
        void On(Point p) { seen = p; }
    } sink;
    TQV_Event<Point> e;
    e.AddHandler(QV_NewDelegate(&sink, &Sink::On));
    EXPECT_TRUE(e.Fire(Point{1.5, -2.0}));
    EXPECT_EQ(sink.seen.x, 1.5);
    EXPECT_EQ(sink.seen.y, -2.0);
}

// Members of the second base of a class: the object pointer handed to the member must be
// that base's subobject, not the start of the whole object.
struct DelegFirstBase {
    virtual ~DelegFirstBase() = default;
    // Together with the virtual destructor this gives the first base a size, so the second base
    // cannot start at the same address as the whole object.
    long padding = 0;
};
struct DelegSecondBase {
    virtual ~DelegSecondBase() = default;
    // Not virtual, and it notes the address it was called with, which lets a test see whether the
    // pointer was adjusted.
    void OnSecond(long v) { seenThis = this; seen = v; }
    virtual void OnVirtual(long v) { baseCalls.push_back(v); }
    const void* seenThis = nullptr;
    long seen = 0;
    std::vector<long> baseCalls;
};
struct DelegBoth : DelegFirstBase, DelegSecondBase {
    void OnVirtual(long v) override { derivedCalls.push_back(v); }
    std::vector<long> derivedCalls;
};

TEST(TQV_Delegate1, MemberOfBaseAtAnOffsetGetsTheAdjustedPointer)
{
    DelegBoth both;
    // Converting to the second base first keeps its offset. Converting &both straight to a void
    // pointer would give the start of the whole object.
    const void* second = static_cast<DelegSecondBase*>(&both);
    ASSERT_NE(second, static_cast<const void*>(&both)) << "the layout must put the base at an offset";
    TQV_Event<long> e;
    // The object is given as DelegBoth while the member belongs to the second base, so the binding
    // must shift the pointer. Unshifted, OnSecond would write its fields at wrong places in the
    // object.
    e.AddHandler(MakeDelegate(&both, &DelegSecondBase::OnSecond));
    ASSERT_TRUE(e.Fire(11));
    EXPECT_EQ(both.seenThis, second);
    EXPECT_EQ(both.seen, 11);
}

TEST(TQV_Delegate1, VirtualMemberCallsTheDynamicClassOverride)
{
    DelegBoth both;
    DelegSecondBase* asBase = &both;
    TQV_Event<long> e;
    // Bound through the base's member and the base pointer; the override of the whole object runs.
    e.AddHandler(MakeDelegate(asBase, &DelegSecondBase::OnVirtual));
    // This time the pointer is to the whole object. Both bindings end in the same override, hence
    // the value 4 twice.
    e.AddHandler(MakeDelegate(&both, &DelegSecondBase::OnVirtual));
    ASSERT_TRUE(e.Fire(4));
    EXPECT_TRUE(both.baseCalls.empty());
    EXPECT_EQ(both.derivedCalls, std::vector<long>({4, 4}));
}

TEST(TQV_Delegate1, RecordHoldsTheObjectAndThunkUnderItsFields)
{
    Listener l;
    // This delegate is never given to an event, so the test deletes it itself.
    TQV_Delegate1<long>* d = MakeDelegate(&l, &Listener::OnValue);
    EXPECT_EQ(d->m_pObject, static_cast<void*>(&l));
    // On common 64-bit Unix ABIs a member pointer is a function address or vtable offset plus an
    // adjustment of this, eight bytes each. A platform with another layout fails here.
    EXPECT_EQ(sizeof(void (Listener::*)(long)), 16u) << "member pointers are bound as 16 bytes";
    EXPECT_NE(d->m_pfnThunk, nullptr);
    // The thunk takes the delegate itself as its first argument, since the object to call is found
    // in that record.
    d->m_pfnThunk(d, 3);
    EXPECT_EQ(l.calls, std::vector<long>{3});
    delete d;

    g_PlainCalls.clear();
    TQV_Delegate1<long>* p = MakeDelegate(&PlainHandler);
    // With no object to call on, the field stays null for a plain function.
    EXPECT_EQ(p->m_pObject, nullptr);
    p->Invoke(8);
    EXPECT_EQ(g_PlainCalls, std::vector<long>{8});
    delete p;
}

TEST(TQV_Event, TwoRecordsOfOneMemberAreCalledTwice)
{
    std::vector<int> log;
    Recorder r{&log, 9};
    TQV_Event<int> e;
    // Two records with the same object and member are two handlers. Only adding the same record
    // again is ignored, so sameness goes by the delegate's address and not by its target.
    e.AddHandler(MakeDelegate(&r, &Recorder::OnFire));
    e.AddHandler(MakeDelegate(&r, &Recorder::OnFire));
    EXPECT_EQ(e.GetHandlerCount(), 2u);
    ASSERT_TRUE(e.Fire(0));
    EXPECT_EQ(log, std::vector<int>({9, 9}));
    ASSERT_TRUE(e.Fire(0));
    EXPECT_EQ(log.size(), 4u);
}

TEST(TQV_Event, RemovingOneDelegateLeavesTheOthers)
{
    std::vector<int> log;
    Recorder a{&log, 1}, b{&log, 2}, c{&log, 3};
    TQV_Event<int> e;
    // The pointer is kept because RemoveHandler finds a handler by the address of its record.
    TQV_Delegate1<int>* db = MakeDelegate(&b, &Recorder::OnFire);
    e.AddHandler(MakeDelegate(&a, &Recorder::OnFire));
    e.AddHandler(db);
    e.AddHandler(MakeDelegate(&c, &Recorder::OnFire));
    EXPECT_TRUE(e.RemoveHandler(db));
    // db is deleted now; a second removal of a record the event no longer holds changes nothing.
    Recorder stranger{&log, 7};
    TQV_Delegate1<int>* notHeld = MakeDelegate(&stranger, &Recorder::OnFire);
    // A failed removal does not take the record over, so notHeld is still the test's to delete.
    EXPECT_FALSE(e.RemoveHandler(notHeld));
    EXPECT_FALSE(e.RemoveHandler(nullptr));
    delete notHeld;
    EXPECT_EQ(e.GetHandlerCount(), 2u);
    ASSERT_TRUE(e.Fire(0));
    EXPECT_EQ(log, std::vector<int>({1, 3}));
}

// A listener that drops its own delegate when it is called, as a dialog closing on a reply does.
struct DelegSelfRemover {
    TQV_Event<int>* event = nullptr;
    // Filled in after construction, because the delegate can only be made once the listener has an
    // address.
    TQV_Delegate1<int>* mine = nullptr;
    std::vector<int>* log = nullptr;
    void OnFire(int) {
        log->push_back(0);
        // This deletes or drops the delegate through which the call came. The listener is not
        // owned by the event, so it remains valid itself.
        event->RemoveHandler(mine);
    }
};

TEST(TQV_Event, HandlerRemovingItselfWhileFiringLeavesTheOthersRunning)
{
    std::vector<int> log;
    TQV_Event<int> e;
    DelegSelfRemover self{&e, nullptr, &log};
    Recorder after{&log, 5};
    self.mine = MakeDelegate(&self, &DelegSelfRemover::OnFire);
    e.AddHandler(self.mine);
    e.AddHandler(MakeDelegate(&after, &Recorder::OnFire));
    // The first round logs 0 and then 5, although the first handler leaves the list while the
    // event is walking it. In the second round only the 5 is added, which gives {0, 5, 5}.
    ASSERT_TRUE(e.Fire(0));
    EXPECT_EQ(log, std::vector<int>({0, 5}));
    EXPECT_EQ(e.GetHandlerCount(), 1u);
    ASSERT_TRUE(e.Fire(0));
    EXPECT_EQ(log, std::vector<int>({0, 5, 5}));
}

} // namespace
