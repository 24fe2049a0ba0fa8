// The real pelmora program under Xvfb against pelmora-server --data :memory: (see with-xvfb.sh).
// Screenshots land beside the test program as e2e-<name>.png.

#include "tests/e2e/EndToEndSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace pelmora::testing {
namespace {

// The window's picture as the X server shows it, once the window id file is there.
QImage grab(const QString& windowIdFile) {
  const WId window = windowIdFrom(windowIdFile);
  return window == 0 ? QImage() : QGuiApplication::primaryScreen()->grabWindow(window).toImage();
}

// The window's picture once it holds still, saved as e2e-<name>.png. Called when the service has
// logged its answers: the program draws them in its next turns of the event loop, and a picture
// that several grabs in a row agree on is the one with them drawn (another process's widgets
// cannot be asked).
QImage steadyScreenshot(const QString& windowIdFile, const QString& name) {
  constexpr int kAgreeingGrabs = 5;
  QImage last;
  int agreeing = 0;
  const bool steady = QTest::qWaitFor(
      [&] {
        QImage current = grab(windowIdFile);
        agreeing = !current.isNull() && current == last ? agreeing + 1 : 0;
        last = std::move(current);
        return agreeing + 1 >= kAgreeingGrabs;
      },
      20000);
  EXPECT_TRUE(steady) << name.toStdString() << ": the window never held still";
  last.save(outputPath(name));
  return last;
}

TEST(EndToEndTest, SignsInWithTheAutomaticSignInThenStartsSignedInFromTheKeyring) {
  Server server;
  ASSERT_FALSE(server.url().isEmpty()) << server.log().toStdString();
  QTemporaryDir run;
  const QString windowIdFile = run.filePath(QStringLiteral("window-id"));
  const QString autoLogin = QStringLiteral("demo@example.com:") + QString::fromLatin1(kDemoPassword);
  {
    Program program({{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                     {QStringLiteral("PELMORA_AUTOLOGIN"), autoLogin},
                     {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(windowIdFile); }, 20000)) << "no window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
    EXPECT_TRUE(server.logged(QStringLiteral("/auth/login")));
    const QImage signedIn = steadyScreenshot(windowIdFile, QStringLiteral("signed-in"));
    EXPECT_GE(signedIn.width(), 720);
    EXPECT_GE(signedIn.height(), 560);
    EXPECT_EQ(program.process().state(), QProcess::Running);
  }

  // Second start: the stored sign-in (settings and keyring) leads straight to main.
  server.clearLog();
  QFile::remove(windowIdFile);
  Program again({{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                 {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  EXPECT_FALSE(server.log().contains(QStringLiteral("route=/auth/login"))) << "no second sign-in";
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(windowIdFile); }, 20000)) << "no window";
  steadyScreenshot(windowIdFile, QStringLiteral("stored-session"));
}

TEST(EndToEndTest, RenderModesWriteAPngOfTheirSize) {
  QTemporaryDir run;
  struct Render {
    QString demo;  // empty: the live root view
    QSize size;
  };
  for (const Render& render :
       {Render{QStringLiteral("budget"), QSize(680, 900)}, Render{QStringLiteral("home"), QSize(960, 760)},
        Render{QStringLiteral("household"), QSize(720, 700)}, Render{QString(), QSize(900, 720)}}) {
    const QString name =
        render.demo.isEmpty() ? QStringLiteral("render-root") : QStringLiteral("render-") + render.demo;
    const QString path = outputPath(name);
    QFile::remove(path);
    QList<QPair<QString, QString>> variables{{QStringLiteral("PELMORA_RENDER"), path}};
    if (!render.demo.isEmpty()) {
      variables.append({QStringLiteral("PELMORA_RENDER_DEMO"), render.demo});
    }
    Program program(variables);
    ASSERT_TRUE(program.finish()) << name.toStdString();
    EXPECT_EQ(program.process().exitCode(), 0) << name.toStdString();
    EXPECT_EQ(QImage(path).size(), render.size) << name.toStdString();
  }

  Program unwritable({{QStringLiteral("PELMORA_RENDER"), run.filePath(QStringLiteral("missing/out.png"))},
                      {QStringLiteral("PELMORA_RENDER_DEMO"), QStringLiteral("budget")}});
  ASSERT_TRUE(unwritable.finish());
  EXPECT_EQ(unwritable.process().exitCode(), 1) << "nothing written is a failure";
  EXPECT_TRUE(QString::fromUtf8(unwritable.process().readAllStandardError())
                  .contains(QStringLiteral("could not write the render")));
}

TEST(EndToEndTest, ABaseUrlOffTheMachineWithoutTlsEndsTheProgramWithItsMessage) {
  Program program({{QStringLiteral("PELMORA_API_BASE_URL"), QStringLiteral("http://household.example.org/api/v1")}});
  ASSERT_TRUE(program.finish(10000));
  EXPECT_EQ(program.process().exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(program.process().readAllStandardError())
                  .contains(QStringLiteral("PELMORA_API_BASE_URL must be an https://")));
}

}  // namespace
}  // namespace pelmora::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
