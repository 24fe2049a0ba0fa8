/*
 * Decides from WWW-Authenticate headers whether a 401 is worth a token renewal: each value is
 * split into challenge scheme names, and renewal is invited when any is Bearer or no scheme
 * appears at all.
 */
#include "services/api/BearerChallenge.h"

namespace pelmora {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Challenges and their parameters are both comma-separated; an element is a new challenge unless
// its first word is followed by "=".
std::vector<std::string> challengeSchemes(std::string_view value) {
  std::vector<std::string> schemes;
  std::size_t start = 0;
  bool quoted = false;
  // Running one past the end closes the last element, which no comma follows.
  for (std::size_t i = 0; i <= value.size(); ++i) {
    const bool end = i == value.size();
    // An unescaped quote toggles quoting, so commas inside quoted values split nothing.
    if (!end && value[i] == '"' && (i == 0 || value[i - 1] != '\\')) quoted = !quoted;
    if (!end && (quoted || value[i] != ',')) continue;
    std::string_view element = value.substr(start, i - start);
    start = i + 1;
    std::size_t first = 0;
    while (first < element.size() && isSpace(element[first])) ++first;
    std::size_t wordEnd = first;
    while (wordEnd < element.size() && !isSpace(element[wordEnd]) && element[wordEnd] != '=') ++wordEnd;
    if (wordEnd == first) continue;
    std::size_t next = wordEnd;
    while (next < element.size() && isSpace(element[next])) ++next;
    // In "Bearer realm=x, Basic" the element "realm=x" is a parameter and is skipped.
    if (next < element.size() && element[next] == '=') continue;
    schemes.emplace_back(element.substr(first, wordEnd - first));
  }
  return schemes;
}

bool invitesRenewal(const HttpHeaders& headers) {
  bool anyScheme = false;
  for (const std::string& value : headers.getAll("WWW-Authenticate")) {
    for (const std::string& scheme : challengeSchemes(value)) {
      if (HttpHeaders::namesEqual(scheme, "Bearer")) return true;
      anyScheme = true;
    }
  }
  return !anyScheme;
}

}  // namespace pelmora
