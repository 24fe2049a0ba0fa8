// Changes the real local service refuses, tried in the real program at the smallest window: the
// household is filled to a limit through the service's own REST interface first (as another
// device of the household would), then the program is driven by keys as a person would. Each
// refusal must show on its form with the service's text, the form must stay open, and nothing may
// be added. Pictures land beside the test program as e2e-refused-<form>.png.

#include "tests/e2e/AccessibleFocus.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace pelmora::testing {
namespace {

struct Answer {
  int status = 0;
  QByteArray body;
};

// The service's REST interface through curl, signed in as the demo member.
class Rest {
 public:
  Rest(QString baseUrl, QString directory) : base_(std::move(baseUrl)), directory_(std::move(directory)) {
    const Answer login = send("POST", "/auth/login",
                              QJsonDocument(QJsonObject{{"email", "demo@example.com"}, {"password", kDemoPassword}})
                                  .toJson(QJsonDocument::Compact));
    token_ = QJsonDocument::fromJson(login.body).object().value("accessToken").toString();
  }

  bool signedIn() const { return !token_.isEmpty(); }

  Answer send(const QString& method, const QString& path, const QByteArray& body = {}) const {
    QStringList arguments{"-s", "-X", method, "-w", "\n%{http_code}", "-H", "Accept: application/json"};
    if (!token_.isEmpty()) arguments << "-H" << ("Authorization: Bearer " + token_);
    if (!body.isEmpty())
      arguments << "-H"
                << "Content-Type: application/json"
                << "--data-binary" << body;
    arguments << (base_ + path);
    QProcess curl;
    curl.start("curl", arguments);
    curl.waitForFinished(30000);
    const QByteArray output = curl.readAllStandardOutput();
    const qsizetype split = output.lastIndexOf('\n');
    return Answer{output.mid(split + 1).toInt(), output.left(split)};
  }

  qsizetype count(const QString& path) const { return QJsonDocument::fromJson(send("GET", path).body).array().size(); }

  // Sends `count` POSTs of `body(i)` to `path` over one connection; how many the service kept.
  int fill(const QString& path, int count, const std::function<QJsonObject(int)>& body) const {
    QFile config(directory_ + "/fill.curl");
    if (!config.open(QIODevice::WriteOnly)) return 0;
    for (int i = 0; i < count; ++i) {
      if (i > 0) config.write("next\n");
      const QByteArray json = QJsonDocument(body(i)).toJson(QJsonDocument::Compact);
      config.write("url = \"" + (base_ + path).toUtf8() + "\"\n");
      config.write("header = \"Authorization: Bearer " + token_.toUtf8() + "\"\n");
      config.write("header = \"Content-Type: application/json\"\n");
      config.write("data-binary = \"" + QByteArray(json).replace("\\", "\\\\").replace("\"", "\\\"") + "\"\n");
      config.write("output = \"/dev/null\"\n");
      config.write("write-out = \"%{http_code}\\n\"\n");
    }
    config.close();
    QProcess curl;
    curl.start("curl", {"-s", "-K", config.fileName()});
    curl.waitForFinished(240000);
    return static_cast<int>(curl.readAllStandardOutput().count("201"));
  }

  // What the service says when it refuses `body` at `path`.
  QString refusal(const QString& path, const QJsonObject& body) const {
    const Answer answer = send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact));
    EXPECT_EQ(answer.status, 422) << path.toStdString() << ": " << answer.body.toStdString();
    return QJsonDocument::fromJson(answer.body).object().value("error").toString();
  }

 private:
  QString base_;
  QString directory_;
  QString token_;
};

bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

bool press(const QStringList& keys) {
  return std::all_of(keys.begin(), keys.end(), [](const QString& key) { return xdotool({"key", key}); });
}

bool type(const QString& text) { return xdotool({"type", "--delay", "8", text}); }

bool alertShown(AccessibleTree& tree, const QString& text) {
  const auto alerts = tree.shownWithRole(AccessibleTree::kNotificationRole);
  return std::any_of(alerts.begin(), alerts.end(), [&](const AccessibleObject& alert) { return alert.name == text; });
}

// Presses Tab until the keyboard is on an object named `name`; false when it never gets there.
bool tabTo(AccessibleTree& tree, const QString& name) {
  for (int i = 0; i < 12; ++i) {
    const bool there = QTest::qWaitFor(
        [&] {
          const auto focused = tree.focused();
          return focused && focused->name == name;
        },
        i == 0 ? 3000 : 600);
    if (there) return true;
    if (!press({"Tab"})) return false;
  }
  return false;
}

// The window's picture once it stops changing, written as e2e-refused-<name>.png.
QImage settled(WId window, const QString& name) {
  QImage last;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    QTest::qWait(150);
    const QImage now = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (!last.isNull() && now == last) break;
    last = now;
  }
  last.save(outputPath("refused-" + name));
  return last;
}

TEST(RefusalsTest, EachRefusalIsToldOnItsFormWithTheServiceTextAndNothingIsAdded) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty() || QStandardPaths::findExecutable("curl").isEmpty()) {
    GTEST_FAIL() << "xdotool or curl is missing: tools/setup installs them";
  }
  Server server;
  ASSERT_FALSE(server.url().isEmpty()) << server.log().toStdString();
  QTemporaryDir run;
  Rest rest(server.url(), run.path());
  ASSERT_TRUE(rest.signedIn()) << server.log().toStdString();

  // The household at its limits: 1,000 items, 1,000 places, this month's spending at its ceiling.
  const int items = 1000 - static_cast<int>(rest.count("/groceries"));
  ASSERT_EQ(rest.fill("/groceries", items,
                      [](int i) {
                        return QJsonObject{{"name", QString("Item %1").arg(i)}};
                      }),
            items);
  const int places = 1000 - static_cast<int>(rest.count("/places"));
  ASSERT_EQ(rest.fill("/places", places,
                      [](int i) {
                        return QJsonObject{{"name", QString("Place %1").arg(i)},
                                           {"latitude", 40.0 + i / 10000.0},
                                           {"longitude", -74.0},
                                           {"radiusMeters", 100}};
                      }),
            places);
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const qint64 spent = QJsonDocument::fromJson(rest.send("GET", "/budget/summary").body)["spentCents"].toInteger();
  ASSERT_EQ(rest.fill("/transactions", 1,
                      [&](int) {
                        return QJsonObject{{"amountCents", 2147483647 - spent},
                                           {"type", "expense"},
                                           {"category", "Rent"},
                                           {"occurredOn", today}};
                      }),
            1);

  // What the service says to each change below, asked of it directly.
  const QString fullList = rest.refusal("/groceries", QJsonObject{{"name", "Oat milk"}});
  const QString longTitle = QString(201, 'x');
  const QString titleTooLong =
      rest.refusal("/events", QJsonObject{{"title", longTitle}, {"date", today}, {"time", ""}, {"notes", ""}});
  const QString monthFull =
      rest.refusal("/transactions",
                   QJsonObject{{"amountCents", 100}, {"type", "expense"}, {"category", "Rent"}, {"occurredOn", today}});
  const QString noRoomForPlaces = rest.refusal(
      "/places", QJsonObject{{"name", "Gym"}, {"latitude", 1.0}, {"longitude", 2.0}, {"radiusMeters", 250}});
  ASSERT_FALSE(fullList.isEmpty() || titleTooLong.isEmpty() || monthFull.isEmpty() || noRoomForPlaces.isEmpty());
  const qsizetype events = rest.count("/events");
  const qsizetype transactions = rest.count("/transactions");

  const QString windowIdFile = run.filePath("window-id");
  Program program({{"PELMORA_API_BASE_URL", server.url()},
                   {"PELMORA_AUTOLOGIN", QString("demo@example.com:") + kDemoPassword},
                   {"PELMORA_WINDOW_ID_FILE", windowIdFile},
                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  const WId window = windowIdFrom(windowIdFile);
  AccessibleTree tree;
  ASSERT_TRUE(tree.connected()) << "no accessibility bus in the session";
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.findProgram(program.process().processId()); }, 10000));
  ASSERT_TRUE(xdotool({"windowsize", "--sync", QString::number(window), "720", "560"}));
  ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(window)}));
  server.clearLog();

  // Each form: opened by keys, filled, saved with Return; the refusal must be shown (a screen
  // reader is told it as a notification with the service's text), then Escape leaves the form.
  auto expectRefused = [&](const QString& text, const QString& name) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return alertShown(tree, text); }, 15000))
        << name.toStdString() << ": no '" << text.toStdString() << "' on screen; " << server.log().toStdString();
    settled(window, name);
  };
  auto openForm = [&](const QString& tab) { return press({"ctrl+" + tab, "Tab", "Return"}); };

  ASSERT_TRUE(openForm("3"));
  ASSERT_TRUE(type("Oat milk"));
  ASSERT_TRUE(press({"Return"}));
  expectRefused(fullList, "grocery");
  ASSERT_TRUE(press({"Escape"}));

  ASSERT_TRUE(openForm("2"));
  ASSERT_TRUE(type(longTitle));
  ASSERT_TRUE(press({"Return"}));
  expectRefused(titleTooLong, "event");
  ASSERT_TRUE(press({"Escape"}));

  ASSERT_TRUE(openForm("4"));
  ASSERT_TRUE(type("100"));
  ASSERT_TRUE(press({"Tab", "Tab"}));
  ASSERT_TRUE(type("Rent"));
  ASSERT_TRUE(press({"Return"}));
  expectRefused(monthFull, "transaction");
  ASSERT_TRUE(press({"Escape"}));

  // Places: the account page from Home, its "Places", then "Add a place" and the picker's name.
  ASSERT_TRUE(press({"ctrl+1", "Tab", "Return"}));
  ASSERT_TRUE(tabTo(tree, "Places"));
  ASSERT_TRUE(press({"space"}));
  ASSERT_TRUE(tabTo(tree, "Add a place"));
  ASSERT_TRUE(press({"space"}));
  ASSERT_TRUE(tabTo(tree, "Name"));
  ASSERT_TRUE(type("Gym"));
  ASSERT_TRUE(press({"Return"}));
  expectRefused(noRoomForPlaces, "place");

  // Nothing was added, and the service refused every change the program sent.
  EXPECT_FALSE(server.log().contains("method=POST route=/groceries status=2")) << server.log().toStdString();
  EXPECT_FALSE(server.log().contains("method=POST route=/events status=2"));
  EXPECT_FALSE(server.log().contains("method=POST route=/transactions status=2"));
  EXPECT_FALSE(server.log().contains("method=POST route=/places status=2"));
  EXPECT_EQ(rest.count("/groceries"), 1000);
  EXPECT_EQ(rest.count("/places"), 1000);
  EXPECT_EQ(rest.count("/events"), events);
  EXPECT_EQ(rest.count("/transactions"), transactions);
  EXPECT_EQ(program.process().state(), QProcess::Running);
}

}  // namespace
}  // namespace pelmora::testing
