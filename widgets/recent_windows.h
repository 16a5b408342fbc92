// Which top-level window the user worked in last, for a message box that comes while no
// window is active: right after a file dialog closes, before the window manager has given
// activation back, a box without a parent would float alone in the middle of the screen.
#pragma once

class QWidget;

// Starts following the active window, once for the application; later calls do nothing.
void FollowActiveWindows();

// The active window; when there is none (or it is hidden), the most recently active window that is still
// shown (never a hidden or deleted one); null when there is none either.
QWidget* ActiveOrLastWindow();
