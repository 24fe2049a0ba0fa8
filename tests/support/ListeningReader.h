#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QAccessible>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <vector>

namespace pelmora::testing {

// Stands in for a screen reader while it lives: every announcement the kit makes reaches this
// listener instead of the platform's bridge, alerts shown included.
class ListeningReader {
 public:
  struct Heard {
    QAccessible::Event type;
    QPointer<QObject> object;
    // For an alert shown, what it said then.
    QString alert;
  };

  ListeningReader() {
    heard().clear();
    TamselAccessible::setAnnouncementSink([](QAccessibleEvent& event) {
      QString alert;
      QAccessibleInterface* face = event.accessibleInterface();
      if (event.type() == QAccessible::ObjectShow && face != nullptr && face->role() == QAccessible::AlertMessage) {
        alert = face->text(QAccessible::Name);
      }
      heard().push_back({event.type(), event.object(), alert});
    });
  }
  ~ListeningReader() { TamselAccessible::setAnnouncementSink({}); }
  ListeningReader(const ListeningReader&) = delete;
  ListeningReader& operator=(const ListeningReader&) = delete;

  int count(QAccessible::Event type, const QObject* object) const {
    return static_cast<int>(std::count_if(heard().begin(), heard().end(),
                                          [&](const Heard& h) { return h.type == type && h.object == object; }));
  }

  // What a reader speaks unasked: the names of alerts shown, in order.
  std::vector<QString> spoken() const {
    std::vector<QString> texts;
    for (const Heard& h : heard()) {
      if (!h.alert.isEmpty()) texts.push_back(h.alert);
    }
    return texts;
  }

  void forget() { heard().clear(); }

 private:
  static std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
  }
};

}  // namespace pelmora::testing
