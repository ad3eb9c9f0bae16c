/*
 * Builds and writes the one-line batch file that replays a session. File names are derived from
 * the session file and checked, then turned into a quoted call line; the connection settings are
 * stored in the session file before the batch file is written. Every platform difference rests on
 * kShellScript, fixed at compile time: extension, filter, quoting, line end, first line and file
 * mode. MaskPassword is a separate helper for showing argument text.
 */
#include "batch/batch_options.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "base/exception.h"
#include "base/process.h"
#include "base/text_file.h"
#include "db/db_logon_option.h"

namespace {

#ifdef Q_OS_WIN
constexpr bool kShellScript = false;
#else
constexpr bool kShellScript = true;
#endif

// A value between double quotes: for the POSIX shell, the characters it still
// interprets there are escaped; a Windows command line takes it as it is.
QString Quoted(const QString& value) {
  // On Windows the value is wrapped unchanged. For the shell, only ", \, $ and ` keep a meaning
  // inside double quotes, so each gets a backslash: a$b becomes "a\$b".
  if (!kShellScript) return QLatin1Char('"') + value + QLatin1Char('"');
  QString escaped;
  escaped.reserve(value.size() + 2);
  escaped += QLatin1Char('"');
  for (const QChar ch : value) {
    if (ch == QLatin1Char('"') || ch == QLatin1Char('\\') || ch == QLatin1Char('$') ||
        ch == QLatin1Char('`'))
      escaped += QLatin1Char('\\');
    escaped += ch;
  }
  escaped += QLatin1Char('"');
  return escaped;
}

// The file with its extension replaced (or added when it has none).
QString WithSuffix(const QString& file, const QString& suffix) {
  const QString former = QFileInfo(file).suffix();
  // QFileInfo::suffix is the text after the last dot of the name, and it is cut with its dot from
  // the end of the whole path: /s/x.uld gives /s/x.log, and /s/x.tar.gz gives /s/x.tar.log.
  const QString base = former.isEmpty() ? file : file.left(file.size() - former.size() - 1);
  return base + QLatin1Char('.') + suffix;
}

}  // namespace

QString CurrentExecutablePath() {
  // Qt's path is used while an application object exists; without one, the program path from
  // TProcess is made absolute.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(TProcess::ProgramPath()).absoluteFilePath();
}

QString TBatchOptions::DefaultExtension() {
  return kShellScript ? QStringLiteral("sh") : QStringLiteral("bat");
}

QString TBatchOptions::FileFilter() {
  return kShellScript ? QStringLiteral("Shell scripts (*.sh)|*.sh")
                      : QStringLiteral("Batch files (*.bat)|*.bat");
}

bool TBatchOptions::Validate() {
  // Checks go in field order and stop at the first empty field, so only one message is kept.
  if (FSessionFile.isEmpty())
    FErrorText = QStringLiteral("Please enter session file name.");
  else if (FLogFile.isEmpty())
    FErrorText = QStringLiteral("Please enter log file name.");
  else if (FBatchFile.isEmpty())
    FErrorText = QStringLiteral("Please enter batch file name.");
  else
    return true;
  return false;
}

void TBatchOptions::DeriveFromSessionFile(const QString& sessionFile) {
  FSessionFile = sessionFile;
  FLogFile = WithSuffix(sessionFile, QStringLiteral("log"));
  FBatchFile = WithSuffix(sessionFile, DefaultExtension());
}

QString TBatchOptions::BatchLine(const QString& executablePath) const {
  return Quoted(executablePath) + QStringLiteral("  ") + FParamName + QLatin1Char('=') +
         Quoted(FSessionFile) + QStringLiteral(" logfile=") + Quoted(FLogFile);
}

QString TBatchOptions::BatchText(const QString& executablePath) const {
  if (kShellScript)
    return QStringLiteral("#!/bin/sh\n") + BatchLine(executablePath) + QLatin1Char('\n');
  return BatchLine(executablePath) + QStringLiteral("\r\n");
}

bool TLogonBatchOptions::Validate() {
  // Null settings are skipped; the first that fails supplies its FLastError, and the file names
  // are then not checked.
  for (TDBLogonOption* option : {FSourceLogonOption, FDestLogonOption}) {
    if (option && !option->Validate()) {
      FErrorText = option->FLastError;
      return false;
    }
  }
  return TBatchOptions::Validate();
}

void TLogonBatchOptions::WriteBatchFile() {
  WriteBatchFile(CurrentExecutablePath());
}

void TLogonBatchOptions::WriteBatchFile(const QString& executablePath) {
  // Both settings go into the same session file under different sections, and only then is the
  // batch text written as UTF-8; the script's mode is set after that write.
  if (FSourceLogonOption) FSourceLogonOption->SaveToFile(FSessionFile, QStringLiteral("SourceDB"));
  if (FDestLogonOption) FDestLogonOption->SaveToFile(FSessionFile, QStringLiteral("TargetDB"));
  WriteTextFileAtomically(FBatchFile, BatchText(executablePath).toUtf8());
  if (kShellScript) {
    // Read, write and execute for the owner, read and execute for group and others (0755).
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
    if (!QFile::setPermissions(FBatchFile, executable))
      throw Exception(QStringLiteral("Can not make ") + FBatchFile +
                      QStringLiteral(" executable."));
  }
}

QString MaskPassword(const QString& cmdLineParams) {
  static const QString kKey = QStringLiteral("password=\"");
  // The match is case-sensitive and only the first occurrence counts: a password="x" b gives a
  // password="******" b. Without a closing quote the text is returned unchanged.
  const qsizetype start = cmdLineParams.indexOf(kKey);
  if (start < 0) return cmdLineParams;
  const qsizetype valueStart = start + kKey.size();
  const qsizetype end = cmdLineParams.indexOf(QLatin1Char('"'), valueStart);
  if (end < 0) return cmdLineParams;
  return cmdLineParams.left(valueStart) + QStringLiteral("******") + cmdLineParams.mid(end);
}
