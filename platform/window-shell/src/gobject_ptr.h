// Owning pointers for GObjects and GLib allocations.
#pragma once

#include <glib-object.h>

#include <utility>

namespace window_shell {

template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // The count is not raised, so the caller must own the reference it passes in.
  static GObjectPtr adopt(T* p) { return GObjectPtr(p); }  // takes over a reference
  static GObjectPtr ref(T* p) { return GObjectPtr(p ? static_cast<T*>(g_object_ref(p)) : nullptr); }
  GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  GObjectPtr(const GObjectPtr& o) : p_(o.p_ ? static_cast<T*>(g_object_ref(o.p_)) : nullptr) {}
  GObjectPtr& operator=(const GObjectPtr& o) {
    // The new reference is taken before the old one is dropped, so the object survives when both
    // pointers already hold it.
    if (this != &o) *this = ref(o.p_);
    return *this;
  }
  ~GObjectPtr() { reset(); }

  void reset() {
    // The member is cleared before the unref, so code run by the object's disposal finds null here
    // and can't release it twice.
    if (p_) g_object_unref(std::exchange(p_, nullptr));
  }
  T* get() const { return p_; }
  // After this the caller owes the unref.
  T* release() { return std::exchange(p_, nullptr); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  // Private, so callers must state through adopt or ref who owns the reference.
  explicit GObjectPtr(T* p) : p_(p) {}
  T* p_ = nullptr;
};

// g_free on scope exit.
struct GCharsDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
struct GErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};

}  // namespace window_shell
