// The commands that a report or display frame adds to its menus.
#pragma once

class CDocFrame;
class QMenu;
class QMenuBar;

// Insert, edit, cut, copy, paste, read and dump in the Edit menu; then an Options menu.
void AddReportMenus(CDocFrame& frame, QMenuBar* bar, QMenu* edit, bool display);
