// Checks of the additive injectors: each injector's type against its inputs, outputs,
// ports and address, the injector settings that must not be zero, the recipes' injector
// amounts, and where the injector settings apply.
#pragma once

#include "dictionary/item_check.h"

// Injector families; the member is the injector (0 to 3), the value an injector type.
int InjectorTypeMatchesIo(const ConfigImage& image, int injector, const ProposedValue& value, int first, int second);
int InjectorTypeChangeErasesStorage(const ConfigImage& image, int injector, const ProposedValue& value, int first,
                                    int second);
int SmartInjectorNeedsAddress(const ConfigImage& image, int injector, const ProposedValue& value, int first,
                              int second);
// Injector 2 to 4 cannot be metered.
int InjectorCannotBeMetered(const ConfigImage& image, const ProposedValue& value, int first, int second);
int SmartInjectorNeedsPort(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Address family; the member is the injector, the value its address.
int InjectorAddressUnique(const ConfigImage& image, int injector, const ProposedValue& value, int first, int second);

// Recipe family; the member is the injector, the value its amount per cycle in the recipe
// of the first index.
int InjectorAmountWithRate(const ConfigImage& image, int injector, const ProposedValue& value, int first, int second);

// "814 Inject to Totals Convert" while an injector is configured; "831 Metered Inj K
// Factor" and "832 Metered Inj Meter Fac" while injector 1 is metered.
int TotalsConversionNotZero(const ConfigImage& image, const ProposedValue& value, int first, int second);
int MeteredFactorNotZero(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Predicates. The recipe amounts and rates of an injector apply while it has a type (member
// the injector), its address while it is a smart injector; the shared injector settings
// while any injector has a type, the feedback error count while one is a feedback piston,
// the piston stop action while one is a piston of either kind, the metered injector
// settings while injector 1 is metered.
int InjectorConfigured(const ConfigImage& image, int injector, const ProposedValue& value, int first, int second);
int SmartInjectorConfigured(const ConfigImage& image, int injector, const ProposedValue& value, int first,
                            int second);
int AnyInjectorApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int FeedbackPistonApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int PistonApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
int MeteredInjectorApplies(const ConfigImage& image, const ProposedValue& value, int first, int second);
