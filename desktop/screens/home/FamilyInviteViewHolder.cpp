#include "desktop/screens/home/FamilyInviteViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselReadable.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/shared/ScreenLayout.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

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

// The code over its lifetime, one Tab stop a screen reader reads as "Invite code …", then the
// lifetime.
class InviteCodeStop final : public QWidget, public TamselReadable {
 public:
  InviteCodeStop(TamselLabel* code, TamselLabel* expires) {
    setObjectName("invite.codeStop");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    column->addWidget(code);
    column->addWidget(expires);
    read(QString(), QString());
  }

  void read(const QString& code, const QString& expires) {
    makeReadingStop(*this, code.isEmpty() ? QStringLiteral("Invite code") : QStringLiteral("Invite code ") + code,
                    expires);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()), 6);
  }
};

QWidget* FamilyInviteViewHolder::content() {
  return content_.get([this] {
    std::weak_ptr<FamilyInviteViewHolder> weak = shared_from_this();
    // The code arrives after the page opens; a reader hears it then, with its lifetime (see render).
    auto* code = new TamselLabel(code_, codeFont(), Tamsel::ink());
    code->setObjectName("invite.code");
    codeLabel_ = code;
    auto* expires = new TamselLabel(expires_, TamselFont::system(12), Tamsel::muted());
    expires->setObjectName("invite.expires");
    expiresLabel_ = expires;
    codeStop_ = new InviteCodeStop(code, expires);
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
    QWidget* page = modalForm(
        {TamselLabel::caption("Share this code"), codeStop_.data(), copyCode, fullWidthRow(copyLink), copied});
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
  const QString code = QString::fromStdString(viewModel.code);
  const bool newCode = code != code_ && !code.isEmpty();
  code_ = code;
  expires_ = QString::fromStdString(viewModel.expiresLabel);
  link_ = QString::fromStdString(viewModel.link);
  if (codeLabel_) codeLabel_->setText(code_);
  if (expiresLabel_) expiresLabel_->setText(expires_);
  if (codeStop_) codeStop_->read(code_, expires_);
  // A new code is heard with its lifetime, wherever the keyboard is: both are what the page is for.
  if (newCode && content_.peek() != nullptr) {
    const QString spoken = QStringLiteral("Invite code ") + code_;
    TamselLabel::speak(content_.peek(), expires_.isEmpty() ? spoken : spoken + QStringLiteral(". ") + expires_);
  }
}

}  // namespace pelmora
