// The text a multi-line edit holds, character for character. QTextDocument::toPlainText
// gives a no-break space as a plain space, so a text read that way looks edited when it
// is not and loses a letter the code pages hold (byte 0xFF of 852 and 866); this keeps
// every character and gives only the document's paragraph and line breaks as "\n".
#pragma once

#include <QString>

class QTextDocument;

QString DocumentText(const QTextDocument& document);
