// The program itself, started as a second instance on a test's instance socket.
#pragma once

#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "app_fixture.h"

// The program itself, started as a second instance on this test's socket.
class SecondStart {
 public:
  SecondStart(const AppFixture& f, const std::string& cwd) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANE_INSTANCE_SOCKET"), f.options.instance_socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A home and settings of its own, COM1 on a device that does not exist: should the
    // hand-off fail, its new document must not probe a real serial port.
    const QString config = QString::fromStdString(f.dir.File("config"));
    const QString home = QString::fromStdString(f.dir.File("home"));
    QDir().mkpath(config + QStringLiteral("/Corrant Controls"));
    QDir().mkpath(home);
    QFile ini(config + QStringLiteral("/Corrant Controls/Tolvane.ini"));
    if (ini.open(QIODevice::WriteOnly))
      ini.write("[Comm]\nCOM1_Device=" + QFile::encodeName(QString::fromStdString(f.dir.File("no-such-device"))) + "\n");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), home);
    // Should the hand-off fail, the program must not stay up.
    env.insert(QStringLiteral("TOLVANE_QUIT_AFTER_SHOW"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(cwd));
  }
  void Start(const QStringList& args) { process.start(QStringLiteral(TOLVANE_EXE), args); }
  bool Finished() const { return process.state() == QProcess::NotRunning; }
  QProcess process;
};
