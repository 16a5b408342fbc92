// The terminal's interpreter against the simulated controller: a scripted window that
// records what the terminal shows and runs its posted steps on request, and a fixture
// that works in a temporary current folder (macro files, REPORT.TXT and log files live
// there) and leaves the terminal log closed.
#pragma once

#include <unistd.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/session_test_support.h"
#include "support/processes.h"
#include "support/temp_dir.h"
#include "terminal/terminal_interpreter.h"
#include "terminal/terminal_log.h"
#include "terminal/terminal_window.h"

class ScriptedTerminalWindow : public TerminalWindow {
 public:
  DeviceSession* Session() override { return session; }
  void OutputAppended(std::string_view line) override {
    output += line;
    ++appends;
  }
  void OutputReset(std::string_view text) override {
    output = text;
    ++resets;
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  std::string MessageText(std::string_view text) override { return std::string(text); }
  std::string AskMacroFileName() override {
    ++fileDialogs;
    if (macroAnswers.empty()) return {};
    std::string name = macroAnswers.front();
    macroAnswers.pop_front();
    return name;
  }
  std::unique_ptr<ProgressSink> CreateProgress(const std::string& title, bool smooth) override {
    progress.emplace_back();
    progress.back().title = title;
    smoothBars.push_back(smooth);
    ++openProgress;
    return std::make_unique<Progress>(*this, progress.back());
  }
  void PostRunNextCommand(std::chrono::milliseconds delay) override { posted.push_back(delay); }
  void PostClose() override { ++closes; }
  void Beep() override { ++beeps; }

  // Runs posted steps, as the event loop would, until none is left or `limit` ran.
  // Returns the number run.
  int RunPosted(TerminalInterpreter& terminal, int limit = 1000) {
    int run = 0;
    while (!posted.empty() && run < limit) {
      posted.pop_front();
      terminal.OnRunNextCommand();
      ++run;
    }
    return run;
  }

  DeviceSession* session = nullptr;
  std::string output;
  int appends = 0;
  int resets = 0;
  std::vector<std::string> status;
  std::deque<std::string> macroAnswers;
  int fileDialogs = 0;
  std::deque<ScriptedProgress::Log> progress;  // stable addresses
  std::vector<bool> smoothBars;
  int openProgress = 0;
  // Called at each pump of a progress window; may cancel it.
  std::function<void(ScriptedProgress&)> onPump;
  std::deque<std::chrono::milliseconds> posted;
  int closes = 0;
  int beeps = 0;

 private:
  class Progress : public ScriptedProgress {
   public:
    Progress(ScriptedTerminalWindow& w, Log& log)
        : ScriptedProgress(log, [&w](ScriptedProgress& p) {
            if (w.onPump) w.onPump(p);
          }),
          window_(w) {}
    ~Progress() override { --window_.openProgress; }

   private:
    ScriptedTerminalWindow& window_;
  };
};

// Works in a temporary current folder for the life of the object.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& path) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) saved_ = buffer;
    if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
  }
  ~ScopedCurrentFolder() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string saved_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class TerminalFixture : public SessionFixture {
 protected:
  TerminalFixture() : folder_(dir.path()) {
    window.session = &doc;
    Connect();
  }
  ~TerminalFixture() override { CloseLogFile(); }

  // Types a line and runs the macro steps it starts.
  void Type(const std::string& line) {
    ASSERT_TRUE(terminal.RunTypedLine(line)) << line;
    window.RunPosted(terminal);
  }

  TempDir dir;
  ScopedCurrentFolder folder_;
  ScriptedTerminalWindow window;
  TerminalInterpreter terminal{window};
};

using Commands = std::vector<std::string>;
