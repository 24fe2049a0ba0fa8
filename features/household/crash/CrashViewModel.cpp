/*
 * Gives the crash records their text and hash forms. toString builds a readable line, operator<<
 * writes that same line, and the std::hash specialisations combine every field.
 */
#include "features/household/crash/CrashContracts.h"

#include "services/api/RecordText.h"

#include <ostream>

namespace pelmora {

std::string CrashDial::toString() const { return "CrashDial(label=" + label + ", number=" + number + ")"; }

std::string CrashViewModel::toString() const {
  std::string names = "[";
  // Puts ", " only between items, so ["A","B"] reads [A, B] and an empty list reads [].
  for (std::size_t i = 0; i < notifiedNames.size(); ++i) names += (i > 0 ? ", " : "") + notifiedNames[i];
  names += "]";
  return "CrashViewModel(phase=" + phase + ", countdownSeconds=" + record_text::numberText(countdownSeconds) +
         ", totalSeconds=" + record_text::numberText(totalSeconds) + ", notifiedNames=" + names +
         ", dials=" + record_text::listText(dials) + ", emergencyNumber=" + emergencyNumber + ")";
}

std::ostream& operator<<(std::ostream& out, const CrashDial& dial) { return out << dial.toString(); }
std::ostream& operator<<(std::ostream& out, const CrashViewModel& viewModel) { return out << viewModel.toString(); }

}  // namespace pelmora

std::size_t std::hash<pelmora::CrashDial>::operator()(const pelmora::CrashDial& dial) const noexcept {
  return pelmora::record_text::hashOf(dial.label, dial.number);
}

// Hashes all six fields, including emergencyNumber, which is never drawn, so view models that
// differ only there can still hash apart.
std::size_t std::hash<pelmora::CrashViewModel>::operator()(const pelmora::CrashViewModel& viewModel) const noexcept {
  return pelmora::record_text::hashOf(viewModel.phase, viewModel.countdownSeconds, viewModel.totalSeconds,
                                      viewModel.notifiedNames, viewModel.dials, viewModel.emergencyNumber);
}
