#include "toolkit/core/TQV_Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<long> g_PlainCalls;
void PlainHandler(long v) { g_PlainCalls.push_back(v); }

struct Listener {
    virtual ~Listener() = default;
    virtual void OnValue(long v) { calls.push_back(v); }
    std::vector<long> calls;
};

struct DerivedListener : Listener {
    void OnValue(long v) override { overridden.push_back(v); }
    std::vector<long> overridden;
};

// A listener that records who ran, to check the visiting order.
struct Recorder {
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

TEST(TQV_Event, HandlersRunOnceInAddressOrder)
{
    for (bool reverse : {false, true}) {
        std::vector<int> log;
        Recorder a{&log, 1}, b{&log, 2};
        TQV_Delegate1<int>* da = QV_NewDelegate(&a, &Recorder::OnFire);
        TQV_Delegate1<int>* db = QV_NewDelegate(&b, &Recorder::OnFire);
        TQV_Event<int> e;
        if (reverse) {
            e.AddHandler(db);
            e.AddHandler(da);
        } else {
            e.AddHandler(da);
            e.AddHandler(db);
        }
        bool aFirst = std::less<TQV_Delegate1<int>*>()(da, db);
        ASSERT_TRUE(e.Fire(0));
        EXPECT_EQ(log, aFirst ? std::vector<int>({1, 2}) : std::vector<int>({2, 1})) << "reverse " << reverse;
    }
}

TEST(TQV_Event, SameDelegateIsHeldOnce)
{
    std::vector<int> log;
    Recorder r{&log, 5};
    TQV_Delegate1<int>* d = QV_NewDelegate(&r, &Recorder::OnFire);
    TQV_Event<int> e;
    e.AddHandler(d);
    e.AddHandler(d);
    e.Fire(0);
    EXPECT_EQ(log.size(), 1u);
}

// A handler that fires its own event again.
struct Refire {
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
        e.RemoveAllHandlers();
        EXPECT_FALSE(e.Fire(0));
        EXPECT_TRUE(log.empty());
        e.AddHandler(QV_NewDelegate(&r, &Recorder::OnFire));
    }
    SUCCEED();
}

TEST(TQV_Event, PointerArguments)
{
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

} // namespace
