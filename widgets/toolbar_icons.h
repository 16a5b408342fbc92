// The pictures of the common toolbar, drawn rather than looked up in the desktop's icon
// theme: the same on every desktop, and no theme search at start-up.
#pragma once

#include <QIcon>

// The picture of a toolbar command; an empty icon for a command without one.
QIcon ToolbarIcon(int command_id);
