#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace pelmora {

// A GET the map sends: a tile, or an address search.
struct MapRequest final {
  QUrl url;
  QByteArray userAgent;
  QByteArray accept;  // the Accept header; none when empty
  // Answered from the disk cache alone, with a copy of any age.
  bool storedCopyOnly = false;
  int timeoutMs = 15'000;
  // An answer that grows past this many bytes is cut off and ends as TooLarge.
  qint64 maxBytes = 0;
};

struct MapAnswer final {
  enum class Outcome {
    Answered,     // the server (or the disk cache) answered with `status`
    Unreachable,  // no answer: no connection, a timeout, nothing stored
    TooLarge,     // the answer passed the request's maxBytes
  };
  Outcome outcome = Outcome::Unreachable;
  int status = 0;
  // The answer's body when it came whole with status 200, else empty.
  QByteArray body;

  bool ok() const { return outcome == Outcome::Answered && status == 200; }
};

// The map's way to the network. Qt's network library and what it pulls in (Kerberos, proxy
// discovery) come in a module of their own (see MapNetworkModule), opened when a map first needs the
// network rather than by the dynamic linker before main: a program that shows no tiles and searches
// no address never loads them. The module implements this interface and needs nothing else of the
// program, so the interface is all this header holds.
class MapNetwork {
 public:
  virtual ~MapNetwork() = default;

  // Sends the request; `done` runs once, on this thread after `get` returned, unless the request is
  // cancelled first. The returned number names the request for `cancel`.
  virtual quint64 get(const MapRequest& request, std::function<void(const MapAnswer&)> done) = 0;
  // Aborts the request, whose `done` then never runs; a request already answered is left alone.
  virtual void cancel(quint64 request) = 0;
  // Whether answers are kept on disk, so that a stored copy can stand in when offline.
  virtual bool keepsCopies() const = 0;
};

}  // namespace pelmora
