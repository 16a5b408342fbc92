// Random legal equation sets, written from the language's rules and limits rather than
// from the parser: every shape a line may take (value IF condition, unary operators at the
// start, NOT after IF, a unary after a comparison, AND NOT and its kin, all four operator
// slots), every kind of operand (integers, reals of any size, named constants, user
// registers, timers, catalogue registers, temporaries defined anywhere in the set), every
// target, disabled lines and comments, within the pools' size limit.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/c_locale.h"
#include "dictionary/data_item.h"
#include "equation/equation_tables.h"
#include "support/seeded_documents.h"

// Whether a number may lead a user alarm line: the single the controller gets is not
// negative and its whole part is 5 at most (6.5 names 6, 1234567 names 1234567,
// 5.99999999 is the single 6; -7 and -0.5 name none).
inline bool LeadsAnAlarmLine(const std::string& number) {
  const double typed = StrToDoubleC(number.c_str(), nullptr);
  const double value = std::fabs(typed) <= FLT_MAX ? static_cast<float>(typed) : typed;
  return !(value < 0) && std::trunc(value) <= 5;
}

struct GenTerm {
  int op = 0;              // a binary operator's token code
  bool not_follows = false;  // AND NOT, OR NOT, XOR NOT
  int unary = 0;           // a unary operator after a comparison, or 0
  std::string operand;
  bool glued_minus = false;  // "- 2.5" typed as "-2.5", which reads as a subtraction
};

struct GenLine {
  int type = kTypeTempBool;
  int number = 1;
  bool disabled = false;
  std::string comment;        // the text of a comment line
  std::string value;          // the value of "value IF condition", empty without IF
  int lead_unary = 0;         // a unary operator before the first operand (after IF: NOT only)
  std::string first;
  std::vector<GenTerm> terms;
};

struct GenSet {
  std::string name;
  bool disable_all = false;
  std::vector<GenLine> lines;
};

inline bool IsAssignedTarget(int type) {
  return type != kTypeTempBool && type != kTypeTempFloat && type != kTypeNotUsed && type != kTypeComment;
}

inline int OperatorCount(const GenLine& line) {
  int count = (line.value.empty() ? 0 : 1) + (line.lead_unary ? 1 : 0);
  for (const GenTerm& t : line.terms) count += 1 + (t.unary ? 1 : 0);
  return count;
}

// The expression as a user types it.
inline std::string ExpressionOf(const GenLine& line) {
  if (line.type == kTypeComment) return line.comment;
  std::string text;
  if (!line.value.empty()) text = line.value + " IF ";
  if (line.lead_unary) text += std::string(EquationTokenTable[line.lead_unary].text) + " ";
  text += line.first;
  for (const GenTerm& t : line.terms) {
    if (t.glued_minus) {
      text += " -" + t.operand;
      continue;
    }
    text += " " + std::string(EquationTokenTable[t.op].text);
    if (t.not_follows) text += " NOT";
    if (t.unary) text += " " + std::string(EquationTokenTable[t.unary].text);
    text += " " + t.operand;
  }
  return text;
}

inline std::string DescribeGenSet(const GenSet& set) {
  std::string out = "name \"" + set.name + "\"" + (set.disable_all ? ", all disabled at download" : "") + "\n";
  for (const GenLine& line : set.lines) {
    out += line.type == kTypeComment ? std::string("; ")
                                     : FormatC("type %d number %d%s: ", line.type, line.number,
                                               line.disabled ? " disabled" : "");
    for (unsigned char c : ExpressionOf(line))
      out += c < 0x7F ? std::string(1, static_cast<char>(c)) : FormatC("\\x%02X", c);
    out += "\n";
  }
  return out;
}

// Constant bytes of a typed operand in the pools: 1 for an integer or TRUE, FALSE, ON,
// OFF, 4 for a real, PI or E, 0 for anything else.
inline int ConstantBytesOf(const std::string& operand) {
  if (operand == "TRUE" || operand == "FALSE" || operand == "ON" || operand == "OFF") return 1;
  if (operand == "PI" || operand == "E") return 4;
  const char c = operand[0];
  if (c != '-' && c != '.' && (c < '0' || c > '9')) return 0;
  return operand.find_first_of(".E") == std::string::npos && operand[0] != '-' && std::stod(operand) <= 255 ? 1 : 4;
}

class EquationSetGenerator {
 public:
  explicit EquationSetGenerator(SeededRandom& rnd) : rnd_(rnd) {
    for (std::size_t i = 0; i < kDataItemDefCount; ++i) {
      const DataItemDef& def = DataItemDefs[i];
      const unsigned offset = def.instance_count == 0 ? 0 : 1 + rnd_.Below(std::min<int>(def.instance_count, 255));
      const DataItemId id = MakeDataItemId(def, offset);
      if ((id >> 24) != 0 && FindDataItemDef(id) == &def) registers_.push_back(id);
    }
  }

  GenSet Set() {
    GenSet set;
    const int name_length = rnd_.Below(50);
    for (int i = 0; i < name_length; ++i) set.name += static_cast<char>(rnd_.Between(' ', '~'));
    set.disable_all = rnd_.Chance(20);
    const int count = rnd_.Chance(6) ? rnd_.Between(30, 50) : rnd_.Between(1, 10);
    for (int i = 0; i < count; ++i) set.lines.push_back(Target());
    // A set of comments alone is refused by a dump, and says so.
    if (set.lines.back().type == kTypeComment) set.lines.back() = GenLine{};
    for (const GenLine& line : set.lines)
      if (line.type == kTypeTempBool || line.type == kTypeTempFloat) temps_.insert({line.type, line.number});
    constant_bytes_ = 0;
    for (GenLine& line : set.lines) Expression(line);
    return set;
  }

 private:
  GenLine Target() {
    GenLine line;
    const int roll = rnd_.Below(100);
    if (roll < 30) {
      line.type = rnd_.Chance(50) ? kTypeTempBool : kTypeTempFloat;
      line.number = rnd_.Chance(80) ? rnd_.Between(1, 4) : rnd_.Between(1, 50);
    } else if (roll < 55) {
      line.type = rnd_.Chance(50) ? kTypeUserBool : kTypeUserFloat;
      line.number = rnd_.Between(1, 50);
    } else if (roll < 63) {
      line.type = rnd_.Between(kTypeDigOut1, kTypeDigOut6);
      line.number = line.type - 3;
    } else if (roll < 71) {
      line.type = kTypeUserAlarm;
      line.number = 0;
    } else if (roll < 81) {
      line.type = rnd_.Between(kTypeTimer1, kTypeTimer8);
      line.number = line.type - 10;
    } else if (roll < 91) {
      line.type = kTypeComment;
      line.number = 1;
      const int length = rnd_.Below(40);
      for (int i = 0; i < length; ++i)
        line.comment += static_cast<char>(rnd_.Chance(90) ? rnd_.Between(' ', '~') : rnd_.Between(0xA0, 0xFF));
    } else {
      line.type = kTypeNotUsed;
      line.number = 10;
    }
    line.disabled = rnd_.Chance(15);
    return line;
  }

  void Expression(GenLine& line) {
    if (line.type == kTypeComment) return;
    const int max_ops = IsAssignedTarget(line.type) ? 3 : 4;
    const bool alarm = line.type == kTypeUserAlarm;
    int ops = 0;
    if (rnd_.Chance(25)) {
      line.value = Operand(alarm);
      ++ops;
      if (rnd_.Chance(40)) {
        line.lead_unary = kTokNot;
        ++ops;
      }
    } else if (rnd_.Chance(25)) {
      line.lead_unary = rnd_.Pick(kUnaries);
      ++ops;
    }
    line.first = Operand(alarm && line.value.empty() && !line.lead_unary);
    const int wanted = rnd_.Between(0, max_ops);
    while (ops < std::min(wanted, max_ops)) {
      GenTerm term;
      const int kind = rnd_.Below(3);
      term.op = kind == 0 ? rnd_.Pick(kLogical) : kind == 1 ? rnd_.Pick(kComparisons) : rnd_.Pick(kArithmetic);
      ++ops;
      if (kind == 0) term.not_follows = rnd_.Chance(30);
      if (kind == 1 && ops < max_ops && rnd_.Chance(30)) {
        term.unary = rnd_.Pick(kUnaries);
        ++ops;
      }
      term.operand = Operand(false);
      // A real typed right after the minus reads as a subtraction of it (not a zero: -0.0
      // is no negative number).
      if (term.op == kTokMinus && term.operand[0] != '-' && ConstantBytesOf(term.operand) == 4 &&
          term.operand != "PI" && term.operand != "E" && std::stod(term.operand) != 0 && rnd_.Chance(40))
        term.glued_minus = true;
      line.terms.push_back(term);
    }
  }

  // An operand of any kind; an alarm line's leading number names the alarm, 0 to 5.
  // Constants stop where the pools would grow past their limit.
  std::string Operand(bool alarm) {
    const int roll = rnd_.Below(100);
    std::string text;
    if (roll < 18) {
      text = std::to_string(alarm ? rnd_.Between(0, 5) : rnd_.Chance(50) ? rnd_.Between(0, 9) : rnd_.Between(0, 255));
    } else if (roll < 38) {
      do text = Real();
      while (alarm && !LeadsAnAlarmLine(text));
    } else if (roll < 45) {
      text = NamedConstantNames[rnd_.Below(kNamedConstantCount)];
    } else if (roll < 65) {
      text = FormatC("%s%d", rnd_.Chance(50) ? "USERBOOL" : "USERFLOAT", rnd_.Between(1, 50));
    } else if (roll < 72) {
      text = FormatC("TIMER%d", rnd_.Between(1, 8));
    } else if (roll < 85 && !temps_.empty()) {
      auto it = temps_.begin();
      std::advance(it, rnd_.Below(static_cast<int>(temps_.size())));
      text = FormatC("%s%d", RegisterTypePrefixes[it->first], it->second);
    } else {
      text = FormatC("@%lu", static_cast<unsigned long>(rnd_.Pick(registers_)));
    }
    const int bytes = ConstantBytesOf(text);
    if (constant_bytes_ + bytes > kConstantBudget) return "USERFLOAT1";
    constant_bytes_ += bytes;
    return text;
  }

  // Reals from the smallest subnormal single to the largest, as a user may write them:
  // with a point, an exponent, or a whole number beyond an integer's range.
  std::string Real() {
    switch (rnd_.Below(6)) {
      case 0:
        return FormatC("%d.%d", rnd_.Below(1000), rnd_.Below(100));
      case 1:
        return FormatC("-%d.%d", rnd_.Below(100), rnd_.Between(1, 99));
      case 2:
        return std::to_string(rnd_.Chance(50) ? rnd_.Between(256, 99999) : rnd_.Between(1000000, 99999999));
      case 3:
        return FormatC("%s%d.%dE%+d", rnd_.Chance(30) ? "-" : "", rnd_.Between(1, 9), rnd_.Below(1000000),
                       rnd_.Between(-45, 37));
      case 4:
        return rnd_.Pick(std::vector<std::string>{"3.4028234E+38", "1.4E-45", "-0.0", "0.0", "1E-38", "255.0",
                                                  "16777217", "0.1", "-3.4E+38", "1.17549435E-38"});
      default:
        return FormatC("%dE%d", rnd_.Between(1, 99), rnd_.Between(3, 30));
    }
  }

  static constexpr int kConstantBudget = 900;
  const std::vector<int> kUnaries = {2, 20, 21, 22, 24, 25};
  const std::vector<int> kLogical = {3, 4, 5};
  const std::vector<int> kComparisons = {7, 8, 9, 10, 11, 12, 13, 14};
  const std::vector<int> kArithmetic = {15, 16, 17, 18, 19, 23, 26};

  SeededRandom& rnd_;
  std::vector<DataItemId> registers_;
  std::set<std::pair<int, int>> temps_;
  int constant_bytes_ = 0;
};

// Sets one step smaller that are still legal: a line dropped (unless it alone defines a
// temporary another line reads), an operator with its operand, a unary operator or the IF
// form's value dropped, an operand made a plain register, the name and flag cleared.
inline std::vector<GenSet> SmallerSets(const GenSet& set) {
  std::vector<GenSet> out;
  // An alarm line must not come to begin with a number that names no alarm of 0 to 5.
  auto legal = [](const GenLine& line) {
    if (line.type != kTypeUserAlarm) return true;
    const std::string text = ExpressionOf(line);
    const std::string lead = text.substr(0, text.find(' '));
    return lead.empty() || lead.find_first_not_of("0123456789.-") == 0 || LeadsAnAlarmLine(lead);
  };
  auto reads = [&](const GenLine& line, const std::string& name) {
    if (line.value == name || line.first == name) return true;
    for (const GenTerm& t : line.terms)
      if (t.operand == name) return true;
    return false;
  };
  for (std::size_t i = 0; i < set.lines.size(); ++i) {
    const GenLine& line = set.lines[i];
    bool needed = false;
    if (line.type == kTypeTempBool || line.type == kTypeTempFloat) {
      const std::string name = FormatC("%s%d", RegisterTypePrefixes[line.type], line.number);
      int definers = 0;
      for (const GenLine& other : set.lines) definers += other.type == line.type && other.number == line.number;
      for (std::size_t j = 0; j < set.lines.size() && definers == 1; ++j)
        needed = needed || (j != i && reads(set.lines[j], name));
    }
    if (!needed) {
      GenSet smaller = set;
      smaller.lines.erase(smaller.lines.begin() + static_cast<std::ptrdiff_t>(i));
      for (const GenLine& left : smaller.lines)
        if (left.type != kTypeComment) {
          out.push_back(smaller);
          break;
        }
    }
  }
  for (std::size_t i = 0; i < set.lines.size(); ++i) {
    auto with = [&](auto change) {
      GenSet smaller = set;
      change(smaller.lines[i]);
      if (legal(smaller.lines[i])) out.push_back(std::move(smaller));
    };
    const GenLine& line = set.lines[i];
    if (line.type == kTypeComment) continue;
    if (!line.terms.empty()) with([](GenLine& l) { l.terms.pop_back(); });
    for (std::size_t t = 0; t < line.terms.size(); ++t)
      if (line.terms[t].unary) with([t](GenLine& l) { l.terms[t].unary = 0; });
    if (!line.value.empty()) with([](GenLine& l) { l.value.clear(); });
    if (line.lead_unary) with([](GenLine& l) { l.lead_unary = 0; });
    if (line.disabled) with([](GenLine& l) { l.disabled = false; });
    if (line.first != "USERBOOL1") with([](GenLine& l) { l.first = "USERBOOL1"; });
    if (!line.value.empty() && line.value != "1") with([](GenLine& l) { l.value = "1"; });
    for (std::size_t t = 0; t < line.terms.size(); ++t)
      if (line.terms[t].operand != "USERBOOL1")
        with([t](GenLine& l) { l.terms[t].operand = "USERBOOL1"; l.terms[t].glued_minus = false; });
  }
  if (!set.name.empty() || set.disable_all) {
    GenSet smaller = set;
    smaller.name.clear();
    smaller.disable_all = false;
    out.push_back(smaller);
  }
  return out;
}
