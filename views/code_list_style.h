// What a configuration frame's View menu needs from the program-code list.
#pragma once

class CodeListStyle {
 public:
  enum class Style { SmallIcons, LargeIcons, List, Details };
  virtual ~CodeListStyle() = default;
  virtual Style GetListStyle() const = 0;
  virtual void SetListStyle(Style style) = 0;
  virtual void ArrangeIcons() = 0;
};
