// The look of a list shown in report style: one flat level of rows with columns, whole
// rows selected one at a time and the focus drawn across every column, the rows in the
// order given (no sorting) and headings that cannot be clicked.
#pragma once

class QTreeWidget;

void SetUpReportList(QTreeWidget& list);
