// The Debian package: built with cpack from this build tree (or taken from
// TARVELO_DEB), its control fields and files, and the program unpacked from
// it into a temporary root (dpkg -x) answering --version and running a
// one-line export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

// The package file: TARVELO_DEB when set, else built into `folder`.
QString Package(const QString& folder, QString* problem) {
  const QString given = QProcessEnvironment::systemEnvironment().value("TARVELO_DEB");
  if (!given.isEmpty()) return given;
  const TRunResult run =
      RunProgram(QStandardPaths::findExecutable("cpack"),
                 {"-G", "DEB", "-B", folder, "--config", TARVELO_BINARY_DIR "/CPackConfig.cmake"});
  const QStringList built = QDir(folder).entryList({"tarvelo_*.deb"}, QDir::Files);
  if (run.ExitCode != 0 || built.size() != 1) {
    *problem = "cpack failed: " + run.StdOut + run.StdErr;
    return QString();
  }
  return QDir(folder).filePath(built.first());
}

}  // namespace

TEST(Package, InstallsIntoATemporaryRootAndRuns) {
  for (const char* tool : {"dpkg-deb", "cpack"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_SKIP() << tool << " is not installed (Debian packages dpkg and cmake)";
  testsupport::TempFolder folder;
  QString problem;
  const QString deb = Package(folder.file("cpack"), &problem);
  ASSERT_FALSE(deb.isEmpty()) << problem.toStdString();

  // The run-time dependencies: Qt with its SQL drivers, the ODBC driver stack
  // with FreeTDS, libssh, zlib and expat.
  const TRunResult fields = RunProgram("dpkg-deb", {"-f", deb, "Package", "Depends"});
  ASSERT_EQ(fields.ExitCode, 0) << fields.StdErr.toStdString();
  EXPECT_TRUE(fields.StdOut.startsWith("Package: tarvelo\n")) << fields.StdOut.toStdString();
  for (const char* dependency :
       {"libqt6core6", "libqt6sql6", "libqt6sql6-sqlite", "libqt6sql6-odbc", "libqt6sql6-psql",
        "unixodbc", "tdsodbc", "libssh-4", "zlib1g", "libexpat1"})
    EXPECT_TRUE(fields.StdOut.contains(
        QRegularExpression(QString("[ ,]%1( |,|\\n)").arg(QRegularExpression::escape(dependency)))))
        << dependency;

  const QString root = folder.file("root");
  const TRunResult unpack = RunProgram("dpkg", {"-x", deb, root});
  ASSERT_EQ(unpack.ExitCode, 0) << unpack.StdErr.toStdString();
  const QString program = root + "/usr/bin/tarvelo";
  ASSERT_TRUE(QFileInfo(program).isExecutable());
  EXPECT_TRUE(QFile::exists(root + "/usr/share/tarvelo/help/index.html"));
  EXPECT_TRUE(QFile::exists(root + "/usr/share/tarvelo/help/command_line.html"));

  // The man page, compressed, with the version filled in.
  const TRunResult man = RunProgram("gzip", {"-dc", root + "/usr/share/man/man1/tarvelo.1.gz"});
  ASSERT_EQ(man.ExitCode, 0) << man.StdErr.toStdString();
  EXPECT_TRUE(man.StdOut.startsWith(".TH TARVELO 1 ")) << man.StdOut.left(200).toStdString();
  EXPECT_TRUE(man.StdOut.contains("Tarvelo " TARVELO_VERSION));
  for (const char* section : {".SH SYNOPSIS", ".SH ONE-LINE EXPORTS", ".SH ENVIRONMENT",
                              ".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"})
    EXPECT_TRUE(man.StdOut.contains(section)) << section;

  // The interactive program comes with a desktop entry and its icon; the
  // command-line-only build with neither.
  const bool interactive = RunProgram("ldd", {program}).StdOut.contains("libQt6Widgets");
  const QString desktop = root + "/usr/share/applications/tarvelo.desktop";
  EXPECT_EQ(QFile::exists(desktop), interactive);
  EXPECT_EQ(QFile::exists(root + "/usr/share/icons/hicolor/scalable/apps/tarvelo.svg"),
            interactive);
  if (interactive) {
    const QString entry = ReadText(desktop);
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    for (const char* line : {"\nType=Application\n", "\nExec=tarvelo\n", "\nIcon=tarvelo\n"})
      EXPECT_TRUE(entry.contains(line)) << line;
  }

  const TRunResult version = RunProgram(program, {"--version"});
  EXPECT_EQ(version.ExitCode, 0) << version.StdErr.toStdString();
  EXPECT_EQ(version.StdOut, "tarvelo " TARVELO_VERSION "\n");

  const QString database = MakeSample(folder.file("sample"));
  const TRunResult run = RunProgram(program, {"dbtype=sqlite", "database=" + database,
                                              "table=customers", "file=" + folder.file("c.xlsx")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_EQ(SheetCells(ReadSheets(folder.file("c.xlsx")), "customers").size(),
            1 + Sqlite(database, "select count(*) from customers").toInt());
}
