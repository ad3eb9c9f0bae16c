/*
 * Starts the Python TDS server script for one test. The fixture, given as inline JSON or as a
 * file, is parsed for the login and the database, then copied into a temporary folder and passed
 * to the script along with a statement-log path in that folder. The constructor blocks until the
 * script's first output line "PORT n" and keeps n. The destructor closes the script's stdin, which
 * it is told by an argument to treat as the signal to exit. LogEntries and Statements read the
 * JSON-lines log the script writes, and ClearLog empties it.
 */
#include "tds_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <stdexcept>

namespace testsupport {

namespace {

QString ServerScript() {
  return QStringLiteral(TARVELO_TEST_SUPPORT_DIR) + "/tds_server/tds_server.py";
}

QByteArray ReadFixture(const QString& fixture) {
  // Text whose first non-blank character is "{" is taken as inline JSON; anything else is treated
  // as a file path.
  if (!fixture.trimmed().startsWith('{')) {
    QFile file(fixture);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("cannot read fixture " + fixture.toStdString());
    }
    return file.readAll();
  }
  return fixture.toUtf8();
}

}  // namespace

TdsTestServer::TdsTestServer(const QString& fixture, const Options& options) {
  const QByteArray json = ReadFixture(fixture);
  QJsonParseError error;
  const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
  if (error.error != QJsonParseError::NoError) {
    throw std::runtime_error("fixture is not JSON: " + error.errorString().toStdString());
  }
  // The first login's user and password win, falling back to top-level keys and then to "sa" and
  // an empty password. With no "logins" array the object is empty, so the fallbacks apply.
  const QJsonObject login = root.value("logins").toArray().first().toObject();
  user_ = login.value("user").toString(root.value("user").toString("sa"));
  password_ = login.value("password").toString(root.value("password").toString());
  database_ = root.value("database").toString("tarvelo_test");

  // The script always reads this copy, so it gets the same bytes whether the fixture was inline or
  // a file.
  const QString fixture_file = dir_.filePath("fixture.json");
  QFile out(fixture_file);
  if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size()) {
    throw std::runtime_error("cannot write the fixture copy");
  }
  out.close();

  process_.setProgram("/usr/bin/python3");
  process_.setArguments({ServerScript(), "--fixture", fixture_file, "--log",
                         dir_.filePath("statements.jsonl"), "--null-encoding",
                         options.null_encoding, "--exit-on-stdin-eof"});
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start();
  if (!process_.waitForStarted(10000)) {
    throw std::runtime_error("cannot start the TDS test server");
  }
  QByteArray line;
  // Output can arrive in pieces, so reading goes on until a whole line has arrived; each wait
  // allows 30 s.
  while (!line.contains('\n')) {
    if (!process_.waitForReadyRead(30000)) {
      const QString err = QString::fromUtf8(process_.readAllStandardError());
      throw std::runtime_error("TDS test server did not report its port: " + err.toStdString());
    }
    line += process_.readAllStandardOutput();
  }
  const QByteArray first = line.left(line.indexOf('\n')).trimmed();
  if (!first.startsWith("PORT ")) {
    throw std::runtime_error("unexpected TDS test server output: " + first.toStdString());
  }
  // For example, "PORT 50123" gives 50123: mid(5) skips "PORT " including its space.
  port_ = first.mid(5).toInt();
}

TdsTestServer::~TdsTestServer() {
  // Closing stdin asks the server to stop; kill only when it does not.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

QString TdsTestServer::FixturePath(const QString& name) {
  return QStringLiteral(TARVELO_TEST_SUPPORT_DIR) + "/tds_server/fixtures/" + name;
}

QString TdsTestServer::FreeTdsDriver() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
        "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/odbc/libtdsodbc.so"}) {
    if (QFileInfo::exists(path)) return QString::fromLatin1(path);
  }
  // When none of the library paths exists, the driver's registered name is used instead.
  return "FreeTDS";
}

QString TdsTestServer::OdbcConnectionString() const {
  return QString(
             "DRIVER={%1};SERVER=127.0.0.1;PORT=%2;DATABASE=%3;TDS_Version=7.4;"
             "ClientCharset=UTF-8")
      .arg(FreeTdsDriver())
      .arg(port_)
      .arg(database_);
}

QJsonArray TdsTestServer::LogEntries() const {
  QJsonArray entries;
  QFile file(dir_.filePath("statements.jsonl"));
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Blank lines, such as the one after the final newline, are skipped.
    if (!line.trimmed().isEmpty()) entries.append(QJsonDocument::fromJson(line).object());
  }
  return entries;
}

QStringList TdsTestServer::Statements() const {
  QStringList texts;
  for (const auto& value : LogEntries()) {
    const QJsonObject entry = value.toObject();
    if (entry.contains("text")) texts << entry.value("text").toString();
  }
  return texts;
}

void TdsTestServer::ClearLog() {
  QFile file(dir_.filePath("statements.jsonl"));
  // Opening with Truncate empties the file, which closes when it goes out of scope.
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace testsupport
