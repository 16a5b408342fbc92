/*
 * Holds the error texts and failure recording shared by every byte port: Fail sets the status, and
 * StatusText and ReportError later turn it into a message.
 */
#include "link/com_stream.h"

#include <system_error>

#include "link/port_status.h"

// For "Timeout" and "no reply" this gives "Timeout - no reply".
std::string JoinErrorText(std::string_view prefix, std::string_view reason) {
  std::string text(prefix);
  text += " - ";
  text += reason;
  return text;
}

std::string ComStream::StatusText() const {
  std::string text = PortStatusText(m_nStatus);
  // Only a port that could not open, and knows why, gets the reason; when the user was refused the
  // device, it also gets advice on access.
  if (m_nStatus != port_status::kCannotOpen || m_strOpenFailure.empty()) return text;
  text += " " + m_strOpenFailure;
  if (m_bOpenDenied)
    text += ". The user must be allowed to use serial lines (on Debian, be a member of the \"dialout\" group, "
            "then log in again).";
  return text;
}

void ComStream::Fail(int status, int systemError) {
  m_nStatus = status;
  // Other statuses leave the last saved system error as it was.
  if (status == port_status::kReceive) m_nSystemError = systemError;
}

MsgResult ComStream::ReportError(std::optional<std::string_view> prefix, MsgButtons buttons, MsgIcon icon) {
  if (m_nStatus == port_status::kReceive) {
    // The error saved when the port failed, not whatever errno holds by now.
    std::string text = m_nSystemError != 0 ? std::system_category().message(m_nSystemError)
                                           : std::string(PortStatusText(m_nStatus));
    Messages().Show(text, "Communications Error", MsgButtons::Ok, MsgIcon::Information);
    // This box uses its own button and icon, not the ones asked for, and always answers Abort.
    return MsgResult::Abort;
  }
  // A network port names itself a serial device too, at its TCP port number.
  std::string defaultPrefix = "Error on serial device at port " + std::to_string(m_nPort) + ":";
  return ShowMessage(JoinErrorText(prefix ? *prefix : std::string_view(defaultPrefix), StatusText()),
                     buttons, icon);
}
