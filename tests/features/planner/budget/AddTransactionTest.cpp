/*
 * Tests the add-transaction form on its own. A builder over a fake dependency makes the unit: its
 * view comes from a recording factory, its budget service is the real one over the scripted
 * transport, and its clock stands at the fixture's Tuesday noon. Each test drives the form through
 * the view's weakly held delegate and runs queued work with settle(). It then checks the recorded
 * renders, the request lines the transport received and the listener calls in the shared log.
 * SetUp attaches the form, so the activation render is already recorded when a test body starts;
 * tests that count later renders take it first.
 */
#include "features/planner/addtransaction/AddTransactionBuilder.h"
#include "features/planner/addtransaction/AddTransactionInteractor.h"

#include "ribs/ActiveHelpers.h"
#include "services/budget/BudgetService.h"
#include "tests/features/planner/PlannerTestSupport.h"
#include "tests/features/planner/budget/BudgetFakes.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Hands the unit the service and clock the fixture made, plus a view factory that tests reach
// through the public member to find the views it created.
class FakeAddTransactionDependency final : public AddTransactionDependency {
 public:
  FakeAddTransactionDependency(std::shared_ptr<BudgetServiceInterface> service, std::shared_ptr<const Clock> clock)
      : service_(std::move(service)), clock_(std::move(clock)) {}
  std::shared_ptr<AddTransactionViewFactory> addTransactionViewFactory() const override { return factory; }
  std::shared_ptr<BudgetServiceInterface> budgetService() const override { return service_; }
  std::shared_ptr<const Clock> clock() const override { return clock_; }

  // Public so tests can read views.at(0) or views.back(); a rebuilt form adds a view here, which
  // is why the incomplete-form test reads the newest one.
  std::shared_ptr<FakeAddTransactionViewFactory> factory = std::make_shared<FakeAddTransactionViewFactory>();

 private:
  std::shared_ptr<BudgetServiceInterface> service_;
  std::shared_ptr<const Clock> clock_;
};

// Writes "didAdd" and "didCancel" into the log the tests compare, ignoring the interactable it is
// passed.
class RecordingTransactionListener final : public AddTransactionListener {
 public:
  explicit RecordingTransactionListener(CallLog log) : log_(std::move(log)) {}
  void didAddTransaction(std::shared_ptr<AddTransactionInteractable>) override { log_->push_back("didAdd"); }
  void didCancelAddTransaction(std::shared_ptr<AddTransactionInteractable>) override { log_->push_back("didCancel"); }

 private:
  CallLog log_;
};

// The body of a successful save's answer; the tests here check the request sent and the listener
// call, not the parsed reply.
const std::string kCreated = transactionJson("t1", 1234, "expense", "Food", std::nullopt, "2024-03-05");

// The form on its own over the budget service and the scripted transport, attached at once.
class AddTransactionTest : public PlannerTest {
 public:
  void SetUp() override {
    router = AddTransactionBuilder(dependency).build(listener);
    mount(*router);
  }
  // Tests may detach and reset the router themselves, hence the null check; the settle then runs
  // whatever the detach queued before the fixture goes away.
  void TearDown() override {
    if (router) unmount(*router);
    settle();
  }

  // The first view the factory made, the one SetUp's build attached.
  FakeAddTransactionView& view() { return *dependency->factory->views.at(0); }
  std::shared_ptr<AddTransactionViewDelegate> delegate() { return view().requireDelegate(); }
  // Amount 12.34, category " Food ", merchant "  ": ready to save.
  void fillIn() {
    // Digits 1, 2, 3, 4 enter 1234 cents. The untrimmed category and all-blank merchant let later
    // tests check that renders keep texts as typed, while the save request trims them and leaves
    // the blank merchant out. Taking the renders at the end leaves only what follows for a test to
    // count.
    for (int digit : {1, 2, 3, 4}) delegate()->appendDigit(digit);
    delegate()->setCategory(" Food ");
    delegate()->setMerchant("  ");
    view().renders.take();
  }

  // Members are initialised in declaration order: the service and the base's clock exist before
  // the dependency takes them.
  std::shared_ptr<BudgetServiceInterface> service = std::make_shared<BudgetService>(api);
  std::shared_ptr<FakeAddTransactionDependency> dependency =
      std::make_shared<FakeAddTransactionDependency>(service, clock);
  // Must precede the listener, which copies the log pointer at construction.
  CallLog log = makeCallLog();
  std::shared_ptr<RecordingTransactionListener> listener = std::make_shared<RecordingTransactionListener>(log);
  std::shared_ptr<AddTransactionRouting> router;
};

// The activation render: an expense of zero cents shown with a minus sign, dated the test clock's
// day, with no category yet.
TEST_F(AddTransactionTest, ActivationRendersTheEmptyFormOnToday) {
  AddTransactionViewModel expected;
  expected.type = "expense";
  expected.amountDisplay = "\u2212$0.00";
  expected.occurredOn = "2024-03-05";
  expected.occurredOnLabel = "Tue, Mar 5 2024";
  expected.occurredYear = 2024;
  expected.occurredMonth = 3;
  expected.occurredDay = 5;
  EXPECT_EQ(view().renders.take(), std::vector<AddTransactionViewModel>{expected});
}

// The display is checked only when renders is above zero, so rows of ignored keys leave it empty.
struct KeypadCase {
  const char* name;
  // Digits, "Z" for the double zero, "D" for delete, "x" for the digit 10, "n" for the digit -1.
  const char* keys;
  const char* display;
  std::size_t renders;  // ignored keys render nothing
};
void PrintTo(const KeypadCase& c, std::ostream* out) { *out << c.name; }

class KeypadTest : public AddTransactionTest, public ::testing::WithParamInterface<KeypadCase> {};

TEST_P(KeypadTest, TypesWholeCentsUpToTheMaximum) {
  // Drops the activation render so the count covers key presses only.
  view().renders.take();
  for (const char* key = GetParam().keys; *key; ++key) {
    switch (*key) {
      case 'Z':
        delegate()->appendDoubleZero();
        break;
      case 'D':
        delegate()->deleteDigit();
        break;
      case 'x':
        delegate()->appendDigit(10);
        break;
      case 'n':
        delegate()->appendDigit(-1);
        break;
      default:
        // Any other character is a digit, its character code minus '0'.
        delegate()->appendDigit(*key - '0');
    }
  }
  // A key that changes nothing may still render: a 0 on zero and a delete on zero each render
  // once, while a double zero on zero and digits outside 0 to 9 render nothing.
  EXPECT_EQ(view().renders.count(), GetParam().renders);
  if (GetParam().renders > 0) {
    EXPECT_EQ(view().renders.last().amountDisplay, GetParam().display);
  }
}

// Amounts are whole cents, capped at 100000000 ($1,000,000.00). In "100000001", eight keys reach
// 10000000 and the ninth would pass the cap, so it is ignored and eight renders remain. In
// "2000000Z", the double zero would give 200000000, so the amount is held at the cap and that key
// still renders. At the cap, a double zero renders again, giving ten renders for "100000000Z".
INSTANTIATE_TEST_SUITE_P(
    Table, KeypadTest,
    ::testing::Values(
        KeypadCase{"Digits", "1234", "\u2212$12.34", 4}, KeypadCase{"ZeroOnZeroStaysZero", "0", "\u2212$0.00", 1},
        KeypadCase{"DoubleZeroOnZeroIsIgnored", "Z", "", 0}, KeypadCase{"DoubleZeroMultiplies", "5Z", "\u2212$5.00", 2},
        KeypadCase{"DeleteDropsTheLastDigit", "1234D", "\u2212$1.23", 5},
        KeypadCase{"DeleteOnZero", "D", "\u2212$0.00", 1}, KeypadCase{"DigitsOutsideTheKeypadAreIgnored", "xn", "", 0},
        KeypadCase{"Maximum", "100000000", "\u2212$1,000,000.00", 9},
        KeypadCase{"NoDigitBeyondTheMaximum", "1000000009", "\u2212$1,000,000.00", 9},
        KeypadCase{"OneTakesZeroButNotOneMore", "100000001", "\u2212$100,000.00", 8},
        KeypadCase{"OneTakesAZeroAtTheEnd", "1000000001", "\u2212$1,000,000.00", 9},
        KeypadCase{"DoubleZeroUpToTheMaximum", "1000000Z", "\u2212$1,000,000.00", 8},
        KeypadCase{"DoubleZeroHeldAtTheMaximum", "2000000Z", "\u2212$1,000,000.00", 8},
        // 99999999 × 100 is beyond 32 bits; held at the maximum all the same.
        KeypadCase{"DoubleZeroNearTheMaximum", "99999999Z", "\u2212$1,000,000.00", 9},
        KeypadCase{"DoubleZeroOnTheMaximum", "100000000Z", "\u2212$1,000,000.00", 10}),
    CaseName());

// Renders keep texts as typed, untrimmed. Income turns the sign to plus. After fillIn has taken
// its renders, the three edits make three renders and the invalid date a fourth.
TEST_F(AddTransactionTest, TypeDatesAndTextsRenderAsStored) {
  fillIn();
  delegate()->setType("income");
  delegate()->setDate(2024, 2, 29);
  delegate()->setNote(" lunch ");

  const AddTransactionViewModel& model = view().renders.last();
  EXPECT_EQ(model.amountDisplay, "+$12.34");
  EXPECT_EQ(model.category, " Food ");
  EXPECT_EQ(model.merchant, "  ");
  EXPECT_EQ(model.note, " lunch ");
  EXPECT_EQ(model.occurredOn, "2024-02-29");
  EXPECT_EQ(model.occurredOnLabel, "Thu, Feb 29 2024");
  EXPECT_EQ((std::vector<int>{model.occurredYear, model.occurredMonth, model.occurredDay}),
            (std::vector<int>{2024, 2, 29}));
  EXPECT_TRUE(model.canSave);

  // Month 13 makes no date: the label falls back to the year-month-day text, and the year field is
  // 0.
  delegate()->setDate(2024, 13, 1);
  EXPECT_EQ(view().renders.last().occurredOnLabel, "2024-13-01");
  EXPECT_EQ(view().renders.last().occurredYear, 0);
  EXPECT_EQ(view().renders.count(), 4u);
}

// The body keeps the field order amountCents, type, category, occurredOn, with " Food " trimmed;
// the blank merchant and unset note are left out. After success only the saving render is
// recorded, with saving disabled while the request is out.
TEST_F(AddTransactionTest, SaveSendsTrimmedTextsAndLeavesBlankOnesOut) {
  fillIn();
  transport().respond(201, kCreated);

  delegate()->save();
  settle();

  EXPECT_EQ(requests(), std::vector<std::string>{R"(POST /transactions {"amountCents":1234,"type":"expense",)"
                                                 R"("category":"Food","occurredOn":"2024-03-05"})"});
  EXPECT_EQ(*log, std::vector<std::string>{"didAdd"});
  auto renders = view().renders.take();
  ASSERT_EQ(renders.size(), 1u);
  EXPECT_TRUE(renders[0].isSaving);
  EXPECT_FALSE(renders[0].canSave);
}

// A 200 counts as success just as 201 does. A non-blank merchant goes out trimmed between category
// and occurredOn, and the note goes last.
TEST_F(AddTransactionTest, SaveSendsMerchantAndNoteWhenGiven) {
  fillIn();
  delegate()->setMerchant(" Deli ");
  delegate()->setNote("lunch");
  transport().respond(200, kCreated);

  delegate()->save();
  settle();

  EXPECT_EQ(requests(), std::vector<std::string>{R"(POST /transactions {"amountCents":1234,"type":"expense",)"
                                                 R"("category":"Food","merchant":"Deli","occurredOn":"2024-03-05",)"
                                                 R"("note":"lunch"})"});
}

TEST_F(AddTransactionTest, IncompleteFormsCannotSave) {
  struct Case {
    const char* name;
    std::function<void(AddTransactionViewDelegate&)> change;
    const char* said;
  };
  // Tabs and spaces alone count as a blank category; the case with no edits names both missing
  // values in one text.
  const Case cases[] = {
      {"NoAmount", [](auto& form) { form.setCategory("Food"); }, "Enter an amount."},
      {"BlankCategory",
       [](auto& form) {
         form.appendDigit(5);
         form.setCategory("  \t");
       },
       "Enter a category."},
      {"Neither", [](auto&) {}, "Enter an amount and a category."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh form, so the previous one is detached and a new one built and
    // attached. Its view is the factory's newest, hence back() rather than the fixture's view().
    unmount(*router);
    router = AddTransactionBuilder(dependency).build(listener);
    mount(*router);
    auto& view = *dependency->factory->views.back();
    c.change(*view.requireDelegate());
    EXPECT_FALSE(view.renders.last().canSave);
    view.requireDelegate()->save();
    settle();
    // The refused Save says what is missing, and the next edit takes the line away.
    EXPECT_EQ(view.renders.last().errorMessage, std::optional<std::string>(c.said));
    EXPECT_FALSE(view.renders.last().isSaving);
    view.requireDelegate()->setNote("n");
    EXPECT_EQ(view.renders.last().errorMessage, std::nullopt);
  }
  // Across all three cases nothing reached the transport and the listener heard nothing.
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(log->empty());
}

TEST_F(AddTransactionTest, ADoubleClickSendsOneSave) {
  fillIn();
  // hold() leaves the answer pending, so the second save arrives while the first is in flight; it
  // sends nothing and renders nothing, leaving one request and the single saving render.
  auto answer = transport().hold();

  delegate()->save();
  delegate()->save();
  settle();

  EXPECT_EQ(requests().size(), 1u);
  EXPECT_EQ(view().renders.count(), 1u);
  // Resolving the held answer only now brings the one didAdd.
  answer->resolve(HttpResponse(201, {}, kCreated));
  settle();
  EXPECT_EQ(*log, std::vector<std::string>{"didAdd"});
}

struct SaveFailureCase {
  const char* name;
  std::function<void(ScriptedTransport&)> answer;
  const char* message;
};
void PrintTo(const SaveFailureCase& c, std::ostream* out) { *out << c.name; }

class SaveFailureTest : public AddTransactionTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, ShowsTheTextKeepsTheValuesAndAllowsAnotherTry) {
  fillIn();
  GetParam().answer(transport());

  delegate()->save();
  settle();

  // Each failing answer yields exactly two renders, saving then failed. The failed one keeps the
  // amount and the untrimmed category and allows saving again, while the listener stays silent.
  auto renders = view().renders.take();
  ASSERT_EQ(renders.size(), 2u);
  const AddTransactionViewModel& failed = renders[1];
  EXPECT_EQ(failed.errorMessage, GetParam().message);
  EXPECT_FALSE(failed.isSaving);
  EXPECT_TRUE(failed.canSave);
  EXPECT_EQ(failed.amountDisplay, "\u2212$12.34");
  EXPECT_EQ(failed.category, " Food ");
  EXPECT_TRUE(log->empty());

  // The next change clears the text; a second save goes out.
  delegate()->setNote("again");
  EXPECT_EQ(view().renders.last().errorMessage, std::nullopt);
  // The retry, answered 201, is the second request overall and the only one that reaches the
  // listener.
  transport().respond(201, kCreated);
  delegate()->save();
  settle();
  EXPECT_EQ(requests().size(), 2u);
  EXPECT_EQ(*log, std::vector<std::string>{"didAdd"});
}

// The shown text depends on the failure. A bare 400 puts its status in the fallback text, while a
// 400 whose body has an error field shows that field. 401 and 422 have texts of their own, a
// transport failure asks to check the connection, and an exception with an empty message falls
// back to the generic text.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailureTest,
    ::testing::Values(SaveFailureCase{"Refused", [](ScriptedTransport& t) { t.respond(400); },
                                      "Couldn't save the transaction (400)."},
                      SaveFailureCase{"RefusalTheServiceExplained",
                                      [](ScriptedTransport& t) {
                                        t.respond(400, R"({"error":"The request body has too many keys."})");
                                      },
                                      "The request body has too many keys."},
                      SaveFailureCase{"SessionExpired", [](ScriptedTransport& t) { t.respond(401); },
                                      "Your session expired. Please sign in again."},
                      SaveFailureCase{"Unprocessable", [](ScriptedTransport& t) { t.respond(422); },
                                      "Please check the details and try again."},
                      SaveFailureCase{"TransportFailure", [](ScriptedTransport& t) { t.failTransport(); },
                                      "Couldn't reach the server. Check your connection and try again."},
                      SaveFailureCase{
                          "FailureWithoutText",
                          [](ScriptedTransport& t) { t.fail(std::make_exception_ptr(std::runtime_error(""))); },
                          "Couldn't save the transaction."}),
    CaseName());

TEST_F(AddTransactionTest, CancelTellsTheListenerAndSendsNothing) {
  fillIn();

  // The listener hears of the cancel straight away, without a settle.
  delegate()->didTapCancel();

  EXPECT_EQ(*log, std::vector<std::string>{"didCancel"});
  EXPECT_TRUE(requests().empty());
}

TEST_F(AddTransactionTest, DetachingDuringASaveEndsItWithoutACallback) {
  fillIn();
  // The save is in flight on a held answer when the form is detached and released.
  auto answer = transport().hold();
  delegate()->save();
  settle();

  unmount(*router);
  router.reset();
  settle();
  answer->resolve(HttpResponse(201, {}, kCreated));
  settle();

  // The detach marked the held answer cancelled, so resolving it afterwards reaches neither the
  // listener nor the view; the only render is the saving one from before the detach.
  EXPECT_TRUE(answer->wasCancelled());
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(view().renders.count(), 1u);
}

}  // namespace
}  // namespace pelmora::testing
