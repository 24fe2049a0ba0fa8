#pragma once

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace pelmora::testing {

// The program's settings, under its own names, in a folder that lives as long as this object: a
// test reads and writes them as the program does and leaves nothing behind.
class TemporarySettings {
 public:
  TemporarySettings() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    QApplication::setOrganizationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace pelmora::testing
