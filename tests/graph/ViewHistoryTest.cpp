// The back and forward lists on their own.

#include "graph/ViewHistory.h"

#include <gtest/gtest.h>

namespace {

GraphView View(float xMin) { return {{xMin, xMin + 1.0f, 0.0f, 1.0f}, false, false, false}; }

TEST(ViewHistoryTest, BackAndForwardRetraceTheViewsAndANewChangeDropsTheOnesAhead)
{
    ViewHistory history;
    EXPECT_FALSE(history.Back(View(0)));
    EXPECT_FALSE(history.Forward(View(0)));

    // Shown: 0, then 1, then 2 (now).
    history.Record(View(0));
    history.Record(View(1));
    EXPECT_EQ(history.Back(View(2)), View(1));
    EXPECT_EQ(history.Back(View(1)), View(0));
    EXPECT_FALSE(history.Back(View(0)));
    EXPECT_EQ(history.Forward(View(0)), View(1));
    EXPECT_EQ(history.Forward(View(1)), View(2));
    EXPECT_FALSE(history.Forward(View(2)));

    EXPECT_EQ(history.Back(View(2)), View(1));
    history.Record(View(1));  // from 1 to a new view 5
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.Back(View(5)), View(1));
    EXPECT_EQ(history.Back(View(1)), View(0));
}

TEST(ViewHistoryTest, TheOldestViewsGoBeyondTheCapacityBehindAndAheadTogether)
{
    ViewHistory history(3);
    for (int i = 0; i < 5; ++i)
        history.Record(View(static_cast<float>(i)));
    EXPECT_EQ(history.Size(), 3u);
    // Now 5: behind it 4, 3, 2; 1 and 0 are gone.
    EXPECT_EQ(history.Back(View(5)), View(4));
    EXPECT_EQ(history.Back(View(4)), View(3));
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Back(View(3)), View(2));
    EXPECT_FALSE(history.Back(View(2)));
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Forward(View(2)), View(3));

    // A view differs in any of its states.
    GraphView logY = View(3);
    logY.logY = true;
    EXPECT_NE(logY, View(3));
}

}  // namespace
