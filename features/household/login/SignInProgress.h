#pragma once

#include <string>
#include <utility>

namespace pelmora {

// What the sign-in and sign-up forms share: the view model's loading and error steps.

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

}  // namespace pelmora
