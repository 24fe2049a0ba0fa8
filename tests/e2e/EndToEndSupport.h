#pragma once

// What the end-to-end tests share: pelmora-server with the demo household, runs of the real
// program, and screenshots of its window as the X server shows it. Pictures land beside the test
// program as e2e-<name>.png.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>

namespace pelmora::testing {

inline constexpr const char* kDemoPassword = "e2e-demo-password";

inline QString outputPath(const QString& name) {
  return QStringLiteral(PELMORA_E2E_OUT_DIR "/e2e-") + name + QStringLiteral(".png");
}

// pelmora-server on a free loopback port with the demo household in memory; its log is kept.
class Server {
 public:
  Server() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELMORA_SERVER_DEMO_PASSWORD"), QString::fromLatin1(kDemoPassword));
    process_.setProcessEnvironment(environment);
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { log_ += process_.readAllStandardError(); });
    process_.start(QStringLiteral(PELMORA_SERVER_PATH),
                   {QStringLiteral("--data"), QStringLiteral(":memory:"), QStringLiteral("--port"), QStringLiteral("0"),
                    QStringLiteral("--seed"), QStringLiteral("demo")});
    const bool answered =
        QTest::qWaitFor([this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 30000);
    if (!answered) {
      return;
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    if (line.startsWith(QStringLiteral("listening on "))) {
      url_ = line.mid(13);
    }
  }
  ~Server() {
    process_.terminate();
    process_.waitForFinished(5000);
  }

  const QString& url() const { return url_; }
  QString log() const { return QString::fromUtf8(log_); }
  void clearLog() { log_.clear(); }
  bool logged(const QString& route) const {
    return log().contains(QStringLiteral("route=") + route + QStringLiteral(" status=200"));
  }
  // A request the service answered with success (2xx), by its method and route template.
  bool answered(const QString& method, const QString& route) const {
    return log().contains(QStringLiteral("method=") + method + QStringLiteral(" route=") + route +
                          QStringLiteral(" status=2"));
  }
  bool loggedDashboard() const {
    return logged(QStringLiteral("/budget/summary")) && logged(QStringLiteral("/events")) &&
           logged(QStringLiteral("/groceries")) && logged(QStringLiteral("/transactions"));
  }

 private:
  QProcess process_;
  QByteArray log_;
  QString url_;
};

// One run of the program with extra environment variables.
class Program {
 public:
  explicit Program(const QList<QPair<QString, QString>>& variables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
      environment.insert(name, value);
    }
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(PELMORA_PROGRAM_PATH), {});
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(5000);
    }
  }

  QProcess& process() { return process_; }
  bool finish(int timeoutMs = 30000) { return process_.waitForFinished(timeoutMs); }

 private:
  QProcess process_;
};

// The id of the program's window, from the file it writes once the window is shown; 0 before.
inline WId windowIdFrom(const QString& windowIdFile) {
  QFile file(windowIdFile);
  if (!file.open(QIODevice::ReadOnly)) {
    return 0;
  }
  bool ok = false;
  const WId window = file.readAll().toULongLong(&ok);
  return ok ? window : 0;
}

// The window's picture as the X server shows it, once the window id file is there.
inline QImage screenshot(const QString& windowIdFile, const QString& name) {
  const WId window = windowIdFrom(windowIdFile);
  if (window == 0) {
    return {};
  }
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
  image.save(outputPath(name));
  return image;
}

}  // namespace pelmora::testing
