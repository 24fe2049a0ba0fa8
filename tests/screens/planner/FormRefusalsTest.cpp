/*
 * Checks how every form shows a refusal carried by a render's errorMessage: on one announced error
 * line, with the typed text kept. kForms builds each form as an OpenForm, whose render closure
 * repeats the form's first model with only the message changed. The parameterized test shows a
 * refusal, dismisses it by an edit where the form does that itself, clears it with an empty
 * render, and shows it again. A second test checks that changing the date, the time or the all-day
 * switch on either event form also takes the refusal away.
 */
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"
#include "desktop/screens/eventforms/AddCalendarEventViewHolder.h"
#include "desktop/screens/eventforms/EditCalendarEventViewHolder.h"
#include "desktop/screens/groceryforms/AddGroceryItemViewHolder.h"
#include "desktop/screens/groceryforms/EditGroceryItemViewHolder.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/ListeningReader.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace pelmora::testing {
namespace {

// One form page as the tests drive it: its holder, its view, a field the user types into, and a
// render that carries only a refusal (or none).
struct OpenForm {
  // Typed void so one struct can own any holder; it keeps the holder alive while view and field
  // point into it.
  std::shared_ptr<void> holder;
  QWidget* view = nullptr;
  QLineEdit* field = nullptr;
  // Re-renders the form with the given message, or with none for nullopt.
  std::function<void(const std::optional<std::string>&)> render;
};

struct FormCase {
  const char* name;
  std::function<OpenForm()> open;
  // Whether an edit of the field takes the line away in the view itself; the other forms report
  // each change to the core, whose next render has no refusal.
  bool editDismisses;
};
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

// The model is copied into the closure and the lambda is mutable so errorMessage can be set on
// that copy; every other field stays as first given.
template <class Holder, class Model, class Render>
std::function<void(const std::optional<std::string>&)> renderer(std::shared_ptr<Holder> holder, Model model,
                                                                Render render) {
  return [holder, model, render](const std::optional<std::string>& message) mutable {
    model.errorMessage = message;
    ((*holder).*render)(model);
  };
}

// Each open function renders a first model where the form needs one, so the chosen field exists
// and holds its content before typing.
const FormCase kForms[] = {
    {"AddGroceryItem",
     [] {
       auto holder = std::make_shared<AddGroceryItemViewHolder>();
       return OpenForm{holder, holder->form(), holder->fields().name()->input()->field(),
                       renderer(holder, AddGroceryItemViewModel{}, &AddGroceryItemViewHolder::renderAddGroceryItem)};
     },
     true},
    {"EditGroceryItem",
     [] {
       auto holder = std::make_shared<EditGroceryItemViewHolder>();
       // The render gives the form its item before its quantity field is taken.
       holder->renderEditGroceryItem(EditGroceryItemViewModel{"Milk", "2", std::nullopt});
       return OpenForm{holder, holder->form(), holder->fields().quantity()->input()->field(),
                       renderer(holder, EditGroceryItemViewModel{"Milk", "2", std::nullopt},
                                &EditGroceryItemViewHolder::renderEditGroceryItem)};
     },
     true},
    {"AddCalendarEvent",
     [] {
       auto holder = std::make_shared<AddCalendarEventViewHolder>();
       AddCalendarEventViewModel model{2024, 3, 5, 9, 0, false, "Tue, Mar 5 2024", "9:00 AM", std::nullopt};
       holder->renderAddCalendarEvent(model);
       return OpenForm{holder, holder->form(), holder->fields()->title()->input()->field(),
                       renderer(holder, model, &AddCalendarEventViewHolder::renderAddCalendarEvent)};
     },
     true},
    {"EditCalendarEvent",
     [] {
       auto holder = std::make_shared<EditCalendarEventViewHolder>();
       EditCalendarEventViewModel model{"Dentist",         "",        2024,  7,           1, 14, 30, false,
                                        "Mon, Jul 1 2024", "2:30 PM", false, std::nullopt};
       holder->renderEditCalendarEvent(model);
       return OpenForm{holder, holder->form(), holder->fields()->notes()->input()->field(),
                       renderer(holder, model, &EditCalendarEventViewHolder::renderEditCalendarEvent)};
     },
     true},
    {"AddTransaction",
     [] {
       auto holder = std::make_shared<AddTransactionViewHolder>();
       AddTransactionViewModel model;
       model.type = "expense";
       // The amount display begins with a Unicode minus sign, matching an expense.
       model.amountDisplay = "\u2212$1.00";
       // The transaction form's view comes from makeNSView, made before the first render.
       QWidget* view = holder->makeNSView();
       holder->renderAddTransaction(model);
       return OpenForm{holder, view, holder->category()->input()->field(),
                       renderer(holder, model, &AddTransactionViewHolder::renderAddTransaction)};
     },
     false},
};

class FormRefusal : public ::testing::TestWithParam<FormCase> {};

// The refusal shows on the form's one error line, announced, with what was typed kept; an edit (or
// the core's next render) takes it away, and a render for another reason never brings it back.
TEST_P(FormRefusal, ShowsTheReasonKeepsTheTypedTextAndGoesOnAnEdit) {
  const FormCase& c = GetParam();
  OpenForm form = c.open();
  ScreenWindow window;
  window.show(form.view);
  // The field's text is read back after typing, so the later check compares against what the field
  // really holds.
  window.type(form.field, "typed");
  const QString typed = form.field->text();
  const std::string reason =
      "A household can keep at most 1000 items on its list. Remove one you no longer need "
      "to add another.";

  ListeningReader reader;
  // The reason names a list limit on every form alike; only its text matters here.
  form.render(reason);
  auto* line = window.findVisible<TamselLabel>("form.error");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text().toStdString(), reason);
  EXPECT_TRUE(line->isAnnounced());
  EXPECT_EQ(reader.spoken(), std::vector<QString>{QString::fromStdString(reason)}) << "a reader speaks it as it shows";
  EXPECT_EQ(form.field->text(), typed);
  window.save(QString("form-refused-") + c.name);

  // An edit hides the line, and a render with the same reason does not show it again.
  if (c.editDismisses) {
    window.type(form.field, "!");
    EXPECT_EQ(window.findVisible("form.error"), nullptr);
    form.render(reason);
    EXPECT_EQ(window.findVisible("form.error"), nullptr) << "the same refusal rendered again stays away";
  }
  // A render without a message also clears the line, the only way for a form that reports edits to
  // the core.
  form.render(std::nullopt);
  EXPECT_EQ(window.findVisible("form.error"), nullptr);
  reader.forget();
  // After a cleared render the same reason counts as new, so it shows and is spoken again.
  form.render(reason);
  EXPECT_NE(window.findVisible("form.error"), nullptr) << "a new refusal shows again";
  EXPECT_EQ(reader.spoken(), std::vector<QString>{QString::fromStdString(reason)}) << "and is spoken again";
}

INSTANTIATE_TEST_SUITE_P(Forms, FormRefusal, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// On the event forms the date, the time and the all-day switch are fields too: changing any of
// them takes the refusal away, and the core's next render, which still carries it, does not bring
// it back.
TEST(EventFormRefusal, GoesWhenTheDateTheTimeOrTheSwitchChanges) {
  // A named change applied to the event fields; the name labels the trace.
  struct Change {
    const char* name;
    std::function<void(EventFields&)> make;
  };
  const Change changes[] = {
      {"date", [](EventFields& f) { f.datePicker()->setDate(f.datePicker()->date().addDays(1)); }},
      {"time", [](EventFields& f) { f.timePicker()->setTime(f.timePicker()->time().addSecs(3600)); }},
      {"allDay", [](EventFields& f) { f.allDay()->accessiblePress(); }},
  };
  const std::string reason = "Couldn't save the event (500).";
  for (const Change& change : changes) {
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(std::string(change.name) + (edit ? " on the edit form" : " on the add form"));
      // Declared outside the branches so the form built in either branch stays alive after that
      // branch ends.
      std::shared_ptr<void> holder;
      EventFields* fields = nullptr;
      QWidget* view = nullptr;
      std::function<void(const std::optional<std::string>&)> render;
      if (edit) {
        auto form = std::make_shared<EditCalendarEventViewHolder>();
        EditCalendarEventViewModel model{"Dentist",         "",        2024,  7,           1, 14, 30, false,
                                         "Mon, Jul 1 2024", "2:30 PM", false, std::nullopt};
        render = renderer(form, model, &EditCalendarEventViewHolder::renderEditCalendarEvent);
        // Assigns all three at once, taking fields and view from the same form as the holder.
        std::tie(holder, fields, view) = std::tuple(form, form->fields(), form->form());
      } else {
        auto form = std::make_shared<AddCalendarEventViewHolder>();
        AddCalendarEventViewModel model{2024, 3, 5, 9, 0, false, "Tue, Mar 5 2024", "9:00 AM", std::nullopt};
        render = renderer(form, model, &AddCalendarEventViewHolder::renderAddCalendarEvent);
        std::tie(holder, fields, view) = std::tuple(form, form->fields(), form->form());
      }
      ScreenWindow window;
      window.show(view);
      render(reason);
      ASSERT_NE(window.findVisible("form.error"), nullptr);

      change.make(*fields);
      EXPECT_EQ(window.findVisible("form.error"), nullptr);
      // The core's render still carries the reason, yet it must stay hidden after the change.
      render(reason);
      EXPECT_EQ(window.findVisible("form.error"), nullptr) << "the core's render after the change";
    }
  }
}

}  // namespace
}  // namespace pelmora::testing
