// The application's main window: the document frame that last gained the focus or was
// last created. None between the close of a frame and the next focus change.
#pragma once

class QWidget;

QWidget* MainWindowWidget();
void SetMainWindowWidget(QWidget* window);
