// The configuration document as the application shell sees it: the link settings and
// the connection state that the frames, the device chooser and the status bar read.
// The value records, the data file and the device session join this class.
#pragma once

#include <cstdint>
#include <string>

#include "app/device_choice.h"
#include "app/document.h"

// Status bar texts of the connection states 0 to 4.
extern const char* const ConnectionStateText[5];

class CTolvaneDoc : public Document {
 public:
  int m_nCommPort = 1;        // COM port 1..99 of a serial link; 0 = TCP/IP
  uint32_t m_dwAddress = 1;   // controller's IP address; on a serial link its low byte is the unit address
  int ConnectionState = -1;   // -1 undetermined, 0 no link, 1 offline, 2 answers, 4 program mode
  char m_szPortText[kPortTextSize] = {};  // written by the device chooser

  bool OnNewDocument() override;
  // Checks that the file is a configuration data file; the value records are not kept yet.
  bool OnOpenDocument(const std::string& path, std::string* error) override;

  bool IsNetworkLink() const { return m_nCommPort == 0; }
  // The state's status bar text; three blanks while it is undetermined.
  std::string ConnectionText() const;
  // The port's one-line description for the status bar; empty while there is no link.
  virtual std::string PortDescription() const { return {}; }
};
