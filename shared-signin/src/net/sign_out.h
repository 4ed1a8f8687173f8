// Ends the shared sign-in for every desktop application of the maker that this user runs.
#pragma once

#include "platform/base/result.h"
#include "shared-signin/src/signin_error.h"
#include "shared-signin/src/signin_store.h"

namespace vemso::signin {

// Under the device lock: ends the stored refresh token's sessions on the platform (outcome
// ignored), deletes the entry (also an unusable one) and advances the sign-out marker (also
// when nothing was stored). True when a usable record was there; Busy or NoVault otherwise.
platform::Result<bool, SigninError> sign_out_everywhere(SigninStore& store);

}  // namespace vemso::signin
