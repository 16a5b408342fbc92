// The program's end when it is asked from outside (platform/ending_signals.h): as by its
// own Exit, but with nobody to ask. Every running SHELL command's process group is
// stopped and no other starts, every running command is stopped as by an Escape that
// reached it, and the event loop returns 128 plus the signal's number, as a shell reports
// a program that a signal ended.
#pragma once

void EndProgramForSignal(int signal);

// That status once a signal has asked the program to end, for an end asked before the
// event loop runs; 0 while none has.
int EndingStatus();
