/*
 * Picks a wait's glance from how much of the frame budget is left since the loop's last pass.
 */
#include "link/glance_plan.h"

#include <algorithm>

GlancePlan PlanGlance(std::chrono::microseconds sinceLastPass, std::chrono::microseconds untilDeadline,
                      std::chrono::microseconds receiveGlance) {
  using std::chrono::microseconds;
  const microseconds budget = kGlanceBudget;
  const microseconds left = budget - sinceLastPass;
  GlancePlan plan;
  // A receive glance that fits the deadline and one frame budget wins even when it runs past this
  // frame's end; passFirst is then set.
  if (receiveGlance > microseconds(0) && receiveGlance <= untilDeadline && receiveGlance <= budget) {
    plan.kind = GlancePlan::Kind::kReceive;
    plan.length = receiveGlance;
    plan.passFirst = receiveGlance > left;
    return plan;
  }
  // With 9.8 ms left of the frame and 20 ms to the deadline, the poll is 9 ms; anything under
  // kGlance gives no glance.
  const auto poll = std::chrono::floor<std::chrono::milliseconds>(std::min(left, untilDeadline));
  if (poll < kGlance) return plan;
  plan.kind = GlancePlan::Kind::kPoll;
  plan.length = poll;
  return plan;
}
