#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselField.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>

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

// A reader speaks a field's line as the runs of attributes it is made of: the whole text is one
// run, so the last character is spoken too ("Orca check-up", not "Orca check-u").
TEST(TamselFieldTest, AReaderReadsTheWholeTextAsOneRun) {
  TamselField field(QStringLiteral("Title"), false);
  TamselSearchField search(QStringLiteral("Search"));
  for (QLineEdit* edit : {field.field(), search.field()}) {
    edit->setText(QStringLiteral("Orca check-up"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(face, nullptr);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(face->editableTextInterface(), nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().editable);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Orca check-up"));
    ASSERT_EQ(text->characterCount(), 13);
    for (int offset : {0, 6, 12}) {
      int start = -1;
      int end = -1;
      text->attributes(offset, &start, &end);
      EXPECT_EQ(start, 0) << offset;
      EXPECT_EQ(end, 13) << offset;
    }
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("Orca check-up"));
    EXPECT_EQ(text->text(0, 13), QStringLiteral("Orca check-up"));

    edit->setCursorPosition(5);
    EXPECT_EQ(text->cursorPosition(), 5);
    text->setSelection(0, 0, 4);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Orca"));
    EXPECT_EQ(text->selectionCount(), 1);
    face->editableTextInterface()->replaceText(0, 4, QStringLiteral("Dentist"));
    EXPECT_EQ(edit->text(), QStringLiteral("Dentist check-up"));
  }
}

// A password's text never reaches assistive technology: only as many mask characters as it has.
TEST(TamselFieldTest, APasswordFieldGivesAReaderOnlyItsLength) {
  TamselField field(QStringLiteral("Password"), false, true);
  field.field()->setText(QStringLiteral("secret"));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field.field());
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->state().passwordEdit);
  EXPECT_EQ(face->text(QAccessible::Value), field.field()->displayText());
  EXPECT_FALSE(face->text(QAccessible::Value).contains(QStringLiteral("secret")));
  EXPECT_EQ(face->textInterface()->text(0, 6), QString());
  int start = -1;
  int end = -1;
  EXPECT_EQ(face->textInterface()->textAtOffset(3, QAccessible::LineBoundary, &start, &end), QString());
}

// Qt tells a reader of the focus once the field has taken the keyboard; a field that Tab reaches
// selects its text, and one that Tab leaves drops its selection. Told of either first, a reader
// speaks "unselected" for the field left and nothing for the field reached. Both wait until the
// focus is told.
TEST(TamselFieldTest, TabChangesTheSelectionsOnlyOnceTheKeyboardHasMoved) {
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  auto* first = new TamselField(QStringLiteral("Title"), false);
  auto* second = new TamselField(QStringLiteral("Notes"), false);
  column->addWidget(first);
  column->addWidget(second);
  first->field()->setText(QStringLiteral("Dentist"));
  second->field()->setText(QStringLiteral("Bring the forms"));
  second->field()->setCursorPosition(0);
  testing::settle(page, QSize(300, 120));
  QApplication::setActiveWindow(&page);
  first->field()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->field()->hasFocus(); }));
  first->field()->selectAll();

  QTest::keyClick(first->field(), Qt::Key_Tab);
  ASSERT_TRUE(second->field()->hasFocus());
  EXPECT_FALSE(second->field()->hasSelectedText()) << "not while the keyboard arrives";
  EXPECT_TRUE(first->field()->hasSelectedText()) << "nor is the selection dropped while it leaves";
  QApplication::processEvents();
  EXPECT_TRUE(second->field()->hasSelectedText()) << "Tab still selects the field's text";
  EXPECT_FALSE(first->field()->hasSelectedText()) << "and the field left drops its selection";
}

// What a one-line field keeps is the one line it shows: a line break pasted or typed into it is a
// space, in every field the kit makes.
TEST(TamselFieldTest, APastedLineBreakIsASpace) {
  TamselField field(QStringLiteral("Name"), false);
  TamselSearchField search(QStringLiteral("Search"));
  for (QLineEdit* edit : {field.field(), search.field()}) {
    for (const auto& [pasted, kept] :
         {std::pair{"Line one\nLine two", "Line one Line two"},
          std::pair{"Line one\r\nLine two\n", "Line one Line two "}, std::pair{"One\u2028two", "One two"}}) {
      edit->clear();
      QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
      edit->paste();
      EXPECT_EQ(edit->text(), QString::fromUtf8(kept)) << pasted;
      EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << pasted;
      edit->setText(QStringLiteral("a"));
      edit->insert(QString::fromUtf8(pasted));
      EXPECT_EQ(edit->text(), QStringLiteral("a") + QString::fromUtf8(kept)) << pasted;
    }
  }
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
