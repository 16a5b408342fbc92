// How a configuration document reaches its controller: from the port number and the
// address, TCP/IP to the controller's command port with unit address 1, or a COM port
// with the line settings and framing the communications set-up keeps for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/line_settings.h"

class BrenmoorProtocol;
class Profile;

struct CommLinkPlan {
  enum class Kind { None, Tcp, Serial };
  Kind kind = Kind::None;
  std::string host;      // TCP/IP
  int tcpPort = 0;
  int comNumber = 0;     // serial
  std::string device;    // the serial device of the COM number
  LineSettings settings;
  int protocol = 0;      // 0 terminal framing, 1 minicomputer framing
  int unitAddress = 1;
};

// The unit address that goes into the frames of a document's link: 1 over TCP/IP (the
// controller is chosen by its IP address), the address's low byte on a serial line.
int LinkUnitAddress(int commPort, uint32_t address);

// The link the settings name. A serial port whose protocol choice is neither 0 nor 1
// names none.
CommLinkPlan PlanCommLink(int commPort, uint32_t address, Profile& profile);

// The line the plan's link runs on (line_hold.h); empty for none.
std::string LineKeyOf(const CommLinkPlan& plan);

// Builds the protocol object of a plan (its port opens as it is built); null for none.
std::unique_ptr<BrenmoorProtocol> BuildCommLink(const CommLinkPlan& plan);
