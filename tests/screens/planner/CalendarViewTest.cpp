/*
 * Tests the calendar screen and its add and edit event forms by driving view holders directly and
 * checking which widgets show and what the recording delegates receive. Calendar tests render
 * CalendarViewModel states into a shown window and read the list, spinner, banner or empty state
 * from the scroll's document widget. Event-form tests render a model, change pickers or text, call
 * save, and compare the ordered call strings. EchoingEditDelegate stands in for a core that
 * answers each date change or delete step with a fresh render, either at once or held in a queue
 * to arrive late.
 */
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselDateTimeField.h"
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
#include "tests/support/ListeningReader.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace pelmora::testing {
namespace {

// One subtitle case: name labels the generated test, date and time fill the row, and expected is
// the UTF-8 text subtitleOf must return.
struct SubtitleCase {
  const char* name;
  const char* date;
  const char* time;
  const char* expected;
};

// Makes gtest print a failing case by its name alone instead of dumping the raw struct bytes.
void PrintTo(const SubtitleCase& c, std::ostream* out) { *out << c.name; }

class EventSubtitles : public ::testing::TestWithParam<SubtitleCase> {};

// Every case uses the same id and title, so only the date and time parts vary the subtitle.
TEST_P(EventSubtitles, JoinWhatIsThere) {
  const SubtitleCase& c = GetParam();
  CalendarEventRow row{"e1", "Dentist", c.date, c.time, ""};
  EXPECT_EQ(CalendarScreen::subtitleOf(row), QString::fromUtf8(c.expected));
}

// Expected values join date and time with a middle dot only when both are non-empty; with one part
// that part stands alone, and with none the result is empty. The naming lambda turns each case
// name into the test name, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, EventSubtitles,
                         ::testing::Values(SubtitleCase{"Both", "Mar 5", "9:05 AM", "Mar 5 \u00b7 9:05 AM"},
                                           SubtitleCase{"DateOnly", "Mar 5", "", "Mar 5"},
                                           SubtitleCase{"TimeOnly", "", "All day", "All day"},
                                           SubtitleCase{"Neither", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test gets a fresh holder wired to a recording delegate and shown in its own window before
// the test body runs.
class CalendarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = std::make_shared<CalendarViewHolder>();
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
    // Drops whatever showing the view recorded, so each test's expectations see only the calls its
    // own steps cause.
    take(delegate->calls);
  }

  // Widgets are looked up under the scroll's document, where the loading, error, list and empty
  // states are placed.
  QWidget* doc() { return holder->screen()->scroll()->doc(); }

  std::shared_ptr<CalendarViewHolder> holder;
  ScreenWindow window;
  // Initialized in-class, so the delegate already exists when SetUp hands it to the holder.
  std::shared_ptr<RecordingCalendarDelegate> delegate = std::make_shared<RecordingCalendarDelegate>();
};

// Walks one model through four renders: loading with an error shows only the spinner, so loading
// outranks the error; the error alone shows one banner; events alone show two rows; an empty list
// shows the empty state.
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
  // Lets pending events run before the rows are collected and clicked.
  pumpEvents();
  const auto rows = shown<TamselListRow>(doc());
  ASSERT_EQ(rows.size(), 2U);
  // Clicking the second row must report its id, e2, not its position.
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

// The calendar's column keeps the keyboard as the groceries tab's does: Retry, the spinner while the
// events load, then the first event once loading ends and the events come in the same turn.
TEST_F(CalendarViewTest, RetryFromTheKeyboardLandsOnTheEventsOnceTheyAreBack) {
  // Only an error is set, so the single button shown is Retry.
  CalendarViewModel failed;
  failed.errorMessage = "Couldn't load the calendar.";
  holder->renderCalendar(failed);
  pumpEvents();
  const auto buttons = shown<TamselButton>(doc());
  ASSERT_EQ(buttons.size(), 1U);
  // Focus is given with the Tab reason, as keyboard navigation would give it, so Space reaches the
  // button as a key press.
  buttons[0]->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Space);
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didTapRetry"});

  CalendarViewModel model;
  model.isLoading = true;
  holder->renderCalendar(model);
  // Focus may move after the render returns, so the check polls until the spinner holds it.
  ASSERT_TRUE(pumpEventsUntil([] { return qobject_cast<TamselSpinner*>(QApplication::focusWidget()) != nullptr; }));
  model.isLoading = false;
  // Loading ends with no events first, then a second render brings them; focus must still end on
  // the first row after both.
  holder->renderCalendar(model);
  model.events = {{"e1", "Dentist", "Mar 5", "9:05 AM", ""}, {"e2", "Picnic", "Mar 9", "All day", ""}};
  holder->renderCalendar(model);
  ASSERT_TRUE(pumpEventsUntil([&] {
    const auto rows = shown<TamselListRow>(doc());
    return !rows.empty() && QApplication::focusWidget() == rows[0];
  }));
}

// Expects save to send each picker value even when nothing was touched, in the order date, time,
// all-day, then didTapSave with the title untouched and the notes after the bar.
TEST(EventForms, SavingUntouchedSendsEveryPickerValueThenTheTexts) {
  auto add = std::make_shared<AddCalendarEventViewHolder>();
  auto delegate = std::make_shared<RecordingAddEventDelegate>();
  add->setDelegate(delegate);
  // Year, month, day, hour, minute, all-day, then the two display strings.
  add->renderAddCalendarEvent({2024, 3, 5, 9, 0, false, "", ""});
  EXPECT_TRUE(delegate->calls.empty()) << "a render sends nothing back";
  // The spaces are kept on purpose: the expected save text shows no trimming happens in the view.
  add->fields()->title()->input()->field()->setText(" Dentist ");

  add->save();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setDate(2024,3,5)", "setTime(9,0)", "setAllDay(false)",
                                                             "didTapSave( Dentist |)"}));

  // Changing a picker in code reports at once, while a render of new values reports nothing.
  add->fields()->datePicker()->setDate(QDate(2024, 4, 1));
  add->fields()->timePicker()->setTime(QTime(14, 30));
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"setDate(2024,4,1)", "setTime(14,30)"}));

  // With all-day on, the render still sets both pickers, so the date and time values stay
  // available.
  add->renderAddCalendarEvent({2024, 4, 2, 8, 15, true, "", ""});
  EXPECT_TRUE(add->fields()->allDay()->isOn());
  EXPECT_EQ(add->fields()->datePicker()->date(), QDate(2024, 4, 2)) << "all day still shows the date";
  EXPECT_EQ(add->fields()->timePicker()->time(), QTime(8, 15));
  EXPECT_TRUE(delegate->calls.empty());
}

// The core answers every picker change with a render that carries the title it holds.
class EchoingEditDelegate final : public RecordingEventDelegate<EditCalendarEventViewDelegate> {
 public:
  // Weak, so the delegate does not keep the form alive; echo and releaseOne do nothing once the
  // form is gone.
  std::weak_ptr<EditCalendarEventViewHolder> view;
  // Title "Dentist", empty notes, 2024-03-05 at 9:00, not all day, blank display texts, and no
  // delete confirmation.
  EditCalendarEventViewModel model{"Dentist", "", 2024, 3, 5, 9, 0, false, "", "", false};

  // Held: each render waits until the test releases it, as when the core answers late.
  bool held = false;
  // First-in, first-out queue of renders held back; each entry is a copy of the model taken when
  // echo ran.
  std::vector<EditCalendarEventViewModel> pending;

  // While held, a copy is queued, so later model changes do not alter an answer already on its
  // way.
  void echo() {
    if (held) {
      pending.push_back(model);
      return;
    }
    if (auto live = view.lock()) {
      live->renderEditCalendarEvent(model);
    }
  }
  // Delivers the oldest held render; with an empty queue or a gone form it does nothing.
  void releaseOne() {
    auto live = view.lock();
    if (pending.empty() || !live) return;
    // Copied before erase, since erasing the front would leave a reference to it dangling.
    const EditCalendarEventViewModel next = pending.front();
    pending.erase(pending.begin());
    live->renderEditCalendarEvent(next);
  }
  // Only the date is echoed: it is recorded, stored in the model and rendered back, which is what
  // lets the tests see a render follow each date change.
  void setDate(std::int32_t y, std::int32_t m, std::int32_t d) override {
    RecordingEventDelegate::setDate(y, m, d);
    model.year = y;
    model.month = m;
    model.day = d;
    echo();
  }
  // Sets the confirmation flag and renders it, so the form learns to open the alert from the
  // render rather than the press.
  void didTapDelete() override {
    note("didTapDelete");
    model.showDeleteConfirmation = true;
    echo();
  }
  void didTapTryAgain() override { note("didTapTryAgain"); }
  void didConfirmDelete() override { note("didConfirmDelete"); }
  // Clears the flag and renders it, so the closed alert can open again on the next press.
  void didCancelDelete() override {
    note("didCancelDelete");
    model.showDeleteConfirmation = false;
    echo();
  }
};

// The date change makes the delegate render its stored title "Dentist"; save must still send the
// title the user typed, "Dentist, Dr Ames".
TEST(EventForms, TypedTitleSurvivesTheRendersASaveCauses) {
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  // Gives the form its first render before any field is read.
  delegate->echo();
  QLineEdit* title = edit->fields()->title()->input()->field();
  EXPECT_EQ(title->text(), "Dentist");

  title->setText("Dentist, Dr Ames");
  edit->fields()->datePicker()->setDate(QDate(2024, 3, 6));
  edit->save();
  EXPECT_EQ(delegate->calls.back(), "didTapSave(Dentist, Dr Ames|)");
}

// Each press of Delete must open exactly one alert, even when further renders still carry the
// confirmation flag.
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
  TamselAlert* box = edit->confirmation();
  EXPECT_EQ(box->text(), "Delete this event?");
  EXPECT_EQ(box->style(), TamselAlertStyle::warning);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  ASSERT_EQ(box->buttons().size(), 2u);
  EXPECT_EQ(box->buttons()[0]->title(), "Delete");
  EXPECT_EQ(box->buttons()[0]->variant(), TamselButtonVariant::destructive);
  EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
  EXPECT_EQ(box->buttons()[1]->title(), "Cancel");
  // The flag is still true here, so this render repeats the request.
  delegate->echo();
  EXPECT_EQ(edit->confirmation(), box) << "a later render with the request still on opens no second one";
  EXPECT_EQ(window.widget()->findChildren<TamselAlert*>().size(), 1U);

  // Sent straight to the alert so Escape acts on it rather than on the form behind it.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &escape);
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didCancelDelete"}))
      << "Escape answers Cancel";

  // The flag was cleared by didCancelDelete, so this press opens a new alert.
  edit->deleteButton()->accessiblePress();
  ASSERT_NE(edit->confirmation(), nullptr);
  edit->confirmation()->button("Cancel")->accessiblePress();
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didCancelDelete"}));

  edit->deleteButton()->accessiblePress();
  ASSERT_NE(edit->confirmation(), nullptr);
  edit->confirmation()->button("Delete")->accessiblePress();
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), (std::vector<std::string>{"didTapDelete", "didConfirmDelete"}));
}

// An event that could not be loaded shows no fields: the page says so, announced, and "Try again"
// holds the keyboard, so Return presses it. Save sends nothing and says it again. Once the event
// is back, its fields show and the keyboard goes to the title before the event's text goes in (a
// reader that hears a text change in a field that holds the keyboard by the time it hears it takes
// the field without saying its name).
TEST(EventForms, AFailedLoadIsToldWithTryAgainAndNoFields) {
  // A render carrying loadFailure hides the fields and Delete and shows the failure line with Try
  // again; clearing it brings the event's fields back.
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  ScreenWindow window;
  window.show(edit->form());
  ListeningReader reader;
  const std::string notLoaded = "This event couldn't be loaded, so nothing here can be saved yet.";
  delegate->model.loadFailure = notLoaded;
  delegate->model.loadFailureTold = 1;
  delegate->echo();
  pumpEvents();

  // Kept to check later that the same line hides once the event is back.
  TamselLabel* line = edit->loadFailure().line();
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text().toStdString(), notLoaded);
  EXPECT_FALSE(edit->fields()->isVisible()) << "no empty event is shown";
  EXPECT_FALSE(edit->deleteButton()->isVisible());
  ASSERT_TRUE(edit->loadFailure().tryAgainButton()->isVisible());
  EXPECT_TRUE(pumpEventsUntil([&] { return edit->loadFailure().tryAgainButton()->hasFocus(); }));
  EXPECT_EQ(reader.spoken(), std::vector<QString>{QString::fromStdString(notLoaded)});
  window.save("form-event-not-loaded");

  // Try again holds the keyboard at this point, so Return presses it.
  window.key(Qt::Key_Return);
  pumpEvents();
  EXPECT_EQ(take(delegate->calls), std::vector<std::string>{"didTapTryAgain"});

  // Clears what was heard so far, so the check below counts only what Save causes.
  reader.forget();
  edit->save();
  pumpEvents();
  EXPECT_TRUE(take(delegate->calls).empty()) << "nothing is saved from an event never read";
  EXPECT_EQ(reader.spoken(), std::vector<QString>{QString::fromStdString(notLoaded)}) << "Save says it again";

  QLineEdit* title = edit->fields()->title()->input()->field();
  std::vector<bool> heldWhenFilled;
  // Records, at each change of the title text, whether the title held the keyboard at that moment.
  QObject::connect(title, &QLineEdit::textChanged, title, [&] { heldWhenFilled.push_back(title->hasFocus()); });
  delegate->echo();
  pumpEvents();
  EXPECT_EQ(heldWhenFilled, std::vector<bool>{}) << "a render while nothing is loaded fills nothing";
  // With the failure cleared, the same render fills the title once, and the recorder must show
  // focus was already there.
  delegate->model.loadFailure = std::nullopt;
  delegate->echo();
  pumpEvents();
  EXPECT_EQ(heldWhenFilled, std::vector<bool>{true}) << "the title holds the keyboard before its text goes in";
  EXPECT_FALSE(line->isVisible());
  EXPECT_FALSE(edit->loadFailure().tryAgainButton()->isVisible());
  EXPECT_TRUE(edit->fields()->isVisible());
  EXPECT_TRUE(edit->deleteButton()->isVisible());
  EXPECT_TRUE(pumpEventsUntil([&] { return edit->fields()->title()->input()->field()->hasFocus(); }));
  EXPECT_EQ(edit->fields()->title()->input()->field()->text(), "Dentist");
}

// The core's renders can trail the user's keys. An echo of an earlier value, while a later one is
// on its way, must not put the picker back under the user: every press counts.
TEST(EventForms, QuickStepsAreNotUndoneByTheRendersThatTrailThem) {
  // Three Up presses move 3-5 to 3-8; the render answering the first press, still day 6, arrives
  // while the picker shows 3-7 and must not set it back.
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  ScreenWindow window;
  window.show(edit->form());
  delegate->echo();
  // Renders now queue instead of arriving, so their order against the key presses is chosen by the
  // test.
  delegate->held = true;
  TamselDateTimeField* date = edit->fields()->datePicker();
  ASSERT_EQ(date->date(), QDate(2024, 3, 5));
  date->setFocus();
  // Coming in by the keyboard chooses the whole text a moment later; the day is chosen after that,
  // as a click would.
  pumpEvents();
  date->setCurrentSection(QDateTimeEdit::DaySection);
  // Each call sends one Up press straight to the picker, which steps the chosen day section by
  // one.
  auto up = [date] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(date, &key);
  };
  up();
  up();
  delegate->releaseOne();  // the answer to the first press arrives between the second and third
  EXPECT_EQ(date->date(), QDate(2024, 3, 7));
  up();
  while (!delegate->pending.empty()) delegate->releaseOne();
  EXPECT_EQ(date->date(), QDate(2024, 3, 8)) << "three presses, three days";
  EXPECT_EQ(delegate->model.day, 8);

  // A value the user never sent is the core's own: it is shown.
  delegate->held = false;
  // Nothing was sent for day 20, so the form treats it as the core's value and shows it.
  delegate->model.day = 20;
  delegate->echo();
  EXPECT_EQ(date->date(), QDate(2024, 3, 20));
}

// Dates long past are kept as they are: a form that only changes the title saves the stored date.
TEST(EventForms, AnEarlyDateIsShownAndSentBackUnchanged) {
  // Each date, from the smallest to the largest used here, is rendered, shown unchanged and sent
  // back unchanged by save.
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  auto delegate = std::make_shared<EchoingEditDelegate>();
  delegate->view = edit;
  edit->setDelegate(delegate);
  for (const QDate& day : {QDate(1700, 3, 4), QDate(1, 1, 1), QDate(9999, 12, 31)}) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    delegate->model.year = day.year();
    delegate->model.month = day.month();
    delegate->model.day = day.day();
    delegate->echo();
    EXPECT_EQ(edit->fields()->datePicker()->date(), day);
    // Clears the previous round's save calls so front() below reads this round's first call.
    take(delegate->calls);
    edit->save();
    // Only the first call is checked, since save also sends the time, all-day and save calls after
    // it.
    EXPECT_EQ(take(delegate->calls).front(), "setDate(" + std::to_string(day.year()) + "," +
                                                 std::to_string(day.month()) + "," + std::to_string(day.day()) + ")");
  }
}

// Opening the edit page while the add page is up replaces it in one modal: the title changes and
// only one navigation screen is shown.
TEST_F(CalendarViewTest, EditPageReplacesTheAddPage) {
  auto add = std::make_shared<AddCalendarEventViewHolder>();
  auto edit = std::make_shared<EditCalendarEventViewHolder>();
  holder->showAddEvent(add);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "New event");
  holder->showEditEvent(edit);
  EXPECT_EQ(holder->modal().page()->bar()->titleLabel()->text(), "Edit event");
  EXPECT_EQ(shown<TamselNavScreen>(window.widget()).size(), 1U);
  holder->hideEditEvent();
  // Both hides run, in this order, before the modal is expected to have no page.
  holder->hideAddEvent();
  EXPECT_EQ(holder->modal().page(), nullptr);
}

}  // namespace
}  // namespace pelmora::testing
