#include "desktop/host/InstallationSecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <array>
#include <optional>

namespace pelmora {

namespace {

std::optional<QByteArray> read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.read(2 * InstallationSecret::kBytes + 2).trimmed();
  const QByteArray secret = QByteArray::fromHex(text);
  if (secret.size() != InstallationSecret::kBytes || secret.toHex() != text.toLower()) return std::nullopt;
  return secret;
}

QByteArray draw() {
  std::array<quint32, InstallationSecret::kBytes / sizeof(quint32)> words{};
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  return QByteArray(reinterpret_cast<const char*>(words.data()), InstallationSecret::kBytes);
}

// Writes `secret` beside `path` and moves it into place unless another run was first: the rename
// never replaces a file, so two runs starting at once end up with the one that got there first.
bool keep(const QString& path, const QByteArray& secret) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
  // Readable by its user only, from the moment it exists (QTemporaryFile creates it so).
  if (!file.open()) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (file.write(secret.toHex() + '\n') < 0 || !file.flush()) return false;
  file.close();
  if (!file.rename(path)) return false;
  file.setAutoRemove(false);
  return true;
}

}  // namespace

QByteArray InstallationSecret::at(const QString& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (std::optional<QByteArray> kept = read(path)) return *kept;
    // Not a secret: nothing can be read under it, so it goes, and with it what it keyed (each
    // person is asked again).
    if (QFileInfo::exists(path)) QFile::remove(path);
    const QByteArray drawn = draw();
    if (keep(path, drawn)) return drawn;
    if (!QFileInfo::exists(path)) return drawn;
  }
  return draw();
}

}  // namespace pelmora
