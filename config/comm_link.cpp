/*
 * Turns a document's port and address into a link plan, and the plan into a protocol object. Port
 * 0 plans TCP/IP to the dotted address and the controller's TCP port; any other port reads its
 * device, line settings and framing from the profile. A plan of kind None gives an empty line key
 * and no link.
 */
#include "config/comm_link.h"

#include "foundation/profile.h"
#include "link/comm_settings.h"
#include "link/controller_port.h"
#include "link/ip_address.h"
#include "link/line_hold.h"
#include "link/mini_protocol.h"
#include "link/terminal_protocol.h"

int LinkUnitAddress(int commPort, uint32_t address) {
  // Address 0x0A00A8C0 on COM1 gives unit 0xC0 (192); over TCP/IP the unit is 1 whatever the
  // address.
  return commPort == 0 ? 1 : static_cast<int>(address & 0xFF);
}

CommLinkPlan PlanCommLink(int commPort, uint32_t address, Profile& profile) {
  CommLinkPlan plan;
  if (commPort == 0) {
    plan.kind = CommLinkPlan::Kind::Tcp;
    plan.host = DottedAddress(address);
    plan.tcpPort = ControllerTcpPort();
    plan.protocol = kTerminalProtocolType;
    plan.unitAddress = LinkUnitAddress(commPort, address);
    return plan;
  }
  plan.comNumber = commPort;
  plan.device = ReadPortDevice(profile, commPort);
  plan.settings = ReadPortLineSettings(profile, commPort);
  plan.protocol = ReadPortProtocol(profile, commPort);
  plan.unitAddress = LinkUnitAddress(commPort, address);
  // Any other protocol choice leaves the kind None, though the plan still carries the port's
  // fields.
  if (plan.protocol == 0 || plan.protocol == 1) plan.kind = CommLinkPlan::Kind::Serial;
  return plan;
}

std::string LineKeyOf(const CommLinkPlan& plan) {
  switch (plan.kind) {
    case CommLinkPlan::Kind::Tcp: return TcpLineKey(plan.host, plan.tcpPort);
    case CommLinkPlan::Kind::Serial: return SerialLineKey(plan.device);
    case CommLinkPlan::Kind::None: break;
  }
  return {};
}

std::unique_ptr<BrenmoorProtocol> BuildCommLink(const CommLinkPlan& plan) {
  switch (plan.kind) {
    case CommLinkPlan::Kind::Tcp:
      return std::make_unique<TerminalProtocol>(plan.host, plan.tcpPort, kTerminalProtocolType, plan.unitAddress);
    case CommLinkPlan::Kind::Serial: {
      std::unique_ptr<BrenmoorProtocol> p;
      if (plan.protocol == 0)
        p = std::make_unique<TerminalProtocol>(plan.comNumber, plan.settings, kTerminalProtocolType);
      else
        p = std::make_unique<MiniProtocol>(plan.comNumber, plan.settings);
      // The serial constructors are given no unit address here, so it is set on the built object.
      p->m_nAddress = plan.unitAddress;
      return p;
    }
    case CommLinkPlan::Kind::None:
      break;
  }
  return nullptr;
}
