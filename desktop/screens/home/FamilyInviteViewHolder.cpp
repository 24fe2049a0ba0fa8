#include "desktop/screens/home/FamilyInviteViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/shared/ScreenLayout.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>

namespace pelmora {
namespace {

// Replaces whatever the clipboard held with one plain-text item.
void copyText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  auto* data = new QMimeData();
  data->setText(text);
  clipboard->setMimeData(data);
}

// The system's fixed-pitch face, 22 px semibold: a code reads letter by letter.
TamselTextFont codeFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(22);
  font.setWeight(QFont::DemiBold);
  return TamselTextFont(font, true);
}

}  // namespace

QWidget* FamilyInviteViewHolder::content() {
  return content_.get([this] {
    std::weak_ptr<FamilyInviteViewHolder> weak = shared_from_this();
    // The code arrives after the page opens; a reader hears it then.
    auto* code = TamselLabel::announced(code_, codeFont(), Tamsel::ink());
    code->setObjectName("invite.code");
    codeLabel_ = code;
    auto* expires = new TamselLabel(expires_, TamselFont::system(12), Tamsel::muted());
    expires->setObjectName("invite.expires");
    expiresLabel_ = expires;
    auto* copyCode = new TamselButton("Copy code", TamselButtonVariant::secondary, TamselSize::small, false, [weak] {
      auto live = weak.lock();
      if (!live || !live->codeLabel_) return;
      copyText(live->codeLabel_->text());
      live->sayCopied();
    });
    copyCode->setObjectName("invite.copyCode");
    auto* copyLink =
        new TamselButton("Copy invite link", TamselButtonVariant::primary, TamselSize::large, true, [weak] {
          auto live = weak.lock();
          if (!live) return;
          copyText(live->link_);
          live->sayCopied();
        });
    copyLink->setObjectName("invite.copyLink");
    // Hidden until a copy: the clipboard shows nothing by itself, so the page says it worked.
    auto* copied = TamselLabel::announced(QString(), TamselFont::system(13), Tamsel::good());
    copied->setObjectName("invite.copied");
    copiedLabel_ = copied;
    QWidget* page =
        modalForm({TamselLabel::caption("Share this code"), code, expires, copyCode, fullWidthRow(copyLink), copied});
    page->setObjectName("invite");
    return page;
  });
}

void FamilyInviteViewHolder::sayCopied() {
  if (!copiedLabel_) return;
  // Emptied first, so that a second copy is spoken again.
  copiedLabel_->setText(QString());
  copiedLabel_->setText(QStringLiteral("Copied"));
}

QWidget* FamilyInviteViewHolder::makeNSView() {
  QWidget* view = content();
  postDidAppear(shared_from_this());
  return view;
}

void FamilyInviteViewHolder::renderFamilyInvite(const FamilyInviteViewModel& viewModel) {
  code_ = QString::fromStdString(viewModel.code);
  expires_ = QString::fromStdString(viewModel.expiresLabel);
  link_ = QString::fromStdString(viewModel.link);
  if (codeLabel_) codeLabel_->setText(code_);
  if (expiresLabel_) expiresLabel_->setText(expires_);
}

}  // namespace pelmora
