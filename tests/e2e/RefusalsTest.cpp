// Changes the real local service refuses, made in the real program from the keyboard at its smallest
// window. The household is first filled to its bounds through the service's REST interface, as
// another device of the household would fill it; then each form is opened and saved with real keys.
// Each refusal must be shown on its form in the service's own words (a screen reader finds it as a
// notification), the form must stay open with what was typed, and the service must keep nothing
// new. A picture of each form with its error line lands beside the test program as
// e2e-refused-<form>.png.

#include "tests/e2e/AccessibleFocus.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// Every wait is for something to happen, and long enough for the sanitizer build on a busy machine.
constexpr int kWaitMs = 30000;
// The AT-SPI role of a list's row.
constexpr quint32 kListItemRole = 32;

struct Answer {
  int status = 0;
  QByteArray body;
};

// The service's REST interface, signed in as the demo member.
class ServiceApi {
 public:
  // The service listens on this machine: no proxy of the environment stands between.
  explicit ServiceApi(QString baseUrl) : base_(std::move(baseUrl)) { network_.setProxy(QNetworkProxy::NoProxy); }

  bool signIn() {
    const Answer answer =
        send("POST", "/auth/login", QJsonObject{{"email", "demo@example.com"}, {"password", kDemoPassword}});
    token_ = QJsonDocument::fromJson(answer.body).object().value("accessToken").toString().toUtf8();
    return !token_.isEmpty();
  }

  Answer send(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body = {}) {
    std::unique_ptr<QNetworkReply> reply(start(method, path, body));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kWaitMs)) {
      reply->abort();
      return {};
    }
    return answerOf(*reply);
  }

  // Sends `count` POSTs of `body(i)` to `path` at once; succeeds when the service kept every one.
  ::testing::AssertionResult fill(const QString& path, qsizetype count, const std::function<QJsonObject(int)>& body) {
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    for (int i = 0; i < count; ++i) replies.emplace_back(start("POST", path, body(i)));
    const bool answered = QTest::qWaitFor(
        [&] {
          return std::all_of(replies.begin(), replies.end(), [](const auto& reply) { return reply->isFinished(); });
        },
        4 * kWaitMs);
    if (!answered) return ::testing::AssertionFailure() << path.toStdString() << ": the service did not answer";
    for (const auto& reply : replies) {
      const Answer answer = answerOf(*reply);
      if (answer.status != 201) {
        return ::testing::AssertionFailure() << path.toStdString() << ": " << answer.status << " "
                                             << answer.body.toStdString() << " " << reply->errorString().toStdString();
      }
    }
    return ::testing::AssertionSuccess();
  }

  // How many rows the service lists at `path`; -1 when it does not answer with a list.
  qsizetype count(const QString& path) {
    const Answer answer = send("GET", path);
    const QJsonDocument list = QJsonDocument::fromJson(answer.body);
    return answer.status == 200 && list.isArray() ? list.array().size() : -1;
  }

  // The service's own words when it refuses `body` at `path`, asked of it directly.
  QString refusal(const QString& path, const QJsonObject& body) {
    const Answer answer = send("POST", path, body);
    EXPECT_EQ(answer.status, 422) << path.toStdString() << ": " << answer.body.toStdString();
    return QJsonDocument::fromJson(answer.body).object().value("error").toString();
  }

 private:
  QNetworkReply* start(const QByteArray& method, const QString& path, const std::optional<QJsonObject>& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setRawHeader("Accept", "application/json");
    if (!token_.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token_);
    if (!body) return network_.sendCustomRequest(request, method);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return network_.sendCustomRequest(request, method, QJsonDocument(*body).toJson(QJsonDocument::Compact));
  }

  static Answer answerOf(QNetworkReply& reply) {
    return {reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply.readAll()};
  }

  QNetworkAccessManager network_;
  QString base_;
  QByteArray token_;
};

bool xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

bool press(const QStringList& keys) {
  return std::all_of(keys.begin(), keys.end(), [](const QString& key) { return xdotool({"key", key}); });
}

bool type(const QString& text) { return xdotool({"type", "--delay", "10", text}); }

std::string describe(const std::optional<AccessibleObject>& object) {
  if (!object) return "nowhere";
  return "on role " + std::to_string(object->role) + " '" + object->name.toStdString() + "' at " +
         object->path.toStdString();
}

// The keyboard is on the object named `name` and, when `text` is given, that object holds it; waits
// for what the last keys started to settle.
::testing::AssertionResult focusOn(AccessibleTree& tree, const QString& name,
                                   const std::optional<QString>& text = std::nullopt) {
  std::optional<AccessibleObject> focused;
  QString held;
  if (QTest::qWaitFor(
          [&] {
            focused = tree.focused();
            if (!focused || focused->name != name) return false;
            held = tree.textOf(*focused);
            return !text || held == *text;
          },
          kWaitMs)) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << "the keyboard never reached '" << name.toStdString() << "'";
  if (text) failure << " holding '" << text->toStdString() << "' (it holds '" << held.toStdString() << "')";
  return failure << "; it is " << describe(focused);
}

// Presses each key once the one before it has moved the keyboard: a key sent before the page that
// should take it is ready would be lost.
::testing::AssertionResult pressInTurn(AccessibleTree& tree, const QStringList& keys) {
  for (const QString& key : keys) {
    const std::optional<AccessibleObject> before = tree.focused();
    if (!press({key})) return ::testing::AssertionFailure() << "xdotool could not press " << key.toStdString();
    const bool moved = QTest::qWaitFor(
        [&] {
          const std::optional<AccessibleObject> now = tree.focused();
          return now && (!before || now->path != before->path);
        },
        kWaitMs);
    if (!moved) {
      return ::testing::AssertionFailure()
             << "'" << key.toStdString() << "' never moved the keyboard; it is " << describe(tree.focused());
    }
  }
  return ::testing::AssertionSuccess();
}

// Tab, one stop at a time, until the keyboard is on `name`; at most `stops` keys.
::testing::AssertionResult tabTo(AccessibleTree& tree, const QString& name, int stops) {
  for (int sent = 0; sent <= stops; ++sent) {
    const std::optional<AccessibleObject> at = tree.focused();
    if (at && at->name == name) return ::testing::AssertionSuccess();
    if (sent == stops) break;
    if (const auto moved = pressInTurn(tree, {"Tab"}); !moved) return moved;
  }
  return ::testing::AssertionFailure() << "Tab never reached '" << name.toStdString() << "'; it is "
                                       << describe(tree.focused());
}

bool notificationShown(AccessibleTree& tree, const QString& text) {
  const auto shown = tree.shownWithRole(AccessibleTree::kNotificationRole);
  return std::any_of(shown.begin(), shown.end(), [&](const AccessibleObject& object) { return object.name == text; });
}

// The window's picture once several grabs in a row agree, written as e2e-refused-<name>.png.
QImage steadyPicture(WId window, const QString& name) {
  constexpr int kAgreeingGrabs = 5;
  QImage last;
  int agreeing = 0;
  const bool steady = QTest::qWaitFor(
      [&] {
        QImage current = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        agreeing = !current.isNull() && current == last ? agreeing + 1 : 0;
        last = std::move(current);
        return agreeing + 1 >= kAgreeingGrabs;
      },
      kWaitMs);
  EXPECT_TRUE(steady) << name.toStdString() << ": the window never held still";
  last.save(outputPath("refused-" + name));
  return last;
}

// One form saved from the keyboard and refused: what the service answered and what was typed.
struct Refused {
  QString picture;  // e2e-refused-<picture>.png
  QString path;     // where the form posts to, and where the service lists what it keeps
  QString text;     // the service's own words for the refusal
  QString field;    // the field the keyboard is in when Return saves
  QString typed;    // what the field holds
};

class RefusalsTest : public ::testing::Test {
 protected:
  // Saves the open form with Return, with the keyboard in `refused.field`, and checks what follows.
  void expectRefused(const Refused& refused) {
    ASSERT_TRUE(focusOn(*tree_, refused.field, refused.typed)) << refused.picture.toStdString();
    const qsizetype before = api_->count(refused.path);
    server_.clearLog();
    ASSERT_TRUE(press({"Return"}));
    const QString refusedLine = "method=POST route=" + refused.path + " status=422";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server_.log().contains(refusedLine); }, kWaitMs))
        << refused.picture.toStdString() << ": the service never refused a POST to " << refused.path.toStdString()
        << "; its log: " << server_.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notificationShown(*tree_, refused.text); }, kWaitMs))
        << refused.picture.toStdString() << ": '" << refused.text.toStdString() << "' is not shown";
    // The form is still there, the keyboard where it was and the typed text kept.
    EXPECT_TRUE(focusOn(*tree_, refused.field, refused.typed)) << refused.picture.toStdString();
    EXPECT_EQ(api_->count(refused.path), before) << refused.picture.toStdString() << ": something was added";
    EXPECT_FALSE(server_.log().contains("method=POST route=" + refused.path + " status=2"));
    EXPECT_EQ(steadyPicture(window_, refused.picture).size(), QSize(720, 560)) << refused.picture.toStdString();
    // Escape leaves the form; the refusal goes with it.
    ASSERT_TRUE(press({"Escape"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const std::optional<AccessibleObject> now = tree_->focused();
          return !notificationShown(*tree_, refused.text) && now && now->name != refused.field;
        },
        kWaitMs))
        << refused.picture.toStdString() << ": Escape left the form open";
  }

  Server server_;
  std::unique_ptr<ServiceApi> api_;
  std::unique_ptr<AccessibleTree> tree_;
  WId window_ = 0;
};

TEST_F(RefusalsTest, EachRefusalIsShownOnItsFormInTheServiceWordsAndNothingIsAdded) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_FAIL() << "xdotool is missing: tools/setup installs it";
  ASSERT_FALSE(server_.url().isEmpty()) << server_.log().toStdString();
  api_ = std::make_unique<ServiceApi>(server_.url());
  ASSERT_TRUE(api_->signIn()) << server_.log().toStdString();

  // The household at its bounds: 1,000 items, 1,000 places, and this month's spending at its ceiling.
  const qsizetype items = api_->count("/groceries");
  ASSERT_GE(items, 0);
  ASSERT_TRUE(api_->fill("/groceries", 1000 - items, [](int i) {
    return QJsonObject{{"name", QString("Item %1").arg(i)}, {"quantity", ""}};
  }));
  const qsizetype places = api_->count("/places");
  ASSERT_GE(places, 0);
  ASSERT_TRUE(api_->fill("/places", 1000 - places, [](int i) {
    return QJsonObject{{"name", QString("Place %1").arg(i)},
                       {"latitude", 40.0 + i / 10000.0},
                       {"longitude", -74.0},
                       {"radiusMeters", 100}};
  }));
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const Answer summary = api_->send("GET", "/budget/summary");
  ASSERT_EQ(summary.status, 200);
  const qint64 spent = QJsonDocument::fromJson(summary.body).object().value("spentCents").toInteger();
  ASSERT_TRUE(api_->fill("/transactions", 1, [&](int) {
    return QJsonObject{
        {"amountCents", 2147483647 - spent}, {"type", "expense"}, {"category", "Rent"}, {"occurredOn", today}};
  }));

  // What the service says to each change the program will send.
  const QString longTitle(201, QLatin1Char('x'));
  const QString fullList = api_->refusal("/groceries", {{"name", "Oat milk"}, {"quantity", ""}});
  const QString titleTooLong =
      api_->refusal("/events", {{"title", longTitle}, {"date", today}, {"time", ""}, {"notes", ""}});
  const QString monthFull = api_->refusal(
      "/transactions", {{"amountCents", 100}, {"type", "expense"}, {"category", "Rent"}, {"occurredOn", today}});
  const QString noRoom =
      api_->refusal("/places", {{"name", "Gym"}, {"latitude", 1.0}, {"longitude", 2.0}, {"radiusMeters", 250}});
  for (const QString& text : {fullList, titleTooLong, monthFull, noRoom}) ASSERT_FALSE(text.isEmpty());

  QTemporaryDir run;
  const QString windowIdFile = run.filePath("window-id");
  Program program({{"PELMORA_API_BASE_URL", server_.url()},
                   {"PELMORA_AUTOLOGIN", QString("demo@example.com:") + kDemoPassword},
                   {"PELMORA_WINDOW_ID_FILE", windowIdFile},
                   {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, kWaitMs)) << "no window";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.loggedDashboard(); }, kWaitMs)) << server_.log().toStdString();
  window_ = windowIdFrom(windowIdFile);
  tree_ = std::make_unique<AccessibleTree>();
  ASSERT_TRUE(tree_->connected()) << "no accessibility bus in the session";
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree_->findProgram(program.process().processId()); }, kWaitMs))
      << "the program is not on the accessibility bus";
  ASSERT_TRUE(xdotool({"windowsize", "--sync", QString::number(window_), "720", "560"}));
  ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(window_)}));

  // A tab's "+" is one Tab stop after its tab in the side menu, where Ctrl and the tab's digit
  // leave the keyboard; each form opens in its first field.
  ASSERT_TRUE(pressInTurn(*tree_, {"ctrl+3", "Tab", "Return"}));
  ASSERT_TRUE(focusOn(*tree_, "Item"));
  ASSERT_TRUE(type("Oat milk"));
  expectRefused({"grocery", "/groceries", fullList, "Item", "Oat milk"});
  if (HasFatalFailure()) return;

  ASSERT_TRUE(pressInTurn(*tree_, {"ctrl+2", "Tab", "Return"}));
  ASSERT_TRUE(focusOn(*tree_, "Title"));
  ASSERT_TRUE(type(longTitle));
  expectRefused({"event", "/events", titleTooLong, "Title", longTitle});
  if (HasFatalFailure()) return;

  // The transaction form opens on its type switch; digits reach the amount from anywhere on it,
  // and Category is two stops on, after the keypad.
  ASSERT_TRUE(pressInTurn(*tree_, {"ctrl+4", "Tab", "Return"}));
  ASSERT_TRUE(focusOn(*tree_, "Outflow"));
  ASSERT_TRUE(type("100"));
  ASSERT_TRUE(pressInTurn(*tree_, {"Tab", "Tab"}));
  ASSERT_TRUE(focusOn(*tree_, "Category"));
  ASSERT_TRUE(type("Rent"));
  expectRefused({"transaction", "/transactions", monthFull, "Category", "Rent"});
  if (HasFatalFailure()) return;

  // Places: Home's account button, then "Places" on the account page, then "Add a place", whose
  // picker opens in its address search, one stop above the name.
  ASSERT_TRUE(pressInTurn(*tree_, {"ctrl+1", "Tab", "Return"}));
  ASSERT_TRUE(focusOn(*tree_, "Household"));
  ASSERT_TRUE(pressInTurn(*tree_, {"Tab"}));
  ASSERT_TRUE(focusOn(*tree_, "Places"));
  ASSERT_TRUE(pressInTurn(*tree_, {"Return"}));
  // The page opens on its bar and gives the keyboard to its content as soon as that shows a
  // control: "Add a place" while the places still load, the first place ("Home") once they came.
  // From the first place, its Delete and then "Add a place" are the next stops.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const std::optional<AccessibleObject> now = tree_->focused();
        return now && (now->name == "Add a place" || (now->name == "Home" && now->role == kListItemRole));
      },
      kWaitMs))
      << "the places page never took the keyboard; it is " << describe(tree_->focused());
  ASSERT_TRUE(tabTo(*tree_, "Add a place", 2));
  ASSERT_TRUE(pressInTurn(*tree_, {"Return"}));
  ASSERT_TRUE(focusOn(*tree_, "Search an address"));
  ASSERT_TRUE(pressInTurn(*tree_, {"Tab"}));
  ASSERT_TRUE(focusOn(*tree_, "Name"));
  ASSERT_TRUE(type("Gym"));
  expectRefused({"place", "/places", noRoom, "Name", "Gym"});

  EXPECT_EQ(program.process().state(), QProcess::Running);
}

}  // namespace
}  // namespace pelmora::testing
