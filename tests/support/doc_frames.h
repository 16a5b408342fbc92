// The frame that shows a document, for tests that open documents through templates.
#pragma once

#include "foundation/document.h"
#include "widgets/doc_frame.h"

// The first frame whose active document is `doc`; null when none shows it.
inline CDocFrame* FrameOf(const Document* doc) {
  for (CDocFrame* f : CDocFrame::AllFrames())
    if (f->GetActiveDocument() == doc) return f;
  return nullptr;
}
