// The data folder and the documents folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/app_folders.h"
#include "base/exception.h"
#include "qt_test_support.h"

namespace {

// Points XDG_DATA_HOME elsewhere for one test.
class DataHome {
 public:
  // Saves the previous XDG_DATA_HOME and restores it in the destructor, so later tests see the
  // original value; QStandardPaths reads this variable on Unix-like systems.
  explicit DataHome(const QString& path) : saved_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", path.toLocal8Bit());
  }
  ~DataHome() { qputenv("XDG_DATA_HOME", saved_); }

 private:
  QByteArray saved_;
};

// The folder must not exist beforehand, so the first call proves it is created and the second
// proves an existing folder is accepted without error.
TEST(AppDataFolder, IsGenericDataLocationPlusNameWithTrailingSlashAndIsCreated) {
  testsupport::TempFolder folder;
  DataHome home(folder.path());
  const QString expected = folder.path() + QStringLiteral("/Tarvelo/");
  ASSERT_FALSE(QFileInfo::exists(expected));
  EXPECT_EQ(GetAppDataFolder(QStringLiteral("Tarvelo")), expected);
  EXPECT_TRUE(QFileInfo(expected).isDir());
  EXPECT_EQ(GetAppDataFolder(QStringLiteral("Tarvelo")), expected);  // existing: no error
  EXPECT_EQ(GetConfigIniFileName(), expected + QStringLiteral("config.ini"));
}

// A plain file sits where a parent folder is needed, so creation must fail; the message quotes the
// full path including its trailing slash.
TEST(AppDataFolder, UncreatableFolderRaisesCannotCreateWithTheQuotedPath) {
  testsupport::TempFolder folder;
  const QString blocker = folder.file(QStringLiteral("plain-file"));
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  DataHome home(blocker + QStringLiteral("/data"));
  try {
    GetAppDataFolder(QStringLiteral("Tarvelo"));
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              QStringLiteral("Cannot create \"") + blocker + QStringLiteral("/data/Tarvelo/\""));
  }
}

TEST(DocumentsFolder, TarveloSubfolderIsCreatedOnDemand) {
  const QString documents = GetUserDocumentsFolder();
  EXPECT_TRUE(documents.endsWith(QLatin1Char('/')));
  EXPECT_EQ(documents,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/'));
  // Removing the subfolder first means GetDocumentsAppFolder must create it on this call.
  QDir(documents + QStringLiteral("Tarvelo")).removeRecursively();
  EXPECT_EQ(GetDocumentsAppFolder(), documents + QStringLiteral("Tarvelo/"));
  EXPECT_TRUE(QFileInfo(documents + QStringLiteral("Tarvelo")).isDir());
}

}  // namespace
