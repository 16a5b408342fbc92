#include "equation/equation_image_reader.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "equation/equation.h"
#include "equation/equation_compiler.h"
#include "equation/equation_doc.h"
#include "foundation/crc32.h"
#include "foundation/message_service.h"

namespace {

constexpr uint32_t kNoOperatorField = 0x100;

struct BadImage {};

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

struct DecodedRecord {
  std::unique_ptr<CEquation> line;  // null at the zero record
  // TEMPBOOL or TEMPFLOAT for the single-operand form of a temporary, which only its
  // operator tells apart; else kTypeNotUsed.
  int single_form = kTypeNotUsed;
};

// A record's line while its operators are read: for each operand slot, the record slot
// its operand came from (-1 for none).
struct RecordLine {
  CEquation line;
  int source[CEquation::kSlots] = {0, 1, 2, 3, 4};
};

// Back from "condition IF value" to "value IF condition", with the IF the record holds in
// operator slot `at` (1 to 3). With NOT after IF our compiler leaves a copy of the value in
// the slot after the condition's first operand (it swaps the two); `drop_copy` drops it.
void UndoIfForm(RecordLine& r, int at, bool drop_copy) {
  CEquation& line = r.line;
  line.m_nOperator[at] = 0;
  const int last = line.UsedOperandSlots() - 1;
  if (last < 0) throw BadImage{};
  const double value = line.m_dValue[last];
  const int32_t kind = line.m_nKind[last];
  const int source = r.source[last];
  for (int j = last; j >= 1; --j) {
    line.m_dValue[j] = line.m_dValue[j - 1];
    line.m_nKind[j] = line.m_nKind[j - 1];
    line.m_nOperator[j] = line.m_nOperator[j - 1];
    r.source[j] = r.source[j - 1];
  }
  line.m_nOperator[0] = kTokIf;
  line.m_dValue[0] = value;
  line.m_nKind[0] = kind;
  r.source[0] = source;
  if (drop_copy && IsUnaryToken(line.m_nOperator[1]) && last >= 2) {
    for (int j = 2; j < CEquation::kSlots - 1; ++j) {
      line.m_dValue[j] = line.m_dValue[j + 1];
      line.m_nKind[j] = line.m_nKind[j + 1];
      r.source[j] = r.source[j + 1];
    }
    line.m_dValue[CEquation::kSlots - 1] = 0;
    line.m_nKind[CEquation::kSlots - 1] = kOperandNone;
  }
}

// Operands must follow one another without a gap. Operators after the first empty slot are
// what is left of a record's IF form (the IF preset in a field the line did not use):
// nothing reads them, and they go.
bool PackSlots(CEquation& line) {
  for (int i = 1; i < CEquation::kSlots; ++i)
    if (line.m_nKind[i] != kOperandNone && line.m_nKind[i - 1] == kOperandNone) return false;
  bool gap = false;
  for (int32_t& op : line.m_nOperator) {
    gap = gap || op == 0;
    if (gap) op = 0;
  }
  return true;
}

// Whether the line compiles to the record again: its operators exactly, and in each
// operand slot the bytes of the record's operand that the line put there. Each operand is
// compiled as a register whose id names its record slot, so no pool or line is needed.
bool CompilesBackTo(const RecordLine& r, const uint8_t* rec) {
  constexpr uint32_t kTagBase = 0x7F000000;
  CEquation tagged = r.line;
  if (tagged.m_nType == kTypeNotUsed) tagged.m_nType = kTypeTempFloat;
  for (int i = 0; i < CEquation::kSlots; ++i) {
    if (tagged.m_nKind[i] == kOperandNone) continue;
    tagged.m_nKind[i] = kOperandRegister;
    tagged.m_dValue[i] = kTagBase + static_cast<uint32_t>(r.source[i] + 1) * 256;
  }
  ConstPools pools;
  const EquationRecord again = CompileEquationLine(tagged, pools, nullptr);
  if (std::memcmp(&again[30], rec + 30, 16) != 0) return false;
  for (int k = 0; k < CEquation::kSlots; ++k) {
    uint8_t code = again[5 + k];
    uint32_t value = GetU32(&again[10 + 4 * k]);
    const uint32_t slot = (value - kTagBase) / 256;
    if (code == kCodeRegister && (value & 0xFF0000FFu) == kTagBase && slot >= 1 && slot <= CEquation::kSlots) {
      code = rec[5 + slot - 1];
      value = GetU32(rec + 10 + 4 * (slot - 1));
    }
    if (code != rec[5 + k] || value != GetU32(rec + 10 + 4 * k)) return false;
  }
  return true;
}

// The operators of a record. The controller's code 0C stands for IF and IFF alike, and a
// line of the form "value IF condition" is sent as "condition IF value", with a second IF
// in an operator field it leaves free. Each reading of the 0C fields is tried, the usual
// one (the IF form) first, and the first that compiles to the record again is taken.
void ReadOperators(RecordLine& base, const uint8_t* rec) {
  std::vector<int> ifs;
  for (int k = 1; k < 4; ++k)
    if (base.line.m_nOperator[k] == kTokIf) ifs.push_back(k);
  const bool if_first = base.line.m_nOperator[0] == kTokIf;
  if (ifs.empty() && !if_first) {
    if (!PackSlots(base.line)) throw BadImage{};
    return;
  }
  struct Reading {
    bool clear_first;  // the first 0C field is the IF form's first IF (else IFF)
    int at;            // the field of the IF form's IF, 0 for none
    bool drop_copy;    // see UndoIfForm
  };
  std::vector<Reading> readings;
  for (bool clear_first : {true, false}) {
    if (!clear_first && !if_first) continue;
    for (int at : ifs)
      for (bool drop_copy : {false, true}) readings.push_back({clear_first, at, drop_copy});
    readings.push_back({clear_first, 0, false});
  }
  std::optional<RecordLine> usual;
  for (const Reading& reading : readings) {
    RecordLine r = base;
    int32_t* ops = r.line.m_nOperator;
    if (if_first) ops[0] = reading.clear_first ? 0 : kTokIff;
    for (int k : ifs)
      if (k != reading.at) ops[k] = kTokIff;
    if (reading.at != 0) UndoIfForm(r, reading.at, reading.drop_copy);
    if (!PackSlots(r.line)) continue;
    // Operands the expression does not show are not kept by the list's check nor sent.
    for (int i = r.line.ExpressionOperandCount(); i < CEquation::kSlots; ++i) {
      r.line.m_nKind[i] = kOperandNone;
      r.line.m_dValue[i] = 0;
    }
    if (CompilesBackTo(r, rec)) {
      base = r;
      return;
    }
    if (!usual) usual = r;
  }
  if (!usual) throw BadImage{};
  base = *usual;  // a record our compiler would not write: read the usual way
}

DecodedRecord DecodeEquationRecord(const uint8_t* rec) {
  DecodedRecord out;
  if (GetU16(rec) == 0 && GetU16(rec + 2) == 0) return out;
  RecordLine r;
  CEquation* line = &r.line;
  if (rec[4] > 1) throw BadImage{};
  line->m_bDisabled = rec[4] ^ 1;

  uint32_t device_id[5] = {};
  for (int i = 0; i < 5; ++i) {
    const uint8_t code = rec[5 + i];
    const uint32_t value = GetU32(rec + 10 + 4 * i);
    line->m_dValue[i] = value;
    switch (code) {
      case 0:
        line->m_dValue[i] = 0;
        break;
      case kCodeTempBool:
        line->m_nKind[i] = kOperandTempBool;
        break;
      case kCodeTempFloat:
        line->m_nKind[i] = kOperandTempFloat;
        break;
      case kCodeFloatPool:
        line->m_nKind[i] = kOperandReal;
        break;
      case kCodeBytePool:
        line->m_nKind[i] = kOperandInteger;
        break;
      case kCodeRegister: {
        line->m_nKind[i] = kOperandRegister;
        device_id[i] = value;
        const DataItemDef* def = FindDataItemDef(value);
        if (def && def->instance_count > 0 && (value & 0xFF) < def->instance_count) {
          line->m_dValue[i] = value + 1;
        } else if (!def || def->instance_count > 0) {
          ShowMessage("Register referenced by equation line not found", MsgButtons::Ok, MsgIcon::Warning);
          line->m_dValue[i] = 0;
          device_id[i] = 0;
        }
        break;
      }
      default:
        throw BadImage{};
    }
  }
  for (int k = 0; k < 4; ++k) line->m_nOperator[k] = DecodeOperator(GetU32(rec + 30 + 4 * k));

  // The assignment names the target in the last operand; without one the line is a
  // temporary whose kind the references tell later.
  line->m_nType = kTypeNotUsed;
  for (int k = 0; k < 4; ++k) {
    if (line->m_nOperator[k] != kTokAssign) continue;
    const int last = line->UsedOperandSlots() - 1;
    if (last < 0 || line->m_nKind[last] != kOperandRegister) throw BadImage{};
    if (!SetTargetFromDeviceRegister(*line, static_cast<DataItemId>(line->m_dValue[last])) ||
        GetTargetDeviceRegister(line->m_nType, line->m_nNumber) != device_id[last] || device_id[last] == 0)
      throw BadImage{};
    line->m_nKind[last] = kOperandNone;
    line->m_dValue[last] = 0;
    line->m_nOperator[k] = 0;
    break;
  }

  for (int i = 0; i < 5; ++i) {
    if (line->m_nKind[i] != kOperandRegister || device_id[i] == 0) continue;
    const uint32_t id = static_cast<uint32_t>(line->m_dValue[i]);
    if (const int user = UserOperandOf(device_id[i], *FindDataItemDef(id), id & 0xFF)) {
      line->m_nKind[i] = kOperandUser;
      line->m_dValue[i] = user;
    }
  }

  // One operand into a temporary goes out with IF (TEMPBOOL) or ANOP (any other) as its
  // only operator; with more operands these are operators of the line.
  const int32_t* ops = line->m_nOperator;
  if (line->m_nType == kTypeNotUsed && line->UsedOperandSlots() == 1 && (ops[0] == kTokIf || ops[0] == kTokAnop) &&
      ops[1] == 0 && ops[2] == 0 && ops[3] == 0) {
    out.single_form = ops[0] == kTokIf ? kTypeTempBool : kTypeTempFloat;
    line->m_nOperator[0] = 0;
  } else {
    ReadOperators(r, rec);
  }
  out.line = std::make_unique<CEquation>(r.line);
  return out;
}

std::vector<std::unique_ptr<CEquation>> DecodeImage(std::span<const uint8_t> data) {
  // data: the image without its CRC.
  std::size_t at = kEquationHeaderSize;
  std::vector<std::unique_ptr<CEquation>> lines;
  std::vector<int> single_forms;
  for (;;) {
    if (data.size() < at + kEquationRecordSize) throw BadImage{};
    DecodedRecord rec = DecodeEquationRecord(data.data() + at);
    at += kEquationRecordSize;
    if (!rec.line) break;
    if (lines.size() == kMaxEquationLines) throw BadImage{};
    lines.push_back(std::move(rec.line));
    single_forms.push_back(rec.single_form);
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

  int next_number[2] = {1, 1};  // TEMPBOOL, TEMPFLOAT
  for (auto& line : lines) {
    for (int i = 0; i < CEquation::kSlots; ++i) {
      const int32_t kind = line->m_nKind[i];
      const std::size_t index = static_cast<std::size_t>(line->m_dValue[i]);
      if (kind == kOperandInteger || kind == kOperandReal) {
        const std::vector<double>& pool = kind == kOperandInteger ? bytes : floats;
        if (index >= pool.size()) throw BadImage{};
        line->m_dValue[i] = pool[index];
      } else if (kind == kOperandTempBool || kind == kOperandTempFloat) {
        if (index >= lines.size()) throw BadImage{};
        CEquation& defining = *lines[index];
        const bool is_bool = kind == kOperandTempBool;
        const int type = is_bool ? kTypeTempBool : kTypeTempFloat;
        if (defining.m_nType == kTypeNotUsed) {
          defining.m_nType = type;
          defining.m_nNumber = static_cast<int16_t>(next_number[is_bool ? 0 : 1]++);
          defining.m_strText = ProvisionalLineText(defining);
        } else if (defining.m_nType != type) {
          throw BadImage{};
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
  if (image.size() > kMaxEquationImageRead) image = image.first(kMaxEquationImageRead);
  if (image.size() < 4 || Crc32(image.data(), image.size() - 4) != GetU32(&image[image.size() - 4])) {
    ShowMessage("CRC of returned equation set does not match expected value.", MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  try {
    doc.m_lines = DecodeImage(image.first(image.size() - 4));
  } catch (const BadImage&) {
    Messages().Show(kBadEquationImageMessage, kEquationReadErrorCaption, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  return true;
}
