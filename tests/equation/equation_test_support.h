// Equation sets for tests, built from typed lines as the line editor takes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "equation/equation_check.h"
#include "equation/equation_doc.h"
#include "equation/equation_text.h"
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
