/*
 * Keeps a help topic id as a dynamic property on a widget, and finds it by climbing from the
 * focused widget through its parents.
 */
#include "widgets/context_help.h"

#include <string>

#include <QVariant>
#include <QWidget>

#include "foundation/message_service.h"

namespace {
constexpr char kProperty[] = "tolvaneHelpId";
}

void SetContextHelpId(QWidget* widget, int id) { widget->setProperty(kProperty, id); }

int GetContextHelpId(const QWidget* widget) { return widget ? widget->property(kProperty).toInt() : 0; }

int FindContextHelpId(const QWidget* focus) {
  for (const QWidget* w = focus; w; w = w->parentWidget()) {
    // A missing property reads as 0, which counts as no id, so the climb goes on; 0 can never be a
    // topic.
    if (int id = GetContextHelpId(w)) return id;
  }
  return kDefaultHelpId;
}

void ShowContextHelp(int id) {
  ShowMessage("Help is not installed with this copy of Tolvane (topic " + std::to_string(id) + ").", MsgButtons::Ok,
              MsgIcon::Information);
}
