// The program's main body: obtain the single application object and run it.
// Placeholder until the application frame lands.
#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return 0;
}
