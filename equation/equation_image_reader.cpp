#include "equation/equation_image_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/c_locale.h"
#include "equation/equation.h"
#include "equation/equation_check.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "foundation/controller_buffer.h"
#include "foundation/crc32.h"
#include "foundation/message_service.h"

namespace {

constexpr uint32_t kNoOperatorField = 0x100;

// A fault of the image; `line` (from 1) names the line whose record holds it, 0 none.
struct BadImage {
  int line = 0;
};

uint32_t GetU16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t GetU32(const uint8_t* p) { return GetU16(p) << 16 | GetU16(p + 2); }

// The token code of an operator field, with the NOT-follows bit for AND NOT, OR NOT, XOR NOT.
int DecodeOperator(uint32_t field) {
  if (field == kNoOperatorField) return 0;
  int variant = 0;
  if (field >= 0x119 && field <= 0x11C) {
    variant = kNotFollows;
    field -= 4;
  }
  for (int code = 1; code < kOperatorCount; ++code)
    if (field == 0x100u + DeviceOpcodeTable[code]) return code | variant;
  throw BadImage{};  // no operator of ours
}

// The register of a user register operand (USERBOOL n, USERFLOAT n, TIMER n), read back
// as the type * 256 + number of a kOperandUser; 0 for any other register.
int UserOperandOf(DataItemId device_id, const DataItemDef& def, uint32_t offset) {
  int type = 0;
  int number = 0;
  if (def.directory == 31 && def.type != kTypeU16) {
    type = def.type == kTypeByte ? kTypeUserBool : kTypeUserFloat;
    number = static_cast<int>(offset);
  } else if (def.directory == 29 && def.type == kTypeU16) {
    type = kTypeTimer1;
    number = def.index + 1;
  } else {
    return 0;
  }
  const int max = type == kTypeTimer1 ? 8 : 50;
  if (number < 1 || number > max) return 0;
  // Only a register that the compiler would write for it again counts as a user register.
  DataItemId again = type == kTypeTimer1 ? 0x071D0000u + static_cast<uint32_t>(number - 1) * 256u
                                         : GetTargetDeviceRegister(type, number);
  return again == device_id ? type * 256 + number : 0;
}

// One way to read a record: a line, and for the single-operand form of a temporary, which
// only its operator tells apart, TEMPBOOL or TEMPFLOAT (else kTypeNotUsed).
struct Reading {
  CEquation line;
  int single_form = kTypeNotUsed;
};

// Constants the lines before a record took from each pool: the indexes its own
// constants get when our compiler wrote it.
struct PoolCounts {
  std::size_t floats = 0;
  std::size_t bytes = 0;
};

// One operand slot of a record as a line's operand (kind, and value: pool index, line
// index or register id).
struct SlotOperand {
  int32_t kind = kOperandNone;
  double value = 0;
};

// A candidate line: operators in text order, how many operands, the type it compiles as.
struct Shape {
  std::vector<int> ops;
  int operands;
  int type;
};

// Operands are compiled as registers of a type byte no catalogue item has, numbered for
// their place in the line, to be found again in the record.
constexpr uint32_t kTagBase = 0x7F000000;

// Where each operand of a line of this shape lands in the record that our compiler writes
// for it (`source`, a record slot per operand), when that record has the given record's
// operators and every other slot (the target, empty slots) as it is; false otherwise. An
// operand written to two slots needs the same bytes in both.
bool MatchShape(const Shape& shape, int number, const uint8_t* rec, int (&source)[CEquation::kSlots]) {
  CEquation tagged;
  tagged.m_nType = shape.type;
  tagged.m_nNumber = static_cast<int16_t>(number);
  for (std::size_t k = 0; k < shape.ops.size(); ++k) tagged.m_nOperator[k] = shape.ops[k];
  for (int j = 0; j < shape.operands; ++j) {
    tagged.m_nKind[j] = kOperandRegister;
    tagged.m_dValue[j] = kTagBase + static_cast<uint32_t>(j + 1) * 256;
  }
  ConstPools pools;
  const EquationRecord again = CompileEquationLine(tagged, pools, nullptr);
  if (std::memcmp(&again[30], rec + 30, 16) != 0) return false;
  for (int& s : source) s = -1;
  for (int k = 0; k < CEquation::kSlots; ++k) {
    const uint8_t code = again[5 + k];
    const uint32_t value = GetU32(&again[10 + 4 * k]);
    const int j = static_cast<int>((value >> 8) & 0xFF) - 1;
    if (code == kCodeRegister && (value & 0xFF0000FFu) == kTagBase && j >= 0 && j < shape.operands) {
      if (rec[5 + k] == 0) return false;  // an operand the record does not hold
      if (source[j] < 0) {
        source[j] = k;
      } else if (rec[5 + k] != rec[5 + source[j]] || GetU32(rec + 10 + 4 * k) != GetU32(rec + 10 + 4 * source[j])) {
        return false;
      }
    } else if (code != rec[5 + k] || value != GetU32(rec + 10 + 4 * k)) {
      return false;
    }
  }
  for (int j = 0; j < shape.operands; ++j)
    if (source[j] < 0) return false;
  return true;
}

// Temporaries named by a line read back each name a line of the image.
int AnyLine(int, int) { return 1; }

// Whether the list's check takes the line with any operands in its slots (a user
// register for each): the shape of a line a user can write for its target.
bool IsLegalShape(const CEquation& line) {
  CEquation probe(line);
  for (int k = 0; k < CEquation::kSlots; ++k) {
    if (probe.m_nKind[k] == kOperandNone) continue;
    probe.m_nKind[k] = kOperandUser;
    probe.m_dValue[k] = kTypeUserFloat * 256 + 1;
  }
  return CheckStoredEquationLine(probe, AnyLine).valid;
}

// Whether the line's constants have the pool indexes our compiler gives them after the
// lines before: one entry each, in the order of the line's operands.
bool TakesPoolsInOrder(const CEquation& line, PoolCounts next) {
  for (int j = 0; j < CEquation::kSlots; ++j) {
    if (line.m_nKind[j] == kOperandInteger && line.m_dValue[j] != static_cast<double>(next.bytes++)) return false;
    if (line.m_nKind[j] == kOperandReal && line.m_dValue[j] != static_cast<double>(next.floats++)) return false;
  }
  return true;
}

// The operator lists a record's operators may come from. `sent` holds its operators up to
// the first empty field or the assignment, IF's code read as IFF. The IF form "value IF
// condition" is sent with IF after the condition (and a leftover IF after it), unless all
// four fields are in use; IF's code also stands for IFF. Lists that cannot be are weeded
// out by compiling them.
std::vector<std::vector<int>> OperatorLists(const std::vector<int>& sent) {
  std::vector<std::vector<int>> lists;
  const int count = static_cast<int>(sent.size());
  for (int p = std::min(count, 3); p >= 0; --p) {
    std::vector<int> list = {kTokIf};
    list.insert(list.end(), sent.begin(), sent.begin() + p);
    lists.push_back(list);
  }
  if (count > 0 && sent[0] == kTokIff)
    for (int p = count; p >= 1; --p) {
      std::vector<int> list(sent.begin(), sent.begin() + p);
      list[0] = kTokIf;
      lists.push_back(list);
    }
  for (int p = count; p >= 0; --p) lists.emplace_back(sent.begin(), sent.begin() + p);
  return lists;
}

// The lines a record may have come from, best first. Several lines compile to one record
// (IF's code stands for IFF too, and the IF form is sent rearranged): first come those
// whose shape a user can write and whose constants have the indexes our compiler gave
// them, so that the set is sent again byte for byte, the IF form first; then the other
// lines of a legal shape. A record that no line of a legal shape compiles to (another
// program's) has no text that shows all it holds: it is refused as damaged rather than
// read with operators left out or left dangling.
std::vector<Reading> ReadLine(const CEquation& decoded, const SlotOperand (&slots)[CEquation::kSlots],
                              const uint8_t* rec, PoolCounts pools) {
  std::vector<int> sent;
  for (int k = 0; k < 4; ++k) {
    const int op = decoded.m_nOperator[k];
    if (op == 0 || op == kTokAssign) break;
    sent.push_back(op == kTokIf ? kTokIff : op);
  }
  const bool assigned = decoded.m_nType != kTypeNotUsed;
  std::vector<Reading> ranked[2];  // exact, legal
  for (const std::vector<int>& ops : OperatorLists(sent)) {
    for (int operands = 1; operands <= CEquation::kSlots; ++operands) {
      std::vector<int> types = {assigned ? decoded.m_nType : kTypeTempFloat};
      // A lone operand into a temporary goes out with IF for TEMPBOOL, ANOP otherwise.
      if (!assigned && ops.empty() && operands == 1) types = {kTypeTempBool, kTypeTempFloat};
      for (int type : types) {
        int source[CEquation::kSlots];
        if (!MatchShape({ops, operands, type}, decoded.m_nNumber, rec, source)) continue;
        Reading found{decoded, types.size() > 1 ? type : kTypeNotUsed};
        CEquation& line = found.line;
        for (int k = 0; k < CEquation::kSlots; ++k) {
          line.m_nOperator[k] = k < static_cast<int>(ops.size()) ? ops[k] : 0;
          const SlotOperand operand = k < operands ? slots[source[k]] : SlotOperand{};
          line.m_nKind[k] = operand.kind;
          line.m_dValue[k] = operand.value;
        }
        // A line of a shape no user can write has no text that reads back as it.
        if (!IsLegalShape(line)) continue;
        ranked[TakesPoolsInOrder(line, pools) ? 0 : 1].push_back(found);
      }
    }
  }
  std::vector<Reading> readings;
  for (const auto& r : ranked) readings.insert(readings.end(), r.begin(), r.end());
  if (readings.empty()) throw BadImage{};
  return readings;
}

// The readings of a record (ReadLine); none at the zero record.
std::vector<Reading> DecodeEquationRecord(const uint8_t* rec, PoolCounts pools) {
  if (GetU16(rec) == 0 && GetU16(rec + 2) == 0) return {};
  CEquation decoded;
  if (rec[4] > 1) throw BadImage{};
  decoded.m_bDisabled = rec[4] ^ 1;

  SlotOperand slots[CEquation::kSlots];
  uint32_t device_id[CEquation::kSlots] = {};
  for (int i = 0; i < CEquation::kSlots; ++i) {
    const uint8_t code = rec[5 + i];
    const uint32_t value = GetU32(rec + 10 + 4 * i);
    SlotOperand& slot = slots[i];
    slot.value = value;
    switch (code) {
      case 0:
        slot.value = 0;
        break;
      case kCodeTempBool:
        slot.kind = kOperandTempBool;
        break;
      case kCodeTempFloat:
        slot.kind = kOperandTempFloat;
        break;
      case kCodeFloatPool:
        slot.kind = kOperandReal;
        break;
      case kCodeBytePool:
        slot.kind = kOperandInteger;
        break;
      case kCodeRegister: {
        slot.kind = kOperandRegister;
        device_id[i] = value;
        const DataItemDef* def = FindDataItemDef(value);
        if (def && def->instance_count > 0 && (value & 0xFF) < def->instance_count) {
          slot.value = value + 1;
        } else if (!def || def->instance_count > 0) {
          ShowMessage("Register referenced by equation line not found", MsgButtons::Ok, MsgIcon::Warning);
          slot.value = 0;
          device_id[i] = 0;
        }
        break;
      }
      default:
        throw BadImage{};
    }
  }
  for (int k = 0; k < 4; ++k) decoded.m_nOperator[k] = DecodeOperator(GetU32(rec + 30 + 4 * k));

  // The assignment names the target in the last operand; without one the line is a
  // temporary whose kind the references tell later.
  decoded.m_nType = kTypeNotUsed;
  for (int k = 0; k < 4; ++k) {
    if (decoded.m_nOperator[k] != kTokAssign) continue;
    int last = CEquation::kSlots - 1;
    while (last >= 0 && slots[last].kind == kOperandNone) --last;
    if (last < 0 || slots[last].kind != kOperandRegister) throw BadImage{};
    if (!SetTargetFromDeviceRegister(decoded, static_cast<DataItemId>(slots[last].value)) ||
        GetTargetDeviceRegister(decoded.m_nType, decoded.m_nNumber) != device_id[last] || device_id[last] == 0)
      throw BadImage{};
    slots[last] = {};
    decoded.m_nOperator[k] = 0;
    break;
  }

  for (int i = 0; i < CEquation::kSlots; ++i) {
    if (slots[i].kind != kOperandRegister || device_id[i] == 0) continue;
    const uint32_t id = static_cast<uint32_t>(slots[i].value);
    if (const int user = UserOperandOf(device_id[i], *FindDataItemDef(id), id & 0xFF)) {
      slots[i].kind = kOperandUser;
      slots[i].value = user;
    }
  }
  return ReadLine(decoded, slots, rec, pools);
}

// Constants a line takes from the pools, one entry per constant operand.
void CountConstants(const CEquation& line, PoolCounts& pools) {
  for (int32_t kind : line.m_nKind) {
    if (kind == kOperandInteger) ++pools.bytes;
    if (kind == kOperandReal) ++pools.floats;
  }
}

std::vector<std::unique_ptr<CEquation>> DecodeImage(std::span<const uint8_t> data) {
  // data: the image without its CRC.
  std::size_t at = kEquationHeaderSize;
  std::vector<std::vector<Reading>> records;
  PoolCounts pools;
  for (;;) {
    if (data.size() < at + kEquationRecordSize) throw BadImage{};
    std::vector<Reading> readings;
    try {
      readings = DecodeEquationRecord(data.data() + at, pools);
    } catch (BadImage& bad) {
      bad.line = static_cast<int>(records.size()) + 1;
      throw;
    }
    at += kEquationRecordSize;
    if (readings.empty()) break;
    if (records.size() == kMaxEquationLines) throw BadImage{};
    CountConstants(readings.front().line, pools);
    records.push_back(std::move(readings));
  }

  std::vector<double> floats;
  std::vector<double> bytes;
  bool have_floats = false;
  bool have_bytes = false;
  for (;;) {
    if (data.size() < at + 4) throw BadImage{};
    const uint32_t code = GetU16(&data[at]);
    const uint32_t count = GetU16(&data[at + 2]);
    at += 4;
    if (code == 0 && count == 0) break;
    const bool byte_pool = code == kCodeBytePool;
    bool& seen = byte_pool ? have_bytes : have_floats;
    if (seen) throw BadImage{};
    seen = true;
    const std::size_t size = byte_pool ? count : std::size_t{4} * count;
    if (data.size() < at + size) throw BadImage{};
    for (uint32_t i = 0; i < count; ++i) {
      if (byte_pool) {
        bytes.push_back(data[at + i]);
      } else {
        const uint32_t bits = GetU32(&data[at + 4 * i]);
        float single;
        std::memcpy(&single, &bits, sizeof single);
        floats.push_back(single);
      }
    }
    at += size;
  }

  // Constants take their values; temporaries are still line indexes, each naming a line.
  // Of a record's readings the first that the list's check accepts with its values is
  // taken (a leading integer of an alarm line names the alarm), else the first.
  std::vector<std::unique_ptr<CEquation>> lines;
  std::vector<int> single_forms;
  for (std::vector<Reading>& readings : records) {
    const BadImage bad{static_cast<int>(lines.size()) + 1};
    for (Reading& reading : readings)
      for (int i = 0; i < CEquation::kSlots; ++i) {
        const int32_t kind = reading.line.m_nKind[i];
        if (kind != kOperandInteger && kind != kOperandReal) continue;
        const std::vector<double>& pool = kind == kOperandInteger ? bytes : floats;
        const std::size_t index = static_cast<std::size_t>(reading.line.m_dValue[i]);
        if (index >= pool.size()) throw bad;
        reading.line.m_dValue[i] = pool[index];
      }
    const Reading* chosen = &readings.front();
    for (const Reading& reading : readings) {
      CEquation copy(reading.line);
      if (!CheckStoredEquationLine(copy, AnyLine).valid) continue;
      chosen = &reading;
      break;
    }
    lines.push_back(std::make_unique<CEquation>(chosen->line));
    single_forms.push_back(chosen->single_form);
  }

  int next_number[2] = {1, 1};  // TEMPBOOL, TEMPFLOAT
  for (std::size_t at_line = 0; at_line < lines.size(); ++at_line) {
    CEquation* line = lines[at_line].get();
    const BadImage bad{static_cast<int>(at_line) + 1};
    for (int i = 0; i < CEquation::kSlots; ++i) {
      const int32_t kind = line->m_nKind[i];
      if (kind == kOperandTempBool || kind == kOperandTempFloat) {
        const std::size_t index = static_cast<std::size_t>(line->m_dValue[i]);  // from 32 bits
        if (index >= lines.size()) throw bad;
        CEquation& defining = *lines[index];
        const bool is_bool = kind == kOperandTempBool;
        const int type = is_bool ? kTypeTempBool : kTypeTempFloat;
        if (defining.m_nType == kTypeNotUsed) {
          defining.m_nType = type;
          defining.m_nNumber = static_cast<int16_t>(next_number[is_bool ? 0 : 1]++);
          defining.m_strText = ProvisionalLineText(defining);
        } else if (defining.m_nType != type) {
          throw bad;
        }
        line->m_dValue[i] = defining.m_nNumber;
      }
    }
  }
  // A temporary of one operand that no line reads still has its kind in its operator:
  // it takes the next number of that kind, so that it is sent with that operator again.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CEquation& line = *lines[i];
    if (line.m_nType != kTypeNotUsed || single_forms[i] == kTypeNotUsed) continue;
    line.m_nType = single_forms[i];
    line.m_nNumber = static_cast<int16_t>(next_number[single_forms[i] == kTypeTempBool ? 0 : 1]++);
  }
  for (auto& line : lines) line->m_strText = ProvisionalLineText(*line);
  return lines;
}

}  // namespace

std::string BadEquationImageMessage(int line) {
  if (line <= 0) return kBadEquationImageMessage;
  return BadEquationLineMessage("The equation set read from Corrant.net is damaged", line);
}

bool SetTargetFromDeviceRegister(CEquation& line, DataItemId id) {
  const DataItemDef* def = FindDataItemDef(id);
  if (!def) return false;
  line.m_nNumber = static_cast<int16_t>(id & 0xFF);
  switch (def->directory) {
    case 29:
      if (def->type == kTypeByte) {
        line.m_nType = kTypeUserAlarm;
      } else {
        if (def->index > kTypeTimer8 - kTypeTimer1) return false;
        line.m_nType = kTypeTimer1 + def->index;
        line.m_nNumber = static_cast<int16_t>(def->index + 1);
      }
      return true;
    case 30:
      if (line.m_nNumber < kTypeDigOut1 || line.m_nNumber > kTypeDigOut6) return false;
      line.m_nType = line.m_nNumber;
      line.m_nNumber = static_cast<int16_t>(line.m_nNumber - 3);
      return true;
    case 31:
      line.m_nType = def->type == kTypeByte ? kTypeUserBool : kTypeUserFloat;
      return true;
    default:
      return false;
  }
}

bool ProcessEquationImage(std::span<const uint8_t> image, CEquationDoc& doc) {
  doc.m_lines.clear();
  // The controller never holds more than its buffer, so bytes past it are not read.
  if (image.size() > kControllerImageBuffer) image = image.first(kControllerImageBuffer);
  if (image.size() < 4 || Crc32(image.data(), image.size() - 4) != GetU32(&image[image.size() - 4])) {
    ShowMessage("CRC of returned equation set does not match expected value.", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  try {
    doc.m_lines = DecodeImage(image.first(image.size() - 4));
  } catch (const BadImage& bad) {
    Messages().Show(BadEquationImageMessage(bad.line), kEquationReadErrorCaption, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  return true;
}
