#pragma once

#include "desktop/map/AddressSearch.h"
#include "desktop/map/GeoCoordinate.h"
#include "desktop/screens/shared/FormErrorLine.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pelmora {

class MapView;
class SymbolView;
class TamselFormField;
class TamselLabel;
class TamselSearchField;
class TamselSegmentedControl;

// The form for a new saved place: an address search, a name, a radius, and a map with a fixed pin
// at its centre and a circle of the chosen radius around it. The place is wherever the map's
// centre is when the form is saved. A search moves the map to its first result and remembers that
// result's address; a position from a search is checked before the map moves to it. A line under
// the fields tells each search's answer (where the pin is now, or why it did not move), and a
// screen reader speaks it as it appears. A refusal of the
// saved place shows on the form's error line above the fields; the form keeps what was entered.
//
// The address belongs to the place the search found: once the pin leaves it (a drag, a zoom
// around the pointer, the keys), the address goes, and a save keeps the position without it. The
// map is a Tab stop named for what it does, whose description names its keys; each move by a key
// or by the pointer (a drag once it ends, a wheel step) is told on the line too: where the pin is
// now, and the address it left.
class PlacePickerView final : public QWidget {
  Q_OBJECT

 public:
  using Save = std::function<void(const std::string& name, const std::optional<std::string>& address, double latitude,
                                  double longitude, std::int32_t radiusMeters)>;

  explicit PlacePickerView(QWidget* parent = nullptr);

  Save onSave;

  // Reads the form and hands it to onSave; closes and resets nothing.
  void save();

  MapView* map() const { return map_; }
  TamselSearchField* search() const { return search_; }
  TamselFormField* nameField() const { return nameField_; }
  TamselSegmentedControl* radius() const { return radius_; }
  std::int32_t radiusMeters() const { return radiusMeters_; }
  const std::optional<std::string>& pickedAddress() const { return pickedAddress_; }
  // The service's refusal of the place last saved; an edit of the form takes it away.
  FormErrorLine& errorLine() { return error_; }
  // What the line says of the last search's answer; empty while a search runs.
  QString searchMessage() const;

  // The radius segments, by position, in metres.
  static std::int32_t radiusForSegment(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void runSearch();
  void searchAnswered(const AddressSearchAnswer& answer);
  void showMessage(const QString& text);
  void updateCircle();
  void placePin();
  // The map moved: the address goes once the pin has left the place it names.
  void mapMoved();
  void tellMove();

  MapView* map_;
  TamselSearchField* search_;
  TamselFormField* nameField_;
  TamselSegmentedControl* radius_;
  TamselLabel* message_;
  QWidget* frame_ = nullptr;
  SymbolView* pin_;
  AddressSearch* finder_;
  std::int32_t radiusMeters_ = 250;
  std::optional<std::string> pickedAddress_;
  // Where the search put the pin, while the pin is there.
  std::optional<GeoCoordinate> pickedAt_;
  // The address the last move took away, for the line that tells that move.
  std::optional<std::string> leftAddress_;
  FormErrorLine error_;
};

}  // namespace pelmora
