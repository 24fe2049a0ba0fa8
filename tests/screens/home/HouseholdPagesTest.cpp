// The home tab's pages one holder at a time, in a window of their own, against recording delegates.

#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/kit/TamselField.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/map/AddressSearch.h"
#include "desktop/map/MapMarkerSprite.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "desktop/screens/home/HomeScreen.h"
#include "desktop/screens/home/HomeViewHolder.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/JoinFamilyViewHolder.h"
#include "desktop/screens/home/ManagePlacesViewHolder.h"
#include "desktop/screens/home/PlacePickerView.h"
#include "desktop/screens/home/SettingsViewHolder.h"
#include "tests/screens/home/HouseholdRecordingDelegates.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <limits>

namespace pelmora::testing {
namespace {

// Counts only the kit alerts under the test window's widget that are visible, so an answered box
// that still exists but is hidden does not count. The delete test uses it to show that a second
// click on Delete account leaves one question open rather than two.
std::size_t openQuestions(const ScreenWindow& window) {
  std::size_t open = 0;
  for (auto* box : window.widget()->findChildren<TamselAlert*>()) open += box->isVisible() ? 1 : 0;
  return open;
}

// Walks one settings page through the whole delete flow against a recording delegate. It covers
// the question's look and buttons, Cancel by Escape, and confirming by accessible press and by
// Return. It also covers a busy render that asks nothing and a failed render that shows its
// reason. The delegate's count of didConfirmDeleteAccount rises from 0 to 1 and then 2, and only
// when Delete is the answer.
TEST(SettingsPageTest, DeletingAsksInAWindowModalKitAlertAgainAfterEachAnswer) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<SettingsViewHolder, RecordingSettingsDelegate>(window);
  // The idle page: not deleting and no error. Later renders turn the same fields into the busy and
  // failed states without rebuilding the page, which is why the button found once stays usable
  // throughout.
  holder->renderSettings(SettingsViewModel{"ana@example.com", false, std::nullopt});
  EXPECT_EQ(window.find<TamselLabel>("settings.email")->text(), "ana@example.com");

  window.click(window.findVisible("settings.deleteaccount"));
  // The question is read back from the holder, not searched in the window, because it is a window
  // of its own. The holder returns null once it is answered, which the Escape check below depends
  // on.
  TamselAlert* box = holder->deleteQuestion();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Delete your account?");
  EXPECT_EQ(box->informativeText(), "This permanently deletes your account and data.");
  EXPECT_EQ(box->style(), TamselAlertStyle::critical);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  // The order matters: Delete is first and is also the default button, so Return answers Delete.
  // Escape goes to the cancel button, which is looked up by its title.
  ASSERT_EQ(box->buttons().size(), 2u);
  EXPECT_EQ(box->buttons()[0]->title(), "Delete");
  EXPECT_EQ(box->buttons()[0]->variant(), TamselButtonVariant::destructive);
  EXPECT_EQ(box->defaultButton(), box->buttons()[0]);
  EXPECT_EQ(box->cancelButton(), box->button("Cancel"));
  // The question is a window of its own, over the page.
  EXPECT_TRUE(box->grab().save(QDir(PELMORA_SCREENS_PNG_DIR).filePath("screen-settings-delete-question.png")));
  // A second click while the question is still open must not stack another alert; openQuestions
  // sees only visible ones, so exactly 1 proves no new box appeared.
  window.click(window.findVisible("settings.deleteaccount"));
  EXPECT_EQ(openQuestions(window), 1u) << "one question at a time";

  // Escape is sent straight to the alert with sendEvent so it reaches the question's own window.
  // pumpEvents then lets the answer and the closing run before the checks.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &escape);
  pumpEvents();
  EXPECT_EQ(holder->deleteQuestion(), nullptr) << "Escape answers Cancel";
  EXPECT_EQ(delegate->count("didConfirmDeleteAccount"), 0u);

  window.click(window.findVisible("settings.deleteaccount"));
  ASSERT_NE(holder->deleteQuestion(), nullptr);
  // Delete is pressed through its accessible action, as assistive technology would press it. One
  // pump is enough for the delegate to record the confirm.
  holder->deleteQuestion()->button("Delete")->accessiblePress();
  pumpEvents();
  EXPECT_EQ(delegate->count("didConfirmDeleteAccount"), 1u);

  // While the deletion is under way the button says so and asks nothing.
  auto* remove = window.findVisible<TamselButton>("settings.deleteaccount");
  // With the deleting flag set, the button shows a progress title. The click right after must open
  // no question, so a deletion already under way cannot be confirmed a second time.
  holder->renderSettings(SettingsViewModel{"ana@example.com", true, std::nullopt});
  EXPECT_EQ(remove->title(), "Deleting account\u2026");
  window.click(remove);
  EXPECT_EQ(holder->deleteQuestion(), nullptr);
  // A failed deletion is told in the page's error line, the keyboard stays where it was, and the
  // user can try again.
  const std::string reason = "Couldn't delete your account (500). Please try again.";
  // Focus is taken before the failed render so the test can prove that showing the error line does
  // not move the keyboard.
  QWidget* focused = QApplication::focusWidget();
  holder->renderSettings(SettingsViewModel{"ana@example.com", false, reason});
  auto* line = window.findVisible<TamselLabel>("form.error");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text().toStdString(), reason);
  EXPECT_EQ(QApplication::focusWidget(), focused) << "the keyboard stays where it was";
  // The failed render clears the deleting flag, so the title goes back to Delete account and the
  // same button asks again when clicked.
  EXPECT_EQ(remove->title(), "Delete account");
  window.save("settings-delete-failed");
  window.click(remove);
  ASSERT_NE(holder->deleteQuestion(), nullptr) << "asked again after a failed deletion";
  // Return is sent to the question itself. Because Delete is its default button, the confirm count
  // goes from 1 to 2 here.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(holder->deleteQuestion(), &enter);
  pumpEvents();
  EXPECT_EQ(delegate->count("didConfirmDeleteAccount"), 2u) << "Return answers the default, Delete";

  window.click(window.findVisible("settings.signout"));
  EXPECT_EQ(delegate->count("didTapSignOut"), 1u) << "signing out asks nothing";
}

// Household fixture shared by the household tests: u1, Ana, is the owner row with both trailing
// flags true, and u2, Sam, is a plain member. Only amOwner and the optional error vary. Tests that
// need other fields, such as canLeave or isLoading, set them by name on the returned model.
HouseholdViewModel household(bool amOwner, std::optional<std::string> error = std::nullopt) {
  return HouseholdViewModel{"The Sandersons",
                            {{"u1", "Ana", "Owner", true, true}, {"u2", "Sam", "Member", false, false}},
                            amOwner,
                            true,
                            false,
                            std::move(error)};
}

// As owner, Ana sees Remove on Sam's row but not on her own. The rename field keeps the user's
// typing across a render that only adds an error. A non-owner render with a new name then hides
// every owner control at once.
TEST(HouseholdPageTest, OwnersRenameAndRemoveOthersAndTypedTextSurvivesRenders) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<HouseholdViewHolder, RecordingHouseholdDelegate>(window);
  holder->renderHousehold(household(true));
  pumpEvents();

  EXPECT_EQ(window.findVisible("household.remove.u1"), nullptr) << "not on your own row";
  ASSERT_NE(window.findVisible("household.remove.u2"), nullptr);
  EXPECT_EQ(window.findVisible<TamselListRow>("household.member.u1")->subtitle(),
            QString::fromUtf8("Owner \u00B7 You"));
  window.click(window.findVisible("household.remove.u2"));
  EXPECT_EQ(delegate->count("didRemoveMember u2"), 1u);
  window.save("household-owner");

  auto* name = window.findVisible<QLineEdit>("household.name");
  name->clear();
  // The name is typed with a leading and a trailing space on purpose. The recorded delegate call
  // must carry both spaces unchanged, showing that the holder hands the name over without
  // trimming.
  window.type(name, "  Team Ana ");
  // This render carries the same family name as before plus an error. The field must therefore not
  // be reset from the model; only a changed name replaces what is typed.
  holder->renderHousehold(household(true, "Could not rename."));
  EXPECT_EQ(name->text(), "  Team Ana ") << "a render with the same name keeps what is typed";
  window.click(window.findVisible("household.rename"));
  EXPECT_EQ(delegate->count("didRename   Team Ana "), 1u) << "sent exactly as typed";

  // The page's scroll view is found by type. Its last row being a banner shows where the error
  // sits, and the next render without an error must remove that row again.
  auto* scroll = window.widget()->findChild<TamselScroll*>();
  ASSERT_NE(qobject_cast<TamselBanner*>(scroll->rows().back()), nullptr) << "the error is the last row";
  holder->renderHousehold(household(true));
  EXPECT_EQ(window.findVisible("household.error"), nullptr);

  // Starting from the non-owner fixture, renaming and turning off leaving lets one render check
  // the field update and three hidden controls together.
  HouseholdViewModel renamed = household(false);
  renamed.familyName = "Team Ana";
  renamed.canLeave = false;
  holder->renderHousehold(renamed);
  EXPECT_EQ(name->text(), "Team Ana") << "a new name from the service replaces the field";
  EXPECT_EQ(window.findVisible("household.rename"), nullptr);
  EXPECT_EQ(window.findVisible("household.remove.u2"), nullptr);
  EXPECT_EQ(window.findVisible("household.leavefamily"), nullptr);
}

// The answer to a rename is the end of loading and then the name the service kept: the keyboard
// moves to the field only once that name is in it.
TEST(HouseholdPageTest, ARenameMovesTheKeyboardOnceTheSavedNameIsShown) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<HouseholdViewHolder, RecordingHouseholdDelegate>(window);
  holder->renderHousehold(household(true));
  pumpEvents();
  auto* name = window.findVisible<QLineEdit>("household.name");
  name->clear();
  window.type(name, "  Team Ana ");
  // Focus is put on the rename button first so the click leaves the keyboard there. The assertion
  // after the click shows the field does not already hold focus, which the later arrival check
  // needs.
  window.findVisible("household.rename")->setFocus(Qt::TabFocusReason);
  window.click(window.findVisible("household.rename"));
  ASSERT_FALSE(name->hasFocus());

  // What the field held when the keyboard arrived in it.
  std::optional<QString> textOnArrival;
  // Heard for as long as the test runs: the field outlives it a moment (it is released hidden).
  QObject listening;
  // Records the field's text at the moment focus lands on it. The local QObject is the
  // connection's context, so the connection ends with the test and the lambda never touches the
  // destroyed locals.
  QObject::connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget*, QWidget* now) {
    if (now == name) textOnArrival = name->text();
  });
  // Three renders in the order the service answers: loading on, loading off with the old name
  // still in the model, then the saved name. If focus moved on either of the first two, the
  // recorded text would differ from Team Ana and the expectation would fail.
  HouseholdViewModel model = household(true);
  model.isLoading = true;
  holder->renderHousehold(model);
  model.isLoading = false;
  holder->renderHousehold(model);
  model.familyName = "Team Ana";
  holder->renderHousehold(model);
  ASSERT_TRUE(pumpEventsUntil([&] { return textOnArrival.has_value(); }));
  EXPECT_EQ(*textOnArrival, "Team Ana");
}

// The page renders again while the user is on it (the loading render before every answer): the
// keyboard stays on the control it was on, which is still there and still named.
TEST(HouseholdPageTest, TheKeyboardKeepsItsPlaceAcrossRenders) {
  ScreenWindow window;
  // Only focus is checked here, so the holder is shown on its own without a recording delegate.
  auto holder = std::make_shared<HouseholdViewHolder>();
  window.show(holder->makeNSView());
  holder->renderHousehold(household(true));
  pumpEvents();
  // For each of three controls (the invite button, Sam's row and Sam's Remove), the loop sets
  // focus, renders loading, then renders the same household again. The very same widget must still
  // hold focus and be visible afterwards; the QPointer turns a deleted widget into null, so a
  // rebuild fails the first check.
  for (const char* name : {"household.invitesomeone", "household.member.u2", "household.remove.u2"}) {
    QPointer<QWidget> control = window.findVisible(name);
    ASSERT_NE(control, nullptr) << name;
    control->setFocus(Qt::TabFocusReason);
    HouseholdViewModel loading = household(true);
    loading.isLoading = true;
    holder->renderHousehold(loading);
    holder->renderHousehold(household(true));
    pumpEvents();
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(QApplication::focusWidget(), control.data()) << name;
    EXPECT_TRUE(control->isVisible()) << name;
  }
}

// One removal scenario: the starting rows, the id whose Remove is pressed, and the object name
// expected to hold focus afterwards. The name field serves only as the printed test name.
struct RemovalCase {
  const char* name;
  std::vector<HouseholdMemberRow> members;
  std::string removed;
  // The row the keyboard is on once the shorter household is shown.
  const char* lands;
};

// Lets gtest print a case by its name in test names and failures instead of dumping the struct's
// bytes.
void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.name; }

class HouseholdRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

// A member removed from the keyboard: after the loading render and the household without them, the
// keyboard is on the row now in their place, never on its Remove (a second Return would remove a
// second member), and never nowhere.
TEST_P(HouseholdRemovalTest, LeavesTheKeyboardOnTheRowNowInItsPlace) {
  const RemovalCase& c = GetParam();
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<HouseholdViewHolder, RecordingHouseholdDelegate>(window);
  HouseholdViewModel model = household(true);
  model.members = c.members;
  holder->renderHousehold(model);
  pumpEvents();

  QWidget* remove = window.findVisible(QString::fromStdString("household.remove." + c.removed));
  ASSERT_NE(remove, nullptr);
  // Focus is put on Remove and Space is pressed, so the removal comes from the keyboard, the path
  // after which the page must move focus itself.
  remove->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Space);
  ASSERT_EQ(delegate->count("didRemoveMember " + c.removed), 1u);
  model.isLoading = true;
  holder->renderHousehold(model);
  model.isLoading = false;
  // The second render drops the removed member, coming after the loading render, which is the
  // order the test's name describes.
  std::erase_if(model.members, [&](const HouseholdMemberRow& member) { return member.userId == c.removed; });
  holder->renderHousehold(model);
  pumpEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // Object names let each case name its expected row. The visibility check and the accessible-name
  // check rule out focus left on a hidden or unnamed widget.
  EXPECT_EQ(focus->objectName().toStdString(), c.lands);
  EXPECT_TRUE(focus->isVisible());
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
}

// Rows shared by the removal cases. Ana carries the same two true flags as the fixture's owner
// row, so her row has no Remove of its own.
const HouseholdMemberRow kAna{"u1", "Ana", "Owner", true, true};
const HouseholdMemberRow kSam{"u2", "Sam", "Member", false, false};
const HouseholdMemberRow kLee{"u3", "Lee", "Member", false, false};

// Traced cases. Removing Sam from Ana, Sam, Lee brings Lee's row into his place, so focus lands on
// household.member.u3. With Sam first, Ana's row moves up but has no Remove, so focus goes to her
// row itself. Removing Lee, the last row, leaves nothing after it, so focus falls to Sam's row
// before it. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Rows, HouseholdRemovalTest,
    ::testing::Values(RemovalCase{"the_next_member_moves_up", {kAna, kSam, kLee}, "u2", "household.member.u3"},
                      RemovalCase{"the_next_row_has_no_remove", {kSam, kAna, kLee}, "u2", "household.member.u1"},
                      RemovalCase{"the_last_row_goes", {kAna, kSam, kLee}, "u3", "household.member.u2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused removal leaves the rows as they were; a later shorter household (another device
// removed someone) does not move the keyboard.
TEST(HouseholdPageTest, ARefusedRemovalMovesTheKeyboardNowhereLater) {
  ScreenWindow window;
  auto holder = std::make_shared<HouseholdViewHolder>();
  window.show(holder->makeNSView());
  HouseholdViewModel model = household(true);
  model.members.push_back(kLee);
  holder->renderHousehold(model);
  pumpEvents();
  // Space on Sam's Remove starts a removal, but the next render carries an error and still all
  // three members, so the removal counts as refused.
  window.findVisible("household.remove.u2")->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Space);
  model.errorMessage = "Only the owner can remove members.";
  holder->renderHousehold(model);
  model.errorMessage.reset();
  // The user then moves to the invite button, and a later render drops Sam, the member at index 1
  // after Ana. Focus must stay on invite: the refused removal leaves no pending focus move to fire
  // on an unrelated shrink.
  QWidget* invite = window.findVisible("household.invitesomeone");
  invite->setFocus(Qt::TabFocusReason);
  model.members.erase(model.members.begin() + 1);
  holder->renderHousehold(model);
  pumpEvents();
  EXPECT_EQ(QApplication::focusWidget(), invite);
}

// The error label exists hidden from the start, so find is used rather than findVisible. A render
// with an error shows it, and one without hides it again. The typed code keeps its spaces, and
// didAppear counted once shows the renders did not repeat the appearance call.
TEST(JoinPageTest, ShowsAndHidesTheRefusalAndKeepsTheCodeAsTyped) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<JoinFamilyViewHolder, RecordingJoinDelegate>(window);
  auto* error = window.find<TamselLabel>("join.error");
  EXPECT_FALSE(error->isVisible());
  window.type(window.findVisible<QLineEdit>("join.code"), " ab12 ");
  // The third field stays empty here; as the next test shows, it is the question that would open
  // the discard alert.
  holder->renderJoinFamily(JoinFamilyViewModel{false, "That invite code didn't work.", std::nullopt});
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text(), "That invite code didn't work.");
  holder->renderJoinFamily(JoinFamilyViewModel{true, std::nullopt, std::nullopt});
  EXPECT_FALSE(error->isVisible());
  EXPECT_EQ(holder->typedCode(), " ab12 ");
  EXPECT_EQ(delegate->count("didAppear"), 1u);
}

// What the user sees of a question: the window with the question's own window over it.
QImage withQuestion(const ScreenWindow& window, QWidget* question) {
  // The question is a separate window, so window.grab does not contain it. It is painted over the
  // window's image at the difference between the two frames' top-left corners: a window frame at
  // (100, 100) and a question at (260, 180) put the question at (160, 80) in the image.
  QImage image = window.grab();
  QPainter painter(&image);
  const QPoint at = question->frameGeometry().topLeft() - window.widget()->frameGeometry().topLeft();
  painter.drawImage(at, question->grab().toImage());
  return image;
}

// A join that would delete the user's household asks first, in the kit's alert with the keyboard
// on Cancel; each answer goes to the core once, and only a new question asks again.
TEST(JoinPageTest, AsksBeforeDeletingTheHouseholdWithTheKeyboardOnCancel) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<JoinFamilyViewHolder, RecordingJoinDelegate>(window);
  const std::string question =
      "You're the only member of \u201cHome\u201d. Joining another household deletes it with 2 grocery items, 1 "
      "event and its budget. This can't be undone.";
  // Asking model: not busy, no error, and the question text, which the holder shows as the alert's
  // informative text under a title of its own.
  JoinFamilyViewModel asking{false, std::nullopt, question};

  holder->renderJoinFamily(asking);
  pumpEvents();
  TamselAlert* box = holder->discardQuestion();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Delete your household?");
  EXPECT_EQ(box->informativeText().toStdString(), question);
  EXPECT_EQ(box->style(), TamselAlertStyle::critical);
  ASSERT_EQ(box->buttons().size(), 2u);
  EXPECT_EQ(box->buttons()[0]->title(), "Delete and Join");
  EXPECT_EQ(box->cancelButton(), box->button("Cancel"));
  // The wait allows focus to reach Cancel after the alert's window is shown, rather than requiring
  // it at once.
  EXPECT_TRUE(pumpEventsUntil([&] { return QApplication::focusWidget() == box->button("Cancel"); }))
      << "the keyboard starts on the safe answer";
  // Saves the question over the window at three sizes: the minimum, the default, and 1440 by 900.
  // The default size is restored afterwards so the checks that follow run at the usual size.
  for (const auto& [size, name] :
       {std::pair{QSize(ScreenWindow::kMinimumWidth, ScreenWindow::kMinimumHeight), QString("join-question-720x560")},
        std::pair{QSize(ScreenWindow::kWidth, ScreenWindow::kHeight), QString("join-question")},
        std::pair{QSize(1440, 900), QString("join-question-1440x900")}}) {
    window.widget()->resize(size);
    pumpEvents();
    EXPECT_TRUE(writePng(withQuestion(window, box), name));
  }
  window.widget()->resize(ScreenWindow::kWidth, ScreenWindow::kHeight);

  // Rendering the same asking model again must return the same box, not open a second alert; only
  // a render without the question in between counts as a new submit.
  holder->renderJoinFamily(asking);
  pumpEvents();
  EXPECT_EQ(holder->discardQuestion(), box) << "the same question is not asked twice";
  // Return goes to whatever holds focus, which the earlier wait made Cancel. This answers Cancel,
  // recording didDeclineJoin once and no confirm.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &enter);
  pumpEvents();
  EXPECT_EQ(holder->discardQuestion(), nullptr);
  EXPECT_EQ(delegate->count("didDeclineJoin"), 1u) << "Return on the focused Cancel declines";
  EXPECT_EQ(delegate->count("didConfirmJoin"), 0u);

  // The empty model clears the question, so the next asking render opens a fresh alert. That alert
  // is then confirmed by pressing Delete and Join through its accessible action.
  holder->renderJoinFamily(JoinFamilyViewModel{});
  holder->renderJoinFamily(asking);
  pumpEvents();
  ASSERT_NE(holder->discardQuestion(), nullptr) << "asked again after a new submit";
  holder->discardQuestion()->button("Delete and Join")->accessiblePress();
  pumpEvents();
  EXPECT_EQ(delegate->count("didConfirmJoin"), 1u);
}

TEST(PlacesPageTest, TheSignalOpensThePickerOnceAndSavingSendsThePlace) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<ManagePlacesViewHolder, RecordingPlacesDelegate>(window);
  holder->renderManagePlaces(ManagePlacesViewModel{});
  ASSERT_NE(window.findVisible("places.empty"), nullptr);
  window.save("places-empty");

  // Each row reads as id, name, optional address, radius in metres and two more numbers. Home has
  // no address, so its subtitle shows 250 m radius, while School shows its address. Rendering this
  // model opens the picker, so the trailing 1 acts as the signal that opens it.
  ManagePlacesViewModel model{
      {{"p1", "Home", std::nullopt, 250, 1, 2}, {"p2", "School", "1 Rue X", 100, 1, 2}}, false, 1};
  holder->renderManagePlaces(model);
  ASSERT_NE(holder->pickerPage(), nullptr);
  // The QPointer keeps the first picker so the comparison after the repeated render cannot read a
  // deleted widget; a deleted picker would show as null and fail the check.
  QPointer<QWidget> first = holder->pickerPage();
  holder->renderManagePlaces(model);
  EXPECT_EQ(holder->pickerPage(), first.data()) << "the same signal opens nothing new";

  // Clicking the picker's back button closes it without saving, and the place rows under it must
  // be visible again.
  window.click(static_cast<TamselNavScreen*>(holder->pickerPage())->bar()->backButton());
  EXPECT_EQ(holder->pickerPage(), nullptr);
  // Hidden under the picker the render opened, shown again now.
  ASSERT_NE(window.findVisible<TamselListRow>("places.place.p1"), nullptr);
  EXPECT_EQ(window.findVisible<TamselListRow>("places.place.p1")->subtitle(), "250 m radius");
  EXPECT_EQ(window.findVisible<TamselListRow>("places.place.p2")->subtitle(), "1 Rue X");
  // The picker first opened at signal 1. Setting 0 is lower and opens nothing, while 2 is higher
  // than any seen and opens it again, so only a rising signal counts.
  model.beginAddPlaceSignal = 0;
  holder->renderManagePlaces(model);
  EXPECT_EQ(holder->pickerPage(), nullptr) << "a lower signal does nothing";
  model.beginAddPlaceSignal = 2;
  holder->renderManagePlaces(model);
  ASSERT_NE(holder->pickerPage(), nullptr);

  // Save hands the place over; the picker stays until the service kept it. A refusal shows in the
  // picker with what was entered, and goes when the user edits the form.
  QLineEdit* name = holder->pickerPage()->findChild<QLineEdit*>("place.name");
  ASSERT_NE(name, nullptr);
  window.type(name, "Gym");
  window.click(window.findVisible("nav.save"));
  // The recorded call carries the name, a dash for no address, the picker's starting coordinates
  // to six decimals, and the default radius of 250. On failure, the last recorded call is printed
  // to show what was sent instead.
  ASSERT_EQ(delegate->count("didCreatePlace Gym | - | 40.712800 -74.006000 | 250"), 1u)
      << (delegate->calls.empty() ? "" : delegate->calls.back());
  ASSERT_NE(holder->pickerPage(), nullptr);
  // A picker error shows in the picker's own form line and is announced, while the typed name
  // stays. Typing one more letter hides the line without any new render.
  model.pickerErrorMessage = "A household can keep at most 1000 places.";
  holder->renderManagePlaces(model);
  auto* refusal = window.findVisible<TamselLabel>("form.error");
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->text(), "A household can keep at most 1000 places.");
  EXPECT_TRUE(refusal->isAnnounced());
  EXPECT_EQ(name->text(), "Gym");
  window.save("place-picker-refused");
  window.type(name, "s");
  EXPECT_TRUE(holder->pickerPage()->findChild<TamselLabel*>("form.error")->isHidden());
  model.pickerErrorMessage.reset();
  // Only the saved signal closes the picker, so the picker stays open from Save until the service
  // has kept the place.
  model.placeSavedSignal = 1;
  holder->renderManagePlaces(model);
  EXPECT_EQ(holder->pickerPage(), nullptr);

  // A refused deletion shows on the page.
  model.errorMessage = "That place is in use.";
  holder->renderManagePlaces(model);
  ASSERT_NE(window.findVisible<TamselLabel>("form.error"), nullptr);
  EXPECT_EQ(window.findVisible<TamselLabel>("form.error")->text(), "That place is in use.");
  model.errorMessage.reset();
  holder->renderManagePlaces(model);
  EXPECT_EQ(window.findVisible("form.error"), nullptr);

  window.click(window.findVisible("places.delete.p2"));
  EXPECT_EQ(delegate->count("didDeletePlace p2"), 1u);

  // The deletion is refused: the list stays as it was, and a later reload that shrinks it for
  // another reason (another device removed "Home") moves the keyboard to no row.
  model.errorMessage = "That place is in use.";
  holder->renderManagePlaces(model);
  model.places.erase(model.places.begin());
  holder->renderManagePlaces(model);
  // The list is looked up only when no picker is open, so a leftover picker fails the assertion
  // instead of the test finding some other list.
  auto* list = holder->pickerPage() == nullptr ? window.widget()->findChild<TamselList*>() : nullptr;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_FALSE(list->rowWidget(0) != nullptr && list->rowWidget(0)->hasFocus())
      << "the keyboard went to the row now where the refused one was";
}

TEST(PlacePickerTest, SearchFillsTheNameOnceAndBlankNamesFallBack) {
  ScreenWindow window;
  // A bare picker is handed to window.adopt. Its onSave callback is the only outlet, so saved
  // records each save as name, address or a dash, and radius.
  auto* picker = new PlacePickerView();
  std::vector<std::string> saved;
  picker->onSave = [&](const std::string& name, const std::optional<std::string>& address, double, double,
                       std::int32_t radius) {
    saved.push_back(name + "|" + address.value_or("-") + "|" + std::to_string(radius));
  };
  window.adopt(picker);
  // The name is only whitespace and the search only spaces. Return on the blank search picks no
  // address, so the first save records the fallback name New place with no address.
  window.type(picker->nameField()->findChild<QLineEdit*>(), " \t ");
  window.type(picker->search()->field(), "  ");
  window.key(Qt::Key_Return);
  pumpEvents();
  EXPECT_FALSE(picker->pickedAddress().has_value());
  picker->save();
  window.type(picker->search()->field(), "Main Street");
  // Each answer is spoken as it appears, the keyboard still in the search field: why the map did
  // not move, or where the pin is now; the same answer again is spoken again.
  ListeningReader reader;
  // Return is pressed twice, each time waiting for exactly one more spoken line, so two identical
  // answers must both be spoken rather than merged.
  for (int i = 0; i < 2; ++i) {
    window.key(Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == static_cast<std::size_t>(i + 1); }));
  }
  picker->search()->field()->clear();
  // The latitude 91 is above 90: the third spoken line explains the ranges, and the map's centre
  // keeps its starting latitude.
  window.type(picker->search()->field(), "91, 0");
  window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == 3; }));
  EXPECT_NEAR(picker->map()->centerCoordinate().latitude, 40.7128, 1e-6) << "a bad position moves nothing";
  picker->search()->field()->clear();
  // A valid position becomes the picked address as typed. With the name still blank, the second
  // save records that text as both name and address.
  window.type(picker->search()->field(), "48.8566, 2.3522");
  window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return picker->pickedAddress().has_value(); }));
  picker->save();
  EXPECT_EQ(saved, (std::vector<std::string>{"New place|-|250", "48.8566, 2.3522|48.8566, 2.3522|250"}));
  const QString notSetUp = AddressSearch::notSetUpMessage();
  EXPECT_EQ(reader.spoken(),
            (std::vector<QString>{notSetUp, notSetUp,
                                  QString::fromUtf8("That position is off the map: latitude goes from \u221290 to 90 "
                                                    "and longitude from \u2212180 to 180."),
                                  "The pin is at 48.8566, 2.3522."}));
  EXPECT_EQ(picker->searchMessage(), "The pin is at 48.8566, 2.3522.");
  window.save("place-picker-search");

  // The form is used from the keyboard: Tab from the search reaches the name and the radius.
  picker->search()->field()->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), picker->nameField()->findChild<QLineEdit*>());
  window.key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(picker->radius()));
  // One Right step takes the radius from 250 to 500 metres, and the map's circle follows in the
  // same step.
  window.key(Qt::Key_Right);
  EXPECT_EQ(picker->radiusMeters(), 500);
  EXPECT_EQ(picker->map()->circles().front().radiusMeters, 500) << "the circle grows at once";
}

// The pin leaves the searched place by the keys: the address goes with it, each move is told on
// the picker's line, and a save keeps the new position without the old address. A zoom around the
// pin keeps it at the place, and its address.
TEST(PlacePickerTest, APinMovedByKeysLeavesTheSearchedAddressBehind) {
  ScreenWindow window;
  auto* picker = new PlacePickerView();
  std::vector<std::string> saved;
  // Compared after the save with the searched longitude plus a small margin: a Right key must
  // raise the saved longitude, proving the moved position is the one saved.
  double savedLongitude = 0;
  picker->onSave = [&](const std::string& name, const std::optional<std::string>& address, double, double longitude,
                       std::int32_t) {
    saved.push_back(name + "|" + address.value_or("-"));
    savedLongitude = longitude;
  };
  window.adopt(picker);
  window.type(picker->search()->field(), "48.8566, 2.3522");
  window.key(Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return picker->pickedAddress().has_value(); }));

  // Starting on the radius, one Tab must reach the map, making it a keyboard stop. Its accessible
  // name and description are then checked for the arrow-key help.
  picker->radius()->setFocus(Qt::TabFocusReason);
  window.key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(picker->map()))
      << "the map is the stop after the radius";
  QAccessibleInterface* map = QAccessible::queryAccessibleInterface(picker->map());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->text(QAccessible::Name), "Place on the map");
  EXPECT_NE(map->text(QAccessible::Description).indexOf("Arrow keys move the map under the pin"), -1);

  ListeningReader reader;
  // Plus zooms while the pin stays on the searched point, so the address survives. The spoken
  // position uses five decimals, while the address keeps the four that were typed.
  window.key(Qt::Key_Plus);
  ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == 1; }));
  EXPECT_EQ(picker->pickedAddress(), "48.8566, 2.3522") << "a zoom keeps the pin where it was";
  EXPECT_TRUE(reader.spoken().back().startsWith("The pin is at 48.85660, 2.35220, the map "))
      << reader.spoken().back().toStdString();

  // Right moves the map under the pin and clears the address at once, before anything is spoken.
  // The spoken line ends by saying the place lost the address, and the picker's own line holds the
  // same text.
  window.key(Qt::Key_Right);
  EXPECT_EQ(picker->pickedAddress(), std::nullopt);
  ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == 2; }));
  EXPECT_TRUE(reader.spoken().back().endsWith("It left 48.8566, 2.3522: the place keeps no address."))
      << reader.spoken().back().toStdString();
  EXPECT_EQ(picker->searchMessage(), reader.spoken().back());
  // A second move is spoken again, but without It left, because the address was already gone.
  window.key(Qt::Key_Up);
  ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == 3; }));
  EXPECT_EQ(reader.spoken().back().indexOf("It left"), -1) << "the address is told gone once";

  picker->save();
  EXPECT_EQ(saved, (std::vector<std::string>{"New place|-"})) << "no name of its own, and no longer the address";
  EXPECT_GT(savedLongitude, 2.3522 + 1e-4) << "the moved position is what is saved";
}

// The pin leaves the searched place by the pointer (a drag, a wheel step away from the pin): the
// line follows it as it does a key move, so it never names the address a save no longer keeps.
TEST(PlacePickerTest, APinMovedByThePointerIsToldAsAKeyMoveIs) {
  // Each case pairs a name with a function that moves the map by pointer. The loop builds a fresh
  // window and picker for each case, so no state carries from one to the next.
  struct Case {
    const char* name;
    std::function<void(MapView*)> move;
  };
  // Builds a mouse event at a local point with its global position mapped from it. A move gives no
  // button of its own but carries the held buttons, as a real drag does, while press and release
  // name the left button.
  auto send = [](QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
  };
  const Case cases[] = {
      {"a drag",
       [&](MapView* map) {
         // The drag starts at the centre and moves 60 by 20 pixels in two steps before releasing,
         // enough to shift the pin off the searched point.
         const QPointF middle(map->width() / 2.0, map->height() / 2.0);
         send(map, QEvent::MouseButtonPress, middle, Qt::LeftButton);
         send(map, QEvent::MouseMove, middle + QPointF(30, 10), Qt::LeftButton);
         send(map, QEvent::MouseMove, middle + QPointF(60, 20), Qt::LeftButton);
         send(map, QEvent::MouseButtonRelease, middle + QPointF(60, 20), Qt::NoButton);
       }},
      {"a wheel step at a corner",
       [](MapView* map) {
         // One wheel notch (an angle delta of 120) at a corner, away from the pin. Unlike the Plus
         // key, which keeps the address, this step is expected to move the pin off the place.
         const QPointF corner(10, 10);
         QWheelEvent wheel(corner, map->mapToGlobal(corner), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(map, &wheel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenWindow window;
    auto* picker = new PlacePickerView();
    std::vector<std::string> saved;
    picker->onSave = [&](const std::string& name, const std::optional<std::string>& address, double, double,
                         std::int32_t) { saved.push_back(name + "|" + address.value_or("-")); };
    window.adopt(picker);
    window.type(picker->search()->field(), "48.8566, 2.3522");
    window.key(Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return picker->pickedAddress().has_value(); }));
    ASSERT_EQ(picker->searchMessage(), "The pin is at 48.8566, 2.3522.");

    ListeningReader reader;
    c.move(picker->map());
    EXPECT_EQ(picker->pickedAddress(), std::nullopt);
    ASSERT_TRUE(pumpEventsUntil([&] { return reader.spoken().size() == 1; }));
    EXPECT_TRUE(reader.spoken().back().startsWith("The pin is at ")) << reader.spoken().back().toStdString();
    EXPECT_TRUE(reader.spoken().back().endsWith("It left 48.8566, 2.3522: the place keeps no address."))
        << reader.spoken().back().toStdString();
    EXPECT_EQ(picker->searchMessage(), reader.spoken().back());
    picker->save();
    EXPECT_EQ(saved, (std::vector<std::string>{"New place|-"}));
  }
}

// Coordinates given to one member and one place, neither of which may be drawn.
struct BadPositionCase {
  const char* name;
  double latitude;
  double longitude;
};

void PrintTo(const BadPositionCase& c, std::ostream* out) { *out << c.name; }

class FamilyMapBadPositionTest : public ::testing::TestWithParam<BadPositionCase> {};

TEST_P(FamilyMapBadPositionTest, DropsOnlyThatMarker) {
  const BadPositionCase& c = GetParam();
  // Each list holds one good entry and one at the bad position. The good member's glyph S and the
  // good place's pin are what must remain.
  std::vector<HouseholdMember> members{{"m1", "Sam", "S", 48.86, 2.34, ""},
                                       {"m2", "Bad", "B", c.latitude, c.longitude, ""}};
  std::vector<Place> places{{"p1", "Home", std::nullopt, 48.85, 2.35, 150},
                            {"p2", "Bad", std::nullopt, c.latitude, c.longitude, 150}};
  FamilyMapView view;
  view.resize(400, 300);
  // Two updates with the same lists, so a second pass over the same bad data must neither add nor
  // lose markers.
  view.update(members, places);
  view.update(members, places);
  // Two markers remain, the member first and then the place, with one circle of Home's 150 metres.
  // The bad member and the bad place are both dropped.
  ASSERT_EQ(view.map()->markers().size(), 2u);
  EXPECT_EQ(view.map()->markers()[0].glyphText, "S");
  EXPECT_EQ(view.map()->markers()[1].glyphSymbol, "mappin");
  ASSERT_EQ(view.map()->circles().size(), 1u);
  EXPECT_EQ(view.map()->circles()[0].radiusMeters, 150);
}

// People stand above places: a member at home is drawn over the place's pin, not hidden under it.
TEST(FamilyMapTest, MembersAreDrawnAbovePlaces) {
  // A member and a place at the same point. headAt draws a fresh map and samples a pixel left of
  // the glyph, inside the balloon's head at that point.
  const HouseholdMember member{"m1", "Sam", "S", 48.8566, 2.3522, ""};
  const Place place{"p1", "Home", std::nullopt, 48.8566, 2.3522, 20};
  auto headAt = [](const std::vector<HouseholdMember>& members, const std::vector<Place>& places) {
    FamilyMapView view;
    view.resize(400, 300);
    view.show();
    view.update(members, places);
    pumpEvents();
    MapView* map = view.map();
    // The map is painted into a white image rather than grabbed from the screen, so only drawMap's
    // own output is sampled.
    QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    map->drawMap(painter);
    painter.end();
    // Left of the glyph, inside the balloon's round head.
    const QPointF head = map->pointFor({48.8566, 2.3522}) + MapMarkerSprite::headCenterFromTip() + QPointF(-9, 0);
    return image.pixelColor(head.toPoint());
  };
  // Three draws: member only, place only, and both. The place alone must differ at that pixel, and
  // with both shown the colour must match the member alone, so the member is drawn last.
  const QColor memberOnly = headAt({member}, {});
  EXPECT_NE(headAt({}, {place}), memberOnly) << "the two markers look different";
  EXPECT_EQ(headAt({member}, {place}), memberOnly);
}

// Four bad positions: a NaN latitude, an infinite longitude, a latitude past 90, and a longitude
// past -180. Each is printed under its name.
INSTANTIATE_TEST_SUITE_P(Positions, FamilyMapBadPositionTest,
                         ::testing::Values(BadPositionCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), 2},
                                           BadPositionCase{"infinite", 48, std::numeric_limits<double>::infinity()},
                                           BadPositionCase{"latitude_beyond_the_pole", 90.5, 2},
                                           BadPositionCase{"longitude_beyond_the_antimeridian", 48, -180.01}),
                         [](const auto& info) { return std::string(info.param.name); });

// Home model with a fixed email, whose first letter gives the account avatar's initial B, and the
// given permission. All other fields stay at their defaults, so there are no members and no
// activity.
HomeViewModel homeModel(LocationPermissionState permission) {
  HomeViewModel model;
  model.email = "bea@example.com";
  model.locationPermission = permission;
  return model;
}

TEST(HomeScreenTest, PermissionCardsEmptyTextsAndAvatars) {
  ScreenWindow window;
  auto [holder, delegate] = showWithDelegate<HomeViewHolder, RecordingHomeDelegate>(window);
  pumpEvents();
  EXPECT_EQ(delegate->count("didAppear"), 1u);

  // Priming state: with no members and no activity, the household and recent cards are absent, and
  // the budget shows a dash. The quick-action clicks are made only so the final call count can
  // show they send nothing.
  holder->renderHome(homeModel(LocationPermissionState::PRIMING));
  EXPECT_EQ(window.findVisible<TamselLabel>("home.permission.title")->text(), "See your family on the map");
  EXPECT_EQ(window.findVisible<TamselLabel>("home.greeting")->text(), "At your service, sir.");
  EXPECT_EQ(window.findVisible<TamselLabel>("home.summary.budget")->text(), QString::fromUtf8("\u2014"));
  EXPECT_EQ(window.findVisible("home.household"), nullptr);
  EXPECT_EQ(window.findVisible("home.recent"), nullptr);
  EXPECT_EQ(holder->screen()->accountButton()->avatar()->initial(), "B");
  window.click(window.findVisible("home.enableLocation"));
  EXPECT_EQ(delegate->count("enableLocation"), 1u);
  window.click(window.findVisible("home.quick.expense"));
  window.click(window.findVisible("home.quick.checkin"));
  window.save("home-priming");

  HomeViewModel denied = homeModel(LocationPermissionState::DENIED);
  denied.email.clear();
  // Seven members against a count of 7: the label reads 7 but only six avatars are drawn, and the
  // first avatar's initial is N. The cleared email makes the account avatar show a question mark.
  for (int i = 0; i < 7; ++i) denied.members.push_back({"m" + std::to_string(i), "N", "n", 1, 1, ""});
  denied.memberCount = 7;
  denied.activity = {{"calendar", "Dentist", "Mar 5", false}, {"cart.fill", "2 items to buy", "", true}};
  holder->renderHome(denied);
  EXPECT_EQ(window.findVisible<TamselLabel>("home.permission.title")->text(), "Location is off");
  EXPECT_EQ(window.findVisible<TamselLabel>("home.household.count")->text(), "7 in your household");
  EXPECT_EQ(window.findVisible("home.household")->findChildren<TamselAvatar*>().size(), 6u);
  EXPECT_EQ(window.findVisible("home.household")->findChildren<TamselAvatar*>().front()->initial(), "N");
  EXPECT_EQ(window.findVisible("home.recent") != nullptr, true);
  EXPECT_EQ(holder->screen()->accountButton()->avatar()->initial(), "?");
  window.click(window.findVisible("home.openSettings"));
  EXPECT_EQ(delegate->count("didTapOpenSystemSettings"), 1u);
  window.save("home-denied");

  // Granted shows the map and priming hides it. Granted again must bring back the very same
  // FamilyMapView object, not a new one.
  holder->renderHome(homeModel(LocationPermissionState::GRANTED));
  FamilyMapView* map = holder->screen()->mapView();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isVisible());
  holder->renderHome(homeModel(LocationPermissionState::PRIMING));
  EXPECT_FALSE(map->isVisible());
  holder->renderHome(homeModel(LocationPermissionState::GRANTED));
  EXPECT_EQ(holder->screen()->mapView(), map) << "the same map comes back";
  window.click(window.findVisible("map.location.fill"));
  window.click(window.findVisible("map.person.2.fill"));
  EXPECT_EQ(delegate->count("didTapCenterOnMe"), 1u);
  EXPECT_EQ(delegate->count("didTapFitAll"), 1u);
  // Five calls in all: didAppear, enableLocation, didTapOpenSystemSettings, didTapCenterOnMe and
  // didTapFitAll. So the two quick-action clicks recorded nothing.
  EXPECT_EQ(delegate->calls.size(), 5u) << "the quick actions send nothing";
}

// Initials take the first whole character: one outside the basic plane is two UTF-16 units.
TEST(HomeScreenTest, InitialsKeepALetterOutsideTheBasicPlaneWhole) {
  ScreenWindow window;
  auto holder = std::make_shared<HomeViewHolder>();
  window.show(holder->makeNSView());
  // The letter lies outside the basic plane, so UTF-16 stores it as a surrogate pair; the size
  // check of 2 confirms this. Both initials must then carry both units, not a lone half.
  const std::string letter = "\U0001D49C";  // MATHEMATICAL SCRIPT CAPITAL A
  HomeViewModel model = homeModel(LocationPermissionState::DENIED);
  model.email = letter + "na@example.com";
  model.members.push_back({"m1", "Ana", letter + "x", 1, 1, ""});
  holder->renderHome(model);
  const QString whole = QString::fromStdString(letter);
  ASSERT_EQ(whole.size(), 2);
  EXPECT_EQ(holder->screen()->accountButton()->avatar()->initial(), whole);
  EXPECT_EQ(window.findVisible("home.household")->findChildren<TamselAvatar*>().front()->initial(), whole);
}

// On Linux the program's own question is the only place location access is set: "Open Settings"
// runs what the host gave the holder, which asks it again.
TEST(HomeScreenTest, OpenSettingsRunsTheHostsLocationSettings) {
  ScreenWindow window;
  int opened = 0;
  // The third argument is the host's settings action, and the counter shows openSystemSettings
  // runs it exactly once.
  auto [holder, delegate] = showWithDelegate<HomeViewHolder, RecordingHomeDelegate>(window, [&opened] { ++opened; });
  holder->openSystemSettings();
  EXPECT_EQ(opened, 1);
  std::make_shared<HomeViewHolder>()->openSystemSettings();  // without one it does nothing
}

}  // namespace
}  // namespace pelmora::testing
