#include "desktop/screens/home/PlacePickerView.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselSegmentedControl.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "desktop/screens/home/MapFrame.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelmora {
namespace {

// Where the map opens: the desktop knows no position of its own.
constexpr GeoRegion kStartRegion{{40.7128, -74.006}, 0.05, 0.05};
constexpr double kResultSpan = 0.01;
// How far the pin may be from the place a search found and still be at it: a zoom around the
// middle, or a float's rounding, keeps it there; any move a person makes takes it farther.
constexpr double kAtPlaceMeters = 10;
constexpr double kEarthRadiusMeters = 6371000;
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180; }

// Great-circle distance; ample for telling a few metres from a move.
double metersBetween(const GeoCoordinate& a, const GeoCoordinate& b) {
  const double dLat = radians(b.latitude - a.latitude);
  const double dLon = radians(b.longitude - a.longitude);
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(a.latitude)) *
                                                                 std::cos(radians(b.latitude)) * std::sin(dLon / 2) *
                                                                 std::sin(dLon / 2);
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

// "40.75800, −73.98550": the form a search takes back.
QString positionText(const GeoCoordinate& at) {
  return QStringLiteral("%1, %2").arg(at.latitude, 0, 'f', 5).arg(at.longitude, 0, 'f', 5);
}

// "1.2 km" or "350 m": how wide the map's view is on the ground.
QString widthText(const GeoRegion& region) {
  const double meters =
      region.longitudeDelta * kPi / 180 * kEarthRadiusMeters * std::cos(radians(region.center.latitude));
  if (meters >= 1000) return QStringLiteral("%1 km").arg(meters / 1000, 0, 'f', meters >= 10000 ? 0 : 1);
  return QStringLiteral("%1 m").arg(std::max(1.0, std::round(meters)), 0, 'f', 0);
}

QString trimmedOfBlanks(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
  while (start < end && blank(text[start])) ++start;
  while (end > start && blank(text[end - 1])) --end;
  return text.mid(start, end - start);
}

QWidget* labeledRow(const QString& title, QWidget* control) {
  auto* row = new QWidget();
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* label = new TamselLabel(title, TamselFont::system(14), Tamsel::inkSoft());
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(label, 0, Qt::AlignVCenter);
  // The control takes the rest of the row.
  layout->addWidget(control, 1, Qt::AlignVCenter);
  return row;
}

}  // namespace

std::int32_t PlacePickerView::radiusForSegment(int index) {
  static constexpr std::int32_t kRadii[] = {100, 250, 500};
  return kRadii[std::clamp(index, 0, 2)];
}

PlacePickerView::PlacePickerView(QWidget* parent)
    : QWidget(parent),
      map_(new MapView()),
      search_(new TamselSearchField("Search an address")),
      nameField_(new TamselFormField("Name", "e.g. Home, School", QString())),
      radius_(new TamselSegmentedControl({"100 m", "250 m", "500 m"}, 1)),
      // The keyboard stays in the search field: a reader hears each answer as it appears.
      message_(TamselLabel::announced(QString(), TamselFont::system(12), Tamsel::muted(), Qt::AlignLeft, true)),
      pin_(new SymbolView("mappin", SymbolStyle{30, QFont::DemiBold, Tamsel::link()})),
      finder_(new AddressSearch(this)) {
  setObjectName("placePicker");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Tamsel::alt());
  setPalette(palette);

  search_->field()->setObjectName("place.search");
  nameField_->input()->field()->setObjectName("place.name");
  radius_->setObjectName("place.radius");
  message_->setObjectName("place.message");
  message_->hide();
  map_->setObjectName("place.map");
  map_->setAccessibleName("Place on the map");
  map_->setAccessibleDescription(
      "The pin in the middle marks the place. Arrow keys move the map under the pin; plus and minus zoom in "
      "and out.");
  pin_->setAccessibleName("Place location");
  pin_->setAttribute(Qt::WA_TransparentForMouseEvents);

  QPointer<PlacePickerView> self(this);
  radius_->setOnChange([self](int index) {
    if (!self) return;
    self->radiusMeters_ = radiusForSegment(index);
    self->updateCircle();
    self->error_.dismiss();
  });
  connect(search_->field(), &QLineEdit::returnPressed, this, &PlacePickerView::runSearch);
  connect(finder_, &AddressSearch::answered, this, &PlacePickerView::searchAnswered);
  connect(map_, &MapView::regionChanged, this, &PlacePickerView::mapMoved);
  // A move by the keys or the pointer is told alike: where the pin is now, and the address it left.
  connect(map_, &MapView::movedByKey, this, &PlacePickerView::tellMove);
  connect(map_, &MapView::movedByPointer, this, &PlacePickerView::tellMove);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  error_.watch(search_->field());
  error_.watch(nameField_->input()->field());
  column->addWidget(error_.label());
  column->addWidget(search_);
  column->addWidget(nameField_);
  column->addWidget(labeledRow("Radius", radius_));
  column->addWidget(message_);
  column->addSpacing(14 - 12);
  column->addWidget(map_, 1);

  frame_ = new MapFrame(map_);
  pin_->setParent(map_);
  map_->installEventFilter(this);
  search_->installEventFilter(this);
  map_->setRegion(kStartRegion);
  updateCircle();
}

QString PlacePickerView::searchMessage() const { return message_->isVisibleTo(this) ? message_->text() : QString(); }

bool PlacePickerView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == map_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placePin();
  // Return in the search field runs the search (its line edit's returnPressed) and goes no further:
  // the page's own Return is "Save", which would close the picker before the answer came.
  if (watched == search_ && event->type() == QEvent::KeyPress &&
      TamselFocus::isReturn(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void PlacePickerView::placePin() {
  frame_->setGeometry(map_->rect());
  frame_->raise();
  // The pin's tip, at the bottom of its square, marks the map's centre.
  const QSize size = pin_->sizeHint();
  pin_->setGeometry((map_->width() - size.width()) / 2, map_->height() / 2 - size.height(), size.width(),
                    size.height());
  pin_->raise();
}

void PlacePickerView::mapMoved() {
  updateCircle();
  if (!pickedAt_ || metersBetween(*pickedAt_, map_->centerCoordinate()) <= kAtPlaceMeters) return;
  pickedAt_.reset();
  leftAddress_ = std::exchange(pickedAddress_, std::nullopt);
}

void PlacePickerView::tellMove() {
  QString text = QStringLiteral("The pin is at %1, the map %2 across.")
                     .arg(positionText(map_->centerCoordinate()), widthText(map_->region()));
  if (leftAddress_) {
    text += QStringLiteral(" It left %1: the place keeps no address.").arg(QString::fromStdString(*leftAddress_));
  }
  leftAddress_.reset();
  showMessage(text);
}

void PlacePickerView::updateCircle() {
  map_->setCircles({FamilyMapView::placeCircle(map_->centerCoordinate(), radiusMeters_)});
}

void PlacePickerView::runSearch() {
  const QString text = trimmedOfBlanks(search_->field()->text());
  if (text.isEmpty()) return;
  // Hidden until the answer: the same answer again is spoken again as it appears.
  message_->hide();
  finder_->search(text, map_->region());
}

void PlacePickerView::searchAnswered(const AddressSearchAnswer& answer) {
  const AddressResult* first = answer.results.empty() ? nullptr : &answer.results.front();
  if (answer.status != AddressSearchAnswer::Status::Found || first == nullptr ||
      !isValidCoordinate(first->coordinate)) {
    showMessage(answer.message);
    return;
  }
  // The map moves without a sound: the line says where the pin is now.
  showMessage(QStringLiteral("The pin is at %1.").arg(first->address.isEmpty() ? first->name : first->address));
  map_->setRegion(GeoRegion{first->coordinate, kResultSpan, kResultSpan});
  pickedAddress_ = first->address.isEmpty() ? std::nullopt : std::optional(first->address.toStdString());
  pickedAt_ = first->coordinate;
  leftAddress_.reset();
  QLineEdit* name = nameField_->input()->field();
  if (name->text().isEmpty() && !first->name.isEmpty()) name->setText(first->name);
}

void PlacePickerView::showMessage(const QString& text) {
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

void PlacePickerView::save() {
  const GeoCoordinate center = map_->centerCoordinate();
  std::string name = trimmedOfBlanks(nameField_->input()->field()->text()).toStdString();
  if (name.empty()) name = pickedAddress_.value_or("New place");
  if (onSave) onSave(name, pickedAddress_, center.latitude, center.longitude, radiusMeters_);
}

}  // namespace pelmora
