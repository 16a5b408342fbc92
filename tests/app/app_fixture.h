// A running application object with its settings, its instance socket and its font
// folder in a temporary folder, and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <thread>

#include <QCoreApplication>
#include <QPrinter>
#include <QStringList>

#include "foundation/archive.h"
#include "foundation/file_header.h"
#include "foundation/file_io.h"
#include "app/tolvane_app.h"
#include "config/config_document.h"
#include "config/tolvane_doc.h"
#include "widgets/doc_template.h"
#include "widgets/print_commands.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

class AppFixture : public ::testing::Test {
 public:
  // Public: the helpers of the tests read them.
  AppFixture() {
    options.settings_file = QString::fromStdString(dir.File("Tolvane.ini"));
    options.instance_socket = QString::fromStdString(dir.File("instance"));
    options.font_folder = QString::fromStdString(dir.path());
    // New documents check their link: COM1 with no protocol keeps them off real ports.
    std::string error;
    const std::string ini = "[Comm]\nCOM1_Protocol=2\n";
    EXPECT_TRUE(WriteFileAtomically(options.settings_file.toStdString(),
                                    std::vector<uint8_t>(ini.begin(), ini.end()), &error))
        << error;
  }
  ~AppFixture() override {
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetApplicationPrinter();  // the next test starts with the printer a program starts with
  }

  // The application printer writes a PDF file of this test's folder; never a real printer.
  std::string PrintToPdf(const std::string& name) {
    std::string pdf = dir.File(name);
    ApplicationPrinter().setOutputFormat(QPrinter::PdfFormat);
    ApplicationPrinter().setOutputFileName(QString::fromStdString(pdf));
    return pdf;
  }

  // Starts the application and lets its first frame come up: a new document checks its
  // connection once its frame has painted, and the tests go on from there.
  bool Start(const QStringList& args = {}) {
    app = std::make_unique<CTolvaneApp>();
    QObject::connect(app.get(), &CTolvaneApp::exitRequested, [this](int) { ++exits; });
    const bool started = app->InitInstance(args, options);
    if (started) {
      EXPECT_TRUE(ProcessUntil([this] { return NewDocumentsChecked(); }, std::chrono::seconds(5)));
    }
    return started;
  }

  bool NewDocumentsChecked() const {
    if (!app || !app->m_pConfigTemplate) return true;
    for (Document* d : app->m_pConfigTemplate->Documents())
      if (static_cast<ConfigDocument*>(static_cast<CTolvaneDoc*>(d))->ConnectionState < 0) return false;
    return true;
  }

  // A configuration data file of an empty document on COM1.
  std::string WriteConfigFile(const std::string& name) {
    ConfigDocument doc;
    doc.m_nCommPort = 1;
    std::string path = dir.File(name);
    std::string error;
    EXPECT_TRUE(doc.SaveDataFile(path, &error)) << error;
    return path;
  }

  // Runs events until `done` or the deadline; false on the deadline.
  static bool ProcessUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  TempDir dir;
  ScriptedMessages messages;
  AppStartOptions options;
  std::unique_ptr<CTolvaneApp> app;
  int exits = 0;
};
