#pragma once

#include "desktop/map/GeoCoordinate.h"
#include "desktop/map/MapNetwork.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace pelmora {

// One place a search found: what it is called, its address (either may be empty) and where it is.
struct AddressResult final {
  QString name;
  QString address;
  GeoCoordinate coordinate;
};

struct AddressSearchAnswer final {
  enum class Status {
    Found,         // `results` holds at least one place, best first
    NothingFound,  // the search ran and found nothing (or the text was a position off the map)
    NotSetUp,      // the text needs a geocoding service and none is configured
    Failed,        // the service could not be reached or sent something unreadable
  };
  Status status = Status::NothingFound;
  std::vector<AddressResult> results;
  // A sentence for the user when nothing was found; empty when `status` is Found.
  QString message;
};

// Finds places for typed text without ever blocking the window. Text of the form "lat, lon" in
// decimal degrees is read here and answered at once; other text goes to the geocoding service at
// PELMORA_GEOCODER_URL, biased to the region the map shows. Every answer arrives through
// `answered`, after `search` has returned; a new search supersedes the one still running, whose
// answer never arrives.
//
// The service is asked with GET <url>?q=<text>&limit=<n>&bbox=<west>,<south>,<east>,<north>
// (every value percent-encoded) and answers JSON: either a list of results or an object whose
// "results" member is that list. A result has "name", optionally "address", and "lat" and "lon" as
// numbers or numeric strings. The answer is treated as untrusted: its size is capped, results with
// a bad position are skipped, texts are shortened, and a malformed answer is a failure.
class AddressSearch final : public QObject {
  Q_OBJECT

 public:
  explicit AddressSearch(QObject* parent = nullptr);
  // An empty or non-http(s) address means no service is configured.
  explicit AddressSearch(const QString& serviceUrl, QObject* parent = nullptr);
  ~AddressSearch() override;

  bool isConfigured() const { return configured_; }
  bool isSearching() const { return request_ != 0 || localPending_; }

  // Starts a search; text that is empty after trimming is ignored. `near` biases the service.
  void search(const QString& text, const GeoRegion& near);
  void cancel();

  // "lat, lon" in decimal degrees (either sign, spaces allowed around the comma). Positions
  // outside ±90/±180 are read but fail isValidCoordinate.
  static std::optional<GeoCoordinate> parseCoordinate(const QString& text);

  static constexpr qint64 kMaxAnswerBytes = 512 * 1024;
  static constexpr int kMaxResults = 10;
  static constexpr int kMaxTextLength = 300;
  static constexpr int kTimeoutMs = 15'000;

  // What the picker shows when the text needs a service and none is configured.
  static QString notSetUpMessage();

 signals:
  void answered(const pelmora::AddressSearchAnswer& answer);

 private:
  void deliverLater(AddressSearchAnswer answer);
  void answeredBy(const MapAnswer& reply);
  QUrl requestUrl(const QString& text, const GeoRegion& near) const;

  QUrl service_;
  bool configured_ = false;
  std::unique_ptr<MapNetwork> network_;
  quint64 request_ = 0;  // the service's search running, 0 when none
  bool localPending_ = false;
  quint64 generation_ = 0;
};

// Reads a service's answer (see AddressSearch). Nothing when the answer is not of that form.
std::optional<std::vector<AddressResult>> parseAddressResults(const QByteArray& body);

}  // namespace pelmora

Q_DECLARE_METATYPE(pelmora::AddressSearchAnswer)
