// The program's general options: 14 integers in the user's settings, read with their
// defaults when the program starts and written back together when the user presses OK.
#pragma once

#include <array>

class Profile;

struct AppOptions {
  int mru_file_count = 8;           // General/MRUFileCount, kept but not used
  int view_show_sec_lvl = 0;        // ParamView/ShowSecLvl
  int view_show_unused = 0;         // ParamView/ShowUnused
  int print_suppress_unused = 0;    // ParamPrint/SuppressUnused
  int print_show_sec_lvl = 0;       // ParamPrint/ShowSecLvl
  int print_suppress_below_lvl = 0; // ParamPrint/SuppressBelowLvl: 0 all, 1 level 2 and above, 2 level 3
  int text_char_set = 0;            // ParamView/TextCharSet
  int trans_log_mode = 0;           // Logging/TransLogMode
  int event_log_mode = 0;           // Logging/EventLogMode
  int audit_log_mode = 0;           // Logging/AuditLogMode
  int display_after_retrieval = 1;  // Logging/DisplayAfterRetrieval
  int auto_sync_in_bkgd = 0;        // Logging/AutoSyncInBkgd
  int delete_old = 0;               // Logging/DeleteOld
  int delete_old_cutoff = 90;       // Logging/DeleteOldCutoff (days)

  bool operator==(const AppOptions&) const = default;
};

// Section, key and member of each setting, in the order they are read and written.
struct AppOptionKey {
  const char* section;
  const char* key;
  int AppOptions::*member;
};
extern const std::array<AppOptionKey, 14> kAppOptionKeys;

AppOptions LoadAppOptions(Profile& profile);
void SaveAppOptions(const AppOptions& options, Profile& profile);
