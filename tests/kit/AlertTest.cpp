/*
 * Checks TamselAlert, a window-modal question. Buttons are added in order with addButton; the
 * first is the default and sits to the right of later ones, and setCancelButton picks the answer
 * for Escape and close. open() returns at once with the alert showing. Each test records answers
 * by connecting QDialog::finished to a push of clickedButton(). The tests check that every way of
 * answering gives exactly one answer, where the keyboard starts, how the Return mark and focus
 * ring follow focus, and that every child fits the fixed width.
 */
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFocus.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelmora {
namespace {

// Sends only a key press, with no release, straight to the target and synchronously, so the
// reaction has happened by the time the call returns.
void sendKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// An alert over a window, as the screens open it: Delete first (the default), Cancel second.
struct OpenAlert {
  OpenAlert() {
    window.resize(500, 400);
    window.show();
    alert = new TamselAlert(TamselAlertStyle::warning, QStringLiteral("Delete this event?"), {}, &window);
    remove = alert->addButton(QStringLiteral("Delete"), TamselButtonVariant::destructive);
    keep = alert->addButton(QStringLiteral("Cancel"));
    alert->setCancelButton(keep);
    // The alert is the connection's context, so the connection goes when the alert does.
    // clickedButton tells which button finished it.
    QObject::connect(alert, &QDialog::finished, alert, [this](int) { answers.push_back(alert->clickedButton()); });
    // open() rather than exec(), so the constructor returns with the alert already showing and no
    // loop of its own running.
    alert->open();
  }
  QWidget window;
  TamselAlert* alert = nullptr;
  TamselButton* remove = nullptr;
  TamselButton* keep = nullptr;
  std::vector<TamselButton*> answers;
};

TEST(TamselAlertTest, OpensWindowModalWithoutALoopOfItsOwnAndTheDefaultAtTheTrailingEnd) {
  OpenAlert open;
  EXPECT_TRUE(open.alert->isVisible()) << "open() returned with the alert showing";
  EXPECT_EQ(open.alert->windowModality(), Qt::WindowModal);
  // With no explicit choice, the first added button, Delete, is the default.
  EXPECT_EQ(open.alert->defaultButton(), open.remove);
  EXPECT_EQ(open.alert->text(), "Delete this event?");
  EXPECT_TRUE(open.answers.empty());
  // The first button sits right of the second.
  EXPECT_GT(open.remove->geometry().left(), open.keep->geometry().right());
}

// Return pressed Delete and asked the question: a second Return must not answer it. The keyboard
// starts on the safe answer, the mark with it; the mouse's default stays. A question whose default
// destroys nothing starts on the default.
TEST(TamselAlertTest, AQuestionThatDeletesOpensWithTheKeyboardOnTheSafeAnswer) {
  for (const bool destroys : {true, false}) {
    SCOPED_TRACE(destroys ? "Delete first" : "Save first");
    QWidget window;
    window.resize(500, 400);
    window.show();
    // Marks the window as one where focus moves by keyboard, so the alert opens as if the user
    // were on the keyboard.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    auto* alert = new TamselAlert(TamselAlertStyle::warning, QStringLiteral("Delete this event?"), {}, &window);
    TamselButton* first = alert->addButton(destroys ? QStringLiteral("Delete") : QStringLiteral("Save"),
                                           destroys ? TamselButtonVariant::destructive : TamselButtonVariant::primary);
    TamselButton* keep = alert->addButton(QStringLiteral("Cancel"));
    alert->setCancelButton(keep);
    std::vector<TamselButton*> answers;
    QObject::connect(alert, &QDialog::finished, alert, [&](int) { answers.push_back(alert->clickedButton()); });
    alert->open();
    // Activates the alert and flushes events so its initial focus has settled before it is
    // checked.
    QApplication::setActiveWindow(alert);
    QApplication::processEvents();

    // A destructive default starts the keyboard on Cancel. Otherwise, as for Save, it starts on
    // the default itself.
    TamselButton* start = destroys ? keep : first;
    ASSERT_EQ(QApplication::focusWidget(), start);
    EXPECT_TRUE(start->isMarkedDefault());
    EXPECT_EQ(alert->defaultButton(), first);
    EXPECT_GT(first->geometry().left(), keep->geometry().right()) << "the order stays";
    // Return answers with the focused start button, not with the default, which stays the first
    // button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(answers, std::vector<TamselButton*>{start});
  }
}

TEST(TamselAlertTest, EachWayOfAnsweringGivesOneAnswer) {
  enum class Way { clickDefault, clickCancel, returnKey, escapeKey, close };
  // Each way gets a freshly opened alert. Only clicking the default and Return confirm; clicking
  // Cancel, Escape and close all answer with the cancel button.
  for (const Way way : {Way::clickDefault, Way::clickCancel, Way::returnKey, Way::escapeKey, Way::close}) {
    SCOPED_TRACE(static_cast<int>(way));
    OpenAlert open;
    switch (way) {
      case Way::clickDefault:
        testing::click(open.remove, QPointF(8, 8));
        break;
      case Way::clickCancel:
        testing::click(open.keep, QPointF(8, 8));
        break;
      case Way::returnKey:
        sendKey(open.alert, Qt::Key_Return);
        break;
      case Way::escapeKey:
        sendKey(open.alert, Qt::Key_Escape);
        break;
      case Way::close:
        open.alert->close();
        break;
    }
    const bool confirmed = way == Way::clickDefault || way == Way::returnKey;
    ASSERT_EQ(open.answers.size(), 1u);
    EXPECT_EQ(open.answers[0], confirmed ? open.remove : open.keep);
    EXPECT_FALSE(open.alert->isVisible());
    // A Return sent after the answer must not add a second one.
    sendKey(open.alert, Qt::Key_Return);
    EXPECT_EQ(open.answers.size(), 1u) << "an answered alert answers nothing more";
  }
}

// Checks that a reader's defaultButton state agrees with the visible mark, then returns the
// visible mark.
bool marksDefault(TamselButton* button) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  const bool spoken = face != nullptr && face->state().defaultButton;
  EXPECT_EQ(spoken, button->isMarkedDefault()) << "a reader hears what the eye sees";
  return button->isMarkedDefault();
}

// Whatever has the keyboard, the return mark sits on the answer Return gives, and the ring on the
// focused button once the user is on the keyboard.
TEST(TamselAlertTest, TheReturnMarkFollowsTheAnswerOfReturnAndTheRingTheKeyboard) {
  for (const bool askedByKeyboard : {true, false}) {
    SCOPED_TRACE(askedByKeyboard ? "asked by keyboard" : "asked by mouse");
    QWidget window;
    window.resize(500, 400);
    window.show();
    // Keyboard use is switched on or off, so the focus ring on Delete shows only in the keyboard
    // case.
    window.setAttribute(Qt::WA_KeyboardFocusChange, askedByKeyboard);
    auto* alert = new TamselAlert(TamselAlertStyle::warning, QStringLiteral("Delete this event?"), {}, &window);
    TamselButton* remove = alert->addButton(QStringLiteral("Delete"), TamselButtonVariant::destructive);
    TamselButton* keep = alert->addButton(QStringLiteral("Cancel"));
    alert->setCancelButton(keep);
    std::vector<TamselButton*> answers;
    QObject::connect(alert, &QDialog::finished, alert, [&](int) { answers.push_back(alert->clickedButton()); });
    alert->open();
    QApplication::setActiveWindow(alert);
    remove->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();

    ASSERT_TRUE(remove->hasFocus());
    EXPECT_TRUE(marksDefault(remove));
    EXPECT_FALSE(marksDefault(keep));
    EXPECT_EQ(TamselFocus::showsRing(*remove), askedByKeyboard);

    // Tab is keyboard use, so Cancel shows its ring in both cases, and the Return mark moves with
    // the focus even though defaultButton stays Delete.
    QTest::keyClick(remove, Qt::Key_Tab);
    ASSERT_TRUE(keep->hasFocus());
    EXPECT_TRUE(TamselFocus::showsRing(*keep));
    EXPECT_TRUE(marksDefault(keep)) << "Return now answers Cancel";
    EXPECT_FALSE(marksDefault(remove));
    QTest::keyClick(keep, Qt::Key_Return);
    EXPECT_EQ(answers, std::vector<TamselButton*>{keep});
    EXPECT_EQ(alert->defaultButton(), remove) << "the default stays";
  }
}

// The width stays at kWidth. The long detail wraps into informativeText, and every visible child
// mapped into the alert's coordinates must lie inside it, which holds only if the alert grows tall
// enough for every line.
TEST(TamselAlertTest, DetailWrapsAndTheAlertFitsItsText) {
  QWidget window;
  window.show();
  TamselAlert alert(TamselAlertStyle::critical, QStringLiteral("Delete your account?"),
                    QStringLiteral("This permanently deletes your account and data. A much longer detail wraps over "
                                   "several lines and the alert grows to hold every one of them."),
                    &window);
  alert.addButton(QStringLiteral("Delete"), TamselButtonVariant::destructive);
  alert.open();
  QApplication::processEvents();
  EXPECT_EQ(alert.width(), TamselAlert::kWidth);
  EXPECT_EQ(alert.informativeText().left(34), "This permanently deletes your acco");
  for (QWidget* child : alert.findChildren<QWidget*>()) {
    if (!child->isVisible()) continue;
    const QRect inAlert(child->mapTo(&alert, QPoint(0, 0)), child->size());
    EXPECT_TRUE(alert.rect().contains(inAlert)) << child->metaObject()->className();
  }
}

}  // namespace
}  // namespace pelmora
