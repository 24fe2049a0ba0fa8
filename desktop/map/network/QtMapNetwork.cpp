// The map's network module (see MapNetwork): Qt's network access with a disk cache. Built as a
// library of its own that the program opens when a map first needs the network.

#include "desktop/map/network/MapNetworkEntry.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <unordered_map>
#include <utility>

namespace pelmora {
namespace {

constexpr const char* kTooLarge = "pelmoraTooLarge";

class QtMapNetwork final : public MapNetwork {
 public:
  QtMapNetwork(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner)
      : manager_(new QNetworkAccessManager(owner)) {
    if (cacheDirectory.isEmpty()) return;
    auto* cache = new QNetworkDiskCache(manager_);
    cache->setCacheDirectory(cacheDirectory);
    cache->setMaximumCacheSize(cacheBytes);
    manager_->setCache(cache);
  }

  ~QtMapNetwork() override {
    // Requests still running end unheard; `listener_` goes with this and takes their handlers along.
    for (auto& [id, reply] : running_) end(reply);
    delete manager_.data();
  }

  quint64 get(const MapRequest& sent, std::function<void(const MapAnswer&)> done) override {
    QNetworkRequest request(sent.url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         sent.storedCopyOnly ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromUtf8(sent.userAgent));
    if (!sent.accept.isEmpty()) request.setRawHeader("Accept", sent.accept);
    request.setTransferTimeout(sent.timeoutMs);
    QNetworkReply* reply = manager_->get(request);
    const quint64 id = ++lastId_;
    running_.emplace(id, reply);
    const qint64 maxBytes = sent.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &listener_,
                     [reply, maxBytes](qint64 received, qint64 total) {
                       if (maxBytes > 0 && (received > maxBytes || total > maxBytes)) {
                         reply->setProperty(kTooLarge, true);
                         reply->abort();
                       }
                     });
    QObject::connect(reply, &QNetworkReply::finished, &listener_, [this, id, reply, maxBytes, done = std::move(done)] {
      running_.erase(id);
      reply->deleteLater();
      done(answerOf(reply, maxBytes));
    });
    return id;
  }

  void cancel(quint64 request) override {
    const auto found = running_.find(request);
    if (found == running_.end()) return;
    QPointer<QNetworkReply> reply = found->second;
    running_.erase(found);
    end(reply);
  }

  bool keepsCopies() const override { return manager_ != nullptr && manager_->cache() != nullptr; }

 private:
  // Unheard from here on, and stopped.
  void end(const QPointer<QNetworkReply>& reply) {
    if (reply == nullptr) return;
    QObject::disconnect(reply, nullptr, &listener_, nullptr);
    reply->abort();
    reply->deleteLater();
  }

  static MapAnswer answerOf(QNetworkReply* reply, qint64 maxBytes) {
    MapAnswer answer;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->property(kTooLarge).toBool() || (maxBytes > 0 && reply->bytesAvailable() > maxBytes)) {
      answer.outcome = MapAnswer::Outcome::TooLarge;
      return answer;
    }
    if (reply->error() != QNetworkReply::NoError && status == 0) {
      answer.outcome = MapAnswer::Outcome::Unreachable;
      return answer;
    }
    answer.outcome = MapAnswer::Outcome::Answered;
    answer.status = status;
    if (reply->error() == QNetworkReply::NoError && status == 200) answer.body = reply->readAll();
    return answer;
  }

  QPointer<QNetworkAccessManager> manager_;
  // The context of every handler this network connects: they end with it.
  QObject listener_;
  std::unordered_map<quint64, QPointer<QNetworkReply>> running_;
  quint64 lastId_ = 0;
};

}  // namespace
}  // namespace pelmora

pelmora::MapNetwork* pelmora_map_network_open(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner) {
  return new pelmora::QtMapNetwork(cacheDirectory, cacheBytes, owner);
}
