/*
 * Maps the controller's rejection numbers to their texts. A flat table of 110 rows is laid out in
 * four runs of consecutive numbers, and the lookup finds the run holding a number and indexes
 * straight into the table instead of searching it. The run list and the table must agree: adding
 * or removing a row shifts the starting row of every later run.
 */
#include "link/device_errors.h"

#include <iterator>

// Rows sit in number order within each run, with no gaps, because the lookup reads a row as its
// run's starting row plus the number's offset in the run.
const DeviceErrorRow DeviceErrorTable[110] = {
    {0, "Invalid Command"},
    {1, "In Program Mode"},
    {2, "Corrant Released"},
    {3, "Value out of Range"},
    {4, "Flow Active"},
    {5, "No Transaction Ever Done"},
    {6, "Operation Not Allowed"},
    {7, "Wrong Control Mode"},
    {8, "Transaction In Progress"},
    {9, "Alarm Condition"},
    {10, "Storage Full"},
    {11, "Operation Out of Sequence"},
    {12, "Power Failed During Transaction"},
    {13, "Comm Authorized"},
    {14, "Program Code Not Used"},
    {15, "Keypad/Display in Use"},
    {16, "Ticket Not In Printer"},
    {17, "No Keypad Data Pending"},
    {18, "No Transaction In Progress"},
    {19, "Option Not Installed"},
    {20, "Start after Stop Delay"},
    {21, "Permissive Delay Active"},
    {22, "Print Request Pending"},
    {23, "No Meter Enabled"},
    {24, "Must be in Program Mode"},
    {25, "Ticket Alarm During Transaction"},
    {26, "Volume Type Not Selected"},
    {27, "Exactly 1 Recipe Must be Enabled"},
    {28, "Batch Limit Reached"},
    {29, "Checking Entries"},
    {30, "Product/Recipe/Additive Not Assigned"},
    {31, "Invalid for Current Configuration"},
    {32, "No Key Ever Pressed"},
    {33, "Maximum active arms exceeded"},
    {34, "Transaction Not Standby"},
    {35, "Swing Arm out of Position"},
    {36, "Card-In Required"},
    {37, "Data Not Available"},
    {38, "Multiple Additives Enabled On Meter"},
    {39, "No Current Batch On This Arm"},
    {40, "Invalid On Virtual Arm"},
    {41, "No Pending Reports"},
    {42, "LAST_NOXX"},

    {90, "Minicomputer Protocol Required"},
    {91, "Buffer Allocation Failure"},
    {92, "Keypad Locked"},
    {93, "Data Recall Failure"},
    {94, "Not in Program Mode"},
    {95, "Security Access Not Available"},
    {96, "Undefined Error"},
    {97, "Undefined Error"},
    {98, "Undefined Error"},
    {99, "Internal Error"},
    {100, "LAST_NO9X"},

    {0x8000, "Empty Configuration"},
    {0x8001, "Block Not Found"},
    {0x8002, "Bad Message Format"},
    {0x8003, "Block Out of Sequence"},
    {0x8004, "Invalid Flash Data"},
    {0x8005, "Data too large for Target Buffer"},
    {0x8006, "Bad CRC"},
    {0x8007, "No Configuration Available"},
    {0x8008, "Download Already in Progress"},
    {0x8009, "Bad Database Identifier"},
    {0x800A, "In Program Mode"},
    {0x800B, "Corrant Released"},
    {0x800C, "Value Out of Range"},
    {0x800D, "Flow Active"},
    {0x800E, "No Transaction Ever Done"},
    {0x800F, "Operation Not Allowed"},
    {0x8010, "Wrong Control Mode"},
    {0x8011, "Transaction in Progress"},
    {0x8012, "Alarm Active"},
    {0x8013, "Storage Full"},
    {0x8014, "Operation Out of Sequence"},
    {0x8015, "Power Failed During Transaction"},
    {0x8016, "Corrant Authorized"},
    {0x8017, "Program Code Not Used"},
    {0x8018, "Display/Keypad in Remote Control"},
    {0x8019, "No Keypad data pending"},
    {0x801A, "No Transaction in Progress"},
    {0x801B, "Option Not Installed"},
    {0x801C, "Start after Stop Delay"},
    {0x801D, "Permissive Delay Active"},
    {0x801E, "Print Request Pending"},
    {0x801F, "No Meter Enabled"},
    {0x8020, "Must be in Program Mode"},
    {0x8021, "Ticket Alarm During Transaction"},
    {0x8022, "Volume Type Not Selected"},
    {0x8023, "Exactly 1 Recipe Must be Enabled"},
    {0x8024, "Batch Limit Reached"},
    {0x8025, "Checking Entries"},
    {0x8026, "Product/Recipe/Additive Not Assigned"},
    {0x8027, "Minicomputer Protocol Required"},
    {0x8028, "Buffer Allocation Error"},
    {0x8029, "Keypad Locked"},
    {0x802A, "Data Recall Failed"},
    {0x802B, "Internal Error"},
    {0x802C, "Transmit Reply"},
    {0x802D, "Unknown Error"},
    {0x802E, "Unused Batch"},
    {0x802F, "LAST COMMSERV CRITICAL"},

    {0xC000, "Internal Flash Error"},
    {0xC001, "Flash Has Overrun"},
    {0xC002, "Internal Buffer Error"},
    {0xC003, "Buffer Allocation Error"},
    {0xC004, "Buffer Overrun"},
    {0xC005, "Flash Erase Error"},
    {0xC006, "Flash Write Error"},
    {0xC007, "LAST COMMSERV FATAL"},
};

namespace {

// A run of consecutive error numbers, both ends inclusive.
struct Run {
  unsigned first;
  unsigned last;
  int row;  // index of the run's first row in the table
};

// Listed from the highest numbers down, which the lookup's early break relies on. The starting
// rows follow from the run sizes: 43 rows for 0-42 put 90 at row 43, 11 rows for 90-100 put 0x8000
// at 54, and 48 rows put 0xC000 at 102.
constexpr Run kRuns[] = {{0xC000, 0xC007, 102}, {0x8000, 0x802F, 54}, {90, 100, 43}, {0, 42, 0}};

}  // namespace

// Walks the runs from the top. A number below a run's first goes on to the next, lower run; a
// number above its last has passed every run that could hold it. For 0x8005 the first run is
// skipped and the second gives row 54 + 5 = 59; for 50 the three higher runs are skipped and 50 >
// 42 ends the search.
std::string DeviceErrorText(int number) {
  const unsigned n = static_cast<unsigned>(number);
  for (const Run& run : kRuns) {
    if (n < run.first) continue;
    if (n > run.last) break;
    return DeviceErrorTable[run.row + (n - run.first)].text;
  }
  // Numbers in a gap, above 0xC007 or negative (large once unsigned) all end here.
  return "Unknown device error " + std::to_string(number);
}
