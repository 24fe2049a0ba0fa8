#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Task.h"
#include "services/session/Session.h"

#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// What the sign-in and sign-up forms share: the view model's loading and error steps, and the
// request that ends in a session or in the text to show.

template <class ViewModel>
ViewModel withLoading(ViewModel viewModel) {
  viewModel.isLoading = true;
  viewModel.errorMessage.reset();
  return viewModel;
}

template <class ViewModel>
ViewModel withoutLoading(ViewModel viewModel) {
  viewModel.isLoading = false;
  return viewModel;
}

template <class ViewModel>
ViewModel withError(ViewModel viewModel, std::string message) {
  viewModel.isLoading = false;
  viewModel.errorMessage = std::move(message);
  return viewModel;
}

struct SessionAttempt {
  std::optional<Session> session;
  std::string failure;  // the failure's own message; empty when it has none
};

// The one session `request` yields, or its failure. A cancellation passes on.
Task<SessionAttempt> attemptSession(Flow<Session> request);

}  // namespace pelmora
