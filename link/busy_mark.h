// Marks a port busy for the length of one waiting call, so that a call made from the
// event pump while it waits is refused instead of reading the same bytes.
#pragma once

class BusyMark {
 public:
  explicit BusyMark(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyMark() { busy_ = false; }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  bool& busy_;
};
