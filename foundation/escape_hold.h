// Held by a command that waits with no progress window of its own: while it lives, the
// command is a running one for the Escape rule, and an Escape that the rule gives to it
// stops it. The user interface makes it; what stops is the maker's to say.
#pragma once

class EscapeHold {
 public:
  virtual ~EscapeHold() = default;
};
