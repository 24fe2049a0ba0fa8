#pragma once

#include <QByteArray>
#include <QString>

namespace pelmora {

// A secret drawn once per installation, kept in a file of its own that only its user may read. It
// keys what the settings file holds about a person, so that the settings file alone (copied into a
// bug report, a backup, a dotfiles repository) cannot be worked back to who it is about.
class InstallationSecret final {
 public:
  static constexpr int kBytes = 32;

  InstallationSecret() = delete;

  // The secret kept at `path`; one is drawn from the system's secure random source and kept there
  // first when there is none (or what is there is not one). When it cannot be kept, the drawn one
  // serves this run alone.
  static QByteArray at(const QString& path);
};

}  // namespace pelmora
