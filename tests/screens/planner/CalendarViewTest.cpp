#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/screens/calendar/CalendarViewHolder.h"
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"
#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "tests/screens/planner/PlannerDelegates.h"
#include "tests/screens/planner/PlannerScreenTestSupport.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

struct SubtitleCase {
  const char* name;
  const char* date;
  const char* time;
  const char* expected;
};

void PrintTo(const SubtitleCase& c, std::ostream* out) { *out << c.name; }

class EventSubtitles : public ::testing::TestWithParam<SubtitleCase> {};

TEST_P(EventSubtitles, JoinWhatIsThere) {
  const SubtitleCase& c = GetParam();
  CalendarEventRow row{"e1", "Dentist", c.date, c.time, ""};
  EXPECT_EQ(CalendarScreen::subtitleOf(row), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, EventSubtitles,
                         ::testing::Values(SubtitleCase{"Both", "Mar 5", "9:05 AM", "Mar 5 \u00b7 9:05 AM"},
                                           SubtitleCase{"DateOnly", "Mar 5", "", "Mar 5"},
                                           SubtitleCase{"TimeOnly", "", "All day", "All day"},
                                           SubtitleCase{"Neither", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class CalendarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = std::make_shared<CalendarViewHolder>();
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
    take(delegate->calls);
  }

  QWidget* doc() { return holder->screen()->scroll()->doc(); }

  std::shared_ptr<CalendarViewHolder> holder;
  ScreenWindow window;
  std::shared_ptr<RecordingCalendarDelegate> delegate = std::make_shared<RecordingCalendarDelegate>();
};

TEST_F(CalendarViewTest, StatesAndRowClicks) {
  CalendarViewModel model;
  model.events = {{"e1", "Dentist", "Mar 5", "9:05 AM", ""}, {"e2", "Picnic", "Mar 9", "All day", ""}};
  model.isLoading = true;
  model.errorMessage = "Offline";
  holder->renderCalendar(model);
  EXPECT_EQ(shown<TamselSpinner>(doc()).size(), 1U);
  EXPECT_TRUE(shown<TamselListRow>(doc()).empty());

  model.isLoading = false;
  holder->renderCalendar(model);
  EXPECT_EQ(shown<TamselBanner>(doc()).size(), 1U);
  EXPECT_TRUE(shown<TamselListRow>(doc()).empty());

  model.errorMessage.reset();
  holder->renderCalendar(model);
  pumpEvents();
  const auto rows = shown<TamselListRow>(doc());
  ASSERT_EQ(rows.size(), 2U);
  window.click(rows[1]);
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapEvent(e2)"}));

  model.events.clear();
  model.reradiLine = "";
  holder->renderCalendar(model);
  const auto empties = shown<TamselEmptyState>(doc());
  ASSERT_EQ(empties.size(), 1U);
  EXPECT_EQ(empties[0]->titleView()->text(), "No upcoming events");
  EXPECT_EQ(empties[0]->subtitleView()->text(), "Add an event and the family will see it here.");
  window.save("calendar-empty");
}

TEST(EventForms, SavingUntouchedSendsEveryPickerValueThenTheTexts) {
  auto add = std::make_shared<AddCalendarEventViewHolder>();
  auto delegate = std::make_shared<RecordingAddEventDelegate>();
  add->setDelegate(delegate);
  add->renderAddCalendarEvent({2024, 3, 5, 9, 0, false, "", ""});
  EXPECT_TRUE(delegate->calls.empty()) << "a render sends nothing back";
  add->fields()->title()->input()->field()->setText(" Dentist ");

  add->save();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setDate(2024,3,5)", "setTime(9,0)", "setAllDay(false)",
                                                             "didTapSave( Dentist |)"}));

  add->fields()->datePicker()->setDate(QDate(2024, 4, 1));
  add->fields()->timePicker()->setTime(QTime(14, 30));
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setDate(2024,4,1)", "setTime(14,30)"}));

  add->renderAddCalendarEvent({2024, 4, 2, 8, 15, true, "", ""});
  EXPECT_TRUE(add->fields()->allDay()->isOn());
  EXPECT_EQ(add->fields()->datePicker()->date(), QDate(2024, 4, 2)) << "all day still shows the date";
  EXPECT_EQ(add->fields()->timePicker()->time(), QTime(8, 15));
  EXPECT_TRUE(delegate->calls.empty());
}

// The core answers every picker change with a render that carries the title it holds.
class EchoingEditDelegate final : public RecordingEventDelegate<EditCalendarEventViewDelegate> {
 public:
  std::weak_ptr<EditCalendarEventViewHolder> view;
  EditCalendarEventViewModel model{"Dentist", "", 2024, 3, 5, 9, 0, false, "", "", false};

  void echo() {
    if (auto live = view.lock()) {
      live->renderEditCalendarEvent(model);
    }
  }
  void setDate(std::int32_t y, std::int32_t m, std::int32_t d) override {
    RecordingEventDelegate::setDate(y, m, d);
    model.year = y;
    model.month = m;
    model.day = d;
    echo();
  }
  void didTapDelete() override {
    note("didTapDelete");
    model.showDeleteConfirmation = true;
    echo();
  }
  void didConfirmDelete() override { note("didConfirmDelete"); }
  void didCancelDelete() override {
    note("didCancelDelete");
    model.showDeleteConfirmation = false;
    echo();
  }
};

TEST(EventForms, TypedTitleSurvivesTheRendersASaveCauses) {
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  delegate->echo();
  QLineEdit* title = edit->fields()->title()->input()->field();
  EXPECT_EQ(title->text(), "Dentist");

  title->setText("Dentist, Dr Ames");
  edit->fields()->datePicker()->setDate(QDate(2024, 3, 6));
  edit->save();
  EXPECT_EQ(delegate->calls.back(), "didTapSave(Dentist, Dr Ames|)");
}

TEST(EventForms, TheDeleteConfirmationOpensOncePerClick) {
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  ScreenWindow window;
  window.show(edit->form());
  delegate->echo();

  edit->deleteButton()->accessiblePress();
  ASSERT_NE(edit->confirmation(), nullptr);
  QMessageBox* box = edit->confirmation();
  EXPECT_EQ(box->text(), "Delete this event?");
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  delegate->echo();
  EXPECT_EQ(edit->confirmation(), box) << "a later render with the request still on opens no second one";
  EXPECT_EQ(window.widget()->findChildren<QMessageBox*>().size(), 1U);

  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == "Cancel") button->click();
  }
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didCancelDelete"}));

  edit->deleteButton()->accessiblePress();
  ASSERT_NE(edit->confirmation(), nullptr);
  for (QAbstractButton* button : edit->confirmation()->buttons()) {
    if (button->text() == "Delete") button->click();
  }
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didConfirmDelete"}));
}

TEST_F(CalendarViewTest, EditPageReplacesTheAddPage) {
  auto add = std::make_shared<AddCalendarEventViewHolder>();
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  holder->showAddEvent(add);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "New event");
  holder->showEditEvent(edit);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "Edit event");
  EXPECT_EQ(shown<TamselNavScreen>(window.widget()).size(), 1U);
  holder->hideEditEvent();
  holder->hideAddEvent();
  EXPECT_EQ(holder->modal().page(), nullptr);
}

}  // namespace
}  // namespace pelmora::testing
