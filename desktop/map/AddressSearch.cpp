/*
 * Turns typed text into places by one of two paths, both ending in the answered signal. Coordinate
 * text is answered locally through a zero-delay timer. Other text goes as a GET through
 * MapNetwork, and its reply is read by parseAddressResults. search always calls cancel first:
 * cancel raises generation_, so queued local answers drop themselves, and it cancels the running
 * request, so only the latest search can answer.
 */
#include "desktop/map/AddressSearch.h"

#include "desktop/map/MapNetworkModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pelmora {

namespace {

constexpr int kRequestedResults = 5;

// Non-strings become empty; strings are trimmed and cut to kMaxTextLength.
QString textOf(const QJsonValue& value) {
  return value.isString() ? value.toString().trimmed().left(AddressSearch::kMaxTextLength) : QString();
}

// A number or a numeric string is accepted; anything else gives nothing, and the result is
// skipped.
std::optional<double> numberOf(const QJsonValue& value) {
  if (value.isDouble()) {
    return value.toDouble();
  }
  if (value.isString()) {
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok) {
      return number;
    }
  }
  return std::nullopt;
}

QString degrees(double value) { return QString::number(value, 'f', 6); }

// The region's bounds, each within the globe; the service reads them as a preference, not a limit.
QString viewbox(const GeoRegion& region) {
  // The box is clipped at the globe's edges, not wrapped: centre longitude 170 with delta 30 gives
  // west 155 and east 180.
  const double halfLat = std::abs(region.latitudeDelta) / 2;
  const double halfLon = std::min(180.0, std::abs(region.longitudeDelta) / 2);
  const double west = std::max(-180.0, region.center.longitude - halfLon);
  const double east = std::min(180.0, region.center.longitude + halfLon);
  const double south = std::max(-90.0, region.center.latitude - halfLat);
  const double north = std::min(90.0, region.center.latitude + halfLat);
  return degrees(west) + u',' + degrees(south) + u',' + degrees(east) + u',' + degrees(north);
}

// Percent-encodes every reserved character, '&' and '+' included.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

AddressSearch::AddressSearch(QObject* parent)
    : AddressSearch(qEnvironmentVariable("PELMORA_GEOCODER_URL").trimmed(), parent) {}

AddressSearch::AddressSearch(const QString& serviceUrl, QObject* parent) : QObject(parent), service_(serviceUrl) {
  qRegisterMetaType<AddressSearchAnswer>();
  const QString scheme = service_.scheme().toLower();
  // Search is on only for a valid http or https address with a host.
  configured_ = service_.isValid() && !service_.host().isEmpty() &&
                (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
  if (configured_) {
    // No disk cache: every search asks the service.
    network_ = openMapNetwork({}, 0, this);
    // If no network can be opened, search stays off.
    configured_ = network_ != nullptr;
  } else if (!serviceUrl.isEmpty()) {
    qWarning("address search: the geocoding address is not an http or https address; search is off");
  }
}

AddressSearch::~AddressSearch() { cancel(); }

QString AddressSearch::notSetUpMessage() { return tr("Address search is not set up. Move the map to place the pin."); }

std::optional<GeoCoordinate> AddressSearch::parseCoordinate(const QString& text) {
  // An optional sign, one to three integer digits and an optional fraction on each side: "52.5,
  // 13.4" matches, while "1e3, 2" does not; "200, 10" matches but later fails isValidCoordinate.
  static const QRegularExpression pattern(
      QStringLiteral(R"(^\s*([+-]?\d{1,3}(?:\.\d+)?)\s*,\s*([+-]?\d{1,3}(?:\.\d+)?)\s*$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) {
    return std::nullopt;
  }
  return GeoCoordinate{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

void AddressSearch::search(const QString& text, const GeoRegion& near) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    return;
  }
  // Cancelling before either path means an earlier search can never answer after this one.
  cancel();
  if (const auto coordinate = parseCoordinate(trimmed)) {
    AddressSearchAnswer answer;
    if (isValidCoordinate(*coordinate)) {
      answer.status = AddressSearchAnswer::Status::Found;
      // Ten significant digits keep the typed precision without trailing zeros.
      const QString address = QString::number(coordinate->latitude, 'g', 10) + QStringLiteral(", ") +
                              QString::number(coordinate->longitude, 'g', 10);
      answer.results.push_back({QString(), address, *coordinate});
    } else {
      answer.status = AddressSearchAnswer::Status::NothingFound;
      answer.message =
          tr("That position is off the map: latitude goes from \u221290 to 90 and "
             "longitude from \u2212180 to 180.");
    }
    // Delivery waits for the event loop, so the answer arrives only after search has returned.
    deliverLater(std::move(answer));
    return;
  }
  if (!configured_) {
    deliverLater({AddressSearchAnswer::Status::NotSetUp, {}, notSetUpMessage()});
    return;
  }
  MapRequest request;
  request.url = requestUrl(trimmed, near);
  request.userAgent = "Pelmora address search";
  request.accept = "application/json";
  request.timeoutMs = kTimeoutMs;
  request.maxBytes = kMaxAnswerBytes;
  // The network goes with this search and its answers with it.
  request_ = network_->get(request, [this](const MapAnswer& answer) { answeredBy(answer); });
}

QUrl AddressSearch::requestUrl(const QString& text, const GeoRegion& near) const {
  // Built by hand so every reserved character of the text, '+' and '&' included, is encoded.
  QString query = service_.query(QUrl::FullyEncoded);
  if (!query.isEmpty()) {
    query += u'&';
  }
  query += QStringLiteral("q=") + encoded(text) + QStringLiteral("&limit=") + QString::number(kRequestedResults);
  // The bias is added only when the centre is valid and both deltas are finite.
  if (isValidCoordinate(near.center) && std::isfinite(near.latitudeDelta) && std::isfinite(near.longitudeDelta)) {
    query += QStringLiteral("&bbox=") + encoded(viewbox(near));
  }
  QUrl url = service_;
  url.setQuery(query, QUrl::StrictMode);
  return url;
}

void AddressSearch::cancel() {
  // Raising the generation makes any queued local answer see a mismatch and drop itself.
  ++generation_;
  localPending_ = false;
  if (request_ != 0) {
    network_->cancel(request_);
    request_ = 0;
  }
}

void AddressSearch::deliverLater(AddressSearchAnswer answer) {
  localPending_ = true;
  const quint64 generation = generation_;
  // The timer is tied to this object, so Qt drops the call if the search is destroyed first; the
  // captured generation drops it if a newer search or a cancel came in between.
  QTimer::singleShot(0, this, [this, generation, answer = std::move(answer)] {
    if (generation != generation_) {
      return;
    }
    localPending_ = false;
    emit answered(answer);
  });
}

void AddressSearch::answeredBy(const MapAnswer& reply) {
  // The id is cleared before emitting, so isSearching is already false in the receivers.
  request_ = 0;
  AddressSearchAnswer answer;
  answer.status = AddressSearchAnswer::Status::Failed;
  // The too-large case is checked first, so it gets its own message rather than the generic
  // unreachable one.
  if (reply.outcome == MapAnswer::Outcome::TooLarge) {
    answer.message = tr("The address search sent an answer too large to read.");
  } else if (!reply.ok()) {
    answer.message = tr("The address search could not be reached. Try again later.");
  } else if (const auto results = parseAddressResults(reply.body); !results) {
    answer.message = tr("The address search sent an answer that could not be read.");
  } else if (results->empty()) {
    answer.status = AddressSearchAnswer::Status::NothingFound;
    answer.message = tr("No places found.");
  } else {
    answer.status = AddressSearchAnswer::Status::Found;
    answer.results = *results;
  }
  emit answered(answer);
}

std::optional<std::vector<AddressResult>> parseAddressResults(const QByteArray& body) {
  // The size is checked here too, so the cap also holds for callers that pass a body directly.
  if (body.size() > AddressSearch::kMaxAnswerBytes) {
    return std::nullopt;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError) {
    return std::nullopt;
  }
  QJsonArray list;
  if (document.isArray()) {
    list = document.array();
  } else if (document.isObject() && document.object().value(QStringLiteral("results")).isArray()) {
    list = document.object().value(QStringLiteral("results")).toArray();
  } else {
    return std::nullopt;
  }
  std::vector<AddressResult> results;
  for (const QJsonValue& item : list) {
    // The count limits valid results kept, not items read, so skipped entries do not use up the
    // limit.
    if (int(results.size()) == AddressSearch::kMaxResults) {
      break;
    }
    // A non-object item becomes an empty object, has no position and is skipped below.
    const QJsonObject object = item.toObject();
    const auto lat = numberOf(object.value(QStringLiteral("lat")));
    const auto lon = numberOf(object.value(QStringLiteral("lon")));
    if (!lat || !lon || !isValidCoordinate({*lat, *lon})) {
      continue;
    }
    results.push_back({textOf(object.value(QStringLiteral("name"))), textOf(object.value(QStringLiteral("address"))),
                       GeoCoordinate{*lat, *lon}});
  }
  return results;
}

}  // namespace pelmora
