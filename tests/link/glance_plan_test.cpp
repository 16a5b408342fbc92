// The glance planner as a table of moments: however long ago the event loop last ran,
// whatever a socket's receive glance has been found to last, and however near the
// deadline, a planned glance is over at least 4 ms before the 16 ms frame is up and never
// runs past the deadline; and a glance that fits is taken, so that quick replies cost no
// pass of the loop each.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "link/glance_plan.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

constexpr microseconds kFrame = 16ms;
constexpr microseconds kMargin = 4ms;

// The moments of the table: since the last pass, and until the deadline.
constexpr microseconds kSinceLastPass[] = {0us, 500us, 3ms, 3999us, 4ms, 4001us, 6ms, 6999us, 7ms,
                                           7500us, 8ms, 11ms, 11999us, 12ms, 14ms, 15500us, 16ms, 40ms};
constexpr microseconds kUntilDeadline[] = {1s, 9ms, 5500us, 500us, -2ms};

// A row of the table is a descriptor: a serial line, which polls (0), or a socket whose
// receive glance has been found to last this long.
class GlancePlanTable : public ::testing::TestWithParam<microseconds> {
 protected:
  template <typename Check>
  void ForEachMoment(Check check) {
    for (const microseconds since : kSinceLastPass) {
      for (const microseconds untilDeadline : kUntilDeadline) {
        SCOPED_TRACE(testing::Message() << since.count() << " us since the last pass, " << untilDeadline.count()
                                        << " us to the deadline");
        check(since, untilDeadline, PlanGlance(since, untilDeadline, GetParam()));
      }
    }
  }
};

TEST_P(GlancePlanTable, AGlanceEndsTheMarginBeforeTheFrameAndNeverPastTheDeadline) {
  const microseconds learned = GetParam();
  ForEachMoment([&](microseconds since, microseconds untilDeadline, const GlancePlan& plan) {
    if (plan.kind == GlancePlan::Kind::kNone) return;
    // A pass run first starts a new frame; the glance then begins with it.
    const microseconds begins = plan.passFirst ? 0us : since;
    EXPECT_GT(plan.length, 0us);
    EXPECT_LE(begins + plan.length, kFrame - kMargin);
    EXPECT_LE(plan.length, untilDeadline);
    if (plan.kind == GlancePlan::Kind::kReceive) {
      // It blocks for as long as such a receive lasts, whatever was asked of it.
      EXPECT_EQ(plan.length, learned);
    } else {
      EXPECT_FALSE(plan.passFirst);
      EXPECT_EQ(plan.length % 1ms, 0us) << "poll takes whole milliseconds";
    }
  });
}

TEST_P(GlancePlanTable, AGlanceThatFitsIsTaken) {
  const microseconds learned = GetParam();
  ForEachMoment([&](microseconds since, microseconds untilDeadline, const GlancePlan& plan) {
    if (learned > 0us && learned <= kFrame - kMargin && learned <= untilDeadline) {
      EXPECT_EQ(plan.kind, GlancePlan::Kind::kReceive);
      // No pass of the loop while the glance fits in what is left of the frame.
      EXPECT_EQ(plan.passFirst, since + learned > kFrame - kMargin);
      return;
    }
    EXPECT_NE(plan.kind, GlancePlan::Kind::kReceive);
    if (since + 6ms <= kFrame - kMargin && untilDeadline >= 6ms) EXPECT_EQ(plan.kind, GlancePlan::Kind::kPoll);
  });
}

INSTANTIATE_TEST_SUITE_P(Descriptors, GlancePlanTable,
                         ::testing::Values(0us, 2ms, 4ms, 8ms, 8200us, 11900us, 12ms, 12400us, 20ms),
                         [](const auto& info) {
                           return info.param == 0us ? std::string("SerialLine")
                                                    : "SocketGlance" + std::to_string(info.param.count()) + "us";
                         });

TEST(ReceiveGlance, RisesAtOnceToAGlanceThatRanOutLongerAndSinksBackToTheKernelsLength) {
  ReceiveGlance glance(8ms);
  EXPECT_EQ(glance.Length(), 8ms);
  glance.RanOut(7200us);  // a shorter one lowers nothing
  EXPECT_EQ(glance.Length(), 8ms);
  glance.RanOut(12400us);
  EXPECT_EQ(glance.Length(), 12400us);

  // One glance slowed by load turns glances off, but not for good.
  glance.RanOut(30ms);
  EXPECT_NE(PlanGlance(0us, 1s, glance.Length()).kind, GlancePlan::Kind::kReceive);
  int receives = 0;
  while (PlanGlance(0us, 1s, glance.Length()).kind != GlancePlan::Kind::kReceive && receives < 1000) {
    glance.Receive();
    ++receives;
  }
  EXPECT_LE(receives, 16);
  for (int i = 0; i < 200; ++i) glance.Receive();
  EXPECT_EQ(glance.Length(), 8ms);
}

}  // namespace
