// Owning handles for the GLib and libsecret values the secret-store client uses.
#pragma once

#include <libsecret/secret.h>

#include <memory>

#include "platform/glib/glib_handles.h"

namespace platform::secret {

using glib::GErrorSlot;
using glib::GObjectPtr;
using glib::HashTablePtr;
using glib::ObjectList;

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

}  // namespace platform::secret
