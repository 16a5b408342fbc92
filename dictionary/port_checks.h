// Checks of the comm port settings and of the settings that depend on the ports: the
// proposed function or control of one port against the other two, the IP address, card
// validation and reprinting, and where the port and report settings apply.
#pragma once

#include "dictionary/item_check.h"

// Port function families; the member is the port (0 to 2), the value a port function.
int PrintServerNeedsOnePrinter(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int OnlyOneSharedPrinter(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int OnlyOnePrintServer(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int PrintServerWithSharedPrinter(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int OnlyOneCardReaderPort(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int OnlyOneMassMeterPort(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int OnlyOneSlipPort(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int AtMostTwoInjectorPorts(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int AtMostTwoPrinterPorts(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int FunctionSuitsControl(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
// A mass meter port needs a meter with a sequence number; the same for every port.
int MassMeterPortNeedsSequenceNumber(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Port control families; the member is the port, the value a port control.
int HostControlNeedsHostFunction(const ConfigImage& image, int port, const ProposedValue& value, int first,
                                 int second);
int PrinterControlNeedsPrinterFunction(const ConfigImage& image, int port, const ProposedValue& value, int first,
                                       int second);
int SharedPrinterNeedsPtbControl(const ConfigImage& image, int port, const ProposedValue& value, int first,
                                 int second);

// "703 Comm 1 Data/Parity": 7 data bits without parity is refused.
int Comm1SupportsDataParity(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "721 IP Address": a host port needs an address whose last octet is not zero.
int HostAddressLastOctet(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "763 Prompt Validation": ID and ID/PIN validation cannot go with a local card reader.
int ValidationWithoutCardReader(const ConfigImage& image, const ProposedValue& value, int first, int second);
// "741 Auto Reprint": needs printer standby.
int ReprintNeedsPrinterStandby(const ConfigImage& image, const ProposedValue& value, int first, int second);

// Predicates; the member is the port. Baud rate and data/parity apply while the port has
// a function; the timeout not with Print Server either; the control not with SLIP or
// Print Server either.
int PortInUse(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int PortTimeoutApplies(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
int PortControlApplies(const ConfigImage& image, int port, const ProposedValue& value, int first, int second);
// The report settings apply while a port is a host port, or the Ethernet port hosts.
int ReportSettingsApply(const ConfigImage& image, const ProposedValue& value, int first, int second);
