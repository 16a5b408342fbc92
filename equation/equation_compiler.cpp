/*
 * Turns a checked equation set into the controller's image. Each line that is not a comment is
 * first re-read by its stored check, then compiled by CompileEquationLine into a record whose
 * operands point into constant pools that every line of the build appends to. BuildEquationImage
 * then lays out header, records, an empty record, the pools, a zero byte and a CRC. Pool indices
 * in a record are positions in the shared ConstPools, so lines are compiled in list order into one
 * ConstPools. CheckEquationSetForDump holds the refusals that need no compiling, and
 * BuildEquationImage runs them again first.
 */
#include "equation/equation_compiler.h"

#include <cmath>
#include <cstring>

#include "dictionary/c_locale.h"
#include "equation/equation_check.h"
#include "equation/equation_doc.h"
#include "foundation/crc32.h"

namespace {

// Every operator field is this base plus a device opcode; the bare base is what the compiler
// writes after the last operation of a record.
constexpr uint32_t kOperatorBase = 0x100;
constexpr uint32_t kAssignField = kOperatorBase | 0x02;
constexpr uint32_t kIfField = kOperatorBase | 0x0C;
// Limits on the constant bytes (pool headers and end marker included) and on the image without its
// CRC, both checked in BuildEquationImage.
constexpr std::size_t kMaxConstantBytes = 1000;
constexpr std::size_t kMaxImageSize = 12000;
constexpr uint16_t kPoolEnd = 0;

// An operand as a record holds it: a one-byte code (kCode...) and a 32-bit value that is a pool
// index, a register id or a temporary line's position; code 0 with value 0 is an empty slot.
struct Operand {
  uint8_t code = 0;
  uint32_t value = 0;
};

// A record while it is built: operand slots 0-4 and operator fields 0-3.
struct RecordSlots {
  uint8_t enable = 0;
  Operand operand[5];
  uint32_t field[4] = {kIfField, kIfField, kIfField, kIfField};
};

// Big-endian writers: PutU16 and PutU32 fill a record in place, AppendU16 and AppendU32 grow the
// image. A value wider than the field keeps its low bits, so PutU16 of 0x12345 writes 0x23 0x45.
void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v >> 16);
  PutU16(p + 2, v);
}
void AppendU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  AppendU16(out, v >> 16);
  AppendU16(out, v);
}

// The token's code indexes DeviceOpcodeTable, a code of 28 or more getting the bare base, and a
// NOT after the operator (kNotFollows) adds 4 to the field.
uint32_t OperatorField(int op) {
  const int code = OperatorCode(op);
  uint32_t field = kOperatorBase + (code < 28 ? DeviceOpcodeTable[code] : 0);
  if (op & kNotFollows) field += 4;
  return field;
}

// The base id of the type plus the number counted from 0; timers step by 256 per number. User
// float 3 gives 0x041F0002 and timer number 2 gives 0x071D0100. Other types take
// RegisterTypeDeviceCode for types 0-19 and 0 beyond.
uint32_t UserRegister(int type, int number) {
  switch (type) {
    case kTypeUserBool:
      return 0x061F0000u + static_cast<uint32_t>(number - 1);
    case kTypeUserFloat:
      return 0x041F0000u + static_cast<uint32_t>(number - 1);
    case kTypeTimer1:
      return 0x071D0000u + static_cast<uint32_t>(number - 1) * 256u;
    default:
      return type >= 0 && type < 20 ? RegisterTypeDeviceCode[type] : 0;
  }
}

// The finder's position counts from 1 and is made 0-based here. With no finder or no such line the
// reference is 0, the same as for the first line.
uint32_t TempReference(const EquationLineFinder& find, int type, int number) {
  const int p = find ? find(type, number) : 0;
  return p > 0 ? static_cast<uint16_t>(p - 1) : 0;
}

// Each constant is pushed onto its pool before the index is taken, so the value is its position
// there; an empty or unknown kind gives code 0 and value 0.
Operand EncodeOperand(const CEquation& line, int i, ConstPools& pools, const EquationLineFinder& find) {
  const double v = line.m_dValue[i];
  const int64_t whole = WholeValue(v);
  switch (line.m_nKind[i]) {
    case kOperandConstant:
      // Named constants 0-3 go to the byte pool and higher ones to the float pool. A negative
      // index reads entry 0, and one past the table reads its last entry.
      if (whole < 4) {
        pools.bytes.push_back(NamedConstantValues[whole < 0 ? 0 : whole]);
        return {kCodeBytePool, static_cast<uint32_t>(pools.bytes.size() - 1)};
      }
      pools.floats.push_back(NamedConstantValues[whole < kNamedConstantCount ? whole : kNamedConstantCount - 1]);
      return {kCodeFloatPool, static_cast<uint32_t>(pools.floats.size() - 1)};
    case kOperandInteger:
      // Kept as a double here; BuildEquationImage writes its whole part as one byte.
      pools.bytes.push_back(v);
      return {kCodeBytePool, static_cast<uint32_t>(pools.bytes.size() - 1)};
    case kOperandReal:
      pools.floats.push_back(v);
      return {kCodeFloatPool, static_cast<uint32_t>(pools.floats.size() - 1)};
    case kOperandRegister: {
      uint32_t id = static_cast<uint32_t>(whole);
      // The low byte holds the instance counted from 1: 0x...05 goes out as 0x...04, while a low
      // byte of 0 is left as it is.
      if (id & 0xFFu) --id;  // the controller counts instances from 0
      return {kCodeRegister, id};
    }
    case kOperandUser:
      // The stored value is type * 256 + number, split back into its two parts here.
      return {kCodeRegister, UserRegister(static_cast<int>(whole / 256), static_cast<int>(whole % 256))};
    case kOperandTempBool:
      return {kCodeTempBool, TempReference(find, kTypeTempBool, static_cast<int>(whole))};
    case kOperandTempFloat:
      return {kCodeTempFloat, TempReference(find, kTypeTempFloat, static_cast<int>(whole))};
    default:
      return {};
  }
}

// Targets whose record ends with an assignment field and their register as the last operand.
bool IsRegisterTarget(int type) {
  return type != kTypeTempBool && type != kTypeTempFloat && type != kTypeComment && type != kTypeNotUsed;
}

// Layout: bytes 0-3 are left for the sequence numbers, 4 holds the enable flag, 5-9 the operand
// codes, 10-29 their values, 30-45 the four operator fields, and 46-49 stay zero.
EquationRecord ToBytes(const RecordSlots& r) {
  EquationRecord rec{};
  rec[4] = r.enable;
  for (int i = 0; i < 5; ++i) {
    rec[5 + i] = r.operand[i].code;
    PutU32(&rec[10 + 4 * i], r.operand[i].value);
  }
  for (int i = 0; i < 4; ++i) PutU32(&rec[30 + 4 * i], r.field[i]);
  return rec;
}

}  // namespace

// Types outside 0-19 give 0. Only user bool and user float targets add their number (from 1) to
// the base, so any other target's number does not change the register.
DataItemId GetTargetDeviceRegister(int type, int number) {
  if (type < 0 || type >= 20) return 0;
  DataItemId id = RegisterTypeDeviceCode[type];
  if (type == kTypeUserBool || type == kTypeUserFloat) id += static_cast<uint32_t>(number - 1);
  return id;
}

// Works on a copy of the operators, so the record can differ from the line without changing it.
EquationRecord CompileEquationLine(const CEquation& line, ConstPools& pools, const EquationLineFinder& find) {
  RecordSlots r;
  int work[4];
  for (int k = 0; k < 4; ++k) work[k] = line.m_nOperator[k];

  // n and m count operands and operators as the record will hold them: a register target adds its
  // register as one more operand and its assignment as one more operator.
  int n = line.UsedOperandSlots();
  int m = line.UsedOperatorSlots();
  if (line.m_nType != kTypeTempBool && line.m_nType != kTypeTempFloat && line.m_nType != kTypeNotUsed) {
    ++n;
    ++m;
  }
  // A line with one operand and no operator still gets an operation: IF for a temporary bool,
  // kTokAnop for any other line.
  if (n == 1 && m == 0) work[0] = line.m_nType == kTypeTempBool ? kTokIf : kTokAnop;
  // The enable byte is the inverse of the disable flag's low bit, so a disable flag of 0 gives 1.
  r.enable = static_cast<uint8_t>((line.m_bDisabled & 1) ^ 1);

  const bool if_form = line.m_nOperator[0] == kTokIf;
  const int op1 = line.m_nOperator[1];
  bool pending = true;
  // Each pass encodes operand i and operator field i. The first empty operator slot (while
  // pending) is where an IF form is reordered and a register target's assignment is added.
  for (int i = 0; i < 5; ++i) {
    r.operand[i] = EncodeOperand(line, i, pools, find);
    if (i >= 4) continue;
    r.field[i] = OperatorField(work[i]);
    if (work[i] != 0 || !pending) continue;
    if (if_form) {
      // value IF condition goes out as the condition, IF, the value.
      const Operand value = r.operand[0];
      if (!IsUnaryToken(op1))
        for (int k = 0; k < 4; ++k) r.operand[k] = r.operand[k + 1];
      if (op1 != 0)
        for (int k = 0; k < 3; ++k) r.field[k] = r.field[k + 1];
      r.operand[4] = {};
      r.field[3] = kOperatorBase;
      r.field[i - 1] = kIfField;
      // The value follows the condition's operands. That is slot i unless the condition
      // holds a unary operator after a comparison, which takes no operand slot: slot i
      // would leave a gap, and a register target would be written over the value.
      int at = 0;
      while (at < 4 && r.operand[at].code != 0) ++at;
      r.operand[at] = value;
      if (IsUnaryToken(op1)) std::swap(r.operand[0], r.operand[1]);
      // A condition of one operand has no field of its own. Field i also becomes IF, and i moves
      // one on, so a register target's assignment goes into the next field.
      if (op1 == 0) {
        r.field[i] = kIfField;
        ++i;
      }
    }
    // The target register becomes operand n-1, the assignment takes field i, and the bare base
    // follows it. For A + B with a register target this gives operands A, B, target and fields +,
    // assign, base. The ++i keeps the next pass from overwriting that operand and field with the
    // line's own slots.
    if (IsRegisterTarget(line.m_nType) && i < 4) {
      r.field[i] = kAssignField;
      if (n <= 5) r.operand[n - 1] = {kCodeRegister, GetTargetDeviceRegister(line.m_nType, line.m_nNumber)};
      if (n < 5) r.operand[n] = {};
      if (i < 3) r.field[i + 1] = kOperatorBase;
      ++i;
    }
    // Only the first empty operator slot is handled; later passes only encode the line's remaining
    // slots.
    pending = false;
  }
  return ToBytes(r);
}

// The line numbers in the messages count every line, comments included. Each line is checked on a
// copy, so the set itself is not changed.
std::string CheckEquationSetForDump(const CEquationDoc& doc) {
  if (doc.m_lines.empty()) return "No Entries Defined. Nothing to download.";
  if (doc.m_lines.size() > kMaxEquationLines)
    return FormatC("The equation set holds %d lines; Corrant.net takes at most %d.\n"
                   "Delete lines until %d or fewer remain and try again.",
                   static_cast<int>(doc.m_lines.size()), static_cast<int>(kMaxEquationLines),
                   static_cast<int>(kMaxEquationLines));
  const EquationLineFinder find = doc.Finder();
  for (std::size_t i = 0; i < doc.m_lines.size(); ++i) {
    const CEquation& line = *doc.m_lines[i];
    if (line.IsComment()) continue;
    CEquation copy(line);
    const EquationCheck check = CheckStoredEquationLine(copy, find);
    if (!check.valid)
      return FormatC("Equation line %d cannot be downloaded: %s\nCorrect the line and try again.",
                     static_cast<int>(i + 1), check.result.c_str());
  }
  return {};
}

EquationImageBuild BuildEquationImage(const CEquationDoc& doc) {
  EquationImageBuild build;
  // Runs the dump refusals again, so every line compiled below has passed CheckStoredEquationLine.
  build.error = CheckEquationSetForDump(doc);
  if (!build.error.empty()) return build;

  // Compile what the checks read, so that the records match the lines as listed.
  const EquationLineFinder find = doc.Finder();
  ConstPools pools;
  std::vector<EquationRecord> records;
  for (const auto& line : doc.m_lines) {
    if (line->IsComment()) continue;
    CEquation checked(*line);
    // The check's result is already known to be valid; the call is made for the line it leaves in
    // `checked`.
    CheckStoredEquationLine(checked, find);
    EquationRecord rec = CompileEquationLine(checked, pools, find);
    // Records are numbered from 1 among the compiled lines only, and the number is written twice,
    // into bytes 0-1 and 2-3.
    const uint32_t sequence = static_cast<uint32_t>(records.size() + 1);
    PutU16(&rec[0], sequence);
    PutU16(&rec[2], sequence);
    records.push_back(rec);
  }
  if (records.empty()) {
    build.error = "All lines contain comments. Nothing to download.";
    return build;
  }

  // The pools as the controller reads them: floats, then bytes padded to an even count,
  // then an empty pool header.
  std::vector<uint8_t> constants;
  // Each pool is a u16 code, a u16 count and then its values; floats go out as the big-endian bits
  // of the single-precision value.
  if (!pools.floats.empty()) {
    AppendU16(constants, kCodeFloatPool);
    AppendU16(constants, static_cast<uint32_t>(pools.floats.size()));
    for (double v : pools.floats) {
      const float single = static_cast<float>(v);
      uint32_t bits;
      std::memcpy(&bits, &single, sizeof bits);
      AppendU32(constants, bits);
    }
  }
  if (!pools.bytes.empty()) {
    // An odd count gets a 0 byte, so a pool of 3 bytes is sent as 4.
    if (pools.bytes.size() % 2) pools.bytes.push_back(0);
    AppendU16(constants, kCodeBytePool);
    AppendU16(constants, static_cast<uint32_t>(pools.bytes.size()));
    // Each byte is the value's whole part cut down to its low 8 bits, so 300 is sent as 44.
    for (double v : pools.bytes) constants.push_back(static_cast<uint8_t>(WholeValue(v)));
  }
  AppendU16(constants, kPoolEnd);
  AppendU16(constants, kPoolEnd);
  if (constants.size() > kMaxConstantBytes) {
    build.error = "Constant data exceeds allowable size... reduce number of constants";
    return build;
  }
  // Header, records, one all-zero record, pools and a trailing zero byte. For example, 3 records
  // and 12 constant bytes give 30 + 50 * 4 + 12 + 1 = 243.
  const std::size_t size = kEquationHeaderSize + kEquationRecordSize * (records.size() + 1) + constants.size() + 1;
  if (size > kMaxImageSize) {
    build.error = "Equation set too large for destination buffer - reduce size/simplify";
    return build;
  }

  std::vector<uint8_t>& out = build.image;
  out.reserve(size + 4);
  // A 20-byte field: "EQUATIONS" followed by zeros.
  const char kSignature[20] = "EQUATIONS";
  out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
  // The rest of the 30-byte header is the set's enable byte (the inverse of m_bDisableAll), 5, the
  // image size, the number of lines including comments, and a fixed 32-bit value.
  out.push_back(static_cast<uint8_t>((doc.m_bDisableAll & 1) ^ 1));
  out.push_back(5);
  AppendU16(out, static_cast<uint32_t>(size));
  AppendU16(out, static_cast<uint32_t>(doc.m_lines.size()));
  AppendU32(out, 0x01F40000u);
  for (const EquationRecord& rec : records) out.insert(out.end(), rec.begin(), rec.end());
  // The all-zero record after the last one.
  out.insert(out.end(), kEquationRecordSize, 0);
  out.insert(out.end(), constants.begin(), constants.end());
  out.push_back(0);
  // The CRC-32 covers every byte before it and is appended big-endian; it is not counted in the
  // header's size field.
  AppendU32(out, Crc32(out.data(), out.size()));
  return build;
}
