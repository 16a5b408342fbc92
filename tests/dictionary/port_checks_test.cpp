// The rules of the comm port settings, each against images built by setting the ports.
#include <gtest/gtest.h>

#include "dictionary/check_test_support.h"

namespace {

// Port functions and controls by their option values.
constexpr int kNA = 0, kTermHost = 1, kMinicomp = 2, kSlip = 3, kPrinter = 4, kSmartInject = 5, kCardReader = 6,
              kMassMeter = 7, kSharedPrinter = 8, kPrintServer = 9, kModbus = 10, kPromass = 11;
// Values of the Comm n Control items, as the function values above are those of the Comm n
// Function items.
constexpr int kNone = 0, kPollProgram = 1, kHostControl = 2, kXonXoff = 3, kPtbFx = 4, kPtbLq = 5;

TEST(PortChecks, PrintServerNeedsExactlyOnePrinter) {
  // Each row gives the item set, the settings already in the image, the proposed value, the
  // expected result (1 passes, 3 refused) and, where given, controller settings. Comm 3 as Print
  // Server beside two Printers is refused, so two printers fail as surely as none.
  ExpectRuleTable("For a Print Server exactly one Printer port must also be configured", {
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kPrinter}}, Byte(kPrintServer), 1},
      {"701 Comm 1 Function", {}, Byte(kPrintServer), 3},
      {"713 Comm 3 Function", {{"701 Comm 1 Function", kPrinter}, {"707 Comm 2 Function", kPrinter}},
       Byte(kPrintServer), 3},
      // The port's own present function does not count.
      {"701 Comm 1 Function", {{"701 Comm 1 Function", kPrinter}}, Byte(kPrintServer), 3},
      {"707 Comm 2 Function", {}, Byte(kPrinter), 1},
  });
}

TEST(PortChecks, OnlyOneSharedPrinter) {
  // The port already holding Shared Printer passes, since only the other ports are counted;
  // Printer beside a Shared Printer is not this rule's concern.
  ExpectRuleTable("Only one port may be configured for Shared Printer", {
      {"707 Comm 2 Function", {{"713 Comm 3 Function", kSharedPrinter}}, Byte(kSharedPrinter), 3},
      {"707 Comm 2 Function", {{"707 Comm 2 Function", kSharedPrinter}}, Byte(kSharedPrinter), 1},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kSharedPrinter}}, Byte(kPrinter), 1},
  });
}

TEST(PortChecks, OnlyOnePrintServer) {
  // Only another Print Server counts; a Printer on Comm 1 does not.
  ExpectRuleTable("Only one port may be configured for Print Server", {
      {"713 Comm 3 Function", {{"701 Comm 1 Function", kPrintServer}}, Byte(kPrintServer), 3},
      {"713 Comm 3 Function", {{"701 Comm 1 Function", kPrinter}}, Byte(kPrintServer), 1},
  });
}

TEST(PortChecks, PrintServerAndSharedPrinterExcludeEachOther) {
  // Two Shared Printers pass here although OnlyOneSharedPrinter refuses the same pair, so each
  // table's results count only the rule its message names. Print Server beside a Printer also
  // passes.
  ExpectRuleTable("Can't configure a Print Server and Shared Printer in the same Corrant", {
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kPrintServer}}, Byte(kSharedPrinter), 3},
      {"701 Comm 1 Function", {{"713 Comm 3 Function", kSharedPrinter}}, Byte(kPrintServer), 3},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kSharedPrinter}}, Byte(kSharedPrinter), 1},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kPrintServer}}, Byte(kPrinter), 1},
  });
}

TEST(PortChecks, OnlyOneCardReader) {
  ExpectRuleTable("Only one port may be used for Brenmoor Card Reader.", {
      {"707 Comm 2 Function", {{"701 Comm 1 Function", kCardReader}}, Byte(kCardReader), 3},
      {"707 Comm 2 Function", {}, Byte(kCardReader), 1},
  });
}

TEST(PortChecks, OnlyOneMassMeterPort) {
  // Mass Meter and Promass count as one kind: either beside the other is refused, while a Printer
  // beside one, or Slip proposed next to one, passes.
  ExpectRuleTable("Only one mass meter port allowed", {
      {"701 Comm 1 Function", {{"713 Comm 3 Function", kPromass}}, Byte(kMassMeter), 3},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kMassMeter}}, Byte(kPromass), 3},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kPrinter}}, Byte(kMassMeter), 1},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kMassMeter}}, Byte(kSlip), 1},
  });
}

TEST(PortChecks, MassMeterPortNeedsSequenceNumber) {
  // One load arm, other fields at their defaults; rows without it run on defaults, which the third
  // row shows hold no load arm.
  const ControllerSettings one_arm{.load_arms = 1};
  // With one arm, Mass Meter passes once item 362 holds 5 and Promass fails with none; Terminal
  // Host is not asked for a number.
  ExpectRuleTable("Mass meter sequence number is required", {
      {"701 Comm 1 Function", {{"362 Mass Meter Sequence Number", 5}}, Byte(kMassMeter), 1, one_arm},
      {"713 Comm 3 Function", {}, Byte(kPromass), 3, one_arm},
      // Without load arms no meter has a number.
      {"701 Comm 1 Function", {{"362 Mass Meter Sequence Number", 5}}, Byte(kMassMeter), 3},
      {"701 Comm 1 Function", {}, Byte(kTermHost), 1, one_arm},
  });
}

TEST(PortChecks, OnlyOneSlipPort) {
  // Comm 3 re-entering its own Slip passes, so the port being set is not counted against itself.
  ExpectRuleTable("Only one SLIP interface port can be configured", {
      {"713 Comm 3 Function", {{"707 Comm 2 Function", kSlip}}, Byte(kSlip), 3},
      {"713 Comm 3 Function", {{"707 Comm 2 Function", kTermHost}}, Byte(kSlip), 1},
      {"713 Comm 3 Function", {{"713 Comm 3 Function", kSlip}}, Byte(kSlip), 1},
  });
}

TEST(PortChecks, AtMostTwoInjectorPorts) {
  // The proposed port counts: one other injector port plus this one makes two and passes, two
  // others make three and fail; printers below count the same way.
  ExpectRuleTable("Only two ports may be used for injector control.", {
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kSmartInject}}, Byte(kSmartInject), 1},
      {"701 Comm 1 Function", {{"707 Comm 2 Function", kSmartInject}, {"713 Comm 3 Function", kSmartInject}},
       Byte(kSmartInject), 3},
  });
}

TEST(PortChecks, AtMostTwoPrinterPorts) {
  ExpectRuleTable("Only two ports may be used for printer functions.", {
      {"713 Comm 3 Function", {{"707 Comm 2 Function", kPrinter}}, Byte(kPrinter), 1},
      {"713 Comm 3 Function", {{"701 Comm 1 Function", kPrinter}, {"707 Comm 2 Function", kPrinter}},
       Byte(kPrinter), 3},
  });
}

TEST(PortChecks, FunctionMustSuitTheControl) {
  // A function is checked only against its own port's control, three numbers above it (704, 710,
  // 716). Pass: Terminal Host/Poll Program, Modbus/Host Control, Printer/Xon-Xoff, Shared
  // Printer/PTB LQ, Smart Inject/None, Slip/PTB FX. Refused: Minicomp/None, Printer/Host Control,
  // Shared Printer/Xon-Xoff, Smart Inject/Xon-Xoff, Promass/Poll Program.
  ExpectRuleTable("Function conflicts with Port Control.", {
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kPollProgram}}, Byte(kTermHost), 1},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kNone}}, Byte(kMinicomp), 3},
      {"707 Comm 2 Function", {{"710 Comm 2 Control", kHostControl}}, Byte(kModbus), 1},
      // The control of another port does not count.
      {"707 Comm 2 Function", {{"704 Comm 1 Control", kHostControl}}, Byte(kModbus), 3},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kXonXoff}}, Byte(kPrinter), 1},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kHostControl}}, Byte(kPrinter), 3},
      {"713 Comm 3 Function", {{"716 Comm 3 Control", kPtbLq}}, Byte(kSharedPrinter), 1},
      {"713 Comm 3 Function", {{"716 Comm 3 Control", kXonXoff}}, Byte(kSharedPrinter), 3},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kNone}}, Byte(kSmartInject), 1},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kXonXoff}}, Byte(kSmartInject), 3},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kPollProgram}}, Byte(kPromass), 3},
      {"701 Comm 1 Function", {{"704 Comm 1 Control", kPtbFx}}, Byte(kSlip), 1},
  });
}

TEST(PortChecks, HostControlNeedsHostFunction) {
  // Checked from the control side: Poll Program and Host Control fail on a port whose function is
  // Printer or Shared Printer, pass on a port with no function set, and only the control's own
  // port matters; Xon/Xoff is outside this rule.
  ExpectRuleTable("Comm port not configured for host communications.", {
      {"704 Comm 1 Control", {}, Byte(kPollProgram), 1},
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kSlip}}, Byte(kHostControl), 1},
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kPrinter}}, Byte(kPollProgram), 3},
      {"710 Comm 2 Control", {{"707 Comm 2 Function", kSharedPrinter}}, Byte(kHostControl), 3},
      {"710 Comm 2 Control", {{"701 Comm 1 Function", kSharedPrinter}}, Byte(kHostControl), 1},
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kPrinter}}, Byte(kXonXoff), 1},
  });
}

TEST(PortChecks, PrinterControlNeedsPrinterFunction) {
  // PTB FX on a Terminal Host port is refused, PTB LQ on Shared Printer passes, and None is not
  // treated as a printer control.
  ExpectRuleTable("Comm port not configured for printer.", {
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kPrinter}}, Byte(kXonXoff), 1},
      {"716 Comm 3 Control", {{"713 Comm 3 Function", kTermHost}}, Byte(kPtbFx), 3},
      {"710 Comm 2 Control", {{"707 Comm 2 Function", kSharedPrinter}}, Byte(kPtbLq), 1},
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kTermHost}}, Byte(kNone), 1},
  });
}

TEST(PortChecks, SharedPrinterNeedsPtbControl) {
  // Shared Printer takes PTB FX but refuses Xon/Xoff; None on a plain Printer port is outside this
  // rule.
  ExpectRuleTable("Shared Printer port requires PTB protocol", {
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kSharedPrinter}}, Byte(kXonXoff), 3},
      {"704 Comm 1 Control", {{"701 Comm 1 Function", kSharedPrinter}}, Byte(kPtbFx), 1},
      {"710 Comm 2 Control", {{"707 Comm 2 Function", kPrinter}}, Byte(kNone), 1},
  });
}

TEST(PortChecks, Comm1DataParity) {
  ExpectRuleTable("Comm 1 does not support this data/parity", {
      {"703 Comm 1 Data/Parity", {}, Byte(0), 3},
      {"703 Comm 1 Data/Parity", {}, Byte(3), 1},
  });
  // Port 2's data/parity and baud rate items compare equal under ListOf, so nothing sets the
  // data/parity item apart.
  EXPECT_EQ(ListOf("709 Comm 2 Data/Parity"), ListOf("708 Comm 2 Baud Rate"));  // no such rule for port 2
}

TEST(PortChecks, HostAddressLastOctet) {
  // Applies only when some port is Terminal Host or Minicomp: low byte 0x00 passes with no port
  // set or with Modbus, and low byte 0x05 passes with a host port.
  ExpectRuleTable("Last octet of address must not be zero.", {
      {"721 IP Address", {{"701 Comm 1 Function", kTermHost}}, Long(0xC0A80100u), 3},
      {"721 IP Address", {{"707 Comm 2 Function", kMinicomp}}, Long(0xC0A80100u), 3},
      {"721 IP Address", {{"701 Comm 1 Function", kTermHost}}, Long(0xC0A80105u), 1},
      {"721 IP Address", {}, Long(0xC0A80100u), 1},
      {"721 IP Address", {{"701 Comm 1 Function", kModbus}}, Long(0xC0A80100u), 1},
  });
}

TEST(PortChecks, ValidationWithoutCardReader) {
  // Validation 1 and 2 are refused once any port holds Card Reader; 3 passes with one and 1 passes
  // with none.
  ExpectRuleTable("Selection invalid with local card reader", {
      {"763 Prompt Validation", {{"707 Comm 2 Function", kCardReader}}, Byte(1), 3},
      {"763 Prompt Validation", {{"713 Comm 3 Function", kCardReader}}, Byte(2), 3},
      {"763 Prompt Validation", {{"707 Comm 2 Function", kCardReader}}, Byte(3), 1},
      {"763 Prompt Validation", {}, Byte(1), 1},
  });
}

TEST(PortChecks, ReprintNeedsPrinterStandby) {
  // Auto Reprint 1 needs item 740 set (2 here); 0 passes without it.
  ExpectRuleTable("Option is only available with Printer Standby mode enabled (740).", {
      {"741 Auto Reprint", {}, Byte(1), 3},
      {"741 Auto Reprint", {{"740 Printer Standby", 2}}, Byte(1), 1},
      {"741 Auto Reprint", {}, Byte(0), 1},
  });
}

TEST(PortChecks, WherePortAndReportSettingsApply) {
  struct Case {
    const char* item;
    std::vector<Setting> settings;
    bool applies;
  };
  // Traced: baud rate applies once its port has a function; data/parity follows only its own port;
  // timeout drops out for Print Server and N/A, control for Slip and Print Server; report items
  // apply with Modbus or Minicomp but the summary interval not with a Printer alone; 737 turns on
  // at IP address 256 but not 255 with Ethernet host control 1, and 739 stays off at 256 without
  // that control.
  const Case cases[] = {
      {"702 Comm 1 Baud Rate", {}, false},
      {"702 Comm 1 Baud Rate", {{"701 Comm 1 Function", kPrinter}}, true},
      {"709 Comm 2 Data/Parity", {{"707 Comm 2 Function", kSlip}}, true},
      {"709 Comm 2 Data/Parity", {{"701 Comm 1 Function", kSlip}}, false},
      {"703 Comm 1 Data/Parity", {{"701 Comm 1 Function", kTermHost}}, true},
      {"705 Comm 1 Timeout", {{"701 Comm 1 Function", kPrintServer}}, false},
      {"705 Comm 1 Timeout", {{"701 Comm 1 Function", kSlip}}, true},
      {"717 Comm 3 Timeout", {{"713 Comm 3 Function", kNA}}, false},
      {"716 Comm 3 Control", {{"713 Comm 3 Function", kSlip}}, false},
      {"716 Comm 3 Control", {{"713 Comm 3 Function", kPrintServer}}, false},
      {"716 Comm 3 Control", {{"713 Comm 3 Function", kTermHost}}, true},
      {"731 Report Select", {}, false},
      {"731 Report Select", {{"707 Comm 2 Function", kModbus}}, true},
      {"736 HM Class Part 4", {{"713 Comm 3 Function", kMinicomp}}, true},
      {"738 Summary Report Interval", {{"713 Comm 3 Function", kPrinter}}, false},
      {"737 Summary Report Print Time", {{"721 IP Address", 256}, {"724 Ethernet Host Control", 1}}, true},
      {"737 Summary Report Print Time", {{"721 IP Address", 255}, {"724 Ethernet Host Control", 1}}, false},
      {"739 User Text Archived", {{"721 IP Address", 256}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // ImageWith is called per case with only that case's settings, so no case inherits another's.
    EXPECT_EQ(AppliesIn(c.item, ImageWith(c.settings)), c.applies);
  }
}

}  // namespace
