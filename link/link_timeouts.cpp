/*
 * One shared set of time-outs, read by reference and replaced by copy.
 */
#include "link/link_timeouts.h"

namespace {
LinkTimeouts g_timeouts;
}

const LinkTimeouts& GetLinkTimeouts() { return g_timeouts; }
void SetLinkTimeouts(const LinkTimeouts& timeouts) { g_timeouts = timeouts; }
