#include "desktop/screens/addtransaction/AddTransactionViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/screens/shared/ActionHint.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace pelmora {

namespace {

constexpr int kKeyHeight = 44;
constexpr int kColumns = 3;
const char* const kKeys[4][kColumns] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"00", "0", "\u232b"}};

std::string typed(TamselFormField* field) { return field->input()->field()->text().toStdString(); }

const QString kDeleteKey = QStringLiteral("\u232b");

// The keyboard's way to the keypad from anywhere on the page: the keys no control used (a text
// field takes its own digits, the date field its parts) come up to the page, and there press the
// keypad's keys. Digits press their key and Backspace "⌫". The keypad enters cents and has no
// decimal key, so the decimal point is taken and dropped: "12.50" typed in full gives $12.50.
// Watched first on the form, it moves to the page that shows the form once it is shown, so the
// page's own buttons (Cancel, Save) pass digits on to it as well.
class KeypadKeys final : public QObject {
 public:
  KeypadKeys(QWidget* form, std::function<void(const QString&)> press)
      : QObject(form), form_(form), press_(std::move(press)) {
    form->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == form_ && event->type() == QEvent::Show) watchPage();
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
    if (key->key() == Qt::Key_Backspace) {
      press_(kDeleteKey);
    } else if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
      press_(text);
    } else if (text != QStringLiteral(".") && text != QStringLiteral(",")) {
      return false;
    }
    key->accept();
    return true;
  }

 private:
  void watchPage() {
    QWidget* page = form_;
    for (QWidget* up = form_->parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (qobject_cast<TamselNavScreen*>(up) != nullptr) {
        page = up;
        break;
      }
    }
    if (page != page_) page->installEventFilter(this);
    page_ = page;
  }

  QWidget* form_;
  QWidget* page_ = nullptr;
  std::function<void(const QString&)> press_;
};

// The keypad is one Tab stop: Tab enters on the key last used, the arrows move between keys as
// they lie on the grid, Space and Return press the key.
class KeypadFocus final : public QObject {
 public:
  KeypadFocus(QObject* parent, std::vector<QWidget*> keys, int columns)
      : QObject(parent), keys_(std::move(keys)), columns_(columns) {
    for (QWidget* key : keys_) {
      key->installEventFilter(this);
      key->setFocusPolicy(Qt::NoFocus);
    }
    keys_.front()->setFocusPolicy(Qt::StrongFocus);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto at = std::find(keys_.begin(), keys_.end(), watched);
    const int step = this->step(static_cast<QKeyEvent*>(event));
    if (at == keys_.end() || step == 0) return false;
    const int from = static_cast<int>(at - keys_.begin());
    const int to = from + step;
    const bool sameRow = std::abs(step) != 1 || to / columns_ == from / columns_;
    if (to >= 0 && to < static_cast<int>(keys_.size()) && sameRow) moveTo(keys_[static_cast<std::size_t>(to)]);
    return true;
  }

 private:
  int step(const QKeyEvent* key) const {
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return 0;
    switch (key->key()) {
      case Qt::Key_Left:
        return -1;
      case Qt::Key_Right:
        return 1;
      case Qt::Key_Up:
        return -columns_;
      case Qt::Key_Down:
        return columns_;
      default:
        return 0;
    }
  }

  void moveTo(QWidget* key) {
    for (QWidget* other : keys_) other->setFocusPolicy(other == key ? Qt::StrongFocus : Qt::NoFocus);
    // An arrow moves the keyboard as Tab does, so the ring shows.
    TamselFocus::moveByKey(key);
  }

  std::vector<QWidget*> keys_;
  int columns_;
};

}  // namespace

AddTransactionViewHolder::AddTransactionViewHolder()
    : delegate_(std::make_shared<WeakListener<AddTransactionViewDelegate>>()) {
  amount_.get([] {
    // Every key changes it; a reader hears the amount each key leads to.
    auto* amount = TamselLabel::announced(QStringLiteral("\u2212$0.00"), TamselFont::monospacedDigits(40, QFont::Bold),
                                          Tamsel::ink(), Qt::AlignHCenter);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAccessibleDescription(QStringLiteral("Amount"));
    return amount;
  });
  typeSeg_.get([] { return new TamselSegmentedControl({QStringLiteral("Outflow"), QStringLiteral("Inflow")}, 0); });
  category_.get([] { return new TamselFormField(QStringLiteral("Category"), QStringLiteral("e.g. Groceries"), {}); });
  merchant_.get([] { return new TamselFormField(QStringLiteral("Merchant (optional)"), {}, {}); });
  note_.get([] { return new TamselFormField(QStringLiteral("Note (optional)"), {}, {}); });
  datePicker_.get([] {
    auto* picker = new TamselDateTimeField(TamselDateTimeKind::date);
    picker->setDate(QDate::currentDate());
    // A transaction has happened: a date typed without its year is the last such day, not one to come.
    picker->setYearLeftOut(YearLeftOut::behind);
    picker->setObjectName(QStringLiteral("Date"));
    picker->setAccessibleName(QStringLiteral("Date"));
    return picker;
  });
  // The callbacks hold the delegate's box weakly: they do nothing once the holder is gone.
  std::weak_ptr<WeakListener<AddTransactionViewDelegate>> box = delegate_;
  typeSeg_.peek()->setOnChange([box](int index) {
    if (auto live = box.lock()) live->forward(&AddTransactionViewDelegate::setType, index == 0 ? "expense" : "income");
  });
  TamselDateTimeField* picker = datePicker_.peek();
  error_.watchReading(picker);
  QObject::connect(picker, &QDateTimeEdit::dateChanged, picker, [box, picker] {
    if (auto live = box.lock()) sendDate(*live, picker->date());
  });
}

void AddTransactionViewHolder::renderAddTransaction(const AddTransactionViewModel& viewModel) {
  const bool income = viewModel.type == "income";
  TamselLabel* label = amount();
  label->setText(QString::fromStdString(viewModel.amountDisplay));
  label->setTextColor(income ? Tamsel::good() : Tamsel::ink());
  TamselSegmentedControl* segments = typeSwitch();
  const int wanted = income ? 1 : 0;
  if (segments->selection() != wanted && wanted < segments->segments().size()) {
    segments->setSelection(wanted);
    segments->update();
  }
  // Every field reports its changes to the core, whose render then has no refusal.
  error_.render(viewModel.errorMessage);
}

QWidget* AddTransactionViewHolder::makeNSView() {
  QWidget* view = content();
  postDidAppear(shared_from_this());
  return view;
}

QWidget* AddTransactionViewHolder::content() {
  return content_.get([this] {
    QWidget* form =
        modalForm({error_.label(), typeSwitch(), amount(), keypad(), category(), merchant(), dateRow(), note()});
    std::weak_ptr<AddTransactionViewHolder> weak = weak_from_this();
    new KeypadKeys(form, [weak](const QString& key) {
      if (auto self = weak.lock()) self->tapKey(key);
    });
    // The page opens on the type switch, where typed digits go to the keypad at once.
    form->setFocusProxy(typeSwitch());
    return form;
  });
}

QWidget* AddTransactionViewHolder::keypad() {
  auto* pad = new QWidget;
  auto* column = new QVBoxLayout(pad);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  std::weak_ptr<AddTransactionViewHolder> weak = weak_from_this();
  std::vector<QWidget*> buttons;
  for (const auto& keys : kKeys) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    for (const char* key : keys) {
      const QString title = QString::fromUtf8(key);
      auto* button = new TamselButton(title, TamselButtonVariant::secondary, TamselSize::large, true, [weak, title] {
        if (auto self = weak.lock()) {
          self->tapKey(title);
        }
      });
      button->setFixedHeight(kKeyHeight);
      button->setObjectName(QStringLiteral("key.") + title);
      if (title == kDeleteKey) describeAction(button, QStringLiteral("Delete last digit"));
      buttons.push_back(button);
      line->addWidget(button, 1);
    }
    column->addLayout(line, 1);
  }
  new KeypadFocus(pad, std::move(buttons), kColumns);
  return pad;
}

QWidget* AddTransactionViewHolder::dateRow() {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(new TamselLabel(QStringLiteral("Date"), TamselFont::system(14), Tamsel::inkSoft()), 0,
                  Qt::AlignVCenter);
  line->addWidget(datePicker(), 0, Qt::AlignVCenter);
  line->addStretch(1);
  return row;
}

void AddTransactionViewHolder::tapKey(const QString& key) {
  const QString before = amount()->text();
  if (!sendKey(key)) return;
  // A key the core takes brings a new amount, which its label speaks. A key it cannot take (a
  // digit past what a transaction holds, a 0 or ⌫ at nothing) leaves the amount as it was: that is
  // said too, or the key would seem lost.
  if (amount()->text() != before) return;
  const bool grows = key != kDeleteKey;
  const bool nothing = !before.contains(QRegularExpression(QStringLiteral("[1-9]")));
  QWidget* page = content_.peek() != nullptr ? content_.peek() : amount();
  TamselLabel::speak(page,
                     grows && !nothing ? before + QStringLiteral(". No more digits fit in a transaction.") : before);
}

bool AddTransactionViewHolder::sendKey(const QString& key) {
  if (!delegate_->get()) return false;
  if (key == kDeleteKey) {
    delegate_->forward(&AddTransactionViewDelegate::deleteDigit);
    return true;
  }
  if (key == QStringLiteral("00")) {
    delegate_->forward(&AddTransactionViewDelegate::appendDoubleZero);
    return true;
  }
  bool isNumber = false;
  const int digit = key.toInt(&isNumber);
  if (!isNumber) return false;
  delegate_->forward(&AddTransactionViewDelegate::appendDigit, digit);
  return true;
}

void AddTransactionViewHolder::sendDate(const WeakListener<AddTransactionViewDelegate>& delegate, const QDate& date) {
  delegate.forward(&AddTransactionViewDelegate::setDate, date.year(), date.month(), date.day());
}

void AddTransactionViewHolder::save() {
  // A date that cannot be read is corrected first: nothing else is saved in its place.
  if (error_.stopsOnUnread({datePicker()})) return;
  // Each step asks for the delegate afresh: one of them may have closed the form.
  delegate_->forward(&AddTransactionViewDelegate::setCategory, typed(category()));
  delegate_->forward(&AddTransactionViewDelegate::setMerchant, typed(merchant()));
  delegate_->forward(&AddTransactionViewDelegate::setNote, typed(note()));
  sendDate(*delegate_, datePicker()->date());
  delegate_->forward(&AddTransactionViewDelegate::save);
}

void AddTransactionViewHolder::cancel() { delegate_->forward(&AddTransactionViewDelegate::didTapCancel); }

}  // namespace pelmora
