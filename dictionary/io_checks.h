// Checks of the digital inputs and outputs, the analog I/O functions and the settings that
// need an input or output: assignments that must be unique, inputs and outputs that must
// match their injector, recipe selection, transaction termination, proving, the valve and
// the low flow start.
#pragma once

#include "dictionary/item_check.h"

// Digital input families; the member is the input (0 to 2), the value an input function.
int InputSecurityAtHighestLevel(const ConfigImage& image, int input, const ProposedValue& value, int first,
                                int second);
int InputAssignmentUnique(const ConfigImage& image, int input, const ProposedValue& value, int first, int second);
int FeedbackInputMatchesInjector(const ConfigImage& image, int input, const ProposedValue& value, int first,
                                 int second);
int FeedbackInputNeedsOutput(const ConfigImage& image, int input, const ProposedValue& value, int first, int second);
int RecipeSelect2NeedsSelect1(const ConfigImage& image, int input, const ProposedValue& value, int first, int second);
int RecipeSelect3NeedsSelect2(const ConfigImage& image, int input, const ProposedValue& value, int first, int second);

// Digital output families; the member is the output (0 to 5), the value an output function.
int PistonOutputMatchesInjector(const ConfigImage& image, int output, const ProposedValue& value, int first,
                                int second);
int AdditivePumpsWithinInjectors(const ConfigImage& image, int output, const ProposedValue& value, int first,
                                 int second);
int OutputAssignmentUnique(const ConfigImage& image, int output, const ProposedValue& value, int first, int second);
int SolenoidsInPairs(const ConfigImage& image, int output, const ProposedValue& value, int first, int second);

// The metered injector's pulse input is taken by dual pulse; the member is the value that
// means the metered injector (Metered Inj 1 of an output, Metered Inj of injector 1).
int MeteredInjectorWithoutDualPulse(const ConfigImage& image, int metered_value, const ProposedValue& value,
                                    int first, int second);

// Analog I/O family; the member is the analog I/O (0 RTD, 1 4-20 mA).
int AnalogAssignmentUnique(const ConfigImage& image, int analog, const ProposedValue& value, int first, int second);

// "145 Auto Start".
int AutoStartNeedsRecipeSelect(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "144 Transaction Termination".
int CommOnlyNeedsHostPort(const ConfigImage& image, const ProposedValue& value, int first, int second);
int ResetInputPerArm(const ConfigImage& image, const ProposedValue& value, int first, int second);
int PrintTraySwitchPerArm(const ConfigImage& image, const ProposedValue& value, int first, int second);
int PrintTraySwitchNeedsPrinterTray(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "331 Auto Prove".
int SecurityProvingNeedsInput(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "201 Valve Type".
int ValveNeedsSolenoids(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "202 Low Flow Start Rate".
int LowFlowStartAboveMinimumRate(const ConfigImage& image, const ProposedValue& value, int first, int second);
