// The store of series on its own, without a window: whole reads, follow reads and log
// switches, where the points end up, and the change count that every write must move.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graph/GraphConstants.h"
#include "graph/SeriesStore.h"

namespace {

enum class Room { Lent, Own };

class SeriesStoreTest : public ::testing::Test {
protected:
    using Step = std::function<void()>;

    void SetUp() override { Fresh(); }
    // A store with the caller's arrays lent, as the main dialog lends them, and linear axes.
    void Fresh()
    {
        m_store = SeriesStore();
        m_log = {};
        m_store.Lend(m_lentX.data(), m_lentY.data());
    }

    // A whole read as the reader does it: the floats written into the lent arrays, the values
    // beside them.
    Step ReadLent(std::vector<double> xs, std::vector<double> ys,
                  std::vector<std::size_t> blocks = {})
    {
        return [this, xs, ys, blocks] {
            for (std::size_t i = 0; i < xs.size(); ++i) {
                m_lentX[i] = static_cast<float>(xs[i]);
                m_lentY[i] = static_cast<float>(ys[i]);
            }
            m_store.TakeRead(m_lentX.data(), m_lentY.data(), static_cast<int>(xs.size()), xs, ys,
                             blocks, true);
        };
    }
    Step ReadOwn(std::vector<double> xs, std::vector<double> ys)
    {
        return [this, xs, ys] { m_store.TakeOwnRead(Floats(xs), Floats(ys), xs, ys, {}, true); };
    }
    Step Follow(std::vector<double> xs, std::vector<double> ys, bool replace, int maxPoints,
                std::vector<std::size_t> blocks = {})
    {
        return [this, xs, ys, replace, maxPoints, blocks] {
            CFollowReader::Points points;
            points.x = Floats(xs);
            points.y = Floats(ys);
            points.xExact = xs;
            points.yExact = ys;
            m_store.TakeFollowRead(points, replace, blocks, {maxPoints, true, m_log});
        };
    }
    Step SwitchLogX(bool log)
    {
        return [this, log] {
            m_log.x = log;
            m_store.SwitchLogarithms(true, m_log);
        };
    }
    static std::vector<float> Floats(const std::vector<double>& values)
    {
        return {values.begin(), values.end()};
    }
    std::vector<float> ShownX() const
    {
        const Series& s = m_store.First();
        return {s.x, s.x + s.count};
    }

    SeriesStore m_store;
    std::vector<float> m_lentX = std::vector<float>(kMaxDataPoints);
    std::vector<float> m_lentY = std::vector<float>(kMaxDataPoints);
    LogAxes m_log;
};

TEST_F(SeriesStoreTest, EveryWriteLeavesThePointsWhereTheRulesSayAndMovesTheCount)
{
    const auto logOf = [](double v) { return static_cast<float>(std::log10(v)); };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<float> x;  // shown after the steps
        Room room;
        std::vector<std::size_t> blockStarts;
        bool exact;
    } rows[] = {
        {"a whole read into the lent arrays",
         {ReadLent({1, 2, 3}, {4, 5, 6}, {0, 2})},
         {1, 2, 3},
         Room::Lent,
         {2},
         true},
        {"a whole read into the own arrays",
         {ReadOwn({5, 6}, {1, 1})},
         {5, 6},
         Room::Own,
         {},
         true},
        // The reader may have written into the arrays; the points shown stay.
        {"a read that stored nothing",
         {ReadLent({1, 2}, {3, 4}),
          [this] { m_store.TakeRead(m_lentX.data(), m_lentY.data(), 0, {}, {}, {}, true); }},
         {1, 2},
         Room::Lent,
         {},
         true},
        {"a follow append past a limit the lent arrays hold",
         {ReadLent({1, 2, 3}, {0, 0, 0}, {0, 2}), Follow({4}, {0}, false, 3, {0})},
         {2, 3, 4},
         Room::Lent,
         {1, 2},
         true},
        {"a follow append without a limit goes to the own arrays",
         {ReadLent({1, 2}, {0, 0}), Follow({3}, {0}, false, 0)},
         {1, 2, 3},
         Room::Own,
         {},
         true},
        {"a follow restart replaces the points and their blocks",
         {ReadLent({1, 2, 3}, {0, 0, 0}, {0, 2}), Follow({7, 8}, {0, 0}, true, 3, {1})},
         {7, 8},
         Room::Lent,
         {1},
         true},
        {"a log switch draws the values' logarithms",
         {ReadLent({0.3, 7.1, 123.4}, {1, 1, 1}), SwitchLogX(true)},
         {logOf(0.3), logOf(7.1), logOf(123.4)},
         Room::Lent,
         {},
         true},
        {"a log switch and back gives the floats as read",
         {ReadLent({0.3, 7.1, 123.4}, {1, 1, 1}), SwitchLogX(true), SwitchLogX(false)},
         {0.3f, 7.1f, 123.4f},
         Room::Lent,
         {},
         true},
        {"points come on a log axis as logarithms",
         {SwitchLogX(true), ReadLent({1, 100}, {1, 1}), [this] { m_store.ShowReadValues(m_log); },
          Follow({1000}, {1}, false, 3)},
         {0, 2, 3},
         Room::Lent,
         {},
         true},
        // A caller's floats without values: switched in place, none positive at the floor.
        {"a log switch of a caller's floats",
         {[this] {
              m_lentX[0] = 0.0f;
              m_lentX[1] = 10.0f;
              m_store.ShowArrays(m_lentX.data(), m_lentY.data(), 2, false, m_log);
          },
          SwitchLogX(true)},
         {kLogOfNonPositive, 1.0f},
         Room::Lent,
         {},
         false},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const std::uint64_t before = m_store.Changes();
            row.steps[i]();
            EXPECT_GT(m_store.Changes(), before) << "step " << i;
        }
        const Series& s = m_store.First();
        EXPECT_EQ(ShownX(), row.x);
        EXPECT_EQ(s.x, row.room == Room::Lent ? m_lentX.data() : s.ownedX.data());
        EXPECT_EQ(s.blockStarts, row.blockStarts);
        EXPECT_EQ(s.HasExact(), row.exact);
    }
}

// Data reads into the caller's room even while following has the points in the own arrays,
// and the own arrays, shown through SetData, are never taken for the caller's room.
TEST_F(SeriesStoreTest, TheLentArraysStayTheRoomOfAWholeRead)
{
    ReadLent({1, 2}, {3, 4})();
    Follow({3}, {5}, false, 0)();
    ASSERT_EQ(m_store.First().x, m_store.First().ownedX.data());
    EXPECT_EQ(m_store.ReadRoom().first, m_lentX.data());

    m_store.Lend(m_store.First().ownedX.data(), m_store.First().ownedY.data());
    EXPECT_EQ(m_store.First().lentX, nullptr);
    EXPECT_EQ(m_store.ReadRoom().first, m_store.First().ownedX.data());
}

// What a caller set as the plot's arrays is taken as it stands, without counting as a change.
TEST_F(SeriesStoreTest, ThePointsShownAreNoWrite)
{
    ReadLent({1, 2}, {3, 4})();
    const std::uint64_t before = m_store.Changes();
    float xs[] = {9, 8, 7};
    m_store.Shown(xs, xs, 3);
    EXPECT_EQ(m_store.Changes(), before);
    EXPECT_FALSE(m_store.First().HasExact());
    EXPECT_EQ(ShownX(), (std::vector<float>{9, 8, 7}));
}

}  // namespace
