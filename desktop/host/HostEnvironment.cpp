#include "desktop/host/HostEnvironment.h"

#include "desktop/screens/signin/AutoLogin.h"

#include <QStringList>
#include <QString>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace pelmora {

namespace {

struct Captured {
  bool done = false;
  std::optional<EnvironmentSignIn> signIn;
};

Captured& captured() {
  static Captured instance;
  return instance;
}

// Reads and removes a variable. Its text is wiped where it lies first: removing it only drops the
// pointer, and the environment the process started with stays readable in /proc/PID/environ.
std::optional<std::string> take(const char* name) {
  std::optional<std::string> result = HostEnvironment::value(name);
  if (char* text = std::getenv(name)) explicit_bzero(text, std::strlen(text));
  ::unsetenv(name);
  return result;
}

bool isLoopbackHost(const QString& host) {
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
    return true;
  }
  if (host == QLatin1String("::1")) {
    return true;
  }
  // 127.0.0.0/8 in the dotted form QUrl leaves an IPv4 host in.
  const QStringList parts = host.split(QLatin1Char('.'));
  if (parts.size() != 4 || parts.front() != QLatin1String("127")) {
    return false;
  }
  for (const QString& part : parts) {
    bool ok = false;
    const int number = part.toInt(&ok);
    if (!ok || number < 0 || number > 255) {
      return false;
    }
  }
  return true;
}

}  // namespace

void HostEnvironment::captureSecrets() {
  Captured& state = captured();
  if (state.done) {
    return;
  }
  state.done = true;
  // The automatic sign-in reads and removes its own variable; its text is wiped here after.
  // glibc's unsetenv frees nothing, so the pointer stays valid.
  char* autoLogin = std::getenv("PELMORA_AUTOLOGIN");
  std::size_t autoLoginSize = autoLogin ? std::strlen(autoLogin) : 0;
  AutoLogin::captureFromEnvironment();
  if (autoLogin) explicit_bzero(autoLogin, autoLoginSize);
  std::optional<std::string> access = take("PELMORA_ACCESS_TOKEN");
  std::optional<std::string> refresh = take("PELMORA_REFRESH_TOKEN");
  if (!access.has_value() || access->empty()) {
    return;
  }
  state.signIn =
      EnvironmentSignIn{value("PELMORA_EMAIL"), value("PELMORA_USER_ID"), std::move(*access), std::move(refresh)};
}

const std::optional<EnvironmentSignIn>& HostEnvironment::signIn() {
  captureSecrets();
  return captured().signIn;
}

void HostEnvironment::replaceSignIn(std::optional<EnvironmentSignIn> signIn) {
  Captured& state = captured();
  state.done = true;
  state.signIn = std::move(signIn);
}

bool HostEnvironment::isPresent(const char* name) { return std::getenv(name) != nullptr; }

std::optional<std::string> HostEnvironment::value(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) {
    return std::nullopt;
  }
  return std::string(text);
}

ApiBaseUrl resolveApiBaseUrl(const std::optional<std::string>& configured) {
  if (!configured.has_value() || configured->empty()) {
    return ApiBaseUrl{ApiBaseUrl::kBuiltIn, {}};
  }
  const QUrl url(QString::fromStdString(*configured), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  const bool usable =
      url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
      (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host())));
  if (!usable) {
    // The value itself is not repeated: it may carry credentials.
    return ApiBaseUrl{{},
                      "pelmora: PELMORA_API_BASE_URL must be an https:// URL, or an http:// URL to this computer "
                      "(localhost, 127.0.0.1 or [::1]); the sign-in would otherwise travel unencrypted."};
  }
  return ApiBaseUrl{*configured, {}};
}

}  // namespace pelmora
