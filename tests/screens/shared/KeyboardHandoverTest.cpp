// Handing the keyboard over to a column's new rows, which happens a turn of the event loop after
// the rows were replaced.

#include "desktop/screens/shared/KeyboardHandover.h"
#include "tests/screens/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pelmora::testing {
namespace {

// A column whose one field has the keyboard, and a button that replaces the field as its rows.
class KeyboardHandoverTest : public ::testing::Test {
 protected:
  KeyboardHandoverTest() {
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(field);
    layout->addWidget(button);
    button->hide();
    window.adopt(column);
    field->setFocus(Qt::OtherFocusReason);
    pumpEventsUntil([this] { return field->hasFocus(); });
  }

  // What a screen does on a new state: the field goes, the button comes.
  void replaceFieldByButton(KeyboardHandover& handover) {
    handover.replace(
        {button}, [this]() -> QWidget* { return button; },
        [this] {
          field->hide();
          button->show();
        });
  }

  ScreenWindow window;
  QWidget* column = new QWidget;
  QLineEdit* field = new QLineEdit(column);
  QPushButton* button = new QPushButton(QStringLiteral("Retry"), column);
};

TEST_F(KeyboardHandoverTest, TheNewRowsKeeperTakesTheKeyboardOnceTheyAreLaidOut) {
  KeyboardHandover handover(*column);
  replaceFieldByButton(handover);
  EXPECT_FALSE(button->hasFocus());
  EXPECT_TRUE(pumpEventsUntil([&] { return button->hasFocus(); }));
}

// A handover that goes before its posted turn comes (its screen closed) takes its turn with it: the
// turn never reaches the handover or the column.
TEST_F(KeyboardHandoverTest, AHandOverStillPostedGoesWithItsHandover) {
  auto handover = std::make_unique<KeyboardHandover>(*column);
  replaceFieldByButton(*handover);
  handover.reset();
  pumpEvents();
  EXPECT_FALSE(button->hasFocus());
}

}  // namespace
}  // namespace pelmora::testing
