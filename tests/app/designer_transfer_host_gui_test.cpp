// The program's answers to a designer's transfer: which configuration document, whether
// its link is a network link, and the access code typed into its dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "config/tolvane_doc.h"
#include "foundation/profile.h"
#include "widgets/doc_template.h"
#include "link/comm_settings.h"
#include "link/designer_transfer.h"
#include "support/simulated_controller.h"

using AppDesignerHost = AppFixture;

// Four cases on one configuration document in turn: a port with no protocol, a serial port, a
// network address, then no document at all. Each case changes the document's port and reopens its
// link before asking the host.
TEST_F(AppDesignerHost, ControllerOfTheChosenDocument) {
  ASSERT_TRUE(Start());
  DesignerTransferHost* host = GetDesignerTransferHost();
  ASSERT_NE(host, nullptr);
  auto* doc = static_cast<CTolvaneDoc*>(app->m_pConfigTemplate->Documents().front());

  // COM1 has no protocol in this profile: no link object, nothing to say.
  doc->m_nCommPort = 1;
  // OpenCommLink uses the current m_nCommPort, so it is called after each change for
  // ChooseController to see the new link.
  doc->OpenCommLink();
  EXPECT_EQ(host->ChooseController(nullptr).result, ControllerChoice::Result::kNoProtocol);

  SimulatedController controller;
  const std::string tty = controller.StartPty();
  GetProfile().WriteString(kCommSection, "COM2_Device", tty);
  // COM2 points at the pseudo-terminal with protocol 0, so a link object exists but is not a
  // network one, which gives kNotNetwork.
  GetProfile().WriteInt(kCommSection, CommProtocolKey(2), 0);
  doc->m_nCommPort = 2;
  doc->OpenCommLink();
  ASSERT_NE(doc->m_pProtocol, nullptr);
  EXPECT_EQ(host->ChooseController(nullptr).result, ControllerChoice::Result::kNotNetwork);
  doc->DeleteProtocol();
  controller.Stop();

  SimulatedController tcp;
  // The simulated controller's TCP port goes through this variable; port 0 then makes the document
  // use m_dwAddress, which ChooseController reports back.
  setenv("TOLVANE_CONTROLLER_PORT", std::to_string(tcp.StartTcp()).c_str(), 1);
  doc->m_nCommPort = 0;
  doc->m_dwAddress = 0x7F000001;
  doc->OpenCommLink();
  ControllerChoice choice = host->ChooseController(nullptr);
  EXPECT_EQ(choice.result, ControllerChoice::Result::kChosen);
  EXPECT_EQ(choice.address, 0x7F000001u);
  EXPECT_TRUE(static_cast<bool>(choice.device_revision));
  // Whether a command has the link: the document's own, or another document's on the
  // same controller.
  ASSERT_TRUE(static_cast<bool>(choice.link_busy));
  // No DeviceBusyScope is held yet, so the link reads free.
  EXPECT_FALSE(choice.link_busy());
  {
    DeviceBusyScope own(doc);
    EXPECT_TRUE(choice.link_busy());
  }
  {
    // A document that was never opened but names the same port and address counts as the same
    // controller.
    CTolvaneDoc other;
    other.m_nCommPort = 0;
    other.m_dwAddress = 0x7F000001;
    DeviceBusyScope held(&other);
    EXPECT_TRUE(choice.link_busy());
  }
  // Both scopes ended at their braces, so the link is free again.
  EXPECT_FALSE(choice.link_busy());
  doc->DeleteProtocol();
  tcp.Stop();
  unsetenv("TOLVANE_CONTROLLER_PORT");

  // No configuration document at all.
  for (Document* d : app->m_pConfigTemplate->Documents()) app->m_pConfigTemplate->CloseDocument(d);
  EXPECT_EQ(host->ChooseController(nullptr).result, ControllerChoice::Result::kNoDocument);
}

TEST_F(AppDesignerHost, AccessCodeIsTyped) {
  ASSERT_TRUE(Start());
  DesignerTransferHost* host = GetDesignerTransferHost();
  ASSERT_NE(host, nullptr);
  // AskAccessCode runs its dialog modally, so the keys are queued for the next event-loop turn,
  // which runs inside that dialog.
  auto type = [](const QString& keys, Qt::Key last) {
    QTimer::singleShot(0, [keys, last] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      dialog->activateWindow();
      // Without focus the test fails and closes the dialog, so AskAccessCode returns instead of
      // blocking.
      QWidget* focus = QTest::qWaitForWindowActive(dialog) ? QApplication::focusWidget() : nullptr;
      if (!focus) {
        ADD_FAILURE() << "the access code dialog has no focus";
        dialog->close();
        return;
      }
      QTest::keyClicks(focus, keys);
      QTest::keyClick(focus, last);
    });
  };
  std::string code;
  type(QStringLiteral("4321"), Qt::Key_Return);
  EXPECT_TRUE(host->AskAccessCode(nullptr, &code));
  EXPECT_EQ(code, "4321");
  // Cleared so the cancelled case shows that Escape leaves code empty.
  code.clear();
  type(QStringLiteral("99"), Qt::Key_Escape);
  EXPECT_FALSE(host->AskAccessCode(nullptr, &code));
  EXPECT_EQ(code, "");
}
