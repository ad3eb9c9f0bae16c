/*
 * Wraps libssh's known-hosts handling around one file. AttachTo points both the user and the
 * global known-hosts options of a session at that file before connecting. Check turns libssh's
 * verdict on the connected server's key into Known, Changed or Unknown, and Remember adds the key.
 * FileName is worked out on each call, so an empty name falls back to the data-folder default
 * every time.
 */
#include "db/ssh/ssh_host_key_store.h"

#include <libssh/libssh.h>

#include <QFile>
#include <QFileInfo>

#include "base/app_folders.h"
#include "base/exception.h"

TSSHHostKeyStore::TSSHHostKeyStore(QString fileName) : FFileName(std::move(fileName)) {}

QString TSSHHostKeyStore::DefaultFileName() {
  return GetAppDataFolder(kAppFolderName) + QStringLiteral("ssh_known_hosts");
}

QString TSSHHostKeyStore::FileName() const {
  return FFileName.isEmpty() ? DefaultFileName() : FFileName;
}

void TSSHHostKeyStore::AttachTo(ssh_session_struct* session) const {
  const QByteArray file = QFile::encodeName(FileName());
  ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, file.constData());
  // Setting the global option to the same file keeps any system-wide known-hosts file out of the
  // lookup.
  ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, file.constData());
}

THostKeyState TSSHHostKeyStore::Check(ssh_session_struct* session) const {
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      return THostKeyState::Known;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      return THostKeyState::Changed;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      return THostKeyState::Unknown;
    case SSH_KNOWN_HOSTS_ERROR:
      break;
  }
  // Only SSH_KNOWN_HOSTS_ERROR, or a value not listed above, gets here.
  throw Exception(QStringLiteral("Can not read the SSH known hosts file \"%1\": %2")
                      .arg(FileName(), QString::fromLocal8Bit(ssh_get_error(session))));
}

void TSSHHostKeyStore::Remember(ssh_session_struct* session) const {
  const QString fileName = FileName();
  // The file's folder is made to exist before libssh writes the new entry into it.
  detail::ForceAppFolder(QFileInfo(fileName).absolutePath());
  if (ssh_session_update_known_hosts(session) != SSH_OK)
    throw Exception(QStringLiteral("Can not write the SSH known hosts file \"%1\": %2")
                        .arg(fileName, QString::fromLocal8Bit(ssh_get_error(session))));
}
