// The commands that a translation frame adds to its menus.
#pragma once

class CDocFrame;
class QMenu;
class QMenuBar;

// Cut, copy, paste, find, read and dump in the Edit menu; then an Options menu with the
// general options and the translation's own.
void AddTranslationMenus(CDocFrame& frame, QMenuBar* bar, QMenu* edit);
