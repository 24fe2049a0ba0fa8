#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/api/ApiClients.h"
#include "services/household/FamilyServiceInterface.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// The join form's state; the typed code lives in the view.
struct JoinFamilyViewModel {
  bool isLoading = false;
  std::optional<std::string> errorMessage;
  // Set while the user is asked whether to join all the same: joining would delete their own
  // household with its data, which this text names.
  std::optional<std::string> discardQuestion;

  PELMORA_RECORD(JoinFamilyViewModel, isLoading, errorMessage, discardQuestion)
};

// A page opened because a code was refused elsewhere: the code goes back into the field, and
// `notice` says why the page opened.
struct RefusedInvite {
  std::string code;
  std::string notice;
};

class JoinFamilyViewDelegate {
 public:
  virtual ~JoinFamilyViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didSubmitCode(const std::string& code) = 0;
  virtual void didTapCancel() = 0;
  // The answers to the discard question.
  virtual void didConfirmJoin() = 0;
  virtual void didDeclineJoin() = 0;
};

class JoinFamilyViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<JoinFamilyViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<JoinFamilyViewDelegate> delegate) = 0;
  virtual void renderJoinFamily(const JoinFamilyViewModel& viewModel) = 0;
  // Puts a refused code back into the field, selected: typing replaces it and a submit sends it
  // again. Renders never touch the field; this is the one thing that writes to it.
  virtual void fillCode(const std::string& code) = 0;
};

class JoinFamilyViewControllable : public virtual ViewControllable {};

class JoinFamilyView : public virtual JoinFamilyViewable, public virtual JoinFamilyViewControllable {};

class JoinFamilyViewFactory {
 public:
  virtual ~JoinFamilyViewFactory() = default;
  virtual std::shared_ptr<JoinFamilyView> create() = 0;
};

class JoinFamilyDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<JoinFamilyViewFactory> joinFamilyViewFactory() const = 0;
  virtual std::shared_ptr<FamilyServiceInterface> familyService() const = 0;
  // What the unit reads the household's contents through before a join.
  virtual std::shared_ptr<AuthenticatedApiClient> authenticatedApiClient() const = 0;
};

class JoinFamilyRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<JoinFamilyViewControllable> joinFamilyViewControllable() const = 0;
};

class JoinFamilyInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<JoinFamilyRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<JoinFamilyRouting> router) = 0;
};

class JoinFamilyListener {
 public:
  virtual ~JoinFamilyListener() = default;
  virtual void didJoinFamily(JoinFamilyInteractable& interactor) = 0;
  virtual void didCancelJoin(JoinFamilyInteractable& interactor) = 0;
};

class JoinFamilyPresentable : public virtual Presentable {
 public:
  virtual void present() = 0;
  virtual void presentLoading() = 0;
  virtual void presentError(const std::string& message) = 0;
  virtual void presentDiscardQuestion(const std::string& question) = 0;
  // The page's first state when it opened on a refused code: the code in the field, the notice on
  // the error line.
  virtual void presentRefused(const RefusedInvite& refused) = 0;
};

class JoinFamilyPresentableListener {
 public:
  virtual ~JoinFamilyPresentableListener() = default;
  virtual void submit(const std::string& code) = 0;
  virtual void cancel() = 0;
  virtual void confirmJoin() = 0;
  virtual void declineJoin() = 0;
};

class JoinFamilyBuildable {
 public:
  virtual ~JoinFamilyBuildable() = default;
  std::shared_ptr<JoinFamilyRouting> build(std::weak_ptr<JoinFamilyListener> listener) {
    return build(std::move(listener), std::nullopt);
  }
  // `refused`: a code refused elsewhere, back in the field, with why the page opened shown on its
  // error line until the first submit.
  virtual std::shared_ptr<JoinFamilyRouting> build(std::weak_ptr<JoinFamilyListener> listener,
                                                   std::optional<RefusedInvite> refused) = 0;
};

}  // namespace pelmora
