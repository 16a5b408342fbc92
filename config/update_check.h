// "Check for Updates": the revision file of the maker's software server, read by
// anonymous FTP, and the offer of a newer release of the program.
#pragma once

#include <string>

class DeviceSession;

// The maker's software server is a setting, so that it can be moved (and tests can point
// it at a server of their own).
inline constexpr char kUpdateServerSection[] = "General";
inline constexpr char kUpdateServerKey[] = "UpdateServer";
inline constexpr char kDefaultUpdateServer[] = "ftp.corrant.net";

// The host the update check asks.
std::string UpdateServerHost();
// The web address of the installer package on that host.
std::string InstallerUrl(const std::string& host);

void OnCheckForUpdates(DeviceSession& doc);
