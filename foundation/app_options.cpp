/*
 * Reads and writes the general options by walking one table of section, key and member pointer, so
 * load and save cover the same 14 settings in the same order.
 */
#include "foundation/app_options.h"

#include "foundation/profile.h"

const std::array<AppOptionKey, 14> kAppOptionKeys = {{
    {"General", "MRUFileCount", &AppOptions::mru_file_count},
    {"ParamView", "ShowSecLvl", &AppOptions::view_show_sec_lvl},
    {"ParamView", "ShowUnused", &AppOptions::view_show_unused},
    {"ParamPrint", "SuppressUnused", &AppOptions::print_suppress_unused},
    {"ParamPrint", "ShowSecLvl", &AppOptions::print_show_sec_lvl},
    {"ParamPrint", "SuppressBelowLvl", &AppOptions::print_suppress_below_lvl},
    {"ParamView", "TextCharSet", &AppOptions::text_char_set},
    {"Logging", "TransLogMode", &AppOptions::trans_log_mode},
    {"Logging", "EventLogMode", &AppOptions::event_log_mode},
    {"Logging", "AuditLogMode", &AppOptions::audit_log_mode},
    {"Logging", "DisplayAfterRetrieval", &AppOptions::display_after_retrieval},
    {"Logging", "AutoSyncInBkgd", &AppOptions::auto_sync_in_bkgd},
    {"Logging", "DeleteOld", &AppOptions::delete_old},
    {"Logging", "DeleteOldCutoff", &AppOptions::delete_old_cutoff},
}};

AppOptions LoadAppOptions(Profile& profile) {
  AppOptions defaults;
  AppOptions out;
  // A key that is absent from the profile takes the member's default from a default-constructed
  // AppOptions, for example 90 for DeleteOldCutoff.
  for (const auto& k : kAppOptionKeys) out.*k.member = profile.GetInt(k.section, k.key, defaults.*k.member);
  return out;
}

void SaveAppOptions(const AppOptions& options, Profile& profile) {
  // All 14 writes happen while one ProfileBatch is alive.
  ProfileBatch batch(profile);
  for (const auto& k : kAppOptionKeys) profile.WriteInt(k.section, k.key, options.*k.member);
}
