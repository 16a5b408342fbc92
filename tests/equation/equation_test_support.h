// Equation sets for tests, built from typed lines as the line editor takes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "equation/equation_check.h"
#include "equation/equation_doc.h"
#include "equation/equation_text.h"
#include "support/bytes.h"
#include "support/catalogue_lookup.h"

// Appends a line to the set and checks it there (so a line may name its own temporary);
// a line that fails its check is a fault of the test.
inline CEquation& AddLine(CEquationDoc& doc, int type, int number, std::string expression, bool disabled = false) {
  EnsureLiterals();
  auto line = std::make_unique<CEquation>();
  line->m_nType = type;
  line->m_nNumber = static_cast<int16_t>(number);
  line->m_bDisabled = disabled ? 1 : 0;
  CEquation& added = *line;
  doc.m_lines.push_back(std::move(line));
  NormaliseEquationText(added, expression);
  const EquationCheck check = CheckEquationLine(added, expression, doc.Finder());
  EXPECT_TRUE(check.valid) << expression << ": " << check.result;
  if (!added.IsComment()) added.m_strText = check.result;
  return added;
}

inline CEquation& AddComment(CEquationDoc& doc, const std::string& text) {
  return AddLine(doc, kTypeComment, 1, text);
}

// The start of an image's header worked out by hand: "EQUATIONS" padded to 20 bytes.
inline const std::string kEquationSignatureHex = "455155415449 4f4e53 | 0000000000 000000000000";

// The image of TEMPBOOL1 = 5 IF NOT USERBOOL1 AND USERBOOL2 OR USERBOOL3 and USERBOOL2 =
// TEMPBOOL1, worked out by hand: all four operator fields of the first record in use, so
// its IF stays in field 0.
inline std::vector<uint8_t> FourSlotIfImage() {
  return HexBytes(kEquationSignatureHex + "01 05 00bf 0002 01f40000" +
                  "0001 0001 01 | 19 fd fd fd 00 | 00000000 061f0000 061f0001 061f0002 00000000 |"
                  "0000010c 0000010b 00000115 00000116 | 00000000"
                  "0002 0002 01 | 0a fd 00 00 00 | 00000000 061f0001 00000000 00000000 00000000 |"
                  "00000102 00000100 00000100 00000100 | 00000000" +
                  std::string(100, '0') + "0019 0002 05 00 | 00000000 00 | c53ccd8f");
}
