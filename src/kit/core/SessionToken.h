#pragma once
// How the login program hands the session token to the main program: in the
// child's environment only, where other users can't read it (never argv).

namespace kora {

inline constexpr const char *kSessionTokenVariable = "KORA_SESSION_TOKEN";

}  // namespace kora
