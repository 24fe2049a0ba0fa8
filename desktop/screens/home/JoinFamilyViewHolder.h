#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/kit/TamselAlert.h"
#include "features/household/join/JoinFamilyContracts.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <string>

namespace pelmora {

class ModalPresenter;
class TamselFormField;
class TamselLabel;

// The join page: the invite code field and, under it, why a code was refused. Its "Cancel" and
// "Join" live on the household page's bar. A render never touches the typed code. When the core
// asks whether to delete the user's own household to join, the page asks in the kit's alert, with
// the keyboard on "Cancel", as the other destructive questions do.
class JoinFamilyViewHolder final : public JoinFamilyView,
                                   public NSViewRenderable,
                                   public std::enable_shared_from_this<JoinFamilyViewHolder> {
 public:
  std::shared_ptr<JoinFamilyViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<JoinFamilyViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderJoinFamily(const JoinFamilyViewModel& viewModel) override;
  void fillCode(const std::string& code) override;

  QWidget* makeNSView() override;
  ~JoinFamilyViewHolder() override;
  // The code field's text exactly as typed.
  std::string typedCode() const;
  // The open discard question, if any.
  TamselAlert* discardQuestion() const { return question_.data(); }
  // Shows the page in `modal`, titled "Join a family", with a bold "Join" that sends the typed code
  // and a back button titled `backTitle` that cancels. The page's handlers keep the holder alive
  // while it is shown.
  static void present(const std::shared_ptr<JoinFamilyViewHolder>& join, ModalPresenter& modal,
                      const QString& backTitle);

 private:
  QWidget* content();
  void showError();
  void showFilledCode();
  void ask(const std::string& question);

  WeakListener<JoinFamilyViewDelegate> delegate_;
  OwnedView<QWidget> content_;
  QPointer<TamselFormField> codeField_;
  QPointer<TamselLabel> error_;
  std::optional<std::string> errorMessage_;
  // A refused code to put back into the field once it is built.
  std::optional<std::string> filledCode_;
  QPointer<TamselAlert> question_;
  // The question last rendered: a render for another reason does not ask it again.
  std::optional<std::string> asked_;
};

}  // namespace pelmora
