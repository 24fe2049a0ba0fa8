#pragma once

namespace pelmora {

// The program's names towards the desktop: the application id (also the keyring service under
// which the session's tokens live), the desktop file's name and the settings' owner.
inline constexpr const char* kApplicationId = "org.pelmora.Pelmora";
inline constexpr const char* kDesktopFileName = "pelmora";
inline constexpr const char* kOrganisationName = "Pelmora";
inline constexpr const char* kApplicationName = "Pelmora";

}  // namespace pelmora
