// PolylineHitTest: the first segment within |dx| + |dy| <= tolerance of a point, over the
// segment's own extent.
#include <gtest/gtest.h>

#include <QPoint>
#include <ostream>
#include <vector>

#include "DVUtils.h"

namespace dravel::test {
namespace {

struct THitCase {
  const char* name;
  std::vector<QPoint> points;
  QPoint p;
  int tolerance;
  int expected;
};

void PrintTo(const THitCase& c, std::ostream* os) {
  *os << c.name;
}

class PolylineHit : public ::testing::TestWithParam<THitCase> {};

TEST_P(PolylineHit, FindsTheExpectedSegment) {
  const THitCase& c = GetParam();
  EXPECT_EQ(PolylineHitTest(c.points, c.p, c.tolerance), c.expected);
}

const THitCase kCases[] = {
    {"NoPoints", {}, {0, 0}, 5, -1},
    {"OnePointEvenWhenOnIt", {{5, 5}}, {5, 5}, 5, -1},

    {"VerticalWithinTolerance", {{10, 0}, {10, 20}}, {12, 10}, 2, 0},
    {"VerticalJustOutsideTolerance", {{10, 0}, {10, 20}}, {13, 10}, 2, -1},
    {"VerticalEndIsInclusive", {{10, 20}, {10, 0}}, {8, 0}, 2, 0},
    {"VerticalBeyondItsEnd", {{10, 0}, {10, 20}}, {10, 21}, 5, -1},

    {"HorizontalWithinTolerance", {{0, 10}, {20, 10}}, {15, 8}, 2, 0},
    {"HorizontalJustOutsideTolerance", {{0, 10}, {20, 10}}, {15, 7}, 2, -1},
    {"HorizontalBeyondItsEnd", {{20, 10}, {0, 10}}, {-1, 10}, 5, -1},

    // A zero-length segment counts as vertical: only its own y is inside its extent.
    {"ZeroLengthAside", {{5, 5}, {5, 5}}, {7, 5}, 2, 0},
    {"ZeroLengthAboveIsOutside", {{5, 5}, {5, 5}}, {5, 7}, 2, -1},

    // 45 degrees from (110, 50): the pixel at x 160 is y 100, five away from (160, 105).
    {"ObliqueAtTolerance", {{110, 50}, {210, 150}}, {160, 105}, 5, 0},
    {"ObliqueOutsideTolerance", {{110, 50}, {210, 150}}, {160, 105}, 4, -1},
    // Only the last step's neighbour, the end pixel (100, 100), is close enough.
    {"ObliqueNearItsEnd", {{0, 0}, {100, 100}}, {101, 100}, 1, 0},
    {"ObliqueBeyondItsEnd", {{0, 0}, {100, 100}}, {103, 103}, 5, -1},
    // Steeper than 45 degrees: searched along y; the pixel at y 50 is x 5.
    {"SteepWithinTolerance", {{0, 0}, {10, 100}}, {8, 50}, 3, 0},
    {"SteepOutsideTolerance", {{0, 0}, {10, 100}}, {8, 50}, 2, -1},
    {"FallingWithinTolerance", {{0, 100}, {100, 50}}, {50, 77}, 2, 0},
    {"FallingOutsideTolerance", {{0, 100}, {100, 50}}, {50, 78}, 2, -1},
    // The pixel (14, 26) is three away, but equal distances at x 12 and 13 send the halving
    // search to the lower half, where nothing is closer than four.
    {"HalvingSearchStopsOnAPlateau", {{7, 28}, {28, 22}}, {14, 29}, 3, -1},
    {"HalvingSearchPlateauWithinReach", {{7, 28}, {28, 22}}, {14, 29}, 4, 0},

    // Two parallel segments one pixel apart on either side of the point: the first one wins.
    {"FirstSegmentWins", {{0, 0}, {20, 0}, {20, 2}, {0, 2}}, {10, 1}, 1, 0},
    {"LaterSegmentWhenTheFirstMisses", {{0, 0}, {20, 0}, {20, 2}, {0, 2}}, {10, 2}, 1, 2},
    {"SharedCornerBelongsToTheFirst", {{0, 0}, {10, 0}, {10, 10}}, {10, 0}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(DVUtils, PolylineHit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Links test with the number of their points as tolerance: a bend point widens the reach of
// every segment by one pixel.
TEST(PolylineHitTest, LinkToleranceIsTheNumberOfPoints) {
  const QPoint nearMiddle(160, 105);  // five from the middle segment
  const std::vector<QPoint> straight = {{100, 50}, {110, 50}, {210, 150}, {220, 150}};
  EXPECT_EQ(PolylineHitTest(straight, nearMiddle, static_cast<int>(straight.size())), -1);

  const std::vector<QPoint> oneBend = {{100, 50}, {110, 50}, {210, 150}, {290, 150}, {300, 150}};
  EXPECT_EQ(PolylineHitTest(oneBend, nearMiddle, static_cast<int>(oneBend.size())), 1);
}

}  // namespace
}  // namespace dravel::test
