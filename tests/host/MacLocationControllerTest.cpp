#include "desktop/host/LocationConsentPrompt.h"
#include "desktop/host/MacLocationController.h"

#include "desktop/kit/TamselAlert.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

class RecordingListener final : public LocationUpdatesListener {
 public:
  void onDeviceLocation(double, double, double, std::int64_t) override { ++positions; }
  void onAuthStatus(LocationAuthStatus status) override { statuses.push_back(status); }

  std::vector<LocationAuthStatus> statuses;
  int positions = 0;
};

// A prompt the test answers by hand.
class HeldPrompt final : public LocationConsentPrompt {
 public:
  void ask(Answer answer) override {
    ++shown;
    pending = std::move(answer);
  }
  void answer(bool allowed) {
    auto held = std::move(pending);
    pending = nullptr;
    held(allowed);
  }

  int shown = 0;
  Answer pending;
};

class MacLocationControllerTest : public ::testing::Test {
 protected:
  std::shared_ptr<QSettings> settings() const {
    return std::make_shared<QSettings>(folder_.filePath(QStringLiteral("Pelmora.conf")), QSettings::IniFormat);
  }
  // A controller signed in as `account`.
  std::shared_ptr<MacLocationController> makeController(HeldPrompt** prompt = nullptr,
                                                        const std::string& account = kRobin) const {
    auto owned = std::make_unique<HeldPrompt>();
    if (prompt != nullptr) {
      *prompt = owned.get();
    }
    auto controller = std::make_shared<MacLocationController>(settings(), std::move(owned));
    controller->setAccount(account);
    return controller;
  }
  static int stored(const std::shared_ptr<QSettings>& settings, const std::string& account) {
    return settings->value(MacLocationController::statusKeyFor(account)).toInt();
  }

  static constexpr const char* kRobin = "user:u-robin";
  static constexpr const char* kKim = "email:kim@example.com";

  QTemporaryDir folder_;
};

TEST_F(MacLocationControllerTest, MapsEveryRawStatus) {
  EXPECT_EQ(MacLocationController::map(0), LocationAuthStatus::NOT_DETERMINED);
  EXPECT_EQ(MacLocationController::map(1), LocationAuthStatus::RESTRICTED);
  EXPECT_EQ(MacLocationController::map(2), LocationAuthStatus::DENIED);
  EXPECT_EQ(MacLocationController::map(3), LocationAuthStatus::ALWAYS);
  EXPECT_EQ(MacLocationController::map(4), LocationAuthStatus::WHEN_IN_USE);
  EXPECT_EQ(MacLocationController::map(5), LocationAuthStatus::NOT_DETERMINED);
  EXPECT_EQ(MacLocationController::map(-1), LocationAuthStatus::NOT_DETERMINED);
}

TEST_F(MacLocationControllerTest, AskingOnceStoresTheAnswerAndReportsItAsAChange) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  EXPECT_EQ(listener->statuses, std::vector{LocationAuthStatus::NOT_DETERMINED}) << "sent at once";

  controller->requestAuthorization();
  controller->requestAuthorization();
  EXPECT_EQ(prompt->shown, 1) << "one prompt while one is open";
  prompt->answer(true);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE);

  controller->requestAuthorization();
  EXPECT_EQ(prompt->shown, 1) << "a decided user is not asked again";

  // The next run starts with the remembered answer, before any prompt.
  HeldPrompt* nextPrompt = nullptr;
  auto nextRun = makeController(&nextPrompt);
  auto nextListener = std::make_shared<RecordingListener>();
  nextRun->setListener(nextListener);
  nextRun->requestAuthorization();
  EXPECT_EQ(nextListener->statuses, std::vector{LocationAuthStatus::WHEN_IN_USE});
  EXPECT_EQ(nextPrompt->shown, 0);
}

TEST_F(MacLocationControllerTest, ARefusalIsRememberedAsDenied) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  controller->requestAuthorization();
  prompt->answer(false);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::DENIED);
  EXPECT_EQ(stored(settings(), kRobin), MacLocationController::kDenied);
}

TEST_F(MacLocationControllerTest, AClearedOrGoneListenerHearsNothingAndNoPositionIsEverSent) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  controller->setListener({});
  controller->startUpdating();
  controller->requestAuthorization();
  prompt->answer(true);
  controller->stopUpdating();
  controller->stopMonitoring();
  EXPECT_EQ(listener->statuses.size(), 1U);
  EXPECT_EQ(listener->positions, 0);

  auto second = std::make_shared<RecordingListener>();
  controller->setListener(second);
  second.reset();  // the location service went away with main
  settings()->setValue(MacLocationController::statusKeyFor(kRobin), MacLocationController::kNotDetermined);
  controller->requestAuthorization();
  prompt->answer(false);  // nobody to tell; no crash
}

TEST_F(MacLocationControllerTest, AnAnswerAfterTheControllerIsGoneIsDropped) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt);
  controller->requestAuthorization();
  auto answer = prompt->pending;
  controller.reset();
  answer(true);
  EXPECT_TRUE(settings()->allKeys().isEmpty());
}

// "Open Settings" asks again whatever was answered before; the new answer replaces the stored one.
TEST_F(MacLocationControllerTest, AskingAgainReplacesAnEarlierAnswer) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  controller->requestAuthorization();
  prompt->answer(false);
  controller->requestAuthorization();
  EXPECT_EQ(prompt->shown, 1) << "a decided answer is not asked for by the core";

  controller->askAgain();
  controller->askAgain();
  EXPECT_EQ(prompt->shown, 2) << "one prompt at a time";
  prompt->answer(true);
  EXPECT_EQ(stored(settings(), kRobin), MacLocationController::kAuthorizedWhenInUse);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE);
  controller->askAgain();
  prompt->answer(false);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::DENIED);
}

// One member's answer is theirs alone: another account on the same machine is asked for its own,
// each keeps its answer across runs, and the settings file names no one.
TEST_F(MacLocationControllerTest, EachAccountGivesItsOwnAnswer) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt, kRobin);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  controller->requestAuthorization();
  prompt->answer(true);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE);

  // Kim signs in on the same program: not yet decided, so asked, and a refusal is hers alone.
  controller->setAccount(kKim);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::NOT_DETERMINED);
  controller->requestAuthorization();
  EXPECT_EQ(prompt->shown, 2);
  prompt->answer(false);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::DENIED);

  controller->setAccount(kRobin);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE);
  HeldPrompt* nextPrompt = nullptr;
  auto nextRun = makeController(&nextPrompt, kKim);
  auto nextListener = std::make_shared<RecordingListener>();
  nextRun->setListener(nextListener);
  nextRun->requestAuthorization();
  EXPECT_EQ(nextListener->statuses, std::vector{LocationAuthStatus::DENIED});
  EXPECT_EQ(nextPrompt->shown, 0);

  // An answer given while another member signed in meanwhile stays with the one who was asked.
  controller->setAccount("user:u-lee");
  controller->requestAuthorization();
  controller->setAccount(kRobin);
  prompt->answer(false);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE) << "Robin's answer is untouched";
  EXPECT_EQ(stored(settings(), "user:u-lee"), MacLocationController::kDenied);

  // With nobody signed in there is no answer and no question.
  controller->setAccount("");
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::NOT_DETERMINED);
  controller->askAgain();
  EXPECT_EQ(prompt->shown, 3);

  QFile file(folder_.filePath(QStringLiteral("Pelmora.conf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  for (const char* name : {"u-robin", "kim@example.com", "u-lee"}) EXPECT_FALSE(written.contains(name)) << name;
}

void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// The kit's alert, window-modal over the window; Allow is the default (Return), and Escape or
// closing counts as "Don't Allow".
TEST(MessageBoxConsentPromptTest, OpensWindowModalOverTheWindowAndAnswersWithTheClickedButton) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  QApplication::setActiveWindow(&window);

  enum class Way { allow, refuse, returnKey, escapeKey, close };
  for (const Way way : {Way::allow, Way::refuse, Way::returnKey, Way::escapeKey, Way::close}) {
    SCOPED_TRACE(static_cast<int>(way));
    std::optional<bool> answer;
    MessageBoxConsentPrompt prompt;
    prompt.ask([&answer](bool allowed) { answer = allowed; });
    auto* box = window.findChild<TamselAlert*>(QStringLiteral("location.consent"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->isVisible()) << "opened, not run in a loop of its own";
    EXPECT_EQ(box->text(), "Allow Pelmora to use location access?");
    ASSERT_EQ(box->buttons().size(), 2u);
    EXPECT_EQ(box->buttons()[0]->title(), "Allow");
    EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
    EXPECT_FALSE(answer.has_value());
    switch (way) {
      case Way::allow:
        box->buttons()[0]->accessiblePress();
        break;
      case Way::refuse:
        box->buttons()[1]->accessiblePress();
        break;
      case Way::returnKey:
        pressKey(box, Qt::Key_Return);
        break;
      case Way::escapeKey:
        pressKey(box, Qt::Key_Escape);
        break;
      case Way::close:
        box->close();
        break;
    }
    EXPECT_EQ(answer, way == Way::allow || way == Way::returnKey);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace pelmora::testing
