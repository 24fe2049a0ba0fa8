#include "desktop/host/LocationConsentPrompt.h"
#include "desktop/host/MacLocationController.h"

#include "desktop/kit/TamselAlert.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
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
    const MacLocationController reader(settings, std::make_unique<HeldPrompt>());
    return settings->value(reader.statusKeyFor(account)).toInt();
  }
  // Where an earlier version kept the answer of `account`: under its plain SHA-256.
  static QString plainKeyFor(const std::string& account) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(account), QCryptographicHash::Sha256);
    return QStringLiteral("location/") + QString::fromLatin1(digest.toHex()) + QStringLiteral("/authorizationStatus");
  }
  QByteArray settingsFile() const {
    QFile file(folder_.filePath(QStringLiteral("Pelmora.conf")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
  settings()->setValue(controller->statusKeyFor(kRobin), MacLocationController::kNotDetermined);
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

  const QByteArray written = settingsFile();
  ASSERT_FALSE(written.isEmpty());
  for (const char* name : {"u-robin", "kim@example.com", "u-lee"}) EXPECT_FALSE(written.contains(name)) << name;
}

// The settings file alone cannot be worked back to an account: its keys are keyed with a secret
// drawn for this installation, kept beside it and readable by its user only, so an account's plain
// hash (which anyone can compute from an id) is nowhere in it, and another installation keys the
// same account otherwise.
TEST_F(MacLocationControllerTest, AnswersAreKeyedWithTheInstallationsOwnSecret) {
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt, kRobin);
  controller->requestAuthorization();
  prompt->answer(true);
  ASSERT_EQ(stored(settings(), kRobin), MacLocationController::kAuthorizedWhenInUse);

  const QByteArray written = settingsFile();
  EXPECT_TRUE(written.contains("authorizationStatus"));
  EXPECT_FALSE(written.contains(plainKeyFor(kRobin).section(QLatin1Char('/'), 1, 1).toLatin1()));
  const QFileInfo secret(MacLocationController::secretPathFor(*settings()));
  ASSERT_TRUE(secret.exists());
  EXPECT_EQ(secret.permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions())
      << "readable by its user only";

  QTemporaryDir elsewhere;
  const MacLocationController other(
      std::make_shared<QSettings>(elsewhere.filePath(QStringLiteral("Pelmora.conf")), QSettings::IniFormat),
      std::make_unique<HeldPrompt>());
  EXPECT_NE(other.statusKeyFor(kRobin), controller->statusKeyFor(kRobin));
}

// An answer an earlier version kept under the account's plain hash is still its member's: carried
// over to the keyed form when that member next signs in, nothing of the plain key left behind. A
// member who has not signed in since keeps theirs where it was until they do.
TEST_F(MacLocationControllerTest, AnAnswerKeptTheOldWayIsCarriedOverAtItsMembersNextSignIn) {
  {
    const auto old = settings();
    old->setValue(plainKeyFor(kRobin), MacLocationController::kDenied);
    old->setValue(plainKeyFor(kKim), MacLocationController::kAuthorizedWhenInUse);
    old->sync();
  }
  HeldPrompt* prompt = nullptr;
  auto controller = makeController(&prompt, kRobin);
  auto listener = std::make_shared<RecordingListener>();
  controller->setListener(listener);
  controller->requestAuthorization();
  EXPECT_EQ(listener->statuses, std::vector{LocationAuthStatus::DENIED});
  EXPECT_EQ(prompt->shown, 0) << "not asked again";
  EXPECT_EQ(stored(settings(), kRobin), MacLocationController::kDenied);
  EXPECT_FALSE(settings()->contains(plainKeyFor(kRobin)));
  EXPECT_TRUE(settings()->contains(plainKeyFor(kKim))) << "Kim's waits for Kim";

  controller->setAccount(kKim);
  EXPECT_EQ(listener->statuses.back(), LocationAuthStatus::WHEN_IN_USE);
  EXPECT_EQ(settings()->allKeys().size(), 2);
  for (const char* account : {kRobin, kKim}) {
    EXPECT_FALSE(settingsFile().contains(plainKeyFor(account).section(QLatin1Char('/'), 1, 1).toLatin1())) << account;
  }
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
