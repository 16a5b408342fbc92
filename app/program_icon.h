// The program's icon for its windows: the shapes of res/tolvane.svg, the icon the desktop
// entry installs, drawn at the sizes window managers ask for.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
