#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace pelmora::testing {

// Stands in for a screen reader while it lives: every announcement the kit makes reaches this
// listener instead of the platform's bridge, announced views shown included.
class ListeningReader {
 public:
  struct Heard {
    QAccessible::Event type;
    QPointer<QObject> object;
    // For an announced view shown, what it said then.
    QString alert;
    // For a state change, the states that changed.
    QAccessible::State changed;
    // For an event about a part of the object (the segment that took the keyboard), its index.
    int child = -1;
  };

  ListeningReader() {
    heard().clear();
    TamselAccessible::setAnnouncementSink([](QAccessibleEvent& event) {
      Heard h{event.type(), event.object(), {}, {}, event.child()};
      QAccessibleInterface* face = event.accessibleInterface();
      if (event.type() == QAccessible::ObjectShow && face != nullptr &&
          face->role() == TamselAccessible::kAnnouncedRole) {
        h.alert = face->text(QAccessible::Name);
      }
      if (event.type() == QAccessible::StateChanged) {
        h.changed = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
      }
      heard().push_back(h);
    });
  }
  ~ListeningReader() { TamselAccessible::setAnnouncementSink({}); }
  ListeningReader(const ListeningReader&) = delete;
  ListeningReader& operator=(const ListeningReader&) = delete;

  int count(QAccessible::Event type, const QObject* object) const {
    return static_cast<int>(std::count_if(heard().begin(), heard().end(),
                                          [&](const Heard& h) { return h.type == type && h.object == object; }));
  }

  // Everything heard, in order.
  const std::vector<Heard>& all() const { return heard(); }

  // What a reader speaks unasked: the names of announced views shown, in order.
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

// As a screen reader takes a field that holds the keyboard: it notes what is chosen there first,
// then speaks a choice only as a change it is told of after that. Returns what is chosen when it
// is told of a change; empty when it is told of none.
inline QString choiceToldAfterNoting(const ListeningReader& reader, QWidget* field) {
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
  if (text == nullptr) return {};
  const int told = reader.count(QAccessible::TextSelectionChanged, field);
  text->selectionCount();
  QDeadlineTimer deadline(5000);
  while (reader.count(QAccessible::TextSelectionChanged, field) == told && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  if (reader.count(QAccessible::TextSelectionChanged, field) == told) return {};
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  return text->text(start, end);
}

}  // namespace pelmora::testing
