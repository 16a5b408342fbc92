// The keyboard in a menu where two commands share a mnemonic.
#pragma once

class QMenu;

// Qt's menu stops at the first command with the pressed mnemonic even when that command
// is disabled, so a later, enabled command with the same mnemonic is never reached by
// its key. With this filter a mnemonic counts only the enabled commands that carry it:
// one such command runs at once, several take turns at each press (Enter picks).
void StepMnemonicsOverEnabledCommands(QMenu* menu);
