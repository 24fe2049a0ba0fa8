#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselField.h"
#include "tests/kit/KitTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(TamselFieldTest, BorderColourIsChosenOnceByTheErrorFlag) {
  for (bool error : {false, true}) {
    TamselField field(QStringLiteral("Email"), error);
    QImage image = testing::renderAt(field, QSize(200, 42));
    // Shown alone, the field is the window's first focus; without focus the box is plain.
    field.field()->clearFocus();
    image = field.grab().toImage();
    EXPECT_EQ(field.height(), 42);
    EXPECT_TRUE(testing::sameColor(image.pixelColor(100, 0), error ? Tamsel::badge() : Tamsel::inputLine(), 6));
    EXPECT_TRUE(testing::sameColor(image.pixelColor(100, 2), Tamsel::panel()));
    field.field()->setText(QStringLiteral("typed"));
    EXPECT_TRUE(testing::sameColor(field.grab().toImage().pixelColor(100, 0),
                                   error ? Tamsel::badge() : Tamsel::inputLine(), 6));
  }
}

TEST(TamselFieldTest, TextSitsTwelveInsideAndLongTextKeepsTheBoxSize) {
  TamselField field(QStringLiteral("Item"), false);
  testing::settle(field, QSize(200, 42));
  EXPECT_EQ(field.field()->geometry().left(), 12);
  EXPECT_EQ(field.field()->geometry().right(), 200 - 12 - 1);
  EXPECT_EQ(field.field()->placeholderText(), QStringLiteral("Item"));
  field.field()->setText(QString(400, QChar(u'w')));
  QApplication::processEvents();
  EXPECT_EQ(field.size(), QSize(200, 42));
}

TEST(TamselFieldTest, PasswordFieldMasksWhatIsTyped) {
  EXPECT_EQ(TamselField(QStringLiteral("Email"), false).field()->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(TamselField(QStringLiteral("Password"), false, true).field()->echoMode(), QLineEdit::Password);
}

TEST(TamselSearchFieldTest, IsAPillAtAnyHeight) {
  TamselSearchField search(QStringLiteral("Search"));
  for (int height : {30, 40}) {
    testing::settle(search, QSize(200, height));
    EXPECT_DOUBLE_EQ(search.cornerRadius(), height / 2.0);
  }
}

}  // namespace
}  // namespace pelmora
