/*
 * Validates a proposed comm port function or control against the rest of the configuration image,
 * and answers which port and report settings apply. The family checks take the port being edited
 * and the proposed value. They read the other ports through PortFunction, PortsWith and
 * CountMembers, and turn a refusal into kCheckConflict through Answer. The checks of single
 * settings read the image the same way. The predicates at the end return 1 or 0 rather than a
 * check code, and no function here changes the image.
 */
#include "dictionary/port_checks.h"

#include "dictionary/check_settings.h"

namespace {

// Every refusal in these checks goes through this, so none of them reports a malformed value.
int Answer(bool refused) { return refused ? kCheckConflict : kCheckAccepted; }

// `function` proposed for `port` while another port already has it.
int OnlyOnePortWith(const ConfigImage& image, int port, const ProposedValue& value, int function) {
  // Only a proposal of `function` itself can be refused. It is refused while PortsWith, given the
  // edited port, counts at least one port holding that function.
  return Answer(static_cast<int>(WholeOf(value)) == function && PortsWith(image, function, port) > 0);
}

// ReportSettingsApply counts ports holding one of these three functions, and FunctionSuitsControl
// pairs them with the host controls.
bool IsHostFunction(int function) {
  return function == kPortTermHost || function == kPortMinicompHost || function == kPortModbusHost;
}

bool IsHostControl(int control) { return control == kControlPollProgram || control == kControlHost; }
bool IsPtbControl(int control) { return control == kControlPtbFx || control == kControlPtbLq; }

}  // namespace

// Print Server is refused unless PortsWith, given this port, counts exactly one printer port. With
// no printers or two printers the count is 0 or 2, and the proposal is a conflict.
int PrintServerNeedsOnePrinter(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  return Answer(WholeOf(value) == kPortPrintServer && PortsWith(image, kPortPrinter, port) != 1);
}

int OnlyOneSharedPrinter(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  return OnlyOnePortWith(image, port, value, kPortSharedPrinter);
}

int OnlyOnePrintServer(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  return OnlyOnePortWith(image, port, value, kPortPrintServer);
}

// The pairing is checked from both sides, so whichever of Print Server and Shared Printer is
// proposed second is refused while a port holds the other.
int PrintServerWithSharedPrinter(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  const uint32_t f = WholeOf(value);
  return Answer((f == kPortSharedPrinter && PortsWith(image, kPortPrintServer, port) > 0) ||
                (f == kPortPrintServer && PortsWith(image, kPortSharedPrinter, port) > 0));
}

int OnlyOneCardReaderPort(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  return OnlyOnePortWith(image, port, value, kPortCardReader);
}

int OnlyOneMassMeterPort(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  // Any mass meter kind is refused while CountMembers, given this port, finds a port of any mass
  // meter kind, so two different kinds conflict just as two of the same kind do.
  return Answer(IsMassMeterPort(static_cast<int>(WholeOf(value))) &&
                CountMembers(image, PortFunction, kPortCount, port, IsMassMeterPort) > 0);
}

int OnlyOneSlipPort(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  return OnlyOnePortWith(image, port, value, kPortSlip);
}

int AtMostTwoInjectorPorts(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  // A count above 1 means two injector ports are already counted, so the proposal would make a
  // third; with one counted the proposal passes.
  return Answer(WholeOf(value) == kPortSmartInject && PortsWith(image, kPortSmartInject, port) > 1);
}

int AtMostTwoPrinterPorts(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  // As with injectors, a third printer port is refused and a second one passes.
  return Answer(WholeOf(value) == kPortPrinter && PortsWith(image, kPortPrinter, port) > 1);
}

int FunctionSuitsControl(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  const int function = static_cast<int>(WholeOf(value));
  // The port's current control is read from the image, because the value here is the function
  // being proposed.
  const int control = PortControl(image, port);
  // A host function is refused unless the control is Poll Program or Host, while a printer is
  // refused with either of those controls.
  if (IsHostFunction(function)) return Answer(!IsHostControl(control));
  if (function == kPortPrinter) return Answer(IsHostControl(control));
  if (function == kPortSharedPrinter) return Answer(!IsPtbControl(control));
  // Smart Inject and Promass accept any control except none; every other function passes whatever
  // the control.
  if (function == kPortSmartInject || function == kPortPromass) return Answer(control != kControlNone);
  return kCheckAccepted;
}

int MassMeterPortNeedsSequenceNumber(const ConfigImage& image, const ProposedValue& value, int, int) {
  // This check takes no port because it is the same for every port. A mass meter function is
  // refused unless some arm and meter have a non-zero 362 sequence number.
  if (!IsMassMeterPort(static_cast<int>(WholeOf(value)))) return kCheckAccepted;
  const bool numbered = AnyMeter(image, [&image](int arm, int meter) {
    return image.Whole("362 Mass Meter Sequence Number", arm, meter) != 0;
  });
  return Answer(!numbered);
}

int HostControlNeedsHostFunction(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  // A host control is accepted only while the port's function is N/A, Term Host, Minicomp Host,
  // SLIP or Modbus Host; other controls pass untouched.
  if (!IsHostControl(static_cast<int>(WholeOf(value)))) return kCheckAccepted;
  const int f = PortFunction(image, port);
  return Answer(!(f == kPortNA || f == kPortTermHost || f == kPortMinicompHost || f == kPortSlip ||
                  f == kPortModbusHost));
}

int PrinterControlNeedsPrinterFunction(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  const int control = static_cast<int>(WholeOf(value));
  // Only Xon/Xoff and the two PTB controls are checked, and they need a port with no function, a
  // printer or a shared printer.
  if (control != kControlXonXoff && !IsPtbControl(control)) return kCheckAccepted;
  const int f = PortFunction(image, port);
  return Answer(!(f == kPortNA || f == kPortPrinter || f == kPortSharedPrinter));
}

int SharedPrinterNeedsPtbControl(const ConfigImage& image, int port, const ProposedValue& value, int, int) {
  // This is the counterpart of the shared printer branch in FunctionSuitsControl. Here the
  // function comes from the image, and the proposed control is refused unless it is PTB FX or PTB
  // LQ.
  return Answer(PortFunction(image, port) == kPortSharedPrinter && !IsPtbControl(static_cast<int>(WholeOf(value))));
}

int Comm1SupportsDataParity(const ConfigImage&, const ProposedValue& value, int, int) {
  // Only 0 passes, whatever the image holds.
  return Answer(WholeOf(value) == 0);
}

int HostAddressLastOctet(const ConfigImage& image, const ProposedValue& value, int, int) {
  const bool host_port = PortsWith(image, kPortTermHost) + PortsWith(image, kPortMinicompHost) > 0;
  // Only the low byte is tested. 0x0A000100 has a low byte of 0 and is refused while a Term Host
  // or Minicomp Host port exists, while 0x0A000101 passes. Modbus Host ports are not counted, and
  // with no counted port any address passes.
  return Answer(host_port && (WholeOf(value) & 0xFFu) == 0);
}

int ValidationWithoutCardReader(const ConfigImage& image, const ProposedValue& value, int, int) {
  const uint32_t v = WholeOf(value);
  // Values 1 and 2 are refused while any port is a card reader; other values pass.
  return Answer((v == 1 || v == 2) && PortsWith(image, kPortCardReader) > 0);
}

int ReprintNeedsPrinterStandby(const ConfigImage& image, const ProposedValue& value, int, int) {
  // Only value 1 depends on 740; any other value passes.
  return Answer(WholeOf(value) == 1 && image.Whole("740 Printer Standby") == 0);
}

int PortInUse(const ConfigImage& image, int port, const ProposedValue&, int, int) {
  // Returns 1 or 0, like the other predicates, rather than a check code.
  return PortFunction(image, port) != kPortNA;
}

int PortTimeoutApplies(const ConfigImage& image, int port, const ProposedValue&, int, int) {
  const int f = PortFunction(image, port);
  return f != kPortNA && f != kPortPrintServer;
}

int PortControlApplies(const ConfigImage& image, int port, const ProposedValue&, int, int) {
  const int f = PortFunction(image, port);
  return f != kPortNA && f != kPortSlip && f != kPortPrintServer;
}

int ReportSettingsApply(const ConfigImage& image, const ProposedValue&, int, int) {
  // Host ports are counted over all ports, with -1 where the family checks pass the edited port.
  // With no host port, the Ethernet route needs an address of 256 or more (some byte above the
  // lowest one set) and a non-zero 724 control.
  const int host_ports = CountMembers(image, PortFunction, kPortCount, -1, IsHostFunction);
  return host_ports > 0 || (image.Whole("721 IP Address") >= 256 && image.Whole("724 Ethernet Host Control") != 0);
}
