#pragma once

#include <QObject>

namespace pelmora {

// Takes the release of the Alt of a chord pressed in a date field (Alt+Down), before anything else
// in the program sees it: a menu bar reads a lone Alt's release as a call to its menus. Gone once
// Alt is up. At most one lives at a time.
class AltReleaseTaker final : public QObject {
 public:
  static void take();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AltReleaseTaker();
  ~AltReleaseTaker() override;

  void finish();

  static inline AltReleaseTaker* live_ = nullptr;
  bool done_ = false;
};

}  // namespace pelmora
