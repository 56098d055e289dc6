// Lock to curve's nearest point through the kept index: the same index as the walk, on
// sorted, nearly sorted and unordered values, with ties, NaN and infinities in the values and
// in the searched x.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "graph/NearestPoint.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NearestPointSearchTest, FindsWhatTheWalkFinds)
{
    std::mt19937 random(42);
    NearestPointSearch search;
    std::uint64_t generation = 0;
    const int counts[] = {1, 2, 63, 64, 65, 127, 128, 129, 200, 1000, 5000};
    for (int shape = 0; shape < 5; ++shape) {
        for (const int count : counts) {
            std::vector<float> values(static_cast<std::size_t>(count));
            for (float& v : values)
                v = static_cast<float>(random() % 500) * 0.5f;
            if (shape == 0 || shape == 1)
                std::sort(values.begin(), values.end());
            if (shape == 1) {
                // Sweeps: the sorted values start again a few times.
                for (int i = count / 3; i < count; i += count / 3 + 1)
                    values[static_cast<std::size_t>(i)] = values[0];
            }
            if (shape == 3) {
                for (int i = 0; i < count; i += 37)
                    values[static_cast<std::size_t>(i)] = i % 2 ? kNaN : -kInf;
            }
            if (shape == 4 && count > 70)
                values[64] = kInf;
            ++generation;
            std::vector<float> queries = {kNaN, kInf, -kInf, -1.0f, 1e9f};
            for (int q = 0; q < 60; ++q)
                queries.push_back(q % 2 ? values[random() % values.size()]
                                        : static_cast<float>(random() % 520) * 0.25f - 5.0f);
            for (const float x : queries) {
                SCOPED_TRACE(testing::Message()
                             << "shape " << shape << ", count " << count << ", x " << x);
                ASSERT_EQ(search.Find(values.data(), count, generation, x),
                          NearestPointSearch::Walk(values.data(), count, x));
            }
        }
    }
}

// Values written in place under a new generation are searched anew.
TEST(NearestPointSearchTest, ANewGenerationIsSearchedAnew)
{
    std::vector<float> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    NearestPointSearch search;
    EXPECT_EQ(search.Find(values.data(), 1000, 1, 700.2f), 700);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) * 0.5f;
    EXPECT_EQ(search.Find(values.data(), 1000, 2, 350.2f), 700);
    EXPECT_EQ(search.Find(values.data(), 1000, 2, 100.0f), 200);
}

}  // namespace
