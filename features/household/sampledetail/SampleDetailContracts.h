/*
 * Declares the interfaces that tie the sample detail page together. A tap on back goes from the
 * view to its delegate, the presenter, then through SampleDetailPresentableListener to the
 * interactor, and up to SampleDetailListener as a close request. The presenter renders
 * SampleDetailViewModel through SampleDetailViewable. SampleDetailView joins the interface the
 * presenter uses with the one routers use.
 */
#pragma once

#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"
#include "services/values/Record.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pelmora {

// A static page pushed from home: a fixed title and body and a way back.
struct SampleDetailViewModel {
  static constexpr const char* kTitle = "Sample Detail";
  // Defined out of line in SampleDetailViewModel.cpp.
  static const char* const kBody;

  std::string title = kTitle;
  // Stays empty until presentDetail copies kBody into it.
  std::string body;

  PELMORA_RECORD(SampleDetailViewModel, title, body)
};

class SampleDetailViewDelegate {
 public:
  virtual ~SampleDetailViewDelegate() = default;
  virtual void didAppear() = 0;
  virtual void willDisappear() = 0;
  virtual void didTapBack() = 0;
};

class SampleDetailViewable : public virtual ViewControllable {
 public:
  // Held weakly by the view.
  virtual std::shared_ptr<SampleDetailViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<SampleDetailViewDelegate> delegate) = 0;
  virtual void renderSampleDetail(const SampleDetailViewModel& viewModel) = 0;
};

class SampleDetailViewControllable : public virtual ViewControllable {};

// A single object serves both the presenter and the router; the builder passes the same view to
// each.
class SampleDetailView : public virtual SampleDetailViewable, public virtual SampleDetailViewControllable {};

class SampleDetailViewFactory {
 public:
  virtual ~SampleDetailViewFactory() = default;
  virtual std::shared_ptr<SampleDetailView> create() = 0;
};

class SampleDetailDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<SampleDetailViewFactory> sampleDetailViewFactory() const = 0;
};

class SampleDetailRouting : public virtual ViewableRouting {
 public:
  virtual std::shared_ptr<SampleDetailViewControllable> sampleDetailViewControllable() const = 0;
};

class SampleDetailInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<SampleDetailRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<SampleDetailRouting> router) = 0;
};

class SampleDetailListener {
 public:
  virtual ~SampleDetailListener() = default;
  // Passes the asking interactor, so a listener can tell which child wants to close.
  virtual void didRequestClose(SampleDetailInteractable& interactor) = 0;
};

class SampleDetailPresentable : public virtual Presentable {
 public:
  // Fills in the body and renders the page; the interactor calls this on activation.
  virtual void presentDetail() = 0;
};

class SampleDetailPresentableListener {
 public:
  virtual ~SampleDetailPresentableListener() = default;
  virtual void back() = 0;
};

class SampleDetailBuildable {
 public:
  virtual ~SampleDetailBuildable() = default;
  virtual std::shared_ptr<SampleDetailRouting> build(std::weak_ptr<SampleDetailListener> listener) = 0;
};

}  // namespace pelmora
