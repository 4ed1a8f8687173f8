#include "shared-signin/src/net/sign_out.h"

#include "shared-signin/src/device_lock.h"
#include "shared-signin/src/net/signin_client.h"
#include "shared-signin/src/signed_out_marker.h"

namespace vemso::signin {

platform::Result<bool, SigninError> sign_out_everywhere(SigninStore& store) {
  auto lock = acquire_device_lock(store.dir, store.lock_timeout);
  if (!lock) return platform::err(SigninError::busy());

  auto record = load_shared_record(store);
  if (!record) return platform::err(SigninError::no_vault());
  const bool had_record = record->has_value();
  if (had_record) logout_everywhere(store.client, (*record)->refresh_token);

  if (!delete_shared_record(store)) return platform::err(SigninError::no_vault());
  write_signed_out_at(store.dir);
  return had_record;
}

}  // namespace vemso::signin
