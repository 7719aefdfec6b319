/*
 * Checks how QuadRuns gathers quads of one style into runs without changing what is seen. Quads
 * are added back to front, each with a style and a screen box, and may join an earlier run only if
 * they overlap nothing in the runs they skip. The resulting draw order is written out as text and
 * compared.
 */
#include "backend/gl/quad_runs.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

// Boxes are 0.2 wide, so centres 1 apart stay clear of each other while 0.05 apart overlap.
ScreenBox At(float x, float y) {
    return {{x - 0.1f, y - 0.1f}, {x + 0.1f, y + 0.1f}};
}

// Each run as its style and quads, such as "1:0,2 2:1": the order the quads are drawn in.
std::string Drawn(const QuadRuns& runs) {
    std::string out;
    for (const QuadRuns::Run& run : runs.runs()) {
        out += (out.empty() ? "" : " ") + std::to_string(run.style) + ":";
        // A run's quads need not have neighbouring numbers, so they are chained: next leads from
        // one to the following and turns negative at the end.
        for (int quad = run.first; quad >= 0; quad = runs.next(quad)) {
            out += std::to_string(quad) + (runs.next(quad) >= 0 ? "," : "");
        }
    }
    return out;
}

TEST(QuadRunsTest, GroupsStylesOnlyWhereTheOrderCannotShow) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, ScreenBox>> quads;
        const char* drawn;
    };
    // In the third case the last quad overlaps quad 1, so joining run 1 would draw it underneath;
    // it opens a new run. In the fourth, quad 4 overlaps quad 1 but shares its style, and joining
    // at the end of that run still draws it on top.
    const Case cases[] = {
        {"apart, alternating styles", {{1, At(0, 0)}, {2, At(1, 0)}, {1, At(-1, 0)}}, "1:0,2 2:1"},
        {"a glyph over its panel", {{1, At(0, 0)}, {2, At(0, 0)}, {1, At(0, 0)}}, "1:0 2:1 1:2"},
        {"over a run it does not move past",
         {{1, At(0, 0)}, {2, At(1, 0)}, {3, At(-1, 0)}, {1, At(1, 0)}},
         "1:0 2:1 3:2 1:3"},
        {"past runs apart from it into its own",
         {{1, At(0, 0)}, {2, At(1, 0)}, {3, At(-1, 0)}, {1, At(0, 1)}, {2, At(1, 0.05f)}},
         "1:0,3 2:1,4 3:2"},
        {"reaching behind the eye",
         {{1, At(0, 0)}, {2, ScreenBox::Everything()}, {1, At(5, 5)}},
         "1:0 2:1 1:2"},
        {"a run's own overlaps keep their order", {{1, At(0, 0)}, {1, At(0, 0)}}, "1:0,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadRuns runs;
        for (const auto& [style, box] : c.quads) {
            runs.Add(style, box);
        }
        EXPECT_EQ(Drawn(runs), c.drawn);
    }
}

TEST(QuadRunsTest, StartsOverWhenCleared) {
    QuadRuns runs;
    runs.Add(1, At(0, 0));
    runs.Add(2, At(1, 0));
    runs.Clear();
    runs.Add(3, At(0, 0));
    // Numbering restarts too: the new quad is 0, not 2.
    EXPECT_EQ(Drawn(runs), "3:0");
    EXPECT_EQ(runs.runs().front().count, 1);
}

}  // namespace
}  // namespace sw
