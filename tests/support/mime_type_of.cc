// Prints the type that the shared MIME database gives each file named on the command
// line, one a line, as a desktop's file manager would see it (name and contents).
#include <cstdio>

#include <QCoreApplication>
#include <QMimeDatabase>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QMimeDatabase types;
  for (int i = 1; i < argc; ++i)
    std::printf("%s\n", types.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name().toLocal8Bit().constData());
  return 0;
}
