#pragma once

// What a screen reader finds in the running program, read over AT-SPI as the reader reads it: the
// accessibility bus of the session, the program's own connection on it (found by its process id),
// and its tree of shown objects. The program starts with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, so Qt
// serves the tree without a reader having asked for it.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pelmora::testing {

// One object of the tree: where it lives, its role, name and description.
struct AccessibleObject {
  QString service;
  QString path;
  quint32 role = 0;
  QString name;
  QString description;
};

class AccessibleTree {
 public:
  // The AT-SPI role numbers the tests look for.
  static constexpr quint32 kNotificationRole = 101;
  static constexpr quint32 kPageTabRole = 37;
  static constexpr quint32 kPageTabListRole = 38;

  AccessibleTree() : bus_(QStringLiteral("pelmora-e2e-a11y")) {
    QString address;
    {
      // A connection of its own to the session bus, closed once it told where the other bus is.
      const QDBusConnection session =
          QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("pelmora-e2e-session"));
      QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.a11y.Bus"), session);
      const QDBusReply<QString> reply = launcher.call(QStringLiteral("GetAddress"));
      if (reply.isValid()) address = reply.value();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("pelmora-e2e-session"));
    if (address.isEmpty()) return;
    bus_ = QDBusConnection::connectToBus(address, QStringLiteral("pelmora-e2e-a11y"));
  }
  ~AccessibleTree() { QDBusConnection::disconnectFromBus(QStringLiteral("pelmora-e2e-a11y")); }
  AccessibleTree(const AccessibleTree&) = delete;
  AccessibleTree& operator=(const AccessibleTree&) = delete;

  bool connected() const { return bus_.isConnected(); }

  // The program's connection on the accessibility bus, once it registered one.
  bool findProgram(qint64 pid) {
    if (!connected()) return false;
    const QDBusReply<QStringList> names = bus_.interface()->registeredServiceNames();
    if (!names.isValid()) return false;
    for (const QString& name : names.value()) {
      if (!name.startsWith(QLatin1Char(':'))) continue;
      const QDBusReply<uint> owner = bus_.interface()->servicePid(name);
      if (owner.isValid() && static_cast<qint64>(owner.value()) == pid) {
        service_ = name;
        return true;
      }
    }
    return false;
  }

  // The shown object that has the keyboard, if any: the innermost one that says so (a field's
  // frame says it too while the field inside it has the keyboard).
  std::optional<AccessibleObject> focused() {
    std::optional<AccessibleObject> found;
    walkShown([&](const AccessibleObject& object, const std::pair<quint32, quint32>& state) {
      if ((state.first & (1U << kFocused)) != 0) found = object;
      return true;
    });
    return found;
  }

  // The shown objects with `role`: where the checks that errors and results reach a reader (an
  // alert or a notification shown) look.
  std::vector<AccessibleObject> shownWithRole(quint32 role) {
    std::vector<AccessibleObject> found;
    walkShown([&](const AccessibleObject& object, const std::pair<quint32, quint32>&) {
      if (object.role == role) found.push_back(object);
      return true;
    });
    return found;
  }

  // Whether a shown object is named `name`, or described so (an icon-only button's words).
  bool showsNamed(const QString& name) {
    bool found = false;
    walkShown([&](const AccessibleObject& object, const std::pair<quint32, quint32>&) {
      found = object.name == name || object.description == name;
      return !found;
    });
    return found;
  }

  // The text an object holds, as a reader reads a field's value; empty when it holds none.
  QString textOf(const AccessibleObject& object) const {
    const QDBusMessage reply =
        call(object.path, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().front().toString();
  }

 private:
  static constexpr int kFocused = 12;
  static constexpr int kShowing = 25;

  QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                    const QList<QVariant>& arguments = {}) const {
    QDBusMessage message = QDBusMessage::createMethodCall(service_, path, interface, method);
    message.setArguments(arguments);
    return bus_.call(message, QDBus::Block, 2000);
  }

  QString text(const QString& path, const char* property) const {
    const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(property)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toString();
  }

  std::pair<quint32, quint32> state(const QString& path) const {
    const QDBusMessage reply = call(path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {0, 0};
    QList<uint> bits;
    reply.arguments().front().value<QDBusArgument>() >> bits;
    return {bits.value(0), bits.value(1)};
  }

  std::vector<QString> children(const QString& path) const {
    const QDBusMessage reply = call(path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
    std::vector<QString> paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return paths;
    const QDBusArgument list = reply.arguments().front().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      QString service;
      QDBusObjectPath child;
      list.beginStructure();
      list >> service >> child;
      list.endStructure();
      paths.push_back(child.path());
    }
    list.endArray();
    return paths;
  }

  quint32 role(const QString& path) const {
    const QDBusMessage reply = call(path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().front().toUInt()
               : 0;
  }

  // Visits every shown object below the application, depth first, until `visit` answers false.
  void walkShown(const std::function<bool(const AccessibleObject&, const std::pair<quint32, quint32>&)>& visit) {
    if (service_.isEmpty()) return;
    std::vector<QString> pending = children(QStringLiteral("/org/a11y/atspi/accessible/root"));
    while (!pending.empty()) {
      const QString path = pending.back();
      pending.pop_back();
      const auto bits = state(path);
      if ((bits.first & (1U << kShowing)) == 0) continue;
      const AccessibleObject object{service_, path, role(path), text(path, "Name"), text(path, "Description")};
      if (!visit(object, bits)) return;
      const std::vector<QString> below = children(path);
      pending.insert(pending.end(), below.rbegin(), below.rend());
    }
  }

  QDBusConnection bus_;
  QString service_;
};

}  // namespace pelmora::testing
