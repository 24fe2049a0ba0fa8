#pragma once

#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "features/household/invite/FamilyInviteContracts.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace pelmora {

class InviteCodeStop;
class TamselLabel;

// The invite page: a fresh code with its expiry, and buttons that put the code or the invite link
// on the clipboard as plain text. Its "Done" lives on the household page's bar. A screen reader
// hears each new code with its lifetime as it arrives, and Tab stops on the two together first.
class FamilyInviteViewHolder final : public FamilyInviteView,
                                     public NSViewRenderable,
                                     public std::enable_shared_from_this<FamilyInviteViewHolder> {
 public:
  std::shared_ptr<FamilyInviteViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<FamilyInviteViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderFamilyInvite(const FamilyInviteViewModel& viewModel) override;

  QWidget* makeNSView() override;

 private:
  QWidget* content();
  void sayCopied();

  WeakListener<FamilyInviteViewDelegate> delegate_;
  QString code_;
  QString expires_;
  QString link_;
  OwnedView<QWidget> content_;
  QPointer<TamselLabel> codeLabel_;
  QPointer<TamselLabel> expiresLabel_;
  QPointer<TamselLabel> copiedLabel_;
  QPointer<InviteCodeStop> codeStop_;
};

}  // namespace pelmora
