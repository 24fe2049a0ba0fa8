/*
 * Runs the item details page while it is attached. On activation it shows the item, has the router
 * add both tabs, shows the selected tab and starts a background insights computation in the active
 * scope. The computation steps on the background pool and writes progress lines through an
 * InsightsOutput. It ends with a completed line, or, when the scope is cancelled, with a cancelled
 * line before the cancellation travels on. Two helpers format what it writes: a UTF-8 length in
 * UTF-16 units and a double in a fixed text form.
 */
#include "features/planner/details/DetailsInteractor.h"

#include "platform/async/CancellationError.h"
#include "platform/async/Delay.h"
#include "platform/async/ThreadPool.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <mutex>

namespace pelmora {

InsightsOutput standardOutputLines() {
  return [](const std::string& line) {
    // One mutex for every copy of this lambda, so lines from the main thread and the pool never
    // interleave.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cout << line << '\n' << std::flush;
  };
}

std::int64_t utf16Length(const std::string& text) {
  std::int64_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    // Example: "é" (two bytes) counts 1, and a four-byte emoji counts 2, as a surrogate pair.
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences lie beyond the basic plane
  }
  return units;
}

std::string shortestDoubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char buffer[64];
  double magnitude = std::fabs(value);
  // Between 0.001 and ten million the plain form is used; to_chars with no precision gives the
  // shortest digits that read back to the same double.
  if (magnitude >= 1e-3 && magnitude < 1e7) {
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, written.ptr);  // "1.2345e+07"
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  int exponent = 0;
  // Skips a '+' but keeps a '-', so "1e+07" gives 7 and "1.5e-04" gives -4, and the results are
  // "1.0E7" and "1.5E-4".
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  return mantissa + "E" + std::to_string(exponent);
}

DetailsInteractor::DetailsInteractor(std::shared_ptr<DetailsPresentable> presenter, Item item, InsightsOutput output)
    : PresentableInteractor(std::move(presenter)), item_(std::move(item)), output_(std::move(output)) {}

void DetailsInteractor::didBecomeActive() {
  presenter()->presentItem(item_);
  if (auto router = this->router()) router->routeToOverview(item_);
  if (auto router = this->router()) router->routeToPerformance(item_);
  presenter()->presentSelectedTab(selected_);
  // The id and the length go in by value, so the task holds nothing of the interactor or its item.
  activeScope().launch(insights(item_.id, utf16Length(item_.value), output_, backgroundPool()));
}

void DetailsInteractor::close() {
  forward(&DetailsListener::didCompleteDetails, std::static_pointer_cast<DetailsInteractor>(shared_from_this()));
}

void DetailsInteractor::openTab(DetailTabKind kind) {
  // Picking the tab that is already shown presents nothing.
  if (kind == selected_) return;
  selected_ = kind;
  presenter()->presentSelectedTab(kind);
}

Task<void> DetailsInteractor::insights(std::string id, std::int64_t length, InsightsOutput output,
                                       Executor& background) {
  const std::string prefix = "[Details " + id + "] insights: ";
  output(prefix + "started");
  double score = 0;
  try {
    auto steps = insightSteps(prefix, length, output, background);
    // With a value of length 3 the steps add 3, 6, … up to 120, so the score is 820 × 3 = 2460 and
    // the line ends "(score=2460.0)".
    score = co_await std::move(steps);
    // Detached while the last step came back: no completed line then.
    co_await ensureActive();
  } catch (const CancellationError&) {
    output(prefix + "cancelled (RIB detached)");
    throw;
  }
  output(prefix + "completed (score=" + shortestDoubleText(score) + ")");
}

Task<double> DetailsInteractor::insightSteps(std::string prefix, std::int64_t length, InsightsOutput output,
                                             Executor& background) {
  co_await resumeOn(background);
  double score = 0;
  for (int step = 1; step <= kInsightSteps; ++step) {
    co_await ensureActive();
    co_await delay(kInsightStepMs);
    // 64-bit, so that a very long value cannot overflow the product.
    score += static_cast<double>(step * length);
    output(prefix + "step " + std::to_string(step) + "/" + std::to_string(kInsightSteps));
  }
  co_return score;
}

}  // namespace pelmora
