// Context help ids. A dialog or window carries its help topic as an id; F1 finds the
// id of the focused window or its nearest parent that has one.
#pragma once

class QWidget;

inline constexpr int kDefaultHelpId = 100;

void SetContextHelpId(QWidget* widget, int id);
int GetContextHelpId(const QWidget* widget);
// The id of `focus` or its nearest parent with one; kDefaultHelpId when none has one.
int FindContextHelpId(const QWidget* focus);
// No help file is installed with the program: tells the user so, naming the topic.
void ShowContextHelp(int id);
