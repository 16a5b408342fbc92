// A device session against the simulated controller: a document that counts its view
// updates and modified marks, a scripted progress window and status line, and a fixture
// that runs each test over TCP/IP and over a pseudo-terminal in both framings.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/profile.h"
#include "config/device_session.h"
#include "config/session_ui.h"
#include "link/comm_settings.h"
#include "link/link_timeouts.h"
#include "support/scripted_messages.h"
#include "support/short_timeouts.h"
#include "support/simulated_controller.h"

using namespace std::chrono_literals;

class TestSessionDoc : public DeviceSession {
 public:
  int viewUpdates = 0;
  int modifiedMarks = 0;
  std::string pathName;  // the document's file; none by default

 protected:
  void OnValuesChanged() override { ++viewUpdates; }
  void MarkModified() override { ++modifiedMarks; }
  std::string SessionTitle() const override { return "site.cr"; }
  std::string SessionPathName() const override { return pathName; }
};

class ScriptedProgress : public ProgressSink {
 public:
  struct Log {
    std::string title;
    std::vector<std::string> texts;
    int lower = 0, upper = 0;
    int ranges = 0;
    int steps = 0;
    std::vector<bool> pumps;  // modal flag of each pump
    bool waitedForClose = false;
    bool closed = false;
    bool cancelClicked = false;  // the user's Cancel, clicked while no pump runs
  };
  ScriptedProgress(Log& log, std::function<void(ScriptedProgress&)> onPump) : log_(log), onPump_(std::move(onPump)) {}
  ~ScriptedProgress() override { log_.closed = true; }
  void SetRange(int lower, int upper) override {
    log_.lower = lower;
    log_.upper = upper;
    ++log_.ranges;
  }
  void StepIt() override { ++log_.steps; }
  void SetText(const std::string& text) override { log_.texts.push_back(text); }
  void Pump(bool modal) override {
    log_.pumps.push_back(modal);
    if (onPump_) onPump_(*this);
  }
  bool Cancelled() const override { return cancelled || log_.cancelClicked; }

  bool cancelled = false;
  const Log& log() const { return log_; }

 protected:
  // Left open, and closed by the user at once.
  void ShowFinished(std::function<void()> closed) override {
    log_.waitedForClose = true;
    closed();
  }

 private:
  Log& log_;
  std::function<void(ScriptedProgress&)> onPump_;
};

class ScriptedSessionUi : public SessionUi {
 public:
  ScriptedSessionUi() { SetSessionUi(this); }
  ~ScriptedSessionUi() override { SetSessionUi(nullptr); }

  void SetStatusText(ConfigDocument&, const std::string& text) override { status.push_back(text); }
  void SetWaitCursor(bool on) override { waitDepth += on ? 1 : -1; }
  std::unique_ptr<ProgressSink> CreateProgress(ConfigDocument&, const std::string& title,
                                               const std::string& text) override {
    progress.emplace_back();
    progress.back().title = title;
    progress.back().texts.push_back(text);
    return std::make_unique<ScriptedProgress>(progress.back(), onPump);
  }
  bool OpenUrl(ConfigDocument&, const std::string& url) override {
    urls.push_back(url);
    return urlOpens;
  }
  struct SaveDialog {
    std::string title;
    std::string defaultName;
  };
  // Each save dialog is recorded and answered from saveAnswers: a file name, or none for
  // Cancel, also when the answers have run out.
  std::optional<std::string> AskSaveTextFile(ConfigDocument&, const std::string& title,
                                             const std::string& defaultName) override {
    saveDialogs.push_back({title, defaultName});
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  void OpenFile(ConfigDocument&, const std::string& path) override { openedFiles.push_back(path); }
  bool EditCommSettings(ConfigDocument&, int& port, uint32_t& address) override {
    if (!acceptSettings) return false;
    port = newPort;
    address = newAddress;
    return true;
  }
  void RefreshCommands(ConfigDocument&) override { ++refreshes; }
  bool AskAccessCode(ConfigDocument&, std::string* code) override {
    ++accessCodeAsked;
    if (onAccessCode) onAccessCode();
    if (cancelAccessCode) return false;
    *code = accessCode;
    return true;
  }
  void RequestProgramExit() override { ++exitRequests; }

  std::vector<std::string> status;
  std::vector<std::string> urls;
  bool urlOpens = true;  // a browser starts for OpenUrl
  std::vector<SaveDialog> saveDialogs;
  std::deque<std::optional<std::string>> saveAnswers;
  std::vector<std::string> openedFiles;
  std::deque<ScriptedProgress::Log> progress;  // stable addresses
  std::function<void(ScriptedProgress&)> onPump;
  int waitDepth = 0;
  int refreshes = 0;
  std::string accessCode;
  bool cancelAccessCode = false;
  std::function<void()> onAccessCode;  // runs while the access code is asked
  int accessCodeAsked = 0;
  int exitRequests = 0;
  bool acceptSettings = false;
  int newPort = 0;
  uint32_t newAddress = 0;
};

// How the document reaches the controller.
enum class LinkCase { Tcp, PtyTerminal, PtyMini };

inline std::string LinkCaseName(const ::testing::TestParamInfo<LinkCase>& info) {
  switch (info.param) {
    case LinkCase::Tcp: return "Tcp";
    case LinkCase::PtyTerminal: return "PtyTerminal";
    case LinkCase::PtyMini: return "PtyMini";
  }
  return "Unknown";
}

class SessionFixture : public ::testing::TestWithParam<LinkCase> {
 protected:
  SessionFixture() : timeouts_(ShortTimeouts()) {
    SetProfile(&profile_);
    // Program code 111 answers the connection probe.
    controller.SetCode("SY", 111, "1");
    if (GetParam() == LinkCase::Tcp) {
      const int port = controller.StartTcp();
      setenv("TOLVANE_CONTROLLER_PORT", std::to_string(port).c_str(), 1);
      doc.m_nCommPort = 0;
      doc.m_dwAddress = 0x7F000001;  // 127.0.0.1
    } else {
      const std::string path = controller.StartPty();
      profile_.WriteString(kCommSection, "COM3_Device", path);
      profile_.WriteString(kCommSection, CommPortKey(3), "38400,N,8,1");
      profile_.WriteInt(kCommSection, CommProtocolKey(3), GetParam() == LinkCase::PtyMini ? 1 : 0);
      doc.m_nCommPort = 3;
      doc.m_dwAddress = 0x0A000107;  // unit 7
      controller.SetAddress(7);
    }
  }
  ~SessionFixture() override {
    doc.DeleteProtocol();
    controller.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
    SetProfile(nullptr);
  }

  // Gives the controller every program code of the document, with `value` for each
  // and level 2 where the item has a level.
  void LoadEveryCode(const std::string& value = "") {
    for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
      controller.SetCode(GetCommandPrefix(*r), r->m_nCode, value.empty() ? doc.FormatValue(*r) : value,
                         r->m_pDef->security_location ? 2 : 0);
  }

  // Connects (state 4 unless the controller refuses changes) and forgets the commands.
  void Connect() {
    ASSERT_GE(doc.CheckConnection(false), 2);
    controller.ClearCommands();
    messages.Clear();
    doc.viewUpdates = 0;
    doc.modifiedMarks = 0;
  }

  MemoryProfile profile_;
  ScopedLinkTimeouts timeouts_;
  SimulatedController controller;
  ScriptedMessages messages;
  ScriptedSessionUi ui;
  TestSessionDoc doc;
};

// The record of a long name and instance in the document's chain.
inline DBParam* FindParam(ConfigDocument& doc, const char* longName, int instance = 0) {
  for (DBParam* r = doc.FirstRecord(); r; r = r->m_pNext)
    if (r->m_nInstance == instance && std::string(r->m_pDef->long_name) == longName) return r;
  return nullptr;
}
